// The 3D plot control's rendering: Qt's 3D surface graph in a window of its own, held in the
// control's host widget; the surfaces as series of the graph, the attributes as its look, and
// our own mouse handling (turn, zoom, pan, pick, properties) and key forwarding.
//
// A surface whose frames take longer than FrameBudgetMs turns as a reduced mesh while the
// mouse button is down; full detail comes back on release and for every picture.
//
// What the first frame waits for is kept: the surfaces' changes reach the graph once, just
// before the next frame (a surface re-plotted with the same heights keeps its mesh), and the
// graph of a discarded control, with its window, OpenGL context and compiled shaders, is kept
// for the next control that draws.

#include "platform/OglPlotInternal.h"

#include "platform/UiInternal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QAbstract3DInputHandler>
#include <QtDataVisualization/QLogValue3DAxisFormatter>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>

#include <algorithm>
#include <cmath>

namespace tvui {

namespace {

constexpr qint64 FrameBudgetMs = 100;
// Points of the mesh turned while the mouse is down on a slow surface.
constexpr std::size_t ReducedPoints = 20000;
// The largest side of a colour texture enlarged for hard edges.
constexpr int MaxTextureSide = 4096;

QColor Rgb(int color)
{
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// Gives the theme a value only when it changes it: the graph makes every label's picture anew
// at the next frame after any theme setting, even one that keeps the value.
template <typename T, typename V>
void Renew(Q3DTheme *theme, T (Q3DTheme::*get)() const, void (Q3DTheme::*set)(V), const T &value)
{
    if ((theme->*get)() != value)
        (theme->*set)(value);
}

}  // namespace

class OglGraph;

namespace {

class OglSurface : public Q3DSurface {
public:
    OglSurface(const QSurfaceFormat *format, OglGraph *graph) : Q3DSurface(format), graph(graph) {}
    OglGraph *graph;

protected:
    // Brings the surfaces up to date before each frame, and times each frame drawn on screen,
    // for the reduced mesh.
    bool event(QEvent *e) override;
    // Keys typed into the graph's window go where keys typed into any control go.
    void keyPressEvent(QKeyEvent *e) override;
};

}  // namespace

class OglGraph {
public:
    OglControlModel *model = nullptr;
    int panel = 0, control = 0;
    QPointer<QWidget> container;
    OglSurface *surface = nullptr;  // owned by the container
    struct Series {
        QSurface3DSeries *full = nullptr;
        QSurface3DSeries *reduced = nullptr;  // made when first needed
        bool heightsChanged = false;          // the heights shown changed since the mesh was made
        bool lookChanged = true;
        long long mesh = 0;  // which mesh the full series holds: a new number for each one made
    };
    std::map<int, Series> series;  // by plot handle
    // The series of surfaces deleted since the last frame: one of them may be made again
    // with the same heights, and keeps its mesh then.
    std::vector<Series> retired;
    long long meshesMade = 0;
    bool changed = false;  // the plots changed since the series were last brought up to date
    bool settleQueued = false;
    bool reducedShown = false;
    qint64 fullFrameMs = 0;  // the last frame drawn at full detail
    long long screenFrames = 0;

    void ShowReduced(bool reduced);
    // The series made, kept, given their heights and looks as the plots are now.
    void Settle();
    // The plots changed: brought up to date before the next frame, or once the loop runs.
    void Changed();
};

namespace {

void OglSurface::keyPressEvent(QKeyEvent *e)
{
    const int code = KeyCodeFromQt(e->key(), e->modifiers(), e->text());
    if (!code)
        return;
    ModifierScope scope(e->modifiers());
    DispatchKey(graph->panel, graph->control, code);
}

bool OglSurface::event(QEvent *e)
{
    if (e->type() == QEvent::Expose || e->type() == QEvent::UpdateRequest) {
        graph->Settle();
        // The frame drawn now stands for the frames asked for before it, by the graph or by
        // a refresh, which would draw the same again. (The graph clears its own request as
        // it starts the frame; one made while the frame is drawn stays.)
        if (isExposed()) {
            QCoreApplication::removePostedEvents(this, QEvent::UpdateRequest);
            ++graph->screenFrames;
        }
    }
    if (e->type() != QEvent::UpdateRequest)
        return Q3DSurface::event(e);
    QElapsedTimer timer;
    timer.start();
    const bool done = Q3DSurface::event(e);
    if (!graph->reducedShown)
        graph->fullFrameMs = timer.elapsed();
    return done;
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------
// Surfaces as series

// Where the graph shows point (x, y) of a surface whose heights are multiplied by gain and
// moved by offset.
QVector3D Position(const OglPlotModel &p, int x, int y, double gain, double offset)
{
    const float v = p.heights[static_cast<std::size_t>(y) * p.columns + x];
    const float shown = std::isnan(v) ? v : static_cast<float>(v * gain + offset);
    return QVector3D(static_cast<float>(p.xFirst + x * p.xSpacing), shown,
                     static_cast<float>(p.yFirst + y * p.ySpacing));
}

QSurfaceDataArray *MakeArray(const OglPlotModel &p, int step)
{
    const double gain = p.Int(OGLATTR_HEIGHT_GAIN);
    const double offset = p.Double(OGLATTR_HEIGHT_OFFSET);
    auto *array = new QSurfaceDataArray;
    // The last row and column always belong, so that the reduced mesh spans the same area.
    auto indices = [step](int n) {
        std::vector<int> v;
        for (int i = 0; i < n; i += step)
            v.push_back(i);
        if (v.back() != n - 1)
            v.push_back(n - 1);
        return v;
    };
    const std::vector<int> cols = indices(p.columns), rows = indices(p.rows);
    array->reserve(static_cast<int>(rows.size()));
    for (int y : rows) {
        auto *row = new QSurfaceDataRow(static_cast<int>(cols.size()));
        QSurfaceDataItem *item = row->data();
        for (int x : cols)
            (item++)->setPosition(Position(p, x, y, gain, offset));
        array->append(row);
    }
    return array;
}

// Whether the series shows the surface point for point as a full mesh would.
bool Shows(const QSurface3DSeries *s, const OglPlotModel &p)
{
    const QSurfaceDataArray *array = s->dataProxy()->array();
    if (!array || array->size() != p.rows)
        return false;
    const double gain = p.Int(OGLATTR_HEIGHT_GAIN);
    const double offset = p.Double(OGLATTR_HEIGHT_OFFSET);
    auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (int y = 0; y < p.rows; ++y) {
        const QSurfaceDataRow *row = array->at(y);
        if (!row || row->size() != p.columns)
            return false;
        const QSurfaceDataItem *item = row->constData();
        for (int x = 0; x < p.columns; ++x) {
            const QVector3D shown = item[x].position(), wanted = Position(p, x, y, gain, offset);
            if (!same(shown.x(), wanted.x()) || !same(shown.y(), wanted.y())
                || !same(shown.z(), wanted.z()))
                return false;
        }
    }
    return true;
}

QLinearGradient Gradient(std::initializer_list<std::pair<double, QColor>> stops)
{
    QLinearGradient g(0, 0, 1, 100);
    for (const auto &s : stops)
        g.setColorAt(s.first, s.second);
    return g;
}

// The colour array as a texture: enlarged by nearest neighbour for hard edges, as it is for
// blending (the graph samples its texture smoothly).
QImage ColorTexture(const OglPlotModel &p)
{
    QImage image(p.colorWidth, p.colorHeight, QImage::Format_RGB32);
    for (int y = 0; y < p.colorHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const unsigned *src = p.colors.data() + static_cast<std::size_t>(y) * p.colorWidth;
        for (int x = 0; x < p.colorWidth; ++x)
            line[x] = 0xFF000000u | (src[x] & 0xFFFFFFu);
    }
    if (p.Int(OGLATTR_INTERPOLATE))
        return image;
    const int side = std::max(p.colorWidth, p.colorHeight);
    const int factor = std::max(1, std::min(16, MaxTextureSide / side));
    if (factor == 1)
        return image;
    return image.scaled(p.colorWidth * factor, p.colorHeight * factor, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

void ApplyLook(QSurface3DSeries *s, const OglPlotModel &p)
{
    switch (p.Int(OGLATTR_DRAW_STYLE)) {
    case 2:
        s->setDrawMode(QSurface3DSeries::DrawWireframe);
        break;
    case 3:
        s->setDrawMode(QSurface3DSeries::DrawSurfaceAndWireframe);
        break;
    default:
        s->setDrawMode(QSurface3DSeries::DrawSurface);
        break;
    }
    s->setFlatShadingEnabled(p.Int(OGLATTR_FLAT_SHADING) != 0);
    s->setWireframeColor(Rgb(p.Int(OGLATTR_MESH_COLOR)));
    s->setSingleHighlightColor(Rgb(p.Int(OGLATTR_PICK_COLOR)));
    const int scheme = p.Int(OGLATTR_COLOR_SCHEME);
    if (scheme == OGLSCHEME_COLOR_ARRAY && !p.colors.empty()) {
        s->setTexture(ColorTexture(p));
        return;
    }
    s->setTexture(QImage());
    switch (scheme) {
    case OGLSCHEME_ONE_COLOR:
        s->setColorStyle(Q3DTheme::ColorStyleUniform);
        s->setBaseColor(Rgb(p.Int(OGLATTR_SCHEME_COLOR)));
        return;
    case OGLSCHEME_GREY:
        s->setBaseGradient(Gradient({{0, Qt::black}, {1, Qt::white}}));
        break;
    case OGLSCHEME_TERRAIN:
        s->setBaseGradient(Gradient({{0, QColor(20, 60, 160)},
                                     {0.3, QColor(40, 150, 60)},
                                     {0.7, QColor(140, 100, 50)},
                                     {1, Qt::white}}));
        break;
    case OGLSCHEME_TABLE: {
        QLinearGradient g(0, 0, 1, 100);
        for (const OglColorEntry &e : p.table)
            g.setColorAt(std::clamp(static_cast<double>(e.level), 0.0, 1.0), Rgb(e.color));
        s->setBaseGradient(g);
        break;
    }
    default:
        s->setBaseGradient(Gradient(
            {{0, Qt::blue}, {0.25, Qt::cyan}, {0.5, Qt::green}, {0.75, Qt::yellow}, {1, Qt::red}}));
        break;
    }
    s->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
}

// The size a rendering of w x h pixels is made at: within OglMaxRenderSide and
// OglMaxRenderPixels, in the same proportions.
QSize BoundedRenderSize(int w, int h)
{
    double scale = std::min(1.0, static_cast<double>(OglMaxRenderSide) / std::max(w, h));
    const double pixels = static_cast<double>(w) * h * scale * scale;
    if (pixels > static_cast<double>(OglMaxRenderPixels))
        scale *= std::sqrt(static_cast<double>(OglMaxRenderPixels) / pixels);
    if (scale >= 1.0)
        return QSize(w, h);
    return QSize(std::max(1, static_cast<int>(w * scale)),
                 std::max(1, static_cast<int>(h * scale)));
}

int ReductionStep(const OglPlotModel &p)
{
    const double points = static_cast<double>(p.columns) * p.rows;
    if (points <= ReducedPoints)
        return 1;
    return static_cast<int>(std::ceil(std::sqrt(points / ReducedPoints)));
}

// The last added surface's graph-wide settings (picking, labels) and the ranges of all.
void ApplyGraphWide(OglGraph &g)
{
    OglControlModel &m = *g.model;
    Q3DSurface *s = g.surface;
    const OglPlotModel *last = m.plots.empty() ? nullptr : &m.plots.rbegin()->second;

    // Ranges: the union of the surfaces, a flat one centred in its box.
    bool any = false;
    double x0 = 0, x1 = 1, z0 = 0, z1 = 1, y0 = 0, y1 = 1;
    bool anyHeight = false;
    for (const auto &[handle, p] : m.plots) {
        const double gain = p.Int(OGLATTR_HEIGHT_GAIN), offset = p.Double(OGLATTR_HEIGHT_OFFSET);
        const double a = p.xFirst, b = p.xFirst + (p.columns - 1) * p.xSpacing;
        const double c = p.yFirst, d = p.yFirst + (p.rows - 1) * p.ySpacing;
        const bool hasHeights = p.anyHeight;
        const double lo = std::min(p.low * gain, p.high * gain) + offset;
        const double hi = std::max(p.low * gain, p.high * gain) + offset;
        if (!any) {
            x0 = a, x1 = b, z0 = c, z1 = d;
            any = true;
        } else {
            x0 = std::min(x0, a), x1 = std::max(x1, b), z0 = std::min(z0, c), z1 = std::max(z1, d);
        }
        if (hasHeights) {
            if (!anyHeight)
                y0 = lo, y1 = hi, anyHeight = true;
            else
                y0 = std::min(y0, lo), y1 = std::max(y1, hi);
        }
    }
    auto widen = [](double &lo, double &hi) {
        if (hi - lo <= 0) {
            const double pad = std::max(0.5, std::abs(lo) * 1e-3);
            lo -= pad;
            hi += pad;
        }
    };
    widen(x0, x1);
    widen(z0, z1);
    widen(y0, y1);
    struct AxisBinding {
        QValue3DAxis *axis;
        int base;
        double lo, hi;
    };
    const AxisBinding axes[] = {{s->axisX(), OGLATTR_XAXIS, x0, x1},
                                {s->axisZ(), OGLATTR_YAXIS, z0, z1},
                                {s->axisY(), OGLATTR_ZAXIS, y0, y1}};
    const bool labels = m.Int(OGLATTR_LABELS_VISIBLE) != 0;
    const int segments =
        std::max(1, static_cast<int>(std::lround(m.Double(OGLATTR_AXIS_SEGMENTS))));
    for (const AxisBinding &b : axes) {
        QValue3DAxis *axis = b.axis;
        // The graph's depth axis grows away from the eye; rows grow toward it, as they grow
        // down the view: seen from above, row 0 lies at the top.
        const bool natural = b.base == OGLATTR_YAXIS;
        axis->setReversed((m.Int(b.base + OGLAXIS_REVERSED) != 0) != natural);
        const bool log = m.Int(b.base + OGLAXIS_LOG) != 0;
        if (log && !qobject_cast<QLogValue3DAxisFormatter *>(axis->formatter()))
            axis->setFormatter(new QLogValue3DAxisFormatter);
        else if (!log && qobject_cast<QLogValue3DAxisFormatter *>(axis->formatter()))
            axis->setFormatter(new QValue3DAxisFormatter);
        double lo = b.lo, hi = b.hi;
        if (m.Int(b.base + OGLAXIS_FIXED_RANGE)) {
            lo = m.Double(b.base + OGLAXIS_MIN);
            hi = m.Double(b.base + OGLAXIS_MAX);
            if (!(hi > lo))
                hi = lo + 1;
        }
        if (log) {
            hi = std::max(hi, 1e-6);
            lo = std::clamp(lo, 1e-6 * hi, hi / 10);
        }
        axis->setRange(static_cast<float>(lo), static_cast<float>(hi));
        axis->setSegmentCount(segments);
        axis->setSubSegmentCount(last ? std::max(1, last->Int(OGLATTR_SUBDIVISIONS)) : 1);
        int digits = m.Int(b.base + OGLAXIS_PRECISION);
        if (b.base == OGLATTR_ZAXIS && last) {
            const int z = last->Int(OGLATTR_Z_PRECISION);
            if (z >= 0)
                digits = z;
            else if (z == -2)
                digits = (last->dataType == VAL_FLOAT || last->dataType == VAL_DOUBLE) ? -1 : 0;
        }
        axis->setLabelFormat(!labels      ? QStringLiteral(" ")
                             : digits < 0 ? QStringLiteral("%.3g")
                                          : QStringLiteral("%.") + QString::number(digits)
                                                + QStringLiteral("f"));
        axis->setTitle(m.Text(b.base + OGLAXIS_NAME));
        axis->setTitleVisible(labels && m.Int(b.base + OGLAXIS_NAME_VISIBLE) != 0);
        axis->setLabelAutoRotation(last && last->Int(OGLATTR_LABELS_TURN) ? 90.0f : 0.0f);
        axis->setTitleFixed(!(last && last->Int(OGLATTR_NAMES_TURN)));
    }

    QAbstract3DGraph::SelectionFlags selection = QAbstract3DGraph::SelectionNone;
    if (last && last->Int(OGLATTR_PICKING)) {
        selection = QAbstract3DGraph::SelectionItem;
        if (last->Int(OGLATTR_SLICE) == 1)
            selection = QAbstract3DGraph::SelectionItemAndRow | QAbstract3DGraph::SelectionSlice;
        else if (last->Int(OGLATTR_SLICE) == 2)
            selection = QAbstract3DGraph::SelectionItemAndColumn | QAbstract3DGraph::SelectionSlice;
    }
    s->setSelectionMode(selection);
    // Without a surface, a first surface's look: the labels of an empty graph are those of
    // the surface that comes next, whichever control the graph drew for before.
    static const OglPlotModel first;
    const OglPlotModel &look = last ? *last : first;
    Q3DTheme *theme = s->activeTheme();
    Renew(theme, &Q3DTheme::highlightLightStrength, &Q3DTheme::setHighlightLightStrength,
          static_cast<float>(10 * look.Double(OGLATTR_PICK_LIGHT)));
    QFont font = theme->font();
    font.setPointSize(look.Int(OGLATTR_LABEL_SIZE));
    Renew(theme, &Q3DTheme::font, &Q3DTheme::setFont, font);
}

}  // namespace

namespace {

void Remove(Q3DSurface *surface, OglGraph::Series &pair)
{
    for (QSurface3DSeries *s : {pair.full, pair.reduced}) {
        if (s) {
            surface->removeSeries(s);
            delete s;
        }
    }
    pair = {};
}

}  // namespace

void OglGraph::ShowReduced(bool reduced)
{
    if (reduced == reducedShown)
        return;
    if (reduced)
        Settle();  // the reduced mesh is made from the heights as they are now
    reducedShown = reduced;
    for (auto &[handle, pair] : series) {
        if (reduced && !pair.reduced) {
            auto it = model->plots.find(handle);
            if (it == model->plots.end())
                continue;
            const int step = ReductionStep(it->second);
            if (step == 1)
                continue;
            pair.reduced = new QSurface3DSeries;
            pair.reduced->dataProxy()->resetArray(MakeArray(it->second, step));
            ApplyLook(pair.reduced, it->second);
            pair.reduced->setVisible(false);
            surface->addSeries(pair.reduced);
        }
        if (!pair.reduced)
            continue;
        pair.full->setVisible(!reduced);
        pair.reduced->setVisible(reduced);
    }
}

void OglGraph::Settle()
{
    if (!changed || !model)
        return;
    changed = false;
    // A surface deleted since the last frame that showed the same heights as a new one keeps
    // its mesh for it; the others go before any new mesh is made.
    std::vector<int> fresh;
    for (auto &[handle, p] : model->plots) {
        if (series.count(handle))
            continue;
        auto same = std::find_if(retired.begin(), retired.end(),
                                 [&p](const Series &r) { return Shows(r.full, p); });
        if (same == retired.end()) {
            fresh.push_back(handle);
            continue;
        }
        Series pair = *same;
        retired.erase(same);
        pair.lookChanged = true;
        series.emplace(handle, pair);
    }
    for (Series &pair : retired)
        Remove(surface, pair);
    retired.clear();
    for (int handle : fresh) {
        Series pair;
        pair.full = new QSurface3DSeries;
        // A picked point: its column and row, then its height.
        pair.full->setItemLabelFormat(QStringLiteral("@xLabel, @zLabel: @yLabel"));
        pair.full->dataProxy()->resetArray(MakeArray(model->plots.at(handle), 1));
        pair.mesh = ++meshesMade;
        surface->addSeries(pair.full);
        series.emplace(handle, pair);
    }
    for (auto &[handle, pair] : series) {
        const OglPlotModel &p = model->plots.at(handle);
        if (pair.heightsChanged) {
            // The heights shown follow their gain and offset: the meshes are made anew.
            if (!Shows(pair.full, p)) {
                pair.full->dataProxy()->resetArray(MakeArray(p, 1));
                pair.mesh = ++meshesMade;
            }
            if (pair.reduced) {
                surface->removeSeries(pair.reduced);
                delete pair.reduced;
                pair.reduced = nullptr;
            }
            pair.full->setVisible(true);
            reducedShown = false;
            pair.heightsChanged = false;
        }
        if (pair.lookChanged) {
            ApplyLook(pair.full, p);
            if (pair.reduced)
                ApplyLook(pair.reduced, p);
            pair.lookChanged = false;
        }
    }
    ApplyGraphWide(*this);
}

void OglGraph::Changed()
{
    changed = true;
    if (settleQueued)
        return;
    settleQueued = true;
    QTimer::singleShot(0, surface, [this] {
        settleQueued = false;
        Settle();
    });
}

namespace {

// ---------------------------------------------------------------------------------------
// Input: turn, zoom, pan, pick, properties

class OglInput : public QAbstract3DInputHandler {
public:
    explicit OglInput(OglGraph *graph) : graph(graph) {}

    void mousePressEvent(QMouseEvent *event, const QPoint &pos) override
    {
        if (!Allowed())
            return;
        if (event->button() == Qt::RightButton) {
            // After the event has been handled: the dialog runs a loop of its own.
            const int panel = graph->panel, control = graph->control;
            QTimer::singleShot(0, [panel, control] { OGLPropertiesPopup(panel, control); });
            return;
        }
        if (event->button() != Qt::LeftButton)
            return;
        dragging = true;
        moved = false;
        start = last = pos;
        if (graph->fullFrameMs > FrameBudgetMs)
            graph->ShowReduced(true);
    }

    void mouseMoveEvent(QMouseEvent *event, const QPoint &pos) override
    {
        if (!dragging || !Allowed())
            return;
        if ((pos - start).manhattanLength() > 3)
            moved = true;
        const QPoint d = pos - last;
        last = pos;
        OglControlModel &m = *graph->model;
        const Qt::KeyboardModifiers mods = event->modifiers();
        if (mods & Qt::ControlModifier) {
            const double distance =
                std::clamp(m.Double(OGLATTR_VIEW_DISTANCE) * std::pow(1.01, d.y()), 0.5, 20.0);
            Set(OGLATTR_VIEW_DISTANCE, distance);
        } else if (mods & Qt::ShiftModifier) {
            const QSize size = graph->surface->size();
            const double scale = 2.0 / std::max(1, std::min(size.width(), size.height()));
            Set(OGLATTR_PAN_X, std::clamp(m.Double(OGLATTR_PAN_X) - d.x() * scale, -1.0, 1.0));
            Set(OGLATTR_PAN_Y, std::clamp(m.Double(OGLATTR_PAN_Y) - d.y() * scale, -1.0, 1.0));
        } else {
            double azimuth = m.Double(OGLATTR_VIEW_AZIMUTH) + d.x() * 0.5;
            azimuth = std::remainder(azimuth, 360.0);
            Set(OGLATTR_VIEW_AZIMUTH, azimuth);
            Set(OGLATTR_VIEW_ELEVATION,
                std::clamp(m.Double(OGLATTR_VIEW_ELEVATION) + d.y() * 0.5, -90.0, 90.0));
        }
    }

    void mouseReleaseEvent(QMouseEvent *event, const QPoint &pos) override
    {
        if (event->button() != Qt::LeftButton || !dragging)
            return;
        dragging = false;
        graph->ShowReduced(false);
        if (!moved && Allowed()
            && graph->surface->selectionMode() != QAbstract3DGraph::SelectionNone)
            scene()->setSelectionQueryPosition(pos);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (!Allowed())
            return;
        const double steps = event->angleDelta().y() / 120.0;
        Set(OGLATTR_VIEW_DISTANCE,
            std::clamp(graph->model->Double(OGLATTR_VIEW_DISTANCE) * std::pow(0.9, steps), 0.5,
                       20.0));
    }

private:
    // A graph parked for the next control, or outliving its model until its panel goes, has no
    // model to turn.
    bool Allowed() const
    {
        return graph->model && LoopEventsAllowed(graph->panel) && PanelEnabled(graph->panel);
    }
    void Set(int attribute, double value)
    {
        SetOglCtrlAttribute(*graph->model, attribute, UiValue::Of(value));
    }
    OglGraph *graph;
    bool dragging = false, moved = false;
    QPoint start, last;
};

// The frame that holds the graph's window; it makes the graph when it is first shown.
class OglHost : public QWidget {
public:
    OglHost(int panel, int control, QWidget *parent)
        : QWidget(parent), panel(panel), control(control)
    {
        setAutoFillBackground(true);
    }

protected:
    void showEvent(QShowEvent *) override
    {
        if (OglControlModel *m = FindOglModel(panel, control)) {
            EnsureGraph(*m);
            GraphRefresh(*m);
        }
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        OglControlModel *m = FindOglModel(panel, control);
        if (m && !m->graph && OGLCheckContext() < 0)
            painter.drawText(rect(), Qt::AlignCenter,
                             QStringLiteral("No OpenGL on this display: no 3D view"));
    }

private:
    int panel, control;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The calls of the model

QWidget *CreateOglHost(Control &c, QWidget *parent)
{
    return new OglHost(c.panel, c.id, parent);
}

namespace {

// The graph of the control discarded last, hidden in a window of its own, for the next control
// that draws: what a first frame costs most (the window, its OpenGL context, the shaders
// compiled and made ready by the renderer) is then made once in the process.
OglGraph *Spare = nullptr;

QWidget *SpareHolder()
{
    static QPointer<QWidget> holder;
    if (!holder)
        holder = new QWidget;  // never shown
    return holder;
}

// A graph of its own, with its window, context and shaders.
OglGraph *MakeGraph(QWidget *host)
{
    auto *g = new OglGraph;
    // The graph's own format, but without multisampling where software draws it: a frame
    // takes several times longer there.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSamples(OglSoftwareRenderer() ? 0 : 4);
    g->surface = new OglSurface(&format, g);
    g->container = QWidget::createWindowContainer(g->surface, host);
    g->container->setFocusPolicy(Qt::StrongFocus);
    // The graph lives as long as its window: a panel discarded takes both.
    QObject::connect(g->container, &QObject::destroyed, [g] {
        if (g->model)
            g->model->graph = nullptr;
        if (Spare == g)
            Spare = nullptr;
        delete g;
    });
    Q3DTheme *theme = g->surface->activeTheme();
    theme->setType(Q3DTheme::ThemeQt);
    g->surface->scene()->activeCamera()->setWrapXRotation(true);
    return g;
}

}  // namespace

OglGraph *EnsureGraph(OglControlModel &m)
{
    if (m.graph)
        return m.graph;
    if (!m.host || OGLCheckContext() < 0)
        return nullptr;
    int panel = 0, control = 0;
    if (!LocateWidget(m.host, &panel, &control))
        return nullptr;
    OglGraph *g = Spare;
    Spare = nullptr;
    const bool fresh = !g;
    if (fresh) {
        g = MakeGraph(m.host);
    } else {
        g->container->setParent(m.host);
        g->surface->scene()->setSlicingActive(false);
        g->reducedShown = false;
        g->fullFrameMs = 0;
    }
    g->model = &m;
    g->panel = panel;
    g->control = control;
    g->container->setProperty("tvCtrl", control);
    // A handler of its own for each control, so that no drag goes on from the last one (the
    // graph's default one it deletes itself).
    if (auto *old = dynamic_cast<OglInput *>(g->surface->activeInputHandler())) {
        g->surface->releaseInputHandler(old);
        delete old;
    }
    g->surface->setActiveInputHandler(new OglInput(g));
    m.graph = g;
    if (Control *c = FindCtrl(panel, control))
        PlaceGraph(m, *c);
    g->container->show();
    GraphSyncControl(m);
    // Qt's renderer starts with shadows on and learns the graph's own setting only after it
    // has sized its buffers for the first frame: the shadows' depth texture, three times the
    // window's size along each side (36 bytes a pixel), then stays for good, shadows on or
    // off. A first frame of one pixel, drawn before the window's first, lets it learn first.
    if (fresh)
        g->surface->renderToImage(0, QSize(1, 1));
    GraphSyncPlots(m);
    return g;
}

void DestroyGraph(OglControlModel &m)
{
    OglGraph *g = m.graph;
    if (!g)
        return;
    m.graph = nullptr;
    for (auto &[handle, pair] : g->series)
        Remove(g->surface, pair);
    g->series.clear();
    for (OglGraph::Series &pair : g->retired)
        Remove(g->surface, pair);
    g->retired.clear();
    g->model = nullptr;
    g->changed = false;
    g->container->hide();
    g->container->setParent(SpareHolder());
    g->container->resize(1, 1);
    // A frame of one pixel without surfaces lets the renderer drop their meshes and the
    // buffers of the window's size.
    g->surface->renderToImage(0, QSize(1, 1));
    if (Spare)
        delete Spare->container;  // and the graph with it
    Spare = g;
}

OglControlModel::~OglControlModel()
{
    if (graph) {
        graph->model = nullptr;
        graph->changed = false;
    }
}

void PlaceGraph(OglControlModel &m, const Control &c)
{
    if (!m.graph || !m.graph->container)
        return;
    int w = m.Int(OGLATTR_RENDER_WIDTH), h = m.Int(OGLATTR_RENDER_HEIGHT);
    int left = m.Int(OGLATTR_RENDER_LEFT) - c.left, top = m.Int(OGLATTR_RENDER_TOP) - c.top;
    if (w <= 0 || h <= 0) {
        w = c.width;
        h = c.height;
        left = top = 0;
    }
    w = std::max(1, w);
    h = std::max(1, h);
    const QSize shown = BoundedRenderSize(w, h);
    m.graph->container->setGeometry(left, top, shown.width(), shown.height());
}

void GraphSyncControl(OglControlModel &m)
{
    OglGraph *g = m.graph;
    if (!g)
        return;
    Q3DSurface *s = g->surface;
    Q3DTheme *theme = s->activeTheme();
    const bool dark = m.Int(OGLATTR_THEME) != 0;
    if (theme->type() != (dark ? Q3DTheme::ThemeEbony : Q3DTheme::ThemeQt))
        theme->setType(dark ? Q3DTheme::ThemeEbony : Q3DTheme::ThemeQt);
    s->setOrthoProjection(m.Int(OGLATTR_PROJECTION) == 1);
    const bool lit = m.Int(OGLATTR_LIGHTING) != 0;
    Renew(theme, &Q3DTheme::lightStrength, &Q3DTheme::setLightStrength, lit ? 5.0f : 0.0f);
    Renew(theme, &Q3DTheme::ambientLightStrength, &Q3DTheme::setAmbientLightStrength,
          lit ? static_cast<float>(m.Double(OGLATTR_AMBIENT_LIGHT)) : 1.0f);
    Renew(theme, &Q3DTheme::isGridEnabled, &Q3DTheme::setGridEnabled,
          m.Int(OGLATTR_GRID_VISIBLE) != 0);
    Renew(theme, &Q3DTheme::isBackgroundEnabled, &Q3DTheme::setBackgroundEnabled,
          m.Int(OGLATTR_BOX_VISIBLE) != 0);
    const bool labels = m.Int(OGLATTR_LABELS_VISIBLE) != 0;
    Renew(theme, &Q3DTheme::isLabelBackgroundEnabled, &Q3DTheme::setLabelBackgroundEnabled, labels);
    Renew(theme, &Q3DTheme::isLabelBorderEnabled, &Q3DTheme::setLabelBorderEnabled, labels);
    s->setShadowQuality(m.Int(OGLATTR_SHADOWS) ? QAbstract3DGraph::ShadowQualityMedium
                                               : QAbstract3DGraph::ShadowQualityNone);
    // The plot area's proportions: X and Y on the ground, Z upward.
    const double sx = m.Double(OGLATTR_PLOTAREA_X_SIZE), sy = m.Double(OGLATTR_PLOTAREA_Y_SIZE);
    const double sz = m.Double(OGLATTR_PLOTAREA_Z_SIZE);
    s->setHorizontalAspectRatio(sx / sy);
    s->setAspectRatio(std::clamp(std::max(sx, sy) / std::max(sz, 1e-3), 0.01, 1000.0));
    Q3DCamera *camera = s->scene()->activeCamera();
    camera->setCameraPosition(static_cast<float>(m.Double(OGLATTR_VIEW_AZIMUTH)),
                              static_cast<float>(m.Double(OGLATTR_VIEW_ELEVATION)),
                              static_cast<float>(250.0 / m.Double(OGLATTR_VIEW_DISTANCE)));
    camera->setMaxZoomLevel(1000.0f);
    camera->setTarget(QVector3D(static_cast<float>(m.Double(OGLATTR_PAN_X)), 0.0f,
                                static_cast<float>(m.Double(OGLATTR_PAN_Y))));
    ApplyGraphWide(*g);
}

void GraphSyncPlots(OglControlModel &m)
{
    OglGraph *g = m.graph;
    if (!g)
        return;
    g->ShowReduced(false);
    // The series of deleted surfaces stay until the next frame, undrawn: the surface made
    // next may show the same.
    for (auto it = g->series.begin(); it != g->series.end();) {
        if (m.plots.count(it->first)) {
            ++it;
            continue;
        }
        g->retired.push_back(it->second);
        it = g->series.erase(it);
    }
    g->Changed();
}

void GraphSyncPlotLook(OglControlModel &m, int plot, bool heightsChanged)
{
    OglGraph *g = m.graph;
    if (!g)
        return;
    auto it = g->series.find(plot);
    if (it != g->series.end()) {
        it->second.lookChanged = true;
        it->second.heightsChanged = it->second.heightsChanged || heightsChanged;
    }
    g->Changed();
}

void GraphRefresh(OglControlModel &m)
{
    // The surfaces as they are now, and a frame asked for the way the graph asks for its own,
    // so that the two make one frame.
    if (OglGraph *g = EnsureGraph(m)) {
        g->Settle();
        QCoreApplication::postEvent(g->surface, new QEvent(QEvent::UpdateRequest));
    }
}

QImage GraphRender(OglControlModel &m)
{
    OglGraph *g = EnsureGraph(m);
    if (!g)
        return QImage();
    g->Settle();
    const bool wasReduced = g->reducedShown;
    g->ShowReduced(false);
    QSize size = g->container ? g->container->size() : QSize();
    if (size.width() < 1 || size.height() < 1)
        size = QSize(1, 1);
    QImage image = g->surface->renderToImage(0, size);
    if (wasReduced)
        g->ShowReduced(true);
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace tvui

using namespace tvui;

void OGLBoundedRenderSize(int width, int height, int *boundedWidth, int *boundedHeight)
{
    const QSize size =
        width > 0 && height > 0 ? BoundedRenderSize(width, height) : QSize(width, height);
    *boundedWidth = size.width();
    *boundedHeight = size.height();
}

void *OglGraphWindowForTesting(int panel, int control)
{
    OglControlModel *m = FindOglModel(panel, control);
    return m && m->graph ? static_cast<QWindow *>(m->graph->surface) : nullptr;
}

long long OglFrameTimeForTesting(int panel, int control)
{
    OglControlModel *m = FindOglModel(panel, control);
    return m && m->graph ? m->graph->fullFrameMs : -1;
}

void SetOglFrameTimeForTesting(int panel, int control, long long ms)
{
    if (OglControlModel *m = FindOglModel(panel, control); m && m->graph)
        m->graph->fullFrameMs = ms;
}

long long OglDrawnPointsForTesting(int panel, int control)
{
    OglControlModel *m = FindOglModel(panel, control);
    if (!m || !m->graph)
        return 0;
    m->graph->Settle();
    long long points = 0;
    for (auto &[handle, pair] : m->graph->series) {
        QSurface3DSeries *s = pair.reduced && pair.reduced->isVisible() ? pair.reduced : pair.full;
        const QSurfaceDataArray *a = s->dataProxy()->array();
        for (const QSurfaceDataRow *row : *a)
            points += row->size();
    }
    return points;
}

bool OglRenderForTesting(int panel, int control, bool reducedMesh)
{
    OglControlModel *m = FindOglModel(panel, control);
    if (!m)
        return false;
    OglGraph *g = EnsureGraph(*m);
    if (!g)
        return false;
    g->Settle();
    const bool was = g->reducedShown;
    g->ShowReduced(reducedMesh);
    const QImage image = g->surface->renderToImage(0, g->container->size());
    g->ShowReduced(was);
    return !image.isNull();
}

long long OglMeshForTesting(int panel, int control, int plot)
{
    OglControlModel *m = FindOglModel(panel, control);
    if (!m || !m->graph)
        return 0;
    m->graph->Settle();
    auto it = m->graph->series.find(plot);
    return it == m->graph->series.end() ? 0 : it->second.mesh;
}

long long OglScreenFramesForTesting(int panel, int control)
{
    OglControlModel *m = FindOglModel(panel, control);
    return m && m->graph ? m->graph->screenFrames : 0;
}
