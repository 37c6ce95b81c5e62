// The window ring.

#include "app/WindowRing.h"

int NextPanel(int)
{
    return 0;
}

int PreviousPanel(int)
{
    return 0;
}
