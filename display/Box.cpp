// The thumbnail frame's colour.

#include "display/Box.h"

int BoxColor = 0xFF0000;

void DisplayBox() {}
