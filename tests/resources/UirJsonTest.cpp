// The JSON reader the resource tests stand on: what it gives for well-formed text, and that
// a fault anywhere in a text or a file stops the reading instead of leaving a tree that
// walks as empty.

#include <gtest/gtest.h>

#include "support/Json.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(UirJson, ReadsEveryKindOfValueAndAnswersFallbacksOffTheTree)
{
    const Json doc = Json::Parse(R"( {"n": -12, "f": 0.5, "e": 25e-1, "big": 3e9, "whole": 4.0,
        "t": true, "no": false, "nil": null, "s": "text",
        "a": [1, [2, 3], {"k": "v"}], "o": {"inner": {"deep": 7}}, "empty": {}, "none": []} )");
    ASSERT_TRUE(doc.isObject());
    // size() counts the object's members: the thirteen keys from "n" to "none".
    EXPECT_EQ(doc.size(), 13u);
    EXPECT_EQ(doc.value("n").toInt(), -12);
    EXPECT_TRUE(doc.value("n").isNumber());
    EXPECT_DOUBLE_EQ(doc.value("f").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(doc.value("e").toDouble(), 2.5);
    // 4.0 is written with a fraction but is whole, so toInt accepts it.
    EXPECT_EQ(doc.value("whole").toInt(), 4);
    // Not a whole number, or not within int: the fallback.
    EXPECT_EQ(doc.value("f").toInt(-1), -1);
    EXPECT_EQ(doc.value("big").toInt(-1), -1);
    EXPECT_DOUBLE_EQ(doc.value("big").toDouble(), 3e9);
    EXPECT_TRUE(doc.value("t").toBool());
    // The fallback applies only when the value is not a bool, so a stored false stays false.
    EXPECT_FALSE(doc.value("no").toBool(true));
    EXPECT_TRUE(doc.value("nil").isNull());
    // contains() is true for a key whose value is null. isNull tells that apart from a missing
    // key, which reads as undefined.
    EXPECT_TRUE(doc.contains("nil"));
    EXPECT_EQ(doc.value("s").toString(), "text");

    const Json &a = doc.value("a");
    ASSERT_TRUE(a.isArray());
    ASSERT_EQ(a.toArray().size(), 3u);
    EXPECT_EQ(a[0].toInt(), 1);
    EXPECT_EQ(a[1][1].toInt(), 3);
    EXPECT_EQ(a[2].value("k").toString(), "v");
    // Index 3 of a three-element array is past the end and gives undefined rather than throwing.
    EXPECT_TRUE(a[3].isUndefined());
    EXPECT_EQ(doc.value("o").value("inner").value("deep").toInt(), 7);
    EXPECT_TRUE(doc.value("empty").isObject());
    EXPECT_EQ(doc.value("empty").size(), 0u);
    EXPECT_TRUE(doc.value("none").isArray());
    EXPECT_TRUE(doc.value("none").toArray().empty());

    // Missing keys and values of another type give the fallbacks.
    EXPECT_FALSE(doc.contains("missing"));
    EXPECT_TRUE(doc.value("missing").isUndefined());
    EXPECT_EQ(doc.value("missing").toInt(), 0);
    EXPECT_EQ(doc.value("s").toInt(9), 9);
    EXPECT_DOUBLE_EQ(doc.value("t").toDouble(), 0.0);
    EXPECT_EQ(doc.value("n").toString(), "");
    // "s" holds a string, not a bool, so toBool returns the fallback true.
    EXPECT_TRUE(doc.value("s").toBool(true));
    EXPECT_TRUE(doc.value("o").toArray().empty());
    EXPECT_TRUE(doc.value("a").value("k").isUndefined());
    EXPECT_FALSE(doc.value("a").contains("k"));
    EXPECT_TRUE(doc.value("s")[0].isUndefined());
    // Lookups chained off an undefined value stay undefined, so a walk down a missing path needs
    // no check at each step.
    EXPECT_TRUE(doc.value("missing").value("deeper")[2].isUndefined());
}

TEST(UirJson, StringsDecodeTheirEscapesToUtf8)
{
    struct Case {
        const char *json;
        std::string text;
    };
    const std::vector<Case> cases = {
        {R"("plain")", "plain"},
        {R"("")", ""},
        {R"("\" \\ \/ \b \f \n \r \t")", "\" \\ / \b \f \n \r \t"},
        {R"("\u0041\u006a")", "Aj"},
        {R"("\u00e9\u00E9")", "\xC3\xA9\xC3\xA9"},  // two bytes
        {R"("\u20AC")", "\xE2\x82\xAC"},            // three bytes
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},  // a surrogate pair: four bytes
        {R"("\u0000x")", std::string("\0x", 2)},
        {"\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},  // raw UTF-8
        {R"("a\nb")", "a\nb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const Json v = Json::Parse(c.json);
        ASSERT_TRUE(v.isString());
        EXPECT_EQ(v.toString(), c.text);
    }
    // Keys decode the same way.
    EXPECT_EQ(Json::Parse(R"({"\u0041B": 1})").value("AB").toInt(), 1);
}

TEST(UirJson, MalformedTextThrows)
{
    const std::vector<std::string> cases = {
        "",
        "   \n ",
        "{",
        "[",
        R"({"a": 1)",
        R"({"a": 1,})",
        "[1,]",
        "[,1]",
        "[1 2]",
        R"({"a" 1})",
        R"({"a": 1 "b": 2})",
        "{a: 1}",
        "{1: 1}",
        "'x'",
        R"("abc)",
        "\"tab\there\"",
        "\"line\nbreak\"",
        R"("\x")",
        R"("\u12")",
        R"("\u12G4")",
        R"("\uD800")",
        R"("\uDC00")",
        R"("\uD800\u0041")",
        "\"\xC3\x28\"",      // a lead byte without its continuation
        "\"\xC0\xAF\"",      // an overlong form
        "\"\xED\xA0\x80\"",  // a surrogate written out
        "\"\xFF\"",
        "\"\xE2\x82\"",  // cut short by the end of the text
        "01",
        "1.",
        ".5",
        "-",
        "-a",
        "1e",
        "1e+",
        "+1",
        "1e999",
        "tru",
        "nul",
        "True",
        "NaN",
        "Infinity",
        "{} x",
        "{}{}",
        "// note\n{}",
        "{} // note",
        R"({"a": 1, "a": 2})",  // a key twice: one of the two would go unread
        std::string(1000, '[') + std::string(1000, ']'),
    };
    for (const auto &text : cases) {
        // Cases longer than 40 characters are cut in the trace so the nesting case stays readable.
        SCOPED_TRACE(text.size() > 40 ? text.substr(0, 40) + "..." : text);
        EXPECT_THROW(Json::Parse(text), JsonError);
    }
}

TEST(UirJson, AnErrorNamesItsLineAndColumn)
{
    try {
        // The error must point at the comma on the third line. There, two spaces fill columns 1
        // and 2, "b" with its quotes fills 3 to 5, the colon is 6, a space 7 and the comma 8,
        // where a value was expected.
        Json::Parse("{\n  \"a\": 1,\n  \"b\": ,\n}");
        FAIL() << "no error";
    } catch (const JsonError &e) {
        EXPECT_NE(std::string(e.what()).find("line 3, column 8"), std::string::npos) << e.what();
    }
}

TEST(UirJson, AFileThatIsMissingEmptyOrMalformedThrowsNamingIt)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tv-uir-json-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern must be writable and then holds the real,
    // unique directory name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    auto write = [&](const char *name, const std::string &text) {
        // The temporary ofstream is flushed and closed at the end of this statement, so the file
        // is complete before ReadFile opens it.
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string good = write("good.uir", R"({"panels": [{"id": 3}]})");
    const std::string empty = write("empty.uir", "");
    // This text lacks the closing "]}" and must fail like the empty file does.
    const std::string cut = write("cut.uir", R"({"panels": [{"id": 3})");
    // This file is never written, which covers a path that does not exist.
    const std::string missing = (dir / "missing.uir").string();

    EXPECT_EQ(Json::ReadFile(good).value("panels")[0].value("id").toInt(), 3);
    for (const std::string &path : {empty, cut, missing}) {
        SCOPED_TRACE(path);
        try {
            Json::ReadFile(path);
            ADD_FAILURE() << "no error";
        } catch (const JsonError &e) {
            // Each error message must contain the full path, so a failing resource test names the
            // file it read.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
