// Baseline JPEG writing of pixel buffers and on-screen pictures.
#include "codecs/DisplayPicture.h"
#include "codecs/Jpg.h"
#include "codecs/JpgInternal.h"
#include "codecs/SafeFile.h"

#include <cstddef>
#include <cstring>

// Writes a pixel buffer as a baseline JPEG through libjpeg, and writes the on-screen picture of a
// panel or control through SaveDisplayPicture. Jpg_ErrorExit replaces libjpeg's error exit: it
// prints the library's message, then longjmps back to the setjmp armed in Jpg_SaveBitmapToFile.
// There the compressor is destroyed and the pending file abandoned. Output goes to a PendingFile,
// which is committed only after jpeg_finish_compress.
void Jpg_ErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    longjmp(reinterpret_cast<JpgErrorManager *>(cinfo->err)->jump, 1);
}

int Jpg_SaveBitmapToFile(unsigned char *bits, int rowBytes, int pixelDepth, int width, int height,
                         const char *path, int quality)
{
    // Bits per pixel become bytes per pixel: 8 gives 1 (grey), 24 gives 3 and 32 gives 4; any
    // other depth, such as 16 giving 2, is refused just below.
    int components = pixelDepth / 8;
    if (!bits || !path || width <= 0 || height <= 0)
        return 1;
    if (components != 1 && components != 3 && components != 4)
        return 1;
    // A row must hold at least width × components bytes, computed in size_t so it cannot overflow
    // int; width 100 at 24 bits needs rowBytes of at least 300.
    if (rowBytes <= 0 || static_cast<size_t>(rowBytes) < static_cast<size_t>(width) * components)
        return 1;

    PendingFile file = OpenPendingFile(path);
    if (!file.fp) {
        fprintf(stderr, "can't open %s\n", path);
        return 1;
    }

    JpgErrorManager err;
    jpeg_compress_struct cinfo;
    memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = Jpg_ErrorExit;
    // Returns non-zero again when libjpeg reports an error through Jpg_ErrorExit.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        AbandonPendingFile(&file);
        return 1;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.fp);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    size_t rowStep = static_cast<size_t>(rowBytes);
    // The caller's 32-bit buffer is packed to 24 bits in place, and the rows are then read back to
    // back; width 100 gives a step of 300 whatever rowBytes was.
    if (components == 4) {
        PackRows32to24(bits, rowBytes, width, height);
        rowStep = static_cast<size_t>(3) * width;
        components = 3;
    }
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;

    jpeg_set_defaults(&cinfo);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // A row starts at next_scanline × rowStep: scanline 2 with a step of 300 starts at byte
        // 600.
        JSAMPROW row = bits + cinfo.next_scanline * rowStep;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The commit's result is the function's result.
    return CommitPendingFile(&file, path);
}

int Jpg_SavePanelControlToFile(int panel, int control, const char *path, int quality)
{
    // A 32-bit picture is repacked to 24 bits by the writer itself.
    return SaveDisplayPicture(panel, control, "SaveAsJpeg", [&](const DisplayPicture &pic) {
        return Jpg_SaveBitmapToFile(pic.bits, pic.rowBytes, pic.pixelDepth, pic.width, pic.height,
                                    path, quality);
    });
}
