// Counting and plotting histogram sets.

#include "display/Histograms.h"

#include <cstring>

#include "platform/UserInterface.h"

HistogramSet ThumbHistograms;
HistogramSet ViewHistograms;
HistogramSet FilteredHistograms;
int HistVisible = 0;

void CountHistogramSet(HistogramSet &set, const unsigned char *bits, std::size_t pixels,
                       int imgPixDepth)
{
    // Zeroing comes first, so a null buffer or an unknown depth leaves an empty set rather than
    // the previous counts.
    std::memset(&set, 0, sizeof set);
    if (!bits)
        return;
    switch (imgPixDepth) {
    case 8:
        // At 8 bits each byte is a pixel value, and only grey is counted.
        for (std::size_t i = 0; i < pixels; i++)
            set.grey[bits[i]]++;
        break;
    case 24:
        for (std::size_t i = 0; i < pixels; i++, bits += 3) {
            set.red[bits[0]]++;
            set.green[bits[1]]++;
            set.blue[bits[2]]++;
            // The integer mean truncates: 10, 11 and 13 give 34 / 3 = 11.
            set.grey[(bits[0] + bits[1] + bits[2]) / 3]++;
        }
        break;
    case 32:
        for (std::size_t i = 0; i < pixels; i++, bits += 4) {
            set.red[bits[0]]++;
            set.green[bits[1]]++;
            set.blue[bits[2]]++;
            set.alpha[bits[3]]++;
            // Alpha takes part in the mean: 255, 0, 0, 255 gives bin 127.
            set.grey[(bits[0] + bits[1] + bits[2] + bits[3]) / 4]++;
        }
        break;
    default:
        break;
    }
}

namespace {

void PlotCurve(int panel, int graph, const uint32_t *counts, int color)
{
    PlotY(panel, graph, counts, 256, VAL_UNSIGNED_INTEGER, VAL_CONNECTED_POINTS, VAL_NO_POINT,
          VAL_SOLID, 1, color);
}

}  // namespace

void PlotHistogramSet(const HistogramSet &set, int panel, int graph, int imgPixDepth)
{
    // Removes every earlier plot so that each build's curves replace the last ones instead of
    // piling up.
    DeleteGraphPlot(panel, graph, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
    if (imgPixDepth == 32)
        PlotCurve(panel, graph, set.alpha, 0xFFFF00);
    // The test is >= 24, so 32-bit pictures also get their colour curves.
    if (imgPixDepth >= 24) {
        PlotCurve(panel, graph, set.red, 0xFF0000);
        PlotCurve(panel, graph, set.green, 0x00FF00);
        PlotCurve(panel, graph, set.blue, 0x0000FF);
    }
    // Every depth plots grey; at a depth that CountHistogramSet does not count, that curve is all
    // zeros.
    PlotCurve(panel, graph, set.grey, 0x000000);
}
