// Decoding throughput per pixel mode: one FromTo call per sample against the row decoder, with
// and without byte swapping and scaling. The counter "s/sample" is the figure to read.

#include "engine/Decoder.h"
#include "engine/Geometry.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t Samples = 4096;  // one row of a wide file

struct ModeSetup {
    int file, img, fromFloat;
};
constexpr ModeSetup Modes[] = {
    {8, 8, 0},    // 0 grey 8
    {16, 8, 0},   // 1 grey 16
    {32, 8, 0},   // 2 grey 32
    {32, 8, 1},   // 3 float
    {64, 8, 0},   // 4 double
    {24, 24, 0},  // 5 RGB
    {32, 32, 0},  // 6 RGBA
};
const char *const ModeNames[] = {"grey8",    "grey16", "grey32", "float32",
                                 "double64", "rgb24",  "rgba32"};

std::vector<unsigned char> MakeSamples(int mode)
{
    const ModeSetup &m = Modes[mode];
    const size_t bytes = static_cast<size_t>(m.file / 8);
    std::vector<unsigned char> s(Samples * bytes);
    uint32_t x = 12345;
    for (size_t i = 0; i < Samples; ++i) {
        if (m.fromFloat) {
            float f = static_cast<float>(i % 1000) * 0.37f - 100.0f;
            std::memcpy(&s[i * 4], &f, 4);
        } else if (m.file == 64) {
            double d = static_cast<double>(i % 1000) * 0.37 - 100.0;
            std::memcpy(&s[i * 8], &d, 8);
        } else {
            for (size_t k = 0; k < bytes; ++k) {
                x = x * 1103515245u + 12345u;
                s[i * bytes + k] = static_cast<unsigned char>(x >> 16);
            }
        }
    }
    return s;
}

void Setup(benchmark::State &state)
{
    const ModeSetup &m = Modes[state.range(0)];
    FilePixDepth = m.file;
    ImgPixDepth = m.img;
    FromFloat = m.fromFloat;
    Swapped = m.file > 8 ? static_cast<int>(state.range(1)) : 0;
    UseScaling = static_cast<int>(state.range(2));
    Signed = 1;
    ScaleMin = -100.0;
    ScaleMax = 30000.0;
    state.SetLabel(std::string(ModeNames[state.range(0)]) + (Swapped ? " swapped" : "")
                   + (UseScaling || m.fromFloat || m.file == 64 ? " scaled" : ""));
}

void Report(benchmark::State &state)
{
    // Seconds per sample, printed with an SI prefix ("1.2n" is 1.2 ns).
    state.counters["s/sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Samples,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Samples));
}

void BM_FromToPerSample(benchmark::State &state)
{
    Setup(state);
    const std::vector<unsigned char> samples = MakeSamples(static_cast<int>(state.range(0)));
    const size_t bytes = static_cast<size_t>(FilePixDepth / 8);
    std::vector<unsigned char> out(Samples * 8);
    const size_t stride = static_cast<size_t>(ImgPixDepth / 8);
    for (auto _ : state) {
        for (size_t i = 0; i < Samples; ++i)
            FromTo(&samples[i * bytes], &out[i * stride], 0);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_DecodeRow(benchmark::State &state)
{
    Setup(state);
    const std::vector<unsigned char> samples = MakeSamples(static_cast<int>(state.range(0)));
    std::vector<unsigned char> out(Samples * 8);
    for (auto _ : state) {
        DecodeSamples(samples.data(), Samples, out.data(), 0);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_DecodeRowToDouble(benchmark::State &state)
{
    Setup(state);
    const std::vector<unsigned char> samples = MakeSamples(static_cast<int>(state.range(0)));
    std::vector<unsigned char> out(Samples * 8);
    for (auto _ : state) {
        DecodeSamples(samples.data(), Samples, out.data(), 1);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

// Arguments: mode, swapped, scaling. Swapping means nothing for 8-bit samples and scaling nothing
// for the colour modes, and float and double are always scaled: those combinations are left out.
void Modes_(benchmark::internal::Benchmark *b)
{
    for (int mode = 0; mode < 7; ++mode)
        for (int sw = 0; sw < 2; ++sw)
            for (int sc = 0; sc < 2; ++sc) {
                if (mode == 0 && sw)
                    continue;
                if ((mode == 5 || mode == 6 || mode == 3 || mode == 4) && sc)
                    continue;
                b->Args({mode, sw, sc});
            }
}

BENCHMARK(BM_FromToPerSample)->Apply(Modes_);
BENCHMARK(BM_DecodeRow)->Apply(Modes_);
BENCHMARK(BM_DecodeRowToDouble)->Apply(Modes_);

}  // namespace
