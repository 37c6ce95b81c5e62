#pragma once
// The bounds of the histogram stretch, taken from the view's unfiltered grey histogram. NOT
// BUILT YET: only the stretch's options exist.

extern float StretchThreshold;  // percent of points the stretch leaves out (0.5 at start)
extern int StretchIgnore;       // histogram bins ignored at each end (2 at start)
