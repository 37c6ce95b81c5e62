#pragma once
// The program's resource file Tessaview.uir read once per test suite, and the walks over it
// that the content and id tests share: the panels, their controls, the menu bar's entries.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Json.h"

// Where the resource file lies: $TESSAVIEW_RESOURCES/Tessaview.uir, else Tessaview.uir in the
// working folder.
std::string ResourcePath();

class UirFile : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Without the file every walk below would find nothing and many checks would pass.
    void SetUp() override;

    static const std::vector<Json> &Panels();
    static const Json *Panel(int id);
    static const Json *Control(int panel, int id);
    static std::vector<Json> Controls(int panel);
    // Every menu and item of the control window's menu bar, depth first; menus carry "items".
    static std::vector<Json> MenuEntries();
    static std::optional<Json> MenuEntry(int id);
    static const Json *PanelNamed(const std::string &name);
    static std::string Str(const Json &o, const char *key) { return o.value(key).toString(); }

private:
    static Json *root_;
};
