#pragma once
// The settings kept per data file, under the key RegKey(RegPath, FileName): the reading
// description, the units and the arrow, written by the image-properties dialog's OK and read
// back by the open command for any file of the same bare name (files of one name in different
// folders share them; "A.raw" and "a.raw" do not).

#include <span>
#include <string>

#include "app/Settings.h"

#include "platform/Registry.h"

// The key of a data file's settings.
RegKeyPath FileSettingsKey(const std::string &fileName);

// The stored values in the groups the open command reads them in: the units and the arrow;
// then (read by the open command itself, through the dialog's mode ring and size list)
// "PixDepth" and "PossibleWH"; then Width, Height and Skip, shown in the dialog; then Align32,
// Swapped, UseScaling, Signed and Effect; then the image corners. A missing value leaves its
// variable as it was (the previous file's value).
std::span<const SettingRow> FileUnitSettings();
std::span<const SettingRow> FileSizeSettings();
std::span<const SettingRow> FileSwitchSettings();
std::span<const SettingRow> FileCornerSettings();

// Writes the 16 values of the description under FileName's key, with the mode and the size-list
// choice as the dialog shows them. Nothing happens while FileName is empty.
void WriteFileSettings(int pixDepth, int possibleWH);
