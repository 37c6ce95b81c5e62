#pragma once
// The frame of the viewed region on the thumbnail. NOT BUILT YET: only its colour exists.

extern int BoxColor;  // colour of the frame (0xFF0000 at start; a program setting)
