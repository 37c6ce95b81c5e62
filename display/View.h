#pragma once
// The view build: the viewed region read from the file (only when the view is stale), then
// its histograms, the histogram stretch, the filters, the picture and the overlays.

#include <cstddef>
#include <cstdint>

#include "geo/Grid.h"
#include "view3d/Mapping.h"

extern int
    AutoUpdate;  // rebuild the view at once after every change (0 at start; a program setting)

// The lowest and highest finite decoded file value met in the last view read (1e30 and -1e30
// when a read begins).
extern double ViewMin;
extern double ViewMax;

// How the view's buffers are allocated (realloc's shape); tests put a failing one here.
using ViewAllocator = void *(*)(void *block, std::size_t size);
extern ViewAllocator ViewRealloc;

// Makes ViewBits for the current ViewWidth x ViewHeight and ImgPixDepth, zero-filled, sets
// ViewRowBytes and marks the view stale. A failed allocation ends the program.
void AllocateViewBits();

// Sizes the view to the view window: ViewWidth and ViewHeight are the window's width less the
// picture canvas's left and its height less the canvas's top (never below 0), then SizeView.
// A window that SizeView cut to an image of no pixels along an axis, and that nobody has resized
// since, keeps the size asked before the cut: once the image and the zoom allow that size again,
// the view gets it and the window is set back to it, so a description of no pixels loses nothing
// once it is corrected. A window cut to an image that it still shows keeps its cut size: that is
// its present size, which the next layout starts from. Builds nothing: the view window's resize
// handler refreshes the view afterwards.
void ResizeView();

// Makes the view viewWidth x viewHeight view pixels, never more than the image at the current
// zoom: an axis where Zoom x size exceeds the image becomes image / Zoom, and the view window is
// set to that size plus the canvas's offset. Shows "View %ux%u pix" in the control window, gives
// both canvases the view's size at the window's origin, remakes ViewBits (the view is then
// stale) and renews the window titles, which give the viewed size. Builds nothing.
void SizeView(uint32_t viewWidth, uint32_t viewHeight);
// Where the view shows the image now, for the overlays.
ViewPlacement CurrentViewPlacement();

// The view build. Needs an open file and ViewBits; without either, or while the pictures are
// withheld (PicturesWithheld), it changes nothing.
void CreateView();
// Re-plots the 3D surface (DrawOgl) after renewing the window titles (SetZoom), which name the
// mapping file and the view's range, and draws the mapped view picture of its mapping pass
// (ShowMappedPicture); with the 3D view off it hides the 3D window first. Every re-plot but the
// Z box's goes through here. While the pictures are withheld it draws nothing.
void ReplotOgl();
// Outside a view build: draws the mapped view picture of a mapping pass (DrawMappedPicture) and,
// when there was a new one, the overlays over it again (RedrawOverlays).
void ShowMappedPicture(const MappingPass &pass);

// After a change of an overlay, without a rebuild: the pictures of the last view build are put
// back from memory, the view bitmap on the picture canvas (which is cleared first) and the mapped
// view picture, while there is one, on the mapped canvas; then every overlay is drawn over them
// in the build's order (DrawOverlays). Nothing is read from the file and no filter runs. Before
// the first build the overlays are drawn over what the canvases show. When the view has moved,
// zoomed or changed size since the last build, the overlays would not land on the file positions
// they stand for in that picture: the view is built again at its present placement instead
// (CreateView, whatever AutoUpdate says), or, while the view window is hidden, nothing is drawn
// and only the waypoint table is brought up to date (ShowWaypointTable).
void RedrawOverlays();
