#pragma once
// What later drawing hides. A mask of the pixels of an area (0, 0) .. (width, height) that
// opaque rectangles have covered: going from the last thing drawn back to the first, a thing
// whose every pixel in the area is already covered is hidden by those drawn after it, and need
// not be drawn at all for the picture to end the same. Pixels outside the area are never seen:
// they count as covered.

#include <cstdint>
#include <vector>

class CoverMask {
public:
    CoverMask(int width, int height);

    // Whether every pixel of the rectangle that lies in the area is covered (true for a
    // rectangle wholly outside it, or empty).
    bool Covered(long long left, long long top, long long width, long long height) const;

    // Whether any pixel of the rectangle that lies in the area is covered (false for a
    // rectangle wholly outside it, or empty).
    bool PartlyCovered(long long left, long long top, long long width, long long height) const;

    // Covers the pixels of the rectangle that lie in the area.
    void Cover(long long left, long long top, long long width, long long height);

private:
    struct Span {
        int left, top, right, bottom;  // right and bottom excluded; empty when outside
        bool Empty() const { return left >= right || top >= bottom; }
    };
    Span Clip(long long left, long long top, long long width, long long height) const;

    int width_, height_;
    std::size_t words_;  // 64-pixel words per row
    std::vector<uint64_t> bits_;
};
