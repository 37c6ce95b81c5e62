// The 3D surface of a view of 400 x 300 and of 1000 x 800 points in a 3D window of 640 x 480
// on the X server of TESSAVIEW_GL_DISPLAY (or an Xvfb of its own), that is with Mesa's software
// renderer where there is no graphics card:
//   BM_BuildAndFirstFrame  what the user waits for after 3D > 3D View: the control converted
//                          and shown, the elevation grid filled sample by sample as the view
//                          build fills it, plotted with the carried settings, and its first
//                          frame on screen. Each stage is a counter (milliseconds, the mean of
//                          the iterations):
//                            control  the control converted, its fixed look set;
//                            window   the 3D window shown until its first (empty) frame is
//                                     on screen: the graph's window, its OpenGL context, its
//                                     shaders;
//                            heights  the samples copied into the grid (AddToOgl);
//                            graph    the re-plot (DrawOgl): the grid handed to the graph
//                                     and the graph's data made from it;
//                            frame    the first frame of the surface on screen: the graph's
//                                     mesh and normals made, then the surface drawn;
//                            draw     a frame of the same surface drawn again, nothing
//                                     changed: the drawing alone;
//                            mesh     frame less draw: the mesh and normals;
//                            picture  the picture rendered anew and read back, as saving,
//                                     copying and printing take it (not in the total).
//                          The time is the sum of control, window, heights, graph and frame,
//                          of the view switched off and on again; the process's first 3D view,
//                          before them, is counted apart (cold_..., cold_total its time).
//                          The argument reduced = 1 gives the same figures for the view shown
//                          as a reduced surface of at most 20,000 points (one point every
//                          step pixels), to tell the costs that follow the points from those
//                          that do not.
//   BM_Replot/Redraw       a Redraw with the view region unchanged (the same grid re-plotted)
//                          until its frame is on screen;
//   BM_Replot/ZBox         the re-plot of a Z-box change, until its frame is on screen;
//   BM_TurnFrame/full      one frame after a turn of 2 degrees, at full detail;
//   BM_TurnFrame/reduced   the same frame of the reduced mesh, which a surface whose frames
//                          take longer than 100 ms turns with while the mouse is down.
// Goals: build and first frame within 0.3 s at 400 x 300 and 0.5 s at 1000 x 800; a turn
// follows the mouse, that is the frame drawn while turning within 100 ms.
#include "platform/OglPlot.h"
#include "platform/UiTesting.h"
#include "platform/UserInterface.h"
#include "platform/testing/GlDisplay.h"
#include "engine/Geometry.h"
#include "resources/Panels.h"
#include "view3d/OglView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Heights of a hilly view, 16-bit signed as the sample file stores them.
std::vector<int16_t> Hills(int width, int height)
{
    std::vector<int16_t> h(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            h[static_cast<size_t>(y) * width + x] = static_cast<int16_t>(
                1000 + 600 * std::sin(x * 0.02) * std::cos(y * 0.03) + (x * 7 + y * 13) % 50);
    return h;
}

// The same hills seen as a surface of at most 20,000 points, one every `step` pixels.
std::vector<int16_t> ReducedHills(int width, int height, int step, int *columns, int *rows)
{
    const std::vector<int16_t> full = Hills(width, height);
    *columns = (width + step - 1) / step;
    *rows = (height + step - 1) / step;
    std::vector<int16_t> h(static_cast<size_t>(*columns) * *rows);
    for (int y = 0; y < *rows; ++y)
        for (int x = 0; x < *columns; ++x)
            h[static_cast<size_t>(y) * *columns + x] =
                full[static_cast<size_t>(y) * step * width + static_cast<size_t>(x) * step];
    return h;
}

int ReducedStep(int width, int height)
{
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(width) * height / 20000.0)));
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Handles events until the control has put a frame on screen, the next one after the call.
bool NextFrameOnScreen()
{
    SetOglFrameTimeForTesting(PnlOgl, OglCtrl, -1);
    const auto start = Clock::now();
    while (OglFrameTimeForTesting(PnlOgl, OglCtrl) < 0) {
        ProcessSystemEvents();
        usleep(500);  // no core taken from the renderer's threads
        if (Ms(start) > 30000)
            return false;
    }
    return true;
}

// The control converted with its fixed look, as switching the 3D view on makes it.
void MakeControl()
{
    OglPanel = PnlOgl;
    OglCtrl = OGLConvertCtrl(PnlOgl, 4);
    OglPlot = 0;
    SetOglControlAttributes();
}

// A view build's grid and its re-plot.
void FillGrid(int width, int height, const std::vector<int16_t> &h)
{
    FilePixDepth = 16;
    ImgPixDepth = 8;
    Signed = 1;
    Swapped = FromFloat = 0;
    DoOgl = 1;
    SetOglViewFrame({static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0, 0, 1});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            AddToOgl(&h[static_cast<size_t>(y) * width + x], x, y);
}

// The control made, the window shown, the grid plotted and its first frame on screen, by stage
// (milliseconds); empty when nothing was drawn. The surface stays on screen.
std::map<std::string, double> ShowSurface(int w, int h, const std::vector<int16_t> &heights)
{
    auto t = Clock::now();
    MakeControl();
    const double control = Ms(t);
    t = Clock::now();
    DisplayPanel(PnlOgl);
    const bool shown = NextFrameOnScreen();
    const double window = Ms(t);
    if (!shown)
        return {};
    t = Clock::now();
    FillGrid(w, h, heights);
    const double fill = Ms(t);
    t = Clock::now();
    DrawOgl();
    const double graph = Ms(t);
    t = Clock::now();
    const bool drawn = NextFrameOnScreen();
    const double frame = Ms(t);
    if (!drawn)
        return {};
    return {{"control", control}, {"window", window},
            {"heights", fill},    {"graph", graph},
            {"frame", frame},     {"total", control + window + fill + graph + frame}};
}

void SwitchOff()
{
    HidePanel(PnlOgl);
    OGLDiscardCtrl(PnlOgl, OglCtrl);
    OglCtrl = OglPlot = 0;
    DoOgl = 0;
    ProcessSystemEvents();
}

// One switch-on of the 3D view, by stage (milliseconds), then switched off again; empty when
// nothing was drawn.
std::map<std::string, double> FirstView(int w, int h, const std::vector<int16_t> &heights)
{
    std::map<std::string, double> stages = ShowSurface(w, h, heights);
    auto t = Clock::now();
    OGLRefreshGraph(PnlOgl, OglCtrl);
    const bool again = NextFrameOnScreen();
    const double draw = Ms(t);
    t = Clock::now();
    const bool picture = OGLCopyScaledCtrlBitmap(PnlOgl, OglCtrl, 0, -1, -1, -1, -1) == 0;
    const double readBack = Ms(t);
    SwitchOff();
    if (stages.empty() || !again || !picture)
        return {};
    stages["draw"] = draw;
    stages["mesh"] = stages["frame"] - draw;
    stages["picture"] = readBack;
    return stages;
}

bool FirstViewDone = false;

void BM_BuildAndFirstFrame(benchmark::State &state)
{
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<int16_t> heights;
    if (state.range(2)) {
        const int step = ReducedStep(w, h);
        heights = ReducedHills(w, h, step, &w, &h);
        state.counters["step"] = step;
    } else {
        heights = Hills(w, h);
    }
    if (!FirstViewDone) {
        // The process's first 3D view: nothing made before it.
        FirstViewDone = true;
        for (const auto &[name, ms] : FirstView(w, h, heights))
            state.counters["cold_" + name] = ms;
    }
    std::map<std::string, double> sum;
    for (auto _ : state) {
        const std::map<std::string, double> stages = FirstView(w, h, heights);
        if (stages.empty()) {
            state.SkipWithError("no rendering");
            break;
        }
        state.SetIterationTime(stages.at("total") / 1000.0);
        for (const auto &[name, ms] : stages)
            if (name != "total")
                sum[name] += ms;
    }
    for (const auto &[name, ms] : sum)
        state.counters[name] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    state.counters["points"] = static_cast<double>(w) * h;
}
BENCHMARK(BM_BuildAndFirstFrame)
    ->ArgNames({"w", "h", "reduced"})
    ->Args({400, 300, 0})
    ->Args({400, 300, 1})
    ->Args({1000, 800, 0})
    ->Args({1000, 800, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The views of 400 x 300 and 1000 x 800, timed in milliseconds.
void TwoViews(benchmark::internal::Benchmark *b)
{
    b->Args({400, 300})->Args({1000, 800})->Unit(benchmark::kMillisecond);
}

// Re-plots of the surface on screen until each one's frame is drawn.
void BM_Replot(benchmark::State &state, bool zBox)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    if (ShowSurface(w, h, Hills(w, h)).empty())
        state.SkipWithError("no rendering");
    for (auto _ : state) {
        if (zBox) {
            ZBox = LastZBox == 10.0 ? 12.0f : 10.0f;
            SetZBox();
        } else {
            DrawOgl();
        }
        if (!NextFrameOnScreen())
            state.SkipWithError("no rendering");
    }
    SwitchOff();
}

BENCHMARK_CAPTURE(BM_Replot, Redraw, false)->Apply(TwoViews)->Iterations(3);
BENCHMARK_CAPTURE(BM_Replot, ZBox, true)->Apply(TwoViews)->Iterations(3);

void BM_TurnFrame(benchmark::State &state, bool reduced)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    MakeControl();
    FillGrid(w, h, Hills(w, h));
    DrawOgl();
    OglRenderForTesting(PnlOgl, OglCtrl, reduced);  // the first frame sets everything up
    double azimuth = 0;
    for (auto _ : state) {
        azimuth = std::remainder(azimuth + 2, 360.0);
        OGLSetCtrlAttribute(PnlOgl, OglCtrl, OGLATTR_VIEW_AZIMUTH, azimuth);
        if (!OglRenderForTesting(PnlOgl, OglCtrl, reduced))
            state.SkipWithError("no rendering");
    }
    state.counters["points"] = static_cast<double>(w) * h;
    SwitchOff();
}

BENCHMARK_CAPTURE(BM_TurnFrame, full, false)->Apply(TwoViews)->Iterations(10);
BENCHMARK_CAPTURE(BM_TurnFrame, reduced, true)->Apply(TwoViews)->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::string reason;
    if (!UseGlDisplayForTesting(&reason)) {
        std::fprintf(stderr, "no display with OpenGL: %s\n", reason.c_str());
        return 1;
    }
    char name[] = "tv_bench_surface";
    char *args[] = {name, nullptr};
    if (!InitCVIRTEEx(nullptr, args, nullptr) || OGLCheckContext() < 0)
        return 1;
    const std::string path = "/tmp/tv_bench_surface_" + std::to_string(getpid()) + ".uir";
    if (std::FILE *f = std::fopen(path.c_str(), "w")) {
        std::fputs(R"({"panels": [{"id": 1, "name": "P", "width": 640, "height": 480, "controls": [
            {"id": 4, "type": "placeholder", "left": 0, "top": 0, "width": 640, "height": 480}]}]})",
                   f);
        std::fclose(f);
    }
    PnlOgl = LoadPanel(0, path.c_str(), 1);
    std::remove(path.c_str());
    if (PnlOgl <= 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
