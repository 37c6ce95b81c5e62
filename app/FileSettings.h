#pragma once
// The settings kept per data file, under the key RegKey(RegPath, FileName): the reading
// description, the units and the arrow, written by the image-properties dialog's OK and read
// back by the open command for any file of the same bare name (files of one name in different
// folders share them; "A.raw" and "a.raw" do not).

#include <string>

#include "platform/Registry.h"

// The key of a data file's settings.
RegKeyPath FileSettingsKey(const std::string &fileName);

// Reads the stored values of the file named FileName, in their order: the units and the arrow;
// "PixDepth" into the dialog's mode ring, applied through its callback; "PossibleWH" into the
// size list, applied through its callback; Width, Height, Skip (then shown); Align32, Swapped,
// UseScaling, Signed, Effect; the image corners. A missing value leaves its variable as it was
// (the previous file's value). Afterwards every switch that the shown mode does not let the user
// change is forced back to the mode's value. Nothing happens while FileName is empty.
void ReadFileSettings();

// Writes the 16 values of the description under FileName's key, with the mode and the size-list
// choice as the dialog shows them. Nothing happens while FileName is empty.
void WriteFileSettings(int pixDepth, int possibleWH);
