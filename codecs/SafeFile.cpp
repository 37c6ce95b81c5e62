// Writing through a temporary file beside the target, which replaces it only when complete.
#include "codecs/SafeFile.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary file untouched for this long cannot be one that a save is writing now.
constexpr time_t StaleAfterSeconds = 60;

// The longest file name (one path component) that Linux file systems take, in bytes.
constexpr std::size_t NameLimit = 255;
// The most that ".tmp<pid>.<count>" adds to it: two numbers of up to 10 digits.
constexpr std::size_t SuffixLimit = 4 + 10 + 1 + 10;

// What a temporary file's name starts with before its "<pid>.<count>": the target's own name and
// ".tmp", the name cut so that the whole always fits the name limit, however long the target's
// name is. The cut falls before a character, never inside one of its UTF-8 bytes.
std::string TemporaryPrefix(const std::string &name)
{
    std::size_t keep = name.size();
    if (keep + SuffixLimit > NameLimit) {
        keep = NameLimit - SuffixLimit;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return name.substr(0, keep) + ".tmp";
}

// The process id in a temporary file's name after "<name>.tmp": "<pid>.<count>", both decimal;
// 0 when the rest of the name is not of that form.
long PidOfTemporaryName(const char *rest)
{
    long pid = 0;
    const char *p = rest;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (p - rest >= 10)
            return 0;
        pid = pid * 10 + (*p - '0');
    }
    if (p == rest || *p != '.')
        return 0;
    const char *count = ++p;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (p - count >= 10)
            return 0;
    return p != count && *p == '\0' ? pid : 0;
}

// A path split at its last slash: the folder it names ("." without a slash) and the name in it
// (empty for a path that names a folder).
struct PathParts {
    std::string folder;
    const char *name;
};

PathParts SplitPath(const char *path)
{
    const char *slash = strrchr(path, '/');
    return {!slash          ? "."
            : slash == path ? "/"
                            : std::string(path, slash),
            slash ? slash + 1 : path};
}

void RemoveStaleFiles(const PathParts &parts)
{
    const char *name = parts.name;
    const std::string &folder = parts.folder;
    if (!*name)
        return;  // a path that names a folder
    const std::string prefix = TemporaryPrefix(name);
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    const int fd = dirfd(dir);
    const time_t now = time(nullptr);
    while (const dirent *entry = readdir(dir)) {
        if (strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const long pid = PidOfTemporaryName(entry->d_name + prefix.size());
        // Only a process that is gone leaves its file for good; a live one (ours included)
        // may be writing it, and one we may not signal is live too.
        if (pid <= 0 || pid > INT32_MAX || pid == static_cast<long>(getpid()))
            continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st;
        if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != geteuid() || now - st.st_mtime < StaleAfterSeconds)
            continue;
        unlinkat(fd, entry->d_name, 0);
    }
    closedir(dir);
}

}  // namespace

void RemoveStalePendingFiles(const char *path)
{
    if (path && *path)
        RemoveStaleFiles(SplitPath(path));
}

PendingFile OpenPendingFile(const char *path)
{
    PendingFile file{nullptr, nullptr};
    if (!path || !*path)
        return file;
    const PathParts parts = SplitPath(path);
    RemoveStaleFiles(parts);
    static unsigned counter = 0;
    const char *name = parts.name;
    const std::string start = std::string(path, name) + TemporaryPrefix(name);
    size_t size = start.size() + SuffixLimit;
    char *tmp = static_cast<char *>(malloc(size));
    if (!tmp)
        return file;
    // O_EXCL makes the name ours alone; the mode goes through the umask like fopen's.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
        snprintf(tmp, size, "%s%ld.%u", start.c_str(), static_cast<long>(getpid()), counter++);
        fd = open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        free(tmp);
        return file;
    }
    FILE *fp = fdopen(fd, "wb");
    if (!fp) {
        close(fd);
        unlink(tmp);
        free(tmp);
        return file;
    }
    file.fp = fp;
    file.tmpPath = tmp;
    return file;
}

int CommitPendingFile(PendingFile *file, const char *path)
{
    int failed = 0;
    if (!file->fp)
        failed = 1;
    else {
        if (fflush(file->fp) != 0 || ferror(file->fp))
            failed = 1;
        if (fclose(file->fp) != 0)
            failed = 1;
    }
    file->fp = nullptr;
    if (file->tmpPath) {
        if (!failed && rename(file->tmpPath, path) != 0)
            failed = 1;
        if (failed)
            unlink(file->tmpPath);
        free(file->tmpPath);
        file->tmpPath = nullptr;
    } else {
        failed = 1;
    }
    return failed;
}

void AbandonPendingFile(PendingFile *file)
{
    if (file->fp)
        fclose(file->fp);
    file->fp = nullptr;
    if (file->tmpPath) {
        unlink(file->tmpPath);
        free(file->tmpPath);
        file->tmpPath = nullptr;
    }
}
