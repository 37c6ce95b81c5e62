// Reading the viewed region: which path reads what, the block means, mirrors, failed reads,
// the value range and the 3D samples, each checked against reading block by block with one
// positioned read per block row and FromTo per sample.

#include "EngineTestSupport.h"
#include "engine/FileWindows.h"
#include "engine/PixelMode.h"
#include "engine/Reduction.h"
#include "engine/ReductionKernels.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <thread>
#include <tuple>

namespace {

std::string Unique(const char *name)
{
    return std::string(name) + "_" + std::to_string(::getpid()) + ".raw";
}

// The reads the seam saw, and the reads it fails.
struct Read {
    int64_t offset;
    size_t count;
};
std::vector<Read> Reads;
std::function<bool(int64_t offset, size_t count)> Fails;

long long RecordingRead(int fd, void *buffer, size_t count, int64_t offset)
{
    Reads.push_back({offset, count});
    if (Fails && Fails(offset, count)) {
        errno = EIO;
        return -1;
    }
    return SystemPositionedRead(fd, buffer, count, offset);
}

// The region read as written: per view pixel, one sample (skip) or one positioned read per
// block row (mean), decoded by FromTo sample by sample.
struct Result {
    std::vector<unsigned char> pixels;
    ValueRange range;
};

void TakeValue(ValueRange &r, const unsigned char *sample)
{
    if (!(ScalingPossible || UseScaling))
        return;
    double v = 0;
    FromTo(sample, &v, 1);
    if (!std::isfinite(v))
        return;
    if (r.low > v)
        r.low = v;
    if (!(r.high >= v))
        r.high = v;
}

Result Reference(const ViewRegion &g)
{
    const size_t sb = static_cast<size_t>(FilePixDepth / 8),
                 pb = static_cast<size_t>(ImgPixDepth / 8);
    Result res;
    res.pixels.assign(static_cast<size_t>(g.width) * g.height * pb, 0);
    for (uint32_t y = 0; y < g.height; ++y) {
        const uint32_t Y = g.ymin + g.zoom * y;
        for (uint32_t x = 0; x < g.width; ++x) {
            const uint32_t X = g.xmin + g.zoom * x;
            unsigned char *out = &res.pixels[(static_cast<size_t>(y) * g.width + x) * pb];
            if (!(g.resample && g.zoom > 1)) {
                unsigned char s[8] = {};
                ReadAt64(SamplePosition(Y, X), s, sb, 1);
                TakeValue(res.range, s);
                FromTo(s, out, 0);
                continue;
            }
            uint32_t sums[4] = {}, count = 0;
            for (uint32_t j = 0; j < g.zoom; ++j) {
                uint32_t r = Y + j;
                if (Effect & EffectFlipVertical)
                    r = Height - 1 - r;
                const uint32_t c = (Effect & EffectFlipHorizontal) ? Width - X - g.zoom : X;
                std::vector<unsigned char> run(g.zoom * sb);
                const uint64_t pos = Skip + static_cast<uint64_t>(r) * FileRowBytes + c * sb;
                if (ReadAt64(pos, run.data(), sb, g.zoom) < 0)
                    continue;
                for (uint32_t i = 0; i < g.zoom; ++i) {
                    unsigned char p[8] = {};
                    FromTo(&run[i * sb], p, 0);
                    TakeValue(res.range, &run[i * sb]);
                    for (size_t ch = 0; ch < pb; ++ch)
                        sums[ch] += p[ch];
                    ++count;
                }
            }
            for (size_t ch = 0; ch < pb; ++ch)
                out[ch] = count ? static_cast<unsigned char>(sums[ch] / count) : 0;
        }
    }
    return res;
}

Result Kernel(const ViewRegion &g, ElevationSink sink = nullptr)
{
    Result res;
    res.pixels.assign(static_cast<size_t>(g.width) * g.height * (ImgPixDepth / 8), 0xEE);
    ReadViewRegion(g, res.pixels.data(), res.range, sink, nullptr, nullptr);
    return res;
}

ViewRegion Region(uint32_t xmin, uint32_t ymin, uint32_t w, uint32_t h, uint32_t zoom, int resample,
                  int elevation = 0)
{
    ViewRegion g;
    g.xmin = xmin;
    g.ymin = ymin;
    g.width = w;
    g.height = h;
    g.zoom = zoom;
    g.resample = resample;
    g.elevation = elevation;
    return g;
}

// The 3D grid as the sink fills it.
std::map<std::pair<int, int>, std::vector<unsigned char>> Grid;
std::vector<std::tuple<int, int, std::vector<unsigned char>>> GridCalls;
void KeepElevation(const void *sample, int x, int y)
{
    const auto *s = static_cast<const unsigned char *>(sample);
    std::vector<unsigned char> bytes(s, s + FilePixDepth / 8);
    Grid[{x, y}] = bytes;
    GridCalls.emplace_back(x, y, bytes);
}

class Reduction : public testing::Test {
protected:
    static inline const uint32_t Threads = ReadingThreads;
    void SetUp() override
    {
        ResetGeometry();
        Reads.clear();
        Fails = nullptr;
        Grid.clear();
        GridCalls.clear();
    }
    void TearDown() override
    {
        ResetGeometry();
        Fails = nullptr;
        MeanReadSource = ReadSource::Measure;
        MeasuredReadingBytes = uint64_t{64} << 20;
        ReadingThreads = Threads;
        SharedReadingBytes = uint64_t{16} << 20;
        ReadSourceTrialHook = nullptr;
        ::unlink((testing::TempDir() + "/" + Unique("view")).c_str());
    }

    // Opens the bytes as a width x height image of the mode.
    static void Open(const std::vector<unsigned char> &bytes, int mode, uint32_t width,
                     uint32_t height, uint32_t skip = 0)
    {
        ASSERT_EQ(OpenRawFile(WriteRawFile(Unique("view"), bytes).c_str()), 0);
        ASSERT_NE(ApplyPixelMode(mode), nullptr);
        Width = width;
        Height = height;
        Skip = skip;
        GetTotSize();
        RawPositionedRead = RecordingRead;
    }

    // Byte k of n: a hash of k, so that a misplaced byte shows.
    static std::vector<unsigned char> Pattern(size_t n, unsigned seed = 0)
    {
        std::vector<unsigned char> b(n);
        for (size_t k = 0; k < n; ++k)
            b[k] = static_cast<unsigned char>(((k + seed) * 2654435761u) >> 13);
        return b;
    }
};

TEST_F(Reduction, PathTableByTheReadsMade)
{
    // 8-bit 16 x 8; a 4 x 2 view at (2, 1).
    struct Case {
        uint32_t zoom;
        int resample, effect, scaling, elevation;
        ReadingPath path;
    } cases[] = {
        {1, 0, 0, 0, 0, ReadingPath::Row},
        // Zoom 1 with Resample never takes the mean: the row path unless a mirror, scaling or
        // the 3D view sends it to Skip.
        {1, 1, 0, 0, 0, ReadingPath::Row},
        {1, 1, EffectFlipHorizontal, 0, 0, ReadingPath::Skip},
        {1, 1, 0, 1, 0, ReadingPath::Skip},
        {1, 0, EffectFlipVertical, 0, 0, ReadingPath::Skip},
        {1, 0, EffectFlipHorizontal, 0, 0, ReadingPath::Skip},
        {1, 0, 0, 1, 0, ReadingPath::Skip},  // scaling
        {1, 0, 0, 0, 1, ReadingPath::Skip},  // 3D view
        {2, 0, 0, 0, 0, ReadingPath::Skip},
        {2, 1, 0, 0, 0, ReadingPath::Resample},
        {2, 1, 3, 1, 1, ReadingPath::Resample},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "zoom " << c.zoom << " resample " << c.resample << " effect " << c.effect
                     << " scaling " << c.scaling << " 3D " << c.elevation);
        Open(Pattern(16 * 8), PixGrey8, 16, 8);
        Effect = c.effect;
        UseScaling = c.scaling;
        ScaleMin = 0;
        ScaleMax = 255;
        const ViewRegion g = Region(2, 1, 4, 2, c.zoom, c.resample, c.elevation);
        EXPECT_EQ(ChooseReadingPath(g), c.path);
        Reads.clear();
        const Result got = Kernel(g, KeepElevation);
        switch (c.path) {
        case ReadingPath::Row:
            ASSERT_EQ(Reads.size(), 2u) << "one read per view row";
            EXPECT_EQ(Reads[0].offset, 1 * 16 + 2);
            EXPECT_EQ(Reads[0].count, 4u);
            EXPECT_EQ(Reads[1].offset, 2 * 16 + 2);
            break;
        case ReadingPath::Skip:
            ASSERT_EQ(Reads.size(), 2u) << "one read per view row, its first to its last sample";
            for (const Read &r : Reads)
                EXPECT_EQ(r.count, 3u * c.zoom + 1u);
            break;
        case ReadingPath::Resample:
            ASSERT_EQ(Reads.size(), 4u) << "each file row of the region read once";
            for (const Read &r : Reads)
                EXPECT_EQ(r.count, 8u);
            break;
        }
        Reads.clear();
        const Result want = Reference(g);
        EXPECT_EQ(got.pixels, want.pixels);
        EXPECT_EQ(got.range.low, want.range.low);
        EXPECT_EQ(got.range.high, want.range.high);
        ResetGeometry();
    }
}

TEST_F(Reduction, RowAndSkipPathsGiveOnePictureAlsoPastTheEndOfTheFile)
{
    // 16-bit 12 x 6 described, but the file stops in the middle of row 4.
    const std::vector<unsigned char> bytes = Pattern(12 * 2 * 4 + 11);
    for (int mode : {PixGrey16, PixRGB24}) {
        SCOPED_TRACE(mode);
        Open(bytes, mode, mode == PixGrey16 ? 12 : 8, 4);
        Height = 6;
        GetTotSize();
        const ViewRegion row = Region(1, 1, Width - 2, 5, 1, 0);
        const ViewRegion skip = Region(1, 1, Width - 2, 5, 1, 0, 1);  // the 3D view takes Skip
        ASSERT_EQ(ChooseReadingPath(row), ReadingPath::Row);
        ASSERT_EQ(ChooseReadingPath(skip), ReadingPath::Skip);
        const Result a = Kernel(row), b = Kernel(skip, KeepElevation);
        EXPECT_EQ(a.pixels, b.pixels);
        EXPECT_EQ(a.range.low, b.range.low);
        EXPECT_EQ(a.range.high, b.range.high);
        EXPECT_EQ(a.pixels, Reference(row).pixels);
        const size_t pb = static_cast<size_t>(ImgPixDepth / 8);
        // The last view row lies wholly past the end: zero bytes.
        const std::vector<unsigned char> last(a.pixels.end() - (Width - 2) * pb, a.pixels.end());
        EXPECT_EQ(last, std::vector<unsigned char>(last.size(), 0));
        ResetGeometry();
    }
}

TEST_F(Reduction, ResampleMeans)
{
    struct Case {
        const char *what;
        int mode;
        std::vector<unsigned char> file;  // a zoom x zoom image
        uint32_t zoom;
        std::vector<unsigned char> pixel;
    };
    std::vector<Case> cases = {
        {"8-bit 1, 1, 2, 2 truncated", PixGrey8, {1, 1, 2, 2}, 2, {1}},
        {"8-bit 1, 2, 2, 2", PixGrey8, {1, 2, 2, 2}, 2, {1}},
        {"16-bit means of the display bytes",
         PixGrey16,
         {0x00, 0x01, 0xFF, 0x01, 0x00, 0x02, 0xFF, 0x02},
         2,
         {1}},
        {"RGBA per channel, alpha included",
         PixRGBA32,
         {10, 20, 30, 40, 11, 21, 31, 41, 12, 22, 32, 42, 13, 23, 33, 255},
         2,
         {11, 21, 31, 94}},
        {"RGB per channel",
         PixRGB24,
         {0, 100, 200, 3, 101, 255, 5, 102, 0, 7, 103, 1},
         2,
         {3, 101, 114}},
    };
    cases.push_back({"zoom 4096 of 255",
                     PixGrey8,
                     std::vector<unsigned char>(4096u * 4096u, 255),
                     4096,
                     {255}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.file, c.mode, c.zoom, c.zoom);
        const ViewRegion g = Region(0, 0, 1, 1, c.zoom, 1);
        EXPECT_EQ(Kernel(g).pixels, c.pixel);
        if (c.zoom <= 2) {
            EXPECT_EQ(Reference(g).pixels, c.pixel);
        }
        ResetGeometry();
    }
}

TEST_F(Reduction, MirroredBlocks)
{
    // 8-bit 6 x 4, byte = 10 x row + column: zoom 2, a 3 x 2 view at (0, 0).
    std::vector<unsigned char> bytes;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            bytes.push_back(static_cast<unsigned char>(10 * r + c));
    struct Case {
        int effect;
        std::vector<unsigned char> mean, skip;
    } cases[] = {
        // Block (0, 0) holds columns 0-1 of rows 0-1: (0 + 1 + 10 + 11) / 4 = 5.
        {0, {5, 7, 9, 25, 27, 29}, {0, 2, 4, 20, 22, 24}},
        // Left to right: view pixel 0 averages file columns 4-5; the skip path shows column 5.
        {EffectFlipHorizontal, {9, 7, 5, 29, 27, 25}, {5, 3, 1, 25, 23, 21}},
        // Upside down: block rows 3 and 2 first.
        {EffectFlipVertical, {25, 27, 29, 5, 7, 9}, {30, 32, 34, 10, 12, 14}},
        {EffectFlipVertical | EffectFlipHorizontal,
         {29, 27, 25, 9, 7, 5},
         {35, 33, 31, 15, 13, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.effect);
        Open(bytes, PixGrey8, 6, 4);
        Effect = c.effect;
        EXPECT_EQ(Kernel(Region(0, 0, 3, 2, 2, 1)).pixels, c.mean);
        EXPECT_EQ(Kernel(Region(0, 0, 3, 2, 2, 0)).pixels, c.skip);
        ResetGeometry();
    }
}

// Every mode, swapping and signedness, each mirror, a header and a region inside the image: the
// row-wise mean equals the block-wise one, pixels and range.
TEST_F(Reduction, MeansEqualBlockByBlockReadingInEveryMode)
{
    struct Mode {
        int mode, swapped, sign, scaling;
    } modes[] = {
        {PixGrey8, 0, 0, 0},  {PixGrey8, 0, 1, 1},  {PixGrey16, 0, 0, 0},  {PixGrey16, 1, 1, 0},
        {PixGrey16, 0, 1, 1}, {PixGrey16, 1, 0, 1}, {PixGrey32, 0, 1, 0},  {PixGrey32, 1, 0, 1},
        {PixRGB24, 0, 0, 0},  {PixRGBA32, 1, 0, 0}, {PixFloat32, 0, 1, 1}, {PixDouble64, 1, 1, 1},
    };
    for (const Mode &m : modes) {
        for (int effect = 0; effect < 4; ++effect) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << m.mode << " swapped " << m.swapped << " signed " << m.sign
                         << " scaling " << m.scaling << " effect " << effect);
            const auto *t = FindPixelMode(m.mode);
            ASSERT_NE(t, nullptr);
            const uint32_t width = 23, height = 13, skip = 7;
            Open(Pattern(skip + width * height * t->filePixDepth / 8, m.mode), m.mode, width,
                 height, skip);
            Swapped = m.swapped && SwappedPossible;
            Signed = SignedPossible ? m.sign : Signed;
            if (ScalingPossible)
                UseScaling = m.scaling;
            ScaleMin = -3000.5;
            ScaleMax = 1e9;
            Effect = effect;
            for (uint32_t zoom : {2u, 3u}) {
                const ViewRegion g = Region(1, 2, (width - 1) / zoom, (height - 2) / zoom, zoom, 1);
                const Result got = Kernel(g), want = Reference(g);
                EXPECT_EQ(got.pixels, want.pixels) << "zoom " << zoom;
                EXPECT_EQ(got.range.low, want.range.low) << "zoom " << zoom;
                EXPECT_EQ(got.range.high, want.range.high) << "zoom " << zoom;
                const ViewRegion s = Region(1, 2, (width - 1) / zoom, (height - 2) / zoom, zoom, 0);
                const Result gs = Kernel(s), ws = Reference(s);
                EXPECT_EQ(gs.pixels, ws.pixels) << "skip, zoom " << zoom;
                EXPECT_EQ(gs.range.low, ws.range.low);
                EXPECT_EQ(gs.range.high, ws.range.high);
            }
            ResetGeometry();
        }
    }
}

TEST_F(Reduction, FailedPositioningPerPath)
{
    // 8-bit 8 x 4, byte = 10 x row + column + 1 (no zero byte in the file).
    std::vector<unsigned char> bytes;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            bytes.push_back(static_cast<unsigned char>(10 * r + c + 1));
    const auto rowOf = [](int64_t offset) { return static_cast<int>(offset / 8); };

    // Row path: a failing row reads as zero bytes, the others as stored.
    Open(bytes, PixGrey8, 8, 4);
    Fails = [&](int64_t offset, size_t) { return rowOf(offset) == 1; };
    Result r = Kernel(Region(0, 0, 8, 4, 1, 0));
    EXPECT_EQ(std::vector<unsigned char>(r.pixels.begin() + 8, r.pixels.begin() + 16),
              std::vector<unsigned char>(8, 0));
    EXPECT_EQ(r.pixels[0], 1);
    EXPECT_EQ(r.pixels[16], 21);
    EXPECT_EQ(r.range.low, 0.0) << "the zero bytes are taken into the range";
    EXPECT_EQ(r.range.high, 38.0);

    // Skip path: every read that takes byte 20 fails (the span of the view row, then that
    // sample's own read): only that sample is zero.
    Fails = [&](int64_t offset, size_t count) {
        return offset <= 2 * 8 + 4 && offset + static_cast<int64_t>(count) > 2 * 8 + 4;
    };
    Reads.clear();
    r = Kernel(Region(0, 0, 4, 2, 2, 0));
    EXPECT_EQ(r.pixels, (std::vector<unsigned char>{1, 3, 5, 7, 21, 23, 0, 27}));
    EXPECT_EQ(Reads.size(), 2u + 4u) << "per view row its span, then the failed one's samples";

    // Mean path: a block row that cannot be positioned is left out of its mean. Every read
    // that touches row 1 fails, the read of several block rows together as well.
    Fails = [&](int64_t offset, size_t count) {
        return rowOf(offset) <= 1 && rowOf(offset + static_cast<int64_t>(count) - 1) >= 1;
    };
    r = Kernel(Region(0, 0, 4, 2, 2, 1));
    // Block (0, 0) keeps row 0 only: (1 + 2) / 2.
    EXPECT_EQ(r.pixels, (std::vector<unsigned char>{1, 3, 5, 7, 26, 28, 30, 32}));
    EXPECT_EQ(r.range.low, 1.0) << "no zero bytes are decoded for a row left out";
    EXPECT_EQ(r.pixels, Reference(Region(0, 0, 4, 2, 2, 1)).pixels);

    // No block row of the blocks of view row 0 can be positioned: 0.
    Fails = [&](int64_t offset, size_t) { return rowOf(offset) < 2; };
    r = Kernel(Region(0, 0, 4, 2, 2, 1));
    EXPECT_EQ(r.pixels, (std::vector<unsigned char>{0, 0, 0, 0, 26, 28, 30, 32}));

    // Only the span of a whole file row fails: the blocks read one by one give the full means.
    Fails = [&](int64_t, size_t count) { return count > 2; };
    Reads.clear();
    r = Kernel(Region(0, 0, 4, 2, 2, 1));
    EXPECT_EQ(r.pixels, (std::vector<unsigned char>{6, 8, 10, 12, 26, 28, 30, 32}));
    EXPECT_EQ(Reads.size(), 2u + 4u * 5u)
        << "per view row the read of its two block rows, then per file row the span and four "
           "block runs";

    // A single block fails on its own as well: only that block row of that block is lost.
    Fails = [&](int64_t offset, size_t count) { return count > 2 || offset == 8 + 2; };
    r = Kernel(Region(0, 0, 4, 2, 2, 1));
    EXPECT_EQ(r.pixels, (std::vector<unsigned char>{6, 3, 10, 12, 26, 28, 30, 32}));
}

TEST_F(Reduction, BlockRowsOfARegionAsWideAsTheImageAreReadTogether)
{
    // 8-bit 8 x 8, byte = 10 x row + column + 1; zoom 2.
    std::vector<unsigned char> bytes;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            bytes.push_back(static_cast<unsigned char>(10 * r + c + 1));
    Open(bytes, PixGrey8, 8, 8);
    struct Case {
        const char *what;
        int effect;
        ViewRegion region;
        std::vector<Read> reads;
    } cases[] = {
        {"as wide as the image: one read per view row",
         0,
         Region(0, 0, 4, 4, 2, 1),
         {{0, 16}, {16, 16}, {32, 16}, {48, 16}}},
        {"mirrored left to right, still one run of bytes per view row",
         EffectFlipHorizontal,
         Region(0, 2, 4, 2, 2, 1),
         {{16, 16}, {32, 16}}},
        {"narrower than the image: one read per file row",
         0,
         Region(2, 0, 3, 1, 2, 1),
         {{2, 6}, {10, 6}}},
        {"upside down: one read per file row",
         EffectFlipVertical,
         Region(0, 0, 4, 1, 2, 1),
         {{56, 8}, {48, 8}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Effect = c.effect;
        Reads.clear();
        const Result got = Kernel(c.region);
        ASSERT_EQ(Reads.size(), c.reads.size());
        for (size_t k = 0; k < Reads.size(); ++k) {
            EXPECT_EQ(Reads[k].offset, c.reads[k].offset) << "read " << k;
            EXPECT_EQ(Reads[k].count, c.reads[k].count) << "read " << k;
        }
        const Result want = Reference(c.region);
        EXPECT_EQ(got.pixels, want.pixels);
        EXPECT_EQ(got.range.low, want.range.low);
        EXPECT_EQ(got.range.high, want.range.high);
    }
    Effect = 0;

    // The read of two block rows fails: each row is read again on its own, and a row that
    // fails on its own as well is left out of its means.
    Fails = [](int64_t offset, size_t count) { return count == 16 || offset == 24; };
    Reads.clear();
    Result r = Kernel(Region(0, 0, 4, 2, 2, 1));
    EXPECT_EQ(r.pixels, (std::vector<unsigned char>{6, 8, 10, 12, 21, 28, 30, 32}));
    EXPECT_EQ(r.pixels, Reference(Region(0, 0, 4, 2, 2, 1)).pixels);
    Fails = nullptr;

    // The file ends inside the rows read together: the rows are read one by one, and the
    // bytes past the end are zero bytes, as a read of each row alone gives them.
    ResetGeometry();
    Open(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8 * 5 + 1), PixGrey8, 8, 8);
    r = Kernel(Region(0, 0, 4, 4, 2, 1));
    EXPECT_EQ(r.pixels, Reference(Region(0, 0, 4, 4, 2, 1)).pixels);
    EXPECT_EQ(r.pixels[8], (41 + 42 + 51 + 0) / 4) << "block (0, 2): row 5 ends after column 0";
    EXPECT_EQ(r.pixels[12], 0) << "rows 6 and 7 wholly past the end";
}

// Runs long enough for the kernels that take 32 or 16 bytes at a time, with their ends in every
// place: the integer grey modes (the one-pass range and level sums, and beside them the scaled
// mode that decodes), every mirror, a region as wide as the image and a narrower one, with and
// without the 32-byte kernels. Checked against block-by-block reading, pixels and range.
TEST_F(Reduction, LongRunsEqualBlockByBlockReadingWithEitherKernel)
{
    struct Mode {
        int mode, swapped, sign, scaling;
    } modes[] = {
        {PixGrey8, 0, 0, 0},  {PixGrey8, 0, 1, 0},  {PixGrey16, 0, 0, 0}, {PixGrey16, 0, 1, 0},
        {PixGrey16, 1, 0, 0}, {PixGrey16, 1, 1, 0}, {PixGrey16, 1, 1, 1},
    };
    const bool wideKernels = ReductionUsesAvx2;
    for (bool wide : {wideKernels, false}) {
        ReductionUsesAvx2 = wide;
        for (uint32_t zoom : {16u, 17u, 37u, 133u}) {
            for (int narrow : {0, 1}) {
                // Narrow: the region leaves columns out on both sides and starts at an odd byte.
                const uint32_t width = 3 * zoom + (narrow ? 5 : 0), height = 2 * zoom + 1;
                const uint32_t xmin = narrow ? 3 : 0, skip = 5;
                for (const Mode &m : modes) {
                    for (int effect : {0, EffectFlipHorizontal, EffectFlipVertical, 3}) {
                        if (zoom == 133 && (effect == 1 || effect == 2))
                            continue;  // the mirrors are met at the smaller zooms
                        SCOPED_TRACE(testing::Message()
                                     << "wide " << wide << " zoom " << zoom << " narrow " << narrow
                                     << " mode " << m.mode << " swapped " << m.swapped << " signed "
                                     << m.sign << " scaling " << m.scaling << " effect " << effect);
                        const size_t sb = m.mode == PixGrey16 ? 2 : 1;
                        std::vector<unsigned char> bytes =
                            Pattern(skip + width * height * sb, zoom);
                        // The extremes of the sample values, for the order the range compares in.
                        const unsigned char extremes[] = {0x00, 0x00, 0xFF, 0xFF, 0x80, 0x00,
                                                          0x7F, 0xFF, 0x00, 0x80, 0xFF, 0x7F};
                        std::memcpy(&bytes[skip + (width * zoom + xmin + 7) * sb], extremes,
                                    sizeof extremes);
                        Open(bytes, m.mode, width, height, skip);
                        Swapped = m.swapped;
                        Signed = m.sign;
                        UseScaling = m.scaling;
                        ScaleMin = -20000;
                        ScaleMax = 30000;
                        Effect = effect;
                        const ViewRegion g = Region(xmin, 1, 3, 2, zoom, 1);
                        const Result got = Kernel(g), want = Reference(g);
                        EXPECT_EQ(got.pixels, want.pixels);
                        EXPECT_EQ(got.range.low, want.range.low);
                        EXPECT_EQ(got.range.high, want.range.high);
                        ResetGeometry();
                    }
                }
            }
        }
    }
    ReductionUsesAvx2 = wideKernels;
}

// Scaled 16-bit levels summed by their steps where a run spans few levels, looked up where it
// spans many, and decoded where the scaling range gives levels that fall as values rise.
TEST_F(Reduction, ScaledLevelsByStepsEqualBlockByBlockReading)
{
    struct Case {
        const char *what;
        int slope;  // value change per column
        double scaleMin, scaleMax;
    } cases[] = {
        {"a gentle ramp: a few levels per run", 3, -1000, 9000},
        {"a steep ramp: many levels per run", 400, -30000, 30000},
        {"a falling scale", 5, 9000, -1000},
        {"an empty scale", 5, 700, 700},
        {"the ends of the scale inside a run", 40, 100, 2000},
    };
    const bool wideKernels = ReductionUsesAvx2;
    for (bool wide : {wideKernels, false}) {
        ReductionUsesAvx2 = wide;
        for (const Case &c : cases) {
            for (int swapped : {0, 1}) {
                for (int sign : {0, 1}) {
                    for (uint32_t zoom : {16u, 133u}) {
                        SCOPED_TRACE(testing::Message()
                                     << c.what << ", wide " << wide << " swapped " << swapped
                                     << " signed " << sign << " zoom " << zoom);
                        const uint32_t width = 3 * zoom + 1, height = 2 * zoom;
                        std::vector<unsigned char> bytes(width * height * 2);
                        for (uint32_t r = 0; r < height; ++r)
                            for (uint32_t x = 0; x < width; ++x) {
                                // Around 0 for signed samples, around 32768 for unsigned.
                                const int v = (sign ? -600 : 32000) + c.slope * static_cast<int>(x)
                                              + 7 * static_cast<int>(r)
                                              + static_cast<int>(x * r % 5);
                                const auto bits = static_cast<uint16_t>(v);
                                const size_t at = 2 * (static_cast<size_t>(r) * width + x);
                                bytes[at] = static_cast<unsigned char>(swapped ? bits >> 8 : bits);
                                bytes[at + 1] =
                                    static_cast<unsigned char>(swapped ? bits : bits >> 8);
                            }
                        Open(bytes, PixGrey16, width, height);
                        Swapped = swapped;
                        Signed = sign;
                        UseScaling = 1;
                        ScaleMin = c.scaleMin + (sign ? 0 : 32768);
                        ScaleMax = c.scaleMax + (sign ? 0 : 32768);
                        for (int effect : {0, 3}) {
                            Effect = effect;
                            const ViewRegion g = Region(1, 0, 3, 2, zoom, 1);
                            const Result got = Kernel(g), want = Reference(g);
                            EXPECT_EQ(got.pixels, want.pixels) << "effect " << effect;
                            EXPECT_EQ(got.range.low, want.range.low) << "effect " << effect;
                            EXPECT_EQ(got.range.high, want.range.high) << "effect " << effect;
                        }
                        ResetGeometry();
                    }
                }
            }
        }
    }
    ReductionUsesAvx2 = wideKernels;
}

// The sums of the sample columns (unscaled 8- and 16-bit grey, scaled 16-bit grey where its
// levels follow a straight line, or by the decoder's levels where they do not), with the
// positioned reads and from windows of the file: every mirror, regions as wide as the image
// (several block rows at a time) and narrower ones starting at an odd column, sample counts
// that leave tails, and more block rows than the 16-bit column sums hold.
TEST_F(Reduction, ColumnSumsEqualBlockByBlockReading)
{
    // Values base - spread .. base + spread along the rows and columns, and now and then the
    // lowest and the highest value of the mode: levels high enough that 300 block rows overflow
    // 16-bit column sums that are not folded in time.
    struct Mode {
        const char *what;
        int mode, swapped, sign, scaling;
        double scaleMin, scaleMax;
        int base, spread;
    } modes[] = {
        {"8-bit", PixGrey8, 0, 0, 0, 0, 0, 235, 15},
        {"8-bit signed", PixGrey8, 0, 1, 0, 0, 0, -20, 15},
        {"16-bit", PixGrey16, 0, 0, 0, 0, 0, 64000, 1500},
        {"16-bit swapped signed", PixGrey16, 1, 1, 0, 0, 0, -2000, 1500},
        {"16-bit swapped, scaled over a terrain's heights", PixGrey16, 1, 1, 1, -1092, 5186, 4500,
         600},
        {"16-bit unsigned, scaled over a narrow range", PixGrey16, 0, 0, 1, 31990, 32310, 32250,
         60},
        {"16-bit signed, scaled with fractional ends", PixGrey16, 0, 1, 1, -3000.5, 2999.25, 2500,
         400},
        {"16-bit swapped, scaled over every value", PixGrey16, 1, 0, 1, 0, 65535, 60000, 5000},
        {"16-bit, scaled over less than one value per level", PixGrey16, 0, 1, 1, -40, 60, 40, 30},
    };
    struct Shape {
        uint32_t zoom, columns, rows;  // view size
        int narrow;
    } shapes[] = {{2, 13, 3, 0}, {3, 7, 2, 1}, {17, 3, 2, 0}, {133, 2, 1, 1}, {300, 1, 1, 0}};
    const bool wideKernels = ReductionUsesAvx2;
    for (bool wide : {wideKernels, false}) {
        for (const Shape &sh : shapes) {
            const uint32_t width = sh.columns * sh.zoom + (sh.narrow ? 5 : 0);
            const uint32_t height = sh.rows * sh.zoom + 1, skip = 3, xmin = sh.narrow ? 3 : 0;
            for (const Mode &m : modes) {
                const size_t sb = m.mode == PixGrey16 ? 2 : 1;
                const int highest = sb == 2 ? (m.sign ? 32767 : 65535) : (m.sign ? 127 : 255);
                const int lowest = m.sign ? -highest - 1 : 0;
                std::vector<unsigned char> bytes(skip + width * height * sb);
                for (uint32_t r = 0; r < height; ++r)
                    for (uint32_t x = 0; x < width; ++x) {
                        int v = m.base + static_cast<int>((x * 37 + r * 11) % (2 * m.spread + 1))
                                - m.spread;
                        if ((x + r) % 7 == 0)
                            v = highest;
                        if ((x + 2 * r) % 23 == 0)
                            v = lowest;
                        if (sb == 1) {
                            bytes[skip + r * width + x] = static_cast<unsigned char>(v);
                            continue;
                        }
                        const auto bits = static_cast<uint16_t>(v);
                        const size_t at = skip + 2 * (static_cast<size_t>(r) * width + x);
                        bytes[at] = static_cast<unsigned char>(m.swapped ? bits >> 8 : bits);
                        bytes[at + 1] = static_cast<unsigned char>(m.swapped ? bits : bits >> 8);
                    }
                for (int windows : {0, 1}) {
                    for (int effect = 0; effect < 4; ++effect) {
                        if (sh.zoom == 300 && (effect == 1 || effect == 2))
                            continue;
                        SCOPED_TRACE(testing::Message()
                                     << m.what << ", zoom " << sh.zoom << " narrow " << sh.narrow
                                     << " wide " << wide << " windows " << windows << " effect "
                                     << effect);
                        ReductionUsesAvx2 = wide;
                        Open(bytes, m.mode, width, height, skip);
                        RawPositionedRead = windows ? SystemPositionedRead : RecordingRead;
                        MeanReadSource = windows ? ReadSource::Windows : ReadSource::Positioned;
                        Swapped = m.swapped;
                        Signed = m.sign;
                        UseScaling = m.scaling;
                        ScaleMin = m.scaleMin;
                        ScaleMax = m.scaleMax;
                        Effect = effect;
                        const ViewRegion g = Region(xmin, 1, sh.columns, sh.rows, sh.zoom, 1);
                        WindowCounts = {};
                        const Result got = Kernel(g);
                        ReductionUsesAvx2 = wideKernels;
                        const Result want = Reference(g);
                        EXPECT_EQ(got.pixels, want.pixels);
                        EXPECT_EQ(got.range.low, want.range.low);
                        EXPECT_EQ(got.range.high, want.range.high);
                        if (windows)
                            EXPECT_GT(WindowCounts.bytes, 0u) << "read from windows of the file";
                        else
                            EXPECT_EQ(WindowCounts.bytes, 0u);
                        ResetGeometry();
                    }
                }
            }
        }
    }
    ReductionUsesAvx2 = wideKernels;
}

// Every 16-bit value, each filling a block of its own, for scalings whose levels a straight line
// in single precision gives and scalings whose levels it misses at some value (the edges of
// the levels too close to the values for its rounding): each block's mean is the decoder's level.
TEST_F(Reduction, ScaledLevelsOfEveryValueAreTheDecodersOwn)
{
    const uint32_t width = 2 * 65536, height = 2;
    std::vector<unsigned char> bytes(2 * width * height);
    for (uint32_t r = 0; r < height; ++r)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = 2 * (static_cast<size_t>(r) * width + x);
            bytes[at] = static_cast<unsigned char>(x / 2);
            bytes[at + 1] = static_cast<unsigned char>(x / 2 >> 8);
        }
    // The last two, signed, have an edge within the line's rounding of a value.
    const double ranges[][2] = {{-1092, 5186},
                                {0, 65535},
                                {0.3, 65535.7},
                                {-32768, 32767},
                                {-12345.678, 9876},
                                {100, 101},
                                {-7, 50000.125},
                                {30000, 30001.5},
                                {-21170.123834602797, 33175.363744099464},
                                {-31467.651008071731, 25156.785278878178}};
    for (int sign : {0, 1}) {
        for (const auto &range : ranges) {
            SCOPED_TRACE(testing::Message()
                         << "signed " << sign << " scaled over " << range[0] << " .. " << range[1]);
            Open(bytes, PixGrey16, width, height);
            RawPositionedRead = SystemPositionedRead;
            Signed = sign;
            UseScaling = 1;
            ScaleMin = range[0];
            ScaleMax = range[1];
            const ViewRegion g = Region(0, 0, 65536, 1, 2, 1);
            const Result got = Kernel(g);
            ASSERT_EQ(got.pixels.size(), 65536u);
            for (uint32_t v = 0; v < 65536; ++v) {
                const unsigned char sample[2] = {static_cast<unsigned char>(v),
                                                 static_cast<unsigned char>(v >> 8)};
                unsigned char level = 0;
                FromTo(sample, &level, 0);
                ASSERT_EQ(got.pixels[v], level) << "value bits " << v;
            }
            ResetGeometry();
        }
    }
}

// Windows of the file, and block rows read together with the bytes between them, give the
// file's bytes for every mode the mean path reads, colour and floating point included; windows
// are not taken where a replaced positioned read must see every read, where they are switched
// off, for a reading too small to time, with the 3D view, or for a region that takes a small
// part of its rows.
TEST_F(Reduction, WindowsOfTheFileReadAsPositionedReadsDo)
{
    const int modes[] = {PixGrey8,  PixGrey16,  PixGrey32,  PixRGB24,
                         PixRGBA32, PixFloat32, PixDouble64};
    for (const int mode : modes) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        const auto *t = FindPixelMode(mode);
        ASSERT_NE(t, nullptr);
        const uint32_t width = 41, height = 23, skip = 9;
        const std::vector<unsigned char> bytes =
            Pattern(skip + width * height * t->filePixDepth / 8, 5);
        Open(bytes, mode, width, height, skip);
        RawPositionedRead = SystemPositionedRead;
        ScaleMin = -1e6;
        ScaleMax = 1e6;
        for (int e = 0; e < 8; ++e) {
            // 39 of each row's 41 samples: the three block rows are read in one, windows or not.
            const int effect = e % 4;
            const bool windows = e >= 4;
            Effect = effect;
            MeanReadSource = windows ? ReadSource::Windows : ReadSource::Positioned;
            const ViewRegion g = Region(1, 2, 13, 7, 3, 1);
            WindowCounts = {};
            const Result got = Kernel(g);
            EXPECT_EQ(WindowCounts.bytes > 0, windows);
            const Result want = Reference(g);
            EXPECT_EQ(got.pixels, want.pixels) << "effect " << effect << " windows " << windows;
            EXPECT_EQ(got.range.low, want.range.low);
            EXPECT_EQ(got.range.high, want.range.high);
        }
        ResetGeometry();
    }

    Open(Pattern(64 * 64, 9), PixGrey8, 64, 64);
    struct Case {
        const char *what;
        bool replacedRead;
        ReadSource source;
        ViewRegion region;
    } cases[] = {
        {"a replaced positioned read", true, ReadSource::Windows, Region(0, 0, 32, 32, 2, 1)},
        {"windows switched off", false, ReadSource::Positioned, Region(0, 0, 32, 32, 2, 1)},
        {"a reading too small to time", false, ReadSource::Measure, Region(0, 0, 32, 32, 2, 1)},
        {"the 3D view", false, ReadSource::Windows, Region(0, 0, 32, 32, 2, 1, 1)},
        {"an eighth of each row", false, ReadSource::Windows, Region(5, 0, 2, 16, 4, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RawPositionedRead = c.replacedRead ? RecordingRead : SystemPositionedRead;
        MeanReadSource = c.source;
        WindowCounts = {};
        const Result got = Kernel(c.region, c.region.elevation ? KeepElevation : nullptr);
        EXPECT_EQ(WindowCounts.bytes, 0u);
        EXPECT_EQ(got.pixels, Reference(c.region).pixels);
    }
}

// The file shrinks while the view is read from a window that still shows it whole: the view
// row that meets a page no longer in the file is read again with positioned reads, and so is
// every row after it, zeros past the new end; the rows before it keep what the file held.
TEST_F(Reduction, AFileThatShrinksUnderItsWindowIsReadAsItIsNow)
{
    const uint32_t width = 2048, height = 64, zoom = 4, skip = 0;  // 16-bit: 4 KiB per row
    const std::vector<unsigned char> bytes = Pattern(width * height * 2, 3);
    for (uint32_t cut : {5u, 9u}) {
        SCOPED_TRACE(testing::Message() << "cut before view row " << cut);
        Open(bytes, PixGrey16, width, height, skip);
        RawPositionedRead = SystemPositionedRead;
        MeanReadSource = ReadSource::Windows;
        Swapped = 1;
        Signed = 1;
        const std::string path = testing::TempDir() + "/" + Unique("view");
        // Cut inside the first block row of view row cut, off a page boundary.
        const off_t size = static_cast<off_t>((cut * zoom) * width * 2 + 1000);
        struct Cut {
            std::string path;
            off_t size;
            int row;
        } at{path, size, static_cast<int>(cut)};
        const ViewRegion g = Region(0, 0, width / zoom, height / zoom, zoom, 1);
        const ViewRegion before = Region(0, 0, g.width, cut, zoom, 1);
        const ViewRegion after = Region(0, cut * zoom, g.width, g.height - cut, zoom, 1);
        const Result whole = Reference(before);
        Result got;
        got.pixels.assign(static_cast<size_t>(g.width) * g.height, 0xEE);
        WindowCounts = {};
        ReadViewRegion(
            g, got.pixels.data(), got.range, nullptr,
            [](int percent, void *data) {
                const auto &c = *static_cast<Cut *>(data);
                if (percent == 100 * c.row / 16) {
                    ASSERT_EQ(::truncate(c.path.c_str(), c.size), 0);
                }
            },
            &at);
        EXPECT_EQ(WindowCounts.faults, 1u);
        const Result now = Reference(after);
        std::vector<unsigned char> want = whole.pixels;
        want.insert(want.end(), now.pixels.begin(), now.pixels.end());
        EXPECT_EQ(got.pixels, want);
        EXPECT_EQ(got.range.low, std::min(whole.range.low, now.range.low));
        EXPECT_EQ(got.range.high, std::max(whole.range.high, now.range.high));
        EXPECT_EQ(std::vector<unsigned char>(got.pixels.end() - g.width, got.pixels.end()),
                  std::vector<unsigned char>(g.width, 0))
            << "zeros past the new end";
        ResetGeometry();
    }
}

// Work done on the calling thread for the given processor time, as a slow way of reading costs.
void Spend(double seconds)
{
    const auto now = [] {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    };
    const double end = now() + seconds;
    volatile unsigned spin = 0;
    while (now() < end)
        spin = spin + 1;
}

// A reading that takes most of each file row times its first view rows both ways and keeps
// the faster: the windows when the positioned reads are slowed, the positioned reads when the
// windows are, and the windows only until they turn slower further on; the pixels are the
// file's either way.
TEST_F(Reduction, TheFasterWayOfReadingIsKept)
{
    const uint32_t width = 1024, height = 64, zoom = 4;
    Open(Pattern(width * height, 7), PixGrey8, width, height);
    RawPositionedRead = SystemPositionedRead;
    MeasuredReadingBytes = 0;
    const ViewRegion g = Region(0, 0, width / zoom, height / zoom, zoom, 1);
    const uint64_t rowBytes = uint64_t{width} * zoom;  // the bytes of one view row
    const Result want = Reference(g);
    struct Case {
        const char *what;
        bool positionedSlow;       // in the trial
        uint32_t windowsSlowFrom;  // the view row from which the windows are slow
        uint32_t windowRows;       // view rows read from the windows
        uint32_t givenUpAt;
    } cases[] = {
        {"positioned reads slowed", true, g.height, g.height - 3, 0},
        {"windows slowed", false, 0, 3, 0},
        // Three rows in the trial, then four checked: given up after row 9.
        {"windows slowed past the trial", true, 6, 7, 10},
    };
    static Case slow;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        slow = c;
        ReadSourceTrialHook = [](bool windows, uint32_t y) {
            if (windows ? y >= slow.windowsSlowFrom : slow.positionedSlow)
                Spend(windows ? 0.02 : 0.01);
        };
        WindowCounts = {};
        const Result got = Kernel(g);
        EXPECT_TRUE(LastReadSource.measured);
        EXPECT_EQ(LastReadSource.windows, c.windowRows == g.height - 3);
        EXPECT_GE(c.positionedSlow ? LastReadSource.positionedSeconds
                                   : LastReadSource.windowsSeconds,
                  c.positionedSlow ? 0.01 : 0.02);
        EXPECT_EQ(LastReadSource.givenUpAt, c.givenUpAt);
        // Three view rows timed each way, then the rest the faster way.
        EXPECT_EQ(WindowCounts.bytes, uint64_t{c.windowRows} * rowBytes);
        EXPECT_EQ(got.pixels, want.pixels);
    }
}

// The rows of a large reading shared out among threads give the pixels and the range of one
// thread, for every mode the mean path reads, mirrored or not, scaled or not, and of a file cut
// short since it was opened (zeros past its end); with the 3D view, or with too few bytes to
// share, the rows stay on the caller's thread.
TEST_F(Reduction, RowsSharedAmongThreadsReadAsOneThreadDoes)
{
    const int modes[] = {PixGrey8,  PixGrey16,  PixGrey32,  PixRGB24,
                         PixRGBA32, PixFloat32, PixDouble64};
    const uint32_t width = 300, height = 97, skip = 5;
    for (const int mode : modes) {
        const auto *t = FindPixelMode(mode);
        ASSERT_NE(t, nullptr);
        const size_t bytes = skip + size_t{width} * height * t->filePixDepth / 8;
        for (int e = 0; e < 8; ++e) {
            const int effect = e % 4;
            const bool cut = e >= 4;
            SCOPED_TRACE(testing::Message()
                         << "mode " << mode << " effect " << effect << (cut ? ", cut short" : ""));
            Open(Pattern(bytes, static_cast<unsigned>(mode + e)), mode, width, height, skip);
            if (cut) {
                ASSERT_EQ(::truncate((testing::TempDir() + "/" + Unique("view")).c_str(),
                                     static_cast<off_t>(bytes / 2 + 3)),
                          0);
            }
            RawPositionedRead = SystemPositionedRead;
            MeanReadSource = ReadSource::Positioned;
            Effect = effect;
            Signed = e % 2;
            Swapped = e / 2 % 2;
            UseScaling = mode == PixGrey16 && e % 3 == 0;
            ScaleMin = -20000;
            ScaleMax = 31000.5;
            SharedReadingBytes = 0;
            ReadingThreads = 5;
            const ViewRegion g = Region(2, 1, 49, 31, 3, 1);
            const Result got = Kernel(g);
            EXPECT_EQ(LastReadSource.threads, 5u);
            ReadingThreads = 1;
            const Result one = Kernel(g);
            EXPECT_EQ(LastReadSource.threads, 0u);
            EXPECT_EQ(got.pixels, one.pixels);
            EXPECT_EQ(got.pixels, Reference(g).pixels);
            EXPECT_EQ(got.range.low, one.range.low);
            EXPECT_EQ(got.range.high, one.range.high);
            if (cut && !(effect & EffectFlipVertical)) {
                // The last view pixel's blocks lie past the new end: the level of a zero sample.
                const size_t pb = static_cast<size_t>(ImgPixDepth / 8);
                unsigned char zero[8] = {}, level[8] = {};
                FromTo(zero, level, 0);
                EXPECT_EQ(std::vector<unsigned char>(got.pixels.end() - pb, got.pixels.end()),
                          std::vector<unsigned char>(level, level + pb))
                    << "zeros past the new end";
            }
            ResetGeometry();
        }
    }

    Open(Pattern(64 * 64, 2), PixGrey16, 32, 64);
    RawPositionedRead = SystemPositionedRead;
    ReadingThreads = 4;
    struct Case {
        const char *what;
        uint64_t sharedFrom;
        bool elevation;
    } cases[] = {{"too few bytes to share", 1u << 20, false}, {"the 3D view", 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SharedReadingBytes = c.sharedFrom;
        GridCalls.clear();
        const ViewRegion g = Region(0, 0, 16, 32, 2, 1, c.elevation);
        const Result got = Kernel(g, KeepElevation);
        EXPECT_EQ(LastReadSource.threads, 0u);
        EXPECT_EQ(got.pixels, Reference(g).pixels);
        EXPECT_EQ(GridCalls.size(), c.elevation ? size_t{32} * 64 : 0u);
    }
}

// The progress of a reading shared among threads goes from 0 up, never back, on the caller's
// thread only, and its rows are all read by the end.
TEST_F(Reduction, ASharedReadingReportsItsProgressOnTheCallersThread)
{
    Open(Pattern(512 * 256, 4), PixGrey8, 512, 256);
    RawPositionedRead = SystemPositionedRead;
    SharedReadingBytes = 0;
    ReadingThreads = 3;
    struct Seen {
        std::thread::id caller = std::this_thread::get_id();
        std::vector<int> percents;
        bool otherThread = false;
    } seen;
    const ViewRegion g = Region(0, 0, 128, 64, 4, 1);
    Result got;
    got.pixels.assign(size_t{128} * 64, 0xEE);
    ReadViewRegion(
        g, got.pixels.data(), got.range, nullptr,
        [](int percent, void *data) {
            auto &s = *static_cast<Seen *>(data);
            s.otherThread |= std::this_thread::get_id() != s.caller;
            s.percents.push_back(percent);
        },
        &seen);
    EXPECT_EQ(LastReadSource.threads, 3u);
    EXPECT_FALSE(seen.otherThread);
    ASSERT_FALSE(seen.percents.empty());
    EXPECT_EQ(seen.percents.front(), 0);
    EXPECT_TRUE(std::is_sorted(seen.percents.begin(), seen.percents.end()));
    EXPECT_LE(seen.percents.back(), 100);
    EXPECT_EQ(got.pixels, Reference(g).pixels);
}

// Shared among threads, the other threads read with positioned reads. A probe first weighs
// touching the pages of the region's first stretch through a window against copying them: when
// the copy is cheaper the windows are not read at all. Else the caller's thread times the
// windows for its own rows against the other threads' rows: it keeps windows that beat them,
// gives up windows slower after its trial rows, and windows over twice as slow at once (as soon
// as a positioned row is timed); the pixels are the file's either way.
TEST_F(Reduction, SharedTheCallersThreadKeepsTheWindowsOnlyWhileTheyBeatThePositionedRows)
{
    // Rows enough that the caller's trial ends long before the other threads run out of rows.
    const uint32_t width = 1024, height = 256, zoom = 4;
    Open(Pattern(width * height, 7), PixGrey8, width, height);
    RawPositionedRead = SystemPositionedRead;
    MeasuredReadingBytes = 0;
    SharedReadingBytes = 0;
    const ViewRegion g = Region(0, 0, width / zoom, height / zoom, zoom, 1);
    const Result want = Reference(g);
    const uint64_t rowBytes = uint64_t{width} * zoom;
    // Positioned rows cost 0.012 s.
    static struct {
        double windowsRow, probeWindows, probePositioned;
    } spent;
    ReadSourceTrialHook = [](bool windows, uint32_t y) {
        if (y == ReadSourceProbeRow)
            Spend(windows ? spent.probeWindows : spent.probePositioned);
        else
            Spend(windows ? spent.windowsRow : 0.012);
    };
    struct Case {
        const char *what;
        double windowsRow, probeWindows, probePositioned;
        bool kept;
        uint32_t leastRows, mostRows;  // view rows read from the windows
    } cases[] = {
        {"faster windows", 0.005, 0, 0.01, true, 3, g.height - 1},
        {"slower windows", 0.015, 0, 0.01, false, 3, 3},
        {"windows over twice as slow", 0.03, 0, 0.01, false, 1, 3},
        {"a probe that finds the copy cheaper", 0.005, 0.01, 0, false, 0, 0},
    };
    ReadingThreads = 4;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        spent = {c.windowsRow, c.probeWindows, c.probePositioned};
        WindowCounts = {};
        const Result got = Kernel(g);
        EXPECT_TRUE(LastReadSource.measured);
        EXPECT_EQ(LastReadSource.threads, 4u);
        EXPECT_EQ(LastReadSource.windows, c.kept);
        EXPECT_GE(LastReadSource.probeWindowsSeconds, c.probeWindows);
        EXPECT_GE(LastReadSource.probePositionedSeconds, c.probePositioned);
        if (c.mostRows > 0) {
            EXPECT_GE(LastReadSource.positionedSeconds, 0.012);
            EXPECT_GE(LastReadSource.windowsSeconds, c.windowsRow);
        }
        // The probe's window shows a stretch of the first view row; the rows come after it.
        const uint64_t probed = std::min<uint64_t>(uint64_t{zoom} * width, 1u << 20);
        const uint64_t rows = WindowCounts.bytes - probed;
        EXPECT_EQ(rows % rowBytes, 0u);
        EXPECT_GE(rows / rowBytes, c.leastRows);
        EXPECT_LE(rows / rowBytes, c.mostRows);
        EXPECT_EQ(got.pixels, want.pixels);
    }
    // The windows forced are read on one thread.
    MeanReadSource = ReadSource::Windows;
    WindowCounts = {};
    ReadSourceTrialHook = nullptr;
    EXPECT_EQ(Kernel(g).pixels, want.pixels);
    EXPECT_EQ(LastReadSource.threads, 0u);
    EXPECT_EQ(WindowCounts.bytes, g.height * rowBytes);
}

// A file that has shrunk since it was opened: the rows past its new end are zeros at once, one
// read and one look past the end per read of block rows, not a read per block.
TEST_F(Reduction, RowsPastTheEndOfAShrunkenFileAreZerosAtOnce)
{
    const uint32_t width = 256, height = 64, zoom = 2;
    struct Case {
        const char *what;
        ViewRegion region;
        uint32_t readsPerViewRow;  // reads of block rows
    } cases[] = {
        {"as wide as the image: the block rows read together", Region(0, 0, 128, 32, zoom, 1), 1},
        {"narrower: each block row on its own", Region(3, 0, 100, 32, zoom, 1), zoom},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Open(Pattern(width * height, 11), PixGrey8, width, height);
        // Cut inside row 9, after the file was opened and described whole.
        ASSERT_EQ(::truncate((testing::TempDir() + "/" + Unique("view")).c_str(), 9 * width + 100),
                  0);
        Reads.clear();
        const Result got = Kernel(c.region);
        EXPECT_LE(Reads.size(), 2u * c.readsPerViewRow * c.region.height);
        Reads.clear();
        EXPECT_EQ(got.pixels, Reference(c.region).pixels);
        EXPECT_EQ(got.pixels.back(), 0) << "zeros past the new end";
        ResetGeometry();
    }
}

TEST_F(Reduction, ASpanThatArrivesInPartIsCompletedBlockByBlock)
{
    // 8-bit 8 x 2 with zoom 2: the first span read of row 0 delivers 3 of its 8 bytes, then
    // fails; the runs not wholly delivered are read again and arrive whole.
    std::vector<unsigned char> bytes;
    for (int k = 0; k < 16; ++k)
        bytes.push_back(static_cast<unsigned char>(k + 1));
    Open(bytes, PixGrey8, 8, 2);
    RawPositionedRead = [](int fd, void *buffer, size_t count, int64_t offset) -> long long {
        Reads.push_back({offset, count});
        if (offset == 0 && count == 8)
            return SystemPositionedRead(fd, buffer, 3, offset);
        if (offset == 3 && count == 5) {
            errno = EIO;
            return -1;
        }
        return SystemPositionedRead(fd, buffer, count, offset);
    };
    const Result r = Kernel(Region(0, 0, 4, 1, 2, 1));
    EXPECT_EQ(r.pixels, (std::vector<unsigned char>{5, 7, 9, 11}));
}

TEST_F(Reduction, ElevationSamples)
{
    // 16-bit 4 x 4, sample = 0x0100 x row + column, zoom 2.
    std::vector<unsigned char> bytes;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            bytes.push_back(static_cast<unsigned char>(c));
            bytes.push_back(static_cast<unsigned char>(r));
        }
    struct Case {
        int resample, effect;
        // The sample each grid element ends with, as (column, row) of the file.
        std::vector<std::pair<int, int>> last;
        size_t calls;
    } cases[] = {
        {0, 0, {{0, 0}, {2, 0}, {0, 2}, {2, 2}}, 4},
        {0, EffectFlipHorizontal, {{3, 0}, {1, 0}, {3, 2}, {1, 2}}, 4},
        // The block's last sample in file order: its last block row, its rightmost column.
        {1, 0, {{1, 1}, {3, 1}, {1, 3}, {3, 3}}, 16},
        {1, EffectFlipHorizontal, {{3, 1}, {1, 1}, {3, 3}, {1, 3}}, 16},
        {1, EffectFlipVertical, {{1, 2}, {3, 2}, {1, 0}, {3, 0}}, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "resample " << c.resample << " effect " << c.effect);
        Open(bytes, PixGrey16, 4, 4);
        Effect = c.effect;
        Grid.clear();
        GridCalls.clear();
        Kernel(Region(0, 0, 2, 2, 2, c.resample, 1), KeepElevation);
        EXPECT_EQ(GridCalls.size(), c.calls);
        for (int k = 0; k < 4; ++k) {
            const auto [col, row] = c.last[static_cast<size_t>(k)];
            const std::vector<unsigned char> want = {static_cast<unsigned char>(col),
                                                     static_cast<unsigned char>(row)};
            EXPECT_EQ(Grid[std::make_pair(k % 2, k / 2)], want)
                << "element " << k % 2 << ", " << k / 2;
        }
        ResetGeometry();
    }
    // Without the 3D view the sink is never called.
    Open(bytes, PixGrey16, 4, 4);
    GridCalls.clear();
    Kernel(Region(0, 0, 2, 2, 2, 1, 0), KeepElevation);
    Kernel(Region(0, 0, 2, 2, 2, 0, 0), KeepElevation);
    EXPECT_TRUE(GridCalls.empty());
}

TEST_F(Reduction, ValueRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Float 4 x 1: non-finite samples are left out of the range.
    std::vector<float> f = {nan, -1.25f, inf, 37.0f};
    std::vector<unsigned char> fb(32);
    std::memcpy(fb.data(), f.data(), 16);
    std::memcpy(fb.data() + 16, f.data(), 16);
    for (int resample : {0, 1}) {
        Open(fb, PixFloat32, 4, 2);
        ScaleMin = 0;
        ScaleMax = 1;
        Result r = Kernel(resample ? Region(0, 0, 2, 1, 2, 1) : Region(0, 0, 4, 2, 1, 0));
        EXPECT_EQ(r.range.low, -1.25) << resample;
        EXPECT_EQ(r.range.high, 37.0) << resample;
        ResetGeometry();
    }
    // Signed 16-bit: 0xFFFF is -1.
    Open({0xFF, 0xFF, 0x05, 0x00, 0x00, 0x80, 0xFF, 0x7F}, PixGrey16, 4, 1);
    Signed = 1;
    Result r = Kernel(Region(0, 0, 4, 1, 1, 0));
    EXPECT_EQ(r.range.low, -32768.0);
    EXPECT_EQ(r.range.high, 32767.0);
    Signed = 0;
    r = Kernel(Region(0, 0, 4, 1, 1, 0));
    EXPECT_EQ(r.range.low, 5.0);
    EXPECT_EQ(r.range.high, 65535.0);
    // Colour samples have no value: the range is not touched.
    ResetGeometry();
    Open(Pattern(24), PixRGB24, 4, 2);
    r = Kernel(Region(0, 0, 2, 1, 2, 1));
    EXPECT_EQ(r.range.low, 1e30);
    EXPECT_EQ(r.range.high, -1e30);
    // A view of no pixels reads nothing.
    Reads.clear();
    r = Kernel(Region(0, 0, 0, 2, 1, 0));
    r = Kernel(Region(0, 0, 2, 0, 2, 1));
    EXPECT_TRUE(Reads.empty());
    EXPECT_EQ(r.range.low, 1e30);
}

// The range of integer grey samples, taken 32 or 16 bytes at a time where there are enough: the
// lowest and the highest of the type planted at every place of runs around the lanes' widths,
// among values that cross the point where the signed and the unsigned orders part.
TEST_F(Reduction, IntegerRangesFindTheirEndsInEveryLane)
{
    struct Mode {
        int mode, sign, swapped;
    } modes[] = {
        {PixGrey8, 0, 0},  {PixGrey8, 1, 0},  {PixGrey16, 0, 0}, {PixGrey16, 1, 0},
        {PixGrey16, 0, 1}, {PixGrey16, 1, 1}, {PixGrey32, 0, 0}, {PixGrey32, 1, 1},
    };
    const bool wideKernels = ReductionUsesAvx2;
    for (bool wide : {wideKernels, false}) {
        ReductionUsesAvx2 = wide;
        for (const Mode &m : modes) {
            ASSERT_NE(ApplyPixelMode(m.mode), nullptr);
            Signed = m.sign;
            Swapped = m.swapped;
            const size_t sb = static_cast<size_t>(FilePixDepth / 8);
            const int bits = FilePixDepth;
            const int64_t lowest = m.sign ? -(int64_t{1} << (bits - 1)) : 0;
            const int64_t highest =
                m.sign ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
            const int64_t middle = m.sign ? -1 : int64_t{1} << (bits - 1);
            const auto put = [&](std::vector<unsigned char> &b, size_t k, int64_t v) {
                const auto u = static_cast<uint64_t>(v);
                for (size_t i = 0; i < sb; ++i)
                    b[k * sb + (m.swapped ? sb - 1 - i : i)] =
                        static_cast<unsigned char>(u >> (8 * i));
            };
            for (size_t n : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 64u, 99u}) {
                for (size_t at = 0; at < n; ++at) {
                    SCOPED_TRACE(testing::Message()
                                 << "wide " << wide << " mode " << m.mode << " signed " << m.sign
                                 << " swapped " << m.swapped << " n " << n << " at " << at);
                    std::vector<unsigned char> b(n * sb);
                    for (size_t k = 0; k < n; ++k)
                        put(b, k, middle + static_cast<int64_t>((k * 37) % 9) - 4);
                    put(b, at, lowest);
                    put(b, (at + n / 2 + 1) % n, n > 1 ? highest : lowest);
                    ValueRange want, got;
                    for (size_t k = 0; k < n; ++k) {
                        double v = 0;
                        FromTo(&b[k * sb], &v, 1);
                        reduction::Take(want, v);
                    }
                    reduction::GatherRange(b.data(), n, got);
                    ASSERT_EQ(got.low, want.low);
                    ASSERT_EQ(got.high, want.high);
                    ASSERT_EQ(want.low, static_cast<double>(lowest));
                }
            }
        }
    }
    ReductionUsesAvx2 = wideKernels;
}

TEST_F(Reduction, ProgressBeforeEveryViewRow)
{
    Open(Pattern(64), PixGrey8, 8, 8);
    std::vector<int> seen;
    ValueRange range;
    std::vector<unsigned char> pixels(4 * 3);
    ReadViewRegion(
        Region(0, 0, 4, 3, 2, 1), pixels.data(), range, nullptr,
        [](int percent, void *data) { static_cast<std::vector<int> *>(data)->push_back(percent); },
        &seen);
    EXPECT_EQ(seen, (std::vector<int>{0, 33, 66}));
}

}  // namespace
