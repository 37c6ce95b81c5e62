// The palette commands.

#include "app/PaletteCommands.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/Buffers.h"
#include "display/Palette.h"
#include "display/ViewActions.h"
#include "engine/Files.h"
#include "platform/ProcessExit.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// What is read of a palette file at most: 256 entries and three header lines with room to spare
// for any white space between them. Only the first bytes of a larger file are read; a block
// device is read as a file.
constexpr SmallFileRule PaletteFile = {
    .bound = 16u << 20, .refuseLarger = false, .devicesToo = true};

void CheckPalette(bool grey)
{
    SetMenuBarAttribute(Menu, MENU_GREY_PALETTE, ATTR_CHECKED, grey ? 1 : 0);
    SetMenuBarAttribute(Menu, MENU_LOAD_PALETTE, ATTR_CHECKED, grey ? 0 : 1);
}

}  // namespace

void cbm_LoadPalette(int, int, void *, int)
{
    std::string chosen;
    const int result = FileSelectPopup("", "*.pal", "*.pal", "Select Palette file", VAL_LOAD_BUTTON,
                                       0, 1, 1, 0, chosen);
    if (result != VAL_EXISTING_FILE_SELECTED || chosen.empty())
        return;
    // A palette is a few kilobytes; a file chosen by mistake is not read whole into memory.
    std::string bytes;
    if (ReadSmallFile(chosen, PaletteFile, bytes) != SmallFileRead::Read) {
        MessagePopup("Error", "Could not open Palette file, sorry");
        return;
    }

    const auto palette = ParsePalette(bytes);
    ReleaseBuffer(ColorTable);
    if (!palette) {
        MessagePopup("Error", "Palette file seems to be in an invalid format\nMake sure you used "
                              "PaintShopPro or Chromaforge to create it with 256 colors.");
        // The grey ramp is what the next build shows: the check marks say so.
        CheckPalette(true);
        return;
    }
    auto *table = static_cast<int *>(std::calloc(palette->size(), sizeof(int)));
    if (!table)
        OutOfMemoryExit();
    std::memcpy(table, palette->data(), palette->size() * sizeof(int));
    ColorTable = table;
    CheckPalette(false);
    RefreshViewInPlace();
}

void cbm_GreyPalette(int, int, void *, int)
{
    ReleaseBuffer(ColorTable);
    CheckPalette(true);
    RefreshViewInPlace();
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cbm_GreyPalette", .menu = cbm_GreyPalette},
    {.name = "cbm_LoadPalette", .menu = cbm_LoadPalette},
};
}  // namespace
const CallbackTable PaletteCommandCallbacks = MakeCallbackTable(Rows);
