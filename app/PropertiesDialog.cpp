// The image-properties dialog: its possible-size list.

#include "app/PropertiesDialog.h"

#include "app/PossibleSizes.h"
#include "engine/Geometry.h"
#include "engine/Primes.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

uint32_t SQ = 0;
uint32_t LastSQ = 0;
uint32_t MinSide = 0;

void GenerateWH(int64_t n)
{
    SQ = CountUnits(n, FilePixDepth, Align32);
    RebuildPossibleSizeList(SQ, LastSQ, MinSide, PnlProp, PROP_POSSIBLE_WH);
}
