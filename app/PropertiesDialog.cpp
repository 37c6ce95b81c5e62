// The image-properties dialog: its refresh, the commit actions of its controls, OK and Cancel,
// and the description it keeps per file.

#include "app/PropertiesDialog.h"

#include <climits>
#include <cstddef>
#include <string>

#include "app/FileSettings.h"
#include "app/HelpBox.h"
#include "app/HistogramWindow.h"
#include "app/OglWindow.h"
#include "app/PossibleSizes.h"
#include "app/RawDescription.h"
#include "app/WindowSizes.h"
#include "display/Annotations.h"
#include "display/Box.h"
#include "display/Texts.h"
#include "display/Thumbnail.h"
#include "display/Units.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "engine/Primes.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

SizeListState DataSizes;
uint32_t &SQ = DataSizes.units;
uint32_t &LastSQ = DataSizes.lastUnits;
uint32_t &MinSide = DataSizes.minSide;

namespace {

// The texts of the dialog are kept to 255 bytes, cut at a character boundary.
std::string TakeText(int control)
{
    return CutText(GetCtrlString(PnlProp, control));
}

const Help WidthHelp = {"Width of the image - Help",
                        "You can enter the width of the image (in pixels) manually if you know it"};
const Help HeightHelp = {
    "Height of the image - Help",
    "You can enter the height of the image (in pixels) manually if you know it"};
const Help PixDepthHelp = {
    "Pixel Depth Help",
    "This is the number of bits used to represent each pixel.\nCurrently 7 modes are "
    "supported:\n- 8 bits greyscale\n- 16 bits greyscale\n- 32 bits greyscale\n- 3x8 bits color "
    "RGB\n- 4x8 bits color RGB + Alpha channel\n- 32 bits float greyscale\n- 64 bits double "
    "greyscale\nThey can all be used with byte swapping except the first one.\n\nSo the size of "
    "the image is close to Width*Height*PixDepth/8\nIt is exactly this value if Align32 is not "
    "set"};
const Help SwapHelp = {
    "Swap bytes Help",
    "This inverts the order of the bytes being read.\nIt is usefull if reading binary data from a "
    "system with a different byte ordering.\nFor instance the PC is little-endian (aka LSB) where "
    "the least significant byte is first.\nThe Macs are big-endian (aka MSB), the opposite.\nSo "
    "you should activate this when reading form across systems.\nFor instance, it will read BGR "
    "instead of RGB"};
const Help SkipHelp = {"Header skip Help", "Number of bytes to skip at the begining of the file."};
const Help SkipFHelp = {"Footer skip Help",
                        "Number of bytes that are being skipped at the end of the file.\nIf this "
                        "value is negative, then Width or Height are too high."};
const Help AlignHelp = {
    "32 bit alignment Help",
    "If this is set, then the number of bytes per row (RowBytes)\nis rounded off to the highest "
    "32 bit value.\nFor instance if width=6 and PixDepth=8 the file will be organized like "
    "this:\nif no alignement: 111111222222333333...\nif alignement:    "
    "111111PP222222PP333333PP...\nWhere 1 are the bytes of the first line, 2 the 2nd line...\nAnd "
    "P are ignored padding bytes\n"};
const Help ScalingHelp = {
    "Use Scaling Help",
    "If this is set, the values are scalled to a full dynamic range.\nIt is ON for float and "
    "double, optional for long and words,.\nand not available with multichannel images "
    "(RGB...)\nFor instance, if you read a matrix of longs whose actual values\ngo from 0 to "
    "10000, the colors you will see no the screen\nwill go from 0 (black) to 255 (white) instead "
    "of 0 to 1\nThe scaling Min and Max values are found when drawing the thumbnail,\nso the "
    "program might actually miss the real extremas."};
const Help SignedHelp = {"Interpret as signed integers Help",
                         "When reading from 8bit, 16bit or 32 bit integers,\nread the value as a "
                         "signed number, vs an unsigned number."};
const Help PossibleWHHelp = {
    "Possible Width and Height Help",
    "The program attempts to determine the possible width and height of the image\nbased on the "
    "file size, the skipped header, the pixel depth and the alignement\nThe sizes closest to a "
    "square are marked with < >"};
const Help EffectHelp = {"Effect Help", "Applies simple symetries to the image."};
const Help UnitHelp = {
    "Advanced Options Help",
    "\nUnits/pixel       --  Number of chosen units per pixel.\nUnit              --  Horizontal "
    "measurement unit. For instance if you are viewing a map where 200m = 1 pixel,\n             "
    "         enter 200 and 'm' or better 0.2 and 'km' in those two boxes.\nVertical unit     --  "
    "Measurement unit of the values in the file (for instance vertical).\nArrow To          --  "
    "Coordinates where to point an arrow (for instance 'South' to 150-150)."};

// The controls of the open file's description. The sides and the header are shown by their
// commits and by the stored description, not by the dialog's refresh.
const DescriptionRow DescriptionControls[] = {
    {PROP_WIDTH, &Width, WidthHelp, DescriptionCommit::HeightFromWidth, false},
    {PROP_HEIGHT, &Height, HeightHelp, DescriptionCommit::Size, false},
    {PROP_SKIP, &Skip, SkipHelp, DescriptionCommit::Size, false},
    {PROP_FOOTER, {}, SkipFHelp, DescriptionCommit::HelpOnly, false},
    {PROP_ALIGN32, &Align32, AlignHelp, DescriptionCommit::Size, true},
    {PROP_SWAPPED, &Swapped, SwapHelp, DescriptionCommit::Nothing, true},
    {PROP_USE_SCALING, &UseScaling, ScalingHelp, DescriptionCommit::Nothing, true},
    {PROP_SIGNED, &Signed, SignedHelp, DescriptionCommit::Nothing, true},
    {PROP_EFFECT, &Effect, EffectHelp, DescriptionCommit::Nothing, true},
    {PROP_POSSIBLE_WH, {}, PossibleWHHelp, DescriptionCommit::SizePick, false},
};

const RawDescription Description = {
    .panel = &PnlProp,
    .layout = &DataLayout,
    .sizes = &DataSizes,
    .widthCtrl = PROP_WIDTH,
    .heightCtrl = PROP_HEIGHT,
    .sizeListCtrl = PROP_POSSIBLE_WH,
    .fileSizeCtrl = PROP_FILE_SIZE,
    .footerCtrl = PROP_FOOTER,
    .show = UpdateProperties,
    .rows = DescriptionControls,
};

// The view window comes back when the dialog is cancelled.
bool ViewBackOnCancel = false;

// What the pictures on show (the thumbnail, its frame, the view's size and bounds, their texts)
// were made from: the open file's description when OK, or a Cancel, last laid them out.
struct PicturedDescription {
    bool made = false;  // none since the file was opened
    RawLayout layout;
    int imgPixDepth = 0, isSigned = 0, useScaling = 0, fromFloat = 0;
    std::string vertUnit;
};
PicturedDescription Pictured;

PicturedDescription DescriptionInForce()
{
    return {.made = true,
            .layout = DataLayout,
            .imgPixDepth = ImgPixDepth,
            .isSigned = Signed,
            .useScaling = UseScaling,
            .fromFloat = FromFloat,
            .vertUnit = VertUnit};
}

// Whether the pictures on show were made from the description in force.
bool PicturesOfDescriptionInForce()
{
    if (!Pictured.made)
        return false;
    const PicturedDescription now = DescriptionInForce();
    const RawLayout &a = Pictured.layout, &b = now.layout;
    return a.fileSize == b.fileSize && a.skip == b.skip && a.width == b.width
           && a.height == b.height && a.pixDepth == b.pixDepth && a.align32 == b.align32
           && a.swapped == b.swapped && a.effect == b.effect
           && Pictured.imgPixDepth == now.imgPixDepth && Pictured.isSigned == now.isSigned
           && Pictured.useScaling == now.useScaling && Pictured.fromFloat == now.fromFloat
           && Pictured.vertUnit == now.vertUnit;
}

// The pictures made anew from the description in force (which fits the file): both stale, the
// windows laid out again (the thumbnail rebuilt, the view sized to the image and placed), the
// view rebuilt when AutoUpdate is on.
void MakePictures()
{
    const bool changed = !PicturesOfDescriptionInForce();
    PicturesWithheld = 0;
    Pictured = DescriptionInForce();
    if (changed) {
        // The range of a view read under another description.
        ViewMinMaxText.clear();
        SetCtrlVal(PnlCtrl, CTRL_VIEW_MINMAX, "");
    }
    NeedThumbUpdate = 1;
    NeedViewUpdate = 1;
    SizeThumbnail(PnlCtrl);
    SizeView();
    SizeHistograms();
    SizeOglWindow(PnlOgl);
    if (AutoUpdate)
        CreateView();
}

// A description in force that reads past the end of the file: no picture of it, and none of
// another description left on show.
void WithholdPictures()
{
    PicturesWithheld = 1;
    Pictured = {};
    HidePanel(PnlView);
    BlankThumbnail();
    ViewMinMaxText.clear();
    SetCtrlVal(PnlCtrl, CTRL_VIEW_MINMAX, "");
}

// Cancel, Esc and the close box: the dialog goes, taking nothing back. When the pictures on
// show were made from the description in force, the windows shown before the dialog come back;
// otherwise (a file just opened, or committed edits that the Cancel keeps) the pictures are
// made from it as OK makes them, storing nothing, or withheld when it does not fit the file.
void CancelDialog()
{
    RemovePopup(1);
    const bool viewBack = ViewBackOnCancel;
    ViewBackOnCancel = false;
    if (FileHandle == NoFile)
        return;
    if (PicturesOfDescriptionInForce()) {
        if (viewBack)
            DisplayPanel(PnlView);
        return;
    }
    if (DescriptionFitsFile())
        MakePictures();
    else
        WithholdPictures();
}

}  // namespace

std::span<const DescriptionRow> PropertiesDescriptionRows()
{
    return DescriptionControls;
}

void ForgetPicturedDescription()
{
    Pictured = {};
}

void GenerateWH(int64_t n)
{
    GeneratePossibleSizes(Description, n);
}

void InstallPropertiesDialog(bool giveBackView)
{
    ViewBackOnCancel = giveBackView;
    InstallPopup(PnlProp);
}

void UpdateProperties()
{
    SetCtrlVal(PnlProp, PROP_UNITS_PER_PIXEL, static_cast<double>(UnitsPerPixel));
    SetCtrlVal(PnlProp, PROP_UNIT, Unit);
    SetCtrlVal(PnlProp, PROP_VERT_UNIT, VertUnit);
    SetCtrlVal(PnlProp, PROP_ARROW_X, ArrowX);
    SetCtrlVal(PnlProp, PROP_ARROW_Y, ArrowY);
    SetCtrlVal(PnlProp, PROP_ARROW_TEXT, ArrowText);

    ShowDescription(Description);
    ShowBoundRanges();

    if (ArrowX <= 0)
        SetCtrlVal(PnlProp, PROP_ARROW_X, Width / 2);
    if (ArrowY <= 0)
        SetCtrlVal(PnlProp, PROP_ARROW_Y, Height / 2);
}

int cb_PropDescription(int, int control, int event, void *, int, int)
{
    DescriptionEvent(Description, control, event);
    return 0;
}

int cb_PixDepth(int, int, int event, void *, int, int)
{
    if (ShowHelp(event, PixDepthHelp) || event != EVENT_COMMIT)
        return 0;
    int mode = 0;
    GetCtrlVal(PnlProp, PROP_PIX_DEPTH, &mode);
    if (const PixelModeTraits *m = ApplyPixelMode(mode))
        OglPossible = m->oglPossible;

    const int palettes = ImgPixDepth == 8 ? 0 : 1;
    SetMenuBarAttribute(Menu, MENU_GREY_PALETTE, ATTR_DIMMED, palettes);
    SetMenuBarAttribute(Menu, MENU_LOAD_PALETTE, ATTR_DIMMED, palettes);
    SetCtrlVal(PnlProp, PROP_SWAPPED, Swapped);
    SetCtrlAttribute(PnlProp, PROP_SWAPPED, ATTR_DIMMED, SwappedPossible ? 0 : 1);
    SetCtrlVal(PnlProp, PROP_USE_SCALING, UseScaling);
    SetCtrlAttribute(PnlProp, PROP_USE_SCALING, ATTR_DIMMED, ScalingPossible ? 0 : 1);
    const int ranges = ScalingPossible || UseScaling ? 1 : 0;
    SetCtrlAttribute(PnlCtrl, CTRL_THUMB_MINMAX, ATTR_VISIBLE, ranges);
    SetCtrlAttribute(PnlCtrl, CTRL_VIEW_MINMAX, ATTR_VISIBLE, ranges);
    SetCtrlVal(PnlProp, PROP_SIGNED, Signed);
    SetCtrlAttribute(PnlProp, PROP_SIGNED, ATTR_DIMMED, SignedPossible ? 0 : 1);
    RecomputeAndShow(Description);
    return 0;
}

int cb_OptionsUnit(int, int control, int event, void *, int, int)
{
    if (ShowHelp(event, UnitHelp) || event != EVENT_COMMIT)
        return 0;
    switch (control) {
    case PROP_UNITS_PER_PIXEL: {
        double units = 0;
        GetCtrlVal(PnlProp, PROP_UNITS_PER_PIXEL, &units);
        UnitsPerPixel = static_cast<float>(units);
        RenewTitles();  // the viewed size in the new unit
        RedrawOverlays();
        break;
    }
    case PROP_UNIT:
        Unit = TakeText(PROP_UNIT);
        RenewTitles();
        RedrawOverlays();
        break;
    case PROP_VERT_UNIT:
        VertUnit = TakeText(PROP_VERT_UNIT);
        NeedViewUpdate = 1;
        if (AutoUpdate) {
            CreateThumbnail();
            CreateView();
        }
        break;
    default:
        break;
    }
    return 0;
}

int cb_PropOK(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The file may have changed size while the dialog was up: the check is against its size now.
    if (TakeFileSize())
        ShowDescription(Description);
    if (!DescriptionFitsOrWarn(Description))
        return 0;
    RemovePopup(0);
    ViewBackOnCancel = false;
    GetCtrlVal(PnlProp, PROP_ARROW_X, &ArrowX);
    GetCtrlVal(PnlProp, PROP_ARROW_Y, &ArrowY);
    ArrowText = TakeText(PROP_ARROW_TEXT);
    MakePictures();

    // Only a file that is open has its description stored.
    if (FileHandle != NoFile) {
        int mode = 0, possible = 0;
        GetCtrlVal(PnlProp, PROP_PIX_DEPTH, &mode);
        GetCtrlVal(PnlProp, PROP_POSSIBLE_WH, &possible);
        WriteFileSettings(mode, possible);
    }
    return 0;
}

int cb_Cancel(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        CancelDialog();
    return 0;
}

int cbp_Properties(int, int event, void *, int, int)
{
    if (event == EVENT_CLOSE)
        CancelDialog();
    return 0;
}

namespace {

// Texts are read into buffers of 256 bytes, the terminator included: the dialog keeps its texts
// to 255 bytes, and every text it stores comes back.
constexpr std::size_t TextReadSize = 256;

// The mode and the size-list choice are kept in their controls; these hold them on their way
// between a control and the store.
int StoredMode = 0;
int StoredChoice = 0;

const SettingRow DescriptionRows[] = {
    {"UnitsPerPixel", &UnitsPerPixel},
    {"Unit", TextSetting{&Unit, TextReadSize}},
    {"VertUnit", TextSetting{&VertUnit, TextReadSize}},
    {"ArrowText", TextSetting{&ArrowText, TextReadSize}},
    {"ArrowX", &ArrowX},
    {"ArrowY", &ArrowY},
    // A stored value that is no mode leaves the ring as it was: the mode it shows is applied
    // again.
    {"PixDepth", &StoredMode, &PnlProp, PROP_PIX_DEPTH, cb_PixDepth},
    {"PossibleWH", &StoredChoice, &PnlProp, PROP_POSSIBLE_WH, cb_PropDescription},
    {"Width", &Width, &PnlProp, PROP_WIDTH},
    {"Height", &Height, &PnlProp, PROP_HEIGHT},
    {"Skip", &Skip, &PnlProp, PROP_SKIP},
    {"Align32", &Align32},
    {"Swapped", &Swapped},
    {"UseScaling", &UseScaling},
    {"Signed", &Signed},
    {"Effect", &Effect},
};

}  // namespace

std::span<const SettingRow> FileDescriptionSettings()
{
    return DescriptionRows;
}

void ReadFileSettings()
{
    if (FileName.empty())
        return;
    const RegKeyPath key = FileSettingsKey(FileName);
    // Without a stored value the mode ring and the size list are set to 0, which neither holds:
    // they keep what they show, and their commits apply it again.
    StoredMode = StoredChoice = 0;
    ReadSettings(key, DescriptionRows);
    ShowSettings(DescriptionRows);
    ReadSettings(key, FileCornerSettings());
}

void WriteFileSettings(int pixDepth, int possibleWH)
{
    if (FileName.empty())
        return;
    StoredMode = pixDepth;
    StoredChoice = possibleWH;
    RegWriteBatch batch;  // the 16 values replace the store file once
    WriteSettings(FileSettingsKey(FileName), DescriptionRows);
}

namespace {
const CallbackEntry Rows[] = {
    {.name = "cb_Align", .ctrl = cb_PropDescription},
    {.name = "cb_Cancel", .ctrl = cb_Cancel},
    {.name = "cb_Effect", .ctrl = cb_PropDescription},
    {.name = "cb_Height", .ctrl = cb_PropDescription},
    {.name = "cb_OptionsUnit", .ctrl = cb_OptionsUnit},
    {.name = "cb_PixDepth", .ctrl = cb_PixDepth},
    {.name = "cb_PossibleWH", .ctrl = cb_PropDescription},
    {.name = "cb_PropOK", .ctrl = cb_PropOK},
    {.name = "cb_Scaling", .ctrl = cb_PropDescription},
    {.name = "cb_Signed", .ctrl = cb_PropDescription},
    {.name = "cb_Skip", .ctrl = cb_PropDescription},
    {.name = "cb_SkipF", .ctrl = cb_PropDescription},
    {.name = "cb_Swap", .ctrl = cb_PropDescription},
    {.name = "cb_Width", .ctrl = cb_PropDescription},
    {.name = "cbp_Properties", .panel = cbp_Properties},
};
}  // namespace
const CallbackTable PropertiesDialogCallbacks = MakeCallbackTable(Rows);
