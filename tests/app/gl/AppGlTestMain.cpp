// The 3D window's tests, and those that read what the screen shows, run the program's panels on
// a display with OpenGL (an X server of test.sh's or an Xvfb of their own), with the settings
// store in a folder of their own.

#include <gtest/gtest.h>

#include "platform/testing/GlDisplay.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (!StartGlPlatformForTesting(argv[0]))
        return 2;
    return RUN_ALL_TESTS();
}
