#pragma once
// The frame of the viewed region on the thumbnail. NOT BUILT YET: its colour, and a DisplayBox
// that does nothing.

extern int BoxColor;  // colour of the frame (0xFF0000 at start; a program setting)

// Keeps the viewed region inside the image, shows its bounds and draws the thumbnail with the
// frame of the region on the thumbnail canvas.
void DisplayBox();
