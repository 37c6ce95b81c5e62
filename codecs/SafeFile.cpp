#include "codecs/SafeFile.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PendingFile OpenPendingFile(const char *path)
{
    PendingFile file{nullptr, nullptr};
    if (!path || !*path) return file;
    static const char suffix[] = ".tmpXXXXXX";
    size_t len = strlen(path);
    char *tmp = static_cast<char *>(malloc(len + sizeof suffix));
    if (!tmp) return file;
    memcpy(tmp, path, len);
    memcpy(tmp + len, suffix, sizeof suffix);
    int fd = mkstemp(tmp);
    if (fd < 0) {
        free(tmp);
        return file;
    }
    // mkstemp makes the file private; give it the mode a plain fopen would have.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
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
    if (!file->fp) failed = 1;
    else {
        if (fflush(file->fp) != 0 || ferror(file->fp)) failed = 1;
        if (fclose(file->fp) != 0) failed = 1;
    }
    file->fp = nullptr;
    if (file->tmpPath) {
        if (!failed && rename(file->tmpPath, path) != 0) failed = 1;
        if (failed) unlink(file->tmpPath);
        free(file->tmpPath);
        file->tmpPath = nullptr;
    } else {
        failed = 1;
    }
    return failed;
}

void AbandonPendingFile(PendingFile *file)
{
    if (file->fp) fclose(file->fp);
    file->fp = nullptr;
    if (file->tmpPath) {
        unlink(file->tmpPath);
        free(file->tmpPath);
        file->tmpPath = nullptr;
    }
}
