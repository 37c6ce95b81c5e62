// The writing half of the PNG module: pixel buffers and on-screen pictures to PNG files.
#include "codecs/DisplayPicture.h"
#include "codecs/Png.h"
#include "codecs/PngInternal.h"
#include "codecs/SafeFile.h"

#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Warning handler that does nothing, so libpng warnings are dropped; it is passed to
// png_create_write_struct below.
void user_warning_fn(png_structp, png_const_charp) {}
void user_error_fn(png_structp, png_const_charp) {}

// The file being written, for the duration of one call.
static PendingFile PngOutFile = {nullptr, nullptr};

namespace {

// The PNG form chosen for one pixel depth, as Arrange fills it in and Png_SaveBitmapToFile reads
// it.
struct PngLayout {
    int colorType;
    png_color_8 sigBits;
    int outRowBytes;  // row length after the rearrangement
    bool packed;      // rows were compacted to outRowBytes from the start of the buffer
};

png_color_8 SigBits(int red, int green, int blue, int gray, int alpha)
{
    png_color_8 s;
    s.red = static_cast<png_byte>(red);
    s.green = static_cast<png_byte>(green);
    s.blue = static_cast<png_byte>(blue);
    s.gray = static_cast<png_byte>(gray);
    s.alpha = static_cast<png_byte>(alpha);
    return s;
}

// Checks the picture and the parameters before anything is written. Returns the
// bytes of pixels per row, or 0 when the picture cannot be written.
size_t CheckedRowLength(const unsigned char *bits, int rowBytes, int pixelDepth, int width,
                        int height)
{
    // Zero is also the failure value, so a picture that would need no bytes per row counts as
    // unwritable.
    if (!bits || width <= 0 || height <= 0 || rowBytes <= 0)
        return 0;
    size_t need;
    switch (pixelDepth) {
    case 1:
        // One bit per pixel, rounded up to whole bytes: width 10 needs 2 bytes.
        need = (static_cast<size_t>(width) + 7) / 8;
        break;
    case 8:
    case 16:
    case 24:
    case 32:
        need = static_cast<size_t>(width) * (pixelDepth / 8);
        break;
    default:
        return 0;
    }
    if (static_cast<size_t>(rowBytes) < need)
        return 0;
    // The fixed-point gamma of the gAMA chunk must lie in the range libpng accepts.
    double fixedGamma = std::floor(_Gamma * 100000.0 + 0.5);
    if (!std::isfinite(fixedGamma) || fixedGamma < 16.0 || fixedGamma > 625000000.0)
        return 0;
    // PPM is cast to png_uint_32 for pHYs, and PNG's four-byte integers stop at 2^31 - 1.
    if (!std::isfinite(PPM) || PPM < 0.0 || PPM >= 2147483648.0)
        return 0;
    return need;
}

// Step 6: chooses the layout, rearranging 16- and 32-bit pixels in place. Rows that
// carry fill bytes are compacted row by row.
PngLayout Arrange(unsigned char *bits, int rowBytes, int pixelDepth, int width, int height)
{
    // The default is 8-bit gray, with rows left at the caller's stride.
    PngLayout l{PNG_COLOR_TYPE_GRAY, SigBits(0, 0, 0, 8, 0), rowBytes, false};
    switch (pixelDepth) {
    case 1:
        l.colorType = PNG_COLOR_TYPE_PALETTE;
        l.sigBits = SigBits(0, 0, 0, 1, 0);
        break;
    case 8:
        break;
    case 16:
        if (_Alpha32) {
            l.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
            l.sigBits = SigBits(0, 0, 0, 8, 8);
        } else {
            // Compacting in place is possible because each destination byte (r x width + i) lies
            // at or before its source (r x rowBytes + 2i), and rows go forward. With width 3 and
            // rowBytes 8, row 1 moves from offset 8 to offset 3.
            for (int r = 0; r < height; r++) {
                unsigned char *dst = bits + static_cast<size_t>(r) * width;
                const unsigned char *src = bits + static_cast<size_t>(r) * rowBytes;
                for (int i = 0; i < width; i++)
                    dst[i] = src[2 * i];
            }
            l.outRowBytes = width;
            l.packed = true;
        }
        break;
    case 24:
        l.colorType = PNG_COLOR_TYPE_RGB;
        l.sigBits = SigBits(8, 8, 8, 0, 0);
        break;
    case 32:
        if (_Alpha32) {
            l.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
            l.sigBits = SigBits(8, 8, 8, 0, 8);
            // The first and third bytes of each 4-byte pixel are swapped in place, and the fourth
            // byte is kept as alpha.
            for (int r = 0; r < height; r++) {
                unsigned char *p = bits + static_cast<size_t>(r) * rowBytes;
                for (int i = 0; i < width; i++, p += 4) {
                    unsigned char b = p[0];
                    p[0] = p[2];
                    p[2] = b;
                }
            }
        } else {
            l.colorType = PNG_COLOR_TYPE_RGB;
            l.sigBits = SigBits(8, 8, 8, 0, 0);
            PackRows32to24(bits, rowBytes, width, height);
            l.outRowBytes = 3 * width;
            l.packed = true;
        }
        break;
    }
    return l;
}

}  // namespace

// Returns 0 when the file was written and 1 on any failure. The caller's buffer may already be
// rearranged by Arrange, even when the save fails after that point.
int Png_SaveBitmapToFile(unsigned char *bits, int rowBytes, int pixelDepth, int width, int height,
                         const char *path)
{
    if (!path || !CheckedRowLength(bits, rowBytes, pixelDepth, width, height))
        return 1;

    // An array with one row pointer for each row, filled only after Arrange has fixed the row
    // stride.
    png_bytep *rows = static_cast<png_bytep *>(malloc(sizeof(png_bytep) * height));
    if (!rows)
        return 1;
    // Data goes to a temporary file beside path, which replaces path only in CommitPendingFile.
    PngOutFile = OpenPendingFile(path);
    if (!PngOutFile.fp) {
        free(rows);
        return 1;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, user_warning_fn);
    if (!png) {
        AbandonPendingFile(&PngOutFile);
        free(rows);
        return 1;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        AbandonPendingFile(&PngOutFile);
        free(rows);
        return 1;
    }
    // No error function is given, so a libpng error jumps back here. The structs, the temporary
    // file and the row array are released, and path is left untouched.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        AbandonPendingFile(&PngOutFile);
        free(rows);
        return 1;
    }

    png_init_io(png, PngOutFile.fp);
    png_set_write_status_fn(png, nullptr);
    png_set_oFFs(png, info, 0, 0, PNG_OFFSET_PIXEL);

    PngLayout layout = Arrange(bits, rowBytes, pixelDepth, width, height);
    png_set_sBIT(png, info, &layout.sigBits);
    png_set_compression_level(png, _CompressionLevel);
    png_set_gAMA(png, info, _Gamma);
    // Bit depth is 1 only for the palette case; every other layout uses 8 bits per sample.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 pixelDepth == 1 ? 1 : 8, layout.colorType,
                 _Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (pixelDepth == 1) {
        // Index 0 is black and index 1 is white, so a set bit, as Png_CopyRGBtoBW sets it, is
        // written as white.
        png_color palette[2] = {{0, 0, 0}, {255, 255, 255}};
        png_set_PLTE(png, info, palette, 2);
    }
    png_uint_32 ppm = static_cast<png_uint_32>(PPM);
    png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
    PackTextSlots();
    if (NumTextChunks > 0)
        png_set_text(png, info, TextChunks, NumTextChunks);
    png_write_info(png, info);

    // With 32-bit pixels, no alpha and width 100, row r starts at byte 300 x r. Unpacked layouts
    // keep rowBytes as the stride.
    for (int r = 0; r < height; r++)
        rows[r] = bits + static_cast<size_t>(r) * layout.outRowBytes;
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    free(rows);
    // Closes the file and renames it over path; a failed flush, close or rename gives 1.
    return CommitPendingFile(&PngOutFile, path);
}

int Png_SavePanelControlToFile(int panel, int control, const char *path)
{
    // The shown picture's pixels and layout are passed on to Png_SaveBitmapToFile, and its result
    // is the lambda's result.
    return SaveDisplayPicture(panel, control, "SaveAsPng", [&](const DisplayPicture &pic) {
        return Png_SaveBitmapToFile(pic.bits, pic.rowBytes, pic.pixelDepth, pic.width, pic.height,
                                    path);
    });
}

// ---------------------------------------------------------------- conversions

void Png_CopyRGBtoBW(unsigned char *dst, const unsigned char *src, int bytesPerPixel, int width,
                     int height, int threshold)
{
    if (width <= 0 || height <= 0)
        return;
    // Output rows are packed to whole bytes: width 10 gives 2 bytes, and the last 6 bits stay 0.
    const size_t outRow = (static_cast<size_t>(width) + 7) / 8;
    for (int y = 0; y < height; y++) {
        // Source rows have no padding; each row is width x bytesPerPixel bytes.
        const unsigned char *s = src + static_cast<size_t>(y) * width * bytesPerPixel;
        unsigned char *d = dst + y * outRow;
        for (size_t byte = 0; byte < outRow; byte++) {
            unsigned value = 0;
            for (int bit = 0; bit < 8; bit++) {
                size_t x = byte * 8 + bit;
                // Only the second byte of each pixel is tested. Bits fill from the top bit down,
                // so pixel 0 lands at 0x80.
                if (x < static_cast<size_t>(width) && s[x * bytesPerPixel + 1] >= threshold)
                    value |= 0x80u >> bit;
            }
            d[byte] = static_cast<unsigned char>(value);
        }
    }
}

void Png_CopyRGBtoGray(unsigned char *dst, const unsigned char *src, int count, int bytesPerPixel)
{
    for (int i = 0; i < count; i++)
        dst[i] = src[1 + static_cast<size_t>(i) * bytesPerPixel];
}
