// Reading ahead of a reader that goes down the file, on a thread of its own.
#include "engine/ReadAhead.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace {

// Bytes read at a time: the size of the reader's own reads.
constexpr size_t PieceBytes = size_t{1} << 20;

// The stretches begun that are kept for tests to read.
constexpr size_t BegunKept = 64;

}  // namespace

ReadAhead::~ReadAhead()
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
        stretches_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ReadAhead::Post(uint64_t from, uint64_t to)
{
    constexpr uint64_t most = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
    if (fd_ < 0 || to <= from || from >= most)
        return;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (failed_)
            return;
        stretches_.emplace_back(from, std::min(to, most));
        if (!thread_.joinable()) {
            try {
                buffer_.resize(PieceBytes);
                thread_ = std::thread(&ReadAhead::Run, this);
            } catch (const std::exception &) {
                // No thread (or no buffer for it): the reader reads without help.
                failed_ = true;
                stretches_.clear();
                return;
            }
        }
    }
    wake_.notify_one();
}

uint64_t ReadAhead::BytesRead()
{
    const std::lock_guard<std::mutex> hold(lock_);
    return read_;
}

std::vector<std::pair<uint64_t, uint64_t>> ReadAhead::StretchesBegun()
{
    const std::lock_guard<std::mutex> hold(lock_);
    return begun_;
}

void ReadAhead::Run()
{
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return stop_ || !stretches_.empty(); });
        if (stop_)
            return;
        auto [at, to] = stretches_.front();
        stretches_.pop_front();
        if (begun_.size() < BegunKept)
            begun_.emplace_back(at, to);
        while (at < to && !stop_) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(PieceBytes, to - at));
            hold.unlock();
            const ssize_t got = ::pread(fd_, buffer_.data(), n, static_cast<off_t>(at));
            hold.lock();
            if (got <= 0)
                break;  // the end of the file, or a read the reader will meet itself
            at += static_cast<uint64_t>(got);
            read_ += static_cast<uint64_t>(got);
        }
    }
}
