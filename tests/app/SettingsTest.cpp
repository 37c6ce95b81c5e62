// The program-wide settings and their stored forms.

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "app/Commands.h"
#include "app/Settings.h"
#include "display/Annotations.h"
#include "display/Box.h"
#include "display/HistogramStretch.h"
#include "display/View.h"
#include "display/Zoom.h"
#include "geo/Grid.h"
#include "platform/Registry.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <variant>
#include <sstream>

namespace {

template <class... F> struct Overloaded : F... {
    using F::operator()...;
};

// Every program setting's value, read through the settings table and put back when the
// snapshot ends, so that a test can change any of them.
class SettingsSnapshot {
public:
    SettingsSnapshot()
    {
        for (const SettingRow &row : ProgramSettings())
            values.push_back(std::visit([](auto v) { return Get(v); }, row.variable));
    }
    ~SettingsSnapshot()
    {
        std::size_t i = 0;
        for (const SettingRow &row : ProgramSettings())
            std::visit([&](auto v) { Set(v, values[i]); }, row.variable), i++;
    }

private:
    using Value = std::variant<int, uint32_t, float, double, std::string>;
    static Value Get(int *v) { return *v; }
    static Value Get(uint32_t *v) { return *v; }
    static Value Get(float *v) { return *v; }
    static Value Get(double *v) { return *v; }
    static Value Get(TextSetting t) { return *t.text; }
    static void Set(int *v, const Value &x) { *v = std::get<int>(x); }
    static void Set(uint32_t *v, const Value &x) { *v = std::get<uint32_t>(x); }
    static void Set(float *v, const Value &x) { *v = std::get<float>(x); }
    static void Set(double *v, const Value &x) { *v = std::get<double>(x); }
    static void Set(TextSetting t, const Value &x) { *t.text = std::get<std::string>(x); }
    std::vector<Value> values;
};

class SettingsTest : public AppTest {
protected:
    SettingsSnapshot saved;
    const RegKeyPath key{RegPath};
};

TEST_F(SettingsTest, FloatSettingsAreStoredAsTheirSinglePrecisionBits)
{
    StretchThreshold = 0.5f;
    ZBox = 12.5f;
    SaveToRegistry();
    std::uint32_t bits = 0;
    WT_RegReadULong(HKEY_CURRENT_USER, key, "StretchThreshold", &bits, 1);
    EXPECT_EQ(bits, 0x3F000000u);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "ZBox", &bits, 1);
    EXPECT_EQ(bits, 0x41480000u);
}

TEST_F(SettingsTest, ADwordOfOneReadIntoAFloatSettingIsTheSmallestDenormal)
{
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "ZBox", 1u, 1);
    InitFromRegistry();
    std::uint32_t bits;
    std::memcpy(&bits, &ZBox, 4);
    EXPECT_EQ(bits, 1u);
    EXPECT_GT(ZBox, 0.0f);
    EXPECT_LT(ZBox, 1e-44f);
}

TEST_F(SettingsTest, MissingValuesKeepTheirStartValuesAndPresentOnesOverrideThem)
{
    JpgComp = 75;
    GridColor = 0x00FF00;
    MissingColor = 0x404040;
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "GridColor", 0x123456, 1);
    InitFromRegistry();
    EXPECT_EQ(GridColor, 0x123456);
    EXPECT_EQ(JpgComp, 75);
    EXPECT_EQ(MissingColor, 0x404040);
}

TEST_F(SettingsTest, AValueOfAnotherTypeOrAnOverlongPathIsNotTaken)
{
    PathName = "";
    AutoUpdate = 0;
    WT_RegWriteString(HKEY_CURRENT_USER, key, "PathName",
                      std::string(260, 'p'));  // 261 bytes stored
    WT_RegWriteString(HKEY_CURRENT_USER, key, "AutoUpdate", "1");
    InitFromRegistry();
    EXPECT_EQ(PathName, "");
    EXPECT_EQ(AutoUpdate, 0);

    WT_RegWriteString(HKEY_CURRENT_USER, key, "PathName", std::string(259, 'p'));  // just fits
    InitFromRegistry();
    EXPECT_EQ(PathName, std::string(259, 'p'));
}

TEST_F(SettingsTest, SavedValuesReadBackIntoTheirVariables)
{
    PathName = "/data/\xC3\xA9t\xC3\xA9/terrain.raw";  // UTF-8 survives
    JpgComp = 12;
    AutoUpdate = 1;
    MissingColor = 0xABCDEF;
    SaveToRegistry();
    PathName = "";
    JpgComp = 0;
    AutoUpdate = 0;
    MissingColor = 0;
    InitFromRegistry();
    EXPECT_EQ(PathName, "/data/\xC3\xA9t\xC3\xA9/terrain.raw");
    EXPECT_EQ(JpgComp, 12);
    EXPECT_EQ(AutoUpdate, 1);
    EXPECT_EQ(MissingColor, 0xABCDEF);
}

// A store file written by the program before its settings became tables: every value reads
// back into its variable, and writing them out again gives the same file, byte for byte.
class StoredFileTest : public SettingsTest {
protected:
    static std::string Slurp(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(StoredFileTest, AFileWrittenBeforeReadsTheSameAndIsWrittenAgainByteForByte)
{
    const std::string before = Slurp(TV_APP_TEST_DATA "/settings-22-values");
    ASSERT_FALSE(before.empty());
    std::filesystem::create_directories(std::filesystem::path(SettingsFilePath()).parent_path());
    std::ofstream(SettingsFilePath(), std::ios::binary) << before;

    InitFromRegistry();
    EXPECT_EQ(PathName, "/data/\xC3\xA9t\xC3\xA9/back\\slash terrain.raw");
    EXPECT_EQ(TxtAuthor, "A. N. Author");
    EXPECT_EQ(TxtDescription, "Two\nlines");
    EXPECT_EQ(StretchThreshold, 1.25f);
    EXPECT_EQ(StretchIgnore, 3);
    EXPECT_EQ(ZBox, 12.5f);
    EXPECT_EQ(JpgComp, 90);
    EXPECT_EQ(PngComp, 9);
    EXPECT_EQ(PngGamma, 0.5f);
    EXPECT_EQ(PngResolution, 11.811f);
    EXPECT_EQ(PngInterlace, 1);
    EXPECT_EQ(PngAlpha32, 0);
    EXPECT_EQ(InterpolateColors, 1);
    EXPECT_EQ(AutoUpdate, 1);
    EXPECT_EQ(ScaleWidth, 120);
    EXPECT_EQ(BoxColor, 0x00FFFF);
    EXPECT_EQ(ArrowColor, 0x123456);
    EXPECT_EQ(ArrowTextColor, 0x654321);
    EXPECT_EQ(ArrowTextBackground, 0x0A0B0C);
    EXPECT_EQ(MissingColor, 0xABCDEF);
    EXPECT_EQ(GridColor, 0x010203);
    EXPECT_EQ(GridBcgColor, 0xFEDCBA);

    std::filesystem::remove(SettingsFilePath());
    SaveToRegistry();
    EXPECT_EQ(Slurp(SettingsFilePath()), before);
}

TEST_F(SettingsTest, TheProgramTableHoldsTheTwentyTwoNamesOnce)
{
    std::vector<std::string> names;
    for (const SettingRow &row : ProgramSettings())
        names.push_back(row.name);
    EXPECT_EQ(names.size(), 22u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";
}

// What shows a setting: one control per shown row, of the kind its variable needs, and after
// ShowSettings each control holds its variable's value.
TEST_F(SettingsTest, ShownSettingsHaveControlsOfTheirKindAndShowTheirValues)
{
    RegisterTessaviewCallbacks();
    const int opt = PnlOpt, map = PnlMap;
    PnlOpt = LoadPanel(0, "Tessaview.uir", RES_PNL_OPT);
    PnlMap = LoadPanel(0, "Tessaview.uir", RES_PNL_MAP);
    ASSERT_GT(PnlOpt, 0);
    ASSERT_GT(PnlMap, 0);

    std::set<std::pair<int, int>> places;
    int shown = 0;
    for (const SettingRow &row : ProgramSettings()) {
        if (!row.panel)
            continue;
        SCOPED_TRACE(row.name);
        shown++;
        EXPECT_TRUE(places.insert({*row.panel, row.control}).second)
            << "a control shows two settings";
        int style = -1, type = -1;
        ASSERT_EQ(GetCtrlAttribute(*row.panel, row.control, ATTR_CTRL_STYLE, &style), 0);
        if (style == CTRL_NUMERIC)
            GetCtrlAttribute(*row.panel, row.control, ATTR_DATA_TYPE, &type);
        std::visit(Overloaded{
                       [&](int *) {
                           EXPECT_TRUE(style == CTRL_TOGGLE || style == CTRL_COLOR
                                       || (style == CTRL_NUMERIC && type == VAL_INTEGER));
                       },
                       [&](uint32_t *) {
                           EXPECT_TRUE(style == CTRL_NUMERIC && type == VAL_UNSIGNED_INTEGER);
                       },
                       [&](float *) {
                           EXPECT_TRUE(style == CTRL_NUMERIC
                                       && (type == VAL_FLOAT || type == VAL_DOUBLE));
                       },
                       [&](double *) { EXPECT_TRUE(style == CTRL_NUMERIC && type == VAL_DOUBLE); },
                       [&](TextSetting) { EXPECT_EQ(style, CTRL_STRING); },
                   },
                   row.variable);
    }
    EXPECT_EQ(shown, 19) << "all but the last path and the two grid colours are shown";

    // Values within every control's range, and different from the start values.
    TxtAuthor = "Ada";
    TxtDescription = "A view";
    StretchThreshold = 1.5f;
    StretchIgnore = 5;
    ZBox = 33.0f;
    JpgComp = 42;
    PngComp = 3;
    PngGamma = 0.75f;
    PngResolution = 12.5f;
    PngInterlace = 1;
    PngAlpha32 = 0;
    InterpolateColors = 1;
    AutoUpdate = 1;
    ScaleWidth = 77;
    BoxColor = 0x102030;
    ArrowColor = 0x405060;
    ArrowTextColor = 0x708090;
    ArrowTextBackground = 0xA0B0C0;
    MissingColor = 0xD0E0F0;
    ShowSettings(ProgramSettings());
    for (const SettingRow &row : ProgramSettings()) {
        if (!row.panel)
            continue;
        SCOPED_TRACE(row.name);
        std::visit(Overloaded{
                       [&](int *v) {
                           int got = -1;
                           GetCtrlVal(*row.panel, row.control, &got);
                           EXPECT_EQ(got, *v);
                       },
                       [&](uint32_t *v) {
                           uint32_t got = 0;
                           GetCtrlVal(*row.panel, row.control, &got);
                           EXPECT_EQ(got, *v);
                       },
                       [&](float *v) {
                           double got = -1;
                           GetCtrlVal(*row.panel, row.control, &got);
                           EXPECT_FLOAT_EQ(static_cast<float>(got), *v);
                       },
                       [&](double *v) {
                           double got = -1;
                           GetCtrlVal(*row.panel, row.control, &got);
                           EXPECT_DOUBLE_EQ(got, *v);
                       },
                       [&](TextSetting t) {
                           char got[300] = "";
                           GetCtrlVal(*row.panel, row.control, got);
                           EXPECT_EQ(got, *t.text);
                       },
                   },
                   row.variable);
    }
    DiscardPanel(PnlOpt);
    DiscardPanel(PnlMap);
    PnlOpt = opt;
    PnlMap = map;
}

}  // namespace
