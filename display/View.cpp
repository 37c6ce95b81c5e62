// The view build's options.

#include "display/View.h"

int AutoUpdate = 0;
