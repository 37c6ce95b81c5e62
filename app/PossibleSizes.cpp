// Filling a dialog's possible-size list from the engine's pure count and labels.

#include "app/PossibleSizes.h"

#include "platform/UserInterface.h"

void FillPossibleSizeList(int panel, int control, const std::vector<PossibleSizeItem> &items)
{
    ClearListCtrl(panel, control);
    for (const PossibleSizeItem &item : items)
        InsertListItem(panel, control, -1, item.Label.c_str(), item.Value);
}

void RebuildPossibleSizeList(uint32_t count, int pixDepth, int align32, uint32_t &lastCount,
                             int &lastRule, uint32_t &minSide, int panel, int control)
{
    const int rule = PossibleWidthRule(pixDepth, align32);
    if (count == lastCount && rule == lastRule)
        return;
    lastCount = count;
    lastRule = rule;
    PossibleSizeList list = ComputePossibleSizes(count, pixDepth, align32);
    if (list.MinSide != 0)
        minSide = list.MinSide;
    FillPossibleSizeList(panel, control, list.Items);
}
