#pragma once
// What the X server shows, for tests that run on one (Xvfb, no compositor): a control's pixels
// read back from the server's screen once the program has handled the events that are due, so
// that a repaint the program asked for has reached the server and one it never asked for is
// seen missing. The offscreen platform cannot tell the two apart.

#include <cstdint>
#include <vector>

// The part of a control that the screen shows, from its top-left corner (left, top, control
// pixels) on, its pixels 0x00RRGGBB row by row; width and height 0 when there is none.
struct ScreenArea {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // Whether the control's pixel (x, y) lies in the area.
    bool Holds(int x, int y) const
    {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
    // The control's pixel (x, y), which must lie in the area.
    uint32_t At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y - top) * width + (x - left)];
    }
};

// Handles the events that are due (its window's exposure first, when it has just been shown),
// then reads from the X server's screen the part of the control that is not clipped away by its
// window or covered by its siblings. Empty when the program does not run on X11 or the control
// is not shown.
ScreenArea CtrlOnScreenForTesting(int panel, int control);
