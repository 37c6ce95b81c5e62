// The key/value reader of projection descriptions: lookups and value conversions.

#include "projection/keyval.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cstring>
#include <optional>
#include <string>

#include "ProjectionTestSupport.h"

namespace {

// Rewrites d.mpp on every call and reads the whole of it: a path with no stream and length 0 means
// the file's size.
std::optional<std::string> load(const TempDir &dir, const std::string &bytes)
{
    return get_label_keyval(dir.write("d.mpp", bytes).c_str(), nullptr, 0);
}

// A ';' or '#' stays in place and the rest of its line is blanked, so positions in the label do
// not move. Each CR-LF becomes LF, dropping one byte per line end. ";;x" becomes ";; ", and an
// empty file gives an empty label, not a failure.
TEST(LabelText, BlanksCommentsAndFoldsCrLf)
{
    struct Case {
        const char *bytes;
        const char *label;
    } cases[] = {
        {"a;bc\nd#e f\ng", "a;  \nd#   \ng"},
        {"Map Scale: 2 ; half\n", "Map Scale: 2 ;     \n"},
        {";;x\n#\n", ";; \n#\n"},
        {"Map Scale: 2\r\n; c\r\nx", "Map Scale: 2\n;  \nx"},
        {"x;y\r\nz\r\n", "x; \nz\n"},
        {"a\rb\r", "a\rb\r"},  // a CR that ends no line stays
        {"", ""},
    };
    TempDir dir;
    for (const Case &c : cases) {
        std::optional<std::string> got = load(dir, c.bytes);
        ASSERT_TRUE(got.has_value()) << c.bytes;
        EXPECT_EQ(*got, c.label) << c.bytes;
    }
}

// Given a stream, the reader uses it even though a path is passed too. It reads from the current
// offset 2 for 4 bytes, giving "2345", and leaves the offset at 6.
TEST(LabelText, ReadsFromCallersStreamAndLeavesItOpen)
{
    TempDir dir;
    std::string path = dir.write("d.mpp", "0123456789;abc\n");
    std::FILE *fp = std::fopen(path.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(std::fseek(fp, 2, SEEK_SET), 0);

    std::optional<std::string> part = get_label_keyval(path.c_str(), fp, 4);
    ASSERT_TRUE(part);
    EXPECT_EQ(*part, "2345");
    EXPECT_EQ(std::ftell(fp), 6);  // not rewound

    // Length 0 takes the file size; reading from the current place gives what is left.
    std::optional<std::string> rest = get_label_keyval(nullptr, fp, 0);
    ASSERT_TRUE(rest);
    EXPECT_EQ(*rest, "6789;   \n");
    EXPECT_EQ(std::fgetc(fp), EOF);  // still usable: the reader did not close it
    std::fclose(fp);
}

// A missing file prints the path followed by strerror(ENOENT), with no init line; that line comes
// from init_mapx.
TEST(LabelText, MissingFileReportsThePath)
{
    TempDir dir;
    std::string path = dir.dir() + "/absent.mpp";
    StderrCapture err;
    EXPECT_FALSE(get_label_keyval(path.c_str(), nullptr, 0).has_value());
    EXPECT_EQ(err.take(), path + ": " + std::strerror(ENOENT) + "\n");
}

// A key matches in any case and anywhere in the label, but only when ':' follows it directly.
// Blanks after the ':', including newlines and tabs, are skipped. The value runs to the end of its
// line or the start of a comment. A key whose ':' is the label's last-but-one byte is not matched.
TEST(FieldLookup, FindsValuesByTheLookupRules)
{
    struct Case {
        const char *file;
        const char *key;
        const char *default_text;
        const char *value;
    } cases[] = {
        {"map scale: 2\n", "Map Scale", nullptr, "2"},  // any case
        {"MAP SCALE: 2\n", "map scale", nullptr, "2"},
        {"Map Scale :2\n", "Map Scale", "1.0", "1.0"},               // blank before ':'
        {"Map Scale: 2 ; half size\n", "Map Scale", nullptr, "2 "},  // trailing blank stays
        {"; Map Scale: 3\nx\n", "Map Scale", "1.0", "1.0"},          // only in a comment
        {"Map Eccentricity Squared: 0.006\nMap Eccentricity: 0.08\n", "Map Eccentricity", nullptr,
         "0.08"},
        {"Map Rotation:\n   \t12.5 deg\n", "Map Rotation", nullptr, "12.5 deg"},  // next line
        {"Map Rotation: ;x\n", "Map Rotation", nullptr, ""},  // starts a comment
        {"Map Rotation: #x\n", "Map Rotation", nullptr, ""},
        {"x\nMap Scale:2", "Map Scale", "1.0", "1.0"},  // ':' next to last
        {"x\nMap Scale: 2", "Map Scale", nullptr, "2"},
        {"Map Scale 9\nMap Scale: 4\n", "Map Scale", nullptr, "4"},     // first qualifying one
        {"Pre Map Scale: 5\n", "Map Scale", nullptr, "5"},              // need not begin a line
        {"Map Scale: Two Units\n", "MAP SCALE", nullptr, "Two Units"},  // value keeps its case
    };
    TempDir dir;
    for (const Case &c : cases) {
        std::optional<std::string> label = load(dir, c.file);
        ASSERT_TRUE(label);
        std::optional<std::string> got = get_field_keyval(*label, c.key, c.default_text);
        ASSERT_TRUE(got.has_value()) << c.file;
        EXPECT_EQ(*got, c.value) << c.file;
    }
}

// With no default, each miss returns nullopt and prints one "not found" line.
TEST(FieldLookup, AbsentKeyWithoutDefaultIsReported)
{
    StderrCapture err;
    EXPECT_FALSE(get_field_keyval("Map Scale :2\n", "Map Scale", nullptr).has_value());
    EXPECT_FALSE(get_field_keyval("x\nMap Scale:2", "Map Scale", nullptr).has_value());
    EXPECT_EQ(err.take(), "get_field_keyval: <Map Scale> not found\n"
                          "get_field_keyval: <Map Scale> not found\n");
}

// A supplied default is returned for an absent key and prints nothing.
TEST(FieldLookup, DefaultIsSilent)
{
    StderrCapture err;
    EXPECT_EQ(get_field_keyval("nothing here\n", "Map Scale", "7").value_or("?"), "7");
    EXPECT_EQ(err.take(), "");
}

// One conversion case: value text, format, whether it should succeed, and the value expected in
// the target when it does.
struct Conversion {
    const char *value;
    const char *format;
    bool ok;
    double expected;  // read back as the format's type
};

class ValueConversion : public testing::TestWithParam<Conversion> {};

// The target starts at -12345 so a failed conversion can be shown to leave it untouched. %d and
// %bool write an int, %f writes a float, and %lf, %lat and %lon write a double.
TEST_P(ValueConversion, ConvertsOrLeavesTargetAlone)
{
    const Conversion &c = GetParam();
    std::string text = std::string("Key: ") + c.value + "\n";
    const double sentinel = -12345.0;
    StderrCapture err;
    int ok = 0;
    double got = sentinel;
    const std::string fmt = c.format;
    if (fmt == "%d" || fmt == "%bool") {
        int target = -12345;
        ok = get_value_keyval(text, "Key", c.format, &target, nullptr);
        got = target;
    } else if (fmt == "%f") {
        float target = -12345.0f;
        ok = get_value_keyval(text, "Key", c.format, &target, nullptr);
        got = target;
    } else {
        double target = sentinel;
        ok = get_value_keyval(text, "Key", c.format, &target, nullptr);
        got = target;
    }
    std::string messages = err.take();
    EXPECT_EQ(ok, c.ok ? 1 : 0);
    if (c.ok) {
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(messages, "");
    } else {
        EXPECT_EQ(got, sentinel);
        EXPECT_EQ(messages, "get_value_keyval: can't retrieve value <Key>\n");
    }
}

// Both S before the number and S after it negate, and "-45.5S" flips twice to 45.5. "45 30 N"
// yields 30. KEYVAL_UNINITIALIZED converts to FLT_MAX for %lf and %f but fails for %d. Trailing
// text after a number is ignored for %lf and %d, yet "yes " with a trailing blank is refused as a
// boolean. 99999999999 is too large for an int and fails.
INSTANTIATE_TEST_SUITE_P(
    Formats, ValueConversion,
    testing::Values(
        Conversion{"45.5S", "%lat", true, -45.5}, Conversion{"45.5 s", "%lat", true, -45.5},
        Conversion{"S45.5", "%lat", true, -45.5}, Conversion{"-45.5S", "%lat", true, 45.5},
        Conversion{"45 30 N", "%lat", true, 30.0}, Conversion{"45.5", "%lat", true, 45.5},
        Conversion{"45.5N", "%lat", true, 45.5}, Conversion{"45E", "%lat", true, 45.0},
        Conversion{"N 45", "%lat", false, 0}, Conversion{"north", "%lat", false, 0},
        Conversion{"120 West", "%lon", true, -120.0}, Conversion{"120W", "%lon", true, -120.0},
        Conversion{"10.25e", "%lon", true, 10.25}, Conversion{"-70", "%lon", true, -70.0},
        Conversion{"KEYVAL_UNINITIALIZED", "%lf", true, 3.4028234663852886e+38},
        Conversion{"2.5 km", "%lf", true, 2.5}, Conversion{"  -1e3", "%lf", true, -1000.0},
        Conversion{"6371.228", "%lf", true, 6371.228}, Conversion{"two", "%lf", false, 0},
        Conversion{"KEYVAL_UNINITIALIZED", "%f", true, static_cast<double>(FLT_MAX)},
        Conversion{"0.5", "%f", true, 0.5}, Conversion{"12x", "%d", true, 12.0},
        Conversion{"-7", "%d", true, -7.0}, Conversion{"KEYVAL_UNINITIALIZED", "%d", false, 0},
        Conversion{"99999999999", "%d", false, 0}, Conversion{"yes", "%bool", true, 1.0},
        Conversion{"On", "%bool", true, 1.0}, Conversion{"TRUE", "%bool", true, 1.0},
        Conversion{"y", "%bool", true, 1.0}, Conversion{"off", "%bool", true, 0.0},
        Conversion{"False", "%bool", true, 0.0}, Conversion{"t", "%bool", false, 0},
        Conversion{"yes ", "%bool", false, 0}),
    // Readable test names: the format, then the text, e.g. "lat_minus45p5S" for "-45.5S".
    [](const testing::TestParamInfo<Conversion> &info) {
        // format + 1 drops the '%'. Each letter or digit is kept, '-' and '.' become "minus" and
        // "p", and any other character becomes '_'. So "45.5 s" gives "lat_45p5_s", which stays
        // distinct from "lat_45p5S", as gtest requires unique names.
        std::string name = std::string(info.param.format + 1) + "_";
        for (const char *p = info.param.value; *p; ++p) {
            const unsigned char ch = static_cast<unsigned char>(*p);
            if (std::isalnum(ch))
                name += *p;
            else if (ch == '-')
                name += "minus";
            else if (ch == '.')
                name += "p";
            else
                name += "_";
        }
        return name;
    });

// A default is converted exactly like file text: "KEYVAL_UNINITIALIZED" gives KEYVAL_NOT_GIVEN,
// which equals FLT_MAX, and "90S" gives -90. Without a default the call returns 0 and leaves the
// target as it was.
TEST(ValueConversionDefaults, DefaultTextStandsInForAbsentKey)
{
    double x = 0.0;
    EXPECT_EQ(get_value_keyval("nothing\n", "Map Origin X", "%lf", &x, KEYVAL_UNINITIALIZED), 1);
    EXPECT_EQ(x, KEYVAL_NOT_GIVEN);
    EXPECT_EQ(KEYVAL_NOT_GIVEN, static_cast<double>(FLT_MAX));
    double lat = 0.0;
    EXPECT_EQ(get_value_keyval("nothing\n", "Map Southern Bound", "%lat", &lat, "90S"), 1);
    EXPECT_EQ(lat, -90.0);

    StderrCapture err;
    double untouched = 4.0;
    EXPECT_EQ(get_value_keyval("nothing\n", "Map Scale", "%lf", &untouched, nullptr), 0);
    EXPECT_EQ(untouched, 4.0);
    // The lookup's own line only: the conversion was never tried.
    EXPECT_EQ(err.take(), "get_field_keyval: <Map Scale> not found\n");
}

// A number run of 255 characters before the hemisphere letter is accepted, but 256 fails and
// leaves v unchanged. Text may come before the number and a blank may sit before the letter. A
// number with no letter fails.
TEST(HemisphereNumber, NumberRunLimits)
{
    double v = 1.0;
    std::string run255(254, '1');
    run255 = "." + run255;  // 255 number characters
    EXPECT_EQ(lat_lon_keyval((run255 + "N").c_str(), "NSns", &v), 1);
    EXPECT_GT(v, 0.1);
    v = 1.0;
    std::string run256 = run255 + "1";
    EXPECT_EQ(lat_lon_keyval((run256 + "N").c_str(), "NSns", &v), 0);
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(lat_lon_keyval("N", "NSns", &v), 0);     // no number at all
    EXPECT_EQ(lat_lon_keyval("45.5", "NSns", &v), 0);  // no letter
    EXPECT_EQ(lat_lon_keyval("at 12.5 S", "NSns", &v), 1);
    EXPECT_EQ(v, -12.5);
}

// Only a whole recognised word converts. "yess" and the empty string fail and leave the target at
// 7.
TEST(BooleanWords, WholeValueOnly)
{
    int t = 7;
    EXPECT_EQ(boolean_keyval("no", &t), 1);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(boolean_keyval("YES", &t), 1);
    EXPECT_EQ(t, 1);
    t = 7;
    EXPECT_EQ(boolean_keyval("yess", &t), 0);
    EXPECT_EQ(boolean_keyval("", &t), 0);
    EXPECT_EQ(t, 7);
}

}  // namespace
