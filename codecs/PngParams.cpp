// The PNG module's parameters and write-side text slots: what the next file written carries.
#include "codecs/Png.h"
#include "codecs/PngInternal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Holds the PNG module's parameters and its ten write-side text slots, all of which the writer
// reads. Png_SetParameters swaps unusable values for defaults and stores resolution per metre;
// Png_GetParameters converts it back. Each Png_SetText* call stores an owned copy in its slot
// through SetTextSlot. Before a write, PackTextSlots gathers the set slots into TextChunks for
// png_set_text. The reader also overwrites these globals with what a file carries.
double _Gamma = DefaultGamma;
double PPM = DefaultPPM;
int _Interlaced = 0;
int _Alpha32 = 0;
int _CompressionLevel = -1;

const char *const TextKeys[NumTextSlots] = {"Title",        "Author",   "Description", "Copyright",
                                            "CreationTime", "Software", "Disclaimer",  "Warning",
                                            "Source",       "Comment"};

TextSlot TextSlots[NumTextSlots] = {};
png_text TextChunks[NumTextSlots] = {};
int NumTextChunks = 0;

// ---------------------------------------------------------------- parameters

void Png_SetParameters(double gamma, int interlaced, double resolution, int compressionLevel,
                       int alpha32)
{
    // A gamma that is zero, infinite or NaN falls back to DefaultGamma.
    _Gamma = (gamma == 0.0 || !std::isfinite(gamma)) ? DefaultGamma : gamma;
    _Interlaced = interlaced;
    // Per centimetre becomes per metre: 28.35 gives 2835. Zero or a non-finite value gives 2800
    // (28 per cm), not DefaultPPM.
    PPM = (resolution == 0.0 || !std::isfinite(resolution)) ? 2800.0 : resolution * 100.0;
    // Any level outside 0..9, such as 10 or -5, becomes -1.
    _CompressionLevel = (compressionLevel >= 0 && compressionLevel <= 9) ? compressionLevel : -1;
    _Alpha32 = alpha32;
}

void Png_GetParameters(double *gamma, int *interlaced, double *resolution, int *compressionLevel,
                       int *alpha32)
{
    if (gamma)
        *gamma = (_Gamma == 0.0) ? 1.0 : _Gamma;
    if (interlaced)
        *interlaced = _Interlaced;
    if (resolution)
        *resolution = (PPM == 0.0) ? 28.0 : PPM / 100.0;
    if (compressionLevel)
        *compressionLevel = _CompressionLevel;
    if (alpha32)
        *alpha32 = _Alpha32;
}

// ---------------------------------------------------------------- text slots

static void SetTextSlot(int slot, const char *text, int compress)
{
    TextSlot &s = TextSlots[slot];
    s.compression = compress ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
    // The old copy is freed and the key cleared first, so the slot is empty if the new text is
    // null or empty, or if the copy cannot be made.
    free(s.text);
    s.text = nullptr;
    s.key = nullptr;
    if (!text || !text[0])
        return;
    size_t len = strlen(text);
    char *copy = static_cast<char *>(malloc(len + 1));
    if (!copy)
        return;  // out of memory: the slot stays empty
    memcpy(copy, text, len + 1);
    s.text = copy;
    // The key is set only once the text is in place; PackTextSlots takes a non-null key to mean a
    // text it can measure.
    s.key = TextKeys[slot];
}

void Png_SetTextTitle(const char *text, int compress)
{
    SetTextSlot(0, text, compress);
}
void Png_SetTextAuthor(const char *text, int compress)
{
    SetTextSlot(1, text, compress);
}
void Png_SetTextDescription(const char *text, int compress)
{
    SetTextSlot(2, text, compress);
}
void Png_SetTextCopyright(const char *text, int compress)
{
    SetTextSlot(3, text, compress);
}
void Png_SetTextCreationTime(const char *text, int compress)
{
    SetTextSlot(4, text, compress);
}
void Png_SetTextSoftware(const char *text, int compress)
{
    SetTextSlot(5, text, compress);
}
void Png_SetTextDisclaimer(const char *text, int compress)
{
    SetTextSlot(6, text, compress);
}
void Png_SetTextWarning(const char *text, int compress)
{
    SetTextSlot(7, text, compress);
}
void Png_SetTextSource(const char *text, int compress)
{
    SetTextSlot(8, text, compress);
}
void Png_SetTextComment(const char *text, int compress)
{
    SetTextSlot(9, text, compress);
}

void PackTextSlots(void)
{
    // The chunks are rebuilt from scratch, with the set slots packed to the front in slot order.
    // If only Author and Comment are set, TextChunks[0] is Author, [1] is Comment, and
    // NumTextChunks is 2.
    NumTextChunks = 0;
    for (int i = 0; i < NumTextSlots; i++) {
        const TextSlot &s = TextSlots[i];
        if (!s.key)
            continue;
        png_text &t = TextChunks[NumTextChunks++];
        // Zeroes every field not assigned below.
        memset(&t, 0, sizeof t);
        t.compression = s.compression;
        // The chunks point at the slots' own strings, so they are valid only until that slot is
        // next set.
        t.key = const_cast<char *>(s.key);
        t.text = s.text;
        t.text_length = strlen(s.text);
    }
}
