// The big-file benchmarks' shared start-up, description and page dropping.

#include "bench/BigFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/Callbacks.h"
#include "codecs/Png.h"
#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "platform/UserInterface.h"
#include "platform/testing/InertCallbacks.h"
#include "resources/Panels.h"

namespace {

// Pages of the open file resident in the page cache.
long long CachedPages(int fd, off_t size)
{
    // An empty file has no pages, and a zero-length mapping would fail.
    if (size == 0)
        return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    long long cached = 0;
    // In windows of 1 GiB, so that the residency vector stays small.
    constexpr off_t Window = off_t{1} << 30;
    // One byte per page of a window: with 4096-byte pages that is 262,144 bytes, reused for every
    // window.
    std::vector<unsigned char> resident(static_cast<size_t>(Window / page));
    for (off_t at = 0; at < size; at += Window) {
        const size_t length = static_cast<size_t>(std::min<off_t>(Window, size - at));
        // Each offset is a multiple of 1 GiB, so it is page-aligned as mmap needs.
        void *map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, at);
        if (map == MAP_FAILED)
            return -1;
        const int failed = ::mincore(map, length, resident.data());
        ::munmap(map, length);
        if (failed != 0)
            return -1;
        // A window's tail is rounded up to whole pages: 5000 bytes with 4096-byte pages is 2
        // entries.
        const size_t pages = (length + static_cast<size_t>(page) - 1) / static_cast<size_t>(page);
        // mincore sets the low bit of a page's byte when the page is resident.
        for (size_t k = 0; k < pages; ++k)
            cached += resident[k] & 1;
    }
    return cached;
}

}  // namespace

// Returns the number of pages still cached after the advice, or -1 when the open, the stat or the
// count fails.
long long DropCachedPages(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    long long left = -1;
    if (::fstat(fd, &st) == 0) {
        ::fdatasync(fd);  // dirty pages cannot be dropped
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        left = CachedPages(fd, st.st_size);
    }
    ::close(fd);
    return left;
}

// Only a count of exactly 0 passes; a positive count or -1 is reported on stderr.
bool DropCachedPagesForColdRun(const char *path)
{
    const long long left = DropCachedPages(path);
    if (left != 0)
        std::fprintf(stderr, "%s: %lld pages stay cached\n", path, left);
    return left == 0;
}

// On a known key with a value after it, i is moved onto the value, so the caller's loop steps past
// both. For example, "--width 640" sets width to 640 and "--swapped 1" sets swapped to 1. An
// unknown key, or a key that ends the line, leaves i as it was and returns false.
bool TakeDescriptionOption(int argc, char **argv, int &i, BenchDescription &d)
{
    const std::string key = argv[i];
    long *slot = key == "--mode"     ? &d.mode
                 : key == "--width"  ? &d.width
                 : key == "--height" ? &d.height
                 : key == "--header" ? &d.header
                                     : nullptr;
    int *flag = key == "--swapped"  ? &d.swapped
                : key == "--signed" ? &d.sign
                : key == "--scaled" ? &d.scaled
                                    : nullptr;
    if ((!slot && !flag) || i + 1 >= argc)
        return false;
    const long v = std::strtol(argv[++i], nullptr, 10);
    if (slot)
        *slot = v;
    else
        *flag = v != 0;
    return true;
}

// The sizes are capped at 32 bits because OpenDescribedFile narrows them to uint32_t.
bool ValidDescription(const BenchDescription &d)
{
    return (d.mode == 8 || d.mode == 16) && d.width > 0 && d.height > 0 && d.header >= 0
           && d.width <= 0xFFFFFFFFl && d.height <= 0xFFFFFFFFl && d.header <= 0xFFFFFFFFl;
}

// The callback names are registered before any panel loads, and the menu bar is taken from the
// control panel only after all panels are loaded.
bool StartOffscreenProgram(const char *argv0)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char *args[] = {const_cast<char *>(argv0), nullptr};
    if (!InitCVIRTEEx(nullptr, args, nullptr)) {
        std::fprintf(stderr, "the platform did not start\n");
        return false;
    }
    for (const CallbackTable &table : TessaviewCallbackTables()) {
        for (std::size_t k = 0; k < table.count; ++k)
            RegisterInertCallback(table.rows[k].name);
    }
    for (const PanelSlot &p : PanelLoadOrder) {
        *p.handle = LoadPanel(0, "Tessaview.uir", p.resource);
        if (*p.handle <= 0) {
            std::fprintf(stderr, "panel %d of Tessaview.uir did not load\n", p.resource);
            return false;
        }
    }
    Menu = GetPanelMenuBar(PnlCtrl);
    return true;
}

bool OpenDescribedFile(const char *path, const BenchDescription &d)
{
    if (OpenRawFile(path) != 0) {
        std::perror(path);
        return false;
    }
    const std::string p = path;
    // With no '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole path is the name.
    FileName = p.substr(p.find_last_of('/') + 1);
    ApplyPixelMode(d.mode == 16 ? PixGrey16 : PixGrey8);
    Width = static_cast<uint32_t>(d.width);
    Height = static_cast<uint32_t>(d.height);
    Skip = static_cast<uint32_t>(d.header);
    // Byte swapping applies only to 16-bit samples, whatever the option says.
    Swapped = d.mode == 16 && d.swapped;
    Signed = d.sign;
    UseScaling = d.scaled;
    // The total size is worked out from the fields just set, before the check that the description
    // fits the file.
    GetTotSize();
    if (!DescriptionFitsFile()) {
        std::fprintf(stderr, "%s: the description reads past the end of the file\n", path);
        return false;
    }
    return true;
}

bool SavePicture(int panel, int control, const std::string &path)
{
    // The program's PNG settings as they stand before the options dialog changes them.
    Png_SetParameters(0.45455, 0, 28.0, 6, 1);
    if (Png_SavePanelControlToFile(panel, control, path.c_str()) == 0)
        return true;
    std::fprintf(stderr, "%s: the picture was not written\n", path.c_str());
    return false;
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

unsigned long long ByteSum(const unsigned char *bytes, size_t n)
{
    unsigned long long sum = 0;
    for (size_t k = 0; k < n; ++k)
        sum += bytes[k];
    return sum;
}

// getrusage reports ru_maxrss in kibibytes on Linux.
long PeakKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
