#pragma once
// Saving, printing and copying what the view and control windows show: the view (the canvas
// in front of the view window) and the thumbnail.

#include <string>

#include "platform/UserInterface.h"

// How pictures are saved: program settings, edited in the options dialog.
extern std::string TxtAuthor;  // PNG author text (at most 255 bytes; "" at start)
extern int JpgComp;            // JPEG quality 0..100 (75 at start)
extern int PngComp;            // PNG compression level 0..9 (6 at start)
extern float PngGamma;         // PNG gamma (0.45455 at start)
extern float PngResolution;    // PNG resolution in pixels per millimetre (28 at start)
extern int PngInterlace;       // PNG pictures interlaced (0 at start)
extern int PngAlpha32;         // 32-bit pictures keep their alpha in PNG (1 at start)

// The full path of the last picture chosen in the save dialog ("" at start); the next save
// dialog starts in its folder. The open command empties it.
extern std::string SavePath;

// The "Software" text of saved PNG pictures; its first line is "Image Created by Tessaview.exe".
extern const char *const CreditText;

// Asks for a file name (dialog titled `title`) and writes the on-screen picture of the control
// there, as PNG or JPEG by the name's ending (.png, .jpg, .jpeg, letters in any case). Any
// other ending, or a writer's failure, shows "Could not save to that file."; a cancelled
// dialog saves nothing and leaves SavePath as it was.
void SaveAs(int panel, int control, const char *title);

// Copies the canvas's picture to the clipboard, under the wait cursor.
void CopyCanvasToClipboard(int panel, int control);

void cbm_SaveViewAs(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_SaveThumbnailAs(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_PrintView(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_PrintThumbnail(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_CopyView(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_CopyThumbnail(int menuBar, int menuItem, void *callbackData, int panel);

extern const CallbackTable PictureCommandCallbacks;
