#pragma once

// Ending the process: the one way out of the program besides returning from main, so that
// tests can stop an exit and see its code (SetExitHandlerForTesting, platform/UiTesting.h).

// Ends the process with the code. A handler set for tests runs instead; when it returns,
// the process ends all the same.
[[noreturn]] void ExitProgram(int code);

// A message box titled "Error" with the message, then ExitProgram(code); for failures the
// program cannot go on from, such as an exhausted memory.
[[noreturn]] void FatalError(const char *message, int code = 1);

// The end after a failed allocation of a working buffer: "Out of memory, sorry.\nApplication
// Exit." in a box titled "Error", then exit code 1.
[[noreturn]] void OutOfMemoryExit();

// Has `store` run when the process ends while an event loop runs, other than through ExitProgram:
// the window system's library ends the process so when its display goes away (the X connection
// breaks). Nothing can be shown then: a popup asked for on the way is answered at once, as a
// Cancel. Set once the settings have been read; the last function set counts.
void StoreAtUnplannedExit(void (*store)());
