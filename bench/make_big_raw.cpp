// Writes a raw image file of 4 GiB - 1 bytes that holds real samples without filling the disk:
// blocks of data at fixed intervals, holes between them (read back as zeros, without disk).
//
//   tv_make_big_raw OUT --mode 16|8 --width W --height H [--block BYTES] [--every BYTES]
//
// Sample (x, y) of a data block is a smooth ramp with some texture: 16-bit
// (x * 65535 / W + y * 7) mixed with a small hash, 8-bit its high byte.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint64_t FileBytes = 0xFFFFFFFFull;

int Usage()
{
    std::fprintf(stderr, "usage: tv_make_big_raw OUT --mode 16|8 --width W --height H "
                         "[--block BYTES] [--every BYTES]\n");
    return 2;
}

bool Number(const char *text, uint64_t &out)
{
    char *end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno || !end || *end || end == text)
        return false;
    out = v;
    return true;
}

uint16_t Sample16(uint64_t x, uint64_t y, uint64_t width)
{
    const uint64_t ramp = x * 65535u / width + y * 7u;
    const uint32_t h = static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u)) >> 24;
    return static_cast<uint16_t>(ramp + h);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    const char *out = argv[1];
    uint64_t mode = 0, width = 0, height = 0, block = 16384, every = 262144;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        uint64_t *slot = key == "--mode"     ? &mode
                         : key == "--width"  ? &width
                         : key == "--height" ? &height
                         : key == "--block"  ? &block
                         : key == "--every"  ? &every
                                             : nullptr;
        if (!slot || !Number(argv[i + 1], *slot))
            return Usage();
    }
    if ((mode != 8 && mode != 16) || width == 0 || height == 0 || block == 0 || every < block)
        return Usage();
    const uint64_t bytesPerSample = mode / 8;
    if (width * height * bytesPerSample > FileBytes) {
        std::fprintf(stderr, "tv_make_big_raw: %llu x %llu does not fit in 4 GiB - 1 bytes\n",
                     static_cast<unsigned long long>(width),
                     static_cast<unsigned long long>(height));
        return 2;
    }

    const int fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(out);
        return 1;
    }
    if (::ftruncate(fd, static_cast<off_t>(FileBytes)) != 0) {
        std::perror("ftruncate");
        return 1;
    }
    std::vector<unsigned char> data(block);
    const uint64_t rowBytes = width * bytesPerSample;
    for (uint64_t at = 0; at < FileBytes; at += every) {
        const uint64_t n = at + block <= FileBytes ? block : FileBytes - at;
        for (uint64_t k = 0; k < n; ++k) {
            const uint64_t p = at + k;
            const uint64_t y = p / rowBytes;
            const uint64_t x = (p % rowBytes) / bytesPerSample;
            const uint16_t v = Sample16(x, y, width);
            if (mode == 8)
                data[k] = static_cast<unsigned char>(v >> 8);
            else
                data[k] = static_cast<unsigned char>((p % 2) ? v >> 8 : v & 0xFF);
        }
        if (::pwrite(fd, data.data(), n, static_cast<off_t>(at)) != static_cast<ssize_t>(n)) {
            std::perror("pwrite");
            return 1;
        }
    }
    if (::close(fd) != 0) {
        std::perror("close");
        return 1;
    }
    return 0;
}
