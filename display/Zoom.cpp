// The user's description text for saved pictures.

#include "display/Zoom.h"

std::string TxtDescription;

void SetZoom(int) {}
