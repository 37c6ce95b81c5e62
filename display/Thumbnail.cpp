// The thumbnail build: sampling the file (engine/Sampling.h), the value range, the pixels, the
// histograms and the bitmap, under the progress dialog and the wait cursor.

#include "display/Thumbnail.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "display/Box.h"
#include "display/Buffers.h"
#include "display/Histograms.h"
#include "display/Texts.h"
#include "display/ViewState.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "engine/Sampling.h"
#include "platform/ProcessExit.h"
#include "platform/ProgressSink.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

ThumbnailAllocator ThumbnailCalloc = std::calloc;

namespace {

// What ThumbBits was last made for; a buffer that no longer matches is made anew.
const unsigned char *AllocatedBits = nullptr;
uint32_t AllocatedWidth = 0, AllocatedHeight = 0;
int AllocatedDepth = 0;

std::string ThumbnailLabel()
{
    char ratio[400];
    std::snprintf(ratio, sizeof ratio, "%.0f", ThumbRatioX);
    return CutText(FileName + " - 1:" + ratio);
}

// The gathering pass: lowest and highest finite value.
struct Range {
    std::vector<double> values;
    bool found = false;
    double low = 0.0, high = 0.0;
};

void GatherRow(uint32_t, const unsigned char *samples, void *data)
{
    auto &r = *static_cast<Range *>(data);
    const size_t n = r.values.size();
    if (DecodeSamples(samples, n, r.values.data(), 1) != sizeof(double))
        return;  // colour samples have no value
    for (size_t i = 0; i < n; ++i) {
        const double v = r.values[i];
        if (!std::isfinite(v))
            continue;
        if (!r.found) {
            r.low = r.high = v;
            r.found = true;
            continue;
        }
        if (v < r.low)
            r.low = v;
        if (v > r.high)
            r.high = v;
    }
}

// The drawing pass: each row decoded into a scratch row first, then copied to its place when
// the mode's pixels are of the thumbnail's pixel size.
struct Drawing {
    std::vector<unsigned char> pixels;  // room for the widest result per column
    size_t columns = 0;
};

void DrawRow(uint32_t y, const unsigned char *samples, void *data)
{
    auto &d = *static_cast<Drawing *>(data);
    const size_t bytes = DecodeSamples(samples, d.columns, d.pixels.data(), 0);
    if (bytes * d.columns != ThumbRowBytes)
        return;
    std::memcpy(ThumbBits + static_cast<size_t>(y) * ThumbRowBytes, d.pixels.data(), ThumbRowBytes);
}

// The platform's 32-bit bitmap is the word 0xAARRGGBB, blue first in memory, while ThumbBits
// keeps red, green, blue, alpha: the bitmap is made from a copy with red and blue exchanged.
void MakeBitmap()
{
    const unsigned char *bits = ThumbBits;
    unsigned char *copy = nullptr;
    const size_t total = static_cast<size_t>(ThumbRowBytes) * ThumbHeight;
    if (ImgPixDepth == 32) {
        copy = static_cast<unsigned char *>(ThumbnailCalloc(total, 1));
        if (!copy)
            OutOfMemoryExit();
        CopySwappingRedAndBlue(ThumbBits, copy, total);
        bits = copy;
    }
    int bitmap = 0;
    if (NewBitmap(static_cast<int>(ThumbRowBytes), ImgPixDepth, static_cast<int>(ThumbWidth),
                  static_cast<int>(ThumbHeight), ColorTable, bits, nullptr, &bitmap)
        == 0)
        ThumbBitmap = bitmap;
    std::free(copy);
}

}  // namespace

int AllocateThumbnail()
{
    const bool current = ThumbBits && ThumbBits == AllocatedBits && AllocatedWidth == ThumbWidth
                         && AllocatedHeight == ThumbHeight && AllocatedDepth == ImgPixDepth;
    const uint64_t rowBytes = (static_cast<uint64_t>(ThumbWidth)
                               * static_cast<uint64_t>(ImgPixDepth > 0 ? ImgPixDepth : 0))
                              >> 3;
    if (current) {
        ThumbRowBytes = static_cast<uint32_t>(rowBytes);
        return 1;
    }
    ReleaseBuffer(ThumbBits);
    AllocatedBits = nullptr;
    // Row bytes below 2^35 and rows below 2^32: the product is checked against what one
    // buffer (and the bitmap's int row size) can hold before it is formed.
    if (rowBytes > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        OutOfMemoryExit();
    ThumbRowBytes = static_cast<uint32_t>(rowBytes);
    if (rowBytes == 0 || ThumbHeight == 0)
        return 0;
    if (ThumbHeight > std::numeric_limits<size_t>::max() / rowBytes)
        OutOfMemoryExit();
    auto *bits = static_cast<unsigned char *>(
        ThumbnailCalloc(static_cast<size_t>(rowBytes) * ThumbHeight, 1));
    if (!bits)
        OutOfMemoryExit();
    ThumbBits = bits;
    AllocatedBits = bits;
    AllocatedWidth = ThumbWidth;
    AllocatedHeight = ThumbHeight;
    AllocatedDepth = ImgPixDepth;
    return 1;
}

void CreateThumbnail()
{
    if (FileHandle < 0 || !ThumbBits || ThumbWidth == 0 || PicturesWithheld)
        return;
    // The mode may have changed since the buffer was made (a Cancel keeps a new mode).
    if (!AllocateThumbnail())
        return;

    SetWaitCursor(1);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_LABEL_TEXT, ThumbnailLabel().c_str());
    ProgressSink progress;
    progress.dialog = CreateProgressDialog("Preparing thumbnail", "Percent Complete", 1, 1, "");

    try {
        const SamplingGrid grid =
            PlanSamplingGrid(ThumbWidth, ThumbHeight, ThumbRatioX, ThumbRatioY);
        if (ScalingPossible || UseScaling) {
            Range range;
            range.values.resize(grid.columns);
            SampleGridPass(grid, GatherRow, &range, ShowProgress, &progress);
            ScaleMin = range.found ? range.low : 0.0;
            ScaleMax = range.found ? range.high : 0.0;
            SetCtrlVal(PnlCtrl, CTRL_THUMB_MINMAX,
                       MinMaxText("Thumbnail", ScaleMin, ScaleMax).c_str());
        }
        // Rows the grid does not reach (none at all for an image of no pixels) stay empty:
        // the buffer may still hold the previous picture.
        std::memset(ThumbBits, 0, static_cast<size_t>(ThumbRowBytes) * ThumbHeight);
        Drawing drawing;
        drawing.columns = grid.columns;
        drawing.pixels.resize(static_cast<size_t>(grid.columns) * sizeof(double));
        // The first pass has fetched the rows already: no hints in a second one.
        SampleGridPass(grid, DrawRow, &drawing, ShowProgress, &progress,
                       !(ScalingPossible || UseScaling));
    } catch (const std::bad_alloc &) {
        OutOfMemoryExit();
    }
    DiscardProgressDialog(progress.dialog);

    if (ThumbBitmap) {
        DiscardBitmap(ThumbBitmap);
        ThumbBitmap = 0;
    }
    MakeGreyRamp([](std::size_t bytes) { return ThumbnailCalloc(bytes, 1); });
    if (HistVisible) {
        CountHistogramSet(ThumbHistograms, ThumbBits, static_cast<size_t>(ThumbWidth) * ThumbHeight,
                          ImgPixDepth);
        PlotHistogramSet(ThumbHistograms, PnlHist, HIST_THUMBNAIL, ImgPixDepth);
    }
    MakeBitmap();
    NeedThumbUpdate = 0;
    DisplayBox();
    SetWaitCursor(0);
}

void BlankThumbnail()
{
    if (ThumbBitmap) {
        DiscardBitmap(ThumbBitmap);
        ThumbBitmap = 0;
    }
    CanvasClear(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
    CanvasUpdate(PnlCtrl, CTRL_THUMBNAIL, VAL_ENTIRE_OBJECT);
    SetCtrlVal(PnlCtrl, CTRL_THUMB_MINMAX, "");
}
