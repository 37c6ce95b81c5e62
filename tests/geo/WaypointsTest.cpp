// The waypoint list: the waypoint a click makes and the marker positions. (The markers on the
// canvases: tests/display/WaypointMarkersTest.cpp; the table: tests/app/WaypointTableTest.cpp.)

#include <climits>
#include <functional>
#include <optional>

#include "GeoTestSupport.h"
#include "geo/Waypoints.h"

namespace {

// The waypoint a click at (x, y) makes, given the position the grid gives the click.
Waypoint ClickAt(int x, int y)
{
    const GridClick click = GridClickAt(x, y);
    return NewWaypointAt(x, y, click.lat, click.lon);
}

}  // namespace

TEST_F(GeoTest, AClickMakesALatLonWaypointWhileTheGridPlacesItElseAPixelOne)
{
    EXPECT_EQ(WaypointLabel(1), "WayPoint001");
    EXPECT_EQ(WaypointLabel(1000), "WayPoint1000");

    // Three waypoints in the list, whatever their labels: the next is the fourth.
    WaypointList = {PixelWaypoint(1, 1, "a"), PixelWaypoint(2, 2, "WayPoint009"),
                    PixelWaypoint(3, 3, "c")};
    Waypoint w = ClickAt(Column(45), Row(-30));
    EXPECT_EQ(w.Label, "WayPoint004");
    EXPECT_EQ(w.Display, 1);
    EXPECT_EQ(w.LatLon, 1);
    EXPECT_EQ(w.Lat, -30.0);
    EXPECT_EQ(w.Lon, 45.0);

    const struct {
        const char *name;
        std::function<void()> make;
        int x, y;
    } pixels[] = {
        {"no grid", [] { UnloadGridMap(); }, 300, 40},
        {"a refused conversion", [] { Plain.refuseInverse = true; }, 300, 40},
        {"exactly latitude 0, longitude 0", [] {}, Column(0), Row(0)},
    };
    for (const auto &c : pixels) {
        SCOPED_TRACE(c.name);
        SetGridMap(NewPlainMap());
        Plain.refuseInverse = false;
        c.make();
        w = ClickAt(c.x, c.y);
        EXPECT_EQ(w.LatLon, 0);
        EXPECT_EQ(w.X, c.x);
        EXPECT_EQ(w.Y, c.y);
    }
}

TEST(WaypointMarkers, TheViewPointIsTakenIn64BitsWithDivisionsTowardZero)
{
    ViewPlacement view;
    view.xmin = 10;
    view.ymin = 0;
    view.zoom = 4;
    const struct {
        long long c;
        int x;
    } cases[] = {{13, 0}, {14, 1}, {9, 0}, {5, -1}, {10 + 4LL * INT_MAX, INT_MAX}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.c);
        const std::optional<Point> p = MarkerViewPoint(c.c, 8, view);
        if (c.x == INT_MAX) {
            // Its label's anchor, 7 pixels to its right, would leave the int range.
            EXPECT_FALSE(p.has_value());
            continue;
        }
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, 2);
    }
    EXPECT_FALSE(MarkerViewPoint(0, -(1LL << 40), view).has_value());
}

// A pixel waypoint's marker lies at its pixel, a latitude/longitude one's where the grid places
// it, and none without a grid.
TEST_F(GeoTest, AMarkerGoesToThePixelOrWhereTheGridPlacesIt)
{
    const Waypoint latLon = LatLonWaypoint(-30, 45, "B");
    std::optional<Point> p = WaypointMarkerPoint(PixelWaypoint(100, 50, "A"), View(20, 10, 2));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->x, 40);
    EXPECT_EQ(p->y, 20);
    p = WaypointMarkerPoint(latLon, View());
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->x, Column(45));
    EXPECT_EQ(p->y, Row(-30));
    UnloadGridMap();
    EXPECT_FALSE(WaypointMarkerPoint(latLon, View()).has_value());
}
