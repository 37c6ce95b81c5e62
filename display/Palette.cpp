// The palette file reader.

#include "display/Palette.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

// The longest header read, in characters (a 256-byte buffer with its terminator).
constexpr std::size_t HeaderRead = 255;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // One header read: up to and including the next line end, at most HeaderRead characters.
    // False at the end of the text with nothing read.
    bool ReadLine(std::string &line)
    {
        line.clear();
        if (pos_ >= text_.size())
            return false;
        while (pos_ < text_.size() && line.size() < HeaderRead) {
            const char c = text_[pos_++];
            line += c;
            if (c == '\n')
                break;
        }
        return true;
    }

    // One decimal integer after any white space: an optional sign and at least one digit. False
    // when none is there or it does not fit 32 bits.
    bool ReadInt(int32_t &value)
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        std::size_t p = pos_;
        if (!ParseInt(text_, p, value))
            return false;
        pos_ = p;
        return true;
    }

    // The integer at the start of a text as a header line gives it: leading white space, a sign,
    // decimal digits.
    static bool LeadingInt(std::string_view line, int32_t &value)
    {
        std::size_t p = 0;
        while (p < line.size() && std::isspace(static_cast<unsigned char>(line[p])))
            ++p;
        return ParseInt(line, p, value);
    }

private:
    static bool ParseInt(std::string_view s, std::size_t &p, int32_t &value)
    {
        bool negative = false;
        if (p < s.size() && (s[p] == '+' || s[p] == '-'))
            negative = s[p++] == '-';
        int64_t v = 0;
        std::size_t digits = 0;
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
            v = v * 10 + (s[p++] - '0');
            if (v > static_cast<int64_t>(INT32_MAX) + 1)
                return false;
            ++digits;
        }
        if (digits == 0)
            return false;
        v = negative ? -v : v;
        if (v > INT32_MAX)
            return false;
        value = static_cast<int32_t>(v);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// A text read as a text file: CR-LF pairs become one line end.
std::string AsText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return text;
}

int Component(int32_t v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace

std::optional<std::array<int, 256>> ParsePalette(std::string_view bytes)
{
    const std::string text = AsText(bytes);
    Reader reader(text);
    std::string line;
    for (int i = 0; i < 3; ++i)
        if (!reader.ReadLine(line))
            return std::nullopt;
    int32_t count = 0;
    if (!Reader::LeadingInt(line, count) || count != 256)
        return std::nullopt;

    std::array<int, 256> table{};
    for (int &entry : table) {
        int32_t red = 0, green = 0, blue = 0;
        if (!reader.ReadInt(red) || !reader.ReadInt(green) || !reader.ReadInt(blue))
            return std::nullopt;
        entry = (Component(red) << 16) | (Component(green) << 8) | Component(blue);
    }
    return table;
}
