// Times the thumbnail build of a raw file without any window: the sampling kernel's passes
// (gathering the value range, then drawing) with the decoding into a thumbnail buffer, as the
// control window's build makes them.
//
//   tv_bench_thumbnail FILE --mode 16|8 --width W --height H --thumb 400 [--cold]
//
// --cold first drops the file's cached pages (POSIX_FADV_DONTNEED). Prints the seconds of the
// build, the thumbnail size, the value range and the peak memory of the process.

#include "bench/BigFile.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "engine/Sampling.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tv_bench_thumbnail FILE --mode 16|8 --width W --height H "
                         "--thumb N [--cold]\n");
    return 2;
}

struct Build {
    uint32_t columns = 0;
    std::vector<double> values;
    std::vector<unsigned char> pixels;  // the thumbnail
    bool found = false;
    double low = 0, high = 0;
};

void Gather(uint32_t, const unsigned char *samples, void *data)
{
    auto &b = *static_cast<Build *>(data);
    DecodeSamples(samples, b.columns, b.values.data(), 1);
    for (double v : b.values) {
        if (!std::isfinite(v))
            continue;
        if (!b.found) {
            b.low = b.high = v;
            b.found = true;
        }
        if (v < b.low)
            b.low = v;
        if (v > b.high)
            b.high = v;
    }
}

void Draw(uint32_t y, const unsigned char *samples, void *data)
{
    auto &b = *static_cast<Build *>(data);
    DecodeSamples(samples, b.columns, b.pixels.data() + static_cast<size_t>(y) * b.columns, 0);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    const char *path = argv[1];
    long mode = 0, width = 0, height = 0, thumb = 400;
    bool cold = false;
    for (int i = 2; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--cold") {
            cold = true;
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
        else if (key == "--thumb")
            thumb = v;
        else
            return Usage();
    }
    if ((mode != 8 && mode != 16) || width <= 0 || height <= 0 || thumb < 20 || width > 0xFFFFFFFFl
        || height > 0xFFFFFFFFl)
        return Usage();

    if (cold)
        DropCachedPages(path);

    const auto start = std::chrono::steady_clock::now();
    if (!OpenDescribedFile(path, mode, width, height))
        return 1;
    // The control window's sizing: at most the image's width, the height in proportion, at
    // most 4096 rows (then rows get a ratio of their own).
    const uint32_t thumbWidth = static_cast<uint32_t>(thumb < width ? thumb : width);
    uint64_t thumbHeight = static_cast<uint64_t>(Height) * thumbWidth / Width;
    const double ratioX = static_cast<double>(Width) / thumbWidth;
    double ratioY = ratioX;
    if (thumbHeight > 4096) {
        thumbHeight = 4096;
        ratioY = static_cast<double>(Height) / 4096.0;
    }

    Build b;
    const SamplingGrid grid =
        PlanSamplingGrid(thumbWidth, static_cast<uint32_t>(thumbHeight), ratioX, ratioY);
    b.columns = grid.columns;
    b.values.resize(grid.columns);
    b.pixels.resize(static_cast<size_t>(grid.columns) * grid.rows);
    SampleGridPass(grid, Gather, &b, nullptr, nullptr);
    ScaleMin = b.found ? b.low : 0.0;
    ScaleMax = b.found ? b.high : 0.0;
    SampleGridPass(grid, Draw, &b, nullptr, nullptr, false);
    CloseRawFile();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    size_t nonzero = 0;
    for (unsigned char p : b.pixels)
        nonzero += p != 0;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds %.4f\nthumbnail %ux%u\nrange %.0f..%.0f\nnonzero pixels %zu\n"
                "peak KiB %ld\n",
                seconds, grid.columns, grid.rows, ScaleMin, ScaleMax, nonzero, usage.ru_maxrss);
    return 0;
}
