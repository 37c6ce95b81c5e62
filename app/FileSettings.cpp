// The key of one data file's settings, and the image's corners kept there.

#include "app/FileSettings.h"

#include "geo/Grid.h"

namespace {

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

std::span<const SettingRow> FileCornerSettings()
{
    return CornerRows;
}
