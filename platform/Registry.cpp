// Settings store backed by a text file; see Registry.h for the rules.
//
// This file: the store's file access. The file is found, read through one descriptor and kept
// with its identity; a write takes the lock, merges its values into what the file holds then
// and replaces the file atomically (a damaged one kept aside first); batches collect writes
// for one replacement. The file's text is read and written by RegistryFormat.cpp.

#include "platform/Registry.h"
#include "platform/RegistryFormat.h"
#include "platform/RegistryTesting.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tvregistry;

namespace {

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
// the same time stamp: its identity alone does not tell its content yet. A file system that
// keeps stamps finer than a millisecond takes them from the kernel's clock, which moves on at
// least every 10 ms; one that keeps whole milliseconds or coarser may keep them to a second
// or two (FAT: 2 s).
constexpr std::int64_t kFineUnsettledNs = 100'000'000;
std::int64_t g_coarseUnsettledNs = 2'000'000'000;

std::int64_t UnsettledFor(std::int64_t stamp)
{
    return stamp % 1'000'000 != 0 ? kFineUnsettledNs : g_coarseUnsettledNs;
}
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

// A byte buffer for the store file's text. Its pages are mapped in one go: taken one page
// fault at a time, the pages of a text of some megabytes cost more than reading it.
class Bytes {
public:
    Bytes() = default;
    explicit Bytes(std::size_t size) : size_(size)
    {
        if (size == 0)
            return;
        void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p != MAP_FAILED) {
            data_ = static_cast<char *>(p);
            mapped_ = true;
        } else {
            data_ = static_cast<char *>(std::malloc(size));
        }
        if (!data_)
            size_ = 0;
    }
    ~Bytes() { Release(); }
    Bytes(Bytes &&o) noexcept { *this = std::move(o); }
    Bytes &operator=(Bytes &&o) noexcept
    {
        if (this != &o) {
            Release();
            data_ = std::exchange(o.data_, nullptr);
            size_ = std::exchange(o.size_, 0);
            mapped_ = std::exchange(o.mapped_, false);
        }
        return *this;
    }
    Bytes(const Bytes &) = delete;
    Bytes &operator=(const Bytes &) = delete;

    bool ok(std::size_t wanted) const { return size_ == wanted; }
    char *data() { return data_; }
    const char *data() const { return data_; }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_ ? data_ : "", size_}; }

private:
    void Release()
    {
        if (mapped_)
            munmap(data_, size_);
        else
            std::free(data_);
        data_ = nullptr;
        size_ = 0;
        mapped_ = false;
    }
    char *data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

enum class FileState { Unknown, Missing, Unreadable, Loaded };

// The store file as this process last saw it.
struct StoreCache {
    std::string path;
    FileState state = FileState::Unknown;
    FileId id;
    bool settled = false;  // old enough that an unchanged identity means unchanged bytes
    Bytes text;            // the file's bytes (Loaded)
    Index index;           // every key that reads, its values parsed or not yet
    bool damaged = false;  // something in it did not read
    int readError = 0;     // why it could not be read (Unreadable)
};
StoreCache g_store;

unsigned long g_writeCalls = 0;
unsigned long g_fileReads = 0;
unsigned long g_replacements = 0;

void Forget(FileState state)
{
    g_store.state = state;
    g_store.index.clear();
    g_store.text = Bytes();
    g_store.damaged = false;
    g_store.settled = false;
    g_store.readError = 0;
}

// A store that exists but cannot be read: nothing of it is used and nothing is written to it.
// Said once a run on the error stream, since the user's settings are not the ones in use.
// `error` is why; 0 when the reason is that it is not a regular file (a FIFO, a device).
void Unreadable(const std::string &path, int error)
{
    Forget(FileState::Unreadable);
    g_store.readError = error;
    static bool said = false;
    if (said)
        return;
    said = true;
    std::fprintf(stderr,
                 "Tessaview: the settings file %s cannot be read (%s): the program runs on its "
                 "default settings and stores nothing in that file.\n",
                 path.c_str(), error ? std::strerror(error) : "it is not a regular file");
}

// Why a file that is not a regular file cannot serve as the store (see Unreadable).
int NotRegular(const struct stat &st)
{
    return S_ISDIR(st.st_mode) ? EISDIR : 0;
}

// Reads the file's bytes and its identity through one descriptor, so that the two agree.
bool ReadStoreFile(const std::string &path, Bytes &text, struct stat &st, int &error)
{
    // Without blocking: a FIFO put in the file's place since it was looked at would otherwise
    // hold the open until a writer comes, and a terminal would become the controlling one.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    if (fstat(fd, &st) != 0) {
        error = errno;
        close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = NotRegular(st);
        close(fd);
        return false;
    }
    ++g_fileReads;
    const std::size_t size = std::size_t(st.st_size);
    text = Bytes(size);
    bool ok = text.ok(size);
    std::size_t done = 0;
    while (ok && done < size) {
        ssize_t n = read(fd, text.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;  // an error, or the file got shorter than its size said
            break;
        }
        done += std::size_t(n);
    }
    error = ok ? 0 : EIO;
    close(fd);
    return ok;
}

// Brings the cache up to what the file holds now: a stat when the file is known and
// settled, a read when it changed or is not settled yet, a new index when its bytes changed.
void Refresh()
{
    const std::string path = SettingsFilePath();
    if (g_store.path != path) {
        g_store.path = path;
        Forget(FileState::Unknown);
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            Forget(FileState::Missing);
        else
            Unreadable(path, errno);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        Unreadable(path, NotRegular(st));  // never opened: a FIFO's open would wait for a writer
        return;
    }
    if (g_store.state == FileState::Loaded && g_store.settled && g_store.id == IdOf(st))
        return;

    const std::int64_t now = NowNs();
    Bytes text;
    int error = 0;
    if (!ReadStoreFile(path, text, st, error)) {
        if (error == ENOENT)
            Forget(FileState::Missing);
        else
            Unreadable(path, error);
        return;
    }
    const bool same = g_store.state == FileState::Loaded && g_store.text.view() == text.view();
    if (!same) {
        if (auto index = IndexSoundFile(text.view())) {
            g_store.index = std::move(*index);
            g_store.damaged = false;
        } else {
            Parsed parsed = Parse(text.view());
            g_store.index.clear();
            for (auto &[key, values] : parsed.store) {
                Section &section = g_store.index[key];
                section.values = std::move(values);
                section.parsed = true;
            }
            g_store.damaged = parsed.damaged;
        }
        g_store.text = std::move(text);
        g_store.state = FileState::Loaded;
    }
    g_store.id = IdOf(st);
    const std::int64_t modified = Stamp(st.st_mtim);
    g_store.settled = now - modified >= UnsettledFor(modified);
}

// A descriptor that closes itself.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd &&o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd &operator=(Fd &&o) noexcept
    {
        if (this != &o) {
            Reset();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Hands the descriptor over: it is no longer closed here.
    int Release() { return std::exchange(fd_, -1); }
    // Closes it now; false when the close reported an error.
    bool Close()
    {
        const bool closed = fd_ < 0 || close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    void Reset()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write replaces, reached through a descriptor of its folder: the lock, the
// temporary file and a damaged file kept aside are all made there by name, so no path longer
// than one link's text is ever handed to the kernel (a store whose lock or temporary file
// name would pass PATH_MAX is still written).
struct WriteTarget {
    Fd folder;                        // the folder of the file written
    std::string name;                 // the file's name in it
    std::string path;                 // the file's path, for messages
    bool exists = false;              // a regular file is there now
    mode_t mode = S_IRUSR | S_IWUSR;  // its permission bits, which the new file takes
};

// Finds the file that a write of the store `dir`/settings replaces: that file itself, or, when
// it is a symbolic link, the file the link names (through every further link), so that the link
// stays and its target takes the new values. The file need not exist. Returns 0, or why the
// file cannot be reached.
int FindWriteTarget(const std::string &dir, WriteTarget &t)
{
    t.folder = Fd(open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!t.folder.ok())
        return errno;
    t.name = "settings";
    t.path = dir + "/settings";
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (fstatat(t.folder.get(), t.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode))
                return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            t.exists = true;
            t.mode = st.st_mode & 0777;
            return 0;
        }
        // One byte more than the link held at lstat: a link made longer since fills it, and is
        // refused rather than followed cut short.
        std::string named(std::size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlinkat(t.folder.get(), t.name.c_str(), named.data(), named.size());
        if (n <= 0 || std::size_t(n) >= named.size())
            return n < 0 ? errno : EINVAL;
        named.resize(std::size_t(n));
        const std::size_t slash = named.rfind('/');
        std::string leaf = slash == std::string::npos ? named : named.substr(slash + 1);
        if (leaf.empty() || leaf == "." || leaf == "..")
            return EISDIR;
        if (slash != std::string::npos) {
            // Relative to the folder of the link; an absolute name ignores that folder.
            const std::string folder = slash == 0 ? "/" : named.substr(0, slash);
            Fd next(openat(t.folder.get(), folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!next.ok())
                return errno;
            t.folder = std::move(next);
        }
        t.path = named[0] == '/' ? named : FolderOf(t.path) + "/" + named;
        t.name = std::move(leaf);
    }
    return ELOOP;
}

// The folder `folder` (an O_PATH descriptor) opened for reading, for a listing or an fsync.
Fd OpenForReading(int folder)
{
    return Fd(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool WriteAll(int fd, std::string_view data)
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

// Keeps the damaged file `name` of `folder` under a name that does not exist yet, which
// `aside` receives; `moved` tells whether the file left its own name. A second name for the
// same file is made where the file system allows it, so the store's own name never goes
// missing for a reader; otherwise the file is moved. Returns 0 or why it could not be kept.
int KeepAside(int folder, const std::string &name, std::string &aside, bool &moved)
{
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    const std::string base = std::string("settings.corrupt-") + stamp;
    moved = false;
    for (int n = 0; n < 1000; ++n) {
        aside = n ? base + "-" + std::to_string(n) : base;
        if (linkat(folder, name.c_str(), folder, aside.c_str(), 0) == 0)
            return 0;
        if (errno == EEXIST)
            continue;
        if (errno == ENOENT) {
            aside.clear();
            return 0;  // gone meanwhile: nothing left to keep
        }
        const int linkError = errno;
        struct stat st;
        if (fstatat(folder, aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        if (renameat(folder, name.c_str(), folder, aside.c_str()) == 0) {
            moved = true;
            return 0;
        }
        return errno ? errno : linkError;
    }
    return EEXIST;
}

class LockFile {
public:
    // Takes the lock of the files of `folder`; error() is 0 once it is held.
    explicit LockFile(int folder)
    {
        fd_ = Fd(openat(folder, "settings.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (!fd_.ok()) {
            error_ = errno;
            return;
        }
        while (flock(fd_.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                fd_.Close();
                return;
            }
        }
    }
    int error() const { return error_; }

private:
    Fd fd_;  // closing it releases the lock
    int error_ = 0;
};

const char kTemporaryPrefix[] = "settings.tmp-";  // then six letters or digits
const char kTemporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Makes a new temporary file in `folder`, mode 0600, whose name `name` receives.
Fd MakeTemporary(int folder, std::string &name)
{
    static std::uint64_t mix = std::uint64_t(NowNs()) ^ (std::uint64_t(getpid()) << 32);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::uint64_t r = 0;
        if (getrandom(&r, sizeof r, GRND_NONBLOCK) != ssize_t(sizeof r)) {
            mix += 0x9E3779B97F4A7C15ull;  // splitmix64
            r = mix;
            r = (r ^ (r >> 30)) * 0xBF58476D1CE4E5B9ull;
            r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
            r ^= r >> 31;
        }
        name = kTemporaryPrefix;
        for (int i = 0; i < 6; ++i, r /= sizeof kTemporaryLetters - 1)
            name += kTemporaryLetters[r % (sizeof kTemporaryLetters - 1)];
        Fd fd(openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.ok() || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return Fd();
}

// Removes the temporary files that writes killed before their rename left in `folder`. Every
// write makes its temporary file beside the file it replaces, and renames or removes it while it
// holds the lock of that folder, so with that lock held, each one there is left over. Only
// regular files of this user whose name is the prefix and six letters or digits.
void RemoveLeftTemporaries(int folder)
{
    Fd listing = OpenForReading(folder);
    DIR *d = listing.ok() ? fdopendir(listing.get()) : nullptr;
    if (!d)
        return;
    listing.Release();  // closedir closes it
    const int fd = dirfd(d);
    const std::size_t prefix = sizeof kTemporaryPrefix - 1;
    while (const dirent *entry = readdir(d)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix + 6 || name.substr(0, prefix) != kTemporaryPrefix)
            continue;
        const std::string_view tail = name.substr(prefix);
        if (!std::all_of(tail.begin(), tail.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            }))
            continue;
        struct stat st;
        if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == geteuid())
            unlinkat(fd, entry->d_name, 0);
    }
    closedir(d);
}

// Says, once a run, that a write failed: what was being done, why, and what became of the file
// that was to be replaced.
void NotStored(const std::string &path, const char *doing, int error, const std::string &old)
{
    static bool said = false;
    if (said)
        return;
    said = true;
    std::fprintf(stderr,
                 "Tessaview: the settings could not be stored in %s (%s: %s): the changes made "
                 "to them are lost; %s.\n",
                 path.c_str(), doing, std::strerror(error), old.c_str());
}

// Says that a damaged store was kept aside and where.
void KeptAside(const std::string &path, const std::string &aside)
{
    std::fprintf(stderr,
                 "Tessaview: the settings file %s was damaged: it is kept as %s, and the values "
                 "that could be read from it are stored in the new one.\n",
                 path.c_str(), aside.c_str());
}

// Merges `changes` into the store file under the lock and replaces the file atomically, once.
// The keys that no change touches go out as the lines they were read from. A store that cannot
// be read is left as it is: nothing is written.
int Replace(const Store &changes)
{
    const std::string dir = StoreDir();
    const std::string path = dir + "/settings";
    Refresh();
    if (g_store.state == FileState::Unreadable)
        return WT_REG_ERR_IO;  // not even the lock file is made; Unreadable has said why
    const auto failed = [&](const std::string &file, bool exists, const char *doing, int error,
                            const std::string &keptAs = {}) {
        NotStored(file, doing, error,
                  !keptAs.empty() ? "the file there is kept as " + keptAs
                  : exists        ? std::string("the file there is left as it was")
                                  : std::string("no file is made there"));
        Forget(FileState::Unknown);
        return WT_REG_ERR_IO;
    };
    if (!MakeDirs(dir))
        return failed(path, false, "making its folder", errno);
    WriteTarget target;
    if (const int error = FindWriteTarget(dir, target))
        return failed(target.path.empty() ? path : target.path, true, "finding the file", error);
    // The lock, the temporary file and the sweep are all in the folder of the file written:
    // every store that leads to that file, through links or not, takes the same lock, and the
    // temporary files there are made and removed under it.
    const int folder = target.folder.get();
    LockFile lock(folder);
    if (lock.error())
        return failed(target.path, target.exists, "taking the lock beside it", lock.error());
    RemoveLeftTemporaries(folder);

    Refresh();  // under the lock: what another viewer stored last is in the file now
    if (g_store.state == FileState::Unreadable)
        return WT_REG_ERR_IO;
    const bool setAside = g_store.state == FileState::Loaded && g_store.damaged;
    if (g_store.state != FileState::Loaded)
        Forget(FileState::Unknown);
    // The cache takes the changes at once; until the new file stands it is marked unknown,
    // so that a failure below leaves the next read to look at the file again.
    g_store.state = FileState::Unknown;
    Index &index = g_store.index;
    const std::string_view old = g_store.text.view();
    for (const auto &[key, values] : changes) {
        Section &section = index[key];
        if (section.raw)
            ParseSection(section, old);
        section.raw = false;
        section.parsed = true;
        for (const auto &[name, value] : values)
            section.values.insert_or_assign(name, value);
    }

    // The new text: the header, each key's lines (copied, or written from its values), the
    // count. The raw keys' places in it are noted, to point them there once it stands.
    std::vector<std::string> rendered;
    std::vector<std::size_t> places;
    std::size_t size = sizeof kHeader, count = 0;  // the header and its newline
    for (const auto &[key, section] : index) {
        if (section.raw) {
            size += section.end - section.begin;
            count += section.count;
        } else {
            rendered.emplace_back();
            RenderSection(rendered.back(), key, section.values);
            size += rendered.back().size();
            count += section.values.size();
        }
    }
    const std::string endLine = EndLine(count);
    size += endLine.size();
    Bytes data(size);
    if (!data.ok(size))
        return failed(target.path, target.exists, "building its text", ENOMEM);
    char *out = data.data();
    const auto put = [&](std::string_view piece) {
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    };
    put(kHeader);
    put("\n");
    std::size_t next = 0;
    for (const auto &[key, section] : index) {
        if (section.raw) {
            places.push_back(std::size_t(out - data.data()));
            put(old.substr(section.begin, section.end - section.begin));
        } else {
            put(rendered[next++]);
        }
    }
    put(endLine);

    std::string tmp;
    Fd fd = MakeTemporary(folder, tmp);
    if (!fd.ok())
        return failed(target.path, target.exists, "making a temporary file beside it", errno);
    // The new file keeps the old one's permission bits (the temporary file's are 0600).
    if (target.exists && target.mode != (S_IRUSR | S_IWUSR))
        fchmod(fd.get(), target.mode);
    const char *doing = nullptr;
    int error = 0;
    std::string aside;
    bool moved = false;
    if (!WriteAll(fd.get(), data.view()) || fsync(fd.get()) != 0)
        doing = "writing its new text", error = errno;
    // Never replace what could not be read before it is kept.
    else if (setAside && (error = KeepAside(folder, target.name, aside, moved)) != 0)
        doing = "keeping the damaged file aside";
    else if (renameat(folder, tmp.c_str(), folder, target.name.c_str()) != 0)
        doing = "putting the new file in its place", error = errno;
    struct stat st;
    const bool known = !doing && fstat(fd.get(), &st) == 0;  // after the rename: its ctime
    if (!fd.Close() && !doing)
        doing = "writing its new text", error = errno;
    const std::string asidePath = FolderOf(target.path) + "/" + aside;
    if (doing) {
        unlinkat(folder, tmp.c_str(), 0);
        if (!aside.empty() && !moved)
            unlinkat(folder, aside.c_str(), 0);  // the damaged file is still in its place
        return failed(target.path, target.exists, doing, error, moved ? asidePath : "");
    }
    if (Fd sync = OpenForReading(folder); sync.ok())
        fsync(sync.get());
    if (!aside.empty())
        KeptAside(target.path, asidePath);
    ++g_replacements;
    if (!known) {
        Forget(FileState::Unknown);
        return WT_REG_OK;
    }
    next = 0;
    for (auto &[key, section] : index) {
        if (section.raw) {
            const std::size_t length = section.end - section.begin;
            section.begin = places[next++];
            section.end = section.begin + length;
        }
    }
    g_store.text = std::move(data);
    g_store.state = FileState::Loaded;
    g_store.id = IdOf(st);
    g_store.damaged = false;
    g_store.settled = false;  // just written: its time stamp is the present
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
        g_batch.pending[key].insert_or_assign(std::string(name), std::move(value));
        return WT_REG_OK;
    }
    Store one;
    one[key].insert_or_assign(std::string(name), std::move(value));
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

const Value *FindIn(const Values &values, std::string_view name)
{
    auto v = values.find(name);
    return v == values.end() ? nullptr : &v->second;
}

// Finds a value for a read: the batch's own writes first, then the file as it is now;
// nullptr when the key or value is missing.
const Value *Find(const RegKeyPath &key, std::string_view name)
{
    if (auto k = g_batch.pending.find(key.components); k != g_batch.pending.end())
        if (const Value *v = FindIn(k->second, name))
            return v;
    Refresh();
    if (g_store.state != FileState::Loaded)
        return nullptr;
    auto k = g_store.index.find(key.components);
    if (k == g_store.index.end())
        return nullptr;
    if (!k->second.parsed)
        ParseSection(k->second, g_store.text.view());
    return FindIn(k->second.values, name);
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
    g_coarseUnsettledNs = unsettledNs;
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
