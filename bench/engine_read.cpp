// Positioned-read cost: single samples scattered across a large file against runs of a row, with
// the stdio seek-and-read per sample as the comparison. The counter "s/sample" is the figure.

#include "engine/Geometry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t BenchWidth = 8192;    // 16-bit samples: 16 KiB per row
constexpr uint32_t BenchHeight = 16384;  // 256 MiB in all
constexpr uint32_t RunLength = 4000;     // samples per row run

std::string BenchPath;

void RemoveFile()
{
    CloseRawFile();
    if (!BenchPath.empty())
        ::unlink(BenchPath.c_str());
}

// Writes the file once per process and opens it with the matching description.
bool OpenBenchFile()
{
    if (FileHandle >= 0)
        return true;
    const char *tmp = std::getenv("TMPDIR");
    BenchPath = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessaview_bench_"
                + std::to_string(::getpid()) + ".raw";
    FILE *f = std::fopen(BenchPath.c_str(), "wb");
    if (!f)
        return false;
    std::vector<unsigned char> row(BenchWidth * 2);
    for (uint32_t y = 0; y < BenchHeight; ++y) {
        for (uint32_t x = 0; x < BenchWidth * 2; ++x)
            row[x] = static_cast<unsigned char>(x * 7 + y);
        if (std::fwrite(row.data(), 1, row.size(), f) != row.size()) {
            std::fclose(f);
            return false;
        }
    }
    std::fclose(f);
    std::atexit(RemoveFile);
    if (OpenRawFile(BenchPath.c_str()) != 0)
        return false;
    Width = BenchWidth;
    Height = BenchHeight;
    FilePixDepth = 16;
    Skip = 0;
    Align32 = 0;
    Effect = 0;
    GetTotSize();
    return true;
}

// The file written and opened for a benchmark; false, with the benchmark skipped, when it cannot
// be written.
bool BenchFileReady(benchmark::State &state)
{
    if (OpenBenchFile())
        return true;
    state.SkipWithError("cannot write the benchmark file");
    return false;
}

// A fixed sequence of scattered sample coordinates.
struct Scatter {
    uint32_t s = 2463534242u;
    uint32_t Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
};

void PerSample(benchmark::State &state, double samples)
{
    state.counters["s/sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One sample read by read(row, column, buffer) at each place of the scattered sequence, the same
// sequence for every way of reading.
template <typename Read> void ScatteredSamples(benchmark::State &state, Read read)
{
    Scatter rng;
    unsigned char sample[SampleBufferSize];
    double n = 0;
    for (auto _ : state) {
        const uint32_t r = rng.Next() % BenchHeight, c = rng.Next() % BenchWidth;
        read(r, c, sample);
        n += 1;
    }
    PerSample(state, n);
}

void BM_ScatteredSamples(benchmark::State &state)
{
    if (!BenchFileReady(state))
        return;
    ScatteredSamples(state, [](uint32_t r, uint32_t c, unsigned char *sample) {
        benchmark::DoNotOptimize(ReadSample(r, c, sample));
    });
}

void BM_RowRuns(benchmark::State &state)
{
    if (!BenchFileReady(state))
        return;
    Scatter rng;
    std::vector<unsigned char> run(RunLength * 2);
    double n = 0;
    for (auto _ : state) {
        const uint32_t r = rng.Next() % BenchHeight, c = rng.Next() % (BenchWidth - RunLength);
        benchmark::DoNotOptimize(ReadAt64(SamplePosition(r, c), run.data(), 2, RunLength));
        n += RunLength;
    }
    PerSample(state, n);
}

void BM_StdioScatteredSamples(benchmark::State &state)
{
    if (!BenchFileReady(state))
        return;
    FILE *f = std::fopen(BenchPath.c_str(), "rb");
    if (!f) {
        state.SkipWithError("cannot open the benchmark file");
        return;
    }
    ScatteredSamples(state, [f](uint32_t r, uint32_t c, unsigned char *sample) {
        if (fseeko(f, static_cast<off_t>(SamplePosition(r, c)), SEEK_SET) == 0)
            benchmark::DoNotOptimize(std::fread(sample, 2, 1, f));
    });
    std::fclose(f);
}

BENCHMARK(BM_ScatteredSamples);
BENCHMARK(BM_StdioScatteredSamples);
BENCHMARK(BM_RowRuns);

}  // namespace
