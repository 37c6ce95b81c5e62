// The filters run on every view build, so a 1920 x 1080 view must take milliseconds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "filters/GraphicFilter.h"

namespace {

constexpr int32_t ViewW = 1920;
constexpr int32_t ViewH = 1080;

// Fills the view with the top byte of a fixed-seed linear congruential sequence, so every run
// filters the same bytes; at 24 bits that is 1920 x 1080 x 3 = 6,220,800 bytes.
std::vector<unsigned char> MakeView(int32_t bpp)
{
    std::vector<unsigned char> bits(size_t(ViewW) * ViewH * size_t(bpp / 8));
    uint32_t s = 1;
    for (auto &b : bits) {
        s = s * 1664525u + 1013904223u;
        b = (unsigned char)(s >> 24);
    }
    return bits;
}

// Builds the view once and filters it in place on each iteration, so iterations after the first
// filter the previous result, not the fresh view. Rows have no padding (8 bits: 1920 bytes).
// Throughput counts the whole view once per iteration.
template <typename Record, typename Fn> void Run(benchmark::State &state, Fn filter, Record *record)
{
    const int32_t bpp = int32_t(state.range(0));
    std::vector<unsigned char> bits = MakeView(bpp);
    const int32_t rowBytes = ViewW * (bpp / 8);
    for (auto _ : state) {
        filter(bits.data(), rowBytes, bpp, ViewW, ViewH, record);
        benchmark::DoNotOptimize(bits.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bits.size()));
}

void BM_Filter1x1_Negative(benchmark::State &s)
{
    Run(s, Filter1x1, &FilterNegative);
}
void BM_Filter1x1_ContrastLess(benchmark::State &s)
{
    Run(s, Filter1x1, &FilterContrastLess);
}
void BM_Filter1C_Monochrome(benchmark::State &s)
{
    Run(s, Filter1C, &FilterMonochrome);
}
void BM_Filter1C_GBR2RGB(benchmark::State &s)
{
    Run(s, Filter1C, &FilterGBR2RGB);
}
void BM_Filter3x3_Sharpen(benchmark::State &s)
{
    Run(s, Filter3x3, &FilterSharpen);
}
void BM_Filter3x3_Emboss(benchmark::State &s)
{
    Run(s, Filter3x3, &FilterEmboss);
}
void BM_Filter5x5_Blur(benchmark::State &s)
{
    Run(s, Filter5x5, &FilterBlur);
}
void BM_Filter5x5_Smoothen(benchmark::State &s)
{
    Run(s, Filter5x5, &FilterSmoothen5x5);
}

// Runs each filter at 8, 24 and 32 bits per pixel and reports milliseconds.
#define TV_DEPTHS ->Arg(8)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Filter1x1_Negative) TV_DEPTHS;
BENCHMARK(BM_Filter1x1_ContrastLess) TV_DEPTHS;
// The Filter1C benchmarks are registered at 24 and 32 bits only.
BENCHMARK(BM_Filter1C_Monochrome)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter1C_GBR2RGB)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter3x3_Sharpen) TV_DEPTHS;
BENCHMARK(BM_Filter3x3_Emboss) TV_DEPTHS;
BENCHMARK(BM_Filter5x5_Blur) TV_DEPTHS;
BENCHMARK(BM_Filter5x5_Smoothen) TV_DEPTHS;

}  // namespace
