// The 3D window's tests run the program's panels on a display with OpenGL (an X server of
// test.sh's or an Xvfb of their own), with the settings store in a folder of their own.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/OglPlot.h"
#include "platform/UserInterface.h"
#include "platform/testing/GlDisplay.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // Qt's 3D graph draws only on a platform with a display.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::string reason;
    if (!UseGlDisplayForTesting(&reason)) {
        std::fprintf(stderr, "no display with OpenGL: %s\n", reason.c_str());
        return 2;
    }
    char *args[] = {argv[0], nullptr};
    if (!InitCVIRTEEx(nullptr, args, nullptr))
        return 2;
    if (OGLCheckContext() < 0) {
        char text[256];
        OGLGetErrorString(OGLE_NoContext, text, 255);
        std::fprintf(stderr, "%s\n", text);
        return 2;
    }
    return RUN_ALL_TESTS();
}
