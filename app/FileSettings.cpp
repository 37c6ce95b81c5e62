// Reading and writing the settings of one data file.

#include "app/FileSettings.h"

#include "app/PropertiesDialog.h"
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
    {"PossibleWH", &StoredChoice, &PnlProp, PROP_POSSIBLE_WH, cb_PossibleWH},
    {"Width", &Width, &PnlProp, PROP_WIDTH},
    {"Height", &Height, &PnlProp, PROP_HEIGHT},
    {"Skip", &Skip, &PnlProp, PROP_SKIP},
    {"Align32", &Align32},
    {"Swapped", &Swapped},
    {"UseScaling", &UseScaling},
    {"Signed", &Signed},
    {"Effect", &Effect},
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

std::span<const SettingRow> FileDescriptionSettings()
{
    return DescriptionRows;
}

std::span<const SettingRow> FileCornerSettings()
{
    return CornerRows;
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
    ReadSettings(key, CornerRows);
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
