// Texts cut to a number of bytes without splitting a UTF-8 character.

#include <gtest/gtest.h>

#include <string>

#include "engine/Text.h"
#include "support/WholeUtf8.h"

namespace {

TEST(CutText, KeepsWholeCharactersWithinTheLimit)
{
    const std::string e = "\xC3\xA9";             // 2 bytes
    const std::string euro = "\xE2\x82\xAC";      // 3 bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // 4 bytes
    struct Case {
        const char *what;
        std::string text;
        size_t limit;
        std::string cut;
    } cases[] = {
        {"short", "abc", 255, "abc"},
        {"exactly the limit", std::string(255, 'a'), 255, std::string(255, 'a')},
        {"plain text past the limit", std::string(300, 'a'), 255, std::string(255, 'a')},
        {"a 2-byte character across the limit", std::string(254, 'a') + e + "b", 255,
         std::string(254, 'a')},
        {"a 2-byte character ending at the limit", std::string(253, 'a') + e + "b", 255,
         std::string(253, 'a') + e},
        {"a 3-byte character across the limit", std::string(253, 'a') + euro, 255,
         std::string(253, 'a')},
        {"a 4-byte character across the limit", std::string(252, 'a') + clef + "x", 255,
         std::string(252, 'a')},
        {"a 4-byte character ending at the limit", std::string(251, 'a') + clef + "x", 255,
         std::string(251, 'a') + clef},
        {"another limit", e + e + e, 3, e},
        {"no room", e, 1, ""},
    };
    // On well-formed UTF-8 both rules cut alike.
    for (const Utf8Cut rule : {Utf8Cut::Continuations, Utf8Cut::WellFormed}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const std::string cut = CutText(c.text, c.limit, rule);
            EXPECT_EQ(cut, c.cut);
            EXPECT_TRUE(WholeUtf8(cut));
        }
    }
    EXPECT_EQ(CutText(std::string(400, 'z')).size(), TextLimit) << "255 bytes unless told";
}

// Bytes that are no well-formed UTF-8 around the limit: the controls' rule takes every
// continuation byte there, and the byte before them, for one character; the waypoints' rule
// keeps whole only a true character and cuts anything else at the limit.
TEST(CutText, TheTwoRulesPartOverBytesThatAreNoUtf8)
{
    const struct {
        const char *what;
        std::string text;
        std::string continuations, wellFormed;
    } cases[] = {
        {"stray continuation bytes at the limit", "aaaaa\x80\x80zz", "aaaa", "aaaaa\x80"},
        {"a lead byte whose character is cut short", "aaaaa\xE9\xA9z", "aaaaa", "aaaaa\xE9"},
        {"a run of continuation bytes back to the start", "a\x80\x80\x80\x80\x80\x80", "",
         "a\x80\x80\x80\x80\x80"},
        {"a lead byte at the limit's last byte, then no continuation", "aaaaa\xC3zz", "aaaaa\xC3",
         "aaaaa\xC3"},
        {"Windows-1252 letters", std::string(10, '\xE9'), std::string(6, '\xE9'),
         std::string(6, '\xE9')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CutText(c.text, 6, Utf8Cut::Continuations), c.continuations);
        EXPECT_EQ(CutText(c.text, 6, Utf8Cut::WellFormed), c.wellFormed);
    }
    EXPECT_EQ(CutText("aaaaa\x80\x80zz", 6), "aaaa") << "the controls' rule unless told";
    EXPECT_EQ(CutText("", 0, Utf8Cut::WellFormed), "");
    EXPECT_EQ(CutText("ab", 0, Utf8Cut::WellFormed), "") << "no room at all";
    EXPECT_EQ(CutText("ab", 0, Utf8Cut::Continuations), "");
}

}  // namespace
