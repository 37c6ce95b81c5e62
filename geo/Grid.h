#pragma once
// The geographic grid: the state and entry points the rest of the program uses.
// NOT BUILT YET: only the state with its start values exists; the operations do nothing (the grid
// is never active) until the grid itself is written.

extern double UpLeftX, UpLeftY, LowRightX, LowRightY;  // image corners in map units (0.0 at start)
extern int DoGrid;                                     // grid lines on (0 at start)
extern int DoGridLabel;                                // grid labels on (0 at start)
extern int GridColor;                                  // 0x00FF00 at start
extern int GridBcgColor;                               // 0x808080 at start

// Not built yet: do nothing.
void DrawGridOverlay();
// With no grid active: non-null lat and lon receive 0.0.
void SetGridClick(int px, int py, double *lat, double *lon);
