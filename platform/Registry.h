// Settings store: the program's registry of typed values under the current user.
//
// Values live under keys that are paths of components, below the one root
// HKEY_CURRENT_USER. Three value types exist: DWORD (exactly 4 bytes, little-endian),
// SZ (the bytes of a text plus its terminating NUL, which counts in its size) and
// BINARY (any byte string; the program stores doubles as 8 bytes).
//
// Backing: the text file $XDG_CONFIG_HOME/Tessaview/settings (XDG_CONFIG_HOME unset,
// empty or relative: $HOME/.config). Numbers in it are written and read without the C
// library's locale.
//
// Reading. The file is read and parsed once and kept in memory; each read then only looks
// at the file's identity (device, inode, size, modification and change times) and reads it
// again when that changed, so a value another viewer stored is seen by the next read. A
// file modified so recently that it may change again within the same time stamp (100 ms on
// file systems with sub-millisecond stamps, 2 s on coarser ones) has its bytes read again
// and compared at each read until it is older (no new parse when they are the same).
//
// Writing. Every write takes an advisory lock (flock on "settings.lock" in the folder of the
// file written), looks at the file again under it, merges its values into what the file
// holds now, writes a temporary file in that folder, flushes and fsyncs it and renames it
// over the old one: a crash never leaves a torn file, and two viewers running at once lose
// none of each other's values. The new file takes the old one's permission bits (a new store
// is 0600). Under the lock, the temporary files that killed writes left in that folder are
// removed. The folder is reached through a descriptor and every name in it is made relative
// to that, so a store whose lock or temporary file's path would pass PATH_MAX is written
// all the same. A single write replaces the file at once. Writes made while
// a RegWriteBatch lives are collected and replace the file together, once, when the batch
// ends: the settings at quit, a data file's description at OK.
//
// A damaged store (a line that does not parse, a file cut short, a wrong value count)
// keeps every value that reads: the reads see them, and the next write first keeps the
// damaged file as it is under the name "settings.corrupt-<time>" in the same folder, then
// stores those values with its own; a line on the error stream says where the damaged file
// is kept. A store that cannot be read (not opened, as a file of mode 000; not a regular
// file, as a folder, a FIFO or a device in its place, which is never opened; a read error) is
// another thing: nothing of it is used, so every read finds no value, and nothing is written
// in its place, so every write fails with WT_REG_ERR_IO; the first time, a line on the error
// stream says why. It is read again at each call, and used once it reads.
//
// A store that reads but cannot be written (a read-only folder, a full disk, a link into a
// folder it may not write in) loses the values written, each such write returning
// WT_REG_ERR_IO; the first time, a line on the error stream says which file could not be
// written, why, and that the old one is left as it was.
//
// A store that is a symbolic link stays one: a write replaces the file the link names
// (through any further links), by a temporary file in that file's own folder, under the lock
// of that folder; two stores linked to one file therefore share its lock.
//
// Keys. A key may be given as one text with components separated by backslashes,
// "Software\\Corvanel\\Tessaview": every backslash of such a text separates two
// components. A Linux file name may itself hold a backslash, so a key that ends in file
// names must not be built by pasting texts together ("%s\\%s"): build it with
// RegKey(RegPath, FileName[, MapFileName]), which splits only the base path and keeps
// each further argument whole as one component. Components are compared exactly, case
// included ("Terrain.raw" and "terrain.raw" are two keys). Empty components and empty
// value names are refused.
//
// Reads never change their output unless they succeed: a missing key or value, a value
// of another type, a DWORD read of anything but 4 bytes, a binary read whose buffer
// size differs from the stored size, or a text that with its NUL does not fit the
// buffer size all return an error and leave the variable as it was. Writes create the
// key when missing and replace the value. Every call returns WT_REG_OK (0) or one of
// the negative codes below; the program may ignore them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

enum RegRoot : int { HKEY_CURRENT_USER = 1 };

constexpr int WT_REG_OK = 0;
constexpr int WT_REG_ERR_NOT_FOUND = -1;  // no such key or value
constexpr int WT_REG_ERR_TYPE = -2;       // stored value has another type or size
constexpr int WT_REG_ERR_TOO_SMALL = -3;  // text does not fit the buffer
constexpr int WT_REG_ERR_IO = -4;         // the store file could not be written
constexpr int WT_REG_ERR_BAD_KEY = -5;    // unknown root, empty key, component or name

// A key: its path components from the root down.
struct RegKeyPath {
    std::vector<std::string> components;

    RegKeyPath() = default;
    // These split the text at every backslash.
    RegKeyPath(const char *path);
    RegKeyPath(const std::string &path);
    RegKeyPath(std::string_view path);

    bool operator==(const RegKeyPath &) const = default;
};

// The key below `base` whose further components are `parts`, each kept whole
// (a backslash inside a file name stays inside its component).
RegKeyPath RegKeyAppend(RegKeyPath base, const std::vector<std::string> &parts);

template <class... Parts> RegKeyPath RegKey(const RegKeyPath &base, const Parts &...parts)
{
    return RegKeyAppend(base, std::vector<std::string>{std::string(std::string_view(parts))...});
}

// Full path of the store file for the current environment.
std::string SettingsFilePath();

// How many writes this process has asked of the store (successful or not, in a batch or not).
unsigned long SettingsWriteCount();
// How many times this process has read the store file's bytes.
unsigned long SettingsFileReads();
// How many times this process has replaced the store file (each successful single write,
// each batch that stored something).
unsigned long SettingsFileReplacements();

// While an object of this class lives, the writes below are collected instead of replacing
// the file one by one; they still return WT_REG_OK at once (or WT_REG_ERR_BAD_KEY), and
// reads see them. Commit(), or the end of the object, stores them all with one replacement
// of the file, merged under the lock with what the file holds then; it returns WT_REG_OK,
// or WT_REG_ERR_IO when the file could not be written (the values are then lost, as a
// failed single write's). Nothing is written when nothing was collected. A batch begun while
// another is open joins it: its values go out with the outer batch.
class RegWriteBatch {
public:
    RegWriteBatch();
    ~RegWriteBatch();
    RegWriteBatch(const RegWriteBatch &) = delete;
    RegWriteBatch &operator=(const RegWriteBatch &) = delete;

    int Commit();

private:
    bool open_ = true;
};

// ---- DWORD -------------------------------------------------------------------------
// `littleEndian` non-zero: the DWORD's 4 bytes are taken least significant first, as
// the program always asks; zero: most significant first.
int RegReadDword(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                 std::uint32_t &value, int littleEndian);
int RegWriteDword(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                  std::uint32_t value, int littleEndian);

// Any 4-byte plain variable (int, unsigned, float): its bits are stored unchanged, so a
// float goes in as its IEEE-754 single-precision pattern.
template <class T>
concept RegDwordVariable = sizeof(T) == 4 && std::is_trivially_copyable_v<T>;

template <RegDwordVariable T>
int WT_RegReadULong(RegRoot root, const RegKeyPath &key, std::string_view valueName, T *variable,
                    int littleEndian)
{
    std::uint32_t bits;
    int status = RegReadDword(root, key, valueName, bits, littleEndian);
    if (status == WT_REG_OK)
        std::memcpy(variable, &bits, 4);
    return status;
}

template <RegDwordVariable T>
int WT_RegWriteULong(RegRoot root, const RegKeyPath &key, std::string_view valueName, T value,
                     int littleEndian)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return RegWriteDword(root, key, valueName, bits, littleEndian);
}

// ---- SZ ----------------------------------------------------------------------------
// Reads the text when its size with the terminating NUL is at most `bufferSize`.
// `size` (optional) receives the stored size, NUL included, whenever a text value of
// that name exists, even when it does not fit.
int WT_RegReadString(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                     std::string &buffer, std::size_t bufferSize, std::size_t *size = nullptr);
// The same into a character array of `bufferSize` bytes; the copy ends with the NUL.
int WT_RegReadString(RegRoot root, const RegKeyPath &key, std::string_view valueName, char *buffer,
                     std::size_t bufferSize, std::size_t *size = nullptr);
// Stores the bytes of `text` and a terminating NUL (size = length + 1).
int WT_RegWriteString(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                      std::string_view text);

// ---- BINARY ------------------------------------------------------------------------
// Reads a binary value whose stored size is exactly `bufferSize` bytes. `size`
// (optional) receives the stored size whenever a binary value of that name exists.
int WT_RegReadBinary(RegRoot root, const RegKeyPath &key, std::string_view valueName, void *buffer,
                     std::size_t bufferSize, std::size_t *size = nullptr);
int WT_RegWriteBinary(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                      const void *data, std::size_t dataSize);
