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

// The 16 values of a file's description, in the order the open command reads them, which
// decides the result: the units and the arrow; "PixDepth" into the dialog's mode ring, which
// then commits (cb_PixDepth: the mode's sizes and switches); "PossibleWH" into the size list,
// which then commits (cb_PossibleWH: the picked width and height); then Width, Height and Skip,
// which override what the list set and are shown in the dialog; then Align32, Swapped,
// UseScaling, Signed and Effect. A missing value leaves its variable as it was (the previous
// file's value). OK writes the same 16 (WriteFileSettings).
std::span<const SettingRow> FileDescriptionSettings();

// The image's corners, read after the description; the Grid dialog's OK writes them.
std::span<const SettingRow> FileCornerSettings();

// Reads the description and then the corners stored for FileName, and shows the sizes in the
// dialog. Nothing happens while FileName is empty.
void ReadFileSettings();

// Writes the 16 values of the description under FileName's key, with the mode and the size-list
// choice as the dialog shows them. Nothing happens while FileName is empty.
void WriteFileSettings(int pixDepth, int possibleWH);
