// The picture commands: save, print and copy the view and the thumbnail.

#include "app/PictureCommands.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "display/ViewActions.h"
#include "codecs/Jpg.h"
#include "codecs/Png.h"
#include "engine/Files.h"
#include "engine/Geometry.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

// The save, print and copy commands of the View and thumbnail, plus the PNG and JPEG settings they
// read. SaveAs opens the save dialog in SavePath's folder, chooses the writer by the chosen name's
// ending, and remembers the chosen path. SavePng passes the PNG settings and text fields to the
// PNG writer before writing. The menu callbacks pick the panel and canvas and pass them to SaveAs,
// PrintCtrl or CopyCanvasToClipboard; Rows registers each one by name.
std::string TxtAuthor;
int JpgComp = 75;
int PngComp = 6;
float PngGamma = 0.45455f;
float PngResolution = 28.0f;
int PngInterlace = 0;
int PngAlpha32 = 1;

std::string SavePath;

const char *const CreditText = "Image Created by Tessaview.exe\n"
                               "Tessaview shows any binary file as a picture.\n"
                               "It can be downloaded from the address under Help > Web Page.";

namespace {

enum class PictureKind { Unknown, Png, Jpeg };

bool EndsWithNoCase(std::string_view name, std::string_view ending)
{
    if (name.size() < ending.size())
        return false;
    // Compares only the last ending.size() characters, ignoring case; the unsigned char cast keeps
    // std::tolower defined for negative chars. Example: "Pic.PNG" against ".png" compares ".PNG"
    // with ".png" and matches.
    return std::equal(ending.begin(), ending.end(), name.end() - ending.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a))
               == std::tolower(static_cast<unsigned char>(b));
    });
}

PictureKind KindOf(std::string_view path)
{
    if (EndsWithNoCase(path, ".png"))
        return PictureKind::Png;
    // ".jpeg" needs its own test because a name ending in ".jpeg" does not end in ".jpg".
    if (EndsWithNoCase(path, ".jpg") || EndsWithNoCase(path, ".jpeg"))
        return PictureKind::Jpeg;
    return PictureKind::Unknown;
}

// 0 when written, non-zero when not.
int SavePng(int panel, int control, const std::string &path)
{
    Png_SetParameters(PngGamma, PngInterlace, PngResolution, PngComp, PngAlpha32);
    const std::string title = BareName(path, std::string::npos);
    Png_SetTextTitle(title.c_str(), 0);
    Png_SetTextAuthor(TxtAuthor.c_str(), 0);
    // The comment text names the file being viewed (FileName), not the picture file being written.
    const std::string comment = "Image extracted from file " + FileName;
    Png_SetTextComment(comment.c_str(), 0);
    Png_SetTextSoftware(CreditText, 0);
    return Png_SavePanelControlToFile(panel, control, path.c_str());
}

}  // namespace

void SaveAs(int panel, int control, const char *title)
{
    const std::string folder = PathFolder(SavePath);
    std::string chosen;
    const int answer = FileSelectPopup(folder, "*.jpg;*.png", "*.png;*.jpg", title ? title : "",
                                       VAL_SAVE_BUTTON, 0, 0, 1, 1, chosen);
    // The wait cursor goes on before the answer is checked, so a cancelled dialog also passes
    // through the reset below.
    SetWaitCursor(1);
    if (answer == VAL_EXISTING_FILE_SELECTED || answer == VAL_NEW_FILE_SELECTED) {
        // The path is kept even when the write then fails or the ending is unknown, so the next
        // dialog opens in that folder.
        SavePath = chosen;
        // Starts as failed so that a name with an unknown ending, which no case writes, still
        // shows the error message.
        int failed = 1;
        switch (KindOf(SavePath)) {
        case PictureKind::Png:
            failed = SavePng(panel, control, SavePath);
            break;
        case PictureKind::Jpeg:
            failed = Jpg_SavePanelControlToFile(panel, control, SavePath.c_str(), JpgComp);
            break;
        case PictureKind::Unknown:
            break;
        }
        if (failed)
            MessagePopup("Error", "Could not save to that file.");
    }
    SetWaitCursor(0);
}

void CopyCanvasToClipboard(int panel, int control)
{
    SetWaitCursor(1);
    int bitmap = 0;
    // The clipboard is touched only when the bitmap was obtained with a positive handle; that
    // handle is then discarded here.
    if (GetCtrlBitmap(panel, control, 0, &bitmap) >= 0 && bitmap > 0) {
        ClipboardPutBitmap(bitmap);
        DiscardBitmap(bitmap);
    }
    SetWaitCursor(0);
}

void cbm_SaveViewAs(int, int, void *, int)
{
    SaveAs(PnlView, FrontViewCanvas(), "Save View As...");
}

void cbm_SaveThumbnailAs(int, int, void *, int)
{
    SaveAs(PnlCtrl, CTRL_THUMBNAIL, "Save Thumbnail As...");
}

// Printing always takes the normal view, also while the mapped view is in front.
void cbm_PrintView(int, int, void *, int)
{
    PrintCtrl(PnlView, VIEW_CANVAS, "", 1, 1);
}

void cbm_PrintThumbnail(int, int, void *, int)
{
    PrintCtrl(PnlCtrl, CTRL_THUMBNAIL, "", 1, 1);
}

void cbm_CopyView(int, int, void *, int)
{
    CopyCanvasToClipboard(PnlView, FrontViewCanvas());
}

void cbm_CopyThumbnail(int, int, void *, int)
{
    CopyCanvasToClipboard(PnlCtrl, CTRL_THUMBNAIL);
}

namespace {
// Each name is paired with its menu function for MakeCallbackTable.
const CallbackEntry Rows[] = {
    {.name = "cbm_CopyThumbnail", .menu = cbm_CopyThumbnail},
    {.name = "cbm_CopyView", .menu = cbm_CopyView},
    {.name = "cbm_PrintThumbnail", .menu = cbm_PrintThumbnail},
    {.name = "cbm_PrintView", .menu = cbm_PrintView},
    {.name = "cbm_SaveThumbnailAs", .menu = cbm_SaveThumbnailAs},
    {.name = "cbm_SaveViewAs", .menu = cbm_SaveViewAs},
};
}  // namespace
const CallbackTable PictureCommandCallbacks = MakeCallbackTable(Rows);
