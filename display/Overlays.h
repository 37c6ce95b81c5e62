#pragma once
// The overlays of the view: what is drawn over the picture on both view canvases (the picture
// canvas, then the mapped one) and erases nothing. The services compute what to draw (geo/Grid
// and geo/GridLabels the grid's segments and labels, geo/Waypoints the markers' points); the
// functions here set the pens and draw them through display/OverlayPainter, for every overlay:
// the grid, the profile line, the waypoint markers, the scale bar and the arrow
// (display/Annotations).

#include <string>
#include <vector>

#include "display/OverlayPainter.h"
#include "geo/Grid.h"
#include "platform/UserInterface.h"

// Draws the grid lines (DoGrid) and their labels (DoGridLabel) over the pictures both view
// canvases show, in GridColor on GridBcgColor, with a 1-pixel solid pen in copy mode. Nothing is
// drawn without a projection or with both switches off. Corners that make the grid inactive show
// an error box ("Error") and switch lines and labels off, so that it is shown once. When a bound
// leaves lines or labels out and an announcement is due (AnnounceGridCuts), a message box
// ("Grid") says so.
void DrawGridOverlay(const ViewPlacement &view);

// While the waypoint window is open (WaypointsShown), draws every shown waypoint of the list that
// has a marker point as a dot (one of width 5 in WaypointBcgColor, one of width 4 in
// WaypointColor over it) with its label (ShownWaypointLabel) left-aligned 7 pixels to its right,
// in WaypointColor on WaypointBcgColor, in list order. What the markers drawn after hide is left
// out (labels are opaque boxes unless their background is VAL_TRANSPARENT): both canvases end as
// with every marker drawn, the pens as the last shown waypoint leaves them.
void DrawWaypointMarkers(const ViewPlacement &view);

// The overlays of a view build, in their order: the grid, the profile line, the waypoint
// markers, the scale bar and the arrow; then the waypoint window's table, brought up to date
// with the list while the window is open (display/WaypointTable): rows only change where their
// waypoint did.
void DrawOverlays(const ViewPlacement &view);
