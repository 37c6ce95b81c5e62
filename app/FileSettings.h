#pragma once
// The settings kept per data file, under the key RegKey(RegPath, FileName): the reading
// description, the units and the arrow, which the image-properties dialog keeps there
// (PropertiesDialog.h), and the image's corners. The open command reads them back for any file
// of the same bare name (files of one name in different folders share them; "A.raw" and "a.raw"
// do not).

#include <span>
#include <string>

#include "app/Settings.h"

#include "platform/Registry.h"

// The key of a data file's settings.
RegKeyPath FileSettingsKey(const std::string &fileName);

// The image's corners, read after the description; the Grid dialog's OK writes them.
std::span<const SettingRow> FileCornerSettings();
