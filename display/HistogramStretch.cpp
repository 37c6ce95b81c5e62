// The histogram stretch: its options, the bounds search, the record and its cursors.

#include "display/HistogramStretch.h"

#include "display/Histograms.h"
#include "filters/GraphicFilter.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

float StretchThreshold = 0.5f;
int StretchIgnore = 2;

void FindStretchBounds(const uint32_t *hist, int nbBins, double threshold, int ignore, int &low,
                       int &high)
{
    // The negated comparison also refuses a NaN threshold. On refusal, low and high keep what the
    // caller put in them, which is why StretchBounds starts at 0 and 255.
    if (!hist || nbBins < 4 || !(threshold >= 0.0) || threshold > 99.0 || ignore < 0
        || ignore >= nbBins / 2)
        return;
    uint32_t total = 0;
    // Sums the bins that are kept: with 256 bins and ignore 2, bins 2 to 253.
    for (int i = ignore; i <= nbBins - ignore - 1; ++i)
        total += hist[i];
    if (total == 0) {
        low = 0;
        high = nbBins - 1;
        return;
    }
    // threshold is a percent: 0.5 of 10000 counts gives a limit of 50.
    const double limit = total * threshold / 100.0;
    // The low walk stops at the last bin at the latest.
    const int lastBin = nbBins - 1;
    int lo = ignore;
    uint32_t sum = 0;
    // lo is raised before it is added, so the first bin summed is ignore + 1. lo ends at the first
    // bin where the running sum reaches the limit, or at the last bin.
    while (lo < lastBin) {
        ++lo;
        sum += hist[lo];
        if (!(sum < limit))
            break;
    }
    // hi starts one past the last kept bin, so the first bin summed is nbBins - ignore - 1 (253
    // for 256 bins and ignore 2). The walk may go on below the ignored bins, down to 0.
    int hi = nbBins - ignore;
    sum = 0;
    while (hi > 0) {
        --hi;
        sum += hist[hi];
        if (!(sum < limit))
            break;
    }
    // Bounds that meet or cross fall back to the full range; with 256 bins, SetStretchRecord turns
    // that into the identity.
    if (!(lo < hi)) {
        lo = 0;
        hi = nbBins - 1;
    }
    low = lo;
    high = hi;
}

void SetStretchRecord(int low, int high)
{
    // The full range takes this path, so the identity is exact rather than 255/255 with bias 0.
    if (low == 0 && high == 255) {
        FilterHistStretch.Mult = 1;
        FilterHistStretch.Div = 1;
        FilterHistStretch.Bias = 0;
        return;
    }
    FilterHistStretch.Mult = 255;
    // Example: low 10, high 200 gives Div 190 and Bias -2550 / 190 = -13, truncated from -13.42.
    FilterHistStretch.Div = high - low;
    FilterHistStretch.Bias = (-255 * low) / (high - low);
}

StretchBounds UpdateHistogramStretch()
{
    // Starts from 0 and 255, so a refused search leaves the identity record.
    StretchBounds b;
    FindStretchBounds(ViewHistograms.grey, 256, static_cast<double>(StretchThreshold),
                      StretchIgnore, b.low, b.high);
    SetStretchRecord(b.low, b.high);
    return b;
}

void ShowStretchCursors(StretchBounds bounds)
{
    // The cursors show only while the stretch record is the chosen point filter; any other choice
    // clears them.
    if (CurFilter1x1 != &FilterHistStretch) {
        SetCtrlAttribute(PnlHist, HIST_UNFILTERED, ATTR_NUM_CURSORS, 0);
        return;
    }
    SetCtrlAttribute(PnlHist, HIST_UNFILTERED, ATTR_NUM_CURSORS, 2);
    // Bars without a point marker, magenta, left where they are put, not to be dragged.
    for (int c = 1; c <= 2; ++c)
        SetCursorAttribute(PnlHist, HIST_UNFILTERED, c, ATTR_CURSOR_POINT_STYLE, VAL_NO_POINT);
    for (int c = 1; c <= 2; ++c)
        SetCursorAttribute(PnlHist, HIST_UNFILTERED, c, ATTR_CURSOR_COLOR, VAL_MAGENTA);
    for (int c = 1; c <= 2; ++c)
        SetCursorAttribute(PnlHist, HIST_UNFILTERED, c, ATTR_CURSOR_MODE, VAL_FREE_FORM);
    for (int c = 1; c <= 2; ++c)
        SetCursorAttribute(PnlHist, HIST_UNFILTERED, c, ATTR_CURSOR_ENABLED, 0);
    // The cursors sit at the bound bins on the x axis; their y of 0 is not used by the vertical
    // bars.
    SetGraphCursor(PnlHist, HIST_UNFILTERED, 1, static_cast<double>(bounds.low), 0.0);
    SetGraphCursor(PnlHist, HIST_UNFILTERED, 2, static_cast<double>(bounds.high), 0.0);
}
