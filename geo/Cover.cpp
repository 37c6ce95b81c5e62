// What later drawing hides: a bit per pixel of the area, rows of 64-pixel words.
#include "geo/Cover.h"

#include <algorithm>

namespace {

// The bits of pixels from .. to - 1 of a word (0 <= from < to <= 64).
uint64_t Bits(int from, int to)
{
    // When to is 64, shifting 1 by 64 is undefined, so the whole word is taken instead; from 3 to
    // 6 gives (1 << 6) - 1 = 0b111111 masked by ~0b111, which is 0b111000.
    const uint64_t high = to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
    return high & ~((uint64_t{1} << from) - 1);
}

}  // namespace

// Negative sizes count as 0, and each row rounds up to whole words: a width of 65 takes 2 words
// per row. All bits start clear, so nothing is covered yet.
CoverMask::CoverMask(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      words_((static_cast<std::size_t>(width_) + 63) / 64),
      bits_(words_ * static_cast<std::size_t>(height_), 0)
{}

CoverMask::Span CoverMask::Clip(long long left, long long top, long long width,
                                long long height) const
{
    const auto held = [](long long v, int most) {
        return static_cast<int>(std::clamp<long long>(v, 0, most));
    };
    // A zero or negative size yields the empty span before any edge is summed or clamped.
    if (width <= 0 || height <= 0)
        return {0, 0, 0, 0};
    // Each edge is clamped on its own, so a rectangle wholly left of the area clamps to left =
    // right = 0 and counts as empty.
    return {held(left, width_), held(top, height_), held(left + width, width_),
            held(top + height, height_)};
}

bool CoverMask::Covered(long long left, long long top, long long width, long long height) const
{
    const Span s = Clip(left, top, width, height);
    if (s.Empty())
        return true;
    // first and last are the words holding pixels s.left and s.right - 1. For left 60 and right
    // 130 these are words 0 to 2: bits 60..63 of word 0, all of word 1, and bits 0..1 of word 2.
    const std::size_t first = static_cast<std::size_t>(s.left) / 64,
                      last = static_cast<std::size_t>(s.right - 1) / 64;
    for (int y = s.top; y < s.bottom; ++y) {
        const uint64_t *row = &bits_[static_cast<std::size_t>(y) * words_];
        for (std::size_t k = first; k <= last; ++k) {
            const int from = k == first ? s.left % 64 : 0;
            const int to = k == last ? (s.right - 1) % 64 + 1 : 64;
            const uint64_t want = Bits(from, to);
            // Every wanted bit must be set; one clear pixel ends the scan with false.
            if ((row[k] & want) != want)
                return false;
        }
    }
    return true;
}

bool CoverMask::PartlyCovered(long long left, long long top, long long width,
                              long long height) const
{
    const Span s = Clip(left, top, width, height);
    if (s.Empty())
        return false;
    const std::size_t first = static_cast<std::size_t>(s.left) / 64,
                      last = static_cast<std::size_t>(s.right - 1) / 64;
    for (int y = s.top; y < s.bottom; ++y) {
        const uint64_t *row = &bits_[static_cast<std::size_t>(y) * words_];
        // One set bit inside the span's columns is enough.
        for (std::size_t k = first; k <= last; ++k)
            if (row[k]
                & Bits(k == first ? s.left % 64 : 0, k == last ? (s.right - 1) % 64 + 1 : 64))
                return true;
    }
    return false;
}

void CoverMask::Cover(long long left, long long top, long long width, long long height)
{
    const Span s = Clip(left, top, width, height);
    if (s.Empty())
        return;
    const std::size_t first = static_cast<std::size_t>(s.left) / 64,
                      last = static_cast<std::size_t>(s.right - 1) / 64;
    for (int y = s.top; y < s.bottom; ++y) {
        uint64_t *row = &bits_[static_cast<std::size_t>(y) * words_];
        // Bits are only ever ORed in, so covering is never undone.
        for (std::size_t k = first; k <= last; ++k)
            row[k] |= Bits(k == first ? s.left % 64 : 0, k == last ? (s.right - 1) % 64 + 1 : 64);
    }
}
