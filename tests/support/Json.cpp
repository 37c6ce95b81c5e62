// The JSON reader that the resource tests read the .uir with.

#include "Json.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// A single shared undefined value that accessors return by reference when an index or key misses,
// so a test can chain lookups like value("a")[2].value("b") without checking each step.
const Json &Undefined()
{
    static const Json none;
    return none;
}

// Only the four whitespace characters that JSON allows between tokens count as blanks; any other
// control character or Unicode space fails later as an unexpected character.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Encodes a code point as one to four UTF-8 bytes, chosen by its range; for example U+00E9 is
// below 0x800, so it becomes 0xC0|(0xE9>>6) = 0xC3 followed by 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string &out, unsigned cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Recursive descent over the text; every fault throws at the position where it was found.
class Json::Parser {
public:
    // The parser keeps a view and does not own the text, so the text must outlive it; Parse and
    // ReadFile both keep it alive for the whole parse.
    explicit Parser(std::string_view text) : text_(text) {}

    // Parses one value and then requires that only blanks follow it, so "1 2" fails at the '2'
    // with "text after the end of the value".
    Json Document()
    {
        Json v = Value();
        SkipBlanks();
        if (pos_ != text_.size())
            Fail("text after the end of the value");
        return v;
    }

private:
    // Caps how deeply arrays and objects may nest, which bounds the recursion of Value, Object and
    // Array; the 257th nested opening bracket fails.
    static constexpr int kMaxDepth = 256;

    [[noreturn]] void Fail(const std::string &what) const
    {
        int line = 1, column = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw JsonError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": "
                        + what);
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // Gives '\0' at the end of the text, so a test against any expected character fails there
    // without a separate bounds check.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(text_[pos_]))
            ++pos_;
    }

    // Consumes exactly c or fails naming it. It does not skip blanks, so callers call SkipBlanks
    // first.
    void Expect(char c)
    {
        if (Peek() != c || AtEnd())
            Fail(std::string("expected '") + c + "'");
        ++pos_;
    }

    // Chooses by the first non-blank character. Objects and arrays recurse; strings and literals
    // fill v directly, and 'f' leaves bool_ at its default false. A leading '+' or '.' does not
    // start a number and fails as an unexpected character.
    Json Value()
    {
        SkipBlanks();
        if (AtEnd())
            Fail("expected a value, found the end of the text");
        Json v;
        switch (Peek()) {
        case '{':
            return Object();
        case '[':
            return Array();
        case '"':
            v.type_ = Type::String;
            v.string_ = String();
            return v;
        case 't':
            Literal("true");
            v.type_ = Type::Bool;
            v.bool_ = true;
            return v;
        case 'f':
            Literal("false");
            v.type_ = Type::Bool;
            return v;
        case 'n':
            Literal("null");
            v.type_ = Type::Null;
            return v;
        default:
            if (Peek() == '-' || IsDigit(Peek()))
                return Number();
            Fail(std::string("unexpected character '") + Peek() + "'");
        }
    }

    // Compares the next word.size() characters exactly; substr stops at the end of the text, so a
    // cut-off "tru" fails. What follows the word is not checked here: "trueX" fails afterwards, in
    // the caller.
    void Literal(std::string_view word)
    {
        if (text_.substr(pos_, word.size()) != word)
            Fail("expected " + std::string(word));
        pos_ += word.size();
    }

    // Each Enter is matched by the --depth_ on every return path of Object and Array; a Fail
    // throws, and the parser is not used again after that.
    void Enter()
    {
        if (++depth_ > kMaxDepth)
            Fail("nested too deeply");
    }

    // Keeps the members in the order of the text. A repeated key is found by scanning the members
    // read so far, and pos_ is moved back to the second key's opening quote so that the error
    // points at it. A trailing comma, as in {"a":1,}, fails with "expected a key in quotes".
    Json Object()
    {
        Enter();
        Expect('{');
        Json v;
        v.type_ = Type::Object;
        SkipBlanks();
        if (Peek() == '}') {
            ++pos_;
            --depth_;
            return v;
        }
        for (;;) {
            SkipBlanks();
            if (Peek() != '"')
                Fail("expected a key in quotes");
            const std::size_t keyAt = pos_;
            std::string key = String();
            for (const Member &m : v.object_)
                if (m.key == key) {
                    pos_ = keyAt;
                    Fail("key \"" + key + "\" appears twice in one object");
                }
            SkipBlanks();
            Expect(':');
            Json member = Value();
            v.object_.push_back({std::move(key), std::move(member)});
            SkipBlanks();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            Expect('}');
            --depth_;
            return v;
        }
    }

    // After a comma, Value is called directly, so [1,] fails with "unexpected character ']'"; an
    // empty array is only recognised right after the opening bracket.
    Json Array()
    {
        Enter();
        Expect('[');
        Json v;
        v.type_ = Type::Array;
        SkipBlanks();
        if (Peek() == ']') {
            ++pos_;
            --depth_;
            return v;
        }
        for (;;) {
            v.array_.push_back(Value());
            SkipBlanks();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            Expect(']');
            --depth_;
            return v;
        }
    }

    // Reads exactly four hex digits, in either case, into a value below 0x10000; "00e9" gives
    // 0xE9. On a bad digit, pos_ is moved back onto that digit so the error position points at it.
    unsigned Hex4()
    {
        if (pos_ + 4 > text_.size())
            Fail("\\u needs four hex digits");
        unsigned cp = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            cp <<= 4;
            if (IsDigit(c))
                cp |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                cp |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                cp |= unsigned(c - 'A' + 10);
            else {
                --pos_;
                Fail("\\u needs four hex digits");
            }
        }
        return cp;
    }

    // One UTF-8 sequence copied as it is; overlong forms, surrogates and stray bytes fail.
    void Utf8Sequence(std::string &out)
    {
        const auto lead = static_cast<unsigned char>(text_[pos_]);
        int extra;
        unsigned cp, min;
        // The lead byte sets how many continuation bytes follow and the bits it contributes; 0xC0,
        // 0xC1 and 0xF5 to 0xFF are refused at once, since they can only start overlong or
        // out-of-range forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, cp = lead & 0x1Fu, min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, cp = lead & 0x0Fu, min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, cp = lead & 0x07u, min = 0x10000;
        } else {
            Fail("not UTF-8");
        }
        // The last continuation byte sits at pos_ + extra, so that index must be inside the text.
        if (pos_ + std::size_t(extra) >= text_.size())
            Fail("not UTF-8");
        for (int i = 1; i <= extra; ++i) {
            const auto b = static_cast<unsigned char>(text_[pos_ + std::size_t(i)]);
            if ((b & 0xC0) != 0x80)
                Fail("not UTF-8");
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // min catches the overlong forms the lead test lets through, such as E0 80 80, which
        // decodes to 0, below 0x800. F4 90 80 80 decodes to 0x110000 and fails as past U+10FFFF.
        // The bytes are then copied as they are, not encoded again.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            Fail("not UTF-8");
        out.append(text_.substr(pos_, std::size_t(extra) + 1));
        pos_ += std::size_t(extra) + 1;
    }

    std::string String()
    {
        Expect('"');
        std::string out;
        for (;;) {
            if (AtEnd())
                Fail("unterminated string");
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("control character in a string");
            if (static_cast<unsigned char>(c) >= 0x80) {
                Utf8Sequence(out);
                continue;
            }
            ++pos_;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (AtEnd())
                Fail("unterminated string");
            const char e = text_[pos_++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned cp = Hex4();
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    Fail("a low surrogate without its high one");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (text_.substr(pos_, 2) != "\\u")
                        Fail("a high surrogate without its low one");
                    pos_ += 2;
                    const unsigned low = Hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        Fail("a high surrogate without its low one");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, cp);
                break;
            }
            default:
                // Moves pos_ back to the escape letter so that the error points at it.
                --pos_;
                Fail(std::string("unknown escape \\") + e);
            }
        }
    }

    // Checks the JSON number grammar by hand: an optional '-', then a lone 0 or digits without a
    // leading zero, then a fraction and an exponent that each need at least one digit. "01" stops
    // after the '0', and the '1' then fails in the caller. Only the span accepted here is handed
    // to from_chars, and a value out of range such as 1e999 fails with pos_ at the number's start.
    Json Number()
    {
        const std::size_t start = pos_;
        if (Peek() == '-')
            ++pos_;
        if (Peek() == '0') {
            ++pos_;
        } else if (IsDigit(Peek())) {
            while (IsDigit(Peek()))
                ++pos_;
        } else {
            Fail("a number needs a digit");
        }
        if (Peek() == '.') {
            ++pos_;
            if (!IsDigit(Peek()))
                Fail("a number needs a digit after the point");
            while (IsDigit(Peek()))
                ++pos_;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            if (Peek() == '+' || Peek() == '-')
                ++pos_;
            if (!IsDigit(Peek()))
                Fail("a number needs a digit in its exponent");
            while (IsDigit(Peek()))
                ++pos_;
        }
        Json v;
        v.type_ = Type::Number;
        const char *first = text_.data() + start;
        const char *last = text_.data() + pos_;
        const auto [end, ec] = std::from_chars(first, last, v.number_);
        if (ec != std::errc() || end != last) {
            pos_ = start;
            Fail("number out of range");
        }
        return v;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// Uses a fresh Parser for each call. The tree holds its own copies of strings, so the text only
// has to live as long as the call.
Json Json::Parse(std::string_view text)
{
    return Parser(text).Document();
}

Json Json::ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw JsonError(path + ": cannot be opened");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw JsonError(path + ": cannot be read");
    try {
        return Parse(text);
    } catch (const JsonError &e) {
        throw JsonError(path + ": " + e.what());
    }
}

// Accepts only a whole number within int range: 3.0 gives 3, while 2.5, 3e10 or a string give the
// fallback. The range test comes before the cast because converting an out-of-range double to int
// is undefined behaviour.
int Json::toInt(int fallback) const
{
    if (!isNumber() || std::trunc(number_) != number_ || number_ < double(INT_MIN)
        || number_ > double(INT_MAX))
        return fallback;
    return int(number_);
}

// For a value that is not an array, returns a shared static empty vector, so a range-for over
// toArray() of any value simply does nothing.
const std::vector<Json> &Json::toArray() const
{
    static const std::vector<Json> none;
    return isArray() ? array_ : none;
}

const Json &Json::operator[](std::size_t index) const
{
    return isArray() && index < array_.size() ? array_[index] : Undefined();
}

std::size_t Json::size() const
{
    return isArray() ? array_.size() : isObject() ? object_.size() : 0;
}

// A linear search in text order; because keys are unique, the first match is the only one.
bool Json::contains(std::string_view key) const
{
    if (isObject())
        for (const Member &m : object_)
            if (m.key == key)
                return true;
    return false;
}

const Json &Json::value(std::string_view key) const
{
    if (isObject())
        for (const Member &m : object_)
            if (m.key == key)
                return m.value;
    return Undefined();
}
