// Opening a file by its path or else by its base name in the folders of a search path.
#include "projection/search_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

std::FILE *open_regular_file(const char *path, const char *mode)
{
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is then refused by
    // the same descriptor, so nothing can change between the test and the reading.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return nullptr;
    }
    std::FILE *fp = ::fdopen(fd, mode);
    if (fp == nullptr) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
    return fp;
}

std::FILE *search_path_fopen(std::string &path, const char *variable, const char *mode)
{
    if (std::FILE *fp = open_regular_file(path.c_str(), mode))
        return fp;
    if (variable == nullptr)
        return nullptr;
    const char *value = std::getenv(variable);
    if (value == nullptr)
        return nullptr;

    const std::string folders(value);
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    std::size_t pos = 0;
    while (true) {
        pos = folders.find_first_not_of(": ", pos);
        if (pos == std::string::npos)
            break;
        std::size_t stop = folders.find_first_of(": ", pos);
        if (stop == std::string::npos)
            stop = folders.size();
        path = folders.substr(pos, stop - pos) + "/" + base;
        if (std::FILE *fp = open_regular_file(path.c_str(), mode))
            return fp;
        pos = stop;
    }
    return nullptr;
}
