// Filling a dialog's possible-size list from the engine's pure count and labels.

#include "app/PossibleSizes.h"

#include "platform/UserInterface.h"

void FillPossibleSizeList(int panel, int control, const std::vector<PossibleSizeItem> &items)
{
    ClearListCtrl(panel, control);
    for (const PossibleSizeItem &item : items)
        InsertListItem(panel, control, -1, item.Label.c_str(), item.Value);
}

void RebuildPossibleSizeList(const RawLayout &layout, int64_t bytes, SizeListState &state,
                             int panel, int control)
{
    // The count is stored even when the list is not rebuilt, so state.units always holds the
    // latest count.
    state.units = CountUnits(layout, bytes);
    const int rule = PossibleListRule(layout.pixDepth, layout.align32);
    if (state.units == state.lastUnits && rule == state.lastRule)
        return;
    state.lastUnits = state.units;
    state.lastRule = rule;
    PossibleSizeList list = PossibleSizes(layout, state.units);
    // A MinSide of 0 means the list has no side bound, so the last non-zero bound is kept.
    if (list.MinSide != 0)
        state.minSide = list.MinSide;
    FillPossibleSizeList(panel, control, list.Items);
}
