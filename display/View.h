#pragma once
// The view build. NOT BUILT YET: only the option it follows exists.

extern int
    AutoUpdate;  // rebuild the view at once after every change (0 at start; a program setting)
