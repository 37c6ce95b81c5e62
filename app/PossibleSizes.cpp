// Filling a dialog's possible-size list from the engine's pure count and labels.

#include "app/PossibleSizes.h"

#include "platform/UserInterface.h"

void FillPossibleSizeList(int panel, int control, const std::vector<PossibleSizeItem> &items)
{
    ClearListCtrl(panel, control);
    for (const PossibleSizeItem &item : items)
        InsertListItem(panel, control, -1, item.Label.c_str(), item.Value);
}

void RebuildPossibleSizeList(uint32_t count, uint32_t &lastCount, uint32_t &minSide, int panel,
                             int control)
{
    if (count == lastCount)
        return;
    lastCount = count;
    PossibleSizeList list = ComputePossibleSizes(count);
    if (list.MinSide != 0)
        minSide = list.MinSide;
    FillPossibleSizeList(panel, control, list.Items);
}
