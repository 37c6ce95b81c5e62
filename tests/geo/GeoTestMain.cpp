// The grid's and the waypoints' tests draw into real panels under the offscreen platform.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/UserInterface.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char *args[] = {argv[0], nullptr};
    if (!InitCVIRTEEx(nullptr, args, nullptr))
        return 2;
    return RUN_ALL_TESTS();
}
