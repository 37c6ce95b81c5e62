// JPEG reading into pixel buffers, bitmaps and picture controls.
#include "codecs/DisplayPicture.h"
#include "codecs/Jpg.h"
#include "codecs/JpgInternal.h"
#include "codecs/PictureSource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Opens the file and readies the decompression object, its errors jumping back through the
// manager's jump buffer; null (with the reason on stderr) when the file does not open.
FILE *OpenJpeg(const char *path, jpeg_decompress_struct *cinfo, JpgErrorManager *err)
{
    FILE *fp = fopen(path, "rb");
    if (!fp) {
        fprintf(stderr, "can't open %s\n", path);
        return nullptr;
    }
    memset(cinfo, 0, sizeof *cinfo);
    cinfo->err = jpeg_std_error(&err->pub);
    err->pub.error_exit = Jpg_ErrorExit;
    return fp;
}

// Opens the file, reads its header and starts decompressing it, runs work(cinfo) (0, or 1 for a
// failure), then lets go of the decompression and the file; gives what work gave, or 1 when the
// file does not open. An error of the library, in the start or in work, jumps back here and
// gives 1: work stops where it was, and what it had allocated is its caller's to free.
template <typename Work> int DecompressJpeg(const char *path, Work work)
{
    JpgErrorManager err;
    jpeg_decompress_struct cinfo;
    FILE *fp = OpenJpeg(path, &cinfo, &err);
    if (!fp)
        return 1;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        fclose(fp);
        return 1;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, fp);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const int result = work(cinfo);
    jpeg_destroy_decompress(&cinfo);
    fclose(fp);
    return result;
}

}  // namespace

int Jpg_ReadBitmapFromFile(int *bitmapId, unsigned char **bits, int *rowBytes, int *pixelDepth,
                           int *width, int *height, const char *path)
{
    if (!bits || !rowBytes || !pixelDepth || !width || !height || !path)
        return 1;
    *bits = nullptr;
    // Kept where a jump back from the library finds it.
    unsigned char *volatile buffer = nullptr;
    int components = 0;
    size_t w = 0, h = 0;
    const int read = DecompressJpeg(path, [&](jpeg_decompress_struct &cinfo) {
        // Only grey and three-component colour fit the buffer (CMYK files have four).
        components = cinfo.output_components;
        w = cinfo.output_width;
        h = cinfo.output_height;
        const size_t rowLen = w * static_cast<size_t>(components);
        if ((components != 1 && components != 3) || w == 0 || h == 0 || 3 * w > SIZE_MAX / h)
            return 1;
        *rowBytes = static_cast<int>(rowLen);
        *height = static_cast<int>(h);
        *width = static_cast<int>(w);
        *pixelDepth = 8 * components;

        JSAMPARRAY sample =
            (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                       static_cast<JDIMENSION>(rowLen), 1);
        buffer = static_cast<unsigned char *>(malloc(3 * w * h));
        if (!buffer)
            return 1;
        while (cinfo.output_scanline < cinfo.output_height) {
            size_t row = cinfo.output_scanline;
            if (jpeg_read_scanlines(&cinfo, sample, 1) != 1)
                return 1;
            memcpy(buffer + row * rowLen, sample[0], rowLen);
        }
        // The rest of the file is read before the bitmap is made: damage found there jumps back
        // to the recovery point, which knows nothing of a bitmap.
        jpeg_finish_decompress(&cinfo);
        return 0;
    });
    if (read != 0) {
        free(buffer);
        return 1;
    }

    int result = 0;
    if (bitmapId) {
        int status;
        if (components > 1) {
            *pixelDepth = 24;
            *rowBytes = static_cast<int>(3 * w);
            status = PicSource.newBitmap(*rowBytes, 24, *width, *height, nullptr, buffer, nullptr,
                                         bitmapId);
        } else {
            int greyTable[256];
            for (int i = 0; i < 256; i++)
                greyTable[i] = (i << 16) | (i << 8) | i;
            status = PicSource.newBitmap(*rowBytes, 8, *width, *height, greyTable, buffer, nullptr,
                                         bitmapId);
        }
        if (status < 0)
            result = 1;
    }
    if (result)
        free(buffer);
    else
        *bits = buffer;
    return result;
}

int Jpg_GetProperties(int *rowBytes, int *pixelDepth, int *components, int *width, int *height,
                      const char *path)
{
    if (!rowBytes || !pixelDepth || !components || !width || !height || !path)
        return 1;
    return DecompressJpeg(path, [&](jpeg_decompress_struct &cinfo) {
        *rowBytes = static_cast<int>(cinfo.output_width * cinfo.output_components);
        *height = static_cast<int>(cinfo.output_height);
        *width = static_cast<int>(cinfo.output_width);
        *pixelDepth = 8 * cinfo.output_components;
        *components = cinfo.output_components;
        return 0;
    });
}

int Jpg_ReadControlFromFile(int panel, int control, int imageId, const char *path)
{
    return ReadFileIntoControl(Jpg_ReadBitmapFromFile, panel, control, imageId, path);
}

void Jpg_CopyRGBtoGray(unsigned char *dst, const unsigned char *src, int count, int bytesPerPixel)
{
    for (int i = 0; i < count; i++)
        dst[i] = src[1 + static_cast<size_t>(i) * bytesPerPixel];
}
