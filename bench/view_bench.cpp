// Times the view build of a raw file as the program runs it: the platform started offscreen
// with the program's panels, the zoom and the region placed as the view window places them,
// the real CreateView (reading and reduction, progress dialog, histograms, filter pass,
// bitmap) and the picture saved as a PNG file, as the Save View command writes it. A
// 400 x 300 view at (X, Y), or with --whole the largest view that the zoom fits into the file
// (the whole file averaged, for comparison with other tools).
//
//   tv_bench_view FILE --mode 16|8 --width W --height H --zoom Z --resample 0|1
//                 [--header BYTES] [--swapped 0|1] [--signed 0|1] [--scaled 0|1]
//                 [--range LOW HIGH] [--x X] [--y Y] [--row] [--whole] [--out PICTURE.png]
//                 [--no-histograms] [--windows | --no-windows] [--threads N] [--cold]
//
// --row asks for 1:1 (the row path); --cold first writes out and drops the file's cached
// pages (and fails when they stay). With --scaled the levels follow the thumbnail's value
// range: --range gives it (as the thumbnail found it), else the thumbnail is built first,
// before the timing and before the pages are dropped. --no-histograms builds as with the
// histogram window hidden; --windows reads the file from mapped windows and --no-windows with
// positioned reads only, where otherwise the build times its first view rows both ways and
// keeps the faster (the windows as long as they stay faster); --threads sets the threads that
// share the rows of a large mean reading (default: the processor's, at most 8). Prints the seconds from opening
// the file to the picture written, the seconds of the build alone, the path, how the bytes
// were read (the way taken, both ways' best times over the first view rows when they were
// timed, the row where the windows were given up, the threads), the view size, the value range, a checksum
// of the pixels, the page faults of the build and the peak memory of the process.

#include "bench/BigFile.h"
#include "display/Box.h"
#include "display/Buffers.h"
#include "display/Histograms.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Decoder.h"
#include "engine/FileWindows.h"
#include "engine/Geometry.h"
#include "engine/Reduction.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: tv_bench_view FILE --mode 16|8 --width W --height H --zoom Z "
                 "--resample 0|1 [--header B] [--swapped 0|1] [--signed 0|1] [--scaled 0|1] "
                 "[--range LOW HIGH] [--x X] [--y Y] [--row] [--whole] [--out FILE.png] "
                 "[--no-histograms] [--windows | --no-windows] [--threads N] [--cold]\n");
    return 2;
}

const char *ReadingPathName(ReadingPath p)
{
    switch (p) {
    case ReadingPath::Row:
        return "row";
    case ReadingPath::Skip:
        return "skip";
    case ReadingPath::Resample:
        return "resample";
    }
    return "?";
}

// The thumbnail the program has built before any view: its value range is the scaling range.
void BuildThumbnail()
{
    ThumbWidth = Width < 400 ? Width : 400;
    ThumbHeight = static_cast<uint32_t>(static_cast<uint64_t>(Height) * ThumbWidth / Width);
    ThumbHeight = ThumbHeight > 4096 ? 4096 : ThumbHeight < 1 ? 1 : ThumbHeight;
    ThumbRatioX = static_cast<double>(Width) / ThumbWidth;
    ThumbRatioY = static_cast<double>(Height) / ThumbHeight;
    AllocateThumbnail();
    CreateThumbnail();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    const char *path = argv[1];
    BenchDescription d;
    long zoom = 1, resample = 0, x = 0, y = 0;
    bool cold = false, row = false, whole = false, histograms = true, ranged = false;
    double low = 0, high = 0;
    std::string out;
    for (int i = 2; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--cold" || key == "--row" || key == "--whole") {
            (key == "--cold" ? cold : key == "--row" ? row : whole) = true;
            continue;
        }
        if (key == "--no-histograms") {
            histograms = false;
            continue;
        }
        if (key == "--windows" || key == "--no-windows") {
            MeanReadSource = key == "--windows" ? ReadSource::Windows : ReadSource::Positioned;
            continue;
        }
        if (key == "--threads") {
            if (i + 1 >= argc)
                return Usage();
            ReadingThreads = static_cast<uint32_t>(
                std::clamp(std::strtol(argv[++i], nullptr, 10), 1L, long{MostReadingThreads}));
            continue;
        }
        if (TakeDescriptionOption(argc, argv, i, d))
            continue;
        if (key == "--range") {
            if (i + 2 >= argc)
                return Usage();
            low = std::strtod(argv[++i], nullptr);
            high = std::strtod(argv[++i], nullptr);
            ranged = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        if (key == "--out") {
            out = argv[++i];
            continue;
        }
        const long v = std::strtol(argv[++i], nullptr, 10);
        if (key == "--zoom")
            zoom = v;
        else if (key == "--resample")
            resample = v;
        else if (key == "--x")
            x = v;
        else if (key == "--y")
            y = v;
        else
            return Usage();
    }
    if (row)
        zoom = 1;
    if (!ValidDescription(d) || zoom < 1 || zoom > 4096 || x < 0 || y < 0)
        return Usage();
    const uint32_t viewWidth = whole ? static_cast<uint32_t>(d.width / zoom) : 400;
    const uint32_t viewHeight = whole ? static_cast<uint32_t>(d.height / zoom) : 300;
    if (static_cast<uint64_t>(x) + static_cast<uint64_t>(viewWidth) * zoom
            > static_cast<uint64_t>(d.width)
        || static_cast<uint64_t>(y) + static_cast<uint64_t>(viewHeight) * zoom
               > static_cast<uint64_t>(d.height)) {
        std::fprintf(stderr, "tv_bench_view: the view does not fit the image at zoom %ld\n", zoom);
        return 2;
    }
    const bool keep = !out.empty();
    if (!keep)
        out = "/tmp/tv_bench_view_" + std::to_string(::getpid()) + ".png";

    if (!StartOffscreenProgram(argv[0]) || !OpenDescribedFile(path, d))
        return 1;
    HistVisible = histograms ? 1 : 0;
    if (UseScaling) {
        if (ranged) {
            ScaleMin = low;
            ScaleMax = high;
        } else {
            BuildThumbnail();
        }
    }
    CloseRawFile();
    if (cold && !DropCachedPagesForColdRun(path))
        return 1;

    const auto start = std::chrono::steady_clock::now();
    if (!OpenDescribedFile(path, d))
        return 1;
    // The view window's sizing, then the move: the region's top-left at (x, y).
    ViewWidth = viewWidth;
    ViewHeight = viewHeight;
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_WIDTH, static_cast<int>(ViewWidth));
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_HEIGHT, static_cast<int>(ViewHeight));
    AllocateViewBits();
    SetZoom(static_cast<int>(zoom));
    Resample = resample != 0;
    Xcenter = static_cast<int>(x + HalfRegion(ViewWidth));
    Ycenter = static_cast<int>(y + HalfRegion(ViewHeight));
    DisplayBox();
    NeedViewUpdate = 1;
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto build = std::chrono::steady_clock::now();
    CreateView();
    const double buildSeconds = Since(build);
    const bool saved = SavePicture(PnlView, VIEW_CANVAS, out);
    CloseRawFile();
    const double seconds = Since(start);
    if (!saved)
        return 1;
    if (Xmin != x || Ymin != y || Zoom != zoom) {
        std::fprintf(stderr, "tv_bench_view: the view was placed at (%d, %d) 1:%d\n", Xmin, Ymin,
                     Zoom);
        return 1;
    }

    const unsigned long long sum =
        ByteSum(ViewBits, static_cast<size_t>(ViewRowBytes) * ViewHeight);
    if (!keep)
        std::remove(out.c_str());
    ViewRegion region;
    region.zoom = static_cast<uint32_t>(Zoom);
    region.resample = Resample;
    const double covered = 100.0 * (static_cast<double>(ViewWidth) * Zoom)
                           * (static_cast<double>(ViewHeight) * Zoom)
                           / (static_cast<double>(d.width) * static_cast<double>(d.height));
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    const ReadSourceChoice &c = LastReadSource;
    std::printf("seconds %.4f\nbuild seconds %.4f\npath %s\n", seconds, buildSeconds,
                ReadingPathName(ChooseReadingPath(region)));
    const bool probedOnly = c.measured && c.windowsSeconds == 0 && c.probeWindowsSeconds > 0;
    std::printf("read by %s (%s)\n", c.windows ? "windows" : "positioned reads",
                probedOnly                              ? "the probe found copying cheaper"
                : c.measured                            ? "the faster on the first view rows"
                : MeanReadSource == ReadSource::Measure ? "not timed"
                                                        : "forced");
    if (c.measured && !probedOnly)
        std::printf("first view rows, the best row: positioned reads %.5f s, windows %.5f s\n",
                    c.positionedSeconds, c.windowsSeconds);
    if (c.givenUpAt)
        std::printf("windows given up from view row %u on, slower than positioned reads\n",
                    c.givenUpAt);
    if (c.probePositionedSeconds > 0 || c.probeWindowsSeconds > 0)
        std::printf("probe of the windows: positioned read %.5f s, pages touched %.5f s\n",
                    c.probePositionedSeconds, c.probeWindowsSeconds);
    std::printf("threads %u\n", c.threads > 1 ? c.threads : 1u);
    std::printf(
        "view %ux%u at 1:%d (%.1f%% of the file)\nrange %.0f..%.0f\npixel sum %llu\n"
        "page faults of the build %ld minor, %ld major\npeak KiB %ld\nmapped MiB %.1f in %llu "
        "windows\n",
        ViewWidth, ViewHeight, Zoom, covered, ViewMin, ViewMax, sum,
        use.ru_minflt - before.ru_minflt, use.ru_majflt - before.ru_majflt, PeakKiB(),
        static_cast<double>(WindowCounts.bytes) / (1 << 20),
        static_cast<unsigned long long>(WindowCounts.windows));
    return 0;
}
