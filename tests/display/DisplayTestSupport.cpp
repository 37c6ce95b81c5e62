#include "DisplayTestSupport.h"

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/Geometry.h"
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

std::string TestFolder()
{
    return testing::TempDir() + "/display_" + std::to_string(::getpid());
}

}  // namespace

int ReadsSeen = 0;

long long CountReads(int fd, void *buffer, size_t count, int64_t offset)
{
    ++ReadsSeen;
    return SystemPositionedRead(fd, buffer, count, offset);
}

void DisplayTest::OpenTestFile(const std::vector<unsigned char> &bytes, const std::string &name)
{
    std::filesystem::create_directories(TestFolder());
    const std::string path = TestFolder() + "/" + name;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    ASSERT_EQ(OpenRawFile(path.c_str()), 0) << path;
}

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
    ReadsSeen = 0;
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
    CloseRawFile();
    RawPositionedRead = SystemPositionedRead;
    std::error_code ignored;
    std::filesystem::remove_all(TestFolder(), ignored);
}
