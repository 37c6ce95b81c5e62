#pragma once
// The view build. NOT BUILT YET: its option and texts exist and the build does nothing.

#include <string>

extern int
    AutoUpdate;  // rebuild the view at once after every change (0 at start; a program setting)

// "View Min/Max: " and the last view read's lowest and highest values, or "" (RGB, RGBA, and
// until a view was read); at most 255 bytes.
extern std::string ViewMinMaxText;

void CreateView();
