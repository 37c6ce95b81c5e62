// The start of the test programs that drive real panels: GoogleTest, then the platform under the
// offscreen display (unless the environment names another), with no other argument.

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
