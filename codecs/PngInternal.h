// State shared inside the PNG module: the parameters and text slots (PngParams.cpp) that the
// reader (PngRead.cpp) and the writer (PngWrite.cpp) use.
#pragma once
#include <png.h>

inline constexpr double DefaultGamma = 0.45455;
inline constexpr double DefaultPPM = 2834.6456692913384;  // 72 dots per inch
inline constexpr int NumTextSlots = 10;

extern double _Gamma;          // file gamma of the gAMA chunk
extern double PPM;             // pixels per metre of the pHYs chunk
extern int _Interlaced;        // non-zero: Adam7
extern int _Alpha32;           // non-zero: keep alpha of 16- and 32-bit pictures
extern int _CompressionLevel;  // 0..9, or -1 for zlib's default

// The keys in slot order.
extern const char *const TextKeys[NumTextSlots];

struct TextSlot {
    int compression;  // PNG_TEXT_COMPRESSION_NONE (-1) or PNG_TEXT_COMPRESSION_zTXt (0)
    const char *key;  // TextKeys[slot] while set, else null
    char *text;       // owned copy
};
extern TextSlot TextSlots[NumTextSlots];

// The set slots packed for png_set_text, rebuilt by PackTextSlots before each write.
extern png_text TextChunks[NumTextSlots];
extern int NumTextChunks;
void PackTextSlots(void);

// Library warnings while writing go nowhere.
void user_warning_fn(png_structp png, png_const_charp message);
void user_error_fn(png_structp png, png_const_charp message);
