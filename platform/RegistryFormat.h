#pragma once
// The settings file's text, for platform/Registry*.cpp only: its values in memory, reading the
// text (a sound file indexed by its keys, any other parsed line by line) and writing a key's
// lines. The layout (UTF-8 where the stored bytes are; every line ends with '\n'):
//
//   tessaview-settings 1
//   [Software\Corvanel\Tessaview]
//   dword AutoUpdate 0x00000001
//   sz PathName "/home/me/data"
//   binary UpLeftX 000000000000F03F
//   [Software\Corvanel\Tessaview\terrain.raw]
//   ...
//   end 4
//
// Key components are joined with '\'; inside a component '%', '\', '[', ']', bytes
// below 0x20 and 0x7F are written %XX. Value names escape the same bytes plus space,
// '"' and '='. Texts sit between double quotes and escape '%', '"' and control bytes.
// A DWORD is its 32-bit value in hex (bytes stored least significant first); a binary
// is its bytes in hex ("-" when empty). The last line counts the values, so a file cut
// short anywhere is recognised as incomplete.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvregistry {

enum class ValueType { Dword, Sz, Binary };

struct Value {
    ValueType type;
    std::string bytes;  // DWORD: 4 bytes little-endian; SZ: text + NUL; BINARY: raw
};

using Key = std::vector<std::string>;
using Values = std::map<std::string, Value, std::less<>>;
using Store = std::map<Key, Values>;

// One key of the loaded store: the lines of the file's text that hold it (its key line and
// its values), as long as no write changed it, and its values, parsed when a read or a write
// first needs them.
struct Section {
    bool raw = false;                // its lines in the text are what it holds
    std::size_t begin = 0, end = 0;  // raw: where they are
    std::size_t count = 0;           // raw: how many values they hold
    bool parsed = false;             // `values` holds them
    Values values;
};
using Index = std::map<Key, Section>;

// The first line of every store file.
constexpr char kHeader[] = "tessaview-settings 1";

// The file's last line, which counts its values: "end <count>" and its newline.
std::string EndLine(std::size_t count);

// The result of reading a store file: every value that reads, and whether anything did not.
struct Parsed {
    Store store;
    bool damaged = false;
};

// Reads a store file line by line. A line that does not parse is left out and marks the
// file damaged, and so does anything that breaks the file's frame: a missing header, a
// last line without its newline (cut short), a missing or wrong end count, text after the
// end line, a key given twice or without values, a value before any key, a value name given
// twice in a key (the first one counts). The values under a key line that does not parse
// are left out, since their key is unknown.
Parsed Parse(std::string_view text);

// The lines of one key: its key line, then its values.
void RenderSection(std::string &out, const Key &key, const Values &values);

// Indexes a sound store file by its keys without parsing its values one by one into the
// index: nullopt unless every line reads, the frame is whole and the value names of each key
// come in strictly ascending order, as this store writes them (anything else goes through
// Parse, which tells what is damaged).
std::optional<Index> IndexSoundFile(std::string_view text);

// The values of a raw section (whose lines IndexSoundFile found sound).
void ParseSection(Section &section, std::string_view text);

}  // namespace tvregistry
