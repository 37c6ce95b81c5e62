// The mapping command and the mapping dialog: the file chosen and opened, its description edited
// through the dialog's controls, the pair's settings read and stored, OK and Cancel.

#include "app/MappingDialog.h"

#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "app/HelpBox.h"
#include "app/PossibleSizes.h"
#include "app/RawDescription.h"
#include "display/View.h"
#include "display/Zoom.h"
#include "engine/Files.h"
#include "engine/Geometry.h"
#include "engine/Primes.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

// The size-list state of the mapping file. The three names below are references to its members, so
// a write through either name reaches the same value.
SizeListState MapSizes;
uint32_t &SQmap = MapSizes.units;
uint32_t &LastSQmap = MapSizes.lastUnits;
uint32_t &MinSideMap = MapSizes.minSide;

namespace {

// The depth and the size-list choice live in their controls; these carry them between a
// control and the store.
int StoredDepth = 0;
// The size-list choice carried between MAP_POSSIBLE_WH and the store, as StoredDepth does for the
// depth ring.
int StoredChoice = 0;

// Every row but the ring's and the list's is shown from its variable; of those, the transform is
// taken by OK, the others at their controls' commits.
// (The variables are the mapping state's references, so the table is made at start-up.)
const SettingRow PairRows[] = {
    {"MapAlign32", &MapAlign32, &PnlMap, MAP_ALIGN32},
    {"MapSwapped", &MapSwapped, &PnlMap, MAP_SWAPPED},
    {"MapEffect", &MapEffect, &PnlMap, MAP_EFFECT},
    {"MapXXScale", &MapXXScale, &PnlMap, MAP_XX_SCALE},
    {"MapXYScale", &MapXYScale, &PnlMap, MAP_XY_SCALE},
    {"MapYYScale", &MapYYScale, &PnlMap, MAP_YY_SCALE},
    {"MapYXScale", &MapYXScale, &PnlMap, MAP_YX_SCALE},
    {"MapXOffset", &MapXOffset, &PnlMap, MAP_X_OFFSET},
    {"MapYOffset", &MapYOffset, &PnlMap, MAP_Y_OFFSET},
    // A value that the ring or the list does not hold leaves it as it was; the commit runs on
    // what it shows.
    {"MapPixDepth", &StoredDepth, &PnlMap, MAP_PIX_DEPTH, cb_MappingPixDepth},
    {"MapPossibleWH", &StoredChoice, &PnlMap, MAP_POSSIBLE_WH, cb_MapDescription},
    {"MapWidth", &MapWidth, &PnlMap, MAP_WIDTH},
    {"MapHeight", &MapHeight, &PnlMap, MAP_HEIGHT},
    {"MapSkip", &MapSkip, &PnlMap, MAP_SKIP},
};
// The transform's six rows, MapXXScale to MapYOffset.
const std::span<const SettingRow> TransformRows = std::span(PairRows).subspan<3, 6>();

// The program settings the dialog edits: the missing colour and the interpolation.
std::vector<SettingRow> DialogProgramRows()
{
    // Rebuilt at every call: the rows of ProgramSettings whose panel is PnlMap, in the same order.
    std::vector<SettingRow> rows;
    for (const SettingRow &row : ProgramSettings())
        if (row.panel == &PnlMap)
            rows.push_back(row);
    return rows;
}

// Help texts shown on right clicks: the depth ring's by cb_MappingPixDepth, the others through the
// description rows or their own callbacks.
const Help PixDepthHelp = {
    "Pixel Depth of mapping file",
    "This is the number of bits used to represent each pixel.\nCurrently 3 modes are "
    "supported:\n- 8 bits greyscale\n- 3x8 bits color RGB\n- 4x8 bits color RGB + ignored Alpha "
    "channel\nrepresent the color of the mapping file for each pixel of the 3D view.\n"};
const Help PossibleWHHelp = {
    "Possible MapWidth and MapHeight",
    "The program attempts to determine the possible width and height of the mapping file\nbased "
    "on the file size, the skipped header, the pixel depth and the alignement\nThe sizes closest "
    "to a square are marked with < > symbols"};
const Help WidthHelp = {
    "Width of the mapping file",
    "You can enter the width of the mapping file (in pixels) manually if you know it"};
const Help HeightHelp = {
    "Height of the mapping file",
    "You can enter the height of the mapping file (in pixels) manually if you know it"};
const Help SkipHelp = {"Header skip",
                       "Number of bytes to skip at the begining of the mapping file."};
const Help SkipFHelp = {"Footer skip",
                        "Number of bytes that are being skipped at the end of the file.\nIf this "
                        "value is negative, then Width or Height are too high."};
const Help AlignHelp = {
    "32 bit alignment",
    "If this is set, then the number of bytes per row (RowBytes)\nis rounded off to the highest "
    "32 bit value.\nFor instance if width=6 and MapPixDepth=8 the file will be organized like "
    "this:\nif no alignement: 111111222222333333...\nif alignement:    "
    "111111PP222222PP333333PP...\nWhere 1 are the bytes of the first line, 2 the 2nd line...\nAnd "
    "P are ignored padding bytes\n"};
const Help SwapHelp = {
    "Swap bytes",
    "This inverts the order of the bytes being read.\nIt is usefull if reading binary data from a "
    "system with a different byte ordering.\nFor instance the PC is little-endian (aka LSB) where "
    "the least significant byte is first.\nThe Macs are big-endian (aka MSB), the opposite.\nSo "
    "you should activate this when reading from across systems.\nFor instance, it will read BGR "
    "instead of RGB"};
const Help EffectHelp = {"Effect", "Applies simple symetries to the image."};
const Help MissingColorHelp = {
    "Missing Color",
    "If the conversion coordinate of the mapping transform falls outside\nof the mapping file, use "
    "this color as replacement."};
const Help TransformHelp = {
    "Mapping transform",
    "How to get the coordinates of a point within the Mapping file\nknowing the coordinates in "
    "the Source file.\nThe affine transform is as follow:\nXmap=X.Sxx+Y.Sxy+Xoffset\nYmap=X.Syx+Y."
    "Syy+Yoffset\nNote that if the file match (they have the same number of rows and "
    "columns),\nYou will probably want to use Sxx=1, Sxy=0, Syx=0, Syy=1 for scale\nand 0 for "
    "both offsets."};
const Help InterpolateHelp = {"Interpolate colors", "Interpolate colors of the mapping."};

// The controls of the mapping file's description.
// (The variables are the mapping state's references, so the table is made at start-up.)
const DescriptionRow DescriptionControls[] = {
    {MAP_WIDTH, &MapWidth, WidthHelp, DescriptionCommit::HeightFromWidth, true},
    {MAP_HEIGHT, &MapHeight, HeightHelp, DescriptionCommit::Size, true},
    {MAP_SKIP, &MapSkip, SkipHelp, DescriptionCommit::Size, true},
    {MAP_FOOTER, {}, SkipFHelp, DescriptionCommit::HelpOnly, false},
    {MAP_ALIGN32, &MapAlign32, AlignHelp, DescriptionCommit::Size, true},
    {MAP_SWAPPED, &MapSwapped, SwapHelp, DescriptionCommit::Nothing, true},
    {MAP_EFFECT, &MapEffect, EffectHelp, DescriptionCommit::Nothing, true},
    {MAP_POSSIBLE_WH, {}, PossibleWHHelp, DescriptionCommit::SizePick, false},
};

// Ties the mapping dialog's controls to the shared raw-file description code. Its show function is
// UpdateMappingPanel, so each redraw of the description also reshows the program rows and the
// transform.
const RawDescription Description = {
    .panel = &PnlMap,
    .layout = &MapLayout,
    .sizes = &MapSizes,
    .widthCtrl = MAP_WIDTH,
    .heightCtrl = MAP_HEIGHT,
    .sizeListCtrl = MAP_POSSIBLE_WH,
    .fileSizeCtrl = MAP_FILE_SIZE,
    .footerCtrl = MAP_FOOTER,
    .show = UpdateMappingPanel,
    .rows = DescriptionControls,
};

// The file system's size of the file at path; false when it cannot be had.
bool FileSizeOf(const std::string &path, uint64_t *size)
{
    // A negative reported size is read as 0, so *size is never taken from a negative value.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    *size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0u;
    return true;
}

}  // namespace

// A view of DescriptionControls, in their order.
std::span<const DescriptionRow> MappingDescriptionRows()
{
    return DescriptionControls;
}

// Lists the sizes that fit n through GeneratePossibleSizes, using the mapping dialog's controls
// and MapSizes.
void GenerateWHmap(int64_t n)
{
    GeneratePossibleSizes(Description, n);
}

// One key per pair of data file and mapping file, so the same mapping file used with another data
// file gets its own settings.
RegKeyPath MappingPairKey(const std::string &fileName, const std::string &mapFileName)
{
    return RegKey(RegKeyPath(RegPath), fileName, mapFileName);
}

std::span<const SettingRow> MappingPairSettings()
{
    return PairRows;
}

// Reads all PairRows values stored for the current data file and mapping file.
void ReadMappingPairSettings()
{
    // Preset to what the ring and the list show: a missing value keeps their choice.
    StoredDepth = 0;
    StoredChoice = 0;
    GetCtrlVal(PnlMap, MAP_PIX_DEPTH, &StoredDepth);
    GetCtrlVal(PnlMap, MAP_POSSIBLE_WH, &StoredChoice);
    // Any value missing from the store leaves its variable as it was; for the depth and the
    // choice, that is the preset taken from the controls.
    ReadSettings(MappingPairKey(FileName, MapFileName), PairRows);
}

// The depth and the choice come from the caller and reach the store through StoredDepth and
// StoredChoice, which PairRows names.
void WriteMappingPairSettings(int mapPixDepth, int possibleWH)
{
    StoredDepth = mapPixDepth;
    StoredChoice = possibleWH;
    RegWriteBatch batch;  // the 14 values replace the store file once
    WriteSettings(MappingPairKey(FileName, MapFileName), PairRows);
}

// Program rows first, then the transform, then the description; shows only and takes nothing.
void UpdateMappingPanel()
{
    ShowSettings(DialogProgramRows());
    ShowSettings(TransformRows);
    ShowDescription(Description);
}

// A toggle. While a mapping file is open it closes it and unchecks the menu item. Otherwise it
// acts only when DoOgl is set: it asks for a file, opens it, reads the pair's settings and shows
// the dialog.
void cbm_ApplyMapping(int, int, void *, int)
{
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_ZPLANE_POSITION, 0);
    if (MapFile != NoMapFile) {
        CloseMapFile();
        SetMenuBarAttribute(Menu, MENU_APPLY_MAPPING, ATTR_CHECKED, 0);
        // The 3D title names the mapping file no more, re-plotted now or not.
        if (AutoUpdate)
            ReplotOgl();
        else
            RenewTitles();
        return;
    }
    if (!DoOgl)
        return;

    // Unchecked before the file dialog, and checked again only once OpenMapFile has worked, so a
    // cancelled or failed choice leaves it off.
    SetMenuBarAttribute(Menu, MENU_APPLY_MAPPING, ATTR_CHECKED, 0);
    std::string chosen;
    const int result = FileSelectPopup(PathFolder(MapPathName), "*.raw;*.bin", "*.raw;*.bin",
                                       "Select mapping file to apply to 3D view", VAL_SELECT_BUTTON,
                                       0, 0, 1, 0, chosen);
    if (result != VAL_EXISTING_FILE_SELECTED || chosen.empty())
        return;
    // The path, the name and the name box change even when the file then cannot be read.
    MapPathName = chosen;
    MapFileName = BareName(MapPathName);
    SetCtrlVal(PnlMap, MAP_FILE_NAME, MapFileName);

    uint64_t size = 0;
    if (!FileSizeOf(MapPathName, &size)) {
        MessagePopup("Error", "Could not read mapping file");
        return;
    }
    MapSize = SaturatedFileSize(size);
    if (!OpenMapFile(MapPathName)) {
        MessagePopup("Error", "Could not read mapping file");
        return;
    }
    SetMenuBarAttribute(Menu, MENU_APPLY_MAPPING, ATTR_CHECKED, 1);
    RenewTitles();  // the 3D title names the mapping file from now on

    // The stored settings are read before the panel is filled, so the dialog shows the pair's
    // values and not the last file's.
    ReadMappingPairSettings();
    UpdateMappingPanel();
    InstallPopup(PnlMap);
}

// With a depth of 8 the swap is forced off and the box shows it; RecomputeAndShow then redoes the
// description for the new depth.
int cb_MappingPixDepth(int, int, int event, void *, int, int)
{
    if (ShowHelp(event, PixDepthHelp) || event != EVENT_COMMIT)
        return 0;
    GetCtrlVal(PnlMap, MAP_PIX_DEPTH, &MapPixDepth);
    if (MapPixDepth == 8)
        MapSwapped = 0;
    SetCtrlVal(PnlMap, MAP_SWAPPED, MapSwapped);
    RecomputeAndShow(Description);
    return 0;
}

// Every description control comes here; DescriptionEvent picks the action from the control's row
// in DescriptionControls.
int cb_MapDescription(int, int control, int event, void *, int, int)
{
    DescriptionEvent(Description, control, event);
    return 0;
}

int cb_MissingColor(int, int, int event, void *, int, int)
{
    ShowHelp(event, MissingColorHelp);
    return 0;
}

int cb_MappingTransform(int, int, int event, void *, int, int)
{
    ShowHelp(event, TransformHelp);
    return 0;
}

int cb_MappingInterpolate(int, int, int event, void *, int, int)
{
    ShowHelp(event, InterpolateHelp);
    return 0;
}

// A description that DescriptionFitsOrWarn rejects keeps the dialog open with nothing taken.
// Otherwise the program rows and the transform are taken here; the other description values were
// taken at their own commits.
int cb_MappingOK(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    if (!DescriptionFitsOrWarn(Description))
        return 0;
    TakeSettings(DialogProgramRows());
    TakeSettings(TransformRows);

    // With no mapping file name there is no key to store under: the values take effect but are not
    // stored. The depth and the choice are read fresh from their controls.
    if (!MapFileName.empty()) {
        int depth = 0, choice = 0;
        GetCtrlVal(PnlMap, MAP_PIX_DEPTH, &depth);
        GetCtrlVal(PnlMap, MAP_POSSIBLE_WH, &choice);
        WriteMappingPairSettings(depth, choice);
    }
    RemovePopup(0);
    // Replots only while DoOgl is set.
    if (DoOgl)
        ReplotOgl();
    return 0;
}

// Closes without taking the program rows or the transform. Description values already committed at
// their controls stay in their variables.
int cb_MappingCancel(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        RemovePopup(1);
    return 0;
}

namespace {
// Several resource names share cb_MapDescription, among them cb_MappingSkipF, whose row in
// DescriptionControls only shows help.
const CallbackEntry Rows[] = {
    {.name = "cb_MappingAlign", .ctrl = cb_MapDescription},
    {.name = "cb_MappingCancel", .ctrl = cb_MappingCancel},
    {.name = "cb_MappingEffect", .ctrl = cb_MapDescription},
    {.name = "cb_MappingHeight", .ctrl = cb_MapDescription},
    {.name = "cb_MappingInterpolate", .ctrl = cb_MappingInterpolate},
    {.name = "cb_MappingOK", .ctrl = cb_MappingOK},
    {.name = "cb_MappingPixDepth", .ctrl = cb_MappingPixDepth},
    {.name = "cb_MappingPossibleWH", .ctrl = cb_MapDescription},
    {.name = "cb_MappingSkip", .ctrl = cb_MapDescription},
    {.name = "cb_MappingSkipF", .ctrl = cb_MapDescription},
    {.name = "cb_MappingSwap", .ctrl = cb_MapDescription},
    {.name = "cb_MappingTransform", .ctrl = cb_MappingTransform},
    {.name = "cb_MappingWidth", .ctrl = cb_MapDescription},
    {.name = "cb_MissingColor", .ctrl = cb_MissingColor},
    {.name = "cbm_ApplyMapping", .menu = cbm_ApplyMapping},
};
}  // namespace
const CallbackTable MappingDialogCallbacks = MakeCallbackTable(Rows);
