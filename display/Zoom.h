#pragma once
// The zoom state, the window titles and the description that saved pictures carry.
// NOT BUILT YET: only the user's description text exists.

#include <string>

// The user's description for saved pictures, at most 255 bytes ("" at start; a program setting).
extern std::string TxtDescription;

// Sets the reduction (clamped to 1..4096), titles the windows and sets the saved pictures'
// description. NOT BUILT YET: does nothing.
void SetZoom(int zoom);
