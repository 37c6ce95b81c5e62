#pragma once
// The geographic grid: the loaded map projection and the image's corners, which tie image pixels
// to latitude/longitude; the latitude/longitude of a click and its readout's text; what the grid
// overlay of parallels and meridians draws over the view (its labels: geo/GridLabels.h). The
// overlay is drawn by display/Overlays, the readout shown by the control window.
//
// Image pixels are columns from the image's left edge and rows from its top edge, as displayed; a
// pixel (c, r) stands for its upper-left corner. Map x grows to the east and map y to the north,
// in the units of the projection's conversions. The corners hold the map x of the image's left
// and right edges and the map y of its top and bottom edges *negated*, as they are stored per data
// file:
//   image to map: x = c (LowRightX - UpLeftX) / Width + UpLeftX,
//                 y = (-r) (LowRightY - UpLeftY) / Height - UpLeftY
//   map to image: c = (x - UpLeftX) / (LowRightX - UpLeftX) x Width,
//                 r = (-y - UpLeftY) / (LowRightY - UpLeftY) x Height
// The grid is active while a projection is loaded and both corner pairs differ (a NaN corner
// counts as equal). A conversion counts only when it succeeds with both results finite.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/UserInterface.h"
#include "projection/mapx.h"

// The grid's state lives in one place in geo/Grid.cpp, where each start value is written once;
// ResetGrid puts every one of them back. The names below are that state's parts.

// The image corners in map units, Y negated (0.0 at start; the open command reads them per data
// file, the Grid dialog's OK sets and stores them).
extern double &UpLeftX, &UpLeftY, &LowRightX, &LowRightY;

// How the grid is drawn (degrees): parallels every LatInterval within LatMin..LatMax, meridians
// every LonInterval within LonMin..LonMax; parallels are labelled near the longitude LonPref,
// meridians near the latitude LatPref. Stored per projection file by the Grid dialog.
extern double &LatInterval;  // StartLatInterval at start, and so on
extern double &LonInterval;
extern double &LatMin;
extern double &LonMin;
extern double &LatMax;
extern double &LonMax;
extern double &LatPref;
extern double &LonPref;
inline constexpr double StartLatInterval = 5.0, StartLonInterval = 20.0;
inline constexpr double StartLatMin = -89.0, StartLonMin = -180.0;
inline constexpr double StartLatMax = 89.0, StartLonMax = 180.0;
inline constexpr double StartLatPref = 0.0, StartLonPref = 45.0;
extern int &DoGrid;        // draw the lines (0 at start; not stored)
extern int &DoGridLabel;   // draw the labels (0 at start; not stored)
extern int &GridColor;     // lines and label text, 0x00FF00 at start (a program setting)
extern int &GridBcgColor;  // behind the label text, 0x808080 at start (a program setting)
// The bare name of the projection file chosen last ("" at start; it names the projection's
// stored settings) and its full path.
extern std::string &GridFileName;
extern std::string &GridPathName;

// No position: the image pixel or view point (-1, -1).
inline constexpr Point NoPoint{-1, -1};
inline bool IsNoPoint(Point p)
{
    return p.x == NoPoint.x && p.y == NoPoint.y;
}

// Where the view shows the image, as the overlays need it: the file column and row at the view's
// left and top edges, file pixels per view pixel, and the view canvases' size in view pixels.
// Image position (c, r) lies at view pixel ((c - xmin) / zoom, (r - ymin) / zoom).
struct ViewPlacement {
    int xmin = 0, ymin = 0;
    int zoom = 1;
    uint32_t width = 0, height = 0;
};

// No projection, and every part of the grid's state above (and the announcement of cuts) back
// at its start value.
void ResetGrid();

// ---------------------------------------------------------------------------------------
// The projection

// 1 while a projection is loaded.
int GridLoaded();
// Releases the loaded projection (if any) and reads the description file at `path` (also found
// along PATHMPP); no projection is loaded when it cannot be read (the reasons go to stderr).
void LoadGridMap(const std::string &path);
// Releases the loaded projection; none is loaded afterwards.
void UnloadGridMap();
// Makes `map` the loaded projection (the grid owns it from now on), releasing the previous one.
void SetGridMap(mapx_handle map);

// ---------------------------------------------------------------------------------------
// Positions

// 1 when the grid is active (a projection is loaded and the corners differ), else 0.
int UsingGrid();

// The map position of image pixel (c, r) by the corner mapping.
void ImageToMap(int c, int r, double *x, double *y);
// The fractional image position of map position (x, y) by the corner mapping.
void MapToImage(double x, double y, double *c, double *r);

// The readout of a position: "Click: " and, for the latitude and then the longitude, whole
// degrees, two-digit minutes and two-digit seconds, each truncated, and the hemisphere letter
// (N only above 0, E only above 0): "Click: 45°30'00"N 73°15'00"W".
std::string LatLonReadout(double lat, double lon);

// Where a click at an image pixel lies: `active` while the grid is; then `valid` unless the
// projection refuses the pixel, with its position in decimal degrees (0.0 without one).
struct GridClick {
    bool active = false, valid = false;
    double lat = 0.0, lon = 0.0;
};
GridClick GridClickAt(int px, int py);
// The readout's text for an active click: its LatLonReadout, or "Click: Invalid lat/lon" when
// the projection refused it. (The control window shows it: app/ControlWindow's SetGridClick.)
std::string GridClickReadout(const GridClick &click);

// The image pixel of a latitude/longitude (truncated toward zero, not clamped to the image), or
// NoPoint when the grid is not active, the projection refuses the position, or the pixel is not
// finite or lies outside the int range.
void GetGridPos(double lat, double lon, int *px, int *py);

// ---------------------------------------------------------------------------------------
// The overlay

// What the overlay draws (display/Overlays' DrawGridOverlay draws it on the view canvases): the
// grid lines (DoGrid) and their labels (DoGridLabel, geo/GridLabels.h). Nothing is drawn without
// a projection or with both switches off; corners that make the grid inactive are an error the
// drawing reports once, switching lines and labels off. An interval that is not finite or not
// positive draws nothing; the number of lines, samples and label candidates is bounded. A grid
// that would pass a bound is too fine: neither its lines nor its labels are drawn, and the first
// such drawing after AnnounceGridCuts says so in a message box (GridCutsText) that names the
// interval to raise. That is decided from the intervals and limits before anything is projected.

// Has the next drawing that a bound cuts say so, once: called when the grid settings change (the
// Grid dialog's OK, the settings of a newly chosen projection). With false, no drawing says so
// until the next call.
void AnnounceGridCuts(bool due = true);
// Whether a drawing that a bound cut is to say so; true once per AnnounceGridCuts.
bool TakeGridCutsAnnouncement();

// The bounds of one overlay drawing: far above what the default grid needs (35 + 18 lines,
// 12,761 samples; at most 18 and 36 label candidates within the limits per line), and above what
// a grid of the whole globe every quarter of a degree needs (713 + 1440 lines, 20.5 million
// samples, 2 million label candidates), so that no grid a person can read is cut. The label
// candidates count those within the lines' limits that the searches could try.
inline constexpr int MaxGridLines = 10000;             // per family
inline constexpr long MaxGridSamples = 32000000;       // per drawing, both families
inline constexpr long MaxLabelProjections = 32000000;  // per drawing

// What a bound would leave out of a drawing, and which intervals would bring it back.
struct GridCuts {
    bool lines = false, labels = false;
    bool latInterval = false, lonInterval = false;  // the intervals to raise
};
// The message that says the grid is too fine and which interval to raise (now LatInterval,
// LonInterval).
std::string GridCutsText(const GridCuts &cuts);

// Marks `cuts` when the lines would pass a bound (MaxGridLines in a family, MaxGridSamples),
// from the intervals and limits alone.
void GridLineCuts(GridCuts &cuts);

// The grid lines in view pixels: every parallel, south to north, sampled every tenth of the
// longitude interval, then every meridian, west to east (the last one, 180 degrees by default,
// left out), sampled every tenth of the latitude interval; each line handed over as its segments
// in order, from one sample to the next. A refused sample is passed over (the segment then
// bridges it); a sample beyond twice the view's size from its top-left corner breaks the line.
// None when GridLineCuts marks a cut.
void GridLineSegments(const ViewPlacement &view,
                      const std::function<void(Point from, Point to)> &segment);

// For the bounds of the overlay's parts (GridLineCuts, geo/GridLabels' GridLabelCuts): whether a
// drawing whose every parallel costs perParallel and every meridian perMeridian passes a bound,
// MaxGridLines in a family or `bound` in all, counted from the intervals and limits alone. When
// it does, the intervals to raise are marked in cuts: that of each family past MaxGridLines, or
// both when neither family is.
bool GridFamiliesCut(double perParallel, double perMeridian, double bound, GridCuts &cuts);

// For the overlay's own parts (geo/GridLabels.cpp): the view position of a latitude/longitude
// through the projection and the corners, unrounded; false when the projection refuses it.
bool GridViewPosition(double lat, double lon, const ViewPlacement &view, double *vx, double *vy);
// Whether an interval can space lines: finite and positive.
bool UsableInterval(double interval);
// The values of the lines of one family: the multiples of `interval` from the first at or above
// `min` up to the last at or below `max` (that one itself only when `lastIncluded`), by repeated
// addition; none for an interval that cannot space lines; at most MaxGridLines, and no more once
// adding the interval no longer changes the value. *cut (when given) tells whether either of
// these two ends left lines out.
std::vector<double> GridLines(double min, double max, double interval, bool lastIncluded,
                              bool *cut = nullptr);
