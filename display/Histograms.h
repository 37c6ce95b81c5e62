#pragma once
// The histograms and the stretch bounds taken from them. NOT BUILT YET: only the options
// of the stretch exist.

extern float StretchThreshold;  // percent of points the histogram stretch leaves out (0.5 at start)
extern int StretchIgnore;       // histogram bins ignored at each end (2 at start)
