#include "engine/Panels.h"

int PnlProp = 0;
int PnlMap = 0;
