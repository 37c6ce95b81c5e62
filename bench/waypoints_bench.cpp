// Times a long waypoint list as the program runs it: the platform started offscreen with the
// program's panels, a 2048 x 2048 grey file viewed whole at 1:2 (every marker on the canvas), a
// list file of N waypoints loaded through the waypoint window's load button with AutoUpdate on
// (the file read, the list made, the view built with the table and the markers), then view
// builds, each of which draws every marker again; the table, filled at the load, is left as it
// is by them, since the list does not change.
//
//   tv_bench_waypoints [--count N] [--latlon] [--rebuilds R] [--keep LIST.wpt]
//
// --latlon writes every other waypoint by latitude/longitude (listed, no marker: no grid is
// loaded), so that the rows change kind all the way down. Prints the seconds of the load and of
// each rebuild, the table's rows and the peak memory of the process.
// Goal: with 100,000 waypoints, a rebuild within 1 s.

#include "app/WaypointWindow.h"
#include "bench/BigFile.h"
#include "display/Box.h"
#include "display/Buffers.h"
#include "display/Overlays.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/WaypointTable.h"
#include "display/Zoom.h"
#include "geo/Waypoints.h"
#include "platform/UiTesting.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr long Side = 2048;

// The list file: waypoints spread evenly over the image.
void WriteList(const std::string &path, long count, bool latLon)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << WaypointFileHeader;
    for (long i = 0; i < count; ++i) {
        const long x = (i * 7919) % Side, y = (i * 104729 / Side + i * 31) % Side;
        if (latLon && i % 2)
            out << "Y," << (y % 180) - 90 << ".5," << (x % 360) - 180 << ".25,WayPoint" << i + 1
                << '\n';
        else
            out << "Y," << x << ',' << y << ",WayPoint" << i + 1 << '\n';
    }
}

}  // namespace

int main(int argc, char **argv)
{
    long count = 100000, rebuilds = 3;
    bool latLon = false;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--count" && i + 1 < argc)
            count = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--rebuilds" && i + 1 < argc)
            rebuilds = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--latlon")
            latLon = true;
        else if (a == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else {
            std::fprintf(stderr, "usage: tv_bench_waypoints [--count N] [--latlon] "
                                 "[--rebuilds R] [--keep LIST.wpt]\n");
            return 2;
        }
    }
    char folder[] = "/tmp/tv_bench_waypoints_XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    ::setenv("XDG_CONFIG_HOME", folder, 1);
    const std::string data = std::string(folder) + "/grey.raw";
    const std::string list = keep.empty() ? std::string(folder) + "/list.wpt" : keep;
    {
        std::ofstream out(data, std::ios::binary);
        const std::string row(Side, '\x40');
        for (long r = 0; r < Side; ++r)
            out << row;
    }
    WriteList(list, count, latLon);

    if (!StartOffscreenProgram(argv[0]))
        return 1;
    BenchDescription d;
    d.mode = 8;
    d.width = d.height = Side;
    if (!OpenDescribedFile(data.c_str(), d))
        return 1;
    ViewWidth = ViewHeight = Side / 2;
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_WIDTH, static_cast<int>(ViewWidth));
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_HEIGHT, static_cast<int>(ViewHeight));
    AllocateViewBits();
    SetZoom(2);
    Xcenter = Ycenter = static_cast<int>(Side / 2);
    DisplayBox();
    NeedViewUpdate = 1;
    CreateView();

    // The file dialog answered with the list, message boxes with OK.
    int messages = 0;
    SetPopupHandler([&](PopupRequest &r) {
        if (r.kind == PopupRequest::FileSelect) {
            r.path = list;
            return VAL_EXISTING_FILE_SELECTED;
        }
        ++messages;
        std::fprintf(stderr, "message: %s\n", r.message.c_str());
        return 1;
    });
    OpenWaypointWindow();
    AutoUpdate = 1;
    const auto load = std::chrono::steady_clock::now();
    cb_LoadWaypoints(PnlWP, WP_LOAD, EVENT_COMMIT, nullptr, 0, 0);
    const double loadSeconds = Since(load);
    int rows = 0;
    GetNumTableRows(PnlWP, WP_TABLE, &rows);
    std::printf("waypoints %zu, table rows %d, load (read, list, view build) %.3f s\n",
                WaypointList.size(), rows, loadSeconds);

    for (long k = 0; k < rebuilds; ++k) {
        NeedViewUpdate = 1;
        const auto build = std::chrono::steady_clock::now();
        CreateView();
        const double buildSeconds = Since(build);
        const auto table = std::chrono::steady_clock::now();
        DrawWaypointMarkers(CurrentViewPlacement());
        ShowWaypointTable();
        std::printf("rebuild %ld: view build %.3f s, of which the waypoints alone %.3f s\n", k + 1,
                    buildSeconds, Since(table));
    }
    std::printf("peak memory %ld KiB\n", PeakKiB());
    SetPopupHandler({});
    std::remove(data.c_str());
    if (keep.empty())
        std::remove(list.c_str());
    ::rmdir(folder);
    return rows == static_cast<int>(count) && messages == 0 ? 0 : 1;
}
