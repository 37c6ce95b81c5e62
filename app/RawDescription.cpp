// The description table the two raw-file dialogs share, and what its commits recompute.

#include "app/RawDescription.h"

#include "engine/Primes.h"
#include "platform/UserInterface.h"

namespace {

// Recomputes the row size with TotalSize, then sets the height to the number of whole rows after
// the header. For example, a 1000-byte file with a 100-byte header and 300-byte rows gives 900 /
// 300 = 3. When a row has no bytes, the height is left as it was, which also avoids dividing by
// zero. The new height goes into its control before the whole dialog is shown.
void CommitWidth(const RawDescription &d)
{
    RawLayout &l = *d.layout;
    TotalSize(l);
    if (l.rowBytes != 0) {
        // No bytes remain after a header that reaches the end of the file: no rows.
        l.height = l.skip >= l.fileSize ? 0 : (l.fileSize - l.skip) / l.rowBytes;
        SetCtrlVal(*d.panel, d.heightCtrl, l.height);
    }
    d.show();
}

// Takes the list's picked value. It does nothing when no units were counted or nothing is picked,
// so the division below never divides by zero. For example, 1200 units with a pick of 40 gives a
// height of 1200 / 40 = 30.
void PickSize(const RawDescription &d)
{
    uint32_t w = 0;
    GetCtrlVal(*d.panel, d.sizeListCtrl, &w);
    if (d.sizes->units == 0 || w == 0)
        return;
    RawLayout &l = *d.layout;
    // Aligned 8- and 24-bit lists count 4-byte words, not pixels.
    l.width = PossibleWidthPixels(w, l.pixDepth, l.align32);
    l.height = d.sizes->units / w;
    SetCtrlVal(*d.panel, d.widthCtrl, l.width);
    SetCtrlVal(*d.panel, d.heightCtrl, l.height);
    RecomputeAndShow(d);
}

}  // namespace

// Scans the rows in order and returns the first one whose control matches.
const DescriptionRow *FindDescriptionRow(const RawDescription &d, int control)
{
    for (const DescriptionRow &row : d.rows)
        if (row.control == control)
            return &row;
    return nullptr;
}

// Help comes first, so a right click never commits. HelpOnly rows return before their control is
// read. Rows holding std::monostate, such as the size list, take no value and go straight to their
// commit.
void DescriptionEvent(const RawDescription &d, int control, int event)
{
    const DescriptionRow *row = FindDescriptionRow(d, control);
    if (!row || ShowHelp(event, row->help) || event != EVENT_COMMIT)
        return;
    if (row->commit == DescriptionCommit::HelpOnly)
        return;
    if (uint32_t *const *v = std::get_if<uint32_t *>(&row->variable))
        GetCtrlVal(*d.panel, row->control, *v);
    else if (int *const *i = std::get_if<int *>(&row->variable))
        GetCtrlVal(*d.panel, row->control, *i);
    // DescriptionCommit::Nothing falls to the default case: only the variable changes.
    switch (row->commit) {
    case DescriptionCommit::Size:
        RecomputeAndShow(d);
        break;
    case DescriptionCommit::HeightFromWidth:
        CommitWidth(d);
        break;
    case DescriptionCommit::SizePick:
        PickSize(d);
        break;
    default:
        break;
    }
}

void RecomputeAndShow(const RawDescription &d)
{
    TotalSize(*d.layout);
    d.show();
}

// Rows marked as not shown, and rows without a variable, put nothing into the dialog.
void ShowDescription(const RawDescription &d)
{
    for (const DescriptionRow &row : d.rows) {
        if (!row.shown)
            continue;
        if (const auto *v = std::get_if<uint32_t *>(&row.variable))
            SetCtrlVal(*d.panel, row.control, **v);
        else if (const auto *i = std::get_if<int *>(&row.variable))
            SetCtrlVal(*d.panel, row.control, **i);
    }
    RawLayout &l = *d.layout;
    SetCtrlVal(*d.panel, d.fileSizeCtrl, l.fileSize);
    SetCtrlVal(*d.panel, d.footerCtrl, static_cast<double>(FooterBytes(l)));
    // The difference is taken in 64 bits, so a 150-byte header in a 100-byte file gives -50 rather
    // than a wrapped unsigned count.
    GeneratePossibleSizes(d, static_cast<int64_t>(l.fileSize) - static_cast<int64_t>(l.skip));
}

void GeneratePossibleSizes(const RawDescription &d, int64_t bytes)
{
    RebuildPossibleSizeList(*d.layout, bytes, *d.sizes, *d.panel, d.sizeListCtrl);
}

// FitsFile decides. The popup appears only on refusal, and the caller keeps the dialog open on
// false.
bool DescriptionFitsOrWarn(const RawDescription &d)
{
    if (FitsFile(*d.layout))
        return true;
    MessagePopup("Warning !",
                 "The width and height that you've set will try to read past the end of the "
                 "file !");
    return false;
}
