#pragma once
// The 3D elevation view: the elevation grid that the view build fills with the file's raw
// samples, and its surface on the 3D plot control of the 3D window (OglPanel, OglCtrl; the
// window itself is shown and hidden by the floors above).
//
// While the 3D view is on, every view build that re-reads the view region announces the view
// it reads (SetOglViewFrame) and hands each sample to AddToOgl, which keeps the stored bytes,
// byte-reversed when the file's samples are swapped, in a grid of one element per view pixel.
// After the filters the view build renews the window titles and calls DrawOgl, which plots
// the grid as a surface with the file's own element type, in the view's proportions and the
// options' Z box, and carries the user's plot settings over from the previous surface.
//
// The grid keeps the size, the element type and the view of the build that filled it; a
// re-plot uses those, so that a re-plot after the view window changed size without a new
// read (AutoUpdate off) still plots what the grid holds. Nothing is plotted until a build
// has filled it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "view3d/Mapping.h"

// The 3D view's state lives in one place in view3d/OglView.cpp, where each start value is
// written once; ResetOglView puts every one of them back. The names below are its parts.
extern int &OglPanel;     // the panel of the 3D plot control, given with OglCtrl (0: none)
extern int &OglCtrl;      // handle of the 3D plot control of the 3D window (0: none)
extern int &DoOgl;        // the 3D elevation view is on (0 at start)
extern int &OglPossible;  // the pixel mode allows the 3D view (1 at start)
extern float &ZBox;       // height of the 3D plot box, percent (10 at start; a program setting)
extern int &OglPlot;      // handle of the surface now in the 3D control (0: none)
extern double &LastZBox;  // the ZBox that SetZBox applied last (0 at start)

// No 3D control, the settings above, the elevation grid and what the re-plots remember back at
// their start values (the control itself is the caller's to discard).
void ResetOglView();

// The view a build reads: its size in view pixels and the file pixel of its top-left corner
// with the zoom, so view pixel (i, j) stands for file pixel (xmin + zoom i, ymin + zoom j).
struct OglViewFrame {
    uint32_t width = 0, height = 0;
    int xmin = 0, ymin = 0, zoom = 1;
};

// The most points a surface is built from. Each point costs the surface about 370 bytes once
// drawn with Mesa's software renderer: about 30 in our heights and the graph's points, the rest
// in the graph's copy, meshes and buffers and in the renderer's sorted triangles, which it keeps
// between frames (more for a rough surface). This keeps a surface near 400 MB; a larger view
// gives a grid reduced evenly to at most this many points.
inline constexpr uint64_t MaxSurfacePoints = 1024 * 1024;

// The grid points of a view of width x height pixels: columns x rows points, at most
// MaxSurfacePoints; the view's first and last column and row always among them, the others
// spread evenly between (column i at view column round(i x spacing), row j likewise), with
// the same spacing along both sides as far as the sides allow. One point per view pixel
// (spacing 1) for a view of at most MaxSurfacePoints pixels.
struct OglGridPlan {
    uint32_t columns = 0, rows = 0;
    double xSpacing = 1, ySpacing = 1;
    bool Reduced(uint32_t width, uint32_t height) const
    {
        return columns != width || rows != height;
    }
};
OglGridPlan PlanOglGrid(uint32_t width, uint32_t height);

// What the grid holds: its elements (width x height of depth / 8 bytes, row-major, not
// padded), the element type code of what was stored (-1 before anything was), whether a
// build has stored samples in it, and that build's view. For a view larger than
// MaxSurfacePoints the grid holds the points of PlanOglGrid only (width and height are then
// its columns and rows, the view's size is the frame's).
struct OglGrid {
    std::vector<unsigned char> data;
    uint32_t width = 0, height = 0;
    int depth = 0;
    int type = -1;
    bool filled = false;
    OglViewFrame frame;
    OglGridPlan plan;
};
const OglGrid &OglElevationGrid();

// Announced by the view build before it hands over the samples of a read.
void SetOglViewFrame(const OglViewFrame &frame);

// The element type code (the platform's data-type codes, VAL_CHAR ... VAL_UNSIGNED_CHAR) of
// samples of filePixDepth bits: 8 bits 0 signed or 8 unsigned, 16 bits 2 or 6, 32 bits 1 or 7
// for integer grey (imgPixDepth + fromFloat 8) and 3 for floats (sum 9), 64 bits 4; -1 for
// samples the 3D view cannot show (24 bits, RGBA, any other depth).
int OglElementType(int filePixDepth, int imgPixDepth, int fromFloat, int isSigned);

// The plot area of a view of width x height: X start and size, Y start and size, centred on 0,
// sides in the view's proportions and their product 1.
struct OglPlotArea {
    double xStart, xSize, yStart, ySize;
};
OglPlotArea OglProportions(uint32_t width, uint32_t height);

// The control's fixed look (axis names, Z box from ZBox); LastZBox stays.
void SetOglControlAttributes();
// Applies ZBox when it differs from LastZBox, and then re-plots while the 3D view is on;
// returns that re-plot's mapping pass (none without one).
MappingPass SetZBox();
// Stores one sample of FilePixDepth / 8 bytes for view column x and row y of the view
// announced last, when that pixel is a point of the grid; a 24-bit sample (or a depth of none
// of 8, 16, 32, 64 bits) stores nothing and switches the 3D view off, an RGBA sample stores
// nothing.
void AddToOgl(const void *sample, int x, int y);
// Re-plots the surface from the grid. The window titles, made on the floor above, are renewed
// by the caller first, which also hides the 3D window when the 3D view is off and draws the
// mapped view picture from the pass returned (display's ReplotOgl). While a mapping file is open
// and the grid holds a build's samples, the re-plot runs the mapping pass over the grid's view
// (MappingColors) and colours the surface with it; the pass is returned, none without one. The
// surface spans the view in view pixels whatever the grid's reduction; the first surface made
// from a reduced grid says so once in a message box titled "3D View" (OglReducedText).
MappingPass DrawOgl();
// The message for a view of width x height pixels whose surface is made of the plan's points.
std::string OglReducedText(uint32_t width, uint32_t height, const OglGridPlan &plan);
