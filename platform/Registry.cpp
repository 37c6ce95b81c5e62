// Settings store backed by a text file; see Registry.h for the rules.
//
// File layout (UTF-8 where the stored bytes are; every line ends with '\n'):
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

#include "platform/Registry.h"
#include "platform/RegistryTesting.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class ValueType { Dword, Sz, Binary };

struct Value {
    ValueType type;
    std::string bytes;  // DWORD: 4 bytes little-endian; SZ: text + NUL; BINARY: raw
};

using Key = std::vector<std::string>;
using Values = std::map<std::string, Value, std::less<>>;
using Store = std::map<Key, Values>;

const char kHeader[] = "tessaview-settings 1";

// ---- paths ---------------------------------------------------------------------------

std::string ConfigHome()
{
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char *home = std::getenv("HOME");
    std::string h;
    if (home && home[0])
        h = home;
    else if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
        h = pw->pw_dir;
    else
        h = "/tmp";
    return h + "/.config";
}

std::string StoreDir()
{
    return ConfigHome() + "/Tessaview";
}

bool MakeDirs(const std::string &path)
{
    std::string cur;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        cur = path.substr(0, next);
        if (!cur.empty() && mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        pos = next + 1;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---- escaping ------------------------------------------------------------------------

const char kHex[] = "0123456789ABCDEF";

std::string Escape(std::string_view in, std::string_view extra)
{
    std::string out;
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

std::optional<std::string> Unescape(std::string_view in)
{
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        if (i + 2 >= in.size())
            return std::nullopt;
        int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

const std::string_view kComponentExtra = "\\[]";
const std::string_view kNameExtra = "\\[]\" =";
const std::string_view kTextExtra = "\"";

// ---- parsing and writing -------------------------------------------------------------

std::optional<Key> ParseKey(std::string_view s)
{
    Key key;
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

// The result of reading a store file: every value that reads, and whether anything did not.
struct Parsed {
    Store store;
    bool damaged = false;
};

std::optional<std::size_t> ParseCount(std::string_view n)
{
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

// One value line: "type name data".
std::optional<std::pair<std::string, Value>> ParseValueLine(std::string_view line)
{
    std::size_t sp1 = line.find(' ');
    if (sp1 == std::string_view::npos)
        return std::nullopt;
    std::size_t sp2 = line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos)
        return std::nullopt;
    std::string_view type = line.substr(0, sp1);
    auto name = Unescape(line.substr(sp1 + 1, sp2 - sp1 - 1));
    std::string_view data = line.substr(sp2 + 1);
    if (!name || name->empty())
        return std::nullopt;
    Value v;
    if (type == "dword") {
        auto b = ParseDword(data);
        if (!b)
            return std::nullopt;
        v = {ValueType::Dword, std::move(*b)};
    } else if (type == "sz") {
        if (data.size() < 2 || data.front() != '"' || data.back() != '"')
            return std::nullopt;
        std::string_view inner = data.substr(1, data.size() - 2);
        if (inner.find('"') != std::string_view::npos)
            return std::nullopt;
        auto t = Unescape(inner);
        if (!t)
            return std::nullopt;
        *t += '\0';
        v = {ValueType::Sz, std::move(*t)};
    } else if (type == "binary") {
        auto b = ParseHexBytes(data);
        if (!b)
            return std::nullopt;
        v = {ValueType::Binary, std::move(*b)};
    } else {
        return std::nullopt;
    }
    return std::pair{std::move(*name), std::move(v)};
}

// Reads a store file line by line. A line that does not parse is left out and marks the
// file damaged, and so does anything that breaks the file's frame: a missing header, a
// last line without its newline (cut short), a missing or wrong end count, text after the
// end line, a key given twice or without values, a value before any key, a value name given
// twice in a key (the first one counts). The values under a key line that does not parse
// are left out, since their key is unknown.
Parsed Parse(std::string_view text)
{
    Parsed out;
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
        if (declared)
            out.damaged = true;  // nothing follows the end line
        if (line.starts_with("end ")) {
            auto n = ParseCount(line.substr(4));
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
        ++count;
    }
    if (first || !declared || *declared != count)
        out.damaged = true;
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

void AppendHex(std::string &out, unsigned char c)
{
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

std::string Serialize(const Store &store)
{
    std::string out = kHeader;
    out += '\n';
    std::size_t count = 0;
    for (const auto &[key, values] : store) {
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
                for (int i = 3; i >= 0; --i)
                    x = (x << 8) | static_cast<unsigned char>(v.bytes[i]);
                out += "dword ";
                out += Escape(name, kNameExtra);
                out += " 0x";
                for (int s = 28; s >= 0; s -= 4)
                    out += kHex[(x >> s) & 15];
                break;
            }
            case ValueType::Sz:
                out += "sz ";
                out += Escape(name, kNameExtra);
                out += " \"";
                out += Escape(std::string_view(v.bytes).substr(0, v.bytes.size() - 1), kTextExtra);
                out += '"';
                break;
            case ValueType::Binary:
                out += "binary ";
                out += Escape(name, kNameExtra);
                out += ' ';
                if (v.bytes.empty())
                    out += '-';
                for (unsigned char c : v.bytes)
                    AppendHex(out, c);
                break;
            }
            out += '\n';
            ++count;
        }
    }
    out += "end " + std::to_string(count) + '\n';
    return out;
}

// ---- file access ---------------------------------------------------------------------

// What tells one state of the store file from another without reading it.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtime = 0, ctime = 0;  // in nanoseconds
    bool operator==(const FileId &) const = default;
};

// A file whose modification time is this close to the present may be changed again within
// the same time stamp (file systems keep them to a clock tick, some to one or two seconds):
// its identity alone does not tell its content yet.
std::int64_t g_unsettledNs = 2'000'000'000;
// The tests' stand-in for a file system with coarse time stamps: the stamps are taken as if
// kept to this tick (0: as they are).
std::int64_t g_stampTickNs = 0;

std::int64_t Ns(std::int64_t sec, std::int64_t nsec)
{
    return sec * 1'000'000'000 + nsec;
}

std::int64_t Stamp(const timespec &t)
{
    const std::int64_t ns = Ns(t.tv_sec, t.tv_nsec);
    return g_stampTickNs > 0 ? ns - ns % g_stampTickNs : ns;
}

FileId IdOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino, st.st_size, Stamp(st.st_mtim), Stamp(st.st_ctim)};
}

std::int64_t NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Ns(now.tv_sec, now.tv_nsec);
}

enum class FileState { Unknown, Missing, Unreadable, Loaded };

// The store file as this process last saw it.
struct StoreCache {
    std::string path;
    FileState state = FileState::Unknown;
    FileId id;
    bool settled = false;  // old enough that an unchanged identity means unchanged bytes
    std::string text;      // the file's bytes, kept while it is not settled
    Store store;           // every value that reads (empty unless Loaded)
    bool damaged = false;  // something in it did not read
};
StoreCache g_store;

unsigned long g_writeCalls = 0;
unsigned long g_fileReads = 0;
unsigned long g_replacements = 0;

void Forget(FileState state)
{
    g_store.state = state;
    g_store.store.clear();
    g_store.text.clear();
    g_store.damaged = false;
    g_store.settled = false;
}

// Reads the file's bytes and its identity through one descriptor, so that the two agree.
bool ReadStoreFile(const std::string &path, std::string &text, struct stat &st, int &error)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = EINVAL;
        close(fd);
        return false;
    }
    ++g_fileReads;
    text.clear();
    text.reserve(std::size_t(st.st_size));
    char buf[65536];
    while (true) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buf, std::size_t(n));
    }
    close(fd);
    return true;
}

// Brings the cache up to what the file holds now: a stat when the file is known and
// settled, a read when it changed or is not settled yet, a parse when its bytes changed.
void Refresh()
{
    const std::string path = SettingsFilePath();
    if (g_store.path != path) {
        g_store.path = path;
        Forget(FileState::Unknown);
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        Forget(errno == ENOENT ? FileState::Missing : FileState::Unreadable);
        return;
    }
    if (g_store.state == FileState::Loaded && g_store.settled && g_store.id == IdOf(st))
        return;

    const std::int64_t now = NowNs();
    std::string text;
    int error = 0;
    if (!ReadStoreFile(path, text, st, error)) {
        Forget(error == ENOENT ? FileState::Missing : FileState::Unreadable);
        return;
    }
    const bool settled = now - Stamp(st.st_mtim) >= g_unsettledNs;
    const bool same = g_store.state == FileState::Loaded && !g_store.settled && g_store.text == text;
    if (!same) {
        Parsed parsed = Parse(text);
        g_store.store = std::move(parsed.store);
        g_store.damaged = parsed.damaged;
        g_store.state = FileState::Loaded;
    }
    g_store.id = IdOf(st);
    g_store.settled = settled;
    if (settled)
        std::string().swap(g_store.text);
    else
        g_store.text = std::move(text);
}

bool WriteAll(int fd, const std::string &data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Keeps a damaged or unreadable store under a name that does not exist yet. A second name
// for the same file is made where the file system allows it, so the store's own name never
// goes missing for a reader; otherwise the file is moved.
bool KeepAside(const std::string &dir, const std::string &path)
{
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    const std::string base = dir + "/settings.corrupt-" + stamp;
    for (int n = 0; n < 1000; ++n) {
        const std::string target = n ? base + "-" + std::to_string(n) : base;
        if (link(path.c_str(), target.c_str()) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (errno == ENOENT)
            return true;  // gone meanwhile: nothing left to keep
        struct stat st;
        if (lstat(target.c_str(), &st) == 0)
            continue;
        return rename(path.c_str(), target.c_str()) == 0;
    }
    return false;
}

class LockFile {
public:
    explicit LockFile(const std::string &dir)
    {
        fd_ = open((dir + "/settings.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return;
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~LockFile()
    {
        if (fd_ >= 0)
            close(fd_);  // closing releases the lock
    }
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;
    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Merges `changes` into the store file under the lock and replaces the file atomically, once.
int Replace(const Store &changes)
{
    const std::string dir = StoreDir();
    const std::string path = dir + "/settings";
    if (!MakeDirs(dir))
        return WT_REG_ERR_IO;
    LockFile lock(dir);
    if (!lock.ok())
        return WT_REG_ERR_IO;

    Refresh();  // under the lock: what another viewer stored last is in the file now
    const bool setAside = g_store.state == FileState::Unreadable
                          || (g_store.state == FileState::Loaded && g_store.damaged);
    // The cache takes the changes at once; until the new file stands it is marked unknown,
    // so that a failure below leaves the next read to look at the file again.
    Store &store = g_store.store;
    g_store.state = FileState::Unknown;
    for (const auto &[key, values] : changes)
        for (const auto &[name, value] : values)
            store[key][name] = value;
    const std::string data = Serialize(store);

    std::string tmp = dir + "/settings.tmp-XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        Forget(FileState::Unknown);
        return WT_REG_ERR_IO;
    }
    bool ok = WriteAll(fd, data) && fsync(fd) == 0;
    // Never replace what could not be read before it is kept.
    ok = ok && (!setAside || KeepAside(dir, path));
    ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
    struct stat st;
    const bool known = ok && fstat(fd, &st) == 0;  // after the rename, which sets its ctime
    ok = (close(fd) == 0) && ok;
    if (!ok) {
        unlink(tmp.c_str());
        Forget(FileState::Unknown);
        return WT_REG_ERR_IO;
    }
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    ++g_replacements;
    if (!known) {
        Forget(FileState::Unknown);
        return WT_REG_OK;
    }
    g_store.state = FileState::Loaded;
    g_store.id = IdOf(st);
    g_store.damaged = false;
    g_store.settled = false;  // just written: its time stamp is the present
    g_store.text = data;
    return WT_REG_OK;
}

// The writes collected by the open batches, if any.
struct BatchState {
    int depth = 0;
    Store pending;
};
BatchState g_batch;

int Put(const Key &key, std::string_view name, Value value)
{
    ++g_writeCalls;
    if (g_batch.depth > 0) {
        g_batch.pending[key][std::string(name)] = std::move(value);
        return WT_REG_OK;
    }
    Store one;
    one[key][std::string(name)] = std::move(value);
    return Replace(one);
}

bool ValidKey(RegRoot root, const RegKeyPath &key, std::string_view name)
{
    if (root != HKEY_CURRENT_USER || key.components.empty() || name.empty())
        return false;
    for (const auto &c : key.components)
        if (c.empty())
            return false;
    return true;
}

const Value *FindIn(const Store &store, const RegKeyPath &key, std::string_view name)
{
    auto k = store.find(key.components);
    if (k == store.end())
        return nullptr;
    auto v = k->second.find(name);
    return v == k->second.end() ? nullptr : &v->second;
}

// Finds a value for a read: the batch's own writes first, then the file as it is now;
// nullptr when the key or value is missing.
const Value *Find(const RegKeyPath &key, std::string_view name)
{
    if (const Value *v = FindIn(g_batch.pending, key, name))
        return v;
    Refresh();
    return g_store.state == FileState::Loaded ? FindIn(g_store.store, key, name) : nullptr;
}

std::vector<std::string> SplitPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (true) {
        std::size_t next = path.find('\\', pos);
        if (next == std::string_view::npos) {
            parts.emplace_back(path.substr(pos));
            break;
        }
        parts.emplace_back(path.substr(pos, next - pos));
        pos = next + 1;
    }
    if (parts.size() == 1 && parts[0].empty())
        parts.clear();
    return parts;
}

std::uint32_t Swap32(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace

RegKeyPath::RegKeyPath(const char *path) : components(SplitPath(path ? path : "")) {}
RegKeyPath::RegKeyPath(const std::string &path) : components(SplitPath(path)) {}
RegKeyPath::RegKeyPath(std::string_view path) : components(SplitPath(path)) {}

RegKeyPath RegKeyAppend(RegKeyPath base, const std::vector<std::string> &parts)
{
    for (const auto &p : parts)
        base.components.push_back(p);
    return base;
}

std::string SettingsFilePath()
{
    return StoreDir() + "/settings";
}

int RegReadDword(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                 std::uint32_t &value, int littleEndian)
{
    if (!ValidKey(root, key, valueName))
        return WT_REG_ERR_BAD_KEY;
    const Value *v = Find(key, valueName);
    if (!v)
        return WT_REG_ERR_NOT_FOUND;
    if (v->type != ValueType::Dword || v->bytes.size() != 4)
        return WT_REG_ERR_TYPE;
    std::uint32_t x = 0;
    for (int i = 3; i >= 0; --i)
        x = (x << 8) | static_cast<unsigned char>(v->bytes[i]);
    value = littleEndian ? x : Swap32(x);
    return WT_REG_OK;
}

int RegWriteDword(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                  std::uint32_t value, int littleEndian)
{
    if (!ValidKey(root, key, valueName))
        return WT_REG_ERR_BAD_KEY;
    std::uint32_t x = littleEndian ? value : Swap32(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((x >> (8 * i)) & 0xFF);
    return Put(key.components, valueName, {ValueType::Dword, bytes});
}

int WT_RegReadString(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                     std::string &buffer, std::size_t bufferSize, std::size_t *size)
{
    if (!ValidKey(root, key, valueName))
        return WT_REG_ERR_BAD_KEY;
    const Value *v = Find(key, valueName);
    if (!v)
        return WT_REG_ERR_NOT_FOUND;
    if (v->type != ValueType::Sz)
        return WT_REG_ERR_TYPE;
    if (size)
        *size = v->bytes.size();
    if (v->bytes.size() > bufferSize)
        return WT_REG_ERR_TOO_SMALL;
    buffer.assign(v->bytes, 0, v->bytes.size() - 1);
    return WT_REG_OK;
}

int WT_RegReadString(RegRoot root, const RegKeyPath &key, std::string_view valueName, char *buffer,
                     std::size_t bufferSize, std::size_t *size)
{
    std::string text;
    int status = WT_RegReadString(root, key, valueName, text, bufferSize, size);
    if (status == WT_REG_OK)
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    return status;
}

int WT_RegWriteString(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                      std::string_view text)
{
    if (!ValidKey(root, key, valueName))
        return WT_REG_ERR_BAD_KEY;
    std::string bytes(text);
    bytes += '\0';
    return Put(key.components, valueName, {ValueType::Sz, bytes});
}

int WT_RegReadBinary(RegRoot root, const RegKeyPath &key, std::string_view valueName, void *buffer,
                     std::size_t bufferSize, std::size_t *size)
{
    if (!ValidKey(root, key, valueName))
        return WT_REG_ERR_BAD_KEY;
    const Value *v = Find(key, valueName);
    if (!v)
        return WT_REG_ERR_NOT_FOUND;
    if (v->type != ValueType::Binary)
        return WT_REG_ERR_TYPE;
    if (size)
        *size = v->bytes.size();
    if (v->bytes.size() != bufferSize)
        return WT_REG_ERR_TYPE;
    if (bufferSize)
        std::memcpy(buffer, v->bytes.data(), bufferSize);
    return WT_REG_OK;
}

int WT_RegWriteBinary(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                      const void *data, std::size_t dataSize)
{
    if (!ValidKey(root, key, valueName) || (dataSize && !data))
        return WT_REG_ERR_BAD_KEY;
    std::string bytes =
        dataSize ? std::string(static_cast<const char *>(data), dataSize) : std::string();
    return Put(key.components, valueName, {ValueType::Binary, bytes});
}

unsigned long SettingsWriteCount()
{
    return g_writeCalls;
}

void SetSettingsTimeStampsForTesting(std::int64_t tickNs, std::int64_t unsettledNs)
{
    g_stampTickNs = tickNs;
    g_unsettledNs = unsettledNs;
    Forget(FileState::Unknown);
}

unsigned long SettingsFileReads()
{
    return g_fileReads;
}

unsigned long SettingsFileReplacements()
{
    return g_replacements;
}

RegWriteBatch::RegWriteBatch()
{
    ++g_batch.depth;
}

RegWriteBatch::~RegWriteBatch()
{
    try {
        Commit();
    } catch (...) {
        // Out of memory while storing: the values are lost, as a failed write's.
    }
}

int RegWriteBatch::Commit()
{
    if (!open_)
        return WT_REG_OK;
    open_ = false;
    if (--g_batch.depth > 0)
        return WT_REG_OK;  // the outer batch stores them
    Store pending = std::move(g_batch.pending);
    g_batch.pending.clear();
    if (pending.empty())
        return WT_REG_OK;
    return Replace(pending);
}
