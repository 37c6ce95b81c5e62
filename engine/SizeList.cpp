/*
 * Fills a list control afresh: cleared first, then each item appended with its label and value.
 */
#include "engine/Primes.h"

#include "platform/UserInterface.h"

void FillPossibleSizeList(int panel, int control, const std::vector<PossibleSizeItem> &items)
{
    ClearListCtrl(panel, control);
    for (const PossibleSizeItem &item : items)
        InsertListItem(panel, control, -1, item.Label.c_str(), item.Value);
}
