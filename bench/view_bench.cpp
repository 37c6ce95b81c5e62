// Times the view build's reading and reduction of a raw file without any window, as the view
// window's build runs it: a 400 x 300 view at (0, 0), or with --whole the largest view that the
// zoom fits into the file (the whole file averaged, for comparison with other tools).
//
//   tv_bench_view FILE --mode 16|8 --width W --height H --zoom Z --resample 0|1 [--row]
//                 [--whole] [--cold]
//
// --row asks for 1:1 (the row path); --cold first drops the file's cached pages
// (POSIX_FADV_DONTNEED). Prints the seconds of the read, the path, the view size, the value
// range, a checksum of the pixels and the peak memory of the process.

#include "bench/BigFile.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "engine/Reduction.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tv_bench_view FILE --mode 16|8 --width W --height H --zoom Z "
                         "--resample 0|1 [--row] [--whole] [--cold]\n");
    return 2;
}

const char *PathName(ReadingPath p)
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

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    const char *path = argv[1];
    long mode = 0, width = 0, height = 0, zoom = 1, resample = 0;
    bool cold = false, row = false, whole = false;
    for (int i = 2; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--cold" || key == "--row" || key == "--whole") {
            (key == "--cold" ? cold : key == "--row" ? row : whole) = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        const long v = std::strtol(argv[++i], nullptr, 10);
        if (key == "--mode")
            mode = v;
        else if (key == "--width")
            width = v;
        else if (key == "--height")
            height = v;
        else if (key == "--zoom")
            zoom = v;
        else if (key == "--resample")
            resample = v;
        else
            return Usage();
    }
    if (row)
        zoom = 1;
    if ((mode != 8 && mode != 16) || width <= 0 || height <= 0 || zoom < 1 || zoom > 4096
        || width > 0xFFFFFFFFl || height > 0xFFFFFFFFl)
        return Usage();

    ViewRegion region;
    region.zoom = static_cast<uint32_t>(zoom);
    region.resample = resample != 0;
    region.width = whole ? static_cast<uint32_t>(width / zoom) : 400;
    region.height = whole ? static_cast<uint32_t>(height / zoom) : 300;
    if (static_cast<uint64_t>(region.width) * region.zoom > static_cast<uint64_t>(width)
        || static_cast<uint64_t>(region.height) * region.zoom > static_cast<uint64_t>(height)) {
        std::fprintf(stderr, "tv_bench_view: the view does not fit the image at zoom %ld\n", zoom);
        return 2;
    }

    if (cold)
        DropCachedPages(path);

    const auto start = std::chrono::steady_clock::now();
    if (!OpenDescribedFile(path, mode, width, height))
        return 1;
    std::vector<unsigned char> pixels(static_cast<size_t>(region.width) * region.height);
    ValueRange range;
    ReadViewRegion(region, pixels.data(), range, nullptr, nullptr, nullptr);
    CloseRawFile();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    unsigned long long sum = 0;
    for (unsigned char p : pixels)
        sum += p;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const double covered = 100.0 * (static_cast<double>(region.width) * region.zoom)
                           * (static_cast<double>(region.height) * region.zoom)
                           / (static_cast<double>(width) * static_cast<double>(height));
    std::printf("seconds %.4f\npath %s\nview %ux%u at 1:%u (%.1f%% of the file)\n"
                "range %.0f..%.0f\npixel sum %llu\npeak KiB %ld\n",
                seconds, PathName(ChooseReadingPath(region)), region.width, region.height,
                region.zoom, covered, range.low, range.high, sum, usage.ru_maxrss);
    return 0;
}
