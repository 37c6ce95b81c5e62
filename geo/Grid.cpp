// The image corners, the grid switches and colours; the grid itself comes later.

#include "geo/Grid.h"

double UpLeftX = 0.0, UpLeftY = 0.0, LowRightX = 0.0, LowRightY = 0.0;
int DoGrid = 0;
int DoGridLabel = 0;
int GridColor = 0x00FF00;
int GridBcgColor = 0x808080;

// Not built yet: the grid comes later; until then these do nothing.
void DrawGridOverlay() {}
void SetGridClick(int, int, double *lat, double *lon)
{
    if (lat)
        *lat = 0.0;
    if (lon)
        *lon = 0.0;
}
