// Finding or starting the X server that the rendering tests draw on.

#include "platform/testing/GlDisplay.h"

#include "platform/OglPlot.h"
#include "platform/UserInterface.h"
#include "platform/testing/OwnXServer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The server started for this process, ended with it.
OwnXServer *Server = nullptr;

void StopServer()
{
    delete Server;
    Server = nullptr;
}

}  // namespace

bool UseGlDisplayForTesting(std::string *reason)
{
    if (const char *given = std::getenv("TESSAVIEW_GL_DISPLAY"); given && *given) {
        setenv("DISPLAY", given, 1);
        return true;
    }
    if (!Server) {
        Server = new OwnXServer;
        if (Server->display().empty()) {
            *reason = Server->reason();
            StopServer();
            return false;
        }
        std::atexit(StopServer);
    }
    setenv("DISPLAY", Server->display().c_str(), 1);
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
