#pragma once
// Reading ahead of a reader that goes down the file: a thread of its own reads the stretches
// posted to it, in the order posted, about a MiB at a time into a buffer of its own, so that the
// reader finds their bytes in the page cache by the time it comes to them. The cache is filled
// as by any plain sequential read (in the large pieces the file system keeps), which a hint to
// the system to fetch the bytes does not give: pages filled by a hint cost more to map later.
//
// The thread starts at the first stretch posted (a reading from the cache posts none) and stops
// with the object: stretches not yet begun are dropped, the one being read ends at its next
// piece. Without a thread (none could be started) posting does nothing.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class ReadAhead {
public:
    // Reads ahead in the file open on descriptor fd, which must stay open for the object's life.
    explicit ReadAhead(int fd) : fd_(fd) {}
    ~ReadAhead();
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    // Asks for the bytes from .. to of the file to be read ahead.
    void Post(uint64_t from, uint64_t to);

    // The bytes read ahead so far, for tests.
    uint64_t BytesRead();
    // The first stretches begun (from, to), in the order begun (up to 64 of them), for tests.
    std::vector<std::pair<uint64_t, uint64_t>> StretchesBegun();

private:
    void Run();

    int fd_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::pair<uint64_t, uint64_t>> stretches_;
    bool stop_ = false;
    bool failed_ = false;
    uint64_t read_ = 0;
    std::vector<std::pair<uint64_t, uint64_t>> begun_;
    std::vector<unsigned char> buffer_;
    std::thread thread_;
};
