// The Help menu from its items and shortcut: the quick help, the web page handed to the
// browser's platform call, the About box.

#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/HelpCommands.h"
#include "platform/testing/MenuInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// The program's web page, written out here so that a changed address shows.
const std::string Website = "https://www.tessaview.org/";

class HelpCommandsTest : public ProgramPanelsTest {
protected:
    void TearDown() override
    {
        // Drops the opener this test installed before the base teardown runs, since its lambda may
        // hold a reference to the test's local vector.
        SetWebAddressOpenerForTesting(nullptr);
        ProgramPanelsTest::TearDown();
    }
};

TEST_F(HelpCommandsTest, QuickHelpFromTheMenuAndF1)
{
    // The same check runs twice, once from the menu item and once from F1 in the control panel;
    // each pass queues one OK answer for the box it opens.
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "F1" : "the menu");
        QueueMessageOk();
        ASSERT_EQ(
            key ? PressKeyInPanel(PnlCtrl, VAL_F1_VKEY) : ClickMenuItem(Menu, MENU_QUICK_HELP), 0);
        // Lets pending events run so that the help box is recorded before it is checked.
        ProcessSystemEvents();
        ASSERT_FALSE(ShownPopups().empty());
        EXPECT_EQ(ShownPopups().back().title, "Tessaview Quick Help");
        // rfind with a start of 0 checks only that the message begins with this text.
        EXPECT_EQ(ShownPopups().back().message.rfind("This program allows you to quickly view", 0),
                  0u);
        EXPECT_NE(ShownPopups().back().message.find("Right-click on most controls"),
                  std::string::npos);
    }
    // Two passes, one box each, so neither route opened a second box.
    EXPECT_EQ(ShownPopups().size(), 2u);
}

TEST_F(HelpCommandsTest, TheWebPageGoesToTheBrowserCall)
{
    std::vector<std::string> opened;
    // The opener records each address and returns 0 for success, so no box should follow.
    SetWebAddressOpenerForTesting([&](const std::string &address) {
        opened.push_back(address);
        return 0;
    });
    ASSERT_EQ(ClickMenuItem(Menu, MENU_WEBSITE), 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Website);
    EXPECT_TRUE(ShownPopups().empty()) << "no box";
}

TEST_F(HelpCommandsTest, AWebPageNoBrowserTakesIsShownInABoxWithItsAddress)
{
    // The opener fails, and the command then shows a box naming the address, answered by the
    // queued OK.
    SetWebAddressOpenerForTesting([&](const std::string &) { return UIEOperationFailed; });
    QueueMessageOk();
    ASSERT_EQ(ClickMenuItem(Menu, MENU_WEBSITE), 0);
    ProcessSystemEvents();
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "Web Page");
    EXPECT_NE(ShownPopups()[0].message.find("No web browser"), std::string::npos);
    EXPECT_NE(ShownPopups()[0].message.find(Website), std::string::npos)
        << ShownPopups()[0].message;
}

TEST_F(HelpCommandsTest, TheAboutBoxGivesNameVersionPurposeBuildDateAndAddress)
{
    QueueMessageOk();
    ASSERT_EQ(ClickMenuItem(Menu, MENU_ABOUT), 0);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_EQ(ShownPopups()[0].title, "About Tessaview");
    std::vector<std::string> lines;
    // The message is split at newlines; a trailing newline would not add an empty fifth line with
    // getline.
    std::istringstream in(ShownPopups()[0].message);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << ShownPopups()[0].message;
    EXPECT_EQ(lines[0].rfind("Tessaview.exe version ", 0), 0u);
    // Something must follow the version prefix.
    EXPECT_GT(lines[0].size(), std::string("Tessaview.exe version ").size());
    EXPECT_EQ(lines[1].rfind("Tessaview ", 0), 0u) << "the product's own name and purpose";
    // __DATE__ is this test's own compile date, so it matches only when the test and the command
    // are built together.
    EXPECT_EQ(lines[2], std::string("Last compiled on ") + __DATE__);
    EXPECT_EQ(lines[3], "More information and tutorial at " + Website);
}

}  // namespace
