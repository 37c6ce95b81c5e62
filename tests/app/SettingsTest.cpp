// The program-wide settings and their stored forms.

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "app/Commands.h"
#include "app/FileSettings.h"
#include "app/PictureCommands.h"
#include "app/PropertiesDialog.h"
#include "app/Settings.h"
#include "display/Annotations.h"
#include "display/Box.h"
#include "display/HistogramStretch.h"
#include "display/Units.h"
#include "display/View.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "geo/Grid.h"
#include "platform/Registry.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

#include <algorithm>
#include <span>
#include <string>
#include <fstream>
#include <set>
#include <variant>
#include <sstream>

namespace {

// Combines several lambdas into one callable with all their call operators, so that std::visit
// picks the lambda for each kind of variable.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};

// Every program setting's value, read through the settings table and put back when the
// snapshot ends, so that a test can change any of them.
class SettingsSnapshot {
public:
    // Reads every row in table order through std::visit, so values[i] holds row i's value with its
    // own type.
    SettingsSnapshot()
    {
        for (const SettingRow &row : ProgramSettings())
            values.push_back(std::visit([](auto v) { return Get(v); }, row.variable));
    }
    // Runs after the fixture's TearDown, as a member's destructor, and writes each value back to
    // its row by the same index.
    ~SettingsSnapshot()
    {
        // The writing back relies on ProgramSettings giving the same rows in the same order as at
        // construction; std::get would throw on a row whose type had moved.
        std::size_t i = 0;
        for (const SettingRow &row : ProgramSettings())
            std::visit([&](auto v) { Set(v, values[i]); }, row.variable), i++;
    }

private:
    using Value = std::variant<int, uint32_t, float, double, std::string>;
    // One Get per kind of row variable: a number through its pointer, a text row through its
    // string.
    static Value Get(int *v) { return *v; }
    static Value Get(uint32_t *v) { return *v; }
    static Value Get(float *v) { return *v; }
    static Value Get(double *v) { return *v; }
    // A text row's string is copied, so later changes to the setting do not alter the snapshot.
    static Value Get(TextSetting t) { return *t.text; }
    // Each Set takes the alternative that the matching Get stored.
    static void Set(int *v, const Value &x) { *v = std::get<int>(x); }
    static void Set(uint32_t *v, const Value &x) { *v = std::get<uint32_t>(x); }
    static void Set(float *v, const Value &x) { *v = std::get<float>(x); }
    static void Set(double *v, const Value &x) { *v = std::get<double>(x); }
    static void Set(TextSetting t, const Value &x) { *t.text = std::get<std::string>(x); }
    // One value per program setting, in table order.
    std::vector<Value> values;
};

class SettingsTest : public AppTest {
protected:
    // The panels are discarded and the handles put back before AppTest's own tear-down runs.
    void TearDown() override
    {
        DiscardProgramPanels();
        // The dialog handles are restored so that whatever tests run next see the handles they saw
        // before.
        PnlOpt = keptOpt;
        PnlMap = keptMap;
        AppTest::TearDown();
    }
    // The options and mapping dialogs, which show the program settings, loaded into their
    // handles with the program's callbacks; put back at tear-down.
    void LoadSettingPanels()
    {
        // The callbacks are registered before the panels are loaded, so the loaded dialogs can use
        // them.
        RegisterTessaviewCallbacks();
        LoadProgramPanels({RES_PNL_OPT, RES_PNL_MAP});
    }

    // Taken when the fixture is built, before the test body changes any setting; its destructor
    // restores them after TearDown.
    SettingsSnapshot saved;
    // The key of the program-wide settings, used by the direct store reads and writes.
    const RegKeyPath key{RegPath};
    // Copied before any test loads the dialogs, so TearDown can undo LoadSettingPanels.
    const int keptOpt = PnlOpt, keptMap = PnlMap;
};

TEST_F(SettingsTest, FloatSettingsAreStoredAsTheirSinglePrecisionBits)
{
    // Both values are exact in single precision, so their stored bits are predictable.
    StretchThreshold = 0.5f;
    ZBox = 12.5f;
    SaveToRegistry();
    std::uint32_t bits = 0;
    // A float setting is read back as a raw DWORD, showing it is stored as its bit pattern.
    WT_RegReadULong(HKEY_CURRENT_USER, key, "StretchThreshold", &bits, 1);
    // 0.5 is 1.0 × 2^-1: sign 0, exponent field 126, mantissa 0, giving 0x3F000000.
    EXPECT_EQ(bits, 0x3F000000u);
    WT_RegReadULong(HKEY_CURRENT_USER, key, "ZBox", &bits, 1);
    // 12.5 is 1.5625 × 2^3: exponent field 130 and mantissa .5625, giving 0x41480000.
    EXPECT_EQ(bits, 0x41480000u);
}

TEST_F(SettingsTest, ADwordOfOneReadIntoAFloatSettingIsTheSmallestDenormal)
{
    // A DWORD of 1 is stored where a float setting's bits are expected.
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "ZBox", 1u, 1);
    InitFromRegistry();
    std::uint32_t bits;
    // The bits are copied out with memcpy, to read them without breaking aliasing rules.
    std::memcpy(&bits, &ZBox, 4);
    EXPECT_EQ(bits, 1u);
    EXPECT_GT(ZBox, 0.0f);
    // Bit pattern 1 is the smallest single-precision denormal, about 1.4e-45, so it is above 0 and
    // below 1e-44.
    EXPECT_LT(ZBox, 1e-44f);
}

TEST_F(SettingsTest, MissingValuesKeepTheirStartValuesAndPresentOnesOverrideThem)
{
    // Start values are set first, so it is clear which of them the read changes.
    JpgComp = 75;
    GridColor = 0x00FF00;
    MissingColor = 0x404040;
    // Only GridColor is written to the store, so only GridColor may change.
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
    // 260 characters plus the terminator make 261 bytes, one more than PathName's 260-byte buffer
    // in the program table.
    WT_RegWriteString(HKEY_CURRENT_USER, key, "PathName",
                      std::string(260, 'p'));  // 261 bytes stored
    // AutoUpdate is an int setting, so a value stored as text must not be taken.
    WT_RegWriteString(HKEY_CURRENT_USER, key, "AutoUpdate", "1");
    InitFromRegistry();
    EXPECT_EQ(PathName, "");
    EXPECT_EQ(AutoUpdate, 0);

    // 259 characters plus the terminator fill the 260 bytes exactly, so this one is taken.
    WT_RegWriteString(HKEY_CURRENT_USER, key, "PathName", std::string(259, 'p'));  // just fits
    InitFromRegistry();
    EXPECT_EQ(PathName, std::string(259, 'p'));
}

TEST_F(SettingsTest, SavedValuesReadBackIntoTheirVariables)
{
    // The path holds two-byte UTF-8 characters, which must come back unchanged.
    PathName = "/data/\xC3\xA9t\xC3\xA9/terrain.raw";  // UTF-8 survives
    JpgComp = 12;
    AutoUpdate = 1;
    MissingColor = 0xABCDEF;
    // After the save every variable is cleared, so the read-back can only come from the store.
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
    // Reads a file whole in binary mode, so bytes come back exactly, line endings included.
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
    // A store file written before the settings became tables, kept with the test data.
    const std::string before = Slurp(TV_APP_TEST_DATA "/settings-22-values");
    // A missing or empty data file stops the test, since the byte comparison would mean nothing.
    ASSERT_FALSE(before.empty());
    // The store's directory may not exist yet in a fresh test environment.
    std::filesystem::create_directories(std::filesystem::path(SettingsFilePath()).parent_path());
    // The old file is put in place as the program's store before anything reads it.
    std::ofstream(SettingsFilePath(), std::ios::binary) << before;

    InitFromRegistry();
    // The backslash, the space and the UTF-8 letters in the path must all survive the old format.
    EXPECT_EQ(PathName, "/data/\xC3\xA9t\xC3\xA9/back\\slash terrain.raw");
    EXPECT_EQ(TxtAuthor, "A. N. Author");
    // A newline inside a stored text must survive too.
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

    // The store is deleted first, so the file compared next is written only by this save.
    std::filesystem::remove(SettingsFilePath());
    SaveToRegistry();
    // The new save must produce the old file byte for byte: same names, order and encodings.
    EXPECT_EQ(Slurp(SettingsFilePath()), before);
}

// What each row of a settings table names, as the tables are written out here by hand: the
// stored name, the variable (none: an int of the table's own), the text buffer's size, the
// control that shows it and the callback that runs once a value read is in that control.
struct ExpectedRow {
    // The name the value is stored under.
    const char *name;
    // The setting's variable, or null for a row whose int belongs to the table.
    const void *variable;
    // The text buffer's size in bytes; 0 for rows that are not text.
    std::size_t textSize;
    // The handle of the panel showing the value, or null when no control shows it.
    const int *panel;
    // The control on that panel; 0 when none.
    int control;
    // The callback run after a value read is put into the control; null when none.
    CtrlCallbackPtr commit;
};

// A text row's variable is its string; every other row's is the pointer it holds. Either is
// returned as an untyped address for comparison.
const void *VariableOf(const SettingRow &row)
{
    return std::visit(Overloaded{
                          [](TextSetting t) -> const void * { return t.text; },
                          [](auto *v) -> const void * { return v; },
                      },
                      row.variable);
}

// 0 for a row that is not text, matching the table's written-out sizes.
std::size_t TextSizeOf(const SettingRow &row)
{
    const TextSetting *t = std::get_if<TextSetting>(&row.variable);
    return t ? t->size : 0;
}

void ExpectTable(std::span<const SettingRow> rows, std::span<const ExpectedRow> expected)
{
    // ASSERT in a helper returns only from the helper; the loop below would otherwise index past
    // the shorter table.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each failure names the row by index and expected name.
        SCOPED_TRACE("row " + std::to_string(i) + " " + expected[i].name);
        EXPECT_STREQ(rows[i].name, expected[i].name);
        // Rows with a variable must point at exactly that variable.
        if (expected[i].variable) {
            EXPECT_EQ(VariableOf(rows[i]), expected[i].variable);
        } else {  // a value on its way to its control: an int of the table's own
            // Rows without a variable must still hold a non-null int pointer, the table's own.
            EXPECT_TRUE(std::holds_alternative<int *>(rows[i].variable) && VariableOf(rows[i]));
        }
        EXPECT_EQ(TextSizeOf(rows[i]), expected[i].textSize);
        // Panels are compared by the address of their handle variable, so a row follows the handle
        // even when a dialog is loaded again.
        EXPECT_EQ(rows[i].panel, expected[i].panel);
        EXPECT_EQ(rows[i].control, expected[i].control);
        EXPECT_EQ(rows[i].commit, expected[i].commit);
    }
}

TEST_F(SettingsTest, TheProgramTableNamesEachSettingWithItsVariableAndControlInReadingOrder)
{
    // The order is the order rows are read and written; PathName and the two grid colours have no
    // control.
    const ExpectedRow expected[] = {
        {"PathName", &PathName, 260, nullptr, 0, nullptr},
        {"TxtAuthor", &TxtAuthor, 256, &PnlOpt, OPT_TXT_AUTHOR, nullptr},
        {"TxtDescription", &TxtDescription, 256, &PnlOpt, OPT_TXT_DESCRIPTION, nullptr},
        {"StretchThreshold", &StretchThreshold, 0, &PnlOpt, OPT_STRETCH_THRESHOLD, nullptr},
        {"StretchIgnore", &StretchIgnore, 0, &PnlOpt, OPT_STRETCH_IGNORE, nullptr},
        {"ZBox", &ZBox, 0, &PnlOpt, OPT_ZBOX, nullptr},
        {"JpgComp", &JpgComp, 0, &PnlOpt, OPT_JPG_COMP, nullptr},
        {"PngComp", &PngComp, 0, &PnlOpt, OPT_PNG_COMP, nullptr},
        {"PngGamma", &PngGamma, 0, &PnlOpt, OPT_PNG_GAMMA, nullptr},
        {"PngResolution", &PngResolution, 0, &PnlOpt, OPT_PNG_RESOLUTION, nullptr},
        {"PngInterlace", &PngInterlace, 0, &PnlOpt, OPT_PNG_INTERLACE, nullptr},
        {"PngAlpha32", &PngAlpha32, 0, &PnlOpt, OPT_PNG_ALPHA32, nullptr},
        {"InterpolateColors", &InterpolateColors, 0, &PnlMap, MAP_INTERPOLATE_COLORS, nullptr},
        {"AutoUpdate", &AutoUpdate, 0, &PnlOpt, OPT_AUTO_UPDATE, nullptr},
        {"ScaleWidth", &ScaleWidth, 0, &PnlOpt, OPT_SCALE_WIDTH, nullptr},
        {"BoxColor", &BoxColor, 0, &PnlOpt, OPT_BOX_COLOR, nullptr},
        {"ArrowColor", &ArrowColor, 0, &PnlOpt, OPT_ARROW_COLOR, nullptr},
        {"ArrowTextColor", &ArrowTextColor, 0, &PnlOpt, OPT_ARROW_TEXT_COLOR, nullptr},
        {"ArrowTextBackground", &ArrowTextBackground, 0, &PnlOpt, OPT_ARROW_TEXT_BACKGROUND,
         nullptr},
        {"MissingColor", &MissingColor, 0, &PnlMap, MAP_MISSING_COLOR, nullptr},
        {"GridColor", &GridColor, 0, nullptr, 0, nullptr},
        {"GridBcgColor", &GridBcgColor, 0, nullptr, 0, nullptr},
    };
    ExpectTable(ProgramSettings(), expected);
}

TEST_F(SettingsTest, TheFileTablesNameTheSixteenValuesThenTheCornersInReadingOrder)
{
    // The sixteen values of a file's description, in the order they are read.
    const ExpectedRow description[] = {
        {"UnitsPerPixel", &UnitsPerPixel, 0, nullptr, 0, nullptr},
        {"Unit", &Unit, 256, nullptr, 0, nullptr},
        {"VertUnit", &VertUnit, 256, nullptr, 0, nullptr},
        {"ArrowText", &ArrowText, 256, nullptr, 0, nullptr},
        {"ArrowX", &ArrowX, 0, nullptr, 0, nullptr},
        {"ArrowY", &ArrowY, 0, nullptr, 0, nullptr},
        {"PixDepth", nullptr, 0, &PnlProp, PROP_PIX_DEPTH, cb_PixDepth},
        {"PossibleWH", nullptr, 0, &PnlProp, PROP_POSSIBLE_WH, cb_PropDescription},
        {"Width", &Width, 0, &PnlProp, PROP_WIDTH, nullptr},
        {"Height", &Height, 0, &PnlProp, PROP_HEIGHT, nullptr},
        {"Skip", &Skip, 0, &PnlProp, PROP_SKIP, nullptr},
        {"Align32", &Align32, 0, nullptr, 0, nullptr},
        {"Swapped", &Swapped, 0, nullptr, 0, nullptr},
        {"UseScaling", &UseScaling, 0, nullptr, 0, nullptr},
        {"Signed", &Signed, 0, nullptr, 0, nullptr},
        {"Effect", &Effect, 0, nullptr, 0, nullptr},
    };
    ExpectTable(FileDescriptionSettings(), description);
    // The four corners form a table of their own, stored under the same per-file key.
    const ExpectedRow corners[] = {
        {"UpLeftX", &UpLeftX, 0, nullptr, 0, nullptr},
        {"UpLeftY", &UpLeftY, 0, nullptr, 0, nullptr},
        {"LowRightX", &LowRightX, 0, nullptr, 0, nullptr},
        {"LowRightY", &LowRightY, 0, nullptr, 0, nullptr},
    };
    ExpectTable(FileCornerSettings(), corners);
}

TEST_F(SettingsTest, TheProgramTableHoldsTheTwentyTwoNamesOnce)
{
    std::vector<std::string> names;
    // The names are copied out so they can be sorted.
    for (const SettingRow &row : ProgramSettings())
        names.push_back(row.name);
    EXPECT_EQ(names.size(), 22u);
    // After sorting, a repeated name would sit next to itself, which adjacent_find finds.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";
}

// What shows a setting: one control per shown row, of the kind its variable needs, and after
// ShowSettings each control holds its variable's value.
TEST_F(SettingsTest, ShownSettingsHaveControlsOfTheirKindAndShowTheirValues)
{
    ASSERT_NO_FATAL_FAILURE(LoadSettingPanels());

    // Each panel and control pair may show only one setting.
    std::set<std::pair<int, int>> places;
    int shown = 0;
    for (const SettingRow &row : ProgramSettings()) {
        // Rows without a panel are not shown and are skipped.
        if (!row.panel)
            continue;
        SCOPED_TRACE(row.name);
        shown++;
        EXPECT_TRUE(places.insert({*row.panel, row.control}).second)
            << "a control shows two settings";
        // -1 is neither a style nor a data type, so an unset attribute cannot pass.
        int style = -1, type = -1;
        ASSERT_EQ(GetCtrlAttribute(*row.panel, row.control, ATTR_CTRL_STYLE, &style), 0);
        // The data type matters only for numeric controls.
        if (style == CTRL_NUMERIC)
            GetCtrlAttribute(*row.panel, row.control, ATTR_DATA_TYPE, &type);
        // Each kind of variable is allowed only controls that hold its kind of value.
        std::visit(Overloaded{
                       [&](int *) {
                           // An int may show as a toggle, a colour, or an integer numeric.
                           EXPECT_TRUE(style == CTRL_TOGGLE || style == CTRL_COLOR
                                       || (style == CTRL_NUMERIC && type == VAL_INTEGER));
                       },
                       [&](uint32_t *) {
                           EXPECT_TRUE(style == CTRL_NUMERIC && type == VAL_UNSIGNED_INTEGER);
                       },
                       [&](float *) {
                           // A float may sit in either a float or a double numeric control.
                           EXPECT_TRUE(style == CTRL_NUMERIC
                                       && (type == VAL_FLOAT || type == VAL_DOUBLE));
                       },
                       [&](double *) { EXPECT_TRUE(style == CTRL_NUMERIC && type == VAL_DOUBLE); },
                       [&](TextSetting) { EXPECT_EQ(style, CTRL_STRING); },
                   },
                   row.variable);
    }
    // 22 rows minus the three without a control (PathName, GridColor, GridBcgColor) gives 19.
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
    // ShowSettings puts each shown variable's value into its control.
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
                           // Float controls are read as double and compared in single precision,
                           // within four units in the last place.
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
                           // 300 bytes exceed every text setting's 256-byte buffer, so the
                           // control's whole text fits.
                           char got[300] = "";
                           GetCtrlVal(*row.panel, row.control, got);
                           EXPECT_EQ(got, *t.text);
                       },
                   },
                   row.variable);
    }
}

// The options dialog's walk the other way: every shown setting takes its control's value.
TEST_F(SettingsTest, TakingSettingsReadsEveryShownControlIntoItsVariable)
{
    ASSERT_NO_FATAL_FAILURE(LoadSettingPanels());

    std::string author;
    // Each é is two UTF-8 bytes, so 200 of them make 400.
    for (int i = 0; i < 200; ++i)
        author += "\xC3\xA9";  // 400 bytes, wider than the 255 bytes a setting keeps
    // The controls are set to values unlike their current ones, so each taken value is visible.
    SetCtrlVal(PnlOpt, OPT_TXT_AUTHOR, author);
    SetCtrlVal(PnlOpt, OPT_TXT_DESCRIPTION, "From the dialog");
    SetCtrlVal(PnlOpt, OPT_STRETCH_THRESHOLD, 2.25);
    SetCtrlVal(PnlOpt, OPT_STRETCH_IGNORE, 7);
    SetCtrlVal(PnlOpt, OPT_ZBOX, 44.5);
    SetCtrlVal(PnlOpt, OPT_JPG_COMP, 33);
    SetCtrlVal(PnlOpt, OPT_PNG_COMP, 2);
    SetCtrlVal(PnlOpt, OPT_PNG_GAMMA, 1.25);
    SetCtrlVal(PnlOpt, OPT_PNG_RESOLUTION, 11.5);
    SetCtrlVal(PnlOpt, OPT_PNG_INTERLACE, 1);
    SetCtrlVal(PnlOpt, OPT_PNG_ALPHA32, 0);
    SetCtrlVal(PnlMap, MAP_INTERPOLATE_COLORS, 1);
    SetCtrlVal(PnlOpt, OPT_AUTO_UPDATE, 1);
    SetCtrlVal(PnlOpt, OPT_SCALE_WIDTH, 99);
    SetCtrlVal(PnlOpt, OPT_BOX_COLOR, 0x010203);
    SetCtrlVal(PnlOpt, OPT_ARROW_COLOR, 0x040506);
    SetCtrlVal(PnlOpt, OPT_ARROW_TEXT_COLOR, 0x070809);
    SetCtrlVal(PnlOpt, OPT_ARROW_TEXT_BACKGROUND, 0x0A0B0C);
    SetCtrlVal(PnlMap, MAP_MISSING_COLOR, 0x0D0E0F);
    // Rows without a control get values the walk must leave alone.
    PathName = "kept";
    GridColor = 0x111111;
    GridBcgColor = 0x222222;

    // TakeSettings reads every shown control into its variable.
    TakeSettings(ProgramSettings());

    const std::string shownAuthor = GetCtrlString(PnlOpt, OPT_TXT_AUTHOR);
    // The control must hold the whole long text, or the cut below would not be tested.
    ASSERT_GT(shownAuthor.size(), 255u) << "the control holds more than a setting keeps";
    // 255 bytes would end halfway through the 128th é, so the text is cut at 254, which is 127
    // whole characters.
    EXPECT_EQ(TxtAuthor, shownAuthor.substr(0, 254)) << "cut between two characters";
    EXPECT_EQ(TxtDescription, "From the dialog");
    EXPECT_FLOAT_EQ(StretchThreshold, 2.25f);
    EXPECT_EQ(StretchIgnore, 7);
    EXPECT_FLOAT_EQ(ZBox, 44.5f);
    EXPECT_EQ(JpgComp, 33);
    EXPECT_EQ(PngComp, 2);
    EXPECT_FLOAT_EQ(PngGamma, 1.25f);
    EXPECT_FLOAT_EQ(PngResolution, 11.5f);
    EXPECT_EQ(PngInterlace, 1);
    EXPECT_EQ(PngAlpha32, 0);
    EXPECT_EQ(InterpolateColors, 1);
    EXPECT_EQ(AutoUpdate, 1);
    EXPECT_EQ(ScaleWidth, 99);
    EXPECT_EQ(BoxColor, 0x010203);
    EXPECT_EQ(ArrowColor, 0x040506);
    EXPECT_EQ(ArrowTextColor, 0x070809);
    EXPECT_EQ(ArrowTextBackground, 0x0A0B0C);
    EXPECT_EQ(MissingColor, 0x0D0E0F);
    // No control shows these rows, so the walk leaves their values unchanged.
    EXPECT_EQ(PathName, "kept") << "settings without a control stay";
    EXPECT_EQ(GridColor, 0x111111);
    EXPECT_EQ(GridBcgColor, 0x222222);

    // Shown again, the taken values give the controls back what they held.
    ShowSettings(ProgramSettings());
    int value = -1;
    GetCtrlVal(PnlOpt, OPT_SCALE_WIDTH, &value);
    // The control shows 99 again, so taking and showing reverse each other.
    EXPECT_EQ(value, 99);
}

}  // namespace
