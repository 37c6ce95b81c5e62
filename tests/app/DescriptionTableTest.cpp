// Every control of the raw-file description, in both dialogs that describe a file (the image
// properties for the data file, the mapping dialog for the mapping file), edited through real
// input: each edit reaches its variable and recomputes what it should (the row bytes, the
// height, the footer shown), each control gives its help, and OK stores what was edited. A
// control that lost its row in a dialog's description table fails here.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "app/FileSettings.h"
#include "app/MappingDialog.h"
#include "app/PropertiesDialog.h"
#include "engine/Geometry.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/ControlValues.h"
#include "view3d/Mapping.h"
#include "view3d/OglView.h"

namespace {

// One edit of a control as a person makes it, and what it must leave behind.
struct Edit {
    int control;
    int typed;                // the value typed, ticked or picked; -1: only right-clicked
    const char *help;         // the title of its help box
    uint32_t *variable;       // what it edits (the side it sets for the size list), or none
    int *flag;                // ... or the switch it sets
    uint32_t expected;        // the variable's value after the edit
    uint32_t rowBytes;        // the row bytes after the edit
    double footer;            // the footer shown after the edit
    const char *stored;       // its stored name (OK stores the variable), or none
    bool storesPick = false;  // OK stores the item picked, not the variable
};

class DescriptionTableTest : public ProgramPanelsTest {
protected:
    void TearDown() override
    {
        RemovePopup(1);
        ResetMappingState();
        DoOgl = 0;
        ProgramPanelsTest::TearDown();
    }

    // Makes each edit in turn on `panel`, checking the variable, the row bytes and the footer.
    void MakeEdits(int panel, int footerCtrl, const uint32_t &rowBytes,
                   const std::vector<Edit> &edits)
    {
        for (const Edit &e : edits) {
            SCOPED_TRACE(e.help);
            const std::size_t before = ShownPopups().size();
            QueueMessageOk();
            ASSERT_EQ(RightClickCtrl(panel, e.control), 0);
            ASSERT_EQ(ShownPopups().size(), before + 1) << "no help";
            EXPECT_EQ(ShownPopups().back().title, e.help);
            if (e.typed < 0)
                continue;
            ASSERT_EQ(OperateCtrl(panel, e.control, e.typed), 0);
            const uint32_t now = e.variable ? *e.variable : static_cast<uint32_t>(*e.flag);
            EXPECT_EQ(now, e.expected);
            EXPECT_EQ(rowBytes, e.rowBytes);
            EXPECT_EQ(CtrlVal<double>(panel, footerCtrl), e.footer);
        }
    }

    // Every row of a dialog's table is among the edits: a row added later is edited here too.
    static void ExpectEveryRowEdited(std::span<const DescriptionRow> rows,
                                     const std::vector<Edit> &edits)
    {
        for (const DescriptionRow &row : rows) {
            bool edited = false;
            for (const Edit &e : edits)
                edited = edited || e.control == row.control;
            EXPECT_TRUE(edited) << "control " << row.control << " ('" << row.help.title
                                << "') is not edited by the test";
        }
    }

    // After OK: every stored edit under `key`.
    static void ExpectStored(const RegKeyPath &key, const std::vector<Edit> &edits)
    {
        for (const Edit &e : edits) {
            if (!e.stored)
                continue;
            uint32_t read = 0xDEAD;
            EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, key, e.stored, read, 1), WT_REG_OK)
                << e.stored;
            const uint32_t now = e.storesPick ? static_cast<uint32_t>(e.typed)
                                 : e.variable ? *e.variable
                                              : static_cast<uint32_t>(*e.flag);
            EXPECT_EQ(read, now) << e.stored;
        }
    }
};

TEST_F(DescriptionTableTest, EveryControlOfBothDialogsEditsRecomputesHelpsAndIsStored)
{
    // A data file open, as the 3D view needs one; its properties dialog put away for now.
    const std::string data = WriteFile("table.raw", 1000);
    ArgvFile = data.c_str();
    cbm_Open(0, 0, nullptr, 0);
    ArgvFile = nullptr;
    ASSERT_NE(FileHandle, NoFile);
    RemovePopup(1);

    // The mapping file: 1000 bytes of 8-bit pixels.
    const std::string map = WriteFile("map.raw", 1000);
    DoOgl = 1;
    SetMenuBarAttribute(Menu, MENU_APPLY_MAPPING, ATTR_DIMMED, 0);
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, map);
    ASSERT_EQ(ClickMenuItem(Menu, MENU_APPLY_MAPPING), 0);
    ASSERT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 1);
    ASSERT_EQ(OperateCtrl(PnlMap, MAP_PIX_DEPTH, 8), 0);
    ASSERT_EQ(MapWidth + MapHeight + MapSkip, 0u);
    // 988 bytes after the header: 247 words once aligned, 13 words (52 pixels) x 19 among them.
    const std::vector<Edit> mapEdits = {
        {MAP_SKIP, 12, "Header skip", &MapSkip, nullptr, 12, 0, 988, "MapSkip"},
        {MAP_WIDTH, 7, "Width of the mapping file", &MapHeight, nullptr, 141, 7, 1, nullptr},
        {MAP_HEIGHT, 100, "Height of the mapping file", &MapHeight, nullptr, 100, 7, 288, nullptr},
        {MAP_ALIGN32, 1, "32 bit alignment", nullptr, &MapAlign32, 1, 8, 188, "MapAlign32"},
        {MAP_POSSIBLE_WH, 13, "Possible MapWidth and MapHeight", &MapWidth, nullptr, 52, 52, 0,
         "MapPossibleWH", true},
        {MAP_SWAPPED, 1, "Swap bytes", nullptr, &MapSwapped, 1, 52, 0, "MapSwapped"},
        {MAP_EFFECT, 3, "Effect", nullptr, &MapEffect, 3, 52, 0, "MapEffect"},
        {MAP_FOOTER, -1, "Footer skip", nullptr, nullptr, 0, 0, 0, nullptr},
    };
    ExpectEveryRowEdited(MappingDescriptionRows(), mapEdits);
    MakeEdits(PnlMap, MAP_FOOTER, MapRowBytes, mapEdits);
    EXPECT_EQ(MapHeight, 19u);
    EXPECT_EQ(CtrlVal<uint32_t>(PnlMap, MAP_HEIGHT), 19u) << "the pick shows its height";
    ASSERT_EQ(ClickCtrl(PnlMap, MAP_OK), 0);
    ASSERT_EQ(PanelAttr(PnlMap, ATTR_VISIBLE), 0) << "OK refused the description";
    const RegKeyPath pair = MappingPairKey("table.raw", "map.raw");
    ExpectStored(pair, mapEdits);
    for (const auto &[name, value] : {std::pair{"MapWidth", 52u}, std::pair{"MapHeight", 19u}}) {
        uint32_t read = 0;
        EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, pair, name, read, 1), WT_REG_OK) << name;
        EXPECT_EQ(read, value) << name;
    }

    // The data file, opened again: 1000 bytes of 16-bit samples, every switch operable.
    ArgvFile = data.c_str();
    cbm_Open(0, 0, nullptr, 0);
    ArgvFile = nullptr;
    ASSERT_NE(FileHandle, NoFile);
    ASSERT_EQ(OperateCtrl(PnlProp, PROP_PIX_DEPTH, 16), 0);
    ASSERT_EQ(Width + Height + Skip, 0u);
    // 988 bytes after a 12-byte header: 494 samples, 19 x 26 among the sizes.
    const std::vector<Edit> dataEdits = {
        {PROP_SKIP, 12, "Header skip Help", &Skip, nullptr, 12, 0, 988, "Skip"},
        {PROP_WIDTH, 7, "Width of the image - Help", &Height, nullptr, 70, 14, 8, nullptr},
        {PROP_HEIGHT, 60, "Height of the image - Help", &Height, nullptr, 60, 14, 148, nullptr},
        // Stored below: the alignment that follows takes 19 out of the list.
        {PROP_POSSIBLE_WH, 19, "Possible Width and Height Help", &Width, nullptr, 19, 38, 0,
         nullptr},
        {PROP_ALIGN32, 1, "32 bit alignment Help", nullptr, &Align32, 1, 40, -52, "Align32"},
        {PROP_SWAPPED, 1, "Swap bytes Help", nullptr, &Swapped, 1, 40, -52, "Swapped"},
        {PROP_USE_SCALING, 1, "Use Scaling Help", nullptr, &UseScaling, 1, 40, -52, "UseScaling"},
        {PROP_SIGNED, 1, "Interpret as signed integers Help", nullptr, &Signed, 1, 40, -52,
         "Signed"},
        {PROP_EFFECT, 3, "Effect Help", nullptr, &Effect, 3, 40, -52, "Effect"},
        {PROP_FOOTER, -1, "Footer skip Help", nullptr, nullptr, 0, 0, 0, nullptr},
        {PROP_HEIGHT, 24, "Height of the image - Help", &Height, nullptr, 24, 40, 28, "Height"},
    };
    ExpectEveryRowEdited(PropertiesDescriptionRows(), dataEdits);
    MakeEdits(PnlProp, PROP_FOOTER, FileRowBytes, dataEdits);
    EXPECT_EQ(CtrlVal<uint32_t>(PnlProp, PROP_WIDTH), 19u) << "the pick shows its width";
    ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
    ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0) << "OK refused the description";
    ExpectStored(FileSettingsKey("table.raw"), dataEdits);
    uint32_t width = 0;
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("table.raw"), "Width", width, 1),
              WT_REG_OK);
    EXPECT_EQ(width, 19u);
    // Aligned, rows of 19 samples are padded to 40 bytes and 19 x 26 no longer fits: the list,
    // rebuilt, offers even widths alone and stands at Manual, which OK stores.
    uint32_t pick = 0xDEAD;
    EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, FileSettingsKey("table.raw"), "PossibleWH", pick, 1),
              WT_REG_OK);
    EXPECT_EQ(pick, 0u);
}

}  // namespace
