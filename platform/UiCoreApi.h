#pragma once

// The user-interface library's core (platform/UserInterface.h): the callbacks the resource
// files name and their registration, the text of an error code, start-up and the event loop.

#include <cstddef>
#include "platform/UiBasics.h"

// ---------------------------------------------------------------------------------------
// Callbacks by name

// The resource files name their callbacks; the program registers each name before the
// first LoadPanel that uses it. Registering a name again replaces the function.
void RegisterCtrlCallback(const char *name, CtrlCallbackPtr fn);
void RegisterPanelCallback(const char *name, PanelCallbackPtr fn);
void RegisterMenuCallback(const char *name, MenuCallbackPtr fn);

// One row of a callback table: the name a resource file gives and exactly one function of
// the kind that name is for (the other two stay null). A window's code lists its callbacks
// in such a table; RegisterCallbacks registers every row of it.
struct CallbackEntry {
    const char *name;
    CtrlCallbackPtr ctrl = nullptr;
    PanelCallbackPtr panel = nullptr;
    MenuCallbackPtr menu = nullptr;
};
// A callback table: `count` rows from `rows`.
struct CallbackTable {
    const CallbackEntry *rows;
    std::size_t count;
};
template <std::size_t N> constexpr CallbackTable MakeCallbackTable(const CallbackEntry (&rows)[N])
{
    return {rows, N};
}
// Registers every row of the table by its kind.
void RegisterCallbacks(CallbackTable table);

// ---------------------------------------------------------------------------------------
// Errors

const char *GetUILErrorString(int errorCode);

// ---------------------------------------------------------------------------------------
// Start-up, event loop

// Brings the library up (creates the application object); argv is null-terminated. Returns
// 1 on success, 0 on failure (also when a Qt application object was made elsewhere first).
// Further calls return 1 and change nothing. Numbers stay in the C locale (LC_NUMERIC).
// From then on SIGTERM and SIGHUP (unless ignored from the start) end the program as the end of
// the desktop session does (EVENT_END_TASK, then every loop ends), from the event loop, once no
// popup or progress dialog is up; no panel can keep it running then.
int InitCVIRTEEx(void *instance, char *argv[], void *reserved);

// Runs the event loop until QuitUserInterface; returns its code. Loops nest: a callback may
// run a loop of its own, and QuitUserInterface ends the innermost one.
int RunUserInterface();
// Ends the innermost running loop with the code. Outside any loop it does nothing (the
// request is only counted, see UserInterfaceQuitCount).
int QuitUserInterface(int code);
// Handles the pending events once (timers, posted keys, repaints) and returns.
int ProcessSystemEvents();
// Depth of the running loops (0 outside RunUserInterface).
int UserInterfaceLoopDepth();
// How often QuitUserInterface has been called, and the code of the last call.
int UserInterfaceQuitCount();
int UserInterfaceLastQuitCode();
