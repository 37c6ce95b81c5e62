#pragma once
// The grid's and the waypoints' computations, without any panel: the fixture gives the grid the
// tests' plain projection (support/PlainGrid.h), where one image pixel is one degree, and puts
// the grid and the waypoints back at their start values afterwards.

#include <gtest/gtest.h>

#include "geo/Grid.h"
#include "support/PlainGrid.h"

class GeoTest : public testing::Test {
protected:
    void SetUp() override { UsePlainGrid(); }
    void TearDown() override { EndPlainGrid(); }

    static ViewPlacement View(int xmin = 0, int ymin = 0, int zoom = 1)
    {
        return PlainView(xmin, ymin, zoom);
    }
    static int Column(double lon) { return PlainColumn(lon); }
    static int Row(double lat) { return PlainRow(lat); }
};
