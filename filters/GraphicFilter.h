// Graphic filters: the filter records, the four tables the filter menus list, the current
// choice of each kind and the four integer filters applied in place to a picture.
//
// A picture is a byte buffer of row size x height bytes, rows one after another, top row
// first; a pixel is bits per pixel / 8 bytes: one index byte (8 bits), red, green, blue
// (24 bits) or red, green, blue, alpha (32 bits). Every channel is an unsigned byte.
//
// One output channel value = (sum of input bytes x coefficients) / divisor, truncated toward
// zero, plus the bias, limited to 0..255. The sum is computed in 64 bits, so that no record,
// however large its coefficients, can overflow it. A divisor of 0 is replaced by 1 in the
// record the first time a filter meets it, and the record keeps the 1.
#pragma once

#include <cstdint>

// Point filter: every byte b becomes (b x Mult) / Div + Bias.
struct Filter1x1Def {
    const char *Name;
    int32_t Mult;
    int32_t Div;
    int32_t Bias;
};

// 3x3 convolution; Mat row by row from the upper left: MatUL, MatUC, MatUR, MatCL, MatCC,
// MatCR, MatDL, MatDC, MatDR (MatCC weighs the pixel itself).
struct Filter3x3Def {
    const char *Name;
    int32_t Mat[9];
    int32_t Div;
    int32_t Bias;
};

// 5x5 convolution; Mat row by row from the upper left, Mat[12] is the centre.
struct Filter5x5Def {
    const char *Name;
    int32_t Mat[25];
    int32_t Div;
    int32_t Bias;
};

// Inter-channel filter: Mat[new channel][old channel], channels red, green, blue, alpha;
// one divisor and one bias per new channel.
struct Filter1CDef {
    const char *Name;
    int32_t Mat[4][4];
    int32_t Div[4];
    int32_t Bias[4];
};

// Channel indices of Filter1CDef.
enum { ChanRed = 0, ChanGreen = 1, ChanBlue = 2, ChanAlpha = 3 };

// ---- Point filters (table Filters1x1, submenu "1x1 Filters") ----
extern Filter1x1Def FilterId1x1;
extern Filter1x1Def FilterNegative;
extern Filter1x1Def FilterLighter;
extern Filter1x1Def FilterDarker;
extern Filter1x1Def FilterContrastMore;
extern Filter1x1Def FilterContrastLess;
extern Filter1x1Def FilterHistStretch;  // Mult, Div, Bias rewritten by the view build
extern Filter1x1Def FilterCustom1x1;    // edited in its custom-filter dialog

// ---- Inter-channel filters (table Filters1C, submenu "Channel Filters") ----
extern Filter1CDef FilterId1C;
extern Filter1CDef FilterMonochrome;
extern Filter1CDef FilterGBR2RGB;
extern Filter1CDef FilterBRG2RGB;
extern Filter1CDef FilterBG2GB;
extern Filter1CDef FilterRG2GR;
extern Filter1CDef FilterBR2RB;
extern Filter1CDef FilterWhiteAlpha;
extern Filter1CDef FilterCustom1C;

// ---- 3x3 convolutions (table Filters3x3, submenu "3x3 Filters") ----
extern Filter3x3Def FilterId3x3;
extern Filter3x3Def FilterSmoothen;
extern Filter3x3Def FilterSharpen;
extern Filter3x3Def FilterSharpenStrong;
extern Filter3x3Def FilterFindEdges;
extern Filter3x3Def FilterContour;
extern Filter3x3Def FilterEdgeDetect;
extern Filter3x3Def FilterEdgeDetectSoft;
extern Filter3x3Def FilterEmboss;
extern Filter3x3Def FilterCustom3x3;

// ---- 5x5 convolutions (table Filters5x5, submenu "5x5 Filters") ----
extern Filter5x5Def FilterId5x5;
extern Filter5x5Def FilterNegative5x5;
extern Filter5x5Def FilterLighter5x5;
extern Filter5x5Def FilterDarker5x5;
extern Filter5x5Def FilterContrastMore5x5;
extern Filter5x5Def FilterContrastLess5x5;
extern Filter5x5Def FilterSmoothen5x5;
extern Filter5x5Def FilterSharpen5x5;
extern Filter5x5Def FilterSharpenStrong5x5;
extern Filter5x5Def FilterFindEdges5x5;
extern Filter5x5Def FilterContour5x5;
extern Filter5x5Def FilterEdgeDetect5x5;
extern Filter5x5Def FilterEdgeDetectSoft5x5;
extern Filter5x5Def FilterEmboss5x5;
extern Filter5x5Def FilterBlur;
extern Filter5x5Def FilterCustom5x5;

// The custom records' names live in these writable buffers (terminator included); the
// records' Name points at them. The custom-filter dialogs write the edited name here, cut
// to fit.
constexpr int FilterCustomNameSize1x1 = 16;
constexpr int FilterCustomNameSize1C = 16;
constexpr int FilterCustomNameSize3x3 = 20;
constexpr int FilterCustomNameSize5x5 = 20;
extern char FilterCustom1x1Name[FilterCustomNameSize1x1];
extern char FilterCustom1CName[FilterCustomNameSize1C];
extern char FilterCustom3x3Name[FilterCustomNameSize3x3];
extern char FilterCustom5x5Name[FilterCustomNameSize5x5];

// ---- The four tables, in menu order: the identity record first, the custom one last ----
constexpr int NbFilters1x1 = 8;
constexpr int NbFilters1C = 9;
constexpr int NbFilters3x3 = 10;
constexpr int NbFilters5x5 = 16;
extern Filter1x1Def *const Filters1x1[NbFilters1x1];
extern Filter1CDef *const Filters1C[NbFilters1C];
extern Filter3x3Def *const Filters3x3[NbFilters3x3];
extern Filter5x5Def *const Filters5x5[NbFilters5x5];

// ---- The current choice of each kind: none at start, which means no filter ----
extern Filter1x1Def *CurFilter1x1;
extern Filter1CDef *CurFilter1C;
extern Filter3x3Def *CurFilter3x3;
extern Filter5x5Def *CurFilter5x5;

// ---- The filters; each changes the picture in place and may store 1 into a zero divisor.
// A null record or null picture does nothing. Arguments: the picture, its row size in bytes,
// its bits per pixel (8, 24 or 32), its width and height in pixels, the record.

// Every one of the row size x height bytes, alike (width and bits per pixel not used).
void Filter1x1(unsigned char *pixels, int32_t rowBytes, int32_t bitsPerPixel, int32_t width,
               int32_t height, Filter1x1Def *record);
// Mixes the channels of each pixel of a 24- or 32-bit picture; 8-bit pictures never change.
// A record that acts as the same point operation on every channel runs as Filter1x1.
void Filter1C(unsigned char *pixels, int32_t rowBytes, int32_t bitsPerPixel, int32_t width,
              int32_t height, Filter1CDef *record);
// 3x3 convolution of every channel; the 1-pixel border keeps its values. A record that only
// weighs the centre runs as Filter1x1 over the whole picture, border included.
void Filter3x3(unsigned char *pixels, int32_t rowBytes, int32_t bitsPerPixel, int32_t width,
               int32_t height, Filter3x3Def *record);
// 5x5 convolution of every channel; the 2-pixel border keeps its values. A record whose
// outer ring is all 0 runs as Filter3x3 with its inner 3x3 block.
void Filter5x5(unsigned char *pixels, int32_t rowBytes, int32_t bitsPerPixel, int32_t width,
               int32_t height, Filter5x5Def *record);
