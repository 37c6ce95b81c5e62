// Settings store: typed values under keys, kept in a file under the user's config folder.

#include "platform/Registry.h"
#include "platform/RegistryTesting.h"
#include "support/ModeRights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char RegPath[] = "Software\\Corvanel\\Tessaview";

// `prefix`, the number, then `suffix`, built by appending to the prefix (a literal put in front
// of a temporary string sets off a false overlap warning in GCC 12's optimiser).
std::string Numbered(const char *prefix, int n, const char *suffix = "")
{
    std::string s = prefix;
    s += std::to_string(n);
    s += suffix;
    return s;
}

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
    void TearDown() override
    {
        SetSettingsTimeStampsForTesting(0, 2'000'000'000);
        fs::remove_all(root);
    }

    fs::path StoreDir() const { return config / "Tessaview"; }
    fs::path StoreFile() const { return StoreDir() / "settings"; }

    // Puts the same bytes in place under a new inode, as another viewer's rewrite would: the
    // next read takes the values from the file itself.
    void ForceReRead() const
    {
        const fs::path tmp = StoreDir() / "rewritten";
        WriteFile(tmp, ReadFile(StoreFile()));
        fs::rename(tmp, StoreFile());
    }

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
        const std::string name = Numbered("Text", n);
        ASSERT_EQ(WT_RegWriteString(HKEY_CURRENT_USER, RegPath, name, texts[n]), WT_REG_OK);
    }
    for (std::size_t n = 0; n < texts.size(); ++n) {
        SCOPED_TRACE(n);
        std::string out = "unchanged";
        std::size_t size = 0;
        EXPECT_EQ(
            WT_RegReadString(HKEY_CURRENT_USER, RegPath, Numbered("Text", n), out, 1000, &size),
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

// A store cut short at any byte keeps exactly the values whose lines are whole.
TEST_F(RegistryTest, TornFileKeepsTheValuesOfItsWholeLinesAtEveryCut)
{
    const std::string full = MakeValidStore();
    const std::size_t jpgEnd = full.find('\n', full.find("JpgComp"));
    const std::size_t authorEnd = full.find('\n', full.find("TxtAuthor"));
    const std::size_t cornerEnd = full.find('\n', full.find("LowRightX"));
    ASSERT_NE(cornerEnd, std::string::npos) << full;
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        WriteFile(StoreFile(), full.substr(0, cut));
        int j = -1;
        std::string a = "keep";
        double d = -1;
        const bool jpg = cut > jpgEnd, author = cut > authorEnd, corner = cut > cornerEnd;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &j, 1),
                  jpg ? WT_REG_OK : WT_REG_ERR_NOT_FOUND);
        EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegPath, "TxtAuthor", a, 256),
                  author ? WT_REG_OK : WT_REG_ERR_NOT_FOUND);
        EXPECT_EQ(WT_RegReadBinary(HKEY_CURRENT_USER, RegKey(RegPath, "f.raw"), "LowRightX", &d, 8),
                  corner ? WT_REG_OK : WT_REG_ERR_NOT_FOUND);
        EXPECT_EQ(j, jpg ? 80 : -1);
        EXPECT_EQ(a, author ? "Ann" : "keep");
        EXPECT_EQ(d, corner ? 2.0 : -1);
    }
}

// Waits for each of the child processes `pids` and checks that it exited with 0.
void ExpectChildrenSucceeded(std::span<const pid_t> pids)
{
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// The files of `dir` whose names begin with `prefix`.
std::vector<std::string> FilesStartingWith(const fs::path &dir, std::string_view prefix)
{
    std::vector<std::string> found;
    for (const auto &name : FilesIn(dir))
        if (name.starts_with(prefix))
            found.push_back(name);
    return found;
}

// The damaged stores set aside in `dir`, and the temporary files a write left there.
std::vector<std::string> AsideFiles(const fs::path &dir)
{
    return FilesStartingWith(dir, "settings.corrupt-");
}
std::vector<std::string> TemporariesIn(const fs::path &dir)
{
    return FilesStartingWith(dir, "settings.tmp-");
}

// A damaged store keeps every value that reads; the next write keeps the damaged file aside,
// byte for byte, and stores the values that read together with its own.
TEST_F(RegistryTest, DamagedStoreKeepsEveryValueThatReadsAndIsKeptAsideAtTheNextWrite)
{
    const std::string head = "tessaview-settings 1\n[Software\\Corvanel\\Tessaview]\n";
    const std::string file = "[Software\\Corvanel\\Tessaview\\f.raw]\n";
    const std::string jpg = "dword JpgComp 0x00000050\n", png = "dword PngComp 0x00000006\n";
    const std::string width = "dword Width 0x00000280\n", height = "dword Height 0x000001E0\n";
    struct Expected {
        const char *file;  // "" for the program's key
        const char *name;
        int value;  // 0: must be missing
    };
    struct Case {
        const char *what;
        std::string bytes;
        std::vector<Expected> values;
    };
    const std::vector<Expected> all = {
        {"", "JpgComp", 80}, {"", "PngComp", 6}, {"f.raw", "Width", 640}, {"f.raw", "Height", 480}};
    const std::vector<Case> cases = {
        {"one malformed number among good lines",
         head + jpg + "dword Lost 0x1\n" + png + file + height + width + "end 5\n", all},
        {"a line of binary garbage",
         head + jpg + png + std::string("\x00\x01garbage\xFF\n", 11) + file + height + width
             + "end 4\n",
         all},
        {"an unknown value type",
         head + jpg + "qword Lost 0x0000000000000001\n" + png + file + height + width + "end 5\n",
         all},
        {"a key that does not read loses only its own values",
         head + jpg + png + "[Software\\\\Lost]\ndword Lost 0x00000001\n" + file + height + width
             + "end 5\n",
         all},
        {"a value before any key",
         "tessaview-settings 1\ndword Lost 0x00000001\n[Software\\Corvanel\\Tessaview]\n" + jpg
             + png + file + height + width + "end 5\n",
         all},
        {"a damaged header",
         "tessaview-settinXs 1\n[Software\\Corvanel\\Tessaview]\n" + jpg + png + file + height
             + width + "end 4\n",
         all},
        {"a wrong count", head + jpg + png + file + height + width + "end 9\n", all},
        {"no end line", head + jpg + png + file + height + width, all},
        {"text after the end line", head + jpg + png + file + height + width + "end 4\ntrailing\n",
         all},
        {"a value given twice: the first one counts",
         head + jpg + "dword JpgComp 0x00000051\n" + png + file + height + width + "end 5\n", all},
        {"a key given twice: both parts read",
         head + jpg + file + height + "[Software\\Corvanel\\Tessaview]\n" + png + file + width
             + "end 4\n",
         all},
        {"a line cut short in the middle",
         head + jpg + png + file + height + "dword Width 0x000002",
         {all[0], all[1], all[3]}},
        {"nothing that reads",
         std::string("\x7F"
                     "ELF\x02\x01\x01\x00\x00",
                     9),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(StoreDir());
        fs::create_directories(StoreDir());
        WriteFile(StoreFile(), c.bytes);
        const auto expect = [&](const std::vector<Expected> &present) {
            for (const Expected &e : all) {
                const bool kept = std::any_of(present.begin(), present.end(), [&](auto &p) {
                    return std::string(p.name) == e.name;
                });
                SCOPED_TRACE(e.name);
                const RegKeyPath key = *e.file ? RegKey(RegPath, e.file) : RegKeyPath(RegPath);
                int v = -1;
                EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, key, e.name, &v, 1),
                          kept ? WT_REG_OK : WT_REG_ERR_NOT_FOUND);
                EXPECT_EQ(v, kept ? e.value : -1);
            }
            int lost = -1;
            EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "Lost", &lost, 1),
                      WT_REG_ERR_NOT_FOUND);
        };
        expect(c.values);
        EXPECT_TRUE(AsideFiles(StoreDir()).empty()) << "reads set nothing aside";

        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "ScaleWidth", 40, 1), WT_REG_OK);
        const auto aside = AsideFiles(StoreDir());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(StoreDir() / aside[0]), c.bytes) << "the damaged file, untouched";
        // The new store holds what read and the new value, seen from the file itself.
        ForceReRead();
        expect(c.values);
        int sw = 0;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "ScaleWidth", &sw, 1), WT_REG_OK);
        EXPECT_EQ(sw, 40);
        // It is sound: the next write keeps nothing else aside.
        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "ScaleWidth", 41, 1), WT_REG_OK);
        EXPECT_EQ(AsideFiles(StoreDir()).size(), 1u);
        for (const auto &name : FilesIn(StoreDir()))
            EXPECT_TRUE(name == "settings" || name == "settings.lock" || name == aside[0]) << name;
    }
}

// A sound store is never set aside, whatever it holds.
TEST_F(RegistryTest, SoundStoresAreNeverKeptAside)
{
    MakeValidStore();
    WT_RegWriteString(HKEY_CURRENT_USER, RegKey(RegPath, "weird [name] %20 = \xC3\xA9.raw"), "Unit",
                      std::string("a\0\"%\n", 5));
    const char empty[1] = {0};
    WT_RegWriteBinary(HKEY_CURRENT_USER, RegPath, "Empty", empty, 0);
    WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 1, 1);
    EXPECT_TRUE(AsideFiles(StoreDir()).empty());
}

// Runs `write` as another viewer would: in a process of its own, which ends when it is done.
void InAnotherViewer(const std::function<bool()> &write)
{
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        _exit(write() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

// Runs `work` in a process of its own whose error stream goes to `errors`, after `prepare` (in
// that process) returned true; returns the process's exit status: 0 when `work` returned true,
// 1 when it did not, 6 when `prepare` failed, 4 when it did not end normally, 5 when it had not
// ended after 20 s and was killed.
int ExitInChild(const fs::path &errors, const std::function<bool()> &prepare,
                const std::function<bool()> &work)
{
    pid_t pid = fork();
    EXPECT_GE(pid, 0);
    if (pid < 0)
        return 4;
    if (pid == 0) {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || dup2(fd, 2) < 0)
            _exit(2);
        if (!prepare())
            _exit(6);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 2000 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++i)
        usleep(10'000);
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return 5;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
}

// Runs `work` in a process of its own as an ordinary user would: as root, whom no file mode keeps
// from reading, the process becomes the user nobody first (the files it is to meet are given to
// nobody beforehand). What the process writes on its error stream goes to `errors`. Returns its
// exit status as ExitInChild does (6 when it could not become nobody).
int ExitAsAnOrdinaryUser(const fs::path &errors, const std::function<bool()> &work)
{
    const passwd *nobody = getpwnam("nobody");
    EXPECT_TRUE(geteuid() != 0 || nobody) << "no user nobody to drop root's privileges to";
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    return ExitInChild(
        errors,
        [uid, gid] {
            return geteuid() != 0
                   || (setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0);
        },
        work);
}

// The same, where `work` must return true.
void AsAnOrdinaryUser(const fs::path &errors, const std::function<bool()> &work)
{
    ASSERT_EQ(ExitAsAnOrdinaryUser(errors, work), 0) << ReadFile(errors);
}

// Gives everything below `dir`, and `dir`, to the user AsAnOrdinaryUser runs as.
void GiveToOrdinaryUser(const fs::path &dir)
{
    const passwd *nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody)
        return;
    ASSERT_EQ(chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    for (const auto &e : fs::recursive_directory_iterator(dir))
        ASSERT_EQ(lchown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0) << e.path();
}

std::size_t Count(const std::string &text, const std::string &what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A store that cannot be read (a file of mode 000, as its user meets it; a folder, a FIFO or a
// link to a FIFO in its place) is not taken for a damaged one: it stays where it is, as it is,
// and nothing is ever written in its place. A FIFO is not opened, so nothing waits for a writer
// to come to it. The program runs on its start values and says why, once, on the error stream.
TEST_F(RegistryTest, AStoreThatCannotBeReadIsLeftWhereItIsAndNeverWrittenOver)
{
    enum Kind { Mode000, Folder, Fifo, LinkToFifo };
    const struct {
        const char *what;
        Kind kind;
        const char *reason;  // as a user who reaches the store is told
    } cases[] = {{"a file of mode 000", Mode000, "Permission denied"},
                 {"a folder in its place", Folder, "Is a directory"},
                 {"a FIFO in its place", Fifo, "not a regular file"},
                 {"a link to a FIFO in its place", LinkToFifo, "not a regular file"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(StoreDir());
        fs::remove_all(root / "pipe");
        fs::create_directories(StoreDir());
        std::string bytes;
        if (c.kind == Folder) {
            fs::create_directories(StoreFile() / "inside");
        } else if (c.kind == Fifo) {
            ASSERT_EQ(mkfifo(StoreFile().c_str(), 0600), 0);
        } else if (c.kind == LinkToFifo) {
            ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
            ASSERT_EQ(symlink("../../pipe", StoreFile().c_str()), 0);
        } else {
            MakeValidStore();
            bytes = ReadFile(StoreFile());
            ASSERT_EQ(chmod(StoreFile().c_str(), 0), 0);
        }
        GiveToOrdinaryUser(root);
        struct stat before {};
        ASSERT_EQ(lstat(StoreFile().c_str(), &before), 0);

        const fs::path errors = root / "errors.txt";
        AsAnOrdinaryUser(errors, [] {
            int jpg = 75;
            bool ok = WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &jpg, 1)
                          == WT_REG_ERR_NOT_FOUND
                      && jpg == 75;
            ok = ok
                 && WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 70, 1) == WT_REG_ERR_IO;
            RegWriteBatch quit;
            WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 9, 1);
            WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "TxtAuthor", "Ada");
            ok = ok && quit.Commit() == WT_REG_ERR_IO;
            return ok
                   && WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &jpg, 1)
                          == WT_REG_ERR_NOT_FOUND;
        });
        const std::string said = ReadFile(errors);
        EXPECT_EQ(Count(said, "cannot be read"), 1u) << said;
        EXPECT_NE(said.find(StoreFile().string()), std::string::npos) << said;
        // The reason, as that user meets it: a folder it can reach reads as a folder. (A folder
        // above the test's own that it may not pass, as in a chroot made in a private folder,
        // keeps it from the store at all.)
        const fs::path store = StoreFile();
        const bool reached =
            ExitAsAnOrdinaryUser(root / "reach.txt",
                                 [store] { return access(store.c_str(), F_OK) == 0; })
            == 0;
        EXPECT_NE(said.find(reached ? c.reason : "Permission denied"), std::string::npos) << said;

        struct stat after {};
        ASSERT_EQ(lstat(StoreFile().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, in its place";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        if (c.kind == Folder)
            EXPECT_TRUE(fs::is_directory(StoreFile() / "inside"));
        else if (c.kind == Mode000)
            EXPECT_EQ(ReadFile(StoreFile()), bytes) << "as root reads it";
        else
            EXPECT_TRUE(fs::is_fifo(StoreFile())) << "a FIFO, still";
        fs::remove(StoreDir() / "settings.lock");  // made by the writes of MakeValidStore
        GiveToOrdinaryUser(root);
        AsAnOrdinaryUser(errors, [] {
            return WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 70, 1) == WT_REG_ERR_IO;
        });
        EXPECT_EQ(FilesIn(StoreDir()), std::vector<std::string>{"settings"}) << "nothing made";
    }
}

// A store that is a symbolic link is written through it: the file the link names (through any
// further links, relative or not, and also when it does not exist yet) is replaced by a temporary
// file made beside it in its own folder, under the lock of that folder, and the link stays as it
// was. A target of a name of 250 or 255 bytes is written too: the temporary file's name does not
// grow with it.
TEST_F(RegistryTest, AStoreThatIsASymbolicLinkIsWrittenToTheFileItNames)
{
    const struct {
        const char *what;
        std::string link;     // the store's link
        std::string via;      // a further link on the way, or ""
        std::string viaLink;  // what that link holds
        std::string target;   // the file written, below root
        bool exists;          // whether the target exists before
    } cases[] = {
        {"relative", "../../elsewhere/tv.conf", "", "", "elsewhere/tv.conf", true},
        {"absolute", "", "", "", "elsewhere/tv.conf", true},
        {"through a second link", "../../elsewhere/first", "elsewhere/first", "sub/tv.conf",
         "elsewhere/sub/tv.conf", true},
        {"not there yet", "../../elsewhere/new.conf", "", "", "elsewhere/new.conf", false},
        {"250-byte name", "", "", "", "elsewhere/" + std::string(250, 's'), true},
        {"255-byte name", "", "", "", "elsewhere/" + std::string(255, 's'), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "elsewhere");
        fs::remove_all(StoreDir());
        fs::create_directories(StoreDir());
        const fs::path target = root / c.target;
        fs::create_directories(target.parent_path());
        if (c.exists) {
            MakeValidStore();  // the plain store, then moved to the target
            fs::rename(StoreFile(), target);
        }
        const std::string link = c.link.empty() ? target.string() : c.link;
        ASSERT_EQ(symlink(link.c_str(), StoreFile().c_str()), 0);
        if (!c.via.empty()) {
            ASSERT_EQ(symlink(c.viaLink.c_str(), (root / c.via).c_str()), 0);
        }
        if (c.exists) {
            ASSERT_EQ(fs::canonical(StoreFile()), target) << "set up";
        }

        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 61, 1), WT_REG_OK);
        {
            RegWriteBatch quit;
            WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 3, 1);
        }

        EXPECT_TRUE(fs::is_symlink(StoreFile()));
        EXPECT_EQ(fs::read_symlink(StoreFile()).string(), link);
        ASSERT_TRUE(fs::is_regular_file(target));
        // Another viewer, reading through the link, finds the values in the target.
        InAnotherViewer([] {
            int jpg = 0, png = 0;
            return WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &jpg, 1) == WT_REG_OK
                   && WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "PngComp", &png, 1) == WT_REG_OK
                   && jpg == 61 && png == 3;
        });
        EXPECT_NE(ReadFile(target).find("JpgComp"), std::string::npos);
        const std::vector<std::string> there = FilesIn(target.parent_path());
        EXPECT_EQ(std::count(there.begin(), there.end(), "settings.lock"), 1)
            << "locked in the folder of the file written";
        for (const auto &name : there)
            EXPECT_TRUE(name == target.filename().string() || name == "first" || name == "sub"
                        || name == "settings.lock")
                << name;
        for (const auto &name : FilesIn(StoreDir()))
            EXPECT_TRUE(name == "settings" || name == "settings.lock") << name;
    }
}

// A write through a link works in the folder of the file it writes: the temporary files that
// killed writes left there are removed (each write of that folder makes and removes its own under
// the folder's lock). Files of other names there stay.
TEST_F(RegistryTest, AWriteThroughALinkSweepsTheFolderOfTheFileItWrites)
{
    const fs::path target = root / "shared" / "tv.conf";
    fs::create_directories(target.parent_path());
    fs::create_directories(StoreDir());
    MakeValidStore();
    fs::rename(StoreFile(), target);
    ASSERT_EQ(symlink(target.c_str(), StoreFile().c_str()), 0);
    const fs::path left = target.parent_path() / "settings.tmp-AbC123";
    const fs::path other = target.parent_path() / "notes.tmp-AbC123";
    std::ofstream(left) << "left by a killed write";
    std::ofstream(other) << "kept";

    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 61, 1), WT_REG_OK);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(ReadFile(other), "kept");
    EXPECT_NE(ReadFile(target).find("JpgComp"), std::string::npos);
}

// Two stores, of two users' config folders, linked to one file: they take one lock, that of the
// file's folder, so two viewers writing through them at once lose none of each other's values.
TEST_F(RegistryTest, TwoStoresLinkedToOneFileLoseNothingWrittenAtOnce)
{
    const fs::path target = root / "shared" / "tv.conf";
    fs::create_directories(target.parent_path());
    const fs::path configs[2] = {root / "config-a", root / "config-b"};
    for (const fs::path &c : configs) {
        fs::create_directories(c / "Tessaview");
        ASSERT_EQ(symlink(target.c_str(), (c / "Tessaview" / "settings").c_str()), 0);
    }
    constexpr int kWrites = 100;
    pid_t pids[2];
    for (int p = 0; p < 2; ++p) {
        pids[p] = fork();
        ASSERT_GE(pids[p], 0);
        if (pids[p] == 0) {
            setenv("XDG_CONFIG_HOME", configs[p].c_str(), 1);
            int failures = 0;
            for (int i = 0; i < kWrites; ++i)
                if (WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, Numbered(p ? "B" : "A", i), i, 1)
                    != WT_REG_OK)
                    ++failures;
            _exit(failures ? 1 : 0);
        }
    }
    ExpectChildrenSucceeded(pids);
    setenv("XDG_CONFIG_HOME", configs[0].c_str(), 1);
    int lost = 0;
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kWrites; ++i) {
            int v = -1;
            if (WT_RegReadULong(HKEY_CURRENT_USER, RegPath, Numbered(p ? "B" : "A", i), &v, 1)
                    != WT_REG_OK
                || v != i)
                ++lost;
        }
    EXPECT_EQ(lost, 0) << "of " << 2 * kWrites << " values";
    for (const fs::path &c : configs) {
        EXPECT_TRUE(fs::is_symlink(c / "Tessaview" / "settings"));
        EXPECT_EQ(FilesIn(c / "Tessaview"), std::vector<std::string>{"settings"}) << c;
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

// Sets the file's modification time `seconds` into the past, as for a store written at an
// earlier quit (its change time becomes the present).
void BackDate(const fs::path &p, int seconds)
{
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

struct stat StatOf(const fs::path &p)
{
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st;
}

// Gives the calling process a mount namespace of its own, whose mounts reach no other process.
bool OwnMountNamespace()
{
    return unshare(CLONE_NEWNS) == 0
           && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Makes `folder` one that the calling process may not write in: its mode becomes 0500, and a
// process of root loses the rights that pass over modes. False when those cannot be taken.
bool MakeReadOnlyHere(const fs::path &folder)
{
    return chmod(folder.c_str(), 0500) == 0 && DropModeRights(false);
}

// A store that reads but cannot be written loses the changes, and says so once on the error
// stream: the file it was to write, why it could not, and what became of the old file (left as
// it was, or none made). Two failed single writes and a failed batch make one line.
TEST_F(RegistryTest, AStoreThatCannotBeWrittenSaysSoOnceAndLeavesTheOldFileAsItWas)
{
    enum Kind { ReadOnlyFolder, LinkIntoReadOnlyFolder, ReadOnlyConfigHome, FileSizeLimit };
    const struct {
        const char *what;
        Kind kind;
    } cases[] = {
        {"its folder read-only", ReadOnlyFolder},
        {"a link into a read-only folder", LinkIntoReadOnlyFolder},
        {"no folder yet, in a read-only config folder", ReadOnlyConfigHome},
        {"a file size limit that its new text passes (as a full disk)", FileSizeLimit},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config);
        fs::remove_all(root / "ro");
        fs::create_directories(StoreDir());
        fs::path written = StoreFile();
        std::string bytes;
        if (c.kind == ReadOnlyConfigHome) {
            fs::remove_all(StoreDir());
        } else {
            MakeValidStore();
            bytes = ReadFile(StoreFile());
        }
        if (c.kind == LinkIntoReadOnlyFolder) {
            written = root / "ro" / "tv.conf";
            fs::create_directories(written.parent_path());
            fs::rename(StoreFile(), written);
            ASSERT_EQ(symlink(written.c_str(), StoreFile().c_str()), 0);
        }
        const fs::path folder = c.kind == ReadOnlyConfigHome ? config : written.parent_path();
        const std::size_t limit = bytes.size() + 64;
        const fs::path errors = root / "errors.txt";
        const Kind kind = c.kind;
        const int status = ExitInChild(
            errors,
            [&] {
                if (kind != FileSizeLimit)
                    return MakeReadOnlyHere(folder);
                signal(SIGXFSZ, SIG_IGN);
                const rlimit small{rlim_t(limit), rlim_t(limit)};
                return setrlimit(RLIMIT_FSIZE, &small) == 0;
            },
            [kind] {
                int jpg = 0;
                const int read = WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &jpg, 1);
                bool ok = kind == ReadOnlyConfigHome ? read == WT_REG_ERR_NOT_FOUND
                                                     : read == WT_REG_OK && jpg == 80;
                ok = ok
                     && WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "TxtDescription",
                                          std::string(200, 'x'))
                            == WT_REG_ERR_IO;
                {
                    RegWriteBatch quit;
                    for (int i = 0; i < 40; ++i)
                        WT_RegWriteString(HKEY_CURRENT_USER, RegPath, Numbered("T", i),
                                          std::string(100, 'x'));
                    ok = ok && quit.Commit() == WT_REG_ERR_IO;
                }
                return ok
                       && WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "TxtAuthor",
                                            std::string(200, 'y'))
                              == WT_REG_ERR_IO;
            });
        chmod(folder.c_str(), 0700);
        const std::string said = ReadFile(errors);
        if (status == 6) {
            ADD_FAILURE() << "root's rights over file modes could not be taken: case not run. "
                          << said;
            continue;
        }
        EXPECT_EQ(status, 0) << said;
        EXPECT_EQ(Count(said, "could not be stored"), 1u) << said;
        EXPECT_NE(said.find(written.string()), std::string::npos) << said;
        EXPECT_NE(said.find(kind == FileSizeLimit ? "File too large" : "Permission denied"),
                  std::string::npos)
            << said;
        if (kind == ReadOnlyConfigHome) {
            EXPECT_NE(said.find("no file is made there"), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(StoreDir()));
        } else {
            EXPECT_NE(said.find("the file there is left as it was"), std::string::npos) << said;
            EXPECT_EQ(ReadFile(written), bytes);
            EXPECT_TRUE(TemporariesIn(written.parent_path()).empty());
        }
    }
}

// A full disk, a real one: the store on a small file system of its own, filled up. As root
// where mounting is allowed; elsewhere the file size limit above stands in for it.
TEST_F(RegistryTest, AStoreOnAFullDiskSaysItCouldNotBeStored)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    fs::create_directories(config);
    const fs::path errors = root / "errors.txt";
    const fs::path store = StoreFile();
    const fs::path disk = config;
    const int status = ExitInChild(
        errors,
        [&] {
            return OwnMountNamespace()
                   && mount("tvfull", disk.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
        },
        [&] {
            if (WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 80, 1) != WT_REG_OK)
                return false;
            const std::string bytes = ReadFile(store);
            {
                // The rest of the disk taken up.
                std::ofstream filler(disk / "filler", std::ios::binary);
                const std::string block(4096, 'f');
                for (int i = 0; i < 64 && filler.write(block.data(), 4096); ++i)
                    filler.flush();
            }
            RegWriteBatch quit;
            for (int i = 0; i < 40; ++i)
                WT_RegWriteString(HKEY_CURRENT_USER, RegPath, Numbered("T", i),
                                  std::string(200, 'x'));
            int jpg = 0;
            return quit.Commit() == WT_REG_ERR_IO && ReadFile(store) == bytes
                   && TemporariesIn(store.parent_path()).empty()
                   && WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &jpg, 1) == WT_REG_OK
                   && jpg == 80;
        });
    const std::string said = ReadFile(errors);
    if (status == 6)
        GTEST_SKIP() << "no right to mount a file system here; the file size limit case stands "
                        "in for a full disk";
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(Count(said, "could not be stored"), 1u) << said;
    EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    EXPECT_NE(said.find(store.string()), std::string::npos) << said;
}

// A damaged store set aside says so, with the name it is kept under, which holds the damaged
// bytes; through a link, in the folder of the file the link names. Said once for the one file
// set aside.
TEST_F(RegistryTest, ADamagedStoreSetAsideSaysWhereItIsKept)
{
    const std::string damaged = "tessaview-settings 1\n[Software\\Corvanel\\Tessaview]\n"
                                "dword JpgComp 0x00000050\ngarbage\nend 9\n";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through a link" : "a plain store");
        fs::remove_all(StoreDir());
        fs::remove_all(root / "elsewhere");
        fs::create_directories(StoreDir());
        fs::path written = StoreFile();
        if (linked) {
            written = root / "elsewhere" / "tv.conf";
            fs::create_directories(written.parent_path());
            ASSERT_EQ(symlink(written.c_str(), StoreFile().c_str()), 0);
        }
        WriteFile(written, damaged);
        const fs::path errors = root / "errors.txt";
        ASSERT_EQ(ExitInChild(
                      errors, [] { return true; },
                      [] {
                          return WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 6, 1)
                                     == WT_REG_OK
                                 && WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 7, 1)
                                        == WT_REG_OK;
                      }),
                  0);
        const std::string said = ReadFile(errors);
        const auto aside = AsideFiles(written.parent_path());
        ASSERT_EQ(aside.size(), 1u) << said;
        const fs::path kept = written.parent_path() / aside[0];
        EXPECT_EQ(ReadFile(kept), damaged);
        EXPECT_EQ(Count(said, "was damaged"), 1u) << said;
        EXPECT_NE(said.find(written.string() + " was damaged"), std::string::npos) << said;
        EXPECT_NE(said.find("kept as " + kept.string()), std::string::npos) << said;
    }
}

// The file written takes the permission bits of the one it replaces (the temporary file is
// made 0600); a store made new is 0600. Through a link, the bits of the file the link names.
TEST_F(RegistryTest, TheFileWrittenKeepsTheOldFilesPermissionBits)
{
    const struct {
        const char *what;
        int mode;  // -1: no store yet
        bool linked;
    } cases[] = {
        {"0400", 0400, false}, {"0640", 0640, false}, {"0604", 0604, false},
        {"0600", 0600, false}, {"new", -1, false},    {"0440 through a link", 0440, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(StoreDir());
        fs::remove_all(root / "elsewhere");
        fs::create_directories(StoreDir());
        fs::path written = StoreFile();
        if (c.mode >= 0)
            MakeValidStore();
        if (c.linked) {
            written = root / "elsewhere" / "tv.conf";
            fs::create_directories(written.parent_path());
            fs::rename(StoreFile(), written);
            ASSERT_EQ(symlink(written.c_str(), StoreFile().c_str()), 0);
        }
        if (c.mode >= 0) {
            ASSERT_EQ(chmod(written.c_str(), mode_t(c.mode)), 0);
        }
        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "ScaleWidth", 41, 1), WT_REG_OK);
        {
            RegWriteBatch quit;
            WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "ScaleWidth", 42, 1);
        }
        const struct stat after = StatOf(written);
        EXPECT_EQ(after.st_mode & 07777, mode_t(c.mode >= 0 ? c.mode : 0600));
        EXPECT_NE(ReadFile(written).find("ScaleWidth 0x0000002A"), std::string::npos);
    }
}

// A path that passes PATH_MAX when a name is put in its folder beside the store (the lock, the
// temporary file, a damaged file kept aside), or when a link's text is joined to its folder,
// while the store itself reads: the store is written all the same.
TEST_F(RegistryTest, AStoreIsWrittenWhereTheNamesBesideItPassPathMax)
{
    // Folders below `base` of 200-byte names, then one that brings the path to `length` bytes.
    const auto deep = [](fs::path base, std::size_t length) {
        while (base.string().size() + 201 < length)
            base /= std::string(200, 'd');
        base /= std::string(length - base.string().size() - 1, 'e');
        return base;
    };
    // The store's own path 4093 bytes long: "settings.lock" beside it passes PATH_MAX by two.
    {
        SCOPED_TRACE("a long store path, damaged");
        const fs::path home =
            deep(root / "long", PATH_MAX - 3 - std::strlen("/Tessaview/settings"));
        const fs::path dir = home / "Tessaview";
        fs::create_directories(dir);
        ASSERT_EQ((dir / "settings").string().size(), std::size_t(PATH_MAX - 3));
        const std::string damaged = "tessaview-settings 1\n[Software\\Corvanel\\Tessaview]\n"
                                    "dword JpgComp 0x00000050\ngarbage\nend 9\n";
        WriteFile(dir / "settings", damaged);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        EXPECT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 6, 1), WT_REG_OK);
        InAnotherViewer([] {
            int jpg = 0, png = 0;
            return WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &jpg, 1) == WT_REG_OK
                   && WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "PngComp", &png, 1) == WT_REG_OK
                   && jpg == 80 && png == 6;
        });
        const std::vector<std::string> names = FilesIn(dir);
        EXPECT_EQ(AsideFiles(dir).size(), 1u);
        EXPECT_TRUE(TemporariesIn(dir).empty());
        EXPECT_EQ(std::count(names.begin(), names.end(), "settings.lock"), 1);
        // The names there are too long to be removed by path: the folder is moved up first.
        fs::rename(dir, root / "long-store");
    }
    // A relative link from a deep folder, whose text joined to that folder passes PATH_MAX.
    {
        SCOPED_TRACE("a long relative link");
        fs::path home = root / "nest";
        int depth = 0;
        for (; home.string().size() < 2000; ++depth)
            home /= "n";
        const fs::path dir = home / "Tessaview";
        fs::create_directories(dir);
        std::string up;
        for (int i = 0; i < depth + 2; ++i)  // from the store's folder up to root
            up += "../";
        const fs::path target = root / "elsewhere" / "tv.conf";
        fs::create_directories(target.parent_path());
        ASSERT_GT(dir.string().size() + up.size(), std::size_t(PATH_MAX));
        ASSERT_EQ(symlink((up + "elsewhere/tv.conf").c_str(), (dir / "settings").c_str()), 0);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        EXPECT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 5, 1), WT_REG_OK);
        EXPECT_TRUE(fs::is_symlink(dir / "settings"));
        EXPECT_NE(ReadFile(target).find("PngComp"), std::string::npos);
    }
}

// The store is read once; later reads read the file again only when it changed on disk: a
// new file put in its place, or new bytes even when its size and modification time were put
// back.
TEST_F(RegistryTest, ReadsReadTheFileAgainOnlyWhenItChanged)
{
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 0x11, 1), WT_REG_OK);
    ASSERT_EQ(WT_RegWriteString(HKEY_CURRENT_USER, RegKey(RegPath, "a.raw"), "Unit", "km"),
              WT_REG_OK);
    BackDate(StoreFile(), 3600);
    const auto jpg = [] {
        int v = -1;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &v, 1), WT_REG_OK);
        return v;
    };

    unsigned long reads = SettingsFileReads();
    EXPECT_EQ(jpg(), 0x11);
    EXPECT_EQ(SettingsFileReads(), reads + 1) << "its time stamps changed: read once";
    reads = SettingsFileReads();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(jpg(), 0x11);
        std::string unit;
        EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegKey(RegPath, "a.raw"), "Unit", unit, 256),
                  WT_REG_OK);
        EXPECT_EQ(unit, "km");
        int missing = 5;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "Nope", &missing, 1),
                  WT_REG_ERR_NOT_FOUND);
    }
    EXPECT_EQ(SettingsFileReads(), reads) << "an unchanged file is not read again";

    // Another viewer puts a new file in its place.
    std::string text = ReadFile(StoreFile());
    const std::size_t at = text.find("0x00000011");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 10, "0x00000022");
    WriteFile(StoreDir() / "other", text);
    fs::rename(StoreDir() / "other", StoreFile());
    BackDate(StoreFile(), 3600);
    EXPECT_EQ(jpg(), 0x22);
    EXPECT_EQ(jpg(), 0x22);
    EXPECT_EQ(SettingsFileReads(), reads + 1);

    // The same file rewritten in place, its size and modification time as before: its change
    // time still tells (the sleep lets the clock pass a file system time stamp's tick).
    const struct stat before = StatOf(StoreFile());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    text.replace(at, 10, "0x00000033");
    {
        std::fstream f(StoreFile(), std::ios::in | std::ios::out | std::ios::binary);
        f.write(text.data(), std::streamsize(text.size()));
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, StoreFile().c_str(), times, 0), 0);
    const struct stat after = StatOf(StoreFile());
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(jpg(), 0x33);
}

// On a file system whose time stamps are coarse, a change made within the stamp of the last
// one leaves the file's identity as it was: the store compares the bytes at each read until the
// file is older than a stamp can hide, and from then on trusts the identity.
TEST_F(RegistryTest, AChangeWithinOneTimeStampIsSeenUntilTheFileHasSettled)
{
    constexpr std::int64_t tick = 1'000'000'000, unsettled = 1'500'000'000;
    SetSettingsTimeStampsForTesting(tick, unsettled);
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    const auto stampOf = [&](const struct stat &st) {
        const std::int64_t m = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        const std::int64_t c = std::int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
        return std::pair{m - m % tick, c - c % tick};
    };
    const auto jpg = [] {
        int v = -1;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &v, 1), WT_REG_OK);
        return v;
    };
    const auto rewriteInPlace = [&](const char *from, const char *to) {
        std::string text = ReadFile(StoreFile());
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, 10, to);
        std::fstream f(StoreFile(), std::ios::in | std::ios::out | std::ios::binary);
        f.write(text.data(), std::streamsize(text.size()));
    };

    bool sharedAStamp = false;
    for (int attempt = 0; attempt < 5 && !sharedAStamp; ++attempt) {
        // Start just after a stamp begins, so that what follows falls within it.
        std::this_thread::sleep_for(std::chrono::nanoseconds(tick - now() % tick + 1'000'000));
        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 0x11, 1), WT_REG_OK);
        ASSERT_EQ(jpg(), 0x11);
        const struct stat before = StatOf(StoreFile());
        rewriteInPlace("0x00000011", "0x00000022");
        const struct stat after = StatOf(StoreFile());
        ASSERT_EQ(after.st_ino, before.st_ino);
        sharedAStamp = stampOf(after) == stampOf(before);
        EXPECT_EQ(jpg(), 0x22);
        // A batch merges into the new bytes too.
        {
            RegWriteBatch batch;
            ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 3, 1), WT_REG_OK);
        }
        rewriteInPlace("0x00000003", "0x00000004");
        int png = 0;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "PngComp", &png, 1), WT_REG_OK);
        EXPECT_EQ(png, 4);
        EXPECT_EQ(jpg(), 0x22);
    }
    ASSERT_TRUE(sharedAStamp) << "no change fell within one stamp in five attempts";

    // Older than a stamp can hide: one more look at the bytes, then the identity alone.
    std::this_thread::sleep_for(std::chrono::nanoseconds(unsettled + tick));
    EXPECT_EQ(jpg(), 0x22);
    const unsigned long reads = SettingsFileReads();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(jpg(), 0x22);
    EXPECT_EQ(SettingsFileReads(), reads);
}

// On a file system with fine time stamps a file is trusted by its identity a moment after it
// was written: a viewer started just after another one quit reads the store once.
TEST_F(RegistryTest, AFreshlyWrittenStoreIsReadOnceAMomentLater)
{
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 0x11, 1), WT_REG_OK);
    if (StatOf(StoreFile()).st_mtim.tv_nsec % 1'000'000 == 0)
        GTEST_SKIP() << "this file system keeps time stamps of whole milliseconds or coarser";
    ForceReRead();  // as written by another viewer
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const unsigned long reads = SettingsFileReads();
    for (int i = 0; i < 40; ++i) {
        int v = -1;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &v, 1), WT_REG_OK);
        EXPECT_EQ(v, 0x11);
    }
    EXPECT_EQ(SettingsFileReads(), reads + 1);
}

// Collected writes replace the file once, when the batch ends; until then the file is as it
// was and the reads see the batch's values.
TEST_F(RegistryTest, ABatchReplacesTheFileOnceWhenItEnds)
{
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegKey(RegPath, "kept.raw"), "Width", 64, 1),
              WT_REG_OK);
    const std::string bytesBefore = ReadFile(StoreFile());
    const ino_t inodeBefore = StatOf(StoreFile()).st_ino;
    const unsigned long replaced = SettingsFileReplacements();
    const unsigned long written = SettingsWriteCount();
    const double corner = -12.5;
    {
        RegWriteBatch batch;
        for (int i = 0; i < 19; ++i)
            ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, Numbered("D", i), i, 1),
                      WT_REG_OK);
        ASSERT_EQ(WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "PathName", "/data/a.raw"),
                  WT_REG_OK);
        ASSERT_EQ(WT_RegWriteBinary(HKEY_CURRENT_USER, RegKey(RegPath, "kept.raw"), "UpLeftX",
                                    &corner, 8),
                  WT_REG_OK);
        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "D3", 333, 1), WT_REG_OK);
        EXPECT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "", 1, 1), WT_REG_ERR_BAD_KEY);
        {
            RegWriteBatch inner;  // joins the outer batch
            ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "Inner", 7, 1), WT_REG_OK);
            EXPECT_EQ(inner.Commit(), WT_REG_OK);
        }
        EXPECT_EQ(ReadFile(StoreFile()), bytesBefore) << "nothing stored before the batch ends";
        EXPECT_EQ(SettingsFileReplacements(), replaced);
        int d3 = 0, width = 0;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "D3", &d3, 1), WT_REG_OK);
        EXPECT_EQ(d3, 333) << "the batch's last write of a value counts";
        EXPECT_EQ(
            WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, "kept.raw"), "Width", &width, 1),
            WT_REG_OK);
        EXPECT_EQ(width, 64);
        EXPECT_EQ(batch.Commit(), WT_REG_OK);
        EXPECT_EQ(SettingsFileReplacements(), replaced + 1);
        EXPECT_NE(StatOf(StoreFile()).st_ino, inodeBefore) << "a new file in the old one's place";
        // After its commit the batch is over: a further write goes out at once.
        ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "After", 1, 1), WT_REG_OK);
        EXPECT_EQ(SettingsFileReplacements(), replaced + 2);
    }
    EXPECT_EQ(SettingsFileReplacements(), replaced + 2) << "a committed batch does not write again";
    EXPECT_EQ(SettingsWriteCount(), written + 24);

    ForceReRead();
    for (int i = 0; i < 19; ++i) {
        int v = -1;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, Numbered("D", i), &v, 1), WT_REG_OK);
        EXPECT_EQ(v, i == 3 ? 333 : i);
    }
    std::string path;
    double d = 0;
    int inner = 0, width = 0;
    EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegPath, "PathName", path, 260), WT_REG_OK);
    EXPECT_EQ(path, "/data/a.raw");
    EXPECT_EQ(WT_RegReadBinary(HKEY_CURRENT_USER, RegKey(RegPath, "kept.raw"), "UpLeftX", &d, 8),
              WT_REG_OK);
    EXPECT_EQ(d, corner);
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "Inner", &inner, 1), WT_REG_OK);
    EXPECT_EQ(inner, 7);
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, "kept.raw"), "Width", &width, 1),
              WT_REG_OK);
    EXPECT_EQ(width, 64);
    for (const auto &name : FilesIn(StoreDir()))
        EXPECT_TRUE(name == "settings" || name == "settings.lock") << name;
}

// A write stores the keys it does not touch as the lines they were read from, and reads of
// those keys after it still find their values.
TEST_F(RegistryTest, KeysAWriteDoesNotTouchGoOutAsTheyWereRead)
{
    std::string text = "tessaview-settings 1\n";
    for (int f = 0; f < 20; ++f) {
        text += Numbered("[Software\\Corvanel\\Tessaview\\f", f, ".raw]\n");
        text += "sz Unit \"k%6D\"\n";  // an escape this store would not write
        text += "dword Width 0x0000abc" + std::string(1, char('0' + f % 10)) + "\n";
    }
    text += "end 40\n";
    fs::create_directories(StoreDir());
    WriteFile(StoreFile(), text);
    BackDate(StoreFile(), 3600);
    int w = 0;
    ASSERT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, "f3.raw"), "Width", &w, 1),
              WT_REG_OK);
    EXPECT_EQ(w, 0xABC3);
    {
        RegWriteBatch batch;
        WT_RegWriteULong(HKEY_CURRENT_USER, RegKey(RegPath, "f10.raw"), "Height", 7, 1);
        WT_RegWriteULong(HKEY_CURRENT_USER, RegKey(RegPath, "new.raw"), "Height", 8, 1);
    }
    const std::string after = ReadFile(StoreFile());
    for (int f = 0; f < 20; ++f) {
        SCOPED_TRACE(f);
        const std::string key = Numbered("[Software\\Corvanel\\Tessaview\\f", f, ".raw]\n");
        const std::string lines = key + "sz Unit \"k%6D\"\ndword Width 0x0000abc"
                                  + std::string(1, char('0' + f % 10)) + "\n";
        if (f != 10) {
            EXPECT_NE(after.find(lines), std::string::npos) << after;
        }
        int width = 0;
        std::string unit;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, Numbered("f", f, ".raw")),
                                  "Width", &width, 1),
                  WT_REG_OK);
        EXPECT_EQ(width, 0xABC0 + f % 10);
        EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegKey(RegPath, Numbered("f", f, ".raw")),
                                   "Unit", unit, 256),
                  WT_REG_OK);
        EXPECT_EQ(unit, "km");
    }
    EXPECT_TRUE(after.ends_with("end 42\n")) << after;
    int h = 0;
    EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegKey(RegPath, "f10.raw"), "Height", &h, 1),
              WT_REG_OK);
    EXPECT_EQ(h, 7);
    EXPECT_TRUE(AsideFiles(StoreDir()).empty());
}

TEST_F(RegistryTest, AnEmptyBatchWritesNothing)
{
    const unsigned long replaced = SettingsFileReplacements();
    {
        RegWriteBatch batch;
        EXPECT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "", 1, 1), WT_REG_ERR_BAD_KEY);
    }
    EXPECT_EQ(SettingsFileReplacements(), replaced);
    EXPECT_FALSE(fs::exists(StoreFile()));
}

// What another viewer stored between this one's reads and its batch stays, unless the batch
// writes the same value; the batch is merged into the file as it is under the lock.
TEST_F(RegistryTest, ABatchMergesWhatAnotherViewerStoredMeanwhile)
{
    const RegKeyPath file = RegKey(RegPath, "f.raw");
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 75, 1), WT_REG_OK);
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, file, "Width", 640, 1), WT_REG_OK);
    int v = 0;
    ASSERT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &v, 1), WT_REG_OK);

    InAnotherViewer([&] {
        RegWriteBatch batch;
        WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 50, 1);
        WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "PngComp", 9, 1);
        WT_RegWriteULong(HKEY_CURRENT_USER, file, "Width", 800, 1);
        WT_RegWriteString(HKEY_CURRENT_USER, RegKey(RegPath, "g.raw"), "Unit", "m");
        return batch.Commit() == WT_REG_OK;
    });
    {
        RegWriteBatch batch;
        WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 90, 1);
        WT_RegWriteULong(HKEY_CURRENT_USER, file, "Height", 480, 1);
        ASSERT_EQ(batch.Commit(), WT_REG_OK);
    }
    // Then another viewer rewrites the file in place, within the same second, size unchanged.
    std::string text = ReadFile(StoreFile());
    const std::size_t at = text.find("0x00000009");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 10, "0x00000004");
    InAnotherViewer([&] {
        std::fstream f(StoreFile(), std::ios::in | std::ios::out | std::ios::binary);
        f.write(text.data(), std::streamsize(text.size()));
        return bool(f);
    });
    {
        RegWriteBatch batch;
        WT_RegWriteULong(HKEY_CURRENT_USER, file, "Skip", 512, 1);
    }

    ForceReRead();
    struct Case {
        RegKeyPath key;
        const char *name;
        std::uint32_t value;
    } cases[] = {
        {RegPath, "JpgComp", 90},  // both wrote it: the later batch's
        {RegPath, "PngComp", 4},   // the other viewer's, as it left it
        {file, "Width", 800},      // the other viewer's: this one did not write it again
        {file, "Height", 480},    {file, "Skip", 512},
    };
    for (const Case &c : cases) {
        std::uint32_t got = 0;
        EXPECT_EQ(RegReadDword(HKEY_CURRENT_USER, c.key, c.name, got, 1), WT_REG_OK) << c.name;
        EXPECT_EQ(got, c.value) << c.name;
    }
    std::string unit;
    EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegKey(RegPath, "g.raw"), "Unit", unit, 256),
              WT_REG_OK);
    EXPECT_EQ(unit, "m");
}

// A batch whose file cannot be written (here: a file size limit the temporary file passes)
// reports it, leaves the store file as it was, and its values do not read as stored.
TEST_F(RegistryTest, ABatchThatCannotBeStoredLeavesTheStoreAsItWas)
{
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 75, 1), WT_REG_OK);
    const std::string bytesBefore = ReadFile(StoreFile());
    InAnotherViewer([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(bytesBefore.size() + 64), rlim_t(bytesBefore.size() + 64)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
        int status = WT_REG_OK;
        {
            RegWriteBatch batch;
            for (int i = 0; i < 100; ++i)
                WT_RegWriteString(HKEY_CURRENT_USER, RegPath, Numbered("T", i),
                                  std::string(100, 'x'));
            WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 10, 1);
            status = batch.Commit();
        }
        std::string t;
        int jpg = 0;
        return status == WT_REG_ERR_IO
               && WT_RegReadString(HKEY_CURRENT_USER, RegPath, "T5", t, 256) == WT_REG_ERR_NOT_FOUND
               && WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &jpg, 1) == WT_REG_OK
               && jpg == 75;
    });
    EXPECT_EQ(ReadFile(StoreFile()), bytesBefore);
    for (const auto &name : FilesIn(StoreDir()))
        EXPECT_TRUE(name == "settings" || name == "settings.lock") << name;
}

TEST_F(RegistryTest, WritesLeaveNoTemporaryFiles)
{
    MakeValidStore();
    for (const auto &name : FilesIn(StoreDir()))
        EXPECT_TRUE(name == "settings" || name == "settings.lock") << name;
}

// A write killed between making its temporary file and renaming it leaves that file; the next
// write, which holds the store's lock as every write does, removes it. Only files of that name.
TEST_F(RegistryTest, TheNextWriteRemovesTemporaryFilesThatKilledWritesLeft)
{
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 75, 1), WT_REG_OK);
    const std::vector<std::string> left = {"settings.tmp-AbC123", "settings.tmp-000000"};
    const std::vector<std::string> others = {"settings.tmp-AbC12",
                                             "settings.tmp-AbC1234",
                                             "settings.tmp-AbC12.",
                                             "settings.tmp-AbC12~",
                                             "settings.corrupt-20260101T000000Z",
                                             "notes.tmp-AbC123"};
    for (const auto &name : left)
        WriteFile(StoreDir() / name, "tessaview-settings 1\n[Software");
    for (const auto &name : others)
        WriteFile(StoreDir() / name, "kept");
    ASSERT_EQ(mkdir((StoreDir() / "settings.tmp-Folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("settings", (StoreDir() / "settings.tmp-Linked").c_str()), 0);

    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegPath, "JpgComp", 50, 1), WT_REG_OK);
    const std::vector<std::string> names = FilesIn(StoreDir());
    for (const auto &name : left)
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
    for (const auto &name : others)
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    EXPECT_EQ(std::count(names.begin(), names.end(), "settings.tmp-Folder"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "settings.tmp-Linked"), 1);
    int v = 0;
    ASSERT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegPath, "JpgComp", &v, 1), WT_REG_OK);
    EXPECT_EQ(v, 50);
}

// Two processes write different values into the same store at the same time, one value by
// value, the other in batches; neither may lose a value of the other, and the file must stay
// sound throughout.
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
                std::optional<RegWriteBatch> batch;  // the second writes its two as one batch
                if (p)
                    batch.emplace();
                if (WT_RegWriteULong(HKEY_CURRENT_USER, RegKey(RegPath, p ? "b.raw" : "a.raw"),
                                     name, p * 100000 + i, 1)
                    != WT_REG_OK)
                    ++failures;
                if (WT_RegWriteString(HKEY_CURRENT_USER, RegPath, "Shared", name) != WT_REG_OK)
                    ++failures;
                if (batch && batch->Commit() != WT_REG_OK)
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
    ExpectChildrenSucceeded(pids);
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
