#include "app/Settings.h"

#include "app/Tessaview.h"
#include "geo/Grid.h"
#include "platform/UserInterface.h"
#include "view3d/Mapping.h"

const char *const RegPath = "Software\\Corvanel\\Tessaview";

std::string PathName;
std::string TxtAuthor;
std::string TxtDescription;
float StretchThreshold = 0.5f;
int StretchIgnore = 2;
float ZBox = 10.0f;
int JpgComp = 75;
int PngComp = 6;
float PngGamma = 0.45455f;
float PngResolution = 28.0f;
int PngInterlace = 0;
int PngAlpha32 = 1;
int AutoUpdate = 0;
int ScaleWidth = 40;
int BoxColor = 0xFF0000;
int ArrowColor = 0xFF0000;
int ArrowTextColor = 0xFFFF00;
int ArrowTextBackground = 0x000000;

// Sizes of the text buffers the values are read into, terminating zero included: a longer
// stored text is not taken.
static constexpr std::size_t PathNameSize = 260;
static constexpr std::size_t TxtSize = 256;

void InitFromRegistry()
{
    const RegKeyPath key(RegPath);
    WT_RegReadString(HKEY_CURRENT_USER, key, "PathName", PathName, PathNameSize);
    WT_RegReadString(HKEY_CURRENT_USER, key, "TxtAuthor", TxtAuthor, TxtSize);
    WT_RegReadString(HKEY_CURRENT_USER, key, "TxtDescription", TxtDescription, TxtSize);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "StretchThreshold", &StretchThreshold, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "StretchIgnore", &StretchIgnore, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "ZBox", &ZBox, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "JpgComp", &JpgComp, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "PngComp", &PngComp, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "PngGamma", &PngGamma, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "PngResolution", &PngResolution, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "PngInterlace", &PngInterlace, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "PngAlpha32", &PngAlpha32, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "InterpolateColors", &InterpolateColors, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "AutoUpdate", &AutoUpdate, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "ScaleWidth", &ScaleWidth, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "BoxColor", &BoxColor, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "ArrowColor", &ArrowColor, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "ArrowTextColor", &ArrowTextColor, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "ArrowTextBackground", &ArrowTextBackground, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "MissingColor", &MissingColor, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "GridColor", &GridColor, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "GridBcgColor", &GridBcgColor, 1);

    // The options dialog shows what it edits; the grid colours are filled by the Grid
    // command each time it opens.
    SetCtrlVal(PnlOpt, 21, TxtAuthor);
    SetCtrlVal(PnlOpt, 22, TxtDescription);
    SetCtrlVal(PnlOpt, 3, static_cast<double>(StretchThreshold));
    SetCtrlVal(PnlOpt, 4, StretchIgnore);
    SetCtrlVal(PnlOpt, 15, static_cast<double>(ZBox));
    SetCtrlVal(PnlOpt, 17, JpgComp);
    SetCtrlVal(PnlOpt, 18, PngComp);
    SetCtrlVal(PnlOpt, 19, static_cast<double>(PngGamma));
    SetCtrlVal(PnlOpt, 20, static_cast<double>(PngResolution));
    SetCtrlVal(PnlOpt, 23, PngInterlace);
    SetCtrlVal(PnlOpt, 24, PngAlpha32);
    SetCtrlVal(PnlOpt, 2, AutoUpdate);
    SetCtrlVal(PnlOpt, 16, ScaleWidth);
    SetCtrlVal(PnlOpt, 11, BoxColor);
    SetCtrlVal(PnlOpt, 14, ArrowColor);
    SetCtrlVal(PnlOpt, 12, ArrowTextColor);
    SetCtrlVal(PnlOpt, 13, ArrowTextBackground);
    SetCtrlVal(PnlMap, 21, InterpolateColors);
    SetCtrlVal(PnlMap, 13, MissingColor);
}

void SaveToRegistry()
{
    const RegKeyPath key(RegPath);
    WT_RegWriteString(HKEY_CURRENT_USER, key, "PathName", PathName);
    WT_RegWriteString(HKEY_CURRENT_USER, key, "TxtAuthor", TxtAuthor);
    WT_RegWriteString(HKEY_CURRENT_USER, key, "TxtDescription", TxtDescription);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "AutoUpdate", AutoUpdate, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "StretchThreshold", StretchThreshold, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "StretchIgnore", StretchIgnore, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "ZBox", ZBox, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "JpgComp", JpgComp, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "PngComp", PngComp, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "PngGamma", PngGamma, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "PngResolution", PngResolution, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "PngInterlace", PngInterlace, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "PngAlpha32", PngAlpha32, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "InterpolateColors", InterpolateColors, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "ScaleWidth", ScaleWidth, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "BoxColor", BoxColor, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "ArrowColor", ArrowColor, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "ArrowTextColor", ArrowTextColor, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "ArrowTextBackground", ArrowTextBackground, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "MissingColor", MissingColor, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "GridColor", GridColor, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "GridBcgColor", GridBcgColor, 1);
}
