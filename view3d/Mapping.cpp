// The mapping file's description and colour settings.

#include "view3d/Mapping.h"

int MapFile = NoMapFile;
char MapPathName[260] = "";
char MapFileName[260] = "";
uint32_t MapSize = 0;
uint32_t MapRowBytes = 0;
int MapPixDepth = 8;
uint32_t MapWidth = 0;
uint32_t MapHeight = 0;
uint32_t MapSkip = 0;
int MapAlign32 = 0;
int MapSwapped = 0;
int InterpolateColors = 0;
int MapEffect = 0;
int MissingColor = 0x404040;
double MapXXScale = 1.0;
double MapXYScale = 0.0;
double MapYXScale = 1.0;
double MapYYScale = 1.0;
double MapXOffset = 0.0;
double MapYOffset = 0.0;
