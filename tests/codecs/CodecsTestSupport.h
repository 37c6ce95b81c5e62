// Helpers shared by the codec tests: a scratch folder, PNG chunk parsing, decoding and
// building PNG and JPEG files with the libraries directly, and a fake picture source.
#pragma once

#include "codecs/DisplayPicture.h"
#include "codecs/PictureSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace codectest {

using Bytes = std::vector<uint8_t>;

// A fresh folder under /tmp, removed with its contents at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    std::string path(const std::string &name) const { return dir_ + "/" + name; }
    std::vector<std::string> entries() const;
    const std::string &dir() const { return dir_; }

private:
    std::string dir_;
};

// What a picture file reader handed back; the pixels are copied out and the buffer freed.
struct ReadResult {
    int status = -1, bitmap = -1, rowBytes = -1, depth = -1, width = -1, height = -1;
    Bytes pixels;
};
// Runs `read` on `path` (with a bitmap when asked); a failed read must hand back no buffer.
ReadResult ReadPicture(PictureFileReader read, const std::string &path, bool withBitmap);
struct FakePictures;
// Runs `read` on `path`, without and then with a bitmap, as a read that fails: status 1 each
// time, and every bitmap it made (`fake` sees them) discarded again. Gives what was written on
// the error stream in each round.
std::vector<std::string> ExpectFailedReads(PictureFileReader read, const std::string &path,
                                           FakePictures &fake);

Bytes ReadFile(const std::string &path);
void WriteFile(const std::string &path, const Bytes &data);
bool Exists(const std::string &path);

struct Chunk {
    std::string type;
    Bytes data;
};
// The chunks of a PNG file in file order; empty when the signature is wrong.
std::vector<Chunk> PngChunks(const Bytes &file);
std::vector<std::string> ChunkTypes(const std::vector<Chunk> &chunks);
const Chunk *FindChunk(const std::vector<Chunk> &chunks, const std::string &type);
uint32_t BE32(const uint8_t *p);
// A chunk with its length and CRC, ready to append to a file.
Bytes MakeChunk(const std::string &type, const Bytes &data);
Bytes PngSignature();

// What a PNG file holds, decoded by libpng without transformations (interlacing undone).
struct DecodedPng {
    bool ok = false;
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = -1, interlace = -1;
    std::vector<Bytes> rows;
    struct Text {
        std::string key, text;
        int compression;
    };
    std::vector<Text> texts;
};
DecodedPng DecodePng(const std::string &path);

// Writes a PNG file with libpng. Texts listed in `before` precede the image data, those
// in `after` follow it; compression -1 tEXt, 0 zTXt, 1 iTXt.
struct PngText {
    std::string key, text;
    int compression = -1;
};
struct PngFixture {
    uint32_t width = 1, height = 1;
    int bitDepth = 8, colorType = 0;
    bool interlace = false;
    std::vector<Bytes> rows;       // packed rows as libpng takes them
    std::vector<uint8_t> palette;  // r, g, b triples
    double gamma = 0;              // 0: no gAMA
    uint32_t ppm = 0;              // 0: no pHYs
    std::vector<int> background;   // bKGD: one grey level or index, or red, green, blue
    std::vector<PngText> before, after;
};
void WritePng(const std::string &path, const PngFixture &fx);

// JPEG decoding and writing with libjpeg directly.
struct DecodedJpeg {
    bool ok = false;
    int width = 0, height = 0, components = 0;
    Bytes pixels;
    std::vector<uint16_t> lumaTable;  // quantisation table 0, natural order
};
DecodedJpeg DecodeJpeg(const std::string &path);
// The luminance table that libjpeg builds for `quality` with baseline tables.
std::vector<uint16_t> LumaTableForQuality(int quality);
// components 1 grey, 3 RGB, 4 CMYK.
void WriteJpeg(const std::string &path, int width, int height, int components, const Bytes &pixels);

// A fake user-interface layer behind PicSource. Install() puts it in; the destructor
// restores the stand-ins.
struct FakePictures {
    // The on-screen picture that the display calls hand out.
    int rowBytes = 0, pixelDepth = 0, width = 0, height = 0;
    bool colorTable = false, mask = false;
    Bytes bits;
    int allocStatus = 0, dataStatus = 0, displayStatus = 0, newBitmapStatus = 0, setCtrlStatus = 0;

    // What the codecs did.
    int ctrlCalls = 0, panelCalls = 0, lastPanel = -1, lastControl = -1, lastIncludeLabel = -1;
    std::vector<int> panelArea;  // scope, top, left, height, width
    std::vector<int> discarded;
    struct Message {
        std::string title, text;
    };
    std::vector<Message> messages;
    struct Made {
        int rowBytes, pixelDepth, width, height;
        std::vector<int> colorTable;
        Bytes bits;
        bool mask;
    };
    std::vector<Made> made;
    struct SetCtrl {
        int panel, control, imageId, bitmap;
    };
    std::vector<SetCtrl> setCtrl;

    FakePictures();
    ~FakePictures();
    static FakePictures *current;
};

}  // namespace codectest

namespace codectest {
// The PNG module's start values: parameters as at start-up, all write-side texts empty.
void ResetPngModule();
}  // namespace codectest
