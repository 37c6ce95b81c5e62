// Ending the process, and the handler that tests put in the place of the end.

#include "platform/ProcessExit.h"

#include "platform/UiInternal.h"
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

// Plain values, set before std::atexit takes the function: nothing here is destroyed before it runs.
void (*g_unplannedStore)() = nullptr;
bool g_planned = false;  // the end is the program's own, through ExitProgram

void AtExit()
{
    // main returns after its loop has ended and stored everything itself.
    if (g_planned || !g_unplannedStore || UserInterfaceLoopDepth() == 0)
        return;
    tvui::S().noInteraction = true;
    g_unplannedStore();
}
}  // namespace

void StoreAtUnplannedExit(void (*store)())
{
    [[maybe_unused]] static const int registered = std::atexit(AtExit);
    g_unplannedStore = store;
}

void SetExitHandlerForTesting(std::function<void(int)> handler)
{
    Handler() = std::move(handler);
}

void ExitProgram(int code)
{
    if (Handler())
        Handler()(code);
    std::fflush(nullptr);
    g_planned = true;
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
