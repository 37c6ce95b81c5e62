// Writes a large raw image file with every byte on disk (no holes): a text header, the rows,
// and an optional footer. 16-bit files hold terrain heights in metres as signed big-endian
// samples, the layout of the bundled sample terrain.raw; 8-bit files hold a grey picture of
// the same terrain.
//
//   tv_make_big_raw OUT --mode 16|8 --width W --height H [--header BYTES] [--size BYTES]
//
// --size pads the file with a footer up to that many bytes (default: header and rows only).
// The heights are a sum of smooth ridges along the rows and columns with some texture, from
// about -400 to 4,400 m: every sample differs from its neighbours, and the same arguments give
// the same bytes.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tv_make_big_raw OUT --mode 16|8 --width W --height H "
                         "[--header BYTES] [--size BYTES]\n");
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

// Writes all n bytes or reports why not.
bool WriteAll(int fd, const unsigned char *p, size_t n)
{
    while (n > 0) {
        const ssize_t k = ::write(fd, p, n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0) {
            std::perror("write");
            return false;
        }
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// A height profile along one axis: a few sine waves of long wavelengths.
std::vector<int> Profile(uint64_t n, double phase, double amplitude)
{
    std::vector<int> p(n);
    for (uint64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double h = std::sin(6.1 * t + phase) + 0.5 * std::sin(17.3 * t + 2 * phase)
                         + 0.25 * std::sin(61.7 * t + 3 * phase)
                         + 0.12 * std::sin(263.0 * t + phase);
        p[i] = static_cast<int>(amplitude * h);
    }
    return p;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    const char *out = argv[1];
    uint64_t mode = 0, width = 0, height = 0, header = 0, size = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        uint64_t *slot = key == "--mode"     ? &mode
                         : key == "--width"  ? &width
                         : key == "--height" ? &height
                         : key == "--header" ? &header
                         : key == "--size"   ? &size
                                             : nullptr;
        if (!slot || !Number(argv[i + 1], *slot))
            return Usage();
    }
    if ((argc % 2) != 0 || (mode != 8 && mode != 16) || width == 0 || height == 0)
        return Usage();
    const uint64_t sampleBytes = mode / 8;
    const uint64_t rowBytes = width * sampleBytes;
    const uint64_t described = header + rowBytes * height;
    if (size == 0)
        size = described;
    if (described > 0xFFFFFFFFull || size < described || size > 0xFFFFFFFFull) {
        std::fprintf(stderr,
                     "tv_make_big_raw: %llu bytes of header and rows do not fit in "
                     "%llu bytes, or more than 4 GiB - 1 bytes asked for\n",
                     static_cast<unsigned long long>(described),
                     static_cast<unsigned long long>(size));
        return 2;
    }

    const int fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(out);
        return 1;
    }

    std::vector<unsigned char> head(header, ' ');
    const std::string text = "Tessaview benchmark terrain " + std::to_string(width) + " x "
                             + std::to_string(height) + ", " + std::to_string(mode)
                             + "-bit signed big-endian heights in metres\n";
    std::memcpy(head.data(), text.data(), std::min<size_t>(text.size(), head.size()));
    if (!WriteAll(fd, head.data(), head.size()))
        return 1;

    const std::vector<int> across = Profile(width, 0.3, 1100.0);
    const std::vector<int> down = Profile(height, 1.7, 900.0);
    std::vector<int> texture(4096);
    for (size_t k = 0; k < texture.size(); ++k)
        texture[k] =
            static_cast<int>(static_cast<uint32_t>(k * 2654435761u) >> 26) - 32;  // -32 .. 31

    constexpr uint64_t RowsPerWrite = 64;
    std::vector<unsigned char> rows(static_cast<size_t>(rowBytes * RowsPerWrite));
    for (uint64_t y0 = 0; y0 < height; y0 += RowsPerWrite) {
        const uint64_t n = std::min(RowsPerWrite, height - y0);
        for (uint64_t r = 0; r < n; ++r) {
            const uint64_t y = y0 + r;
            unsigned char *row = rows.data() + r * rowBytes;
            const int base = 2000 + down[y];
            for (uint64_t x = 0; x < width; ++x) {
                const int h = base + across[x] + texture[(x * 7 + y * 13 + (x * y >> 9)) & 4095];
                if (mode == 16) {
                    const auto v = static_cast<uint16_t>(static_cast<int16_t>(h));
                    row[2 * x] = static_cast<unsigned char>(v >> 8);
                    row[2 * x + 1] = static_cast<unsigned char>(v & 0xFF);
                } else {
                    row[x] = static_cast<unsigned char>(std::clamp(h + 400, 0, 4863) * 255 / 4863);
                }
            }
        }
        if (!WriteAll(fd, rows.data(), static_cast<size_t>(n * rowBytes)))
            return 1;
    }

    // The footer: bytes that no description of these rows reads.
    std::vector<unsigned char> footer(1u << 20);
    for (size_t k = 0; k < footer.size(); ++k)
        footer[k] = static_cast<unsigned char>(k * 131u);
    for (uint64_t left = size - described; left > 0;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, footer.size()));
        if (!WriteAll(fd, footer.data(), n))
            return 1;
        left -= n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::perror(out);
        return 1;
    }
    return 0;
}
