// The histogram stretch's options.

#include "display/HistogramStretch.h"

float StretchThreshold = 0.5f;
int StretchIgnore = 2;
