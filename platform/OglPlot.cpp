// The 3D plot control, not there yet: handles for the converted controls and the error text.

#include "platform/OglPlot.h"

#include <algorithm>
#include <cstring>

namespace {
int NextOglHandle = 1;
}

int OGLConvertCtrl(int panel, int control)
{
    if (panel <= 0 || control <= 0)
        return -1;
    return NextOglHandle++;
}

int OGLGetErrorString(int errorCode, char *text, int maxLength)
{
    if (!text || maxLength < 0)
        return -1;
    const char *message = errorCode < 0 ? "The 3D control could not be made." : "";
    std::size_t n = std::min(std::strlen(message), static_cast<std::size_t>(maxLength));
    std::memcpy(text, message, n);
    text[n] = '\0';
    return 0;
}

int OGLDiscardCtrl(int, int)
{
    return 0;
}
