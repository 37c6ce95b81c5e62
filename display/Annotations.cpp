// The annotations' options and state.

#include "display/Annotations.h"

int ScaleWidth = 40;
int ArrowColor = 0xFF0000;
int ArrowTextColor = 0xFFFF00;
int ArrowTextBackground = 0x000000;

std::string ArrowText;
int ArrowX = 0;
int ArrowY = 0;

int ProfileX[2] = {-1, -1};
int ProfileY[2] = {-1, -1};
const int ProfileColor = 0xFF0000;

void DrawScale() {}
void DrawArrow() {}
void DrawProfileLine() {}
