// PNG and JPEG saves of a 1920 x 1080 32-bit picture at the start settings, beside a plain
// write of the same picture through libpng and libjpeg directly (RGB, the libraries'
// default settings, JPEG quality 75), as a general-purpose image writer would make it.
#include "codecs/Jpg.h"
#include "codecs/Png.h"

#include <benchmark/benchmark.h>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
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
        memcpy(work.data(), Picture().data(), work.size());  // the writer repacks in place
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

// The baseline PNG: 8-bit RGB, the library dropping the fourth byte and swapping blue and
// red as it writes, straight from the picture's rows.
bool PlainPngWrite(const char *path)
{
    FILE *fp = fopen(path, "wb");
    if (!fp)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(H);
    for (int y = 0; y < H; y++)
        rows[y] = const_cast<png_bytep>(&Picture()[size_t(y) * W * 4]);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(fp) == 0;
}

struct JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegError *>(cinfo->err)->jump, 1);
}

// The baseline JPEG: each row turned into red, green, blue in a row buffer, then compressed.
bool PlainJpegWrite(const char *path, int quality)
{
    FILE *fp = fopen(path, "wb");
    if (!fp)
        return false;
    std::vector<uint8_t> row(size_t(W) * 3);
    JpegError err;
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        fclose(fp);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, fp);
    cinfo.image_width = W;
    cinfo.image_height = H;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t *src = &Picture()[size_t(cinfo.next_scanline) * W * 4];
        for (int x = 0; x < W; x++) {
            row[3 * x] = src[4 * x + 2];
            row[3 * x + 1] = src[4 * x + 1];
            row[3 * x + 2] = src[4 * x];
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return fclose(fp) == 0;
}

void PlainPngSave(benchmark::State &state)
{
    std::string path = OutPath(".plain.png");
    for (auto _ : state)
        if (!PlainPngWrite(path.c_str()))
            state.SkipWithError("save failed");
    unlink(path.c_str());
}

void PlainJpgSave(benchmark::State &state)
{
    std::string path = OutPath(".plain.jpg");
    for (auto _ : state)
        if (!PlainJpegWrite(path.c_str(), 75))
            state.SkipWithError("save failed");
    unlink(path.c_str());
}

}  // namespace

BENCHMARK(PngSave)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPngSave)->Unit(benchmark::kMillisecond);
BENCHMARK(JpgSave)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainJpgSave)->Unit(benchmark::kMillisecond);
