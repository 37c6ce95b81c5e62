// The state of the view, with its start values.

#include "display/ViewState.h"

int Zoom = 1;
int Resample = 0;
int Xcenter = 0;
int Ycenter = 0;
int Xmin = 0;
int Xmax = 0;
int Ymin = 0;
int Ymax = 0;
uint32_t ViewWidth = 0;
uint32_t ViewHeight = 0;
uint32_t ViewRowBytes = 0;
int NeedViewUpdate = 1;
int NeedThumbUpdate = 1;
int PicturesWithheld = 0;
std::string ViewMinMaxText;
