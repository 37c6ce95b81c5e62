#pragma once
// What the two dialogs that describe a raw file share (the image-properties dialog for the data
// file, the mapping dialog for the mapping file): a table with a row per control of the
// description, which both walk to show the description, to take a control's commit, and to
// give a control's help; the height a committed width gives, the pick of a size from the
// possible-size list, and OK's refusal of a description that reads past the end of its file.

#include <cstdint>
#include <span>
#include <variant>

#include "app/HelpBox.h"
#include "app/PossibleSizes.h"
#include "engine/RawLayout.h"

// What a control's commit does after it has taken the control's value into its variable.
enum class DescriptionCommit {
    Nothing,          // the variable alone changes (a switch that does not move a row)
    Size,             // the row size recomputed and the dialog shown
    HeightFromWidth,  // Size, and before the dialog is shown the height becomes the number of
                      // whole rows after the header (0 when the header reaches the end of the
                      // file), when rows have bytes
    SizePick,         // the pick of the possible-size list (the row has no variable)
    HelpOnly,         // a control that only shows (the footer): no commit is taken
};

// The variable a control edits: a part of the dialog's layout, or of the file next to it.
using DescriptionVariable = std::variant<std::monostate, uint32_t *, int *>;

struct DescriptionRow {
    int control;
    DescriptionVariable variable;
    Help help;
    DescriptionCommit commit;
    bool shown;  // shown from its variable whenever the dialog shows the description
};

struct RawDescription {
    const int *panel;  // the dialog's handle
    RawLayout *layout;
    SizeListState *sizes;  // the dialog's possible-size list
    int widthCtrl, heightCtrl, sizeListCtrl, fileSizeCtrl, footerCtrl;
    void (*show)();  // shows the whole description in the dialog
    std::span<const DescriptionRow> rows;
};

// The row of a control, or none.
const DescriptionRow *FindDescriptionRow(const RawDescription &d, int control);

// A control of the description had an event: its help on a right click, its commit on
// EVENT_COMMIT (by its row), nothing for the other events or a control without a row.
void DescriptionEvent(const RawDescription &d, int control, int event);

// The description changed: the row size recomputed, then the dialog shows it.
void RecomputeAndShow(const RawDescription &d);

// Shows every shown row's variable, the file's size and the footer (from the exact total, so
// negative when the description reaches past the end, never wrapped round 4 GiB), then
// rebuilds the possible-size list for the bytes after the header (GeneratePossibleSizes).
void ShowDescription(const RawDescription &d);

// The size list for `bytes` after the header: the count (CountUnits of the layout) into the
// dialog's SizeListState, the list rebuilt when the count or its rule changed.
void GeneratePossibleSizes(const RawDescription &d, int64_t bytes);

// OK's check: true when the description fits its file (FitsFile); otherwise the "Warning !"
// box says it would read past the end, and false.
bool DescriptionFitsOrWarn(const RawDescription &d);
