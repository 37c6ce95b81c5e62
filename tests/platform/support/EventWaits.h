#pragma once

// Waiting on the event loop in tests, so that a loaded machine changes how long a test takes but
// never its result. A wait for something to happen ends when it has happened, within a bound that
// only a thing that never happens reaches; a stretch of time is measured by a timer of the loop,
// so that every timer due within it has had its turn, however late the process was scheduled (a
// loop that only watches the clock may, on a busy machine, see the time run out before it has
// handled a single event).

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

// Far beyond what any step takes even on a heavily loaded machine.
inline constexpr int kEventWaitBoundMs = 30000;

// Handles events until `done()` holds, for at most `boundMs`; whether it held. Deferred
// deletions are carried out on the way.
template <typename Done>
[[nodiscard]] bool HandleEventsUntil(Done done, int boundMs = kEventWaitBoundMs)
{
    return QTest::qWaitFor(done, boundMs);
}

// Handles events with `handleEvents()` until a timer of `milliseconds`, started now, has fired:
// timers due earlier (a shorter interval started before it, or the same interval started
// earlier) have been handled by then.
template <typename Handle> void HandleEventsFor(int milliseconds, Handle handleEvents)
{
    bool over = false;
    QTimer stretch;
    stretch.setSingleShot(true);
    stretch.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stretch, &QTimer::timeout, [&over] { over = true; });
    stretch.start(milliseconds);
    while (!over)
        handleEvents();
}
inline void HandleEventsFor(int milliseconds)
{
    HandleEventsFor(milliseconds,
                    [] { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); });
}
