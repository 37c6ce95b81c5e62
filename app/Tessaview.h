#pragma once

// Start-up and shut-down of the viewer: loads the panels, runs the event loop, stores the settings.
int TessaviewMain(int argc, char *argv[]);
