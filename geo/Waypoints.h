#pragma once
// The waypoint list: named points of the image, each given by an image pixel or, when the grid was
// active as it was made, by latitude/longitude (it then follows the map, placed through the
// projection and the corners). Here: the list and its state, the waypoint a click makes, where
// the markers go, and the waypoint list file (".wpt", ".csv") as text. The markers are drawn by
// display/Overlays; the window, its table, its callbacks and the commands that change the list
// are in app/WaypointWindow.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/Grid.h"

struct Waypoint {
    int Display = 1;              // non-zero: its marker and label are drawn
    int LatLon = 0;               // 1: placed by Lat/Lon; 0: by X/Y
    double Lat = 0.0, Lon = 0.0;  // decimal degrees, north and east positive (LatLon 1)
    int X = 0, Y = 0;             // image column and row (LatLon 0)
    std::string Label;            // at most MaxWaypointLabel bytes
};

// The longest label: what a cell of the waypoint table holds.
inline constexpr std::size_t MaxWaypointLabel = 254;

// The waypoints' state lives in one place in geo/Waypoints.cpp, where each start value is
// written once; ResetWaypoints puts every one of them back. The names below are its parts.

// The waypoints in the order they were added or read; row i of the waypoint table (from 1) shows
// WaypointList[i - 1]. Records are only appended, changed in place by the table, or all replaced
// by a load. Empty at start.
extern std::vector<Waypoint> &WaypointList;
extern int &WaypointsChanged;  // the list changed since it was saved, read or offered for saving
extern int &WaypointsShown;    // the waypoint window is open (from its opening to its OK)
extern int &WaypointColor;     // inner dot and label text, 0x00FF00 at start (stored at once)
extern int &WaypointBcgColor;  // dot rim and label background, 0x000000 at start (stored at once)
extern std::string &WaypointPathName;  // the path chosen in the last load or save dialog

// An empty list with nothing unsaved, the window counted as closed, the colours and the path at
// their start values.
void ResetWaypoints();

// The label of the waypoint numbered `number` (from 1): "WayPoint001", ..., "WayPoint1000".
std::string WaypointLabel(std::size_t number);

// The waypoint a click at image pixel (x, y) adds, given the position the grid gives the click
// (lat, lon: 0, 0 without one; the waypoint window takes them from SetGridClick, which shows
// them): by latitude/longitude when they are other than exactly 0, 0, else by the pixel; shown,
// and labelled with the next number of the list.
Waypoint NewWaypointAt(int x, int y, double lat, double lon);

// The view point of image position (c, r) in 64-bit integer arithmetic, each division truncating
// toward zero; none when it lies beyond the int range (it would fall off the canvas anyway).
std::optional<Point> MarkerViewPoint(long long c, long long r, const ViewPlacement &view);
// Where the waypoint's marker goes: its pixel, or for a latitude/longitude waypoint the pixel the
// grid gives it (none without one).
std::optional<Point> WaypointMarkerPoint(const Waypoint &waypoint, const ViewPlacement &view);

// ---------------------------------------------------------------------------------------
// The waypoint list file: two comment lines, then one line per waypoint, "Y" or "N", its X and Y
// as whole numbers or its Lat and Lon with six decimals (a '.' in the first coordinate marks a
// latitude/longitude waypoint), and the label up to the end of the line; fields separated by
// commas. Numbers are written and read in the C locale whatever the program's locale.

inline constexpr char WaypointFileHeader[] =
    "# Waypoint list of Tessaview.exe\n# Display Y/N, Lat or X, Lon or Y, Label\n";

// The file's text for the list.
std::string FormatWaypoints(const std::vector<Waypoint> &list);

struct WaypointFileContent {
    std::vector<Waypoint> list;
    int latLonLines = 0;  // how many of them are given by latitude/longitude
};
// The waypoints of a file's text. Lines end at a line feed (one carriage return before it is
// dropped); lines starting with '#' and lines of fewer than 4 characters are comments. Empty
// fields do not count: the first three non-empty fields give the display flag (its first
// character: 'Y', 'y' or '1' shows the waypoint), the first and the second coordinate; the label
// is everything after the comma that ends the third field. A line without that comma is skipped.
// Whole numbers that do not parse read as 0, beyond the int range as its nearest end.
WaypointFileContent ParseWaypoints(std::string_view text);

// A label as the program shows it (UTF-8): as it is when it is UTF-8, else read as the bytes of
// Windows-1252 text (lists written by older programs). The list keeps the bytes it was given,
// and a save writes them back unchanged.
std::string ShownWaypointLabel(std::string_view label);

// A label cut to MaxWaypointLabel bytes, never inside a UTF-8 character.
std::string CutWaypointLabel(std::string_view label);
