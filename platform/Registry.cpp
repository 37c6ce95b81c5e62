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

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
using Store = std::map<Key, std::map<std::string, Value>>;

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

std::optional<Store> Parse(const std::string &text)
{
    Store store;
    std::size_t pos = 0;
    auto nextLine = [&](std::string_view &line) {
        if (pos >= text.size())
            return false;
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            return false;  // every line, the last included, ends with a newline
        line = std::string_view(text).substr(pos, nl - pos);
        pos = nl + 1;
        return true;
    };

    std::string_view line;
    if (!nextLine(line) || line != kHeader)
        return std::nullopt;

    std::map<std::string, Value> *current = nullptr;
    std::size_t count = 0;
    while (nextLine(line)) {
        if (line.starts_with("end ")) {
            std::string_view n = line.substr(4);
            if (n.empty() || n.size() > 9)
                return std::nullopt;
            std::size_t declared = 0;
            for (char c : n) {
                if (c < '0' || c > '9')
                    return std::nullopt;
                declared = declared * 10 + std::size_t(c - '0');
            }
            if (declared != count || pos != text.size())
                return std::nullopt;
            for (const auto &[k, values] : store)
                if (values.empty())
                    return std::nullopt;
            return store;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            auto key = ParseKey(line.substr(1, line.size() - 2));
            if (!key || store.count(*key))
                return std::nullopt;
            current = &store[*key];
            continue;
        }
        if (!current)
            return std::nullopt;
        std::size_t sp1 = line.find(' ');
        if (sp1 == std::string_view::npos)
            return std::nullopt;
        std::size_t sp2 = line.find(' ', sp1 + 1);
        if (sp2 == std::string_view::npos)
            return std::nullopt;
        std::string_view type = line.substr(0, sp1);
        auto name = Unescape(line.substr(sp1 + 1, sp2 - sp1 - 1));
        std::string_view data = line.substr(sp2 + 1);
        if (!name || name->empty() || current->count(*name))
            return std::nullopt;
        Value v;
        if (type == "dword") {
            auto b = ParseDword(data);
            if (!b)
                return std::nullopt;
            v = {ValueType::Dword, *b};
        } else if (type == "sz") {
            if (data.size() < 2 || data.front() != '"' || data.back() != '"')
                return std::nullopt;
            std::string_view inner = data.substr(1, data.size() - 2);
            if (inner.find('"') != std::string_view::npos)
                return std::nullopt;
            auto t = Unescape(inner);
            if (!t)
                return std::nullopt;
            v = {ValueType::Sz, *t + '\0'};
        } else if (type == "binary") {
            auto b = ParseHexBytes(data);
            if (!b)
                return std::nullopt;
            v = {ValueType::Binary, *b};
        } else {
            return std::nullopt;
        }
        (*current)[*name] = std::move(v);
        ++count;
    }
    return std::nullopt;  // no end line: the file was cut short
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
                out += "dword " + Escape(name, kNameExtra) + " 0x";
                for (int s = 28; s >= 0; s -= 4)
                    out += kHex[(x >> s) & 15];
                break;
            }
            case ValueType::Sz:
                out += "sz " + Escape(name, kNameExtra) + " \""
                       + Escape(std::string_view(v.bytes).substr(0, v.bytes.size() - 1), kTextExtra)
                       + '"';
                break;
            case ValueType::Binary:
                out += "binary " + Escape(name, kNameExtra) + ' ';
                if (v.bytes.empty())
                    out += '-';
                for (unsigned char c : v.bytes) {
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                }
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

enum class LoadResult { Ok, Missing, Bad };

LoadResult ReadWholeFile(const std::string &path, std::string &text)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? LoadResult::Missing : LoadResult::Bad;
    text.clear();
    char buf[65536];
    while (true) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            close(fd);
            return LoadResult::Bad;
        }
        if (n == 0)
            break;
        text.append(buf, std::size_t(n));
    }
    close(fd);
    return LoadResult::Ok;
}

// The last file parsed and its bytes: a series of reads re-reads the file (cheap) but
// parses it only when its bytes changed.
struct ParsedCache {
    std::string path;
    std::string text;
    bool valid = false;
    Store store;
};
ParsedCache g_cache;

// Loads the store file into the cache; the result says whether it holds a sound store.
LoadResult LoadCached()
{
    const std::string path = SettingsFilePath();
    std::string text;
    LoadResult r = ReadWholeFile(path, text);
    if (r != LoadResult::Ok)
        return r;
    if (g_cache.valid && g_cache.path == path && g_cache.text == text)
        return LoadResult::Ok;
    auto parsed = Parse(text);
    g_cache.valid = false;
    if (!parsed)
        return LoadResult::Bad;
    g_cache.path = path;
    g_cache.text = std::move(text);
    g_cache.store = std::move(*parsed);
    g_cache.valid = true;
    return LoadResult::Ok;
}

LoadResult Load(Store &store)
{
    LoadResult r = LoadCached();
    if (r == LoadResult::Ok)
        store = g_cache.store;
    return r;
}

// The store as the reads see it: empty when the file is missing or unsound.
const Store &ReadView()
{
    static const Store empty;
    return LoadCached() == LoadResult::Ok ? g_cache.store : empty;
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

// Moves an unreadable store aside under a name that does not exist yet.
bool KeepAside(const std::string &dir, const std::string &path)
{
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    std::string base = dir + "/settings.corrupt-" + stamp;
    for (int n = 0; n < 1000; ++n) {
        std::string target = n ? base + "-" + std::to_string(n) : base;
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

// Merges one value into the store file under the lock and replaces the file atomically.
unsigned long WriteCalls = 0;

int Put(const Key &key, const std::string &name, Value value)
{
    ++WriteCalls;
    const std::string dir = StoreDir();
    const std::string path = dir + "/settings";
    if (!MakeDirs(dir))
        return WT_REG_ERR_IO;
    LockFile lock(dir);
    if (!lock.ok())
        return WT_REG_ERR_IO;

    Store store;
    if (Load(store) == LoadResult::Bad) {
        store.clear();
        if (!KeepAside(dir, path))
            return WT_REG_ERR_IO;  // never overwrite what we could not read
    }
    store[key][name] = std::move(value);
    const std::string data = Serialize(store);

    std::string tmp = dir + "/settings.tmp-XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        return WT_REG_ERR_IO;
    bool ok = WriteAll(fd, data) && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        return WT_REG_ERR_IO;
    }
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    g_cache.path = path;
    g_cache.text = data;
    g_cache.store = std::move(store);
    g_cache.valid = true;
    return WT_REG_OK;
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

// Finds a value for a read; nullptr when the key or value is missing or the store
// cannot be read.
const Value *Find(const Store &store, const RegKeyPath &key, std::string_view name)
{
    auto k = store.find(key.components);
    if (k == store.end())
        return nullptr;
    auto v = k->second.find(std::string(name));
    return v == k->second.end() ? nullptr : &v->second;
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
    const Value *v = Find(ReadView(), key, valueName);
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
    return Put(key.components, std::string(valueName), {ValueType::Dword, bytes});
}

int WT_RegReadString(RegRoot root, const RegKeyPath &key, std::string_view valueName,
                     std::string &buffer, std::size_t bufferSize, std::size_t *size)
{
    if (!ValidKey(root, key, valueName))
        return WT_REG_ERR_BAD_KEY;
    const Value *v = Find(ReadView(), key, valueName);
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
    return Put(key.components, std::string(valueName), {ValueType::Sz, bytes});
}

int WT_RegReadBinary(RegRoot root, const RegKeyPath &key, std::string_view valueName, void *buffer,
                     std::size_t bufferSize, std::size_t *size)
{
    if (!ValidKey(root, key, valueName))
        return WT_REG_ERR_BAD_KEY;
    const Value *v = Find(ReadView(), key, valueName);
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
    return Put(key.components, std::string(valueName), {ValueType::Binary, bytes});
}

unsigned long SettingsWriteCount()
{
    return WriteCalls;
}
