#pragma once
// The picture builders draw into the program's real panels. The fixture loads every panel of
// Tessaview.uir into its handle with inert callbacks in place of the program's (the windows
// themselves are tested with the program; support/ProgramPanels.h), and scripts popups: a popup
// the test did not expect fails it. ReadsSeen (support/ProgramPanels.h) is 0 at the start of
// each test and the system's read is put back after it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/UiTesting.h"
#include "platform/UserInterface.h"
#include "platform/testing/TestResponder.h"
#include "support/ProgramPanels.h"

class DisplayTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the bytes as a raw file of the name into a folder of this test process's own
    // (tests run in parallel processes), removed at tear-down, and opens it as the data file.
    static void OpenTestFile(const std::vector<unsigned char> &bytes, const std::string &name);
};

// The fixture of the thumbnail and view builds: every state they read or write back at its start
// value before and after each test, and a raw file described for them.
class PictureTest : public DisplayTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Closes the file and puts the system's read and allocators back; frees the pictures and
    // buffers of the thumbnail and the view; describes no image (8-bit grey, no switches); the
    // zoom, region, view size, filters, histogram window, stretch, 3D view and units back at
    // their start values; the view window hidden.
    static void ResetPictures();
    // Writes the bytes as a raw file of the name, opens it and describes it as width x height
    // pixels of the mode; FileName is the name.
    static void Describe(const std::vector<unsigned char> &bytes, int mode, uint32_t width,
                         uint32_t height, const std::string &name);
    // Runs the build, which must end the program as a failed allocation does: exit code 1
    // after the "Error" box "Out of memory, sorry.\nApplication Exit.".
    static void ExpectOutOfMemoryEnd(void (*build)(), const char *what);
};

// The bytes of stored samples, little-endian.
std::vector<unsigned char> Words16(const std::vector<uint16_t> &values);
std::vector<unsigned char> Floats(const std::vector<float> &values);

// What a test's exit handler throws in place of ending the process.
struct ExitStopped : std::runtime_error {
    int code;
    explicit ExitStopped(int c) : std::runtime_error("exit"), code(c) {}
};
