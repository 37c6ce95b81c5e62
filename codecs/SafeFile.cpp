// Writing through a temporary file beside the target, which replaces it only when complete.
#include "codecs/SafeFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

PendingFile OpenPendingFile(const char *path)
{
    PendingFile file{nullptr, nullptr};
    if (!path || !*path)
        return file;
    static unsigned counter = 0;
    size_t size = strlen(path) + 40;
    char *tmp = static_cast<char *>(malloc(size));
    if (!tmp)
        return file;
    // O_EXCL makes the name ours alone; the mode goes through the umask like fopen's.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
        snprintf(tmp, size, "%s.tmp%ld.%u", path, static_cast<long>(getpid()), counter++);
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
