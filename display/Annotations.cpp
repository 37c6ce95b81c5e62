// The annotations' options.

#include "display/Annotations.h"

int ScaleWidth = 40;
int ArrowColor = 0xFF0000;
int ArrowTextColor = 0xFFFF00;
int ArrowTextBackground = 0x000000;
