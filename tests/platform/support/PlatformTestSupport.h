#pragma once

// Shared by the platform tests: recording callbacks bound by name in data/PlatformTest.uir,
// and a fixture that loads its main panel.

#include "platform/UiTesting.h"
#include "platform/UserInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Recorded {
    char kind;  // 'c' control, 'p' panel, 'm' menu item
    int panel;
    int control;  // control or menu item; 0 for panels
    int event;
    int data1;
    int data2;
    void *callbackData;
};

struct Recorder {
    std::vector<Recorded> events;
    // What the recording callbacks return for key presses.
    int ctrlKeyResult = 0;
    int panelKeyResult = 0;
    int timerTicks = 0;
    int quitAfterTicks = -1;
    void Clear() { events.clear(); }
    std::vector<Recorded> Of(char kind, int event) const
    {
        std::vector<Recorded> out;
        for (auto &e : events)
            if (e.kind == kind && e.event == event)
                out.push_back(e);
        return out;
    }
};
Recorder &Rec();

std::string TestUir();  // the path of the test resource file, written at start-up
const char *TestResourceText();

// Loads panel `resourcePanel` of the test resource file with popups scripted (an unexpected
// popup fails the test) and discards it afterwards.
class LoadedPanelTest : public ::testing::Test {
protected:
    explicit LoadedPanelTest(int resourcePanel) : resourcePanel(resourcePanel) {}
    void SetUp() override;
    void TearDown() override;
    // Shows the panel, makes it the active one and waits until it is on screen.
    void Show();
    const int resourcePanel;
    int panel = 0;
};

class PanelTest : public LoadedPanelTest {
protected:
    PanelTest() : LoadedPanelTest(1) {}
};
