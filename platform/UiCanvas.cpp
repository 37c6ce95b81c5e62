// Canvases, bitmaps and the clipboard.

#include "platform/UiInternal.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/Saturation.h"

namespace tvui {

namespace {

struct CanvasState {
    QImage picture;  // Format_RGB32, the control's size
    int penColor = VAL_BLACK;
    int penFillColor = VAL_WHITE;
    int penWidth = 1;
    int penMode = VAL_COPY_MODE;
    int penStyle = VAL_SOLID;
    int bgColor = VAL_WHITE;
    QRect pending;  // the area drawn since the widget last painted, asked to be painted
};

CanvasState &Canvas(Control &c)
{
    return TypeState<CanvasState>(c);
}

class CanvasWidget : public QWidget {
public:
    CanvasWidget(QWidget *parent, int panel, int id) : QWidget(parent), panel(panel), id(id)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        Control *c = FindCtrl(panel, id);
        if (!c)
            return;
        QPainter painter(this);
        painter.fillRect(event->rect(), ToQColor(Canvas(*c).bgColor));
        painter.drawImage(0, 0, Canvas(*c).picture);
        // Every paint ends the record, whatever part it covered: what was asked stays asked of
        // the widget until it is painted, and a paint never covers the parts of the canvas that
        // its window does not show (nor any part while the window is hidden), so that a record
        // kept until a paint held all of it would keep later drawing inside it off the screen.
        Canvas(*c).pending = QRect();
    }

private:
    int panel, id;
};

int MaskRowBytes(int width)
{
    return ((width + 15) / 16) * 2;
}

// A rectangle with -1 sizes reaching to the edge of an area of the given size. Its edges are
// taken in 64 bits and held to a wide band around the area, so that a rectangle reaching past
// the end of the int range (a frame far out on a very wide image) keeps the part of it that
// shows instead of wrapping round to nothing.
QRect Resolve(const Rect &r, int width, int height)
{
    constexpr long long band = 1 << 24;
    const auto edges = [](long long from, int size, long long extent) {
        const long long to = size < 0 ? extent : from + size;
        return std::pair{std::clamp(from, -band, extent + band),
                         std::clamp(to, -band, extent + band)};
    };
    const auto [left, right] = edges(r.left, r.width, width);
    const auto [top, bottom] = edges(r.top, r.height, height);
    return QRect(static_cast<int>(left), static_cast<int>(top),
                 static_cast<int>(std::max(0LL, right - left)),
                 static_cast<int>(std::max(0LL, bottom - top)));
}

// The area is to be painted anew. Many small drawings before the next paint (markers, labels)
// ask for the one rectangle around them, so that the widget's dirty area stays one rectangle;
// a drawing inside that rectangle asks nothing more until the widget paints.
void Changed(Control &c, const QRect &area)
{
    if (!c.widget)
        return;
    QRect &pending = Canvas(c).pending;
    const QRect a = area.adjusted(-1, -1, 1, 1).intersected(c.widget->rect());
    if (a.isEmpty() || pending.contains(a))
        return;
    pending |= a;
    c.widget->update(pending);
}

void FillDot(QImage &picture, int x, int y, int width, int color)
{
    // A round dot of the pen's width, centred on the point (squares up to 2 pixels).
    if (x < -width || y < -width || x > picture.width() + width || y > picture.height() + width)
        return;
    const int lo = -(width / 2), hi = (width - 1) / 2;
    const double centre = (lo + hi) / 2.0, r2 = (width / 2.0) * (width / 2.0);
    const QRgb rgb = 0xFF000000u | static_cast<QRgb>(color & 0xFFFFFF);
    for (int dy = lo; dy <= hi; ++dy) {
        for (int dx = lo; dx <= hi; ++dx) {
            const double ex = dx - centre, ey = dy - centre;
            if (width > 2 && ex * ex + ey * ey > r2)
                continue;
            if (picture.valid(x + dx, y + dy))
                picture.setPixel(x + dx, y + dy, rgb);
        }
    }
}

// The area from (left, top) to (right, bottom), both included, held where QRect can hold it.
QRect AreaOf(long long left, long long top, long long right, long long bottom)
{
    auto clamp = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, -(1 << 24), 1 << 24));
    };
    return QRect(QPoint(clamp(left), clamp(top)), QPoint(clamp(right), clamp(bottom)));
}

// The area that dots of the pen's width drawn from a to b can touch.
QRect PenArea(Point a, Point b, int width)
{
    const long long w = width;
    return AreaOf(std::min<long long>(a.x, b.x) - w, std::min<long long>(a.y, b.y) - w,
                  std::max<long long>(a.x, b.x) + w, std::max<long long>(a.y, b.y) + w);
}

// Keeps the bitmap under a new id, given in *bitmapId.
int KeepBitmap(Bitmap &&b, int *bitmapId)
{
    int id = S().nextBitmap++;
    S().bitmaps[id] = std::move(b);
    *bitmapId = id;
    return 0;
}

}  // namespace

void ResizeCanvas(Control &c)
{
    QSize size(std::max(0, c.width), std::max(0, c.height));
    if (Canvas(c).picture.size() == size && !Canvas(c).picture.isNull())
        return;
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ToQColor(Canvas(c).bgColor));
    // A picture of no pixels (no width or no height) is never painted: there is nothing to.
    if (!Canvas(c).picture.isNull() && !picture.isNull()) {
        QPainter painter(&picture);
        painter.drawImage(0, 0, Canvas(c).picture);
    }
    Canvas(c).picture = picture;
    if (c.widget)
        c.widget->update();
}

namespace {

void ReadCanvas(Control &c, const QJsonObject &json)
{
    Canvas(c).bgColor = JsonInt(json.value(QLatin1String("bgcolor")), VAL_WHITE);
}

QWidget *CreateCanvas(Control &c, QWidget *parent)
{
    return new CanvasWidget(parent, c.panel, c.id);
}

int SetCanvasAttribute(Control &c, int attribute, const UiValue &v)
{
    if (v.kind != UiValue::Number)
        return UIEWrongType;
    const int n = static_cast<int>(tv_ui_detail::WholeOf(v.number));
    CanvasState &s = Canvas(c);
    switch (attribute) {
    case ATTR_PEN_COLOR:
        s.penColor = n;
        return 0;
    case ATTR_PEN_FILL_COLOR:
        s.penFillColor = n;
        return 0;
    case ATTR_PEN_MODE:
        s.penMode = n;
        return 0;
    case ATTR_PEN_STYLE:
        s.penStyle = n;
        return 0;
    case ATTR_PEN_WIDTH:
        if (n < 1 || n > 255)
            return UIEBadAttributeValue;
        s.penWidth = n;
        return 0;
    case ATTR_PICT_BGCOLOR:
        s.bgColor = n;
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

int GetCanvasAttribute(Control &c, int attribute, UiValue &v)
{
    const CanvasState &s = Canvas(c);
    switch (attribute) {
    case ATTR_PEN_COLOR:
        v = UiValue::Of(s.penColor);
        return 0;
    case ATTR_PEN_FILL_COLOR:
        v = UiValue::Of(s.penFillColor);
        return 0;
    case ATTR_PEN_MODE:
        v = UiValue::Of(s.penMode);
        return 0;
    case ATTR_PEN_STYLE:
        v = UiValue::Of(s.penStyle);
        return 0;
    case ATTR_PEN_WIDTH:
        v = UiValue::Of(s.penWidth);
        return 0;
    case ATTR_PICT_BGCOLOR:
        v = UiValue::Of(s.bgColor);
        return 0;
    default:
        return UIEInvalidAttribute;
    }
}

}  // namespace

void RegisterCanvasControlType()
{
    RegisterControlType({.name = QStringLiteral("canvas"),
                         .style = CTRL_CANVAS,
                         .read = ReadCanvas,
                         .create = CreateCanvas,
                         .setAttribute = SetCanvasAttribute,
                         .getAttribute = GetCanvasAttribute,
                         .resized = ResizeCanvas});
}

QImage BitmapToImage(const Bitmap &b)
{
    QImage image(b.width, b.height, QImage::Format_ARGB32);
    const bool masked = !b.mask.empty();
    const int maskRow = MaskRowBytes(b.width);
    for (int y = 0; y < b.height; ++y) {
        const unsigned char *row = b.bits.data() + static_cast<size_t>(y) * b.rowBytes;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < b.width; ++x) {
            int color = 0;
            switch (b.depth) {
            case 32:
                color = row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16);
                break;
            case 24:
                color = (row[3 * x] << 16) | (row[3 * x + 1] << 8) | row[3 * x + 2];
                break;
            case 8:
                color = b.colors.empty() ? MakeColor(row[x], row[x], row[x]) : b.colors[row[x]];
                break;
            case 4: {
                int v = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
                color = b.colors.empty() ? MakeColor(v * 17, v * 17, v * 17) : b.colors[v];
                break;
            }
            case 1: {
                int v = (row[x / 8] >> (7 - (x & 7))) & 1;
                color = b.colors.empty() ? (v ? VAL_WHITE : VAL_BLACK) : b.colors[v];
                break;
            }
            default:
                break;
            }
            int alpha = 255;
            if (masked
                && !((b.mask[static_cast<size_t>(y) * maskRow + x / 8] >> (7 - (x & 7))) & 1))
                alpha = 0;
            out[x] = qRgba((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, alpha);
        }
    }
    return image;
}

int ImageToBitmap(const QImage &source, int *bitmapId)
{
    if (!bitmapId)
        return UIEBadAttributeValue;
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    Bitmap b;
    b.depth = 32;
    b.width = image.width();
    b.height = image.height();
    b.rowBytes = 4 * b.width;
    b.bits.resize(static_cast<size_t>(b.rowBytes) * b.height);
    for (int y = 0; y < b.height; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        unsigned char *out = b.bits.data() + static_cast<size_t>(y) * b.rowBytes;
        for (int x = 0; x < b.width; ++x) {
            out[4 * x] = static_cast<unsigned char>(qBlue(in[x]));
            out[4 * x + 1] = static_cast<unsigned char>(qGreen(in[x]));
            out[4 * x + 2] = static_cast<unsigned char>(qRed(in[x]));
            out[4 * x + 3] = 0xFF;
        }
    }
    return KeepBitmap(std::move(b), bitmapId);
}

}  // namespace tvui

using namespace tvui;

// ---------------------------------------------------------------------------------------
// Bitmaps

int NewBitmap(int bytesPerRow, int pixelDepth, int width, int height, const int *colorTable,
              const unsigned char *bits, const unsigned char *mask, int *bitmapId)
{
    if (!bitmapId)
        return UIEBadAttributeValue;
    if (pixelDepth != 1 && pixelDepth != 4 && pixelDepth != 8 && pixelDepth != 24
        && pixelDepth != 32)
        return UIEBadAttributeValue;
    if (width < 0 || height < 0)
        return UIEBadAttributeValue;
    const long long minRow = (static_cast<long long>(width) * pixelDepth + 7) / 8;
    if (bytesPerRow < 0 || (bytesPerRow == 0 && width > 0))
        bytesPerRow = static_cast<int>(minRow);
    if (bytesPerRow < minRow)
        return UIEBadAttributeValue;
    const size_t size = static_cast<size_t>(bytesPerRow) * static_cast<size_t>(height);
    if (size && !bits)
        return UIEBadAttributeValue;
    Bitmap b;
    b.depth = pixelDepth;
    b.width = width;
    b.height = height;
    b.rowBytes = bytesPerRow;
    try {
        b.bits.assign(bits, bits + size);
        if (pixelDepth <= 8) {
            const int n = 1 << pixelDepth;
            if (colorTable) {
                b.colors.assign(colorTable, colorTable + n);
            } else {
                b.colors.resize(n);
                for (int i = 0; i < n; ++i) {
                    int g = n > 1 ? i * 255 / (n - 1) : 0;
                    b.colors[i] = MakeColor(g, g, g);
                }
            }
        }
        if (mask)
            b.mask.assign(mask, mask + static_cast<size_t>(MaskRowBytes(width)) * height);
    } catch (const std::bad_alloc &) {
        return UIEOutOfMemory;
    }
    return KeepBitmap(std::move(b), bitmapId);
}

int DiscardBitmap(int bitmapId)
{
    return S().bitmaps.erase(bitmapId) ? 0 : UIEBadBitmapHandle;
}

int GetBitmapInfo(int bitmapId, int *colorTableSize, int *bitsSize, int *maskSize)
{
    auto it = S().bitmaps.find(bitmapId);
    if (it == S().bitmaps.end())
        return UIEBadBitmapHandle;
    const Bitmap &b = it->second;
    if (colorTableSize)
        *colorTableSize = static_cast<int>(b.colors.size() * sizeof(int));
    if (bitsSize)
        *bitsSize = static_cast<int>(b.bits.size());
    if (maskSize)
        *maskSize = static_cast<int>(b.mask.size());
    return 0;
}

int AllocBitmapData(int bitmapId, int **colorTable, unsigned char **bits, unsigned char **mask)
{
    int colorSize = 0, bitsSize = 0, maskSize = 0;
    if (int rc = GetBitmapInfo(bitmapId, &colorSize, &bitsSize, &maskSize); rc < 0)
        return rc;
    int *c = colorSize ? static_cast<int *>(std::malloc(colorSize)) : nullptr;
    unsigned char *p = bitsSize ? static_cast<unsigned char *>(std::malloc(bitsSize)) : nullptr;
    unsigned char *m = maskSize ? static_cast<unsigned char *>(std::malloc(maskSize)) : nullptr;
    if ((colorSize && !c) || (bitsSize && !p) || (maskSize && !m)) {
        std::free(c);
        std::free(p);
        std::free(m);
        return UIEOutOfMemory;
    }
    if (colorTable)
        *colorTable = c;
    else
        std::free(c);
    if (bits)
        *bits = p;
    else
        std::free(p);
    if (mask)
        *mask = m;
    else
        std::free(m);
    return 0;
}

int GetBitmapData(int bitmapId, int *bytesPerRow, int *pixelDepth, int *width, int *height,
                  int *colorTable, unsigned char *bits, unsigned char *mask)
{
    auto it = S().bitmaps.find(bitmapId);
    if (it == S().bitmaps.end())
        return UIEBadBitmapHandle;
    const Bitmap &b = it->second;
    if (bytesPerRow)
        *bytesPerRow = b.rowBytes;
    if (pixelDepth)
        *pixelDepth = b.depth;
    if (width)
        *width = b.width;
    if (height)
        *height = b.height;
    if (colorTable && !b.colors.empty())
        std::memcpy(colorTable, b.colors.data(), b.colors.size() * sizeof(int));
    if (bits && !b.bits.empty())
        std::memcpy(bits, b.bits.data(), b.bits.size());
    if (mask && !b.mask.empty())
        std::memcpy(mask, b.mask.data(), b.mask.size());
    return 0;
}

int GetCtrlBitmap(int panel, int control, int, int *bitmapId)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    if (c->style == CTRL_CANVAS)
        return ImageToBitmap(Canvas(*c).picture, bitmapId);
    // Graphs and the controls that others draw into (the 3D view): what they show.
    if (c->style != CTRL_GRAPH && c->style != CTRL_PLACEHOLDER && c->style != CTRL_OGL)
        return UIEWrongType;
    const QImage picture = ControlPicture(*c);
    if (picture.isNull())
        return UIEWrongType;
    return ImageToBitmap(picture, bitmapId);
}

QImage tvui::ControlPicture(Control &c)
{
    if (c.style == CTRL_CANVAS)
        return Canvas(c).picture;
    if (c.type && c.type->picture)
        return c.type->picture(c).convertToFormat(QImage::Format_RGB32);
    if (!c.widget)
        return QImage();
    return c.widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int SetCtrlBitmap(int panel, int control, int, int bitmapId)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_CANVAS, &c); rc < 0)
        return rc;
    Canvas(*c).picture.fill(ToQColor(Canvas(*c).bgColor));
    if (bitmapId) {
        auto it = S().bitmaps.find(bitmapId);
        if (it == S().bitmaps.end())
            return UIEBadBitmapHandle;
        if (!Canvas(*c).picture.isNull()) {
            QPainter painter(&Canvas(*c).picture);
            painter.drawImage(0, 0, BitmapToImage(it->second));
        }
    }
    Changed(*c, Canvas(*c).picture.rect());
    return 0;
}

int GetCtrlDisplayBitmap(int panel, int control, int, int *bitmapId)
{
    Control *c;
    if (int rc = FindCtrlOrError(panel, control, &c); rc < 0)
        return rc;
    if (c->style == CTRL_CANVAS)
        return ImageToBitmap(Canvas(*c).picture, bitmapId);
    if (c->type && c->type->picture) {
        const QImage picture = ControlPicture(*c);
        return picture.isNull() ? UIEWrongType : ImageToBitmap(picture, bitmapId);
    }
    if (!c->widget)
        return UIEWrongType;
    return ImageToBitmap(c->widget->grab().toImage(), bitmapId);
}

int GetPanelDisplayBitmap(int panel, int, Rect area, int *bitmapId)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->client)
        return UIEBadPanelHandle;
    QRect r = Resolve(area, p->width, p->height);
    if (area.height == 0 && area.width == 0)
        r = QRect(0, 0, p->width, p->height);
    QImage image = p->client->grab(r).toImage();
    if (image.size() != r.size())
        image = image.scaled(r.size());
    return ImageToBitmap(image, bitmapId);
}

// ---------------------------------------------------------------------------------------
// Drawing

int CanvasDrawBitmap(int panel, int control, int bitmapId, Rect source, Rect destination)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_CANVAS, &c); rc < 0)
        return rc;
    auto it = S().bitmaps.find(bitmapId);
    if (it == S().bitmaps.end())
        return UIEBadBitmapHandle;
    const Bitmap &b = it->second;
    QRect src = Resolve(source, b.width, b.height);
    QRect dst(destination.left, destination.top,
              destination.width < 0 ? src.width() : destination.width,
              destination.height < 0 ? src.height() : destination.height);
    if (Canvas(*c).picture.isNull() || dst.isEmpty())
        return 0;
    QImage image = BitmapToImage(b);
    QPainter painter(&Canvas(*c).picture);
    if (dst.size() == src.size())
        painter.drawImage(dst.topLeft(), image, src);
    else
        painter.drawImage(dst, image, src);
    Changed(*c, dst);
    return 0;
}

namespace {
long long FloorDiv(long long a, long long b)  // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The pixels of the line from a to b, both ends included, each widened into a dot of the
// pen's width. The pixel of each column (or row, for steep lines) is the one nearest the
// exact line, found from the end points alone, so that only the part of the line near the
// picture is walked however far the ends lie outside it.
void DrawPixelLine(QImage &picture, Point a, Point b, int width, int color)
{
    const long long x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    const long long dx = x1 - x0, dy = y1 - y0;
    const long long reach = width;  // how far a dot reaches beyond its pixel
    const bool steep = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
    // Walk the major axis from its lower end.
    long long m0 = steep ? y0 : x0, m1 = steep ? y1 : x1, n0 = steep ? x0 : y0,
              n1 = steep ? x1 : y1;
    if (m0 > m1) {
        std::swap(m0, m1);
        std::swap(n0, n1);
    }
    const long long span = m1 - m0, rise = n1 - n0;
    const long long limit = steep ? picture.height() : picture.width();
    const long long from = std::max(m0, -reach), to = std::min(m1, limit + reach);
    for (long long m = from; m <= to; ++m) {
        // n = n0 + rise * (m - m0) / span, rounded half up.
        const long long n = span == 0 ? n0 : n0 + FloorDiv(2 * rise * (m - m0) + span, 2 * span);
        const int px = static_cast<int>(steep ? n : m), py = static_cast<int>(steep ? m : n);
        if (px < -reach || py < -reach || px > picture.width() + reach
            || py > picture.height() + reach)
            continue;
        FillDot(picture, px, py, width, color);
    }
}
}  // namespace

namespace {
// The canvas for a drawing call that names it and an area of it, the area's -1 sizes reaching
// to the picture's edges: 0 with *c and *r set, or the error the call reports.
int FindCanvasArea(int panel, int control, const Rect &area, Control **c, QRect *r)
{
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_CANVAS, c); rc < 0)
        return rc;
    const QImage &picture = Canvas(**c).picture;
    *r = Resolve(area, picture.width(), picture.height());
    return 0;
}

// A shape drawn with the pen into an area of the canvas, paint(painter, pen, area), and the
// area painted anew; an empty area draws nothing.
template <typename Paint>
int PaintCanvasShape(int panel, int control, const Rect &area, Paint paint)
{
    Control *c;
    QRect r;
    if (int rc = FindCanvasArea(panel, control, area, &c, &r); rc < 0)
        return rc;
    if (r.isEmpty())
        return 0;
    QPainter painter(&Canvas(*c).picture);
    paint(painter, Canvas(*c), r);
    Changed(*c, r);
    return 0;
}
}  // namespace

int CanvasDrawLine(int panel, int control, Point start, Point end)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_CANVAS, &c); rc < 0)
        return rc;
    const CanvasState &s = Canvas(*c);
    DrawPixelLine(Canvas(*c).picture, start, end, s.penWidth, s.penColor);
    Changed(*c, PenArea(start, end, s.penWidth));
    return 0;
}

int CanvasDrawRect(int panel, int control, Rect rect, int drawMode)
{
    return PaintCanvasShape(
        panel, control, rect, [drawMode](QPainter &painter, const CanvasState &s, const QRect &r) {
            if (drawMode & VAL_DRAW_INTERIOR)
                painter.fillRect(r, ToQColor(s.penFillColor));
            if (drawMode & VAL_DRAW_FRAME) {
                const int t = std::min({s.penWidth, r.width(), r.height()});
                const QColor color = ToQColor(s.penColor);
                painter.fillRect(QRect(r.left(), r.top(), r.width(), t), color);
                painter.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), color);
                painter.fillRect(QRect(r.left(), r.top(), t, r.height()), color);
                painter.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), color);
            }
        });
}

int CanvasDrawOval(int panel, int control, Rect rect, int drawMode)
{
    return PaintCanvasShape(
        panel, control, rect, [drawMode](QPainter &painter, const CanvasState &s, const QRect &r) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setBrush((drawMode & VAL_DRAW_INTERIOR) ? QBrush(ToQColor(s.penFillColor))
                                                            : QBrush(Qt::NoBrush));
            if (drawMode & VAL_DRAW_FRAME)
                painter.setPen(QPen(ToQColor(s.penColor), s.penWidth == 1 ? 0 : s.penWidth));
            else
                painter.setPen(Qt::NoPen);
            painter.drawEllipse(r.adjusted(0, 0, -1, -1));
        });
}

int CanvasDrawPoint(int panel, int control, Point point)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_CANVAS, &c); rc < 0)
        return rc;
    const CanvasState &s = Canvas(*c);
    FillDot(Canvas(*c).picture, point.x, point.y, s.penWidth, s.penColor);
    Changed(*c, PenArea(point, point, s.penWidth));
    return 0;
}

namespace {
// The box a text takes in the font as the canvases draw it: the font's bounding box of its lines.
QSize MeasuredTextBox(const QFont &font, const QString &text)
{
    QFontMetrics fm(font);
    QRect box = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
    return QSize(box.width(), std::max(box.height(), fm.height()));
}

// The box a text takes in the application font. Boxes found are kept (up to a bound, for the
// font they were found with): labels drawn again at every view build are laid out once.
QSize TextBox(const QString &text)
{
    static QFont font;
    static QHash<QString, QSize> boxes;
    if (QApplication::font() != font || boxes.size() >= (1 << 18)) {
        boxes.clear();
        font = QApplication::font();
    }
    if (const auto known = boxes.constFind(text); known != boxes.constEnd())
        return *known;
    const QSize size = MeasuredTextBox(font, text);
    boxes.insert(text, size);
    return size;
}

// A text drawn in the colour on the fill colour into a picture of its box (null when the box is
// empty).
QImage DrawnText(const QString &text, QSize size, const QFont &font, int color, int fill)
{
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(ToQColor(fill));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ToQColor(color));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, text);
    return image;
}

// The top-left corner of a text's box placed about the anchor by the alignment.
std::pair<long long, long long> PlacedText(QSize box, Point anchor, int alignment)
{
    const int w = box.width(), h = box.height();
    // Codes go down each column first: left, centre, right; top, middle, bottom.
    const int column = (alignment - 1) / 3, row = (alignment - 1) % 3;
    return {static_cast<long long>(anchor.x)
                - (column == 0   ? 0
                   : column == 1 ? w / 2
                                 : w),
            static_cast<long long>(anchor.y)
                - (row == 0   ? 0
                   : row == 1 ? h / 2
                              : h)};
}

}  // namespace

int GetTextRectAtPoint(const char *text, const char *, Point anchor, int alignment, Rect *rect)
{
    if (!S().initialized)
        return UIENotInitialized;
    if (alignment < VAL_UPPER_LEFT || alignment > VAL_LOWER_RIGHT)
        return UIEBadAttributeValue;
    const QSize box = TextBox(FromLocal(text));
    const auto [x, y] = PlacedText(box, anchor, alignment);
    if (rect)
        *rect = MakeRect(SaturatedInt(y), SaturatedInt(x), box.height(), box.width());
    return 0;
}

int GetTextDisplaySize(const char *text, const char *, int *height, int *width)
{
    if (!S().initialized)
        return UIENotInitialized;
    const QSize box = TextBox(FromLocal(text));
    if (height)
        *height = box.height();
    if (width)
        *width = box.width();
    return 0;
}

int CanvasDrawTextAtPoint(int panel, int control, const char *text, const char *, Point anchor,
                          int alignment)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_CANVAS, &c); rc < 0)
        return rc;
    if (alignment < VAL_UPPER_LEFT || alignment > VAL_LOWER_RIGHT)
        return UIEBadAttributeValue;
    const CanvasState &s = Canvas(*c);
    const QString t = FromLocal(text);
    // A text on an opaque background is drawn once into a picture of its box, which the next
    // canvas to draw the same text alike copies (the view's two canvases draw each label).
    static struct {
        QString text;
        QFont font;
        int color = 0, fill = 0;
        QImage image;
    } last;
    const QFont font = QApplication::font();
    const bool opaque = s.penFillColor != VAL_TRANSPARENT;
    const bool drawn = opaque && last.text == t && last.font == font && last.color == s.penColor
                       && last.fill == s.penFillColor;
    const QSize box = drawn ? last.image.size() : TextBox(t);
    if (opaque && box.isEmpty())
        return 0;
    const int w = box.width(), h = box.height();
    const auto [x, y] = PlacedText(box, anchor, alignment);
    // A text wholly off the picture draws nothing.
    if (x >= Canvas(*c).picture.width() || y >= Canvas(*c).picture.height() || x + w <= 0
        || y + h <= 0)
        return 0;
    if (opaque && !drawn)
        last = {t, font, s.penColor, s.penFillColor,
                DrawnText(t, box, font, s.penColor, s.penFillColor)};
    const QRect r(static_cast<int>(x), static_cast<int>(y), w, h);
    QImage &picture = Canvas(*c).picture;
    if (opaque && picture.format() != last.image.format()) {
        QPainter painter(&picture);
        painter.drawImage(r.topLeft(), last.image);
    } else if (opaque) {
        // Row by row, the part that lies on the picture.
        const QRect on = r.intersected(picture.rect());
        for (int row = on.top(); row <= on.bottom(); ++row)
            std::memcpy(picture.scanLine(row) + 4 * static_cast<std::size_t>(on.left()),
                        last.image.constScanLine(row - r.top())
                            + 4 * static_cast<std::size_t>(on.left() - r.left()),
                        4 * static_cast<std::size_t>(on.width()));
    } else {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(ToQColor(s.penColor));
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop, t);
    }
    Changed(*c, r);
    return 0;
}

int CanvasClear(int panel, int control, Rect area)
{
    Control *c;
    QRect r;
    if (int rc = FindCanvasArea(panel, control, area, &c, &r); rc < 0)
        return rc;
    if (r.isEmpty())
        return 0;
    QPainter painter(&Canvas(*c).picture);
    painter.fillRect(r, ToQColor(Canvas(*c).bgColor));
    Changed(*c, r);
    return 0;
}

int CanvasUpdate(int panel, int control, Rect area)
{
    Control *c;
    QRect r;
    if (int rc = FindCanvasArea(panel, control, area, &c, &r); rc < 0)
        return rc;
    if (area.width == 0 && area.height == 0)
        r = Canvas(*c).picture.rect();
    if (c->widget && c->widget->isVisible())
        c->widget->repaint(r);
    return 0;
}

int CanvasGetPixel(int panel, int control, Point point, int *color)
{
    Control *c;
    if (int rc = FindCtrlOfStyle(panel, control, CTRL_CANVAS, &c); rc < 0)
        return rc;
    if (!Canvas(*c).picture.valid(point.x, point.y))
        return UIEOutOfRange;
    if (color)
        *color = static_cast<int>(Canvas(*c).picture.pixel(point.x, point.y) & 0xFFFFFF);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Clipboard

int ClipboardPutBitmap(int bitmapId)
{
    if (!S().initialized)
        return UIENotInitialized;
    auto it = S().bitmaps.find(bitmapId);
    if (it == S().bitmaps.end())
        return UIEBadBitmapHandle;
    QGuiApplication::clipboard()->setImage(
        BitmapToImage(it->second).convertToFormat(QImage::Format_RGB32));
    return 0;
}

int ClipboardGetBitmap(int *bitmapId, int *available)
{
    if (!S().initialized)
        return UIENotInitialized;
    QImage image = QGuiApplication::clipboard()->image();
    if (available)
        *available = image.isNull() ? 0 : 1;
    if (image.isNull()) {
        if (bitmapId)
            *bitmapId = 0;
        return 0;
    }
    return ImageToBitmap(image, bitmapId);
}
