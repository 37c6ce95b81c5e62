// Prime factors, unit counts and the lists of possible sizes a count allows.

#include "EngineTestSupport.h"

#include "engine/Primes.h"
#include "engine/RawLayout.h"

#include <numeric>

namespace {

class SizesTest : public testing::Test {
protected:
    void SetUp() override { ResetGeometry(); }
};

std::vector<std::pair<uint32_t, int>> Factor(uint32_t n)
{
    std::vector<PrimeFactor> f;
    PrimeFactors(n, f);
    std::vector<std::pair<uint32_t, int>> out;
    for (const PrimeFactor &p : f)
        out.push_back({p.Prime, p.Power});
    return out;
}

TEST_F(SizesTest, PrimeFactorisation)
{
    using F = std::vector<std::pair<uint32_t, int>>;
    EXPECT_EQ(Factor(1), F{});
    EXPECT_EQ(Factor(2), (F{{2, 1}}));
    EXPECT_EQ(Factor(12), (F{{2, 2}, {3, 1}}));
    EXPECT_EQ(Factor(25), (F{{5, 2}}));
    EXPECT_EQ(Factor(360), (F{{2, 3}, {3, 2}, {5, 1}}));
    EXPECT_EQ(Factor(1009u * 1009u), (F{{1009, 2}}));
    EXPECT_EQ(Factor(1000003), (F{{1000003, 1}}));
    EXPECT_EQ(Factor(307200), (F{{2, 12}, {3, 1}, {5, 2}}));
    EXPECT_EQ(Factor(4294967295u), (F{{3, 1}, {5, 1}, {17, 1}, {257, 1}, {65537, 1}}));
    EXPECT_EQ(Factor(65521u * 65519u),
              (F{{65519, 1}, {65521, 1}}));  // two primes near the square root
    // Large primes (and a large prime factor) come back at once: trial division stops at the root.
    EXPECT_EQ(Factor(2147483647u), (F{{2147483647u, 1}}));
    EXPECT_EQ(Factor(2147483629u), (F{{2147483629u, 1}}));
    EXPECT_EQ(Factor(4294967291u), (F{{4294967291u, 1}}));
    EXPECT_EQ(Factor(4294967294u), (F{{2, 1}, {2147483647u, 1}}));

    // The factors always multiply back to n.
    for (uint32_t n = 1; n < 5000; ++n) {
        uint32_t product = 1;
        for (auto [p, k] : Factor(n))
            product *= ipow(p, k);
        ASSERT_EQ(product, n);
    }
}

TEST_F(SizesTest, IntegerPower)
{
    EXPECT_EQ(ipow(2, 10), 1024u);
    EXPECT_EQ(ipow(7, 0), 1u);
    EXPECT_EQ(ipow(0, 0), 1u);
    EXPECT_EQ(ipow(2, 32), 0u);          // wraps
    EXPECT_EQ(ipow(65537, 2), 131073u);  // 65537^2 mod 2^32
}

struct ListCase {
    uint32_t count;
    uint32_t minSide;
    size_t pairs;
    std::string first, last;
    std::vector<std::string> bracketed;
};

TEST_F(SizesTest, PossibleSizeLists)
{
    const ListCase cases[] = {
        {1000000, 32, 29, "40 x 25000", "25000 x 40", {"< 1000 x 1000 >"}},
        {2000000, 38, 36, "40 x 50000", "50000 x 40", {"< 1250 x 1600 >", "< 1600 x 1250 >"}},
        {307200, 24, 52, "25 x 12288", "12288 x 25", {"< 512 x 600 >", "< 600 x 512 >"}},
        {12, 2, 2, "3 x 4", "4 x 3", {}},
        {1009u * 1009u, 32, 1, "1009 x 1009", "1009 x 1009", {}},
        {10000, 11, 13, "16 x 625", "625 x 16", {"< 100 x 100 >"}},
        {1000003, 32, 0, "", "", {}},      // a prime: no pair
        {2 * 1000003, 38, 0, "", "", {}},  // only thin pairs
        {1, 0, 0, "", "", {}},
        {0, 0, 0, "", "", {}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        const PossibleSizeList list = ComputePossibleSizes(c.count, 8, 0);
        ASSERT_FALSE(list.Items.empty());
        EXPECT_EQ(list.Items[0].Label, "Manual");
        EXPECT_EQ(list.Items[0].Value, 0);
        EXPECT_EQ(list.MinSide, c.minSide);
        ASSERT_EQ(list.Items.size(), c.pairs + 1);
        if (c.pairs == 0)
            continue;
        EXPECT_EQ(list.Items[1].Label, c.first);
        EXPECT_EQ(list.Items.back().Label, c.last);

        std::vector<std::string> bracketed;
        for (size_t i = 1; i < list.Items.size(); ++i) {
            const PossibleSizeItem &item = list.Items[i];
            const uint32_t w = static_cast<uint32_t>(item.Value);
            ASSERT_GT(w, 0u);
            EXPECT_EQ(c.count % w, 0u) << item.Label;
            EXPECT_GT(w, c.minSide);
            EXPECT_GT(c.count / w, c.minSide);
            if (i > 1) {
                EXPECT_GT(w, static_cast<uint32_t>(list.Items[i - 1].Value)) << "ascending widths";
            }
            const std::string plain = std::to_string(w) + " x " + std::to_string(c.count / w);
            if (item.Label[0] == '<') {
                bracketed.push_back(item.Label);
                EXPECT_EQ(item.Label, "< " + plain + " >");
            } else {
                EXPECT_EQ(item.Label, plain);
            }
        }
        EXPECT_EQ(bracketed, c.bracketed);
    }
    // The 1,000,000 list: its 15th pair is the square.
    EXPECT_EQ(ComputePossibleSizes(1000000, 8, 0).Items[15].Label, "< 1000 x 1000 >");
}

// The lists of the aligned depths, whose widths are not always the divisors of the count: every
// item reads the width and height its pick sets, and those fit the file at that depth and
// alignment; the pair(s) nearest to a square are those of the least sum among the sizes shown.
TEST_F(SizesTest, AlignedListsOfferPairsThatFitAndMarkTheNearestSquareShown)
{
    const struct {
        const char *name;
        uint32_t bytes;  // after the header
        int depth, align;
        std::vector<std::string> bracketed;
        std::vector<std::string> absent;  // pairs that would read past the end of the file
    } cases[] = {
        // 16-bit rows of an odd width are padded by 2 bytes: 25 x 6144 would need 319,488 bytes.
        {"16 bits, 307,200 bytes",
         307200,
         16,
         1,
         {"< 384 x 400 >", "< 400 x 384 >"},
         {"25 x 6144", "75 x 2048"}},
        // A 403 x 344 elevation model without padding: aligned, its rows of 806 bytes become 808.
        {"16 bits, 403 x 344", 403 * 344 * 2, 16, 1, {"< 344 x 403 >"}, {"< 403 x 344 >"}},
        {"16 bits unaligned, 403 x 344",
         403 * 344 * 2,
         16,
         0,
         {"< 344 x 403 >", "< 403 x 344 >"},
         {}},
        // Words of 4 bytes: the widths 4w, the brackets on those and not on the words.
        {"8 bits, 307,200 bytes",
         307200,
         8,
         1,
         {"< 512 x 600 >", "< 600 x 512 >"},
         {"< 1024 x 300 >"}},
        // The 24-bit widths floor(4w/3): 26 x 30 (56) is nearer a square than 32 x 25 and
        // 33 x 24 (57 both), and 970 x 990 than 953 x 1008.
        {"24 bits, 2,400 bytes", 2400, 24, 1, {"< 26 x 30 >"}, {"< 33 x 24 >"}},
        {"24 bits, 2,882,880 bytes", 2882880, 24, 1, {"< 970 x 990 >"}, {"< 953 x 1008 >"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t count = CountUnits(c.bytes, c.depth, c.align);
        ASSERT_GT(count, 0u);
        const PossibleSizeList list = ComputePossibleSizes(count, c.depth, c.align);
        ASSERT_GT(list.Items.size(), 3u);
        std::vector<std::string> bracketed;
        for (std::size_t i = 1; i < list.Items.size(); ++i) {
            const PossibleSizeItem &item = list.Items[i];
            const uint32_t value = static_cast<uint32_t>(item.Value);
            RawLayout layout;
            layout.fileSize = c.bytes;
            layout.pixDepth = c.depth;
            layout.align32 = c.align;
            layout.width = PossibleWidthPixels(value, c.depth, c.align);
            layout.height = count / value;
            EXPECT_TRUE(FitsFile(layout))
                << item.Label << " reads past the end by " << -FooterBytes(layout) << " bytes";
            const std::string plain =
                std::to_string(layout.width) + " x " + std::to_string(layout.height);
            EXPECT_TRUE(item.Label == plain || item.Label == "< " + plain + " >") << item.Label;
            if (item.Label[0] == '<')
                bracketed.push_back(item.Label);
            for (const std::string &a : c.absent) {
                EXPECT_NE(item.Label, a);
            }
        }
        EXPECT_EQ(bracketed, c.bracketed);
    }
}

struct CountCase {
    int64_t n;
    int depth, align;
    uint32_t count;
};

TEST_F(SizesTest, UnitCounts)
{
    const CountCase data[] = {
        {1000000, 8, 0, 1000000},
        {1000002, 8, 1, 0},
        {1000000, 8, 1, 250000},
        {1001, 16, 0, 500},  // no test of divisibility
        {1002, 16, 1, 0},
        {1004, 16, 1, 502},
        {921600, 24, 0, 307200},
        {1000, 24, 0, 0},
        {1000, 24, 1, 250},
        {1002, 32, 0, 0},
        {1004, 32, 1, 251},
        {1000, 64, 0, 125},
        {1004, 64, 1, 0},
        {-1, 8, 0, 0},  // header beyond the end of the file
        {-4, 32, 0, 0},
        {3000000000ll, 8, 0, 3000000000u},  // 2 GiB or more after the header
        {4294967295ll, 8, 0, 4294967295u},
        {4294967296ll, 8, 0, 0},
        {100, 12, 0, 0},
    };
    for (const CountCase &c : data)
        EXPECT_EQ(CountUnits(c.n, c.depth, c.align), c.count)
            << c.n << " bytes @" << c.depth << " align " << c.align;
}

TEST_F(SizesTest, PickedWidthInPixels)
{
    // Aligned 8- and 24-bit lists count 4-byte words; the width is the widest row of that many words.
    EXPECT_EQ(PossibleWidthPixels(100, 8, 0), 100u);
    EXPECT_EQ(PossibleWidthPixels(100, 8, 1), 400u);
    EXPECT_EQ(PossibleWidthPixels(100, 24, 0), 100u);
    EXPECT_EQ(PossibleWidthPixels(4, 24, 1), 5u);
    EXPECT_EQ(PossibleWidthPixels(3, 24, 1), 4u);
    EXPECT_EQ(PossibleWidthPixels(100, 16, 1), 100u);
    EXPECT_EQ(PossibleWidthPixels(100, 32, 1), 100u);
    EXPECT_EQ(PossibleWidthPixels(100, 64, 1), 100u);

    // And that width really gives rows of w words, which a wider one would not.
    for (int depth : {8, 24})
        for (uint32_t w = 1; w < 300; ++w) {
            Align32 = 1;
            FilePixDepth = depth;
            Width = PossibleWidthPixels(w, depth, 1);
            GetTotSize();
            EXPECT_EQ(FileRowBytes, 4 * w) << depth << " bits, " << w << " words";
            ++Width;
            GetTotSize();
            EXPECT_GT(FileRowBytes, 4 * w);
        }
}

}  // namespace
