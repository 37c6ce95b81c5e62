#pragma once
// The program's panels (ProgramPanelsTest) with the tests' plain grid loaded (support/PlainGrid.h:
// one image pixel one degree over a 512 x 256 image), for the windows that show the grid's and
// the waypoints' results: the control window's readout, the waypoint window's table.

#include "AppTestSupport.h"
#include "support/PlainGrid.h"

class PlainGridPanelsTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        UsePlainGrid();
    }
    void TearDown() override
    {
        EndPlainGrid();
        ProgramPanelsTest::TearDown();
    }
    static int Column(double lon) { return PlainColumn(lon); }
    static int Row(double lat) { return PlainRow(lat); }
};
