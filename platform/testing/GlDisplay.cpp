// Finding or starting the X server that the rendering tests draw on.

#include "platform/testing/GlDisplay.h"

#include "platform/OglPlot.h"
#include "platform/UserInterface.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t Server = 0;

void StopServer()
{
    if (Server > 0) {
        kill(Server, SIGTERM);
        waitpid(Server, nullptr, 0);
        Server = 0;
    }
}

}  // namespace

bool UseGlDisplayForTesting(std::string *reason)
{
    if (const char *given = std::getenv("TESSAVIEW_GL_DISPLAY"); given && *given) {
        setenv("DISPLAY", given, 1);
        return true;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        *reason = "no pipe for Xvfb";
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        *reason = "fork failed";
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    Server = pid;
    std::atexit(StopServer);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        StopServer();
        *reason = "Xvfb could not be started (is the xvfb package installed?)";
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

bool StartGlPlatformForTesting(char *program)
{
    // Qt's 3D graph draws only on a platform with a display.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::string reason;
    if (!UseGlDisplayForTesting(&reason)) {
        std::fprintf(stderr, "no display with OpenGL: %s\n", reason.c_str());
        return false;
    }
    // The user interface keeps the arguments for as long as it runs.
    static char *args[] = {nullptr, nullptr};
    args[0] = program;
    if (InitCVIRTEEx(nullptr, args, nullptr) != 1)
        return false;
    if (OGLCheckContext() < 0) {
        char text[256];
        OGLGetErrorString(OGLE_NoContext, text, 255);
        std::fprintf(stderr, "%s\n", text);
        return false;
    }
    return true;
}
