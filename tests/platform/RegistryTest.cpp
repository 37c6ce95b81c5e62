// Settings store: typed values under keys, kept in a file under the user's config folder.

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char RegPath[] = "Software\\Corvanel\\Tessaview";

std::string ReadFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path &p, const std::string &bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> FilesIn(const fs::path &dir)
{
    std::vector<std::string> names;
    if (fs::exists(dir))
        for (const auto &e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own HOME and XDG_CONFIG_HOME.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tv_settings_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        home = root / "home";
        config = root / "config";
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path StoreDir() const { return config / "Tessaview"; }
    fs::path StoreFile() const { return StoreDir() / "settings"; }

    fs::path root, home, config;
};

TEST_F(RegistryTest, StoreFileLivesUnderXdgConfigHomeOrHomeConfig)
{
    EXPECT_EQ(SettingsFilePath(), (config / "Tessaview" / "settings").string());
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 75, 1), WT_REG_OK);
    EXPECT_TRUE(fs::is_regular_file(StoreFile()));
    EXPECT_EQ(fs::status(StoreFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Unset, empty or relative XDG_CONFIG_HOME: $HOME/.config.
    for (const char *xdg : {static_cast<const char *>(nullptr), "", "relative/dir"}) {
        SCOPED_TRACE(xdg ? xdg : "(unset)");
        if (xdg)
            setenv("XDG_CONFIG_HOME", xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(SettingsFilePath(), (home / ".config" / "Tessaview" / "settings").string());
    }
    int v = 0;
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &v, 1), WT_REG_ERR_NOT_FOUND);
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 50, 1), WT_REG_OK);
    EXPECT_TRUE(fs::is_regular_file(home / ".config" / "Tessaview" / "settings"));
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &v, 1), WT_REG_OK);
    EXPECT_EQ(v, 50);
}

TEST_F(RegistryTest, DwordsRoundTripForIntUnsignedAndFloatBits)
{
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "StretchIgnore", -7, 1), WT_REG_OK);
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "BoxColor", 0xFF0000u, 1), WT_REG_OK);
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "Big", 0xFFFFFFFFu, 1), WT_REG_OK);
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "StretchThreshold", 0.5f, 1), WT_REG_OK);
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngGamma", 0.45455f, 1), WT_REG_OK);

    int i = 0;
    unsigned u = 0, big = 0, bits = 0;
    float f = 0, gamma = 0;
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "StretchIgnore", &i, 1), WT_REG_OK);
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "BoxColor", &u, 1), WT_REG_OK);
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "Big", &big, 1), WT_REG_OK);
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "StretchThreshold", &f, 1), WT_REG_OK);
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "StretchThreshold", &bits, 1), WT_REG_OK);
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "PngGamma", &gamma, 1), WT_REG_OK);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(u, 0xFF0000u);
    EXPECT_EQ(big, 0xFFFFFFFFu);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(bits, 0x3F000000u);  // the float's bits, not a converted number
    EXPECT_EQ(gamma, 0.45455f);

    // A number stored where a float is read gives the float of that bit pattern.
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "ZBox", 1, 1), WT_REG_OK);
    float z = 10.0f;
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "ZBox", &z, 1), WT_REG_OK);
    unsigned zbits;
    std::memcpy(&zbits, &z, 4);
    EXPECT_EQ(zbits, 1u);

    // The byte-order flag: most significant byte first when zero.
    unsigned swapped = 0;
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "BoxColor", &swapped, 0), WT_REG_OK);
    EXPECT_EQ(swapped, 0x0000FF00u);
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "BE", 0x11223344u, 0), WT_REG_OK);
    unsigned le = 0, be = 0;
    WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "BE", &le, 1);
    WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "BE", &be, 0);
    EXPECT_EQ(le, 0x44332211u);
    EXPECT_EQ(be, 0x11223344u);
}

TEST_F(RegistryTest, StringsWithAnyBytesRoundTripAndCountTheirNul)
{
    const std::vector<std::string> texts = {
        "",
        "/home/me/data/terrain.raw",
        "two\nlines\r\n",
        "key=value = \"quoted\" %41 %",
        "Gr\xC3\xBC\xC3\x9F"
        "e 45\xC2\xB0N \xE4\xB8\xAD",
        "  leading and trailing  ",
        "tab\there [brackets] back\\slash",
        std::string("nul\0inside", 10),
        std::string(300, 'x'),
    };
    for (std::size_t n = 0; n < texts.size(); ++n) {
        SCOPED_TRACE(n);
        const std::string name = "Text" + std::to_string(n);
        ASSERT_EQ(WT_RegWriteString(HKEY_CURRENT_USER, RegPath, name, texts[n]), WT_REG_OK);
    }
    for (std::size_t n = 0; n < texts.size(); ++n) {
        SCOPED_TRACE(n);
        std::string out = "unchanged";
        std::size_t size = 0;
        EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegPath, "Text" + std::to_string(n), out,
                                   1000, &size),
                  WT_REG_OK);
        EXPECT_EQ(out, texts[n]);
        EXPECT_EQ(size, texts[n].size() + 1);
    }
}

TEST_F(RegistryTest, StringThatDoesNotFitItsBufferLeavesItUnchanged)
{
    const std::string path(259, 'p');  // 260 bytes with its NUL
    ASSERT_EQ(WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "PathName", path), WT_REG_OK);

    std::string s = "old";
    std::size_t size = 0;
    EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegPath, "PathName", s, 259, &size),
              WT_REG_ERR_TOO_SMALL);
    EXPECT_EQ(s, "old");
    EXPECT_EQ(size, 260u);
    EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegPath, "PathName", s, 260, &size), WT_REG_OK);
    EXPECT_EQ(s, path);

    // The character-array form: exactly the text and its NUL, nothing past it.
    ASSERT_EQ(WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "Unit", "km"), WT_REG_OK);
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegPath, "Unit", buf, 2), WT_REG_ERR_TOO_SMALL);
    EXPECT_EQ(std::string(buf, 8), "########");
    EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegPath, "Unit", buf, 3), WT_REG_OK);
    EXPECT_EQ(std::string(buf, 8), std::string("km\0#####", 8));
}

TEST_F(RegistryTest, BinariesRoundTripWithZeroBytes)
{
    const unsigned char raw[8] = {0x00, 0xFF, 0x0A, 0x00, 0x25, 0x3D, 0x22, 0x00};
    ASSERT_EQ(WT_RegWriteBinary(HKEY_CURRENT_USER, RegPath, "Raw", raw, 8), WT_REG_OK);
    const double corner = -45.123456789012345;
    ASSERT_EQ(
        WT_RegWriteBinary(HKEY_CURRENT_USER, RegKey(RegPath, "terrain.raw"), "UpLeftY", &corner, 8),
        WT_REG_OK);

    unsigned char back[8] = {};
    std::size_t size = 0;
    EXPECT_EQ(WT_RegReadBinary(HKEY_CURRENT_USER, RegPath, "Raw", back, 8, &size), WT_REG_OK);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(std::memcmp(back, raw, 8), 0);
    double d = 0;
    EXPECT_EQ(WT_RegReadBinary(HKEY_CURRENT_USER, RegKey(RegPath, "terrain.raw"), "UpLeftY", &d, 8,
                               &size),
              WT_REG_OK);
    EXPECT_EQ(std::memcmp(&d, &corner, 8), 0);
}

TEST_F(RegistryTest, MissingOrMistypedValuesLeaveTheVariableUnchanged)
{
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "Dword", 5, 1), WT_REG_OK);
    ASSERT_EQ(WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "Text", "abcd"), WT_REG_OK);
    const unsigned char four[4] = {1, 2, 3, 4};
    ASSERT_EQ(WT_RegWriteBinary(HKEY_CURRENT_USER, RegPath, "Bin4", four, 4), WT_REG_OK);
    const double one = 1.0;
    ASSERT_EQ(WT_RegWriteBinary(HKEY_CURRENT_USER, RegPath, "Bin8", &one, 8), WT_REG_OK);

    struct Case {
        const char *key;
        const char *name;
        int expected;
    };
    const RegKeyPath missingKey = RegKey(RegPath, "nothing.raw");
    // DWORD reads.
    for (Case c :
         {Case{RegPath, "Nope", WT_REG_ERR_NOT_FOUND}, Case{nullptr, "Dword", WT_REG_ERR_NOT_FOUND},
          Case{RegPath, "Text", WT_REG_ERR_TYPE}, Case{RegPath, "Bin4", WT_REG_ERR_TYPE},
          Case{RegPath, "Bin8", WT_REG_ERR_TYPE}}) {
        SCOPED_TRACE(c.name);
        int v = 1234;
        float f = 2.5f;
        RegKeyPath key = c.key ? RegKeyPath(c.key) : missingKey;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, key, c.name, &v, 1), c.expected);
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, key, c.name, &f, 1), c.expected);
        EXPECT_EQ(v, 1234);
        EXPECT_EQ(f, 2.5f);
    }
    // Binary reads of 8 bytes.
    for (Case c :
         {Case{RegPath, "Nope", WT_REG_ERR_NOT_FOUND}, Case{RegPath, "Dword", WT_REG_ERR_TYPE},
          Case{RegPath, "Text", WT_REG_ERR_TYPE}, Case{RegPath, "Bin4", WT_REG_ERR_TYPE}}) {
        SCOPED_TRACE(c.name);
        double d = 7.75;
        EXPECT_EQ(WT_RegReadBinary(HKEY_CURRENT_USER, c.key, c.name, &d, 8), c.expected);
        EXPECT_EQ(d, 7.75);
    }
    // A 4-byte binary is not read as a double even into a larger buffer, nor an 8-byte
    // one into a 4-byte buffer.
    unsigned char small[4] = {9, 9, 9, 9};
    EXPECT_EQ(WT_RegReadBinary(HKEY_CURRENT_USER, RegPath, "Bin8", small, 4), WT_REG_ERR_TYPE);
    EXPECT_EQ(small[0], 9);
    // String reads.
    for (Case c :
         {Case{RegPath, "Nope", WT_REG_ERR_NOT_FOUND}, Case{RegPath, "Dword", WT_REG_ERR_TYPE},
          Case{RegPath, "Bin8", WT_REG_ERR_TYPE}}) {
        SCOPED_TRACE(c.name);
        std::string s = "keep";
        std::size_t size = 99;
        EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, c.key, c.name, s, 256, &size), c.expected);
        EXPECT_EQ(s, "keep");
        EXPECT_EQ(size, 99u);
    }
}

TEST_F(RegistryTest, WriteReplacesValueAndTypeAndKeepsOtherKeys)
{
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "Name", 1, 1), WT_REG_OK);
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegKey(RegPath, "a.raw"), "Width", 640, 1),
              WT_REG_OK);
    ASSERT_EQ(
        WT_RegWriteULong(HKEY_CURRENT_USER, RegKey(RegPath, "a.raw", "map.raw"), "MapWidth", 32, 1),
        WT_REG_OK);
    ASSERT_EQ(WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "Name", "now text"), WT_REG_OK);

    int n = 0;
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "Name", &n, 1), WT_REG_ERR_TYPE);
    std::string s;
    EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegPath, "Name", s, 256), WT_REG_OK);
    EXPECT_EQ(s, "now text");
    unsigned w = 0, mw = 0;
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, "a.raw"), "Width", &w, 1),
              WT_REG_OK);
    EXPECT_EQ(
        WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, "a.raw", "map.raw"), "MapWidth", &mw, 1),
        WT_REG_OK);
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(mw, 32u);
    // A parent key does not see its children's values.
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "Width", &w, 1), WT_REG_ERR_NOT_FOUND);
}

TEST_F(RegistryTest, KeyComponentsAreExactAndKeepBackslashesOfFileNames)
{
    // Per-file keys whose file names differ only in case, or hold a backslash.
    const std::vector<std::string> files = {"Terrain.raw", "terrain.raw", "a\\b.raw", "a",
                                            "weird [name] %20 = \xC3\xA9.raw"};
    for (std::size_t i = 0; i < files.size(); ++i)
        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegKey(RegPath, files[i]), "Width",
                                   int(100 + i), 1),
                  WT_REG_OK);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        int w = 0;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, files[i]), "Width", &w, 1),
                  WT_REG_OK);
        EXPECT_EQ(w, int(100 + i));
    }
    // "a\b.raw" as one component is not the key a -> b.raw.
    int w = -1;
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, "a", "b.raw"), "Width", &w, 1),
              WT_REG_ERR_NOT_FOUND);
    EXPECT_EQ(
        WT_RegReadULong(HKEY_CURRENT_USER, std::string(RegPath) + "\\a\\b.raw", "Width", &w, 1),
        WT_REG_ERR_NOT_FOUND);
    EXPECT_EQ(w, -1);
    // The base path is split at its backslashes: text and RegKey name the same key.
    EXPECT_EQ(
        WT_RegReadULong(HKEY_CURRENT_USER, std::string(RegPath) + "\\Terrain.raw", "Width", &w, 1),
        WT_REG_OK);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(RegKey(RegPath, "x").components,
              (std::vector<std::string>{"Software", "Corvanel", "Tessaview", "x"}));
    // Key case matters at every level, and so does the value name's.
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER,
                              RegKey("software\\Corvanel\\Tessaview", "Terrain.raw"), "Width", &w,
                              1),
              WT_REG_ERR_NOT_FOUND);
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, "Terrain.raw"), "width", &w, 1),
              WT_REG_ERR_NOT_FOUND);
}

TEST_F(RegistryTest, ValueNamesWithAnyBytesRoundTrip)
{
    const std::vector<std::string> names = {"With space", "a=b", "100%",  "quote\"d",
                                            "\xC2\xB0",   "[x]", "t\tn\n"};
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, names[i], int(i) + 1, 1), WT_REG_OK);
    for (std::size_t i = 0; i < names.size(); ++i) {
        int v = 0;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, names[i], &v, 1), WT_REG_OK)
            << names[i];
        EXPECT_EQ(v, int(i) + 1);
    }
}

TEST_F(RegistryTest, EmptyKeysComponentsAndNamesAreRefused)
{
    const RegKeyPath bad[] = {RegKeyPath(""), RegKeyPath("Software\\\\Tessaview"),
                              RegKeyPath("Software\\"), RegKey(RegPath, "")};
    for (const auto &key : bad) {
        EXPECT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, key, "X", 1, 1), WT_REG_ERR_BAD_KEY);
        int v = 3;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, key, "X", &v, 1), WT_REG_ERR_BAD_KEY);
        EXPECT_EQ(v, 3);
    }
    EXPECT_EQ(WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "", "x"), WT_REG_ERR_BAD_KEY);
    EXPECT_EQ(WT_RegWriteULong(static_cast<RegRoot>(2), RegPath, "X", 1, 1), WT_REG_ERR_BAD_KEY);
    EXPECT_FALSE(fs::exists(StoreFile()));
}

// Writes a few values and returns the store file's bytes.
std::string MakeValidStore()
{
    WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 80, 1);
    WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "TxtAuthor", "Ann");
    const double d = 2.0;
    WT_RegWriteBinary(HKEY_CURRENT_USER, RegKey(RegPath, "f.raw"), "LowRightX", &d, 8);
    return ReadFile(SettingsFilePath());
}

// Every value of MakeValidStore() reads as missing: the variables keep their values.
void ExpectNothingReadable()
{
    int j = -1;
    std::string a = "keep";
    double d = -1;
    EXPECT_NE(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &j, 1), WT_REG_OK);
    EXPECT_NE(WT_RegReadString(HKEY_CURRENT_USER, RegPath, "TxtAuthor", a, 256), WT_REG_OK);
    EXPECT_NE(WT_RegReadBinary(HKEY_CURRENT_USER, RegKey(RegPath, "f.raw"), "LowRightX", &d, 8),
              WT_REG_OK);
    EXPECT_EQ(j, -1);
    EXPECT_EQ(a, "keep");
    EXPECT_EQ(d, -1);
}

TEST_F(RegistryTest, TornFileReadsAsEmptyAtEveryCut)
{
    const std::string full = MakeValidStore();
    ASSERT_GT(full.size(), 40u);
    int j = 0;
    ASSERT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &j, 1), WT_REG_OK);
    ASSERT_EQ(j, 80);
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        WriteFile(StoreFile(), full.substr(0, cut));
        ExpectNothingReadable();
    }
}

TEST_F(RegistryTest, CorruptFileIsKeptAsideBeforeTheNextWrite)
{
    const std::string full = MakeValidStore();
    const std::vector<std::string> corrupt = {
        std::string("\x00\x01garbage\xFF\n", 11),
        "tessaview-settings 1\ndword JpgComp 0x00000050\nend 1\n",        // value before any key
        full.substr(0, full.size() / 2),                                  // torn
        "tessaview-settings 1\n[Software]\ndword X 0x1\nend 1\n",         // malformed number
        "tessaview-settings 1\n[Software]\ndword X 0x00000001\nend 2\n",  // wrong count
        "tessaview-settings 1\n[Software]\ndword X 0x00000001\ndword X 0x00000002\nend 2\n",
        full + "trailing\n",
    };
    for (std::size_t n = 0; n < corrupt.size(); ++n) {
        SCOPED_TRACE(n);
        fs::remove_all(StoreDir());
        fs::create_directories(StoreDir());
        WriteFile(StoreFile(), corrupt[n]);
        ExpectNothingReadable();

        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 9, 1), WT_REG_OK);
        // The old bytes are kept, untouched, beside the new store.
        std::vector<std::string> aside;
        for (const auto &name : FilesIn(StoreDir()))
            if (name.starts_with("settings.corrupt-"))
                aside.push_back(name);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(StoreDir() / aside[0]), corrupt[n]);
        // The new store holds the new value, and nothing from the broken file.
        int p = 0, j = -1;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "PngComp", &p, 1), WT_REG_OK);
        EXPECT_EQ(p, 9);
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &j, 1),
                  WT_REG_ERR_NOT_FOUND);
        // A second write finds a sound file and keeps nothing else aside.
        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 10, 1), WT_REG_OK);
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "PngComp", &p, 1), WT_REG_OK);
        int count = 0;
        for (const auto &name : FilesIn(StoreDir()))
            count += name.starts_with("settings.corrupt-");
        EXPECT_EQ(count, 1);
    }
}

// Reads see what the file holds now, even when another program rewrote it in place with
// text of the same size.
TEST_F(RegistryTest, ReadsFollowAFileChangedBehindTheirBack)
{
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 0x11, 1), WT_REG_OK);
    int v = 0;
    ASSERT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &v, 1), WT_REG_OK);
    ASSERT_EQ(v, 0x11);
    std::string text = ReadFile(StoreFile());
    const std::size_t at = text.find("0x00000011");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 10, "0x00000022");
    {
        std::fstream f(StoreFile(), std::ios::in | std::ios::out | std::ios::binary);
        f.write(text.data(), std::streamsize(text.size()));
    }
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &v, 1), WT_REG_OK);
    EXPECT_EQ(v, 0x22);
    // And a write merges into that content, not into an older picture of it.
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 3, 1), WT_REG_OK);
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &v, 1), WT_REG_OK);
    EXPECT_EQ(v, 0x22);
}

TEST_F(RegistryTest, WritesLeaveNoTemporaryFiles)
{
    MakeValidStore();
    for (const auto &name : FilesIn(StoreDir()))
        EXPECT_TRUE(name == "settings" || name == "settings.lock") << name;
}

// Two processes write different values into the same store at the same time; neither
// may lose a value of the other, and the file must stay sound throughout.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kWrites = 150;
    pid_t pids[2];
    for (int p = 0; p < 2; ++p) {
        pids[p] = fork();
        ASSERT_GE(pids[p], 0);
        if (pids[p] == 0) {
            int failures = 0;
            for (int i = 0; i < kWrites; ++i) {
                const std::string name = std::string(p ? "B" : "A") + std::to_string(i);
                if (WT_RegWriteULong(HKEY_CURRENT_USER, RegKey(RegPath, p ? "b.raw" : "a.raw"),
                                     name, p * 100000 + i, 1)
                    != WT_REG_OK)
                    ++failures;
                if (WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "Shared", name) != WT_REG_OK)
                    ++failures;
                // A concurrent reader always sees a sound file: the own earlier value is there.
                int back = -1;
                if (WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, p ? "b.raw" : "a.raw"), name,
                                    &back, 1)
                        != WT_REG_OK
                    || back != p * 100000 + i)
                    ++failures;
            }
            _exit(failures ? 1 : 0);
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kWrites; ++i) {
            const std::string name = std::string(p ? "B" : "A") + std::to_string(i);
            int v = -1;
            ASSERT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, p ? "b.raw" : "a.raw"),
                                      name, &v, 1),
                      WT_REG_OK)
                << name;
            EXPECT_EQ(v, p * 100000 + i);
        }
    std::string shared;
    EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegPath, "Shared", shared, 256), WT_REG_OK);
    const std::string last = std::to_string(kWrites - 1);
    EXPECT_TRUE(shared == std::string("A").append(last) || shared == std::string("B").append(last))
        << shared;
    for (const auto &name : FilesIn(StoreDir()))
        EXPECT_TRUE(name == "settings" || name == "settings.lock") << name;
}

}  // namespace
