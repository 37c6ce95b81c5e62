#pragma once
// Frees an open that waits on a FIFO, after a while, by opening the FIFO's writing end: that open
// then goes on, and the test fails instead of hanging. Freed() tells whether an open waited.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}
    ~FifoWatchdog()
    {
        done_ = true;
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;
    bool Freed() const { return freed_; }

private:
    void Run()
    {
        using namespace std::chrono_literals;
        for (int i = 0; i < 60 && !done_; ++i)
            std::this_thread::sleep_for(50ms);
        while (!done_) {
            // Opens only while a reader waits in its open.
            const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                freed_ = true;
                close(fd);
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    std::string path_;
    std::atomic<bool> done_{false}, freed_{false};
    std::thread thread_;
};
