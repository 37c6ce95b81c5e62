// Files by their path.

#include "engine/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Geometry.h"

// The folder is the path's parent part: "/data/a.raw" gives "/data", while "a.raw" has none and
// gives "".
std::string PathFolder(const std::string &path)
{
    return std::filesystem::path(path).parent_path().string();
}

std::string BareName(const std::string &path, std::size_t limit)
{
    // The last part is cut after it is taken, so a path ending in a separator yields an empty name
    // before any cut.
    return CutText(std::filesystem::path(path).filename().string(), limit);
}

namespace {

// Closes the descriptor on the way out.
struct Descriptor {
    int fd;
    // Closes the file on every return of ReadSmallFile, the early refusals included.
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

SmallFileRead ReadSmallFile(const std::string &path, const SmallFileRule &rule, std::string &text)
{
    uint64_t size = 0;
    // OpenReadOnly already refuses anything but a regular file or a block device, and gives the
    // size the file system reports.
    const Descriptor file{OpenReadOnly(path.c_str(), &size)};
    if (file.fd < 0)
        return SmallFileRead::CannotRead;
    struct stat st {};
    // Without devicesToo, a block device that OpenReadOnly let through is refused here.
    if (!rule.devicesToo && (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)))
        return SmallFileRead::CannotRead;
    // The reported size is only a first check: a file that grows later is caught by the read loop.
    if (rule.refuseLarger && size > rule.bound)
        return SmallFileRead::TooLarge;

    text.clear();
    text.reserve(static_cast<std::size_t>(std::min<uint64_t>(size, rule.bound)));
    // One byte past the bound tells a file that grew past it while it was read.
    const std::size_t most = rule.refuseLarger ? rule.bound + 1 : rule.bound;
    char buffer[65536];
    // With bound 1000 and refuseLarger, up to 1001 bytes are read and a 1001st byte means
    // TooLarge; without it the loop stops at 1000, keeping the first bound bytes.
    while (text.size() < most) {
        const std::size_t want = std::min(sizeof buffer, most - text.size());
        const ssize_t n = ::read(file.fd, buffer, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SmallFileRead::CannotRead;
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // This can only be true with refuseLarger, since otherwise the loop never goes past bound.
    if (text.size() > rule.bound) {
        text.clear();
        return SmallFileRead::TooLarge;
    }
    return SmallFileRead::Read;
}
