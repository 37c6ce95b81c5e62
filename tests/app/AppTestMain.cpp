// The shell's tests run the real program's start-up in this process, under the offscreen
// platform, with the settings store in a folder of their own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AppTestSupport.h"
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
