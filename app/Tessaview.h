#pragma once
// Start-up and shut-down of the viewer.

// The program's entry point: loads the panels, runs the event loop, stores the settings.
// 0 after a normal end, -1 when the user interface cannot start or a panel cannot be loaded.
// The start-up timer (StartupTimer.h) opens the file named on the command line.
int TessaviewMain(int argc, char *argv[]);

// The end when the display has gone away and the process is ended by the window system's library:
// the program settings are stored; the waypoint question cannot be asked, so unsaved waypoints are
// said to be lost on the error stream.
void StoreSettingsWithoutDisplay();
