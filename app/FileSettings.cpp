// Reading and writing the settings of one data file.

#include "app/FileSettings.h"

#include <cstdint>

#include "app/PropertiesDialog.h"
#include "app/Settings.h"
#include "display/Annotations.h"
#include "display/Units.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "geo/Grid.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// Texts are read into buffers of 255 bytes: a stored text of 255 bytes or more is not taken.
constexpr std::size_t TextReadSize = 255;

const SettingRow UnitRows[] = {
    {"UnitsPerPixel", &UnitsPerPixel},
    {"Unit", TextSetting{&Unit, TextReadSize}},
    {"VertUnit", TextSetting{&VertUnit, TextReadSize}},
    {"ArrowText", TextSetting{&ArrowText, TextReadSize}},
    {"ArrowX", &ArrowX},
    {"ArrowY", &ArrowY},
};

const SettingRow SizeRows[] = {
    {"Width", &Width, &PnlProp, PROP_WIDTH},
    {"Height", &Height, &PnlProp, PROP_HEIGHT},
    {"Skip", &Skip, &PnlProp, PROP_SKIP},
};

const SettingRow SwitchRows[] = {
    {"Align32", &Align32}, {"Swapped", &Swapped}, {"UseScaling", &UseScaling},
    {"Signed", &Signed},   {"Effect", &Effect},
};

const SettingRow CornerRows[] = {
    {"UpLeftX", &UpLeftX},
    {"UpLeftY", &UpLeftY},
    {"LowRightX", &LowRightX},
    {"LowRightY", &LowRightY},
};

}  // namespace

RegKeyPath FileSettingsKey(const std::string &fileName)
{
    return RegKey(RegKeyPath(RegPath), fileName);
}

void ReadFileSettings()
{
    if (FileName.empty())
        return;
    const RegKeyPath key = FileSettingsKey(FileName);
    ReadSettings(key, UnitRows);

    int mode = 0;
    WT_RegReadULong(HKEY_CURRENT_USER, key, "PixDepth", &mode, 1);
    // A value that is no mode leaves the ring as it was: the mode it shows is applied again.
    SetCtrlVal(PnlProp, PROP_PIX_DEPTH, mode);
    cb_PixDepth(PnlProp, PROP_PIX_DEPTH, EVENT_COMMIT, nullptr, 0, 0);

    int possible = 0;
    WT_RegReadULong(HKEY_CURRENT_USER, key, "PossibleWH", &possible, 1);
    SetCtrlVal(PnlProp, PROP_POSSIBLE_WH, possible);
    cb_PossibleWH(PnlProp, PROP_POSSIBLE_WH, EVENT_COMMIT, nullptr, 0, 0);

    ReadSettings(key, SizeRows);
    ShowSettings(SizeRows);
    ReadSettings(key, SwitchRows);
    ReadSettings(key, CornerRows);

    // The stored switches are read after the mode and may contradict it (a swapped 1-byte
    // sample, a signed RGB pixel): the mode has the last word.
    int shown = 0;
    GetCtrlVal(PnlProp, PROP_PIX_DEPTH, &shown);
    EnforcePixelMode(shown);
}

void WriteFileSettings(int pixDepth, int possibleWH)
{
    if (FileName.empty())
        return;
    const SettingRow rows[] = {
        {"UnitsPerPixel", &UnitsPerPixel},
        {"Unit", TextSetting{&Unit, 0}},
        {"VertUnit", TextSetting{&VertUnit, 0}},
        {"ArrowX", &ArrowX},
        {"ArrowY", &ArrowY},
        {"ArrowText", TextSetting{&ArrowText, 0}},
        {"Align32", &Align32},
        {"Swapped", &Swapped},
        {"UseScaling", &UseScaling},
        {"Signed", &Signed},
        {"Effect", &Effect},
        {"PixDepth", &pixDepth},
        {"PossibleWH", &possibleWH},
        {"Width", &Width},
        {"Height", &Height},
        {"Skip", &Skip},
    };
    WriteSettings(FileSettingsKey(FileName), rows);
}
