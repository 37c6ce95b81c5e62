#pragma once
// The mapping command and the mapping dialog: choosing the mapping file, describing it (its
// geometry, possible sizes, transform, missing colour, interpolation) and keeping that
// description per pair of data file and mapping file.

#include <cstdint>
#include <span>
#include <string>

#include "app/RawDescription.h"
#include "app/Settings.h"
#include "platform/UserInterface.h"

// Count of units in the mapping file's bytes after its header, the count of the previous
// GenerateWHmap call, and the side bound of the last rebuilt list.
extern uint32_t &SQmap;
extern uint32_t &LastSQmap;
extern uint32_t &MinSideMap;

// n = MapSize - MapSkip, taken in 64 bits; reads MapPixDepth and MapAlign32, sets SQmap and,
// when the count has changed, rebuilds the dialog's size list.
void GenerateWHmap(int64_t n);

// The dialog's description controls (app/RawDescription.h): width, height, header, footer,
// alignment, byte order, mirroring and the size list.
std::span<const DescriptionRow> MappingDescriptionRows();

// Writes the description into the dialog: the missing colour, the interpolation and the
// transform, then width, height, header skip, alignment, swapping and mirroring from their
// variables (typed edits not yet taken by OK are lost), the file's size and the footer (from
// the exact total, so negative when the description reaches past the end), and last the
// possible-size list (GenerateWHmap).
void UpdateMappingPanel();

// The mapping command (3D > Apply Mapping File...; the open command calls it with zeros). It first brings the
// view window's picture canvas to the front. With a mapping file open it closes it, removes the
// item's check mark and, when AutoUpdate is on, re-plots the 3D surface (without mapping
// colours). Otherwise, only while the 3D view is on: a file dialog ("*.raw;*.bin") starting in
// the folder of the last mapping file; a cancelled dialog leaves nothing open. The chosen file
// is opened read-only ("Could not read mapping file" on failure, nothing open), the item
// checked, the pair's settings read and the dialog shown as a modal popup.
void cbm_ApplyMapping(int menuBar, int menuItem, void *callbackData, int panel);

// The dialog's controls: each acts on EVENT_COMMIT, shows its help on EVENT_RIGHT_CLICK and
// ignores every other event; they address the mapping dialog whatever panel they are given.
int cb_MappingPixDepth(int panel, int control, int event, void *callbackData, int eventData1,
                       int eventData2);
// Every control of the description (cb_MappingWidth, cb_MappingHeight, cb_MappingSkip,
// cb_MappingSkipF, cb_MappingAlign, cb_MappingSwap, cb_MappingEffect and cb_MappingPossibleWH
// in the panel file): its row, found by the control, gives the help and the commit.
int cb_MapDescription(int panel, int control, int event, void *callbackData, int eventData1,
                      int eventData2);
int cb_MissingColor(int panel, int control, int event, void *callbackData, int eventData1,
                    int eventData2);
int cb_MappingTransform(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2);
int cb_MappingInterpolate(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);
// OK refuses a description whose exact total exceeds MapSize ("Warning !"), then takes the
// missing colour, the interpolation and the transform from their controls, stores the pair's
// settings, removes the dialog and re-plots the 3D surface while the 3D view is on.
int cb_MappingOK(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);
// Cancel removes the dialog; what the geometry controls committed stays, nothing is stored.
int cb_MappingCancel(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);

// The key of a pair's settings: RegPath, the data file's bare name, the mapping file's bare
// name, each name one component.
RegKeyPath MappingPairKey(const std::string &fileName, const std::string &mapFileName);

// The 14 values of a pair, in the order they are read and written: MapAlign32, MapSwapped,
// MapEffect, the four scales and two offsets; "MapPixDepth" into the depth ring, whose commit
// then runs (also when the value is missing); "MapPossibleWH" into the size list, whose commit
// then runs (likewise); then MapWidth, MapHeight and MapSkip, which override the list's pick.
std::span<const SettingRow> MappingPairSettings();

// Reads the pair's values for FileName and MapFileName (a missing value keeps its variable, or
// the control's choice).
void ReadMappingPairSettings();
// Writes the 14 values for FileName and MapFileName, the depth and the size-list choice as
// given (the dialog's ring and list).
void WriteMappingPairSettings(int mapPixDepth, int possibleWH);

extern const CallbackTable MappingDialogCallbacks;
