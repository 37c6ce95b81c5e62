#pragma once
// The histograms of the thumbnail and of the view: counting a picture buffer into a set of five
// histograms and plotting a set on its graph of the histogram window.

#include <cstddef>
#include <cstdint>

// Five histograms of 256 counters, one per byte value, in the order grey, red, green, blue,
// alpha. The grey bin of a colour pixel is the integer mean of its channels, alpha included.
struct HistogramSet {
    uint32_t grey[256];
    uint32_t red[256];
    uint32_t green[256];
    uint32_t blue[256];
    uint32_t alpha[256];
};

// The three sets, kept for the whole run: the thumbnail's (graph HIST_THUMBNAIL), the view's
// before the filters (HIST_UNFILTERED) and after them (HIST_FILTERED).
extern HistogramSet ThumbHistograms;
extern HistogramSet ViewHistograms;
extern HistogramSet FilteredHistograms;

// The histogram window is shown: the sets are counted only then (0 at start).
extern int HistVisible;

// Zeroes the set, then counts each of the `pixels` pixels of `bits` (imgPixDepth/8 bytes each:
// one index byte, or red, green, blue[, alpha]). A depth other than 8, 24 or 32 counts nothing.
void CountHistogramSet(HistogramSet &set, const unsigned char *bits, std::size_t pixels,
                       int imgPixDepth);

// Replaces every plot of the graph by the set's curves: alpha (yellow) for 32-bit pictures, red,
// green and blue for 24 and 32 bits, then grey (black), last so that it lies on top.
void PlotHistogramSet(const HistogramSet &set, int panel, int graph, int imgPixDepth);
