#pragma once

// Ending the process: the one way out of the program besides returning from main, so that
// tests can stop an exit and see its code.

#include <functional>

// Ends the process with the code. A handler set for tests runs instead; when it returns,
// the process ends all the same.
[[noreturn]] void ExitProgram(int code);

// A message box titled "Error" with the message, then ExitProgram(code); for failures the
// program cannot go on from, such as an exhausted memory.
[[noreturn]] void FatalError(const char *message, int code = 1);

// Tests: the handler receives the exit code instead of the process ending; to stop the
// exit it must leave by throwing. An empty function restores the real exit.
void SetExitHandlerForTesting(std::function<void(int code)> handler);
