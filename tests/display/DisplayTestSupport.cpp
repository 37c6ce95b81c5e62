#include "DisplayTestSupport.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "resources/Panels.h"

namespace {

int InertCtrl(int, int, int, void *, int, int)
{
    return 0;
}
int InertPanel(int, int, void *, int, int)
{
    return 0;
}
void InertMenu(int, int, void *, int) {}

}  // namespace

void RegisterInertCallbacks()
{
    std::ifstream in(TV_UIR_FILE);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::regex callback("\"callback\"\\s*:\\s*\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), callback); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1];
        RegisterCtrlCallback(name.c_str(), InertCtrl);
        RegisterPanelCallback(name.c_str(), InertPanel);
        RegisterMenuCallback(name.c_str(), InertMenu);
    }
}

void DisplayTest::SetUp()
{
    ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
    RegisterInertCallbacks();
    for (const PanelSlot &p : PanelLoadOrder) {
        *p.handle = LoadPanel(0, "Tessaview.uir", p.resource);
        ASSERT_GT(*p.handle, 0) << "panel " << p.resource;
    }
    Menu = GetPanelMenuBar(PnlCtrl);
}

void DisplayTest::TearDown()
{
    for (const PanelSlot &p : PanelLoadOrder) {
        if (*p.handle > 0)
            DiscardPanel(*p.handle);
        *p.handle = 0;
    }
    Menu = 0;
    StopScriptingPopups();
}
