// The JPEG readers: grey and colour files, bitmaps, properties and failures.
#include "CodecsTestSupport.h"
#include "codecs/Jpg.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace codectest;

namespace {

// Each test gets a fresh scratch folder and a fake picture layer installed for its whole run.
class JpgRead : public ::testing::Test {
protected:
    using Result = ReadResult;
    Result Read(const std::string &path, bool withBitmap)
    {
        return ReadPicture(Jpg_ReadBitmapFromFile, path, withBitmap);
    }
    std::string Fixture(int components, int w = 24, int h = 8)
    {
        Bytes px(size_t(w) * h * components);
        // Grey pixels are all 90. Colour bytes cycle 0, 100, 200.
        for (size_t i = 0; i < px.size(); i++)
            px[i] = static_cast<uint8_t>(components == 1 ? 90 : (i % 3) * 100);
        char name[16];
        // Named only by component count, so a second fixture with the same count overwrites the
        // first.
        snprintf(name, sizeof name, "f%d.jpg", components);
        std::string path = dir.path(name);
        WriteJpeg(path, w, h, components, px);
        return path;
    }
    ScratchDir dir;
    FakePictures fake;
};

TEST_F(JpgRead, GreyAndColourFiles)
{
    struct Case {
        int components, depth;
    } cases[] = {{1, 8}, {3, 24}};
    for (const auto &c : cases) {
        for (bool withBitmap : {false, true}) {
            SCOPED_TRACE(c.components * 10 + withBitmap);
            std::string path = Fixture(c.components);
            // Cleared each round, so made counts only this read's bitmaps.
            fake.made.clear();
            Result r = Read(path, withBitmap);
            ASSERT_EQ(r.status, 0);
            EXPECT_EQ(r.depth, c.depth);
            EXPECT_EQ(r.width, 24);
            EXPECT_EQ(r.height, 8);
            EXPECT_EQ(r.rowBytes, 24 * c.components);
            DecodedJpeg ref = DecodeJpeg(path);
            // The pixels must equal libjpeg's own decode of the same file.
            EXPECT_EQ(r.pixels, ref.pixels);
            if (!withBitmap) {
                EXPECT_TRUE(fake.made.empty());
                continue;
            }
            ASSERT_EQ(fake.made.size(), 1u);
            const auto &m = fake.made[0];
            EXPECT_EQ(m.pixelDepth, c.depth);
            EXPECT_EQ(m.rowBytes, r.rowBytes);
            EXPECT_EQ(m.bits, r.pixels);
            // 101 is the first id the fake hands out.
            EXPECT_EQ(r.bitmap, 101);
            if (c.components == 1) {
                ASSERT_EQ(m.colorTable.size(), 256u);
                EXPECT_EQ(m.colorTable[0], 0);
                EXPECT_EQ(m.colorTable[0x80], 0x808080);
                EXPECT_EQ(m.colorTable[255], 0xFFFFFF);
            } else {
                EXPECT_TRUE(m.colorTable.empty());
            }
        }
    }
}

TEST_F(JpgRead, PropertiesMatchAFullRead)
{
    for (int components : {1, 3}) {
        // Odd sizes check that row width and height are reported exactly.
        std::string path = Fixture(components, 33, 17);
        int rowBytes = -1, depth = -1, comps = -1, w = -1, h = -1;
        ASSERT_EQ(Jpg_GetProperties(&rowBytes, &depth, &comps, &w, &h, path.c_str()), 0);
        Result r = Read(path, false);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(comps, components);
        EXPECT_EQ(rowBytes, r.rowBytes);
        EXPECT_EQ(depth, r.depth);
        EXPECT_EQ(w, 33);
        EXPECT_EQ(h, 17);
    }
    // A CMYK file is reported, though the reader refuses to decode it.
    std::string cmyk = Fixture(4);
    int rowBytes, depth, comps, w, h;
    ASSERT_EQ(Jpg_GetProperties(&rowBytes, &depth, &comps, &w, &h, cmyk.c_str()), 0);
    EXPECT_EQ(comps, 4);
}

TEST_F(JpgRead, FailuresReturnOneAndLeaveNothingOwned)
{
    Bytes good = ReadFile(Fixture(3));
    std::string path = dir.path("bad.jpg");
    struct Case {
        const char *name;
        Bytes bytes;
        bool libraryMessage;
    } cases[] = {{"not a JPEG", {'P', 'K', 3, 4, 0, 0, 0, 0}, true},
                 {"empty", {}, true},
                 {"header cut short", Bytes(good.begin(), good.begin() + 30), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);
        ::testing::internal::CaptureStderr();
        Result r = Read(path, true);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(err.empty());
        // made is never cleared between cases, so none of the three reads may have made a bitmap.
        EXPECT_TRUE(fake.made.empty());
    }

    // CMYK would not fit three bytes per pixel: refused without a message.
    std::string cmyk = Fixture(4);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Read(cmyk, true).status, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(fake.made.empty());

    std::string missing = dir.path("missing.jpg");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Read(missing, false).status, 1);
    int a, b, c, d, e;
    EXPECT_EQ(Jpg_GetProperties(&a, &b, &c, &d, &e, missing.c_str()), 1);
    // Both calls print the same "can't open" line, one after the other.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "can't open " + missing + "\ncan't open " + missing + "\n");

    // A bitmap that cannot be made: 1, and the buffer is released.
    fake.newBitmapStatus = -1;
    // ReadPicture's own check confirms that the failed read handed back no buffer.
    EXPECT_EQ(Read(Fixture(1), true).status, 1);
}

// A single-scan file that carries a second scan header after its image: the library finds it
// only when it looks for the end marker, after the pixels have arrived. The read fails and leaves
// no bitmap behind either.
TEST_F(JpgRead, DamageAfterTheImageLeavesNoBitmap)
{
    Bytes file = ReadFile(Fixture(3));
    ASSERT_GE(file.size(), 4u);
    ASSERT_EQ(file[file.size() - 2], 0xFF);
    ASSERT_EQ(file[file.size() - 1], 0xD9);  // the end marker
    size_t sos = 0;
    // Finds the first start-of-scan marker after the 2-byte start-of-image marker.
    for (size_t i = 2; i + 3 < file.size(); i++)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) {
            sos = i;
            break;
        }
    ASSERT_NE(sos, 0u);
    // The big-endian segment length counts its own two bytes. A three-component header of length
    // 12 means 14 bytes are copied, marker included.
    const size_t sosLength = size_t(file[sos + 2]) << 8 | file[sos + 3];
    // The end marker is dropped, then a copy of the scan header, two zero data bytes and a fresh
    // end marker are appended.
    Bytes damaged(file.begin(), file.end() - 2);
    damaged.insert(damaged.end(), file.begin() + sos, file.begin() + sos + 2 + sosLength);
    damaged.insert(damaged.end(), {0x00, 0x00, 0xFF, 0xD9});
    std::string path = dir.path("two_scans.jpg");
    WriteFile(path, damaged);

    const std::vector<std::string> errors = ExpectFailedReads(Jpg_ReadBitmapFromFile, path, fake);
    // Index 0 is the read without a bitmap, index 1 the read with one.
    for (std::size_t withBitmap = 0; withBitmap < errors.size(); ++withBitmap)
        EXPECT_FALSE(errors[withBitmap].empty()) << withBitmap;  // the library's own message
}

TEST_F(JpgRead, ReadControlPutsTheBitmapInTheControlAndDiscardsIt)
{
    std::string path = Fixture(3);
    ASSERT_EQ(Jpg_ReadControlFromFile(4, 5, 6, path.c_str()), 0);
    ASSERT_EQ(fake.setCtrl.size(), 1u);
    EXPECT_EQ(fake.setCtrl[0].panel, 4);
    EXPECT_EQ(fake.setCtrl[0].control, 5);
    EXPECT_EQ(fake.setCtrl[0].imageId, 6);
    // The bitmap handed to the control is discarded right after, and only that one.
    EXPECT_EQ(fake.discarded, std::vector<int>{fake.setCtrl[0].bitmap});
    fake.setCtrlStatus = -1;
    EXPECT_EQ(Jpg_ReadControlFromFile(4, 5, 6, path.c_str()), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Jpg_ReadControlFromFile(4, 5, 6, dir.path("none.jpg").c_str()), 1);
    ::testing::internal::GetCapturedStderr();
    // The missing file fails before any control is set, so the count stays at the two earlier
    // calls.
    EXPECT_EQ(fake.setCtrl.size(), 2u);
}

}  // namespace
