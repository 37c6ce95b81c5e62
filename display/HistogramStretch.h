#pragma once
// The bounds of the histogram stretch, taken from the view's unfiltered grey histogram, and the
// "Histogram Stretch" point filter made from them.

#include <cstdint>

extern float StretchThreshold;  // percent of points the stretch leaves out (0.5 at start)
extern int StretchIgnore;       // histogram bins ignored at each end (2 at start)

// Searches the histogram of nbBins counters for the stretch bounds: ignore bins are left out
// at each end, then each bound walks in from its end until the counts it passed reach
// threshold percent of the counts left. Writes both bounds, or neither when it refuses its
// arguments (no histogram, fewer than 4 bins, a threshold outside 0..99, ignore below 0 or not
// below nbBins / 2). Nothing counted gives 0 and nbBins - 1, and so do bounds that meet.
void FindStretchBounds(const uint32_t *hist, int nbBins, double threshold, int ignore, int &low,
                       int &high);

// Rewrites FilterHistStretch from the bounds: 0 and 255 give the identity (1, 1, 0); otherwise
// Mult 255, Div high - low and Bias (-255 x low) / (high - low), truncated toward zero.
void SetStretchRecord(int low, int high);

struct StretchBounds {
    int low = 0, high = 255;
};

// The stretch of the last view read: bounds from the unfiltered grey histogram with the
// program's settings (0 and 255 when refused) and the record rewritten from them. Returns the
// bounds.
StretchBounds UpdateHistogramStretch();

// The bounds shown as two magenta bars on the unfiltered graph while the stretch is the chosen
// point filter, no cursors otherwise. The view build sets them after it has plotted that graph.
void ShowStretchCursors(StretchBounds bounds);
