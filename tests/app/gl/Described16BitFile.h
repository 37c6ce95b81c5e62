#pragma once
// The 3D window's tests on a file of their own: a 16-bit raw file opened and described as the
// open command and the properties dialog leave it, and the 3D control made as start-up makes it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/OglWindow.h"
#include "display/View.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "platform/OglPlot.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "view3d/OglView.h"

// Opens the file at `path` (named `name`) as 16-bit samples, `width` x `height`, AutoUpdate off,
// and offers the 3D command.
inline void Describe16BitFileFor3D(const std::string &path, const std::string &name, uint32_t width,
                                   uint32_t height)
{
    AutoUpdate = 0;
    ASSERT_EQ(OpenRawFile(path.c_str()), 0);
    FileName = name;
    ApplyPixelMode(16);
    Width = width;
    Height = height;
    GetTotSize();
    OglPanel = PnlOgl;
    OglCtrl = OGLConvertCtrl(PnlOgl, OGL_PLOT);
    SetOglControlAttributes();
    SetMenuBarAttribute(Menu, MENU_OGL_VIEW, ATTR_DIMMED, 0);
}
