// The peer libvips, run beside our builds by bench/thumbnail_peers.sh and bench/view_peers.sh:
// the same raw file under the same description, read by libvips's own raw loader (which maps
// the file) through one pipeline, the picture written as an uncompressed TIFF file.
//
//   tv_peer_vips FILE WIDTH HEIGHT HEADER SWAPPED SIGNED point|average FACTOR X Y COLUMNS ROWS
//                LOW HIGH OUT.tif
//
// Samples are 16-bit (SWAPPED 1: most significant byte first). The region COLUMNS x ROWS at
// (X, Y) is reduced 1:FACTOR by taking one sample per block (point) or the block's mean
// (average); LOW < HIGH maps LOW..HIGH onto 0..255 as the scaled levels do, else the level is
// the sample's high byte. VIPS_CONCURRENCY sets libvips's worker threads, as usual.

#include <vips/vips.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tv_peer_vips FILE WIDTH HEIGHT HEADER SWAPPED SIGNED "
                         "point|average FACTOR X Y COLUMNS ROWS LOW HIGH OUT.tif\n");
    return 2;
}

// Takes the next image of the pipeline, dropping the previous one.
void Step(VipsImage *&image, VipsImage *next)
{
    g_object_unref(image);
    image = next;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 16)
        return Usage();
    if (VIPS_INIT(argv[0]))
        vips_error_exit(nullptr);
    const char *file = argv[1];
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const unsigned long long header = std::strtoull(argv[4], nullptr, 10);
    const bool swapped = std::atoi(argv[5]) != 0, sign = std::atoi(argv[6]) != 0;
    const std::string kind = argv[7];
    const int factor = std::atoi(argv[8]);
    const int x = std::atoi(argv[9]), y = std::atoi(argv[10]);
    const int columns = std::atoi(argv[11]), rows = std::atoi(argv[12]);
    const double low = std::atof(argv[13]), high = std::atof(argv[14]);
    const char *out = argv[15];
    if (factor < 1 || (kind != "point" && kind != "average"))
        return Usage();

    VipsImage *image = nullptr, *next = nullptr;
    if (vips_rawload(file, &image, width, height, 1, "offset", header, "format",
                     sign ? VIPS_FORMAT_SHORT : VIPS_FORMAT_USHORT, "interpretation",
                     VIPS_INTERPRETATION_GREY16, nullptr))
        vips_error_exit(nullptr);
    if (swapped) {
        if (vips_byteswap(image, &next, nullptr))
            vips_error_exit(nullptr);
        Step(image, next);
    }
    if (x != 0 || y != 0 || columns != width || rows != height) {
        if (vips_extract_area(image, &next, x, y, columns, rows, nullptr))
            vips_error_exit(nullptr);
        Step(image, next);
    }
    const int failed = kind == "point"
                           ? vips_subsample(image, &next, factor, factor, "point", TRUE, nullptr)
                           : vips_shrink(image, &next, factor, factor, nullptr);
    if (failed)
        vips_error_exit(nullptr);
    Step(image, next);
    if (low < high) {
        const double a = 256.0 / (high - low);
        if (vips_linear1(image, &next, a, -low * a, "uchar", TRUE, nullptr))
            vips_error_exit(nullptr);
    } else {
        VipsImage *shifted = nullptr;
        if (vips_rshift_const1(image, &shifted, 8, nullptr))
            vips_error_exit(nullptr);
        Step(image, shifted);
        if (vips_cast_uchar(image, &next, nullptr))
            vips_error_exit(nullptr);
    }
    Step(image, next);
    if (vips_tiffsave(image, out, nullptr))
        vips_error_exit(nullptr);
    g_object_unref(image);
    vips_shutdown();
    return 0;
}
