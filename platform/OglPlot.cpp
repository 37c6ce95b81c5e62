// The 3D plot control: the calls, the control type and the attributes of the control and
// its surfaces. The rendering is in OglPlotGraph.cpp, the properties dialog in
// OglPlotDialog.cpp.

#include "platform/OglPlotInternal.h"

#include "platform/UiInternal.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace tvui {

namespace {

// Each table's low and high slots take these: an entry with low Any and high None has low above
// high, so Checked's range test (which needs low <= high) is skipped and any finite number passes.
constexpr double Any = 1, None = 0;  // low > high: any number

// The control attributes, with their defaults.
const OglAttributeInfo CtrlAttributes[] = {
    {OGLATTR_RENDER_LEFT, UiValue::Number, 0, nullptr, -1e6, 1e6, false},
    {OGLATTR_RENDER_TOP, UiValue::Number, 0, nullptr, -1e6, 1e6, false},
    {OGLATTR_RENDER_WIDTH, UiValue::Number, 0, nullptr, 0, 16384, false},
    {OGLATTR_RENDER_HEIGHT, UiValue::Number, 0, nullptr, 0, 16384, false},
    {OGLATTR_PROJECTION, UiValue::Number, 2, nullptr, 1, 2, false},
    {OGLATTR_LIGHTING, UiValue::Number, 1, nullptr, 0, 1, false},
    {OGLATTR_VIEW_DISTANCE, UiValue::Number, 2.5, nullptr, 0.5, 20, false},
    {OGLATTR_VIEW_AZIMUTH, UiValue::Number, -30, nullptr, -180, 180, false},
    {OGLATTR_VIEW_ELEVATION, UiValue::Number, 30, nullptr, -90, 90, false},
    {OGLATTR_PAN_X, UiValue::Number, 0, nullptr, -10, 10, false},
    {OGLATTR_PAN_Y, UiValue::Number, 0, nullptr, -10, 10, false},
    {OGLATTR_GRID_VISIBLE, UiValue::Number, 1, nullptr, 0, 1, false},
    {OGLATTR_BOX_VISIBLE, UiValue::Number, 1, nullptr, 0, 1, false},
    {OGLATTR_LABELS_VISIBLE, UiValue::Number, 1, nullptr, 0, 1, false},
    {OGLATTR_AXIS_SEGMENTS, UiValue::Number, 5, nullptr, 1, 20, false},
    {OGLATTR_AMBIENT_LIGHT, UiValue::Number, 0.25, nullptr, 0, 1, false},
    {OGLATTR_PLOTAREA_X_START, UiValue::Number, -0.5, nullptr, Any, None, false},
    {OGLATTR_PLOTAREA_X_SIZE, UiValue::Number, 1, nullptr, 1e-6, 1e6, false},
    {OGLATTR_PLOTAREA_Y_START, UiValue::Number, -0.5, nullptr, Any, None, false},
    {OGLATTR_PLOTAREA_Y_SIZE, UiValue::Number, 1, nullptr, 1e-6, 1e6, false},
    {OGLATTR_PLOTAREA_Z_START, UiValue::Number, -0.5, nullptr, Any, None, false},
    {OGLATTR_PLOTAREA_Z_SIZE, UiValue::Number, 1, nullptr, 0, 1e6, false},
#define TV_OGL_AXIS(base, name)                                                                    \
    {base + OGLAXIS_REVERSED, UiValue::Number, 0, nullptr, 0, 1, false},                           \
        {base + OGLAXIS_LOG, UiValue::Number, 0, nullptr, 0, 1, false},                            \
        {base + OGLAXIS_FIXED_RANGE, UiValue::Number, 0, nullptr, 0, 1, false},                    \
        {base + OGLAXIS_MIN, UiValue::Number, 0, nullptr, Any, None, false},                       \
        {base + OGLAXIS_MAX, UiValue::Number, 1, nullptr, Any, None, false},                       \
        {base + OGLAXIS_PRECISION, UiValue::Number, -1, nullptr, -1, 15, false},                   \
        {base + OGLAXIS_NAME, UiValue::Text, 0, name, Any, None, false},                           \
    {                                                                                              \
        base + OGLAXIS_NAME_VISIBLE, UiValue::Number, 1, nullptr, 0, 1, false                      \
    }
    TV_OGL_AXIS(OGLATTR_XAXIS, "X"),
    TV_OGL_AXIS(OGLATTR_YAXIS, "Y"),
    TV_OGL_AXIS(OGLATTR_ZAXIS, "Z"),
#undef TV_OGL_AXIS
    {OGLATTR_SHADOWS, UiValue::Number, 0, nullptr, 0, 1, false},
    {OGLATTR_THEME, UiValue::Number, 0, nullptr, 0, 1, false},
};

// Per-surface attributes. The entries marked read-only (the colour table, its count and the colour
// array's size) change only through OGLSetPlotColorScheme. Checked refuses them with
// OGLE_BadAttribute. The defaults here are what a plot's Int and Double give while its own map
// lacks the attribute.
const OglAttributeInfo PlotAttributes[] = {
    {OGLATTR_COLOR_SCHEME, UiValue::Number, OGLSCHEME_HEIGHTS, nullptr, 0, 5, false},
    {OGLATTR_COLOR_TABLE, UiValue::Pointer, 0, nullptr, Any, None, true},
    {OGLATTR_COLOR_TABLE_COUNT, UiValue::Number, 0, nullptr, Any, None, true},
    {OGLATTR_SCHEME_COLOR, UiValue::Number, 0xFFFFFF, nullptr, 0, 0xFFFFFF, false},
    {OGLATTR_INTERPOLATE, UiValue::Number, 0, nullptr, 0, 1, false},
    {OGLATTR_COLOR_ARRAY_WIDTH, UiValue::Number, 0, nullptr, Any, None, true},
    {OGLATTR_COLOR_ARRAY_HEIGHT, UiValue::Number, 0, nullptr, Any, None, true},
    {OGLATTR_DRAW_STYLE, UiValue::Number, 1, nullptr, 1, 3, false},
    {OGLATTR_FLAT_SHADING, UiValue::Number, 0, nullptr, 0, 1, false},
    {OGLATTR_MESH_COLOR, UiValue::Number, 0xFF0000, nullptr, 0, 0xFFFFFF, false},
    {OGLATTR_HEIGHT_OFFSET, UiValue::Number, 0, nullptr, -1e300, 1e300, false},
    {OGLATTR_HEIGHT_GAIN, UiValue::Number, 1, nullptr, -1e6, 1e6, false},
    {OGLATTR_Z_PRECISION, UiValue::Number, -2, nullptr, -2, 15, false},
    {OGLATTR_PICKING, UiValue::Number, 1, nullptr, 0, 1, false},
    {OGLATTR_PICK_COLOR, UiValue::Number, 0x00FFFF, nullptr, 0, 0xFFFFFF, false},
    {OGLATTR_PICK_LIGHT, UiValue::Number, 0.5, nullptr, 0, 1, false},
    {OGLATTR_LABEL_SIZE, UiValue::Number, 40, nullptr, 8, 100, false},
    {OGLATTR_SLICE, UiValue::Number, 0, nullptr, 0, 2, false},
    {OGLATTR_SUBDIVISIONS, UiValue::Number, 0, nullptr, 0, 10, false},
    {OGLATTR_LABELS_TURN, UiValue::Number, 0, nullptr, 0, 1, false},
    {OGLATTR_NAMES_TURN, UiValue::Number, 0, nullptr, 0, 1, false},
};

// A linear search that returns the first entry with that number, or nullptr when the table has
// none; callers turn nullptr into OGLE_BadAttribute or a value of 0.
template <std::size_t N>
const OglAttributeInfo *FindIn(const OglAttributeInfo (&table)[N], int attribute)
{
    for (const OglAttributeInfo &a : table)
        if (a.attribute == attribute)
            return &a;
    return nullptr;
}

// Text entries give their text, or an empty one when it is null; every other kind, pointers
// included, gives the entry's number.
UiValue DefaultOf(const OglAttributeInfo &a)
{
    return a.kind == UiValue::Text ? UiValue::Of(std::string(a.text ? a.text : ""))
                                   : UiValue::Of(a.number);
}

// The value as the attribute keeps it, or an error: numbers within the range (colours and
// flags as whole numbers), texts as texts.
int Checked(const OglAttributeInfo &a, const UiValue &value, UiValue *out)
{
    // The read-only test comes first, so a read-only attribute is refused as a bad attribute
    // whatever value is offered.
    if (a.readOnly)
        return OGLE_BadAttribute;
    if (a.kind == UiValue::Text) {
        if (value.kind != UiValue::Text)
            return OGLE_BadValue;
        *out = value;
        return 0;
    }
    // Pointer-kind entries are all read-only, so only number attributes reach this point; NaN and
    // infinities are refused before the range test. For example, a view distance of 0.4 is below
    // the range 0.5 to 20 and returns OGLE_BadValue.
    if (value.kind != UiValue::Number || !std::isfinite(value.number))
        return OGLE_BadValue;
    if (a.low <= a.high && (value.number < a.low || value.number > a.high))
        return OGLE_BadValue;
    *out = value;
    return 0;
}

// The stored value wins only when it is a number; a text stored under the number falls back to the
// table default, and an attribute missing from the table reads as 0.
double NumberIn(const std::map<int, UiValue> &attributes, const OglAttributeInfo *info,
                int attribute)
{
    auto it = attributes.find(attribute);
    if (it != attributes.end() && it->second.kind == UiValue::Number)
        return it->second.number;
    return info ? info->number : 0;
}

// ---------------------------------------------------------------------------------------
// The control type

std::shared_ptr<OglControlModel> &ModelOf(Control &c)
{
    // The control's data holds the shared model that OGLConvertCtrl put there; the callers here
    // test has_value first.
    return *std::any_cast<std::shared_ptr<OglControlModel>>(&c.data);
}

QWidget *CreateHost(Control &c, QWidget *parent)
{
    return CreateOglHost(c, parent);
}

// Changed moves the model's generation on, so Picture no longer returns a picture taken at the old
// size; then the graph is placed again to the control's new size. Before conversion there is no
// model, and nothing happens.
void Resized(Control &c)
{
    if (c.data.has_value()) {
        ModelOf(c)->Changed();  // a picture taken before has the old size
        PlaceGraph(*ModelOf(c), c);
    }
}

// A change of look is handled as a resize: the cached picture is invalidated and the graph is
// placed again.
void Look(Control &c)
{
    Resized(c);
}

void Discarded(Control &c)
{
    if (c.data.has_value())
        DestroyGraph(*ModelOf(c));
}

// The stored picture is returned only when it was taken at the current generation
// (OGLCopyScaledCtrlBitmap stores it); otherwise a fresh render is returned without being stored.
QImage Picture(Control &c)
{
    if (!c.data.has_value())
        return QImage();
    OglControlModel &m = *ModelOf(c);
    if (!m.picture.isNull() && m.pictureGeneration == m.generation)
        return m.picture;
    return GraphRender(m);
}

// Built once on first use; every converted control points at this same type.
const ControlType &OglType()
{
    static const ControlType type = {.name = QStringLiteral("3d plot"),
                                     .style = CTRL_OGL,
                                     .showsLabel = false,
                                     .create = CreateHost,
                                     .look = Look,
                                     .resized = Resized,
                                     .discarded = Discarded,
                                     .picture = Picture};
    return type;
}

// Set when the probe has run and never cleared, so the OpenGL probe runs at most once per process
// and its outcome is reused.
bool ContextProbed = false;
bool SoftwareRenderer = false;
bool ContextAvailable = false;
// The reason the last probe gave for having no context, read by OGLGetErrorString.
std::string ContextReason;

}  // namespace

// Runs the probe if it has not run yet; the software-renderer flag counts only when a context is
// available.
bool OglSoftwareRenderer()
{
    return OGLCheckContext() == 0 && SoftwareRenderer;
}

// The number is cut to an int toward zero, so a stored 2.9 reads as 2.
int OglPlotModel::Int(int attribute) const
{
    return static_cast<int>(NumberIn(attributes, FindPlotAttribute(attribute), attribute));
}

double OglPlotModel::Double(int attribute) const
{
    return NumberIn(attributes, FindPlotAttribute(attribute), attribute);
}

int OglControlModel::Int(int attribute) const
{
    return static_cast<int>(NumberIn(attributes, FindCtrlAttribute(attribute), attribute));
}

double OglControlModel::Double(int attribute) const
{
    return NumberIn(attributes, FindCtrlAttribute(attribute), attribute);
}

// Stored texts are converted with FromLocal, while the table's default texts ("X", "Y", "Z" for
// the axis names) are read as UTF-8.
QString OglControlModel::Text(int attribute) const
{
    auto it = attributes.find(attribute);
    if (it != attributes.end() && it->second.kind == UiValue::Text)
        return FromLocal(it->second.text);
    const OglAttributeInfo *info = FindCtrlAttribute(attribute);
    return info && info->text ? QString::fromUtf8(info->text) : QString();
}

const OglAttributeInfo *FindCtrlAttribute(int attribute)
{
    return FindIn(CtrlAttributes, attribute);
}

const OglAttributeInfo *FindPlotAttribute(int attribute)
{
    return FindIn(PlotAttributes, attribute);
}

OglControlModel *FindOglModel(int panel, int control)
{
    // Panels and controls are numbered from 1, so zero or negative numbers are refused before any
    // lookup.
    if (panel <= 0 || control <= 0)
        return nullptr;
    Control *c = FindCtrl(panel, control);
    // Only a control of the 3D type that carries a model counts; a placeholder or any other
    // control gives nullptr.
    if (!c || c->style != CTRL_OGL || !c->data.has_value())
        return nullptr;
    return ModelOf(*c).get();
}

namespace {
// The 3D control and one of its plots for a call that names them: 0 with *m and *p set, or
// the error the call reports.
int FindOglPlot(int panel, int control, int plot, OglControlModel **m, OglPlotModel **p)
{
    *m = FindOglModel(panel, control);
    // The control is checked before the plot, so a missing control reports OGLE_NotOglControl even
    // when the plot number is also wrong.
    if (!*m)
        return OGLE_NotOglControl;
    auto it = (*m)->plots.find(plot);
    if (it == (*m)->plots.end())
        return OGLE_BadPlot;
    *p = &it->second;
    return 0;
}
}  // namespace

int SetOglCtrlAttribute(OglControlModel &m, int attribute, const UiValue &value)
{
    const OglAttributeInfo *info = FindCtrlAttribute(attribute);
    if (!info)
        return OGLE_BadAttribute;
    UiValue v;
    // A refused value leaves the stored attributes, the generation and the graph untouched.
    if (int rc = Checked(*info, value, &v); rc < 0)
        return rc;
    m.attributes[attribute] = v;
    m.Changed();
    GraphSyncControl(m);
    return 0;
}

int SetOglPlotAttribute(OglControlModel &m, int plot, int attribute, const UiValue &value)
{
    auto it = m.plots.find(plot);
    // The plot is looked up before the attribute, so a wrong plot reports OGLE_BadPlot even for an
    // unknown attribute.
    if (it == m.plots.end())
        return OGLE_BadPlot;
    const OglAttributeInfo *info = FindPlotAttribute(attribute);
    if (!info)
        return OGLE_BadAttribute;
    UiValue v;
    if (int rc = Checked(*info, value, &v); rc < 0)
        return rc;
    // A gain of 0 lies inside the table's range of -1e6 to 1e6, so it is refused here by name.
    if (attribute == OGLATTR_HEIGHT_GAIN && v.number == 0)
        return OGLE_BadValue;
    if (attribute == OGLATTR_COLOR_SCHEME && v.number == OGLSCHEME_COLOR_ARRAY
        && it->second.colors.empty())
        return OGLE_BadValue;  // scheme 5 comes with its colours (OGLSetPlotColorScheme)
    // The graph rebuilds the heights only when the gain or offset really changes value. `same`
    // compares against the current value, or its default, before the store: setting the offset to
    // 0 on a fresh plot keeps the heights as they are.
    const bool heights = attribute == OGLATTR_HEIGHT_GAIN || attribute == OGLATTR_HEIGHT_OFFSET;
    const bool same = it->second.Double(attribute) == v.number;
    it->second.attributes[attribute] = v;
    m.Changed();
    GraphSyncPlotLook(m, plot, heights && !same);
    return 0;
}

}  // namespace tvui

using namespace tvui;

// ---------------------------------------------------------------------------------------
// Conversion

int OGLConvertCtrl(int panel, int control)
{
    Control *c = FindCtrl(panel, control);
    // A missing control is reported the same way as a control of the wrong type.
    if (!c)
        return OGLE_NotPlaceholder;
    if (c->style == CTRL_OGL)
        return control;  // already a 3D control: the same one
    if (c->style != CTRL_PLACEHOLDER)
        return OGLE_NotPlaceholder;
    // The model goes into the control's data before the type change. model->host is read after it,
    // so it holds the widget the control has under the 3D type.
    auto model = std::make_shared<OglControlModel>();
    c->data = model;
    ChangeControlType(*c, &OglType());
    model->host = c->widget;
    return control;
}

int OGLDiscardCtrl(int panel, int oglCtrl)
{
    if (!FindOglModel(panel, oglCtrl))
        return OGLE_NotOglControl;
    // The lookup cannot fail here, because FindOglModel just found the control.
    Control *c = FindCtrl(panel, oglCtrl);
    // The graph is destroyed while data still holds the model that DestroyGraph works on; the data
    // is dropped only after the control is a placeholder again.
    DestroyGraph(*ModelOf(*c));
    ChangeControlType(*c, FindControlType(QStringLiteral("placeholder")));
    c->data.reset();
    return 0;
}

int OGLCheckContext()
{
    // ContextProbed stays false on this path, so a call made once the interface runs does the real
    // probe.
    if (!S().initialized) {
        ContextReason = "the user interface is not running";
        return OGLE_NoContext;  // asked again once it runs
    }
    if (!ContextProbed) {
        ContextProbed = true;
        if (HeadlessPlatform()) {
            // Qt's 3D graph cannot draw on a display-less platform, even where the machine
            // offers OpenGL.
            ContextReason = "the platform \"" + QGuiApplication::platformName().toStdString()
                            + "\" has no display to draw 3D on";
        } else {
            // Each step needs the one before it: a valid surface, then a created context, then
            // making it current on that surface. The first step that fails sets the reason, and
            // later steps are not tried.
            QOffscreenSurface surface;
            surface.create();
            QOpenGLContext context;
            if (!surface.isValid()) {
                ContextReason = "no offscreen surface could be made";
            } else if (!context.create()) {
                ContextReason = "the display offers no OpenGL";
            } else if (!context.makeCurrent(&surface)) {
                ContextReason = "the OpenGL context could not be used";
            } else {
                ContextAvailable = true;
                // Known software rasterisers are found by a substring of the GL_RENDERER string; a
                // null string counts as no match.
                const char *renderer =
                    reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
                const std::string name = renderer ? renderer : "";
                for (const char *soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
                    if (name.find(soft) != std::string::npos)
                        SoftwareRenderer = true;
                // The surface and the context are local and are destroyed when the block ends;
                // only the flags and the reason outlive it.
                context.doneCurrent();
            }
            // On any failure of the probe, the platform's name is added to the reason so the
            // message says where it failed.
            if (!ContextAvailable)
                ContextReason +=
                    " (platform \"" + QGuiApplication::platformName().toStdString() + "\")";
        }
    }
    return ContextAvailable ? 0 : OGLE_NoContext;
}

int OGLGetErrorString(int errorCode, char *text, int maxLength)
{
    // A null buffer or a negative length returns -1; OGLE_NoError writes an empty string and
    // returns 0.
    if (!text || maxLength < 0)
        return -1;
    std::string message;
    switch (errorCode) {
    case OGLE_NoError:
        break;
    case OGLE_NotPlaceholder:
        message = "The control cannot be made a 3D control.";
        break;
    case OGLE_NotOglControl:
        message = "There is no 3D control there.";
        break;
    case OGLE_NoContext:
        message = "No OpenGL context can be made on this display";
        // The probe's reason is added only when one was recorded, as in "...on this display: the
        // display offers no OpenGL (platform ...)."
        message += ContextReason.empty() ? "." : ": " + ContextReason + ".";
        break;
    case OGLE_BadPlot:
        message = "There is no such surface.";
        break;
    case OGLE_BadAttribute:
        message = "The 3D control has no such attribute, or it cannot be set.";
        break;
    case OGLE_BadValue:
        message = "The attribute does not take that value.";
        break;
    case OGLE_BadData:
        message = "The grid's size or element type is refused.";
        break;
    case OGLE_OutOfMemory:
        message = "Out of memory.";
        break;
    default:
        message = "Unknown 3D control error.";
        break;
    }
    // maxLength caps the characters copied, and the terminator goes after them, so the buffer
    // needs maxLength + 1 bytes. With maxLength 10, a 30-character message becomes its first 10
    // characters with '\0' at text[10].
    const std::size_t n = std::min(message.size(), static_cast<std::size_t>(maxLength));
    std::memcpy(text, message.data(), n);
    text[n] = '\0';
    return 0;
}

// ---------------------------------------------------------------------------------------
// Attributes

int OGLSetCtrlAttributeValue(int panel, int oglCtrl, int attribute, const UiValue &value)
{
    OglControlModel *m = FindOglModel(panel, oglCtrl);
    if (!m)
        return OGLE_NotOglControl;
    int rc = SetOglCtrlAttribute(*m, attribute, value);
    // The attributes numbered from RENDER_LEFT to RENDER_HEIGHT set the render box, so after a
    // successful set the graph is placed again inside the control.
    if (rc == 0 && attribute >= OGLATTR_RENDER_LEFT && attribute <= OGLATTR_RENDER_HEIGHT)
        PlaceGraph(*m, *FindCtrl(panel, oglCtrl));
    return rc;
}

int OGLGetCtrlAttributeValue(int panel, int oglCtrl, int attribute, UiValue &value)
{
    OglControlModel *m = FindOglModel(panel, oglCtrl);
    if (!m)
        return OGLE_NotOglControl;
    const OglAttributeInfo *info = FindCtrlAttribute(attribute);
    if (!info)
        return OGLE_BadAttribute;
    // A known attribute that was never set returns its table default; read-only attributes can be
    // read here, though they cannot be set.
    auto it = m->attributes.find(attribute);
    value = it != m->attributes.end() ? it->second : DefaultOf(*info);
    return 0;
}

int OGLGetPlotAttribute(int panel, int oglCtrl, int plot, int attribute, void *value)
{
    OglControlModel *m;
    OglPlotModel *found;
    if (int rc = FindOglPlot(panel, oglCtrl, plot, &m, &found); rc < 0)
        return rc;
    const OglPlotModel &p = *found;
    const OglAttributeInfo *info = FindPlotAttribute(attribute);
    if (!info)
        return OGLE_BadAttribute;
    if (!value)
        return OGLE_BadValue;
    // `value` points at the caller's buffer of the attribute's type. The colour table copies every
    // entry, so the buffer must hold as many as COLOR_TABLE_COUNT gives; the count and the colour
    // array's size are written as ints.
    switch (attribute) {
    case OGLATTR_COLOR_TABLE:
        if (!p.table.empty())
            std::memcpy(value, p.table.data(), p.table.size() * sizeof(OglColorEntry));
        return 0;
    case OGLATTR_COLOR_TABLE_COUNT:
        *static_cast<int *>(value) = static_cast<int>(p.table.size());
        return 0;
    case OGLATTR_COLOR_ARRAY_WIDTH:
        *static_cast<int *>(value) = p.colorWidth;
        return 0;
    case OGLATTR_COLOR_ARRAY_HEIGHT:
        *static_cast<int *>(value) = p.colorHeight;
        return 0;
    default:
        break;
    }
    // Doubles by their nature, the rest are ints.
    const bool isDouble = attribute == OGLATTR_HEIGHT_OFFSET || attribute == OGLATTR_PICK_LIGHT;
    // Only these two are written as doubles; every other attribute goes through Int and is cut
    // toward zero.
    if (isDouble)
        *static_cast<double *>(value) = p.Double(attribute);
    else
        *static_cast<int *>(value) = p.Int(attribute);
    return 0;
}

int OGLSetPlotAttributeValue(int panel, int oglCtrl, int plot, int attribute, const UiValue &value)
{
    OglControlModel *m = FindOglModel(panel, oglCtrl);
    if (!m)
        return OGLE_NotOglControl;
    return SetOglPlotAttribute(*m, plot, attribute, value);
}

// ---------------------------------------------------------------------------------------
// Surfaces

namespace {

// Converts n elements of type T to float; non-finite results are handled by the caller, not here.
template <typename T> void Heights(const void *data, std::size_t n, std::vector<float> &out)
{
    const T *v = static_cast<const T *>(data);
    for (std::size_t i = 0; i < n; ++i) {
        T x;
        std::memcpy(&x, v + i, sizeof x);  // the caller's buffer need not be aligned
        out[i] = static_cast<float>(x);
    }
}

}  // namespace

int OGLPlot3DUniform(int panel, int oglCtrl, const void *data, int columns, int rows, int dataType,
                     double xSpacing, double xFirst, double ySpacing, double yFirst)
{
    OglControlModel *m = FindOglModel(panel, oglCtrl);
    if (!m)
        return OGLE_NotOglControl;
    // Every call adds a new surface and returns its handle; a null buffer or fewer than one column
    // or row refuses the data.
    if (!data || columns < 1 || rows < 1)
        return OGLE_BadData;
    if (!std::isfinite(xSpacing) || !std::isfinite(xFirst) || !std::isfinite(ySpacing)
        || !std::isfinite(yFirst) || xSpacing <= 0 || ySpacing <= 0)
        return OGLE_BadData;
    // The product is taken in size_t, so columns times rows cannot overflow an int.
    const std::size_t n = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    OglPlotModel p;
    p.columns = columns;
    p.rows = rows;
    p.dataType = dataType;
    p.xSpacing = xSpacing;
    p.xFirst = xFirst;
    p.ySpacing = ySpacing;
    p.yFirst = yFirst;
    try {
        p.heights.resize(n);
    } catch (const std::bad_alloc &) {
        return OGLE_OutOfMemory;
    }
    // An unknown element type returns OGLE_BadData after the allocation; the new plot is dropped
    // and the control is not changed.
    switch (dataType) {
    case VAL_CHAR:
        Heights<signed char>(data, n, p.heights);
        break;
    case VAL_UNSIGNED_CHAR:
        Heights<unsigned char>(data, n, p.heights);
        break;
    case VAL_SHORT_INTEGER:
        Heights<int16_t>(data, n, p.heights);
        break;
    case VAL_UNSIGNED_SHORT_INTEGER:
        Heights<uint16_t>(data, n, p.heights);
        break;
    case VAL_INTEGER:
        Heights<int32_t>(data, n, p.heights);
        break;
    case VAL_UNSIGNED_INTEGER:
        Heights<uint32_t>(data, n, p.heights);
        break;
    case VAL_FLOAT:
        Heights<float>(data, n, p.heights);
        break;
    case VAL_DOUBLE:
        Heights<double>(data, n, p.heights);
        break;
    default:
        return OGLE_BadData;
    }
    // Non-finite heights become quiet NaN and are left out of low and high. A double 1e300 turns
    // into float infinity and so becomes NaN. For {1, inf, -2} the heights are {1, NaN, -2}, with
    // low -2 and high 1. anyHeight stays false when no height is finite.
    bool &any = p.anyHeight;
    for (float &h : p.heights) {
        if (!std::isfinite(h)) {
            h = std::numeric_limits<float>::quiet_NaN();
            continue;
        }
        if (!any) {
            p.low = p.high = h;
            any = true;
        } else {
            p.low = std::min(p.low, h);
            p.high = std::max(p.high, h);
        }
    }
    // Handles come from nextPlot, which only counts up. The handle is copied before p is moved
    // into the map, since p is not used after the move.
    p.handle = m->nextPlot++;
    const int handle = p.handle;
    m->plots.emplace(handle, std::move(p));
    m->Changed();
    GraphSyncPlots(*m);
    return handle;
}

int OGLDeletePlot(int panel, int oglCtrl, int plot, int refresh)
{
    OglControlModel *m = FindOglModel(panel, oglCtrl);
    if (!m)
        return OGLE_NotOglControl;
    // erase returns how many plots it removed, so 0 means there was no such plot.
    if (!m->plots.erase(plot))
        return OGLE_BadPlot;
    m->Changed();
    GraphSyncPlots(*m);
    // Only with refresh non-zero is the graph redrawn at once.
    if (refresh)
        GraphRefresh(*m);
    return 0;
}

int OGLSetPlotColorScheme(int panel, int oglCtrl, int plot, int scheme, const void *table,
                          int entries, int color, int interpolate, const void *colors, int width,
                          int height)
{
    OglControlModel *m;
    OglPlotModel *found;
    if (int rc = FindOglPlot(panel, oglCtrl, plot, &m, &found); rc < 0)
        return rc;
    // The checks run before anything is stored, so a refused call leaves the plot's table, colours
    // and attributes as they were.
    if (scheme < OGLSCHEME_ONE_COLOR || scheme > OGLSCHEME_COLOR_ARRAY || entries < 0 || color < 0
        || color > 0xFFFFFF)
        return OGLE_BadValue;
    if (entries > 0 && !table)
        return OGLE_BadValue;
    if (scheme == OGLSCHEME_COLOR_ARRAY && (!colors || width < 1 || height < 1))
        return OGLE_BadValue;
    if (scheme == OGLSCHEME_TABLE && entries == 0)
        return OGLE_BadValue;
    OglPlotModel &p = *found;
    // With 0 entries the table becomes empty, and a null table pointer is then allowed.
    p.table.assign(static_cast<const OglColorEntry *>(table),
                   static_cast<const OglColorEntry *>(table) + entries);
    // A colour array of width times height unsigned values is copied whenever one is given,
    // whatever the scheme; without one the array and its size are cleared.
    if (colors && width > 0 && height > 0) {
        const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        p.colors.resize(n);
        std::memcpy(p.colors.data(), colors, n * sizeof(unsigned));
        p.colorWidth = width;
        p.colorHeight = height;
    } else {
        p.colors.clear();
        p.colorWidth = p.colorHeight = 0;
    }
    // These are stored directly, without Checked, and the graph is resynced with the heights kept
    // as they are.
    p.attributes[OGLATTR_COLOR_SCHEME] = UiValue::Of(scheme);
    p.attributes[OGLATTR_SCHEME_COLOR] = UiValue::Of(color);
    p.attributes[OGLATTR_INTERPOLATE] = UiValue::Of(interpolate ? 1 : 0);
    m->Changed();
    GraphSyncPlotLook(*m, plot, false);
    return 0;
}

int OGLRefreshGraph(int panel, int oglCtrl)
{
    OglControlModel *m = FindOglModel(panel, oglCtrl);
    if (!m)
        return OGLE_NotOglControl;
    GraphRefresh(*m);
    return 0;
}

// The five trailing arguments are not used. The render is stored with the current generation, so
// Picture returns it until the next Changed; a null render reports OGLE_NoContext.
int OGLCopyScaledCtrlBitmap(int panel, int oglCtrl, int, int, int, int, int)
{
    OglControlModel *m = FindOglModel(panel, oglCtrl);
    if (!m)
        return OGLE_NotOglControl;
    m->picture = GraphRender(*m);
    m->pictureGeneration = m->generation;
    return m->picture.isNull() ? OGLE_NoContext : 0;
}

int OGLPropertiesPopup(int panel, int oglCtrl)
{
    OglControlModel *m = FindOglModel(panel, oglCtrl);
    if (!m)
        return OGLE_NotOglControl;
    // Returns whatever the properties dialog returns.
    return RunOglPropertiesDialog(panel, oglCtrl, *m);
}

std::vector<int> OglPlotsForTesting(int panel, int control)
{
    std::vector<int> handles;
    // Gives the handles of the control's plots in the container's order, or none when there is no
    // 3D control there.
    if (OglControlModel *m = FindOglModel(panel, control))
        for (const auto &[handle, plot] : m->plots)
            handles.push_back(handle);
    return handles;
}

OglSurfaceShape OglSurfaceForTesting(int panel, int control, int plot)
{
    OglSurfaceShape shape;
    OglControlModel *m = FindOglModel(panel, control);
    // A missing control or plot gives a default-constructed shape.
    if (!m)
        return shape;
    auto it = m->plots.find(plot);
    if (it == m->plots.end())
        return shape;
    const OglPlotModel &p = it->second;
    return {p.columns, p.rows, p.xSpacing, p.xFirst, p.ySpacing, p.yFirst, p.heights};
}
