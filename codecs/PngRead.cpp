// The reading half of the PNG module: files into pixel buffers, bitmaps and picture controls,
// with the texts and parameters they carry.
#include "codecs/DisplayPicture.h"
#include "codecs/Png.h"
#include "codecs/PictureSource.h"
#include "codecs/PngInternal.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

// ---------------------------------------------------------------- read-side texts

// What the last file read carried, one owned copy per slot (null = empty).
static char *ReadTextSlots[NumTextSlots] = {};

static const char *ReadText(int slot)
{
    return ReadTextSlots[slot] ? ReadTextSlots[slot] : "";
}

const char *Png_GetTextTitle(void)
{
    return ReadText(0);
}
const char *Png_GetTextAuthor(void)
{
    return ReadText(1);
}
const char *Png_GetTextDescription(void)
{
    return ReadText(2);
}
const char *Png_GetTextCopyright(void)
{
    return ReadText(3);
}
const char *Png_GetTextCreationTime(void)
{
    return ReadText(4);
}
const char *Png_GetTextSoftware(void)
{
    return ReadText(5);
}
const char *Png_GetTextDisclaimer(void)
{
    return ReadText(6);
}
const char *Png_GetTextWarning(void)
{
    return ReadText(7);
}
const char *Png_GetTextSource(void)
{
    return ReadText(8);
}
const char *Png_GetTextComment(void)
{
    return ReadText(9);
}

// ---------------------------------------------------------------- the file

// The largest chunk other than image data that the library is allowed to hold in memory, and
// the largest that the readers take at all; an ancillary chunk over it (a text of several
// megabytes, say) is passed over unread, so that the picture and the other texts still read.
static constexpr uint32_t MaxAncillaryChunk = 8u << 20;

// The file being read and how far the library has got into it.
struct PngSource {
    FILE *fp;
    uint64_t size;  // bytes in the file; the largest value when it is not a regular file
    uint64_t done;  // bytes handed to the library or passed over so far
    png_infop info;
    // The texts passed over for their size, told by the number of texts that the library held
    // when it met them: per slot, the last one of the slot's key (-1: none); and the first
    // international text, whose entry would have ended the scan of the texts (-1: none).
    int droppedAt[NumTextSlots];
    int scanEndAt;
};

// ---------------------------------------------------------------- reading

// Resolution, gamma and the text entries that precede the image data. A text passed over for
// its size stands in the scan where it was met: its slot is emptied.
static void TakeFileValues(png_structp png, png_infop info, const PngSource &src)
{
    PPM = static_cast<double>(png_get_pixels_per_meter(png, info));
    double gamma;
    if (png_get_gAMA(png, info, &gamma))
        _Gamma = gamma;

    for (int i = 0; i < NumTextSlots; i++) {
        free(ReadTextSlots[i]);
        ReadTextSlots[i] = nullptr;
    }
    png_textp text = nullptr;
    int count = 0;
    png_get_text(png, info, &text, &count);
    for (int n = 0;; n++) {
        for (int i = 0; i < NumTextSlots; i++) {
            if (src.droppedAt[i] == n) {
                free(ReadTextSlots[i]);
                ReadTextSlots[i] = nullptr;
            }
        }
        if (n >= count || n == src.scanEndAt)
            break;
        const png_text &t = text[n];
        if (t.compression != PNG_TEXT_COMPRESSION_NONE
            && t.compression != PNG_TEXT_COMPRESSION_zTXt)
            break;
        if (!t.key || !t.text || !t.text[0])
            break;
        for (int i = 0; i < NumTextSlots; i++) {
            if (strcmp(t.key, TextKeys[i]) != 0)
                continue;
            size_t len = strlen(t.text);
            char *copy = static_cast<char *>(malloc(len + 1));
            if (copy)
                memcpy(copy, t.text, len + 1);
            free(ReadTextSlots[i]);
            ReadTextSlots[i] = copy;
            break;
        }
    }
}

// The kinds of text chunk, by the compression flag their entries get.
static constexpr int NotText = -2;
static int TextKind(const png_byte *type)
{
    if (memcmp(type, "tEXt", 4) == 0)
        return PNG_TEXT_COMPRESSION_NONE;
    if (memcmp(type, "zTXt", 4) == 0)
        return PNG_TEXT_COMPRESSION_zTXt;
    if (memcmp(type, "iTXt", 4) == 0)
        return PNG_ITXT_COMPRESSION_NONE;
    return NotText;
}

// Notes a text passed over, with the keyword at its start (length bytes read of it).
static void NoteDroppedText(png_structp png, PngSource &src, int kind, const char *key,
                            size_t length)
{
    const size_t keyLength = strnlen(key, length);
    if (keyLength == 0 || keyLength > 79 || keyLength == length || src.scanEndAt >= 0)
        return;  // no keyword the library would take, or met after the scan's end
    const int held = png_get_text(png, src.info, nullptr, nullptr);
    if (kind == PNG_ITXT_COMPRESSION_NONE) {
        src.scanEndAt = held;
        return;
    }
    for (int i = 0; i < NumTextSlots; i++)
        if (strcmp(key, TextKeys[i]) == 0)
            src.droppedAt[i] = held;
}

// Passes over the chunk whose header is in `header`, then reads the next chunk's header into it.
static void PassOverChunk(png_structp png, PngSource &src, png_bytep header)
{
    const uint32_t length = png_get_uint_32(header);
    const int kind = TextKind(header + 4);
    char key[80] = {};
    size_t keyBytes = 0;
    if (kind != NotText) {
        keyBytes = length < sizeof key ? length : sizeof key;
        if (fread(key, 1, keyBytes, src.fp) != keyBytes)
            png_error(png, "Read Error");
    }
    const uint64_t rest = uint64_t(length) - keyBytes + 4;  // the data left and the checksum
    if (fseeko(src.fp, static_cast<off_t>(rest), SEEK_CUR) != 0)
        png_error(png, "Read Error");
    src.done += keyBytes + rest;
    if (kind != NotText)
        NoteDroppedText(png, src, kind, key, keyBytes);
    if (fread(header, 1, 8, src.fp) != 8)
        png_error(png, "Read Error");
    src.done += 8;
}

// The library allocates (and clears) a chunk's whole claimed length before it reads the
// data, so a tiny file could make it ask for up to 2 GiB. A chunk header is therefore checked
// as it arrives: a chunk other than image data that claims more than the rest of the file
// (the library would fail at the end of the file after allocating) ends the read at once; one
// over the limit is passed over when it is ancillary, and ends the read when it is critical.
// Image data is read piece by piece and is left alone, so that the header values of a cut-off
// file can still be read. Returns whether the chunk is to be passed over.
static bool CheckChunkHeader(png_structp png, const PngSource &src, const png_byte *header)
{
    const uint32_t length = png_get_uint_32(header);
    const png_byte *type = header + 4;
    if (memcmp(type, "IDAT", 4) == 0)
        return false;
    const uint64_t rest = src.done < src.size ? src.size - src.done : 0;
    if (uint64_t(length) + 4 > rest)
        png_error(png, "chunk runs past the end of the file");
    if (length <= MaxAncillaryChunk)
        return false;
    if ((type[0] & 0x20) == 0)
        png_error(png, "chunk over the size limit");
    return true;
}

// The library's reads, like its own stdio reader, plus the check of each chunk header.
static void ReadPngData(png_structp png, png_bytep data, size_t length)
{
    PngSource &src = *static_cast<PngSource *>(png_get_io_ptr(png));
    if (fread(data, 1, length, src.fp) != length)
        png_error(png, "Read Error");
    src.done += length;
    if ((png_get_io_state(png) & PNG_IO_CHUNK_HDR) != 0 && length == 8)
        while (CheckChunkHeader(png, src, data))
            PassOverChunk(png, src, data);
}

// Opens the file and prepares the read; src must outlive the read. Only plain values live
// across the recovery point: the callers arm their own setjmp right after this returns 0,
// and after a jump use only what this set (src changes as the file is read).
static int OpenRead(const char *path, FILE **fp, PngSource *src, png_structp *png, png_infop *info)
{
    *fp = fopen(path, "rb");
    if (!*fp)
        return 1;
    struct stat st;
    const bool regular = fstat(fileno(*fp), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
    *src = PngSource{*fp, regular ? static_cast<uint64_t>(st.st_size) : UINT64_MAX, 0, nullptr, {},
                     -1};
    for (int &at : src->droppedAt)
        at = -1;
    *png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!*png) {
        fclose(*fp);
        return 1;
    }
    *info = png_create_info_struct(*png);
    if (!*info) {
        png_destroy_read_struct(png, nullptr, nullptr);
        fclose(*fp);
        return 1;
    }
    src->info = *info;
    png_set_chunk_malloc_max(*png, MaxAncillaryChunk);
    png_set_read_fn(*png, src, ReadPngData);
    return 0;
}

// Reads the chunks up to the image data; the interlace method and the compression method
// of the header become the module's parameters. Called after the recovery point is armed.
static void ReadHeader(png_structp png, png_infop info, png_uint_32 *width, png_uint_32 *height,
                       int *bitDepth, int *colorType)
{
    png_set_sig_bytes(png, 0);
    png_read_info(png, info);
    int interlace, compression;
    png_get_IHDR(png, info, width, height, bitDepth, colorType, &interlace, &compression, nullptr);
    _Interlaced = interlace;
    _CompressionLevel = compression;
}

int Png_ReadBitmapFromFile(int *bitmapId, unsigned char **bits, int *rowBytes, int *pixelDepth,
                           int *width, int *height, const char *path)
{
    FILE *fp;
    PngSource src;
    png_structp png;
    png_infop info;
    if (!bits || !rowBytes || !pixelDepth || !width || !height || !path)
        return 1;
    *bits = nullptr;
    if (OpenRead(path, &fp, &src, &png, &info))
        return 1;

    unsigned char *volatile buffer = nullptr;
    png_bytep *volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(fp);
        free(buffer);
        free(rows);
        return 1;
    }

    png_uint_32 w, h;
    int d, colorType;
    ReadHeader(png, info, &w, &h, &d, &colorType);

    if (d == 16) {
        d = 8;
        png_set_strip_16(png);
    }
    _Alpha32 = 0;
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        d *= 2;
    else if (colorType == PNG_COLOR_TYPE_RGB)
        d *= 3;
    else if (colorType == PNG_COLOR_TYPE_RGB_ALPHA)
        d *= 4;
    png_set_strip_alpha(png);
    if (d == 16)
        d = 8;
    else if (d == 32)
        d = 24;
    png_set_packing(png);
    png_set_packswap(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_expand(png);
        d = 24;
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && d < 8) {
        png_set_expand(png);
        d = 8;
    }
    if (bitmapId && (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)) {
        png_set_gray_to_rgb(png);
        d = 24;
    }

    // Sizes in size_t: a header may claim up to 2^31 - 1 pixels per side.
    size_t rowLen = static_cast<size_t>(w) * static_cast<size_t>(d / 8);
    if (w == 0 || h == 0 || rowLen / w != static_cast<size_t>(d / 8) || rowLen > INT32_MAX
        || h > INT32_MAX || rowLen > SIZE_MAX / h) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(fp);
        return 1;
    }

    png_color_16p fileBackground;
    if (png_get_bKGD(png, info, &fileBackground)) {
        png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    } else {
        png_color_16 black;
        memset(&black, 0, sizeof black);
        png_set_background(png, &black, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // The transformations must produce exactly the row that the buffer is sized for.
    if (png_get_rowbytes(png, info) != rowLen) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(fp);
        return 1;
    }

    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    *rowBytes = static_cast<int>(rowLen);
    TakeFileValues(png, info, src);

    buffer = static_cast<unsigned char *>(calloc(rowLen * h, 1));
    rows = static_cast<png_bytep *>(malloc(sizeof(png_bytep) * h));
    if (!buffer || !rows) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(fp);
        free(buffer);
        free(rows);
        return 1;
    }
    for (png_uint_32 r = 0; r < h; r++)
        rows[r] = buffer + r * rowLen;
    png_read_image(png, rows);
    // The end chunk is read before the bitmap is made: damage found there jumps back to the
    // recovery point, which knows nothing of a bitmap.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(fp);
    free(rows);

    int result = 0;
    if (bitmapId) {
        if (PicSource.newBitmap(static_cast<int>(rowLen), d, static_cast<int>(w),
                                static_cast<int>(h), nullptr, buffer, nullptr, bitmapId)
            < 0)
            result = 1;
    }
    *pixelDepth = d;
    if (result) {
        free(buffer);
        *bits = nullptr;
    } else {
        *bits = buffer;
    }
    return result;
}

int Png_GetProperties(int *rowBytes, int *bitDepth, int *channels, int *width, int *height,
                      const char *path)
{
    FILE *fp;
    PngSource src;
    png_structp png;
    png_infop info;
    if (!rowBytes || !bitDepth || !channels || !width || !height || !path)
        return 1;
    if (OpenRead(path, &fp, &src, &png, &info))
        return 1;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(fp);
        return 1;
    }
    png_uint_32 w, h;
    int depth, colorType;
    ReadHeader(png, info, &w, &h, &depth, &colorType);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    *bitDepth = depth;
    *channels = png_get_channels(png, info);
    *rowBytes = static_cast<int>(static_cast<uint64_t>(w) * static_cast<unsigned>(depth) / 8);
    TakeFileValues(png, info, src);

    png_destroy_read_struct(&png, &info, nullptr);
    fclose(fp);
    return 0;
}

int Png_ReadControlFromFile(int panel, int control, int imageId, const char *path)
{
    return ReadFileIntoControl(Png_ReadBitmapFromFile, panel, control, imageId, path);
}
