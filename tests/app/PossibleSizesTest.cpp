// The possible-size lists of the image-properties and mapping dialogs, filled in the real
// panels from the byte counts.

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "app/MappingDialog.h"
#include "app/PropertiesDialog.h"
#include "engine/Geometry.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class PossibleSizesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        saved = {PnlProp, PnlMap, FilePixDepth, Align32, FileSize, Skip, MapPixDepth, MapAlign32};
        RegisterTessaviewCallbacks();
        ASSERT_NO_FATAL_FAILURE(LoadProgramPanels({RES_PNL_PROP, RES_PNL_MAP}));
        SQ = LastSQ = SQmap = LastSQmap = 0;
        MinSide = MinSideMap = 0;
        FilePixDepth = 8;
        Align32 = 0;
        MapPixDepth = 8;
        MapAlign32 = 0;
        // Something the builders must replace, so that a rebuild is seen.
        for (int panel : {PnlProp, PnlMap}) {
            const int control = panel == PnlProp ? PROP_POSSIBLE_WH : MAP_POSSIBLE_WH;
            ClearListCtrl(panel, control);
            InsertListItem(panel, control, -1, "before", 7);
        }
    }
    void TearDown() override
    {
        DiscardProgramPanels();
        PnlProp = saved.prop;
        PnlMap = saved.map;
        FilePixDepth = saved.depth;
        Align32 = saved.align;
        FileSize = saved.size;
        Skip = saved.skip;
        MapPixDepth = saved.mapDepth;
        MapAlign32 = saved.mapAlign;
        SQ = LastSQ = SQmap = LastSQmap = 0;
        MinSide = MinSideMap = 0;
        AppTest::TearDown();
    }
    std::vector<std::string> PropList() { return ListLabels(PnlProp, PROP_POSSIBLE_WH); }
    std::vector<std::string> MapList() { return ListLabels(PnlMap, MAP_POSSIBLE_WH); }

    struct Saved {
        int prop, map, depth, align;
        uint32_t size, skip;
        int mapDepth, mapAlign;
    } saved;
};

const std::vector<std::string> Before = {"before"};
const std::vector<std::string> ManualOnly = {"Manual"};

TEST_F(PossibleSizesTest, TheListIsRebuiltOnlyWhenTheCountChanges)
{
    GenerateWH(0);
    EXPECT_EQ(PropList(), Before) << "a count of 0 at the first call leaves the list alone";

    GenerateWH(1000000);
    EXPECT_EQ(SQ, 1000000u);
    EXPECT_EQ(LastSQ, 1000000u);
    EXPECT_EQ(MinSide, 32u);
    std::vector<std::string> list = PropList();
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list.front(), "Manual");
    EXPECT_EQ(list[1], "40 x 25000");
    EXPECT_NE(std::find(list.begin(), list.end(), "< 1000 x 1000 >"), list.end());

    ClearListCtrl(PnlProp, PROP_POSSIBLE_WH);
    GenerateWH(1000000);
    FilePixDepth = 16;
    GenerateWH(2000001);  // 1,000,000 samples again
    EXPECT_TRUE(PropList().empty()) << "the same count leaves the list untouched";
    EXPECT_EQ(SQ, 1000000u);

    Align32 = 1;
    GenerateWH(2000001);  // not a multiple of 4: no count
    EXPECT_EQ(SQ, 0u);
    EXPECT_EQ(PropList(), ManualOnly);
    EXPECT_EQ(MinSide, 32u) << "a list of Manual alone keeps the bound";

    // A header larger than the file: Manual alone.
    Align32 = 0;
    FilePixDepth = 8;
    GenerateWH(12);
    EXPECT_EQ(PropList(), (std::vector<std::string>{"Manual", "3 x 4", "4 x 3"}));
    FileSize = 100;
    Skip = 200;
    GenerateWH(static_cast<int64_t>(FileSize) - Skip);
    EXPECT_EQ(SQ, 0u);
    EXPECT_EQ(PropList(), ManualOnly);

    // 3 GB after the header is a list of its own, not "Manual" alone.
    GenerateWH(3000000000ll);
    EXPECT_EQ(SQ, 3000000000u);
    EXPECT_GT(PropList().size(), 10u);
    EXPECT_EQ(SQmap, 0u) << "the data file's list never changes the mapping file's count";
    EXPECT_EQ(MapList(), Before);
}

TEST_F(PossibleSizesTest, TheMappingListHasItsOwnCount)
{
    MapPixDepth = 24;
    GenerateWHmap(921600);
    EXPECT_EQ(SQmap, 307200u);
    EXPECT_EQ(MinSideMap, 24u);
    EXPECT_EQ(MapList().size(), 53u);
    EXPECT_EQ(PropList(), Before) << "the mapping file's list leaves the data file's alone";
    EXPECT_EQ(SQ, 0u);
    EXPECT_EQ(MinSide, 0u);

    GenerateWH(307200);  // the same count for the data file is still a change for its own list
    EXPECT_NE(PropList(), Before);
    ClearListCtrl(PnlMap, MAP_POSSIBLE_WH);
    GenerateWHmap(921600);
    EXPECT_TRUE(MapList().empty()) << "the same count leaves the mapping list untouched";
    EXPECT_EQ(LastSQmap, 307200u);
}

// Every item reads the width and height that picking it sets, in both dialogs, also where the
// aligned 8- and 24-bit lists count 4-byte words (the widths set fill the rows), and what it sets
// fits the file: the footer the dialog then shows is not negative.
TEST_F(PossibleSizesTest, EveryItemShowsTheSizeItSets)
{
    // The file's size and header as the dialogs' refreshes read them (the first case is a
    // 307,300-byte file with a 100-byte header).
    const struct {
        bool mapping;
        int depth, align;
        uint32_t size, skip;
        const char *item;  // one item the list must hold
    } cases[] = {
        {false, 8, 1, 307300, 100, "80 x 3840"},
        {false, 8, 1, 307300, 100, "15360 x 20"},
        {false, 24, 1, 921600, 0, "32 x 9600"},
        // The same count of 4-byte words as the aligned 24 bits: other widths, another list.
        {false, 32, 1, 921600, 0, "< 480 x 480 >"},
        {false, 8, 0, 307200, 0, "< 512 x 600 >"},
        {false, 24, 0, 921600, 0, "< 512 x 600 >"},
        {false, 16, 1, 307200, 0, "< 384 x 400 >"},
        // Aligned 16-bit rows of an odd width would be padded: 25 x 6144 only without alignment.
        {false, 16, 1, 307300, 100, "32 x 4800"},
        {false, 16, 0, 307300, 100, "25 x 6144"},
        {true, 8, 1, 307300, 100, "80 x 3840"},
        {true, 24, 1, 921600, 0, "32 x 9600"},
        {true, 32, 1, 921600, 0, "< 480 x 480 >"},
        {true, 24, 0, 921600, 0, "< 512 x 600 >"},
    };
    const uint32_t mapSize = MapSize, mapSkip = MapSkip;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mapping ? "mapping " : "data ") << c.depth
                                        << " bits, aligned " << c.align << ", " << c.size);
        const int panel = c.mapping ? PnlMap : PnlProp;
        const int control = c.mapping ? MAP_POSSIBLE_WH : PROP_POSSIBLE_WH;
        if (c.mapping) {
            MapPixDepth = c.depth;
            MapAlign32 = c.align;
            MapSize = c.size;
            MapSkip = c.skip;
            GenerateWHmap(int64_t{c.size} - c.skip);
        } else {
            FilePixDepth = c.depth;
            Align32 = c.align;
            FileSize = c.size;
            Skip = c.skip;
            GenerateWH(int64_t{c.size} - c.skip);
        }
        const std::vector<std::string> labels = ListLabels(panel, control);
        EXPECT_NE(std::find(labels.begin(), labels.end(), c.item), labels.end());
        ASSERT_GT(labels.size(), 2u);
        for (std::size_t i = 1; i < labels.size(); ++i) {
            int value = 0;
            GetValueFromIndex(panel, control, static_cast<int>(i), &value);
            ASSERT_EQ(OperateCtrl(panel, control, value), 0);
            const uint32_t width = c.mapping ? MapWidth : Width;
            const uint32_t height = c.mapping ? MapHeight : Height;
            const std::string plain = std::to_string(width) + " x " + std::to_string(height);
            EXPECT_TRUE(labels[i] == plain || labels[i] == "< " + plain + " >")
                << labels[i] << " sets " << plain;
            double footer = -1;
            GetCtrlVal(panel, c.mapping ? MAP_FOOTER : PROP_FOOTER, &footer);
            EXPECT_GE(footer, 0) << labels[i] << " reads past the end of the file";
        }
    }
    MapSize = mapSize;
    MapSkip = mapSkip;
}

// The brackets mark the pair(s) nearest to a square among the sizes the list shows, whatever the
// list's values count: with 32-bit alignment the 8-bit list's values are 4-byte words (the pairs
// of 76,800 words nearest a square are 256 x 300 and 300 x 256, shown as 1024 x 300 and
// 1200 x 256), and the 24-bit widths are rounded down, so the sums of neighbours may tie.
TEST_F(PossibleSizesTest, TheBracketsMarkTheNearestSquareAmongTheSizesShown)
{
    const struct {
        bool mapping;
        int depth, align;
        uint32_t size, skip;
        std::vector<std::string> bracketed;
    } cases[] = {
        {false, 8, 1, 307300, 100, {"< 512 x 600 >", "< 600 x 512 >"}},
        {true, 8, 1, 307300, 100, {"< 512 x 600 >", "< 600 x 512 >"}},
        {false, 8, 0, 307300, 100, {"< 512 x 600 >", "< 600 x 512 >"}},
        {false, 24, 1, 2400, 0, {"< 26 x 30 >"}},
        {true, 24, 1, 2400, 0, {"< 26 x 30 >"}},
        {false, 24, 1, 2882880, 0, {"< 970 x 990 >"}},
        {false, 16, 1, 307300, 100, {"< 384 x 400 >", "< 400 x 384 >"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mapping ? "mapping " : "data ") << c.depth
                                        << " bits, aligned " << c.align << ", " << c.size);
        if (c.mapping) {
            MapPixDepth = c.depth;
            MapAlign32 = c.align;
            GenerateWHmap(int64_t{c.size} - c.skip);
        } else {
            FilePixDepth = c.depth;
            Align32 = c.align;
            GenerateWH(int64_t{c.size} - c.skip);
        }
        std::vector<std::string> bracketed;
        for (const std::string &label : c.mapping ? MapList() : PropList())
            if (!label.empty() && label[0] == '<')
                bracketed.push_back(label);
        EXPECT_EQ(bracketed, c.bracketed);
    }
}

TEST_F(PossibleSizesTest, ItemValuesAreTheWidths)
{
    GenerateWH(12 * 12);  // 144 bytes: 12 x 12 is the square
    int count = 0;
    GetNumListItems(PnlProp, PROP_POSSIBLE_WH, &count);
    bool square = false;
    for (int i = 0; i < count; i++) {
        char label[64] = "";
        int value = -1;
        GetLabelFromIndex(PnlProp, PROP_POSSIBLE_WH, i, label);
        GetValueFromIndex(PnlProp, PROP_POSSIBLE_WH, i, &value);
        if (i == 0) {
            EXPECT_STREQ(label, "Manual");
            EXPECT_EQ(value, 0);
        }
        if (std::string(label) == "< 12 x 12 >") {
            square = true;
            EXPECT_EQ(value, 12);
        }
    }
    EXPECT_TRUE(square);
}

}  // namespace
