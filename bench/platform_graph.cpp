// A graph replotted and drawn: the five 256-bin histograms of a colour view, and a line
// profile of a few thousand points with its mapping curve on the right axis. Run it with
// QT_QPA_PLATFORM=offscreen when there is no display. Goal: each well under 16 ms.
#include "platform/UserInterface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The handle that main gets from LoadPanel before any benchmark runs; every benchmark plots into
// control 2 of it.
int g_panel = 0;

// Asks for the graph's display bitmap and discards it at once, so the time measured is the
// drawing.
void Draw()
{
    int bitmap = 0;
    GetCtrlDisplayBitmap(g_panel, 2, 0, &bitmap);  // draws the graph as on screen
    DiscardBitmap(bitmap);
}

// Five bell-shaped sets peaking at 5000 in bins 40, 80, 120, 160 and 200; for k = 0 and i = 70 the
// value is 5000 x exp(-1), about 1839.
void BM_Histograms(benchmark::State &state)
{
    std::vector<std::vector<uint32_t>> sets(5, std::vector<uint32_t>(256));
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 256; ++i)
            sets[k][i] = static_cast<uint32_t>(
                5000 * std::exp(-(i - 40 * k - 40) * (i - 40 * k - 40) / 900.0));
    const int colors[5] = {0xFFFF00, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
    for (auto _ : state) {
        // Clearing all plots first keeps plots from piling up across iterations, and the delayed
        // draw leaves the redraw to Draw.
        DeleteGraphPlot(g_panel, 2, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
        for (int k = 0; k < 5; ++k)
            PlotY(g_panel, 2, sets[k].data(), 256, VAL_UNSIGNED_INTEGER, 6, 24, 0, 1, colors[k]);
        Draw();
    }
}
BENCHMARK(BM_Histograms)->Unit(benchmark::kMillisecond);

void BM_Profile(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> values(n);
    std::vector<unsigned char> mapping(n);
    for (int i = 0; i < n; ++i) {
        values[i] = 100 + 40 * std::sin(i / 50.0) + (i % 17);
        mapping[i] = static_cast<unsigned char>(i % 256);
    }
    for (auto _ : state) {
        DeleteGraphPlot(g_panel, 2, VAL_ALL_PLOTS, VAL_DELAYED_DRAW);
        // The active axis is set before each plot, so the values go on the left axis and the
        // mapping curve on the right.
        SetCtrlAttribute(g_panel, 2, ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS);
        PlotWaveform(g_panel, 2, values.data(), n, VAL_DOUBLE, 1.0, 0.0, 0.0, 2.5, VAL_THIN_LINE,
                     VAL_NO_POINT, 0, 1, 0xFF0000);
        SetCtrlAttribute(g_panel, 2, ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS);
        PlotWaveform(g_panel, 2, mapping.data(), n, VAL_UNSIGNED_CHAR, 1.0, 0.0, 0.0, 2.5,
                     VAL_THIN_LINE, VAL_NO_POINT, 0, 1, 0xFFFF00);
        Draw();
    }
}
BENCHMARK(BM_Profile)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    char name[] = "tv_bench_platform";
    char *args[] = {name, nullptr};
    // The runtime gets an argument list holding only the program's name; benchmark::Initialize
    // parses the real arguments later.
    if (!InitCVIRTEEx(nullptr, args, nullptr))
        return 1;
    // The panel is written to a per-process file, loaded and removed again. Panel 1 and graph
    // control 2 are the ids the benchmarks use.
    const std::string path = "/tmp/tv_bench_platform_" + std::to_string(getpid()) + ".uir";
    if (std::FILE *f = std::fopen(path.c_str(), "w")) {
        std::fputs(
            R"({"panels": [{"id": 1, "name": "PnlGraph", "width": 560, "height": 320, "controls": [
            {"id": 2, "type": "graph", "left": 0, "top": 0, "width": 560, "height": 320, "xname": "Distance", "yname": "Value"}]}]})",
            f);
        std::fclose(f);
    }
    g_panel = LoadPanel(0, path.c_str(), 1);
    std::remove(path.c_str());
    // Nothing is run when the panel did not load.
    if (g_panel <= 0)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
