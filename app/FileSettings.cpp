// Reading and writing the settings of one data file.

#include "app/FileSettings.h"

#include <cstdint>

#include "app/Settings.h"
#include "display/Annotations.h"
#include "display/Units.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// Texts are read into buffers of 256 bytes, the terminator included: the dialog keeps its texts
// to 255 bytes, and every text it stores comes back.
constexpr std::size_t TextReadSize = 256;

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

std::span<const SettingRow> FileUnitSettings()
{
    return UnitRows;
}

std::span<const SettingRow> FileSizeSettings()
{
    return SizeRows;
}

std::span<const SettingRow> FileSwitchSettings()
{
    return SwitchRows;
}

std::span<const SettingRow> FileCornerSettings()
{
    return CornerRows;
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
    RegWriteBatch batch;  // the 16 values replace the store file once
    WriteSettings(FileSettingsKey(FileName), rows);
}
