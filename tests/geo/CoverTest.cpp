// What later drawing hides: the mask of covered pixels, across word edges and the area's edges.

#include <gtest/gtest.h>

#include "geo/Cover.h"

namespace {

TEST(CoverMask, ARectangleIsCoveredOnlyWhenEveryPixelOfItInTheAreaIs)
{
    // 130 pixels a row: words of 64, 64 and 2.
    CoverMask mask(130, 20);
    mask.Cover(60, 2, 10, 3);  // 60 .. 69 across the first word edge, rows 2 .. 4
    struct Case {
        const char *what;
        long long left, top, width, height;
        bool covered;
    } cases[] = {
        {"the rectangle itself", 60, 2, 10, 3, true},
        {"inside it", 63, 3, 2, 1, true},
        {"one column more on the right", 60, 2, 11, 3, false},
        {"one column more on the left", 59, 2, 11, 3, false},
        {"one row more below", 60, 2, 10, 4, false},
        {"one row more above", 60, 1, 10, 2, false},
        {"an empty rectangle", 10, 10, 0, 5, true},
        {"wholly outside the area", 200, 0, 10, 10, true},
        {"above the area", 0, -30, 130, 10, true},
        {"an uncovered pixel", 0, 0, 1, 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mask.Covered(c.left, c.top, c.width, c.height), c.covered) << c.what;

    // The last, short word and the area's edges: what lies outside counts as covered.
    mask.Cover(120, 10, 100, 5);
    EXPECT_TRUE(mask.Covered(120, 10, 10, 5));
    EXPECT_TRUE(mask.Covered(125, 8, 50, 7) == false) << "rows 8 and 9 are not covered";
    EXPECT_TRUE(mask.Covered(125, 10, 1000, 5));
    EXPECT_FALSE(mask.Covered(119, 10, 2, 1));
    // Far beyond the int range on either side.
    mask.Cover(-(1LL << 40), 18, 1LL << 41, 2);
    EXPECT_TRUE(mask.Covered(-(1LL << 40), 18, 1LL << 41, 2));
    EXPECT_TRUE(mask.Covered(0, 18, 130, 100));
    EXPECT_FALSE(mask.Covered(0, 17, 130, 2));
}

TEST(CoverMask, ARectangleIsPartlyCoveredWhenAnyPixelOfItInTheAreaIs)
{
    // 130 pixels a row: words of 64, 64 and 2.
    CoverMask mask(130, 20);
    mask.Cover(60, 2, 10, 3);   // 60 .. 69 across the first word edge, rows 2 .. 4
    mask.Cover(129, 19, 1, 1);  // the last pixel of the short word
    struct Case {
        const char *what;
        long long left, top, width, height;
        bool touched;
    } cases[] = {
        {"the rectangle itself", 60, 2, 10, 3, true},
        {"its last column alone, in the second word", 69, 4, 1, 1, true},
        {"its first column alone, in the first word", 50, 2, 11, 1, true},
        {"just right of it", 70, 2, 10, 3, false},
        {"just left of it", 50, 2, 10, 3, false},
        {"just below it", 60, 5, 10, 3, false},
        {"just above it", 55, 0, 20, 2, false},
        {"across it from far outside", -(1LL << 40), 3, 1LL << 41, 1, true},
        {"the last pixel", 100, 19, 1000, 1, true},
        {"an empty rectangle over it", 60, 2, 0, 3, false},
        {"wholly outside the area", 200, 0, 10, 10, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mask.PartlyCovered(c.left, c.top, c.width, c.height), c.touched) << c.what;
}

TEST(CoverMask, WholeWordsAndAnAreaOfNothing)
{
    CoverMask mask(128, 2);
    mask.Cover(0, 0, 64, 1);
    mask.Cover(64, 0, 64, 1);
    EXPECT_TRUE(mask.Covered(0, 0, 128, 1));
    EXPECT_FALSE(mask.Covered(0, 0, 128, 2));
    mask.Cover(63, 1, 2, 1);
    EXPECT_TRUE(mask.Covered(63, 0, 2, 2));
    EXPECT_FALSE(mask.Covered(62, 1, 2, 1));

    CoverMask none(0, 0);
    none.Cover(0, 0, 5, 5);
    EXPECT_TRUE(none.Covered(0, 0, 5, 5));
}

}  // namespace
