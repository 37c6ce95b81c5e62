// The 3D surface of a view of 400 x 300 and of 1000 x 800 points, rendered into a picture of
// 640 x 480 on the X server of TESSAVIEW_GL_DISPLAY (or an Xvfb of its own), that is with
// Mesa's software renderer where there is no graphics card:
//   BM_BuildAndFirstFrame  a new control, the elevation grid filled sample by sample as the
//                          view build fills it, plotted with the carried settings, and its
//                          first frame drawn;
//   BM_Replot              the re-plot of a Z-box change, with its frame;
//   BM_TurnFrame           one frame after a turn of 2 degrees, at full detail;
//   BM_TurnFrameReduced    the same frame of the reduced mesh, which a surface whose frames
//                          take longer than 100 ms turns with while the mouse is down.
// Goal: a turn follows the mouse, that is the frame drawn while turning within 100 ms.
#include "platform/OglPlot.h"
#include "platform/UiTesting.h"
#include "platform/UserInterface.h"
#include "platform/testing/GlDisplay.h"
#include "engine/Geometry.h"
#include "resources/Panels.h"
#include "view3d/OglView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The control as switching the 3D view on makes it, and a view build's grid and re-plot.
void MakeSurface(int width, int height, const std::vector<int16_t> &h)
{
    OglPanel = PnlOgl;
    OglCtrl = OGLConvertCtrl(PnlOgl, 4);
    OglPlot = 0;
    SetOglControlAttributes();
    FilePixDepth = 16;
    ImgPixDepth = 8;
    Signed = 1;
    Swapped = FromFloat = 0;
    DoOgl = 1;
    SetOglViewFrame({static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0, 0, 1});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            AddToOgl(&h[static_cast<size_t>(y) * width + x], x, y);
    DrawOgl();
}

void Release()
{
    OGLDiscardCtrl(PnlOgl, OglCtrl);
    OglCtrl = OglPlot = 0;
    ProcessSystemEvents();
}

void BM_BuildAndFirstFrame(benchmark::State &state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::vector<int16_t> heights = Hills(w, h);
    for (auto _ : state) {
        MakeSurface(w, h, heights);
        if (OGLCopyScaledCtrlBitmap(PnlOgl, OglCtrl, 0, -1, -1, -1, -1) != 0)
            state.SkipWithError("no rendering");
        state.PauseTiming();
        Release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndFirstFrame)
    ->Args({400, 300})
    ->Args({1000, 800})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_Replot(benchmark::State &state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    MakeSurface(w, h, Hills(w, h));
    OGLCopyScaledCtrlBitmap(PnlOgl, OglCtrl, 0, -1, -1, -1, -1);
    for (auto _ : state) {
        ZBox = ZBox == 10.0f ? 12.0f : 10.0f;
        SetZBox();
        if (OGLCopyScaledCtrlBitmap(PnlOgl, OglCtrl, 0, -1, -1, -1, -1) != 0)
            state.SkipWithError("no rendering");
    }
    Release();
}
BENCHMARK(BM_Replot)
    ->Args({400, 300})
    ->Args({1000, 800})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void Turn(benchmark::State &state, bool reduced)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::vector<int16_t> heights = Hills(w, h);
    MakeSurface(w, h, heights);
    OglRenderForTesting(PnlOgl, OglCtrl, reduced);  // the first frame sets everything up
    double azimuth = 0;
    for (auto _ : state) {
        azimuth = std::remainder(azimuth + 2, 360.0);
        OGLSetCtrlAttribute(PnlOgl, OglCtrl, OGLATTR_VIEW_AZIMUTH, azimuth);
        if (!OglRenderForTesting(PnlOgl, OglCtrl, reduced))
            state.SkipWithError("no rendering");
    }
    state.counters["points"] = static_cast<double>(w) * h;
    Release();
}

void BM_TurnFrame(benchmark::State &state)
{
    Turn(state, false);
}
BENCHMARK(BM_TurnFrame)
    ->Args({400, 300})
    ->Args({1000, 800})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_TurnFrameReduced(benchmark::State &state)
{
    Turn(state, true);
}
BENCHMARK(BM_TurnFrameReduced)
    ->Args({400, 300})
    ->Args({1000, 800})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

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
