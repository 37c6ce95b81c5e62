// PNG and JPEG saves of a 1920 x 1080 32-bit picture at the start settings, and the
// same picture written by QImage::save through the same libraries.
#include "codecs/Jpg.h"
#include "codecs/Png.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int W = 1920, H = 1080;

// A smooth picture with some noise, as a rendered view of raw data tends to be:
// blue, green, red, alpha per pixel (the 32-bit bitmap layout).
const std::vector<uint8_t> &Picture()
{
    static std::vector<uint8_t> px = [] {
        std::vector<uint8_t> p(size_t(W) * H * 4);
        uint32_t seed = 12345;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                seed = seed * 1103515245u + 12345u;
                int noise = static_cast<int>((seed >> 16) & 15);
                uint8_t *q = &p[(size_t(y) * W + x) * 4];
                q[0] = static_cast<uint8_t>((x / 8 + noise) & 255);
                q[1] = static_cast<uint8_t>((y / 4 + noise) & 255);
                q[2] = static_cast<uint8_t>(((x + y) / 16) & 255);
                q[3] = 255;
            }
        return p;
    }();
    return px;
}

std::string OutPath(const char *ext)
{
    return std::string("/tmp/tv_bench_codecs_") + std::to_string(getpid()) + ext;
}

void PngSave(benchmark::State &state)
{
    std::vector<uint8_t> work(Picture().size());
    std::string path = OutPath(".png");
    for (auto _ : state) {
        state.PauseTiming();
        memcpy(work.data(), Picture().data(), work.size()); // the writer repacks in place
        state.ResumeTiming();
        if (Png_SaveBitmapToFile(work.data(), W * 4, 32, W, H, path.c_str()))
            state.SkipWithError("save failed");
    }
    unlink(path.c_str());
}

void JpgSave(benchmark::State &state)
{
    std::vector<uint8_t> work(Picture().size());
    std::string path = OutPath(".jpg");
    for (auto _ : state) {
        state.PauseTiming();
        memcpy(work.data(), Picture().data(), work.size());
        state.ResumeTiming();
        if (Jpg_SaveBitmapToFile(work.data(), W * 4, 32, W, H, path.c_str(), 75))
            state.SkipWithError("save failed");
    }
    unlink(path.c_str());
}

// 0xAARRGGBB words stored little-endian are the same bytes as the bitmap layout.
void QtSave(benchmark::State &state, const char *format, int quality, const char *ext)
{
    QImage image(Picture().data(), W, H, W * 4, QImage::Format_RGB32);
    std::string path = OutPath(ext);
    for (auto _ : state)
        if (!image.save(QString::fromStdString(path), format, quality)) state.SkipWithError("save failed");
    unlink(path.c_str());
}

void QtPngSave(benchmark::State &state) { QtSave(state, "PNG", -1, ".q.png"); }
void QtJpgSave(benchmark::State &state) { QtSave(state, "JPG", 75, ".q.jpg"); }

} // namespace

BENCHMARK(PngSave)->Unit(benchmark::kMillisecond);
BENCHMARK(QtPngSave)->Unit(benchmark::kMillisecond);
BENCHMARK(JpgSave)->Unit(benchmark::kMillisecond);
BENCHMARK(QtJpgSave)->Unit(benchmark::kMillisecond);
