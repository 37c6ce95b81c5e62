// The thumbnail frame's colour.

#include "display/Box.h"

int BoxColor = 0xFF0000;

// Stand-in until the frame and placement are built: draws nothing.
void DisplayBox() {}
