#pragma once
// The frame of the viewed region on the thumbnail. NOT BUILT YET: only its colour exists.

extern int BoxColor;  // colour of the frame (0xFF0000 at start; a program setting)

// Keeps the viewed region inside the image, shows its bounds in the control window and draws
// the frame on the thumbnail. NOT BUILT YET: does nothing.
void DisplayBox();
