// The view build.

#include "display/View.h"

int AutoUpdate = 0;
std::string ViewMinMaxText;

void CreateView() {}
