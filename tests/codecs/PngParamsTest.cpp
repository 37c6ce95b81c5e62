// PNG parameters and the write-side text slots.
#include "CodecsTestSupport.h"
#include "codecs/Png.h"
#include "codecs/PngInternal.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace codectest;

namespace {

class PngParams : public ::testing::Test {
protected:
    void SetUp() override { ResetPngModule(); }
};

struct ParamCase {
    double gamma, resolution;
    int interlaced, level, alpha;
    double wantGamma, wantPPM;
    int wantLevel;
};

TEST_F(PngParams, SetParametersMapsDefaultsAndRanges)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ParamCase cases[] = {
        {0, 0, 0, 6, 1, 0.45455, 2800.0, 6},     {2.2, 28.0, 1, 9, 0, 2.2, 2800.0, 9},
        {1.0, 28.35, 5, 0, 0, 1.0, 2835.0, 0},   {1.0, 10.0, 0, 10, 0, 1.0, 1000.0, -1},
        {1.0, 10.0, 0, -5, 0, 1.0, 1000.0, -1},  {nan, inf, 0, 3, 0, 0.45455, 2800.0, 3},
        {inf, nan, 0, 3, 0, 0.45455, 2800.0, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gamma);
        Png_SetParameters(c.gamma, c.interlaced, c.resolution, c.level, c.alpha);
        EXPECT_DOUBLE_EQ(_Gamma, c.wantGamma);
        EXPECT_NEAR(PPM, c.wantPPM, 1e-9);
        EXPECT_EQ(_Interlaced, c.interlaced);
        EXPECT_EQ(_CompressionLevel, c.wantLevel);
        EXPECT_EQ(_Alpha32, c.alpha);
    }
}

TEST_F(PngParams, GetParametersReturnsWhatWasSetAndSkipsNullPointers)
{
    Png_SetParameters(1.8, 1, 37.8, 4, 1);
    double gamma = 0, res = 0;
    int inter = -1, level = -2, alpha = -1;
    Png_GetParameters(&gamma, &inter, &res, &level, &alpha);
    EXPECT_DOUBLE_EQ(gamma, 1.8);
    EXPECT_NEAR(res, 37.8, 1e-12);
    EXPECT_EQ(inter, 1);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(alpha, 1);

    int onlyLevel = -9;
    Png_GetParameters(nullptr, nullptr, nullptr, &onlyLevel, nullptr);
    EXPECT_EQ(onlyLevel, 4);
    Png_GetParameters(nullptr, nullptr, nullptr, nullptr, nullptr);

    // A zero gamma or resolution (as a read can leave) reports 1.0 and 28.0.
    _Gamma = 0;
    PPM = 0;
    Png_GetParameters(&gamma, nullptr, &res, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(gamma, 1.0);
    EXPECT_DOUBLE_EQ(res, 28.0);
}

std::vector<std::pair<std::string, std::string>> Packed()
{
    PackTextSlots();
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < NumTextChunks; i++)
        out.emplace_back(TextChunks[i].key, TextChunks[i].text);
    return out;
}

TEST_F(PngParams, SettersFillSlotsInKeyOrderWithOwnCopies)
{
    char buffer[32];
    strcpy(buffer, "first comment");
    Png_SetTextComment(buffer, 1);
    strcpy(buffer, "changed by the caller");
    Png_SetTextTitle("the title", 0);
    auto packed = Packed();
    ASSERT_EQ(packed.size(), 2u);
    EXPECT_EQ(packed[0], std::make_pair(std::string("Title"), std::string("the title")));
    EXPECT_EQ(packed[1], std::make_pair(std::string("Comment"), std::string("first comment")));
    EXPECT_EQ(TextChunks[0].compression, PNG_TEXT_COMPRESSION_NONE);
    EXPECT_EQ(TextChunks[1].compression, PNG_TEXT_COMPRESSION_zTXt);

    // Every setter reaches its own slot, in slot order.
    void (*setters[])(const char *, int) = {
        Png_SetTextTitle,        Png_SetTextAuthor,   Png_SetTextDescription, Png_SetTextCopyright,
        Png_SetTextCreationTime, Png_SetTextSoftware, Png_SetTextDisclaimer,  Png_SetTextWarning,
        Png_SetTextSource,       Png_SetTextComment};
    const char *keys[] = {"Title",    "Author",     "Description", "Copyright", "CreationTime",
                          "Software", "Disclaimer", "Warning",     "Source",    "Comment"};
    for (int i = 9; i >= 0; i--)
        setters[i](("text " + std::to_string(i)).c_str(), 0);
    packed = Packed();
    ASSERT_EQ(packed.size(), 10u);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(packed[i].first, keys[i]);
        EXPECT_EQ(packed[i].second, "text " + std::to_string(i));
    }
}

TEST_F(PngParams, EmptyOrNullTextEmptiesTheSlotAndSecondSetWins)
{
    Png_SetTextAuthor("someone", 0);
    Png_SetTextAuthor("someone else", 0);
    auto packed = Packed();
    ASSERT_EQ(packed.size(), 1u);
    EXPECT_EQ(packed[0].second, "someone else");

    Png_SetTextAuthor("", 0);
    EXPECT_TRUE(Packed().empty());
    Png_SetTextAuthor("back", 0);
    Png_SetTextAuthor(nullptr, 1);
    EXPECT_TRUE(Packed().empty());
    EXPECT_EQ(TextSlots[1].compression, PNG_TEXT_COMPRESSION_zTXt);
}

TEST_F(PngParams, SettingATextDoesNotChangeTheReadSide)
{
    const std::string before = Png_GetTextTitle();
    Png_SetTextTitle("written title", 0);
    EXPECT_EQ(Png_GetTextTitle(), before);
}

}  // namespace
