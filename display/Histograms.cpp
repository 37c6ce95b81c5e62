// The histogram stretch's options.

#include "display/Histograms.h"

float StretchThreshold = 0.5f;
int StretchIgnore = 2;
