// The 3D elevation view: the elevation grid and its surface on the 3D plot control.

#include "view3d/OglView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <variant>

#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "platform/OglPlot.h"
#include "platform/ProcessExit.h"
#include "platform/UserInterface.h"
#include "view3d/Mapping.h"

namespace {

// The colour-scheme table read back from the previous surface; never looked into.
using ColorTable = std::vector<OglColorEntry>;

// The 3D view's state at its start values: ResetOglView puts this back whole.
struct OglState {
    int panel = 0, ctrl = 0;
    int doOgl = 0;
    int possible = 1;
    float zBox = 10.0f;
    int plot = 0;
    double lastZBox = 0.0;
    OglGrid grid;
    OglViewFrame announced;
    // The view size the grid was last sized for, and for each view column (row) the grid column
    // (row) it feeds, -1 for none.
    uint32_t sizedWidth = 0, sizedHeight = 0;
    std::vector<int32_t> columnPoint, rowPoint;
    // The reduction has been told once.
    bool reductionTold = false;
    ColorTable plotColorTable;
};
OglState State;

OglGrid &Grid = State.grid;
OglViewFrame &Announced = State.announced;
uint32_t &SizedWidth = State.sizedWidth, &SizedHeight = State.sizedHeight;
std::vector<int32_t> &ColumnPoint = State.columnPoint, &RowPoint = State.rowPoint;
bool &ReductionTold = State.reductionTold;
ColorTable &PlotColorTable = State.plotColorTable;

// The points along one side of n pixels, `count` of them: point i at pixel round(i x spacing).
double SideSpacing(uint32_t n, uint32_t count)
{
    return count > 1 ? static_cast<double>(n - 1) / (count - 1) : 1.0;
}

void MapSide(uint32_t n, uint32_t count, double spacing, std::vector<int32_t> &point)
{
    point.assign(n, -1);
    for (uint32_t i = 0; i < count; ++i) {
        const auto at = static_cast<uint32_t>(std::lround(i * spacing));
        if (at < n)
            point[at] = static_cast<int32_t>(i);
    }
}

// The plot settings carried from one surface to the next, with a first surface's values.
struct CarriedSettings {
    int drawStyle = 1;
    int scheme = OGLSCHEME_HEIGHTS;
    int tableCount = 0;
    int schemeColor = 0xFFFFFF;
    int interpolate = 0;
    int colorWidth = 0;
    int colorHeight = 0;
    int slice = 0;
    int labelsTurn = 0;
    int subdivisions = 0;
    int namesTurn = 0;
    double heightOffset = 0.0;
    int heightGain = 1;
    int meshColor = 0xFF0000;
    int zPrecision = -2;
    int picking = 1;
    int pickColor = 0x00FFFF;
    int flatShading = 0;
    double pickLight = 0.5;
    int labelSize = 40;
};

// How a carried setting reaches the next surface: as a plot attribute of its own, or within
// the colour scheme (OGLSetPlotColorScheme, with the colour table read beside its count).
enum class Given { Attribute, Scheme };

struct CarriedRow {
    int attribute;
    std::variant<int CarriedSettings::*, double CarriedSettings::*> member;
    Given given;
};

// Every carried setting, in the order it is read from the previous surface; those given as
// attributes are set on the next in the same order.
const CarriedRow CarriedRows[] = {
    {OGLATTR_DRAW_STYLE, &CarriedSettings::drawStyle, Given::Attribute},
    {OGLATTR_COLOR_SCHEME, &CarriedSettings::scheme, Given::Scheme},
    {OGLATTR_COLOR_TABLE_COUNT, &CarriedSettings::tableCount, Given::Scheme},
    {OGLATTR_SCHEME_COLOR, &CarriedSettings::schemeColor, Given::Scheme},
    {OGLATTR_INTERPOLATE, &CarriedSettings::interpolate, Given::Scheme},
    {OGLATTR_COLOR_ARRAY_WIDTH, &CarriedSettings::colorWidth, Given::Scheme},
    {OGLATTR_COLOR_ARRAY_HEIGHT, &CarriedSettings::colorHeight, Given::Scheme},
    {OGLATTR_SLICE, &CarriedSettings::slice, Given::Attribute},
    {OGLATTR_LABELS_TURN, &CarriedSettings::labelsTurn, Given::Attribute},
    {OGLATTR_SUBDIVISIONS, &CarriedSettings::subdivisions, Given::Attribute},
    {OGLATTR_NAMES_TURN, &CarriedSettings::namesTurn, Given::Attribute},
    {OGLATTR_HEIGHT_OFFSET, &CarriedSettings::heightOffset, Given::Attribute},
    {OGLATTR_HEIGHT_GAIN, &CarriedSettings::heightGain, Given::Attribute},
    {OGLATTR_MESH_COLOR, &CarriedSettings::meshColor, Given::Attribute},
    {OGLATTR_Z_PRECISION, &CarriedSettings::zPrecision, Given::Attribute},
    {OGLATTR_PICKING, &CarriedSettings::picking, Given::Attribute},
    {OGLATTR_PICK_COLOR, &CarriedSettings::pickColor, Given::Attribute},
    {OGLATTR_FLAT_SHADING, &CarriedSettings::flatShading, Given::Attribute},
    {OGLATTR_PICK_LIGHT, &CarriedSettings::pickLight, Given::Attribute},
    {OGLATTR_LABEL_SIZE, &CarriedSettings::labelSize, Given::Attribute},
};

// Reads the previous surface's settings; a read that fails keeps the value it had. The colour
// table is read after its count, a negative count taken as none.
void ReadCarried(int plot, CarriedSettings &s)
{
    for (const CarriedRow &row : CarriedRows) {
        std::visit(
            [&](auto member) {
                OGLGetPlotAttribute(OglPanel, OglCtrl, plot, row.attribute, &(s.*member));
            },
            row.member);
        if (row.attribute != OGLATTR_COLOR_TABLE_COUNT)
            continue;
        if (s.tableCount < 0)
            s.tableCount = 0;
        try {
            PlotColorTable.resize(static_cast<std::size_t>(s.tableCount));
            if (s.tableCount > 0)
                OGLGetPlotAttribute(OglPanel, OglCtrl, plot, OGLATTR_COLOR_TABLE,
                                    PlotColorTable.data());
        } catch (const std::bad_alloc &) {
            s.tableCount = 0;  // no buffer: the table is not read
        }
    }
}

// Gives the next surface the settings carried as attributes (the colour scheme is given whole
// by the caller).
void GiveCarried(int plot, const CarriedSettings &s)
{
    for (const CarriedRow &row : CarriedRows)
        if (row.given == Given::Attribute)
            std::visit(
                [&](auto member) {
                    OGLSetPlotAttribute(OglPanel, OglCtrl, plot, row.attribute, s.*member);
                },
                row.member);
}

void ApplyZBox()
{
    const double z = static_cast<double>(ZBox);
    OGLSetCtrlAttribute(OglPanel, OglCtrl, OGLATTR_PLOTAREA_Z_START, -z / 200.0);
    OGLSetCtrlAttribute(OglPanel, OglCtrl, OGLATTR_PLOTAREA_Z_SIZE, z / 100.0);
}

}  // namespace

int &OglPanel = State.panel;
int &OglCtrl = State.ctrl;
int &DoOgl = State.doOgl;
int &OglPossible = State.possible;
float &ZBox = State.zBox;
int &OglPlot = State.plot;
double &LastZBox = State.lastZBox;

void ResetOglView()
{
    State = OglState{};
}

const OglGrid &OglElevationGrid()
{
    return Grid;
}

OglGridPlan PlanOglGrid(uint32_t width, uint32_t height)
{
    OglGridPlan plan{width, height, 1.0, 1.0};
    if (static_cast<uint64_t>(width) * height <= MaxSurfacePoints)
        return plan;
    // The smallest whole step that brings the points within the bound, both ends kept.
    auto along = [](uint32_t n, uint64_t step) {
        return n <= 1 ? n : static_cast<uint32_t>((n - 2) / step + 2);
    };
    auto step = static_cast<uint64_t>(std::ceil(
        std::sqrt(static_cast<double>(width) * height / static_cast<double>(MaxSurfacePoints))));
    while (static_cast<uint64_t>(along(width, step)) * along(height, step) > MaxSurfacePoints)
        ++step;
    plan.columns = along(width, step);
    plan.rows = along(height, step);
    plan.xSpacing = SideSpacing(width, plan.columns);
    plan.ySpacing = SideSpacing(height, plan.rows);
    return plan;
}

std::string OglReducedText(uint32_t width, uint32_t height, const OglGridPlan &plan)
{
    const double every = std::max(plan.xSpacing, plan.ySpacing);
    return "The view is " + std::to_string(width) + " x " + std::to_string(height)
           + " pixels, more than the 3D view can hold.\nIts surface is made of "
           + std::to_string(plan.columns) + " x " + std::to_string(plan.rows)
           + " points spread evenly over the view, about one every "
           + std::to_string(std::lround(every)) + " pixels along each side.";
}

void SetOglViewFrame(const OglViewFrame &frame)
{
    Announced = frame;
}

int OglElementType(int filePixDepth, int imgPixDepth, int fromFloat, int isSigned)
{
    switch (filePixDepth) {
    case 8:
        return isSigned ? VAL_CHAR : VAL_UNSIGNED_CHAR;
    case 16:
        return isSigned ? VAL_SHORT_INTEGER : VAL_UNSIGNED_SHORT_INTEGER;
    case 32:
        switch (imgPixDepth + fromFloat) {
        case 8:
            return isSigned ? VAL_INTEGER : VAL_UNSIGNED_INTEGER;
        case 9:
            return VAL_FLOAT;
        default:
            return -1;
        }
    case 64:
        return VAL_DOUBLE;
    default:
        return -1;
    }
}

OglPlotArea OglProportions(uint32_t width, uint32_t height)
{
    const double w = width ? static_cast<double>(width) : 1.0;
    const double h = height ? static_cast<double>(height) : 1.0;
    const double root = std::sqrt(h / w);
    return {-0.5 / root, 1.0 / root, -0.5 * root, root};
}

void SetOglControlAttributes()
{
    auto set = [](int attribute, auto value) {
        OGLSetCtrlAttribute(OglPanel, OglCtrl, attribute, value);
    };
    set(OGLATTR_GRID_VISIBLE, 1);
    set(OGLATTR_BOX_VISIBLE, 1);
    set(OGLATTR_LABELS_VISIBLE, 1);
    set(OGLATTR_AXIS_SEGMENTS, 3.0);
    set(OGLATTR_AMBIENT_LIGHT, 0.7);
    set(OGLATTR_VIEW_DISTANCE, 2.5);
    set(OGLATTR_LIGHTING, 1);
    set(OGLATTR_PROJECTION, 2);
    set(OGLATTR_XAXIS + OGLAXIS_REVERSED, 0);
    set(OGLATTR_YAXIS + OGLAXIS_REVERSED, 0);
    set(OGLATTR_ZAXIS + OGLAXIS_LOG, 0);
    set(OGLATTR_XAXIS + OGLAXIS_NAME, "X axis");
    set(OGLATTR_YAXIS + OGLAXIS_NAME, "Y axis");
    set(OGLATTR_ZAXIS + OGLAXIS_NAME, "File value / Elevation");
    set(OGLATTR_XAXIS + OGLAXIS_PRECISION, 0);
    set(OGLATTR_YAXIS + OGLAXIS_PRECISION, 0);
    set(OGLATTR_ZAXIS + OGLAXIS_FIXED_RANGE, 0);
    ApplyZBox();
    set(OGLATTR_SHADOWS, 0);
    set(OGLATTR_THEME, 0);
    set(OGLATTR_YAXIS + OGLAXIS_NAME_VISIBLE, 1);
}

MappingPass SetZBox()
{
    if (static_cast<double>(ZBox) == LastZBox)
        return {};
    ApplyZBox();
    LastZBox = static_cast<double>(ZBox);
    if (DoOgl)
        return DrawOgl();
    return {};
}

void AddToOgl(const void *sample, int x, int y)
{
    const uint32_t width = Announced.width, height = Announced.height;
    if (width != SizedWidth || height != SizedHeight || FilePixDepth != Grid.depth) {
        SizedWidth = width;
        SizedHeight = height;
        Grid.plan = PlanOglGrid(width, height);
        Grid.width = Grid.plan.columns;
        Grid.height = Grid.plan.rows;
        Grid.depth = FilePixDepth;
        Grid.filled = false;
        Grid.type = -1;
        const std::size_t bytes =
            static_cast<std::size_t>(Grid.width) * Grid.height
            * static_cast<std::size_t>(FilePixDepth > 0 ? FilePixDepth / 8 : 0);
        try {
            Grid.data.resize(bytes);
            MapSide(width, Grid.width, Grid.plan.xSpacing, ColumnPoint);
            MapSide(height, Grid.height, Grid.plan.ySpacing, RowPoint);
        } catch (const std::bad_alloc &) {
            OutOfMemoryExit();
        }
    }
    const int type = OglElementType(FilePixDepth, ImgPixDepth, FromFloat, Signed);
    if (type < 0) {
        // 24-bit samples and unknown depths end the 3D view; RGBA samples are skipped.
        if (FilePixDepth != 32)
            DoOgl = 0;
        return;
    }
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height)
        return;
    const int32_t column = ColumnPoint[static_cast<std::size_t>(x)],
                  row = RowPoint[static_cast<std::size_t>(y)];
    if (column < 0 || row < 0)
        return;  // between the points of a reduced grid
    const int n = FilePixDepth / 8;
    const void *source = Swapped ? SwapEndian(sample, n) : sample;
    std::memcpy(Grid.data.data()
                    + (static_cast<std::size_t>(row) * Grid.width + static_cast<uint32_t>(column))
                          * n,
                source, static_cast<std::size_t>(n));
    Grid.type = type;
    Grid.filled = true;
    Grid.frame = Announced;
}

MappingPass DrawOgl()
{
    if (!DoOgl) {
        OglPlot = 0;
        return {};
    }
    SetWaitCursor(1);
    CarriedSettings s;
    if (OglPlot)
        ReadCarried(OglPlot, s);

    // Colours: the mapping file's per point while one is open.
    MappingPass pass;
    if (MapFile != NoMapFile && Grid.filled)
        pass = {MappingColors(Grid.frame.width, Grid.frame.height, Grid.frame.xmin, Grid.frame.ymin,
                              Grid.frame.zoom),
                Grid.frame.width, Grid.frame.height};
    const std::vector<uint32_t> &colors = pass.colors;
    if (!colors.empty()) {
        // One colour per view pixel, stretched over the grid.
        s.scheme = OGLSCHEME_COLOR_ARRAY;
        s.colorWidth = static_cast<int>(Grid.frame.width);
        s.colorHeight = static_cast<int>(Grid.frame.height);
        s.interpolate = InterpolateColors;
    } else if (s.scheme == OGLSCHEME_COLOR_ARRAY) {
        s.scheme = OGLSCHEME_HEIGHTS;
        s.colorWidth = s.colorHeight = 0;
    }

    if (OglPlot)
        OGLDeletePlot(OglPanel, OglCtrl, OglPlot, 0);
    OglPlot = 0;
    if (!DoOgl) {
        SetWaitCursor(0);
        return pass;
    }
    if (OglElementType(FilePixDepth, ImgPixDepth, FromFloat, Signed) < 0) {
        // The window stays shown, without a surface.
        DoOgl = 0;
        SetWaitCursor(0);
        return pass;
    }
    if (!Grid.filled) {
        SetWaitCursor(0);
        return pass;
    }
    // Columns and rows at their view pixels, so that a reduced grid spans the same view.
    const int plot = OGLPlot3DUniform(OglPanel, OglCtrl, Grid.data.data(),
                                      static_cast<int>(Grid.width), static_cast<int>(Grid.height),
                                      Grid.type, Grid.plan.xSpacing, 0.0, Grid.plan.ySpacing, 0.0);
    OglPlot = plot > 0 ? plot : 0;
    const OglPlotArea area = OglProportions(Grid.frame.width, Grid.frame.height);
    OGLSetCtrlAttribute(OglPanel, OglCtrl, OGLATTR_PLOTAREA_X_START, area.xStart);
    OGLSetCtrlAttribute(OglPanel, OglCtrl, OGLATTR_PLOTAREA_X_SIZE, area.xSize);
    OGLSetCtrlAttribute(OglPanel, OglCtrl, OGLATTR_PLOTAREA_Y_START, area.yStart);
    OGLSetCtrlAttribute(OglPanel, OglCtrl, OGLATTR_PLOTAREA_Y_SIZE, area.ySize);
    if (OglPlot) {
        GiveCarried(OglPlot, s);
        OGLSetPlotColorScheme(
            OglPanel, OglCtrl, OglPlot, s.scheme,
            PlotColorTable.empty() ? nullptr : PlotColorTable.data(), s.tableCount, s.schemeColor,
            s.interpolate, colors.empty() ? nullptr : colors.data(), s.colorWidth, s.colorHeight);
    }
    OGLRefreshGraph(OglPanel, OglCtrl);
    SetWaitCursor(0);
    if (OglPlot && !ReductionTold && Grid.plan.Reduced(Grid.frame.width, Grid.frame.height)) {
        ReductionTold = true;
        MessagePopup("3D View", OglReducedText(Grid.frame.width, Grid.frame.height, Grid.plan));
    }
    return pass;
}
