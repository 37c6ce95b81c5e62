#pragma once
// The 3D plot control: a placeholder control of a panel turned into a 3D surface plot, drawn
// with OpenGL.
//
// The control is addressed by its panel and its control id: OGLConvertCtrl returns the id of
// the control it converted, so the picture calls of the user-interface layer (PrintCtrl,
// GetCtrlBitmap, GetCtrlDisplayBitmap, the panel savers) accept the same handle. Its picture
// is the rendering at the rendering rectangle's size, 32 bits per pixel, no mask.
//
// The rendering's memory grows with its size (about 25 bytes a pixel): a rendering rectangle
// of more than OglMaxRenderPixels pixels, or with a side longer than OglMaxRenderSide, is
// rendered at the largest size within both bounds in the rectangle's proportions, from the
// rectangle's top-left corner (where a window larger than the screen is seen), and the picture
// has that size.
//
// The control keeps its attributes and its surfaces without OpenGL; it makes its OpenGL
// window only when it is first shown or drawn and a context can be made (OGLCheckContext).
// Without one it draws nothing and its picture is empty.
//
// Surfaces ("plots") are uniform grids of heights, one per element of a typed array, row-major;
// each plot has a handle (> 0) and attributes of its own. Not-a-number and infinite heights
// leave holes and stay out of the height range; a constant surface lies flat in the middle
// of the box.
//
// Input on the control: moving the mouse with the left button held turns the surface; with
// Ctrl held it zooms, with Shift held it pans; a left click without a move picks a point
// (when picking is on); a right click opens the properties dialog (OGLPropertiesPopup). Key
// presses go to the panel's key handling, as on any other control.
//
// Every call with a panel or control that is not a 3D control (a handle of 0, a discarded
// control) does nothing and returns OGLE_NotOglControl.

#include "platform/UserInterface.h"

inline constexpr int OglMaxRenderSide = 4096;
inline constexpr long long OglMaxRenderPixels = 4096LL * 2048;

// ---------------------------------------------------------------------------------------
// Errors

inline constexpr int OGLE_NoError = 0;
inline constexpr int OGLE_NotPlaceholder = -101;  // the control cannot be converted
inline constexpr int OGLE_NotOglControl = -102;   // no 3D control there
inline constexpr int OGLE_NoContext = -103;       // no OpenGL context on this display
inline constexpr int OGLE_BadPlot = -104;         // no such surface
inline constexpr int OGLE_BadAttribute = -105;    // unknown attribute
inline constexpr int OGLE_BadValue = -106;        // a value the attribute does not take
inline constexpr int OGLE_BadData = -107;         // grid size or element type refused
inline constexpr int OGLE_OutOfMemory = -108;

// ---------------------------------------------------------------------------------------
// Control attributes (OGLSetCtrlAttribute / OGLGetCtrlAttribute)

inline constexpr int OGLATTR_RENDER_LEFT = 10010;    // int: rendering rectangle in the panel
inline constexpr int OGLATTR_RENDER_TOP = 10011;     // int
inline constexpr int OGLATTR_RENDER_WIDTH = 10012;   // int
inline constexpr int OGLATTR_RENDER_HEIGHT = 10013;  // int
inline constexpr int OGLATTR_PROJECTION = 10030;     // int: 1 orthographic, 2 perspective
inline constexpr int OGLATTR_LIGHTING = 10031;       // int 0/1: lit (1) or flat colours (0)
inline constexpr int OGLATTR_VIEW_DISTANCE = 10034;  // double: camera distance, box sizes (0.5..20)
inline constexpr int OGLATTR_VIEW_AZIMUTH = 10040;   // double degrees, -180..180: turn about Z
inline constexpr int OGLATTR_VIEW_ELEVATION = 10041;  // double degrees, -90..90: height of the eye
inline constexpr int OGLATTR_PAN_X = 10042;           // double: view centre moved, box sizes
inline constexpr int OGLATTR_PAN_Y = 10043;           // double
inline constexpr int OGLATTR_GRID_VISIBLE = 10051;    // int 0/1: grid lines on the box walls
inline constexpr int OGLATTR_BOX_VISIBLE = 10052;     // int 0/1: the box's walls
inline constexpr int OGLATTR_LABELS_VISIBLE = 10053;  // int 0/1: axis numbers and names
inline constexpr int OGLATTR_AXIS_SEGMENTS = 10057;   // double: grid divisions per axis (1..20)
inline constexpr int OGLATTR_AMBIENT_LIGHT = 10061;   // double 0..1: light from all sides
// The plot area, in box units: its start and size along X, Y and Z (doubles). The sizes give
// the box its proportions (a Z size of 0 a flat box); the box is drawn centred in the view,
// whatever the starts, which are kept as given.
inline constexpr int OGLATTR_PLOTAREA_X_START = 10070;
inline constexpr int OGLATTR_PLOTAREA_X_SIZE = 10071;  // > 0
inline constexpr int OGLATTR_PLOTAREA_Y_START = 10072;
inline constexpr int OGLATTR_PLOTAREA_Y_SIZE = 10073;  // > 0
inline constexpr int OGLATTR_PLOTAREA_Z_START = 10074;
inline constexpr int OGLATTR_PLOTAREA_Z_SIZE = 10075;  // >= 0
// Per axis: X at 10100, Y at 10200, Z at 10300, plus the offsets below.
inline constexpr int OGLATTR_XAXIS = 10100;
inline constexpr int OGLATTR_YAXIS = 10200;
inline constexpr int OGLATTR_ZAXIS = 10300;
inline constexpr int OGLAXIS_REVERSED = 0;       // int 0/1: values grow the other way
inline constexpr int OGLAXIS_LOG = 7;            // int 0/1: logarithmic (positive values only)
inline constexpr int OGLAXIS_FIXED_RANGE = 10;   // int 0/1: min/max below (1) or the data's (0)
inline constexpr int OGLAXIS_MIN = 11;           // double
inline constexpr int OGLAXIS_MAX = 12;           // double
inline constexpr int OGLAXIS_PRECISION = 17;     // int: digits after the point, -1 automatic
inline constexpr int OGLAXIS_NAME = 20;          // text
inline constexpr int OGLAXIS_NAME_VISIBLE = 28;  // int 0/1
inline constexpr int OGLATTR_SHADOWS = 10401;    // int 0/1
inline constexpr int OGLATTR_THEME = 10402;  // int: the colours around the surface, 0 light, 1 dark

// Plot attributes (OGLSetPlotAttribute / OGLGetPlotAttribute)
inline constexpr int OGLATTR_COLOR_SCHEME = 10430;        // int, OGLSCHEME_...
inline constexpr int OGLATTR_COLOR_TABLE = 10431;         // read only: the table, 12 bytes an entry
inline constexpr int OGLATTR_COLOR_TABLE_COUNT = 10432;   // int, read only
inline constexpr int OGLATTR_SCHEME_COLOR = 10433;        // int colour of the one-colour scheme
inline constexpr int OGLATTR_INTERPOLATE = 10434;         // int 0/1: per-point colours blended
inline constexpr int OGLATTR_COLOR_ARRAY_WIDTH = 10436;   // int, read only
inline constexpr int OGLATTR_COLOR_ARRAY_HEIGHT = 10437;  // int, read only
inline constexpr int OGLATTR_DRAW_STYLE = 10460;          // int: 1 surface, 2 wire mesh, 3 both
inline constexpr int OGLATTR_FLAT_SHADING = 10461;        // int 0/1
inline constexpr int OGLATTR_MESH_COLOR = 10470;          // int colour of the wire mesh
inline constexpr int OGLATTR_HEIGHT_OFFSET = 10471;       // double: added to every height shown
inline constexpr int OGLATTR_HEIGHT_GAIN = 10473;  // int: heights multiplied by it (non-zero)
inline constexpr int OGLATTR_Z_PRECISION = 10481;  // int: digits of the value axis, -2 by type
inline constexpr int OGLATTR_PICKING = 10490;      // int 0/1: a click picks a point
inline constexpr int OGLATTR_PICK_COLOR = 10491;   // int colour of the picked point
inline constexpr int OGLATTR_PICK_LIGHT = 10492;   // double 0..1: light on the picked point
inline constexpr int OGLATTR_LABEL_SIZE = 10493;   // int points of the labels (8..100)
inline constexpr int OGLATTR_SLICE =
    10500;  // int: a pick also shows 0 nothing, 1 its row, 2 its column
inline constexpr int OGLATTR_SUBDIVISIONS =
    10501;  // int: grid lines between two numbers, plus 1 (0, 1: none)
inline constexpr int OGLATTR_LABELS_TURN = 10502;  // int 0/1: axis numbers turn toward the eye
inline constexpr int OGLATTR_NAMES_TURN = 10503;   // int 0/1: axis names turn with them

// Colour schemes
inline constexpr int OGLSCHEME_ONE_COLOR = 0;    // the scheme colour (10433)
inline constexpr int OGLSCHEME_GREY = 1;         // black at the lowest height to white at the top
inline constexpr int OGLSCHEME_HEIGHTS = 2;      // blue, cyan, green, yellow, red by height
inline constexpr int OGLSCHEME_TERRAIN = 3;      // sea blue, green, brown, white by height
inline constexpr int OGLSCHEME_TABLE = 4;        // the table's colours at their levels
inline constexpr int OGLSCHEME_COLOR_ARRAY = 5;  // one colour per grid point (0x00RRGGBB)

// One entry of a colour table: the colour at a level from 0 (lowest height) to 1 (highest).
struct OglColorEntry {
    float level;
    int color;
    int reserved;
};
static_assert(sizeof(OglColorEntry) == 12);

// ---------------------------------------------------------------------------------------
// The calls

// Turns placeholder control `control` of the panel into a 3D control; returns the control's
// id (its handle), or an error. Makes no OpenGL window.
int OGLConvertCtrl(int panel, int control);
// Releases the 3D control, its surfaces and its OpenGL window; the control becomes a
// placeholder again, which can be converted anew.
int OGLDiscardCtrl(int panel, int oglCtrl);
// The text of an error, cut to maxLength characters; text holds maxLength + 1 bytes. For
// OGLE_NoContext it names what the display lacked.
int OGLGetErrorString(int errorCode, char *text, int maxLength);
// Whether an OpenGL context can be made on this display: 0, or OGLE_NoContext. Probes once
// with an offscreen surface (making a GL window without a context can end the process) and
// remembers the answer.
int OGLCheckContext();

int OGLSetCtrlAttributeValue(int panel, int oglCtrl, int attribute, const UiValue &value);
int OGLGetCtrlAttributeValue(int panel, int oglCtrl, int attribute, UiValue &value);
template <typename T> inline int OGLSetCtrlAttribute(int panel, int oglCtrl, int attribute, T value)
{
    return OGLSetCtrlAttributeValue(panel, oglCtrl, attribute, tv_ui_detail::ToValue(value));
}
template <typename T> inline int OGLGetCtrlAttribute(int panel, int oglCtrl, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(OGLGetCtrlAttributeValue(panel, oglCtrl, attribute, v), v, out);
}

// A new surface of columns x rows heights: element (x, y) at data[x + y * columns], of the
// type `dataType` (VAL_CHAR, VAL_UNSIGNED_CHAR, VAL_SHORT_INTEGER, VAL_UNSIGNED_SHORT_INTEGER,
// VAL_INTEGER, VAL_UNSIGNED_INTEGER, VAL_FLOAT, VAL_DOUBLE). Column x stands at
// xFirst + x * xSpacing, row y at yFirst + y * ySpacing. The data is copied. Returns the
// plot's handle (> 0) or an error.
int OGLPlot3DUniform(int panel, int oglCtrl, const void *data, int columns, int rows, int dataType,
                     double xSpacing, double xFirst, double ySpacing, double yFirst);
// Removes the surface; refresh non-zero redraws at once.
int OGLDeletePlot(int panel, int oglCtrl, int plot, int refresh);

// The plot attribute's value: ints into an int, doubles into a double; OGLATTR_COLOR_TABLE
// copies the table (OGLATTR_COLOR_TABLE_COUNT entries of 12 bytes) into the buffer.
int OGLGetPlotAttribute(int panel, int oglCtrl, int plot, int attribute, void *value);
int OGLSetPlotAttributeValue(int panel, int oglCtrl, int plot, int attribute, const UiValue &value);
template <typename T>
inline int OGLSetPlotAttribute(int panel, int oglCtrl, int plot, int attribute, T value)
{
    return OGLSetPlotAttributeValue(panel, oglCtrl, plot, attribute, tv_ui_detail::ToValue(value));
}
// Colours the surface: `scheme` (OGLSCHEME_...), the table of `entries` OglColorEntry (scheme
// 4; may be null otherwise), the one colour (scheme 0), and for scheme 5 the colour array of
// width x height colours 0x00RRGGBB, point (x, y) at colors[x + y * width] (copied; a size
// other than the grid's is stretched over it). interpolate 0 shows each point's colour with
// hard edges, 1 blends between points.
int OGLSetPlotColorScheme(int panel, int oglCtrl, int plot, int scheme, const void *table,
                          int entries, int color, int interpolate, const void *colors, int width,
                          int height);

// The size a rendering rectangle of width x height is rendered at: the rectangle's own size
// within OglMaxRenderSide and OglMaxRenderPixels, else the largest size within both in its
// proportions. A window can be held to it, so as to be no larger than what is drawn in it.
void OGLBoundedRenderSize(int width, int height, int *boundedWidth, int *boundedHeight);

// Redraws the control.
int OGLRefreshGraph(int panel, int oglCtrl);
// Renders the control anew at full detail into its picture, which PrintCtrl, GetCtrlBitmap,
// GetCtrlDisplayBitmap and the savers then take. The five numbers (image 0 and the area
// -1, -1, -1, -1, the whole control) are the only ones taken.
int OGLCopyScaledCtrlBitmap(int panel, int oglCtrl, int image, int top, int left, int height,
                            int width);
// The control's own modal properties dialog: the view (angles, distance, projection,
// lighting) and the current surface's look (drawing style, colours, shading, picking). OK
// applies the changes, Cancel and Esc drop them. Returns 1 for OK, 0 for Cancel.
int OGLPropertiesPopup(int panel, int oglCtrl);
