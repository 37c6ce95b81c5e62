// The mapping dialog: its possible-size list; the rest of the dialog comes with the mapping file.

#include "app/MappingDialog.h"

#include "app/PossibleSizes.h"
#include "engine/Primes.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"

uint32_t SQmap = 0;
uint32_t LastSQmap = 0;
uint32_t MinSideMap = 0;

void GenerateWHmap(int64_t n)
{
    SQmap = CountMapUnits(n, MapPixDepth, MapAlign32);
    RebuildPossibleSizeList(SQmap, LastSQmap, MinSideMap, PnlMap, MAP_POSSIBLE_WH);
}

void UpdateMappingPanel() {}
