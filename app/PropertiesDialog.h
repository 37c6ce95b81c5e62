#pragma once
// The image-properties dialog: how the open raw file is to be read (pixel mode, width, height,
// header, alignment, byte order, scaling, signedness, mirroring), its units and its arrow.
// The geometry controls commit at once and recompute the row size, the footer and the possible
// sizes; the switches commit at once; the arrow is taken only by OK, which refuses a description
// that reads past the end of the file, and otherwise rebuilds the pictures and stores the
// description under the file's name (FileSettings.h gives the key), from where the open command
// reads it back. Cancel and the close box take nothing back; when the description they leave in
// force is not the one the pictures on show were made from (a file just opened, or committed
// edits), they make the pictures from it as OK does, storing nothing, or, when it reads past the
// end of the file, leave the thumbnail blank and build no view until one that fits is accepted.

#include <cstdint>
#include <span>

#include "app/RawDescription.h"
#include "app/Settings.h"
#include "platform/UserInterface.h"

// Count of units in the data file's bytes after the header (by the pixel mode), and the count
// of the previous GenerateWH call.
extern uint32_t &SQ;
extern uint32_t &LastSQ;
// The side bound of the last rebuilt list.
extern uint32_t &MinSide;

// n: the data file's byte count after its header, FileSize - Skip taken in 64 bits (negative
// when the header lies beyond the end). Sets SQ from FilePixDepth and Align32 and, when the
// count has changed, rebuilds the dialog's size list.
void GenerateWH(int64_t n);

// The dialog's description controls (app/RawDescription.h): width, height, header, footer,
// alignment, byte order, scaling, signedness, mirroring and the size list.
std::span<const DescriptionRow> PropertiesDescriptionRows();

// Shows the dialog as a modal popup. giveBackView: the view window was shown and has been
// hidden for the dialog (the properties command), so Cancel, Esc and the close box show it
// again; OK leaves it to the rebuild, and the open command's dialog gives nothing back.
void InstallPropertiesDialog(bool giveBackView);

// The pictures on show were made for another file (the open command): the dialog's end, by OK
// or by Cancel, makes them from the description in force.
void ForgetPicturedDescription();

// Shows the variables in the dialog (and the highest bounds in the control window) and
// refreshes the possible sizes.
void UpdateProperties();

// The 16 values of a file's description, in the order the open command reads them, which
// decides the result: the units and the arrow; "PixDepth" into the dialog's mode ring, which
// then commits (cb_PixDepth: the mode's sizes and switches); "PossibleWH" into the size list,
// which then commits (cb_PossibleWH: the picked width and height); then Width, Height and Skip,
// which override what the list set and are shown in the dialog; then Align32, Swapped,
// UseScaling, Signed and Effect. A missing value leaves its variable as it was (the previous
// file's value). OK writes the same 16 (WriteFileSettings).
std::span<const SettingRow> FileDescriptionSettings();

// Reads the description and then the corners stored for FileName, and shows the sizes in the
// dialog. Nothing happens while FileName is empty.
void ReadFileSettings();

// Writes the 16 values of the description under FileName's key, with the mode and the size-list
// choice as the dialog shows them. Nothing happens while FileName is empty.
void WriteFileSettings(int pixDepth, int possibleWH);

int cb_PixDepth(int panel, int control, int event, void *callbackData, int eventData1,
                int eventData2);
// Every control of the description (cb_Width, cb_Height, cb_Skip, cb_SkipF, cb_Align,
// cb_Swap, cb_Scaling, cb_Signed, cb_Effect and cb_PossibleWH in the panel file): its row,
// found by the control, gives the help on a right click and the commit.
int cb_PropDescription(int panel, int control, int event, void *callbackData, int eventData1,
                       int eventData2);
int cb_OptionsUnit(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
int cb_PropOK(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2);
int cb_Cancel(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2);
int cbp_Properties(int panel, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable PropertiesDialogCallbacks;
