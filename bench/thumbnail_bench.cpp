// Times the thumbnail build of a raw file as the program runs it: the platform started
// offscreen with the program's panels, the real CreateThumbnail (range and drawing passes,
// progress dialog, histograms, bitmap, frame) and the picture saved as a PNG file, as the
// Save Thumbnail command writes it.
//
//   tv_bench_thumbnail FILE --mode 16|8 --width W --height H [--header BYTES] [--swapped 0|1]
//                      [--signed 0|1] [--scaled 0|1] [--thumb 400] [--out PICTURE.png]
//                      [--no-histograms] [--cold]
//
// --cold first writes out and drops the file's cached pages (and fails when they stay);
// --no-histograms builds as with the histogram window hidden. Prints the seconds from opening
// the file to the picture written, the seconds of the build alone, the thumbnail size, the
// value range, a checksum of the pixels and the peak memory of the process.

#include "bench/BigFile.h"
#include "display/Buffers.h"
#include "display/Histograms.h"
#include "display/Thumbnail.h"
#include "display/ViewState.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: tv_bench_thumbnail FILE --mode 16|8 --width W --height H [--header B] "
                 "[--swapped 0|1] [--signed 0|1] [--scaled 0|1] [--thumb N] [--out FILE.png] "
                 "[--no-histograms] [--cold]\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    const char *path = argv[1];
    BenchDescription d;
    long thumb = 400;
    bool cold = false, histograms = true;
    std::string out;
    for (int i = 2; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--cold") {
            cold = true;
            continue;
        }
        if (key == "--no-histograms") {
            histograms = false;
            continue;
        }
        if (TakeDescriptionOption(argc, argv, i, d))
            continue;
        if (i + 1 >= argc)
            return Usage();
        if (key == "--thumb")
            thumb = std::strtol(argv[++i], nullptr, 10);
        else if (key == "--out")
            out = argv[++i];
        else
            return Usage();
    }
    if (!ValidDescription(d) || thumb < 20)
        return Usage();
    const bool keep = !out.empty();
    if (!keep)
        out = "/tmp/tv_bench_thumbnail_" + std::to_string(::getpid()) + ".png";

    if (!StartOffscreenProgram(argv[0]))
        return 1;
    if (cold && !DropCachedPagesForColdRun(path))
        return 1;

    const auto start = std::chrono::steady_clock::now();
    if (!OpenDescribedFile(path, d))
        return 1;
    HistVisible = histograms ? 1 : 0;
    // The control window's sizing: at most the image's width, the height in proportion, at
    // most 4096 rows (then the rows get a ratio of their own).
    ThumbWidth = static_cast<uint32_t>(thumb < d.width ? thumb : d.width);
    uint64_t rows = static_cast<uint64_t>(Height) * ThumbWidth / Width;
    ThumbRatioX = ThumbRatioY = static_cast<double>(Width) / ThumbWidth;
    if (rows > 4096) {
        rows = 4096;
        ThumbRatioY = static_cast<double>(Height) / 4096.0;
    }
    ThumbHeight = static_cast<uint32_t>(rows);
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH, static_cast<int>(ThumbWidth));
    SetCtrlAttribute(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT, static_cast<int>(ThumbHeight));
    AllocateThumbnail();
    NeedThumbUpdate = 1;
    const auto build = std::chrono::steady_clock::now();
    CreateThumbnail();
    const double buildSeconds = Since(build);
    const bool saved = SavePicture(PnlCtrl, CTRL_THUMBNAIL, out);
    CloseRawFile();
    const double seconds = Since(start);
    if (!saved)
        return 1;

    const unsigned long long sum =
        ByteSum(ThumbBits, static_cast<size_t>(ThumbRowBytes) * ThumbHeight);
    if (!keep)
        std::remove(out.c_str());
    std::printf("seconds %.4f\nbuild seconds %.4f\nthumbnail %ux%u\nrange %.0f..%.0f\n"
                "pixel sum %llu\npeak KiB %ld\n",
                seconds, buildSeconds, ThumbWidth, ThumbHeight, ScaleMin, ScaleMax, sum, PeakKiB());
    return 0;
}
