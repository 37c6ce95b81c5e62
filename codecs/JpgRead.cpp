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

// Reads the header from the file and starts the decompression: the output sizes are known
// after it. An error jumps to the caller's recovery point, which must be set before.
void StartDecompress(jpeg_decompress_struct *cinfo, FILE *fp)
{
    jpeg_create_decompress(cinfo);
    jpeg_stdio_src(cinfo, fp);
    jpeg_read_header(cinfo, TRUE);
    jpeg_start_decompress(cinfo);
}

// Lets go of the decompression object and closes its file.
void EndDecompress(jpeg_decompress_struct *cinfo, FILE *fp)
{
    jpeg_destroy_decompress(cinfo);
    fclose(fp);
}

}  // namespace

int Jpg_ReadBitmapFromFile(int *bitmapId, unsigned char **bits, int *rowBytes, int *pixelDepth,
                           int *width, int *height, const char *path)
{
    if (!bits || !rowBytes || !pixelDepth || !width || !height || !path)
        return 1;
    *bits = nullptr;
    JpgErrorManager err;
    jpeg_decompress_struct cinfo;
    FILE *fp = OpenJpeg(path, &cinfo, &err);
    if (!fp)
        return 1;
    unsigned char *volatile buffer = nullptr;
    if (setjmp(err.jump)) {
        EndDecompress(&cinfo, fp);
        free(buffer);
        return 1;
    }
    StartDecompress(&cinfo, fp);

    // Only grey and three-component colour fit the buffer (CMYK files have four).
    const int components = cinfo.output_components;
    const size_t w = cinfo.output_width, h = cinfo.output_height;
    const size_t rowLen = w * static_cast<size_t>(components);
    if ((components != 1 && components != 3) || w == 0 || h == 0 || 3 * w > SIZE_MAX / h) {
        EndDecompress(&cinfo, fp);
        return 1;
    }
    *rowBytes = static_cast<int>(rowLen);
    *height = static_cast<int>(h);
    *width = static_cast<int>(w);
    *pixelDepth = 8 * components;

    JSAMPARRAY sample = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                   JPOOL_IMAGE, static_cast<JDIMENSION>(rowLen), 1);
    buffer = static_cast<unsigned char *>(malloc(3 * w * h));
    if (!buffer) {
        EndDecompress(&cinfo, fp);
        return 1;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        size_t row = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, sample, 1) != 1) {
            EndDecompress(&cinfo, fp);
            free(buffer);
            return 1;
        }
        memcpy(buffer + row * rowLen, sample[0], rowLen);
    }
    // The rest of the file is read before the bitmap is made: damage found there jumps back to
    // the recovery point, which knows nothing of a bitmap.
    jpeg_finish_decompress(&cinfo);
    EndDecompress(&cinfo, fp);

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
    JpgErrorManager err;
    jpeg_decompress_struct cinfo;
    FILE *fp = OpenJpeg(path, &cinfo, &err);
    if (!fp)
        return 1;
    if (setjmp(err.jump)) {
        EndDecompress(&cinfo, fp);
        return 1;
    }
    StartDecompress(&cinfo, fp);
    *rowBytes = static_cast<int>(cinfo.output_width * cinfo.output_components);
    *height = static_cast<int>(cinfo.output_height);
    *width = static_cast<int>(cinfo.output_width);
    *pixelDepth = 8 * cinfo.output_components;
    *components = cinfo.output_components;
    EndDecompress(&cinfo, fp);
    return 0;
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
