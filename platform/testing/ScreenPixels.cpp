// A control's pixels as the X server's screen shows them.

#include "platform/testing/ScreenPixels.h"

#include "platform/UiTesting.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

ScreenArea CtrlOnScreenForTesting(int panel, int control)
{
    ScreenArea area;
    auto *widget = static_cast<QWidget *>(CtrlWidgetForTesting(panel, control));
    if (!widget || !widget->isVisible() || QGuiApplication::platformName() != "xcb")
        return area;
    QWidget *window = widget->window();
    if (!QTest::qWaitForWindowExposed(window))
        return area;
    // Paints that are asked for are posted: a short wait lets every one of them reach the
    // server. Nothing the program did not ask for is painted in that time.
    QTest::qWait(150);
    const QRect shown = widget->visibleRegion().boundingRect();
    if (shown.isEmpty())
        return area;
    const QPoint at = widget->mapToGlobal(shown.topLeft());
    // Window 0: the root window, which holds what the screen shows.
    const QImage image = window->screen()
                             ->grabWindow(0, at.x(), at.y(), shown.width(), shown.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (image.size() != shown.size())
        return area;
    area.left = shown.left();
    area.top = shown.top();
    area.width = shown.width();
    area.height = shown.height();
    area.pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (int y = 0; y < area.height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < area.width; ++x)
            area.pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return area;
}
