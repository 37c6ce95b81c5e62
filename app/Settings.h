#pragma once
// The program-wide settings: built-in start values, read once from the settings store at
// start and written back once after the event loop has ended. The dialogs that edit them
// change them in memory only.

#include <string>

#include "platform/Registry.h"

// The key of the program's values; per-file keys lie below it (see RegKey).
extern const char *const RegPath;

extern std::string PathName;        // full path of the last opened file (at most 259 bytes)
extern std::string TxtAuthor;       // PNG author text (at most 255 bytes)
extern std::string TxtDescription;  // PNG description text (at most 255 bytes)
extern float StretchThreshold;      // percent of points the histogram stretch leaves out
extern int StretchIgnore;           // histogram bins ignored at each end
extern float ZBox;                  // height of the 3D plot box, percent
extern int JpgComp;                 // JPEG quality 0..100
extern int PngComp;                 // PNG compression level 0..9
extern float PngGamma;
extern float PngResolution;         // pixels per millimetre
extern int PngInterlace;
extern int PngAlpha32;
extern int AutoUpdate;              // rebuild the view at once after every change
extern int ScaleWidth;              // length of the scale bar, view pixels
extern int BoxColor;                // frame of the viewed region on the thumbnail
extern int ArrowColor;
extern int ArrowTextColor;
extern int ArrowTextBackground;
// Also program-wide settings, owned by the 3D view and the grid:
// InterpolateColors, MissingColor (view3d/Mapping.h), GridColor, GridBcgColor (geo/Grid.h).

// Reads the 22 values into their variables and shows them in the dialogs that edit them.
void InitFromRegistry();
// Writes the 22 values.
void SaveToRegistry();
