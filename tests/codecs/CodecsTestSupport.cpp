// Helpers of the codec tests: scratch folders, fake on-screen pictures, file readers.

#include "CodecsTestSupport.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <fstream>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>
#include <sys/stat.h>
#include <zlib.h>

namespace codectest {

ReadResult ReadPicture(PictureFileReader read, const std::string &path, bool withBitmap)
{
    ReadResult r;
    // A non-null pointer that no reader would hand back, so the check on the failure path proves
    // the reader really set the buffer to null rather than leaving it untouched.
    unsigned char *bits = reinterpret_cast<unsigned char *>(&r);  // must be replaced or cleared
    r.status = read(withBitmap ? &r.bitmap : nullptr, &bits, &r.rowBytes, &r.depth, &r.width,
                    &r.height, path.c_str());
    if (r.status == 0) {
        // The reader returns a buffer of rowBytes * height bytes that must be released with free;
        // copying it first keeps the result valid after the buffer is gone. For example, rowBytes
        // 72 and height 8 copy 576 bytes.
        r.pixels.assign(bits, bits + size_t(r.rowBytes) * r.height);
        free(bits);
    } else {
        EXPECT_EQ(bits, nullptr);
    }
    return r;
}

std::vector<std::string> ExpectFailedReads(PictureFileReader read, const std::string &path,
                                           FakePictures &fake)
{
    std::vector<std::string> errors;
    for (bool withBitmap : {false, true}) {
        SCOPED_TRACE(withBitmap);
        // Both lists are cleared each round, so the count comparison below covers only the bitmaps
        // of this round.
        fake.made.clear();
        fake.discarded.clear();
        ::testing::internal::CaptureStderr();
        const ReadResult r = ReadPicture(read, path, withBitmap);
        errors.push_back(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(r.status, 1);
        // Only the counts are compared. A bitmap made and discarded in the same round balances
        // out, whatever its id.
        EXPECT_EQ(fake.made.size(), fake.discarded.size()) << "a bitmap outlived the failed read";
    }
    return errors;
}

ScratchDir::ScratchDir()
{
    char tmpl[] = "/tmp/tv_codecs_XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so tmpl holds the created folder's path once
    // it succeeds.
    if (!mkdtemp(tmpl))
        throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

std::vector<std::string> ScratchDir::entries() const
{
    std::vector<std::string> names;
    // Names only, in the iterator's unspecified order; the . and .. entries are not listed.
    for (const auto &e : std::filesystem::directory_iterator(dir_))
        names.push_back(e.path().filename().string());
    return names;
}

Bytes ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened gives empty bytes. The extra parentheses stop the line from
    // parsing as a function declaration.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string &path, const Bytes &data)
{
    // An existing file is truncated and replaced.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

bool Exists(const std::string &path)
{
    struct stat st;
    // True for any kind of entry that stat can see, folders included.
    return stat(path.c_str(), &st) == 0;
}

uint32_t BE32(const uint8_t *p)
{
    // Big-endian: the bytes 00 00 00 0D give 13.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

Bytes PngSignature()
{
    return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
}

std::vector<Chunk> PngChunks(const Bytes &file)
{
    std::vector<Chunk> chunks;
    Bytes sig = PngSignature();
    // The 8-byte signature must match, or no chunks are returned.
    if (file.size() < 8 || !std::equal(sig.begin(), sig.end(), file.begin()))
        return chunks;
    size_t pos = 8;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so it takes 12 +
    // len bytes. A 13-byte IHDR moves pos by 25. A chunk that runs past the end stops the walk,
    // and the CRC is never checked.
    while (pos + 12 <= file.size()) {
        uint32_t len = BE32(&file[pos]);
        if (pos + 12 + len > file.size())
            break;
        Chunk c;
        c.type.assign(reinterpret_cast<const char *>(&file[pos + 4]), 4);
        c.data.assign(file.begin() + pos + 8, file.begin() + pos + 8 + len);
        chunks.push_back(std::move(c));
        pos += 12 + len;
    }
    return chunks;
}

std::vector<std::string> ChunkTypes(const std::vector<Chunk> &chunks)
{
    std::vector<std::string> types;
    // Only runs of consecutive IDAT are folded into one entry. IHDR IDAT IDAT tEXt IDAT IEND gives
    // IHDR IDAT tEXt IDAT IEND, and other repeated types stay repeated.
    for (const auto &c : chunks)
        if (types.empty() || types.back() != c.type || c.type != "IDAT")
            types.push_back(c.type);
    return types;
}

const Chunk *FindChunk(const std::vector<Chunk> &chunks, const std::string &type)
{
    // The first match wins. The pointer points into `chunks` and stays valid only while that
    // vector is unchanged.
    for (const auto &c : chunks)
        if (c.type == type)
            return &c;
    return nullptr;
}

Bytes MakeChunk(const std::string &type, const Bytes &data)
{
    const size_t len = data.size();
    Bytes out(12 + len);
    auto put32 = [&out](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            out[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put32(0, static_cast<uint32_t>(len));
    // `type` must hold at least four characters; only the first four are written.
    for (size_t i = 0; i < 4; i++)
        out[4 + i] = static_cast<uint8_t>(type[i]);
    for (size_t i = 0; i < len; i++)
        out[8 + i] = data[i];
    // As PNG requires, the zlib CRC covers the type and data but not the length. Empty data gives
    // a 12-byte chunk.
    uLong crc = crc32(0, out.data() + 4, static_cast<uInt>(4 + len));
    put32(8 + len, static_cast<uint32_t>(crc));
    return out;
}

namespace {
// Decodes the file at the path with `from`; the Decoded{} of a failure when it cannot be
// opened.
template <typename Decoded> Decoded DecodeFile(const std::string &path, Decoded (*from)(FILE *))
{
    // `from` reads from the open file but does not close it; this function closes it.
    FILE *fp = fopen(path.c_str(), "rb");
    if (!fp)
        return Decoded{};
    Decoded out = from(fp);
    fclose(fp);
    return out;
}
}  // namespace

// ------------------------------------------------------------------ PNG

namespace {
// Installed as libpng's warning callback, so warnings print nothing. Errors keep libpng's default
// handler, which ends in a longjmp to the setjmp point.
void Silent(png_structp, png_const_charp) {}

DecodedPng DecodeWith(FILE *fp)
{
    DecodedPng out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Silent);
    png_infop info = png_create_info_struct(png);
    // Any libpng error during the read lands here and returns a result whose ok is false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodedPng{};
    }
    png_init_io(png, fp);
    // Reads the whole file, end chunks included, into `info`. Interlacing is undone, but samples
    // stay packed as in the file.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.bitDepth = png_get_bit_depth(png, info);
    out.colorType = png_get_color_type(png, info);
    out.interlace = png_get_interlace_type(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    png_bytepp rows = png_get_rows(png, info);
    // The rows belong to libpng and are freed with the read struct, so each one is copied at the
    // packed row width.
    for (uint32_t r = 0; r < out.height; r++)
        out.rows.emplace_back(rows[r], rows[r] + rowBytes);
    png_textp text;
    int n = 0;
    // Because png_read_png also reads the end of the file into `info`, texts placed before and
    // after the image data both appear here.
    png_get_text(png, info, &text, &n);
    for (int i = 0; i < n; i++)
        out.texts.push_back({text[i].key, text[i].text, text[i].compression});
    png_destroy_read_struct(&png, &info, nullptr);
    out.ok = true;
    return out;
}
}  // namespace

DecodedPng DecodePng(const std::string &path)
{
    return DecodeFile(path, DecodeWith);
}

namespace {
void PutTexts(png_structp png, png_infop info, const std::vector<PngText> &texts)
{
    if (texts.empty())
        return;
    std::vector<png_text> t(texts.size());
    for (size_t i = 0; i < texts.size(); i++) {
        // Zeroing leaves language, translated keyword and iTXt length empty for every entry.
        memset(&t[i], 0, sizeof t[i]);
        // The fixture's 1 is passed as libpng's uncompressed iTXt code; other values go through as
        // given.
        t[i].compression =
            texts[i].compression == 1 ? PNG_ITXT_COMPRESSION_NONE : texts[i].compression;
        // The key and text strings are borrowed from `texts`, which must outlive this call.
        t[i].key = const_cast<char *>(texts[i].key.c_str());
        t[i].text = const_cast<char *>(texts[i].text.c_str());
        t[i].text_length = texts[i].text.size();
    }
    png_set_text(png, info, t.data(), static_cast<int>(t.size()));
}
}  // namespace

void WritePng(const std::string &path, const PngFixture &fx)
{
    FILE *fp = fopen(path.c_str(), "wb");
    if (!fp)
        throw std::runtime_error("cannot write fixture");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Silent);
    png_infop info = png_create_info_struct(png);
    // On any libpng error the file is closed, possibly half-written, and the failure becomes an
    // exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(fp);
        throw std::runtime_error("fixture write failed");
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, fx.width, fx.height, fx.bitDepth, fx.colorType,
                 fx.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> pal;
    // The palette is taken in whole triples, so leftover bytes are ignored. Seven bytes give two
    // entries.
    for (size_t i = 0; i + 2 < fx.palette.size(); i += 3)
        pal.push_back({fx.palette[i], fx.palette[i + 1], fx.palette[i + 2]});
    if (!pal.empty())
        png_set_PLTE(png, info, pal.data(), static_cast<int>(pal.size()));
    if (fx.gamma > 0)
        png_set_gAMA(png, info, fx.gamma);
    if (!fx.background.empty()) {
        png_color_16 bk;
        memset(&bk, 0, sizeof bk);
        // Three values make an RGB background. Otherwise the first value fills both grey and
        // index, so one entry suits grey and palette images alike.
        if (fx.background.size() == 3) {
            bk.red = static_cast<png_uint_16>(fx.background[0]);
            bk.green = static_cast<png_uint_16>(fx.background[1]);
            bk.blue = static_cast<png_uint_16>(fx.background[2]);
        } else {
            bk.gray = static_cast<png_uint_16>(fx.background[0]);
            bk.index = static_cast<png_byte>(fx.background[0]);
        }
        png_set_bKGD(png, info, &bk);
    }
    if (fx.ppm)
        png_set_pHYs(png, info, fx.ppm, fx.ppm, PNG_RESOLUTION_METER);
    // Texts set on `info` before png_write_info are written ahead of the image data.
    PutTexts(png, info, fx.before);
    png_write_info(png, info);
    // rows must hold one packed row per line of height; png_write_image makes the interlace passes
    // itself.
    std::vector<png_bytep> rows;
    for (const auto &r : fx.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(png, rows.data());
    // A separate info struct holds the `after` texts, so png_write_end places them after the image
    // data.
    png_infop end = png_create_info_struct(png);
    PutTexts(png, end, fx.after);
    png_write_end(png, end);
    png_destroy_info_struct(png, &end);
    png_destroy_write_struct(&png, &info);
    fclose(fp);
}

// ------------------------------------------------------------------ JPEG

namespace {
struct TestJpegErr {
    // pub must stay first so that libjpeg's err pointer can be cast back to the whole struct.
    jpeg_error_mgr pub;
    jmp_buf jump;
};
void TestJpegExit(j_common_ptr c)
{
    // Jumps back to the decoder's setjmp instead of libjpeg's default exit.
    longjmp(reinterpret_cast<TestJpegErr *>(c->err)->jump, 1);
}
void TestJpegQuiet(j_common_ptr) {}
}  // namespace

namespace {
DecodedJpeg DecodeJpegFrom(FILE *fp)
{
    DecodedJpeg out;
    TestJpegErr err;
    jpeg_decompress_struct cinfo;
    // Zeroing first lets jpeg_destroy_decompress run safely even when an error fires before
    // jpeg_create_decompress has set anything up.
    memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = TestJpegExit;
    err.pub.output_message = TestJpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return DecodedJpeg{};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, fp);
    jpeg_read_header(&cinfo, TRUE);
    // Tables arrive with the header, so table 0 is read now and copied only if the file defines
    // one.
    if (cinfo.quant_tbl_ptrs[0])
        out.lumaTable.assign(cinfo.quant_tbl_ptrs[0]->quantval,
                             cinfo.quant_tbl_ptrs[0]->quantval + 64);
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.components = cinfo.output_components;
    size_t rowLen = size_t(out.width) * out.components;
    out.pixels.resize(rowLen * out.height);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each scanline is decoded straight into its place in `pixels`.
        JSAMPROW row = out.pixels.data() + size_t(cinfo.output_scanline) * rowLen;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.ok = true;
    return out;
}
}  // namespace

DecodedJpeg DecodeJpeg(const std::string &path)
{
    return DecodeFile(path, DecodeJpegFrom);
}

std::vector<uint16_t> LumaTableForQuality(int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // jpeg_set_defaults needs the input colour space, so it is set first. No destination is given;
    // only the tables are built.
    cinfo.in_color_space = JCS_RGB;
    cinfo.input_components = 3;
    jpeg_set_defaults(&cinfo);
    // TRUE forces baseline, which caps every table entry at 255.
    jpeg_set_quality(&cinfo, quality, TRUE);
    std::vector<uint16_t> t(cinfo.quant_tbl_ptrs[0]->quantval,
                            cinfo.quant_tbl_ptrs[0]->quantval + 64);
    jpeg_destroy_compress(&cinfo);
    return t;
}

void WriteJpeg(const std::string &path, int width, int height, int components, const Bytes &pixels)
{
    FILE *fp = fopen(path.c_str(), "wb");
    if (!fp)
        throw std::runtime_error("cannot write fixture");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // Errors here go to libjpeg's standard handler, which ends the process.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, fp);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    // pixels must hold width * height * components bytes. Any component count other than 1 or 3 is
    // treated as CMYK.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    if (components == 4)
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
    // Fixtures are always written at quality 95.
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    size_t rowLen = size_t(width) * components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(cinfo.next_scanline) * rowLen);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    fclose(fp);
}

// ------------------------------------------------------------------ fake pictures

FakePictures *FakePictures::current = nullptr;

namespace {
// A fixed id handed out by both display fakes whenever displayStatus is not negative.
constexpr int kBitmap = 77;

int FakeCtrl(int panel, int control, int includeLabel, int *bitmap)
{
    // Every fake reaches its state through current, so a FakePictures must be alive whenever the
    // codecs call them.
    FakePictures &f = *FakePictures::current;
    f.ctrlCalls++;
    f.lastPanel = panel;
    f.lastControl = control;
    f.lastIncludeLabel = includeLabel;
    *bitmap = f.displayStatus < 0 ? 0 : kBitmap;
    return f.displayStatus;
}

int FakePanel(int panel, int scope, int top, int left, int height, int width, int *bitmap)
{
    FakePictures &f = *FakePictures::current;
    f.panelCalls++;
    f.lastPanel = panel;
    f.panelArea = {scope, top, left, height, width};
    *bitmap = f.displayStatus < 0 ? 0 : kBitmap;
    return f.displayStatus;
}

int FakeAlloc(int, int **colorTable, unsigned char **bits, unsigned char **mask)
{
    FakePictures &f = *FakePictures::current;
    *colorTable = nullptr;
    *bits = nullptr;
    *mask = nullptr;
    if (f.allocStatus < 0)
        return f.allocStatus;
    if (f.colorTable)
        *colorTable = static_cast<int *>(malloc(256 * sizeof(int)));
    *bits = static_cast<unsigned char *>(malloc(f.bits.size() ? f.bits.size() : 1));
    if (f.mask)
        *mask = static_cast<unsigned char *>(malloc(size_t(f.height) * ((f.width + 7) / 8) + 1));
    return 0;
}

int FakeData(int, int *rowBytes, int *pixelDepth, int *width, int *height, int *colorTable,
             unsigned char *bits, unsigned char *mask)
{
    FakePictures &f = *FakePictures::current;
    if (f.dataStatus < 0)
        return f.dataStatus;
    *rowBytes = f.rowBytes;
    *pixelDepth = f.pixelDepth;
    *width = f.width;
    *height = f.height;
    if (colorTable)
        for (int i = 0; i < 256; i++)
            colorTable[i] = i * 0x010101;
    if (bits && !f.bits.empty())
        memcpy(bits, f.bits.data(), f.bits.size());
    if (mask)
        mask[0] = 0xFF;
    return 0;
}

int FakeDiscard(int bitmap)
{
    FakePictures::current->discarded.push_back(bitmap);
    return 0;
}

int FakeNewBitmap(int rowBytes, int pixelDepth, int width, int height, const int *colorTable,
                  const unsigned char *bits, const unsigned char *mask, int *bitmap)
{
    FakePictures &f = *FakePictures::current;
    // The call is recorded before its status is checked, so even a failed creation appears in
    // made.
    FakePictures::Made m{rowBytes, pixelDepth, width, height, {}, {}, mask != nullptr};
    if (colorTable)
        m.colorTable.assign(colorTable, colorTable + 256);
    // bits must point to rowBytes * height bytes.
    m.bits.assign(bits, bits + size_t(rowBytes) * height);
    f.made.push_back(std::move(m));
    if (f.newBitmapStatus < 0) {
        *bitmap = 0;
        return f.newBitmapStatus;
    }
    *bitmap = 100 + static_cast<int>(f.made.size());
    return 0;
}

int FakeSetCtrl(int panel, int control, int imageId, int bitmap)
{
    FakePictures &f = *FakePictures::current;
    // Recorded even when setCtrlStatus makes the call fail.
    f.setCtrl.push_back({panel, control, imageId, bitmap});
    return f.setCtrlStatus;
}

void FakeMessage(const char *title, const char *text)
{
    FakePictures::current->messages.push_back({title, text});
}
}  // namespace

FakePictures::FakePictures()
{
    current = this;
    // Every picture call the codecs make now reaches the fakes above.
    PicSource = PictureSource{FakeCtrl,    FakePanel,     FakeAlloc,   FakeData,
                              FakeDiscard, FakeNewBitmap, FakeSetCtrl, FakeMessage};
}

FakePictures::~FakePictures()
{
    // The default source comes back, so later tests talk to the real layer again.
    PicSource = DefaultPictureSource();
    current = nullptr;
}

}  // namespace codectest

#include "codecs/Png.h"

namespace codectest {
void ResetPngModule()
{
    Png_SetParameters(0.45455, 0, 28.346456692913384, -1, 0);
    // All ten text setters share one signature, so a null text of length 0 clears each one in
    // turn.
    void (*setters[])(const char *, int) = {
        Png_SetTextTitle,        Png_SetTextAuthor,   Png_SetTextDescription, Png_SetTextCopyright,
        Png_SetTextCreationTime, Png_SetTextSoftware, Png_SetTextDisclaimer,  Png_SetTextWarning,
        Png_SetTextSource,       Png_SetTextComment};
    for (auto set : setters)
        set(nullptr, 0);
}
}  // namespace codectest
