// Helpers of the projection tests: description files written by the test itself into a
// private temporary folder, stderr capture, and handles built from description text.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class TempDir {
public:
    TempDir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "tv_mpp_XXXXXX").string();
        char *made = mkdtemp(templ.data());
        if (made == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = made;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    // Writes `bytes` exactly as given (no newline translation) and returns the path.
    std::string write(const std::string &name, const std::string &bytes) const
    {
        std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        return p.string();
    }
    std::string dir() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// LF text with every line end turned into CR-LF.
inline std::string to_crlf(const std::string &lf)
{
    std::string out;
    for (char c : lf) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const char *value) : name_(name)
    {
        if (const char *old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

// A locale that writes decimal commas, made for the test when the system has none.
class CommaLocale : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
        }
        if (!active_ && std::system("command -v localedef >/dev/null 2>&1") == 0) {
            std::string cmd =
                "localedef -i de_DE -f UTF-8 '" + dir_.dir() + "/de_DE.UTF-8' >/dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0) {
                env_ = std::make_unique<ScopedEnv>("LOCPATH", dir_.dir().c_str());
                active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
            }
        }
        if (!active_) {
            std::setlocale(LC_ALL, "C");
            GTEST_SKIP() << "no locale with a decimal comma can be had here";
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        ASSERT_STREQ(buf, "1,5");  // the locale does what this test is about
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    TempDir dir_;
    std::unique_ptr<ScopedEnv> env_;
    bool active_ = false;
};

struct StderrCapture {
    StderrCapture() { testing::internal::CaptureStderr(); }
    std::string take() { return testing::internal::GetCapturedStderr(); }
};

#include <string>

#include "projection/mapx.h"

struct MapCloser {
    void operator()(mapx_record *m) const { close_mapx(m); }
};
using Map = std::unique_ptr<mapx_record, MapCloser>;

inline Map make_map(const std::string &text)
{
    return Map(new_mapx(text, 0));
}

struct XY {
    int status;
    double x, y;
};

inline XY fwd(const Map &m, double lat, double lon)
{
    XY r{0, 0.0, 0.0};
    r.status = forward_xy_mapx(m.get(), lat, lon, &r.x, &r.y);
    return r;
}

inline XY inv(const Map &m, double x, double y)
{
    XY r{0, 0.0, 0.0};  // x = latitude, y = longitude
    r.status = inverse_xy_mapx(m.get(), x, y, &r.x, &r.y);
    return r;
}
