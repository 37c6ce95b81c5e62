// Ending the process, and the handler that tests put in the place of the end.

#include "platform/ProcessExit.h"

#include "platform/UiTesting.h"
#include "platform/UserInterface.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {
std::function<void(int)> &Handler()
{
    static std::function<void(int)> handler;
    return handler;
}
}  // namespace

void SetExitHandlerForTesting(std::function<void(int)> handler)
{
    Handler() = std::move(handler);
}

void ExitProgram(int code)
{
    if (Handler())
        Handler()(code);
    std::fflush(nullptr);
    std::exit(code);
}

void FatalError(const char *message, int code)
{
    MessagePopup("Error", message);
    ExitProgram(code);
}

void OutOfMemoryExit()
{
    FatalError("Out of memory, sorry.\nApplication Exit.", 1);
}
