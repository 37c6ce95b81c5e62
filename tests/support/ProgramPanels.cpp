// The program's panels loaded for tests, inert callbacks, and the counting read.

#include "support/ProgramPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/Geometry.h"
#include "platform/UserInterface.h"
#include "platform/testing/InertCallbacks.h"
#include "resources/Panels.h"

// Scans the resource text with a regex instead of parsing it. Each "callback": "name" pair gives a
// name, and a repeated name is registered again. ASSERT_FALSE returns from this function only, not
// from the calling test.
void RegisterInertCallbacks()
{
    std::ifstream in(TV_UIR_FILE);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    ASSERT_FALSE(s.empty()) << TV_UIR_FILE;
    const std::regex callback("\"callback\"\\s*:\\s*\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), callback); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1];
        RegisterInertCallback(name.c_str());
    }
}

int LoadProgramPanel(int resource)
{
    // Unlike LoadProgramPanels, a failed load is only recorded with EXPECT, and the handle is
    // returned even when it is not positive.
    const int panel = LoadPanel(0, "Tessaview.uir", resource);
    EXPECT_GT(panel, 0) << "panel " << resource;
    return panel;
}

// An empty list loads every panel. ASSERT_GT stops at the first panel that fails and leaves the
// earlier ones loaded. Menu is taken only when the control window was among the panels loaded.
void LoadProgramPanels(std::initializer_list<int> only)
{
    bool ctrl = false;
    for (const PanelSlot &p : PanelLoadOrder) {
        if (only.size() != 0 && std::find(only.begin(), only.end(), p.resource) == only.end())
            continue;
        *p.handle = LoadPanel(0, "Tessaview.uir", p.resource);
        ASSERT_GT(*p.handle, 0) << "panel " << p.resource;
        ctrl = ctrl || p.handle == &PnlCtrl;
    }
    if (ctrl)
        Menu = GetPanelMenuBar(PnlCtrl);
}

// Discards only handles that are positive, but sets every handle to 0, so calling it twice does no
// harm.
void DiscardProgramPanels()
{
    for (const PanelSlot &p : PanelLoadOrder) {
        if (*p.handle > 0)
            DiscardPanel(*p.handle);
        *p.handle = 0;
    }
    Menu = 0;
}

int ReadsSeen = 0;

// Counts the call, then passes the same arguments to the system read and returns its result
// unchanged.
long long CountReads(int fd, void *buffer, size_t count, int64_t offset)
{
    ++ReadsSeen;
    return SystemPositionedRead(fd, buffer, count, offset);
}
