#pragma once
// The picture builders draw into the program's real panels. The fixture loads every panel of
// Tessaview.uir into its handle, with inert callbacks in place of the program's (the windows
// themselves are tested with the program), and scripts popups: a popup the test did not expect
// fails it.

#include <gtest/gtest.h>

#include "platform/UiTesting.h"
#include "platform/UserInterface.h"
#include "platform/testing/TestResponder.h"

// Registers a do-nothing callback of each kind for every callback name Tessaview.uir uses.
void RegisterInertCallbacks();

class DisplayTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
