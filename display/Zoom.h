#pragma once
// The zoom state, the window titles and the description that saved pictures carry.

#include <string>

// The user's description for saved pictures, at most 255 bytes ("" at start; a program setting).
extern std::string TxtDescription;

// Zoom's limits: one view pixel stands for 1 to 4096 file pixels in each direction.
constexpr int MinZoom = 1;
constexpr int MaxZoom = 4096;

// The one writer of Zoom (display/ViewState.h): sets it to z limited to MinZoom..MaxZoom and
// brings up to date everything that shows it: the control window's reduction control, the titles
// of the view and 3D windows, the description of the next PNG saved, the names and dimming of the
// two reduction-mode menu items, and the scale bar over the current view picture. It reads no
// file and rebuilds nothing; called with the current zoom it only refreshes.
void SetZoom(int z);

// The titles SetZoom gives the view window and the 3D window, for the current state.
std::string ViewWindowTitle();
std::string OglWindowTitle();
// Gives both windows their titles for the current state, and the next PNG saved its description
// (the 3D title and TxtDescription); SetZoom does this, and so does every change of what the
// titles name: the file, the viewed size, the unit, the mapping file, the view's range.
void RenewTitles();
