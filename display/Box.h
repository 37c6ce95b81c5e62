#pragma once

#include <cstdint>
// The viewed region: where the view lies in the file, kept inside the image, and its frame on
// the thumbnail.

extern int BoxColor;  // colour of the frame (0xFF0000 at start; a program setting)

// Places the view and shows where it lies; reads no file and builds no view.
//
// The viewed region is Zoom x ViewWidth file columns by Zoom x ViewHeight file rows, the view
// window's picture reduced 1:Zoom. On return:
//  - Xmin, Ymin are the first file column and row of the region, the point the view build reads
//    from; Xmax, Ymax are its last column and row, inclusive: Xmax = Xmin + Zoom x ViewWidth - 1
//    (for an empty view, ViewWidth 0, Xmax = Xmin). The region lies inside the image:
//    0 <= Xmin <= Xmax <= Width - 1, likewise vertically.
//  - Xcenter, Ycenter stay where the caller put them when the region fits there; otherwise they
//    are clamped, in one step, to the nearest centre at which it fits (Xmin = Xcenter - HalfW,
//    HalfW = (Zoom x ViewWidth) / 2).
//  - When the view is larger than the image at the current zoom, the zoom is lowered, with one
//    SetZoom, to the highest at which Zoom x ViewWidth <= Width and Zoom x ViewHeight <= Height.
//    Only when even zoom 1 does not fit is the view made smaller: ViewWidth (ViewHeight) becomes
//    Width (Height), and SizeView (display/View.h) sizes the view window, both canvases and the
//    view buffer to it; the windows are retitled for the new viewed size. No view is built.
//  - The bounds are shown in the control window, the thumbnail bitmap is drawn afresh on its
//    canvas and the region's frame over it in BoxColor, at the thumbnail's ratios ThumbRatioX
//    (columns) and ThumbRatioY (rows): a rectangle, or a line or a point when the region is at
//    most one thumbnail pixel high or wide.
// While the pictures are withheld (PicturesWithheld) the thumbnail canvas is only cleared:
// nothing is placed or drawn. With no image (Width or Height 0) only the thumbnail bitmap is drawn afresh, with no frame;
// the region, the zoom and the view stay. Without a thumbnail bitmap the frame is
// drawn over what the canvas holds; without thumbnail ratios (no thumbnail sized yet) no frame is
// drawn.
void DisplayBox();

// Lets the four bound numerics of the control window reach the image's last column and row
// (0 while there is no image), so that they can show every region DisplayBox places.
void ShowBoundRanges();

// Half the viewed region in file pixels across (viewSize ViewWidth) or down (ViewHeight):
// (Zoom x viewSize) >> 1, in 64 bits.
int64_t HalfRegion(uint32_t viewSize);

// The centre moved by `halves` half regions (negative: left or up), held within int: the move
// buttons and keys of the control and view windows.
int MovedCentre(int centre, int halves, uint32_t viewSize);
