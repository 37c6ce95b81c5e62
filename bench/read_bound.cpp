// The positioned-read bound of a whole-file view build: the file read from start to end with
// plain positioned reads into one reused buffer of the size the mean path reads at a time, and
// nothing done with the bytes but touching one per page (so that no read is left out).
//
//   tv_read_bound FILE [--buffer BYTES]      (default 1 MiB)
//
// Prints the seconds, the bytes read and the rate.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--buffer") == 0)) {
        std::fprintf(stderr, "usage: tv_read_bound FILE [--buffer BYTES]\n");
        return 2;
    }
    const long long size = argc == 4 ? std::atoll(argv[3]) : (1ll << 20);
    if (size <= 0) {
        std::fprintf(stderr, "tv_read_bound: no buffer of %s bytes\n", argv[3]);
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<unsigned char> buffer(static_cast<size_t>(size));
    const auto start = std::chrono::steady_clock::now();
    unsigned long long total = 0;
    unsigned sum = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(total));
        if (got < 0) {
            std::perror(argv[1]);
            return 1;
        }
        if (got == 0)
            break;
        for (ssize_t k = 0; k < got; k += 4096)
            sum += buffer[static_cast<size_t>(k)];
        total += static_cast<unsigned long long>(got);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(fd);
    std::printf("seconds %.4f\nbytes %llu\nMB/s %.0f\n(check %u)\n", seconds, total,
                total / seconds / 1e6, sum);
    return 0;
}
