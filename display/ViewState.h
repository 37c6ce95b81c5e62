#pragma once
// The state of the view: its reduction, the viewed region of the file, the view's size and what
// must be rebuilt. Process-wide, from start-up to shut-down.

#include <cstdint>
#include <string>

extern int Zoom;      // file pixels per view pixel in each direction, 1..4096 (1 at start);
                      // written only by SetZoom (display/Zoom.h)
extern int Resample;  // 0: Skip (one sample per block), 1: Resample (the block's mean); 0 at start
extern int Xcenter;   // file column and row of the view's centre (0 at start)
extern int Ycenter;
extern int Xmin;  // the viewed region in file pixels, written only by DisplayBox
extern int Xmax;
extern int Ymin;
extern int Ymax;
extern uint32_t ViewWidth;  // size of the view canvases in view pixels (0 at start)
extern uint32_t ViewHeight;
extern uint32_t ViewRowBytes;  // (ViewWidth x ImgPixDepth) >> 3: view rows are never padded
extern int NeedViewUpdate;     // the view must be read from the file again (1 at start)
extern int NeedThumbUpdate;    // the thumbnail must be built again (1 at start)
// The description in force reads past the end of the open file (0 at start): the thumbnail is
// blank, no frame is drawn on it and no view is built until a description that fits is
// accepted.
extern int PicturesWithheld;

// "View Min/Max: " and the last view read's lowest and highest values, each followed by
// VertUnit, or "" (RGB, RGBA); set at every build (display/View.h), read by the 3D window's
// title (display/Zoom.h); at most 255 bytes.
extern std::string ViewMinMaxText;
