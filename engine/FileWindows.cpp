// Windows of the open raw file mapped into memory, guarded against the file shrinking under them.
#include "engine/FileWindows.h"

#include <algorithm>
#include <csetjmp>
#include <csignal>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Geometry.h"

FileWindowCounts WindowCounts;

namespace {

struct Windows {
    bool active = false;
    bool guarded = false;
    uint64_t fileBytes = 0;  // the file's size when the windows began
    uint64_t page = 4096;
    const unsigned char *base = nullptr;  // the window, mapped from file offset from
    size_t length = 0;
    uint64_t from = 0;
    struct sigaction previous {};
};
Windows W;

// The window's addresses, as the fault handler sees them.
volatile uintptr_t FaultLow = 0, FaultHigh = 0;
// Set on the reading thread while a step runs: a fault inside the window then ends the step.
thread_local volatile sig_atomic_t Armed = 0;
sigjmp_buf StepEnd;

void OnBusError(int signal, siginfo_t *info, void *context)
{
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    if (Armed && at >= FaultLow && at < FaultHigh) {
        Armed = 0;
        siglongjmp(StepEnd, 1);
    }
    // Not a page of the window: handled as it was before the windows began. A fault returned
    // from happens again at once, under the handling restored here.
    if ((W.previous.sa_flags & SA_SIGINFO) && W.previous.sa_sigaction) {
        W.previous.sa_sigaction(signal, info, context);
        return;
    }
    ::sigaction(SIGBUS, &W.previous, nullptr);
}

void Unmap()
{
    if (W.base)
        ::munmap(const_cast<unsigned char *>(W.base), W.length);
    W.base = nullptr;
    W.length = 0;
    FaultLow = 0;
    FaultHigh = 0;
}

void Stop()
{
    Unmap();
    W.active = false;
}

}  // namespace

bool BeginFileWindows()
{
    EndFileWindows();
    if (FileHandle < 0 || RawPositionedRead != SystemPositionedRead || sizeof(void *) < 8)
        return false;
    struct stat st {};
    if (::fstat(FileHandle, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return false;
    const long page = ::sysconf(_SC_PAGESIZE);
    W.page = page > 0 ? static_cast<uint64_t>(page) : 4096u;
    W.fileBytes = static_cast<uint64_t>(st.st_size);
    struct sigaction handler {};
    handler.sa_sigaction = OnBusError;
    handler.sa_flags = SA_SIGINFO;
    sigemptyset(&handler.sa_mask);
    if (::sigaction(SIGBUS, &handler, &W.previous) != 0)
        return false;
    W.guarded = true;
    W.active = true;
    return true;
}

const unsigned char *FindInFileWindow(uint64_t position, size_t count)
{
    if (!W.active || count == 0 || position > W.fileBytes || count > W.fileBytes - position)
        return nullptr;
    if (W.base && position >= W.from && position + count <= W.from + W.length) {
        WindowCounts.bytes += count;
        return W.base + (position - W.from);
    }
    // A new window holding the bytes: from them on, or, travelling towards the start of the
    // file, up to their end.
    uint64_t from = position, to = position + count;
    if (count < WindowBytes) {
        if (W.base && position < W.from)
            from = to > WindowBytes ? to - WindowBytes : 0;
        else
            to = std::min<uint64_t>(W.fileBytes, position + WindowBytes);
    }
    from -= from % W.page;
    Unmap();
    void *map = ::mmap(nullptr, static_cast<size_t>(to - from), PROT_READ, MAP_SHARED, FileHandle,
                       static_cast<off_t>(from));
    if (map == MAP_FAILED) {
        Stop();
        return nullptr;
    }
    W.base = static_cast<const unsigned char *>(map);
    W.length = static_cast<size_t>(to - from);
    W.from = from;
    FaultLow = reinterpret_cast<uintptr_t>(W.base);
    FaultHigh = FaultLow + W.length;
    ++WindowCounts.windows;
    WindowCounts.bytes += count;
    return W.base + (position - from);
}

bool RunMappedStep(void (*step)(void *data), void *data)
{
    if (sigsetjmp(StepEnd, 1) != 0) {
        ++WindowCounts.faults;
        Stop();
        return false;
    }
    Armed = 1;
    try {
        step(data);
    } catch (...) {
        Armed = 0;
        throw;
    }
    Armed = 0;
    return true;
}

void EndFileWindows()
{
    Armed = 0;
    Stop();
    if (W.guarded)
        ::sigaction(SIGBUS, &W.previous, nullptr);
    W.guarded = false;
}
