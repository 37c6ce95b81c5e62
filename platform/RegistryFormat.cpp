// The settings file's text: escaping, reading the lines of keys and values, writing a key's
// lines; see RegistryFormat.h for the layout.

#include "platform/RegistryFormat.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tvregistry {

namespace {

// ---- escaping ------------------------------------------------------------------------

const char kHex[] = "0123456789ABCDEF";

// Percent-encodes as %XX, with uppercase hex, every byte below 0x20, DEL, '%' itself and each byte
// found in `extra`. All other bytes pass unchanged, bytes of 0x80 and above included. Example: a
// space under kNameExtra is 0x20 and becomes "%20".
std::string Escape(std::string_view in, std::string_view extra)
{
    std::string out;
    // Only a lower bound on the size, since every escape turns one byte into three.
    out.reserve(in.size());
    for (unsigned char c : in) {
        if (c < 0x20 || c == 0x7F || c == '%' || extra.find(char(c)) != std::string_view::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// Accepts both cases, though Escape writes only uppercase. Returns -1 for any other character,
// which every caller treats as a malformed field.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decodes the %XX escapes of `in` into `out`; false when one is malformed.
bool UnescapeInto(std::string_view in, std::string &out)
{
    // Cleared first because IndexSoundFile passes the same string again for each line.
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Two characters must follow the '%'. A trailing "%4" fails, while "%41" at the start of a
        // three-byte input passes, since 0 + 2 < 3.
        if (i + 2 >= in.size())
            return false;
        int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        // Example: "%20" gives 2 * 16 + 0 = 32, a space.
        out += char(hi * 16 + lo);
        // Skips the two digits; the loop's ++i then moves past the escape.
        i += 2;
    }
    return true;
}

std::optional<std::string> Unescape(std::string_view in)
{
    std::string out;
    out.reserve(in.size());
    if (!UnescapeInto(in, out))
        return std::nullopt;
    return out;
}

// Applies the same check as UnescapeInto without building the decoded text. ValidData uses it on
// the inside of an sz field.
bool ValidEscapes(std::string_view in)
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%')
            continue;
        if (i + 2 >= in.size() || HexDigit(in[i + 1]) < 0 || HexDigit(in[i + 2]) < 0)
            return false;
        i += 2;
    }
    return true;
}

// Returns true for an empty text, so callers check the length themselves.
bool AllHex(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return HexDigit(c) >= 0; });
}

// A backslash inside a component is escaped so that ParseKey, which splits at every raw backslash,
// keeps it inside one component. Names also escape '"', space and '=', because SplitValueLine cuts
// at spaces. Texts escape only '"', since ValidData refuses a raw quote between the delimiting
// quotes.
const std::string_view kComponentExtra = "\\[]";
const std::string_view kNameExtra = "\\[]\" =";
const std::string_view kTextExtra = "\"";

// ---- parsing -------------------------------------------------------------------------

std::optional<Key> ParseKey(std::string_view s)
{
    // Splits the key text at each raw backslash and unescapes each part. A part with a bad escape,
    // or an empty part (as from a leading or doubled backslash), refuses the whole key.
    Key key;
    // The number of components is the number of backslashes plus one.
    key.reserve(std::size_t(std::count(s.begin(), s.end(), '\\')) + 1);
    std::size_t pos = 0;
    while (true) {
        std::size_t next = s.find('\\', pos);
        std::string_view part = s.substr(pos, next == std::string_view::npos ? s.npos : next - pos);
        auto c = Unescape(part);
        if (!c || c->empty())
            return std::nullopt;
        key.push_back(*c);
        if (next == std::string_view::npos)
            break;
        pos = next + 1;
    }
    return key;
}

// "-" stands for an empty value. Otherwise the text is pairs of hex digits, so "0aFF" gives the
// bytes 0x0A and 0xFF; an empty or odd-length text fails.
std::optional<std::string> ParseHexBytes(std::string_view s)
{
    if (s == "-")
        return std::string();
    if (s.empty() || s.size() % 2)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += char(hi * 16 + lo);
    }
    return out;
}

// Needs exactly "0x" and 8 hex digits. The 4 bytes come out least significant first, so
// "0x12345678" yields 78 56 34 12.
std::optional<std::string> ParseDword(std::string_view s)
{
    if (s.size() != 10 || s[0] != '0' || s[1] != 'x')
        return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 2; i < s.size(); ++i) {
        int d = HexDigit(s[i]);
        if (d < 0)
            return std::nullopt;
        v = v * 16 + std::uint32_t(d);
    }
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((v >> (8 * i)) & 0xFF);
    return bytes;
}

std::optional<std::size_t> ParseCount(std::string_view n)
{
    // With at most 9 digits the largest count, 999999999, fits even a 32-bit size_t. Leading zeros
    // are accepted.
    if (n.empty() || n.size() > 9)
        return std::nullopt;
    std::size_t count = 0;
    for (char c : n) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + std::size_t(c - '0');
    }
    return count;
}

// The three fields of a value line, "type name data", the name and the data as written.
struct ValueFields {
    std::string_view type, name, data;
};

// The type ends at the first space and the name at the second. The data is everything after that
// and may itself hold spaces, for example "sz Path \"a b\"".
std::optional<ValueFields> SplitValueLine(std::string_view line)
{
    const std::size_t sp1 = line.find(' ');
    if (sp1 == std::string_view::npos)
        return std::nullopt;
    const std::size_t sp2 = line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos)
        return std::nullopt;
    return ValueFields{line.substr(0, sp1), line.substr(sp1 + 1, sp2 - sp1 - 1),
                       line.substr(sp2 + 1)};
}

// Whether a value's data, as written, reads as a value of its type.
bool ValidData(std::string_view type, std::string_view data)
{
    if (type == "dword")
        return data.size() == 10 && data.starts_with("0x") && AllHex(data.substr(2));
    if (type == "sz")
        return data.size() >= 2 && data.front() == '"' && data.back() == '"'
               && data.substr(1, data.size() - 2).find('"') == std::string_view::npos
               && ValidEscapes(data.substr(1, data.size() - 2));
    if (type == "binary")
        return data == "-" || (!data.empty() && data.size() % 2 == 0 && AllHex(data));
    return false;
}

// One value line: its name and value.
std::optional<std::pair<std::string, Value>> ParseValueLine(std::string_view line)
{
    const auto fields = SplitValueLine(line);
    if (!fields || !ValidData(fields->type, fields->data))
        return std::nullopt;
    auto name = Unescape(fields->name);
    if (!name || name->empty())
        return std::nullopt;
    const std::string_view data = fields->data;
    Value v;
    if (fields->type == "dword") {
        // Cannot be empty, because ValidData checked this very format.
        v = {ValueType::Dword, *ParseDword(data)};
    } else if (fields->type == "sz") {
        std::string text = *Unescape(data.substr(1, data.size() - 2));
        // Stored SZ bytes carry their terminating NUL, and RenderSection drops it again on output.
        text += '\0';
        v = {ValueType::Sz, std::move(text)};
    } else {
        v = {ValueType::Binary, *ParseHexBytes(data)};
    }
    return std::pair{std::move(*name), std::move(v)};
}

void AppendHex(std::string &out, unsigned char c)
{
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

}  // namespace

// Example: a count of 3 gives "end 3\n".
std::string EndLine(std::size_t count)
{
    return "end " + std::to_string(count) + '\n';
}

// Lenient reading: whatever parses is kept, and every irregularity only sets `damaged`. The first
// value of a duplicate name wins, and duplicate key lines merge into the first section.
Parsed Parse(std::string_view text)
{
    Parsed out;
    // Reset to null after a bad key line, so the values under that key are refused rather than
    // attached to the key before it.
    Values *current = nullptr;
    std::size_t count = 0;
    std::optional<std::size_t> declared;
    bool first = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            out.damaged = true;  // the last line was cut short: it may hold half a value
            break;
        }
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (first) {
            first = false;
            if (line == kHeader)
                continue;
            out.damaged = true;  // and read the line as any other
        }
        // A line after the end line marks damage, yet it is still read.
        if (declared)
            out.damaged = true;  // nothing follows the end line
        if (line.starts_with("end ")) {
            auto n = ParseCount(line.substr(4));
            // A second end line is damage, and the first declared count stays.
            if (!n || declared)
                out.damaged = true;
            else
                declared = n;
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            auto key = ParseKey(line.substr(1, line.size() - 2));
            if (!key) {
                out.damaged = true;
                current = nullptr;
                continue;
            }
            auto [it, inserted] = out.store.try_emplace(std::move(*key));
            if (!inserted)
                out.damaged = true;
            current = &it->second;
            continue;
        }
        auto value = current ? ParseValueLine(line) : std::nullopt;
        if (!value) {
            out.damaged = true;
            continue;
        }
        if (!current->try_emplace(std::move(value->first), std::move(value->second)).second) {
            out.damaged = true;
            continue;
        }
        // Counts only accepted values, so a refused or duplicate value line makes the count differ
        // from the end line.
        ++count;
    }
    // `first` still set means the text held no complete line; an empty file is therefore damaged.
    if (first || !declared || *declared != count)
        out.damaged = true;
    // Keys left without any value are dropped and marked as damage.
    for (auto it = out.store.begin(); it != out.store.end();) {
        if (it->second.empty()) {
            out.damaged = true;
            it = out.store.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

// Writes "[a\b]" with each component escaped, then one line per value in the order Values
// iterates.
void RenderSection(std::string &out, const Key &key, const Values &values)
{
    out += '[';
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i)
            out += '\\';
        out += Escape(key[i], kComponentExtra);
    }
    out += "]\n";
    for (const auto &[name, v] : values) {
        switch (v.type) {
        case ValueType::Dword: {
            std::uint32_t x = 0;
            // Rebuilds the number with bytes[3] as its highest byte, the reverse of ParseDword;
            // this needs exactly 4 bytes.
            for (int i = 3; i >= 0; --i)
                x = (x << 8) | static_cast<unsigned char>(v.bytes[i]);
            out += "dword ";
            out += Escape(name, kNameExtra);
            out += " 0x";
            // Always 8 digits, so 255 is written as 0x000000FF.
            for (int s = 28; s >= 0; s -= 4)
                out += kHex[(x >> s) & 15];
            break;
        }
        case ValueType::Sz:
            out += "sz ";
            out += Escape(name, kNameExtra);
            out += " \"";
            // Drops the last byte, the terminating NUL. An embedded NUL is written as %00.
            out += Escape(std::string_view(v.bytes).substr(0, v.bytes.size() - 1), kTextExtra);
            out += '"';
            break;
        case ValueType::Binary:
            out += "binary ";
            out += Escape(name, kNameExtra);
            out += ' ';
            // An empty value is written as "-" because ValidData refuses an empty data field.
            if (v.bytes.empty())
                out += '-';
            for (unsigned char c : v.bytes)
                AppendHex(out, c);
            break;
        }
        out += '\n';
    }
}

// Strict indexing: it records each key's byte range and value count without building values. It
// fails outright on any irregularity that Parse would only mark as damage, and also on names out
// of strictly increasing order.
std::optional<Index> IndexSoundFile(std::string_view text)
{
    const std::size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos || text.substr(0, headerEnd) != kHeader)
        return std::nullopt;
    Index index;
    Section *current = nullptr;
    std::string previous, name;  // the last value's name and this one's
    std::size_t count = 0;
    std::size_t pos = headerEnd + 1;
    // Ends the open section at the start of the line that closes it. It fails when that section
    // holds no value.
    const auto close = [&](std::size_t at) {
        if (current)
            current->end = at;
        return !current || current->count > 0;
    };
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            return std::nullopt;
        const std::size_t lineStart = pos;
        const std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (line.starts_with("end ")) {
            auto n = ParseCount(line.substr(4));
            // The end line must count every value and must be the file's last line.
            if (!n || *n != count || pos != text.size() || !close(lineStart))
                return std::nullopt;
            return index;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            auto key = ParseKey(line.substr(1, line.size() - 2));
            if (!key || !close(lineStart))
                return std::nullopt;
            auto [it, inserted] = index.try_emplace(std::move(*key));
            if (!inserted)
                return std::nullopt;
            current = &it->second;
            current->raw = true;
            // The range starts at the key line itself, which ParseSection skips.
            current->begin = lineStart;
            continue;
        }
        const auto fields = current ? SplitValueLine(line) : std::nullopt;
        // A value line before any key yields no fields, so the short-circuit never reaches
        // current->count.
        if (!fields || !ValidData(fields->type, fields->data) || !UnescapeInto(fields->name, name)
            || name.empty() || (current->count > 0 && !(previous < name)))
            return std::nullopt;
        // `previous` takes this name, and `name`'s buffer is reused, since UnescapeInto clears it.
        std::swap(previous, name);
        ++current->count;
        ++count;
    }
    // Reached when the text ends without an end line.
    return std::nullopt;  // no end line
}

// Builds one indexed section's values on first use from the same text that IndexSoundFile indexed.
// `parsed` makes further calls do nothing.
void ParseSection(Section &section, std::string_view text)
{
    if (section.parsed)
        return;
    std::string_view lines = text.substr(section.begin, section.end - section.begin);
    lines.remove_prefix(lines.find('\n') + 1);  // the key line
    while (!lines.empty()) {
        const std::size_t nl = lines.find('\n');
        if (nl == std::string_view::npos)
            break;
        // Lines that do not parse are skipped; IndexSoundFile has already checked each of them.
        if (auto value = ParseValueLine(lines.substr(0, nl)))
            section.values.try_emplace(std::move(value->first), std::move(value->second));
        lines.remove_prefix(nl + 1);
    }
    section.parsed = true;
}

}  // namespace tvregistry
