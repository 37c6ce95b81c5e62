// Times the settings store with a large store file, as the program uses it: start-up reads the
// 22 program settings and one data file's description (its 16 values and 4 corners), quit
// writes the 22 settings as one batch, OK a file's 16 values. Every run is a fresh process
// started on the same store file, which is generated in the described format and dated an
// hour back (written at an earlier quit). Goal: start-up and quit each under 0.5 s.
//
//   tv_bench_settings [--values N] [--runs R] [--dir DIR]
//
// N: the values in the store (default 150000, about 7,500 data files described); R: runs of
// each figure (default 5); DIR: where the store is made (default: the current folder; give a
// folder on the disk the users' settings live on, since quit waits for fsync). Prints the
// median and the slowest run of each figure, warm (the file in the page cache) and cold (its
// pages dropped first).

#include "platform/Registry.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char RegPath[] = "Software\\Corvanel\\Tessaview";

// The program settings in the order start-up reads them: texts with their buffer sizes, the
// float settings, the integers and colours.
enum class Kind { Text, Float, Int, Double };
struct Setting {
    const char *name;
    Kind kind;
    std::size_t size = 0;
};
const Setting ProgramSettings[] = {
    {"PathName", Kind::Text, 260},
    {"TxtAuthor", Kind::Text, 256},
    {"TxtDescription", Kind::Text, 256},
    {"StretchThreshold", Kind::Float},
    {"StretchIgnore", Kind::Int},
    {"ZBox", Kind::Float},
    {"JpgComp", Kind::Int},
    {"PngComp", Kind::Int},
    {"PngGamma", Kind::Float},
    {"PngResolution", Kind::Float},
    {"PngInterlace", Kind::Int},
    {"PngAlpha32", Kind::Int},
    {"InterpolateColors", Kind::Int},
    {"AutoUpdate", Kind::Int},
    {"ScaleWidth", Kind::Int},
    {"BoxColor", Kind::Int},
    {"ArrowColor", Kind::Int},
    {"ArrowTextColor", Kind::Int},
    {"ArrowTextBackground", Kind::Int},
    {"MissingColor", Kind::Int},
    {"GridColor", Kind::Int},
    {"GridBcgColor", Kind::Int},
};
// A data file's values in the order the open command reads them.
const Setting FileSettings[] = {
    {"UnitsPerPixel", Kind::Float}, {"Unit", Kind::Text, 256},   {"VertUnit", Kind::Text, 256},
    {"ArrowText", Kind::Text, 256}, {"ArrowX", Kind::Int},       {"ArrowY", Kind::Int},
    {"PixDepth", Kind::Int},        {"PossibleWH", Kind::Int},   {"Width", Kind::Int},
    {"Height", Kind::Int},          {"Skip", Kind::Int},         {"Align32", Kind::Int},
    {"Swapped", Kind::Int},         {"UseScaling", Kind::Int},   {"Signed", Kind::Int},
    {"Effect", Kind::Int},          {"UpLeftX", Kind::Double},   {"UpLeftY", Kind::Double},
    {"LowRightX", Kind::Double},    {"LowRightY", Kind::Double},
};
constexpr int DescriptionValues = 16;  // the first 16 of FileSettings, written by OK

std::string FileNameOf(int i)
{
    char name[64];
    std::snprintf(name, sizeof name, "survey_%04d_strip%02d_%s.raw", 2000 + i % 24, i % 97,
                  i % 3 ? "dem" : "ortho");
    return name + std::to_string(i);
}

// The store file in the format the store writes, keys in their stored (sorted) order.
std::string MakeStore(std::size_t values, int &files)
{
    std::vector<std::string> names;
    for (files = 0; 22 + std::size_t(files) * 20 < values; ++files)
        names.push_back(FileNameOf(files));
    std::sort(names.begin(), names.end());
    std::string out = "tessaview-settings 1\n[Software\\Corvanel\\Tessaview]\n";
    std::vector<std::string> program;
    for (const Setting &s : ProgramSettings)
        program.push_back(s.kind == Kind::Text
                              ? std::string("sz ") + s.name + " \"/home/someone/data/surveys\""
                              : std::string("dword ") + s.name + " 0x00000010");
    std::sort(program.begin(), program.end(), [](const std::string &a, const std::string &b) {
        return a.substr(a.find(' ') + 1) < b.substr(b.find(' ') + 1);
    });
    for (const auto &line : program)
        out += line + '\n';
    std::size_t count = 22;
    for (const std::string &name : names) {
        out += "[Software\\Corvanel\\Tessaview\\" + name + "]\n";
        std::vector<std::string> lines;
        for (const Setting &s : FileSettings) {
            if (count + lines.size() == values)
                break;
            switch (s.kind) {
            case Kind::Text:
                lines.push_back(std::string("sz ") + s.name + " \"m\"");
                break;
            case Kind::Double:
                lines.push_back(std::string("binary ") + s.name + " 000000000000F03F");
                break;
            default:
                lines.push_back(std::string("dword ") + s.name + " 0x00000200");
            }
        }
        std::sort(lines.begin(), lines.end(), [](const std::string &a, const std::string &b) {
            return a.substr(a.find(' ') + 1) < b.substr(b.find(' ') + 1);
        });
        for (const auto &line : lines)
            out += line + '\n';
        count += lines.size();
    }
    out += "end " + std::to_string(count) + '\n';
    return out;
}

// Reads a table of settings as the program does; the count of values that read.
int ReadAll(const RegKeyPath &key, const Setting *rows, std::size_t n)
{
    int found = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Setting &s = rows[i];
        int status = WT_REG_ERR_NOT_FOUND;
        std::string text;
        int v = 0;
        float f = 0;
        double d = 0;
        switch (s.kind) {
        case Kind::Text:
            status = WT_RegReadString(HKEY_CURRENT_USER, key, s.name, text, s.size);
            break;
        case Kind::Float:
            status = WT_RegReadULong(HKEY_CURRENT_USER, key, s.name, &f, 1);
            break;
        case Kind::Int:
            status = WT_RegReadULong(HKEY_CURRENT_USER, key, s.name, &v, 1);
            break;
        case Kind::Double:
            status = WT_RegReadBinary(HKEY_CURRENT_USER, key, s.name, &d, 8);
            break;
        }
        found += status == WT_REG_OK;
    }
    return found;
}

void WriteAll(const RegKeyPath &key, const Setting *rows, std::size_t n, int seed)
{
    for (std::size_t i = 0; i < n; ++i) {
        const Setting &s = rows[i];
        switch (s.kind) {
        case Kind::Text:
            WT_RegWriteString(HKEY_CURRENT_USER, key, s.name, "/home/someone/data/new");
            break;
        case Kind::Float:
            WT_RegWriteULong(HKEY_CURRENT_USER, key, s.name, float(seed) + 0.5f, 1);
            break;
        case Kind::Int:
            WT_RegWriteULong(HKEY_CURRENT_USER, key, s.name, seed, 1);
            break;
        case Kind::Double: {
            const double d = seed;
            WT_RegWriteBinary(HKEY_CURRENT_USER, key, s.name, &d, 8);
            break;
        }
        }
    }
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// What one fresh process measured, in seconds (negative: not measured).
struct Run {
    double startup = -1, quit = -1, ok = -1, quitAfterOther = -1;
    int found = 0;
};

enum class Scenario { StartupAndQuit, StartupAndOk, QuitAfterAnotherViewer };

void PutBack(const std::string &path, const std::string &bytes, bool cold)
{
    const std::string tmp = path + ".bench";
    if (FILE *f = std::fopen(tmp.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
    }
    std::rename(tmp.c_str(), path.c_str());
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    int fd = open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        if (cold)
            posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        else {
            std::vector<char> buf(1 << 20);
            while (read(fd, buf.data(), buf.size()) > 0) {
            }
        }
        close(fd);
    }
}

Run Measure(Scenario scenario, const RegKeyPath &fileKey)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Run r;
        auto t = std::chrono::steady_clock::now();
        r.found = ReadAll(RegKeyPath(RegPath), ProgramSettings, std::size(ProgramSettings));
        r.found += ReadAll(fileKey, FileSettings, std::size(FileSettings));
        r.startup = Seconds(t);
        if (scenario == Scenario::StartupAndOk) {
            t = std::chrono::steady_clock::now();
            {
                RegWriteBatch batch;
                WriteAll(fileKey, FileSettings, DescriptionValues, 7);
            }
            r.ok = Seconds(t);
        } else {
            if (scenario == Scenario::QuitAfterAnotherViewer) {
                // Another viewer stores a file's description while this one runs.
                pid_t other = fork();
                if (other == 0) {
                    RegWriteBatch batch;
                    WriteAll(RegKey(RegKeyPath(RegPath), "other.raw"), FileSettings,
                             DescriptionValues, 3);
                    batch.Commit();
                    _exit(0);
                }
                waitpid(other, nullptr, 0);
            }
            t = std::chrono::steady_clock::now();
            {
                RegWriteBatch batch;
                WriteAll(RegKeyPath(RegPath), ProgramSettings, std::size(ProgramSettings), 5);
            }
            (scenario == Scenario::QuitAfterAnotherViewer ? r.quitAfterOther : r.quit) = Seconds(t);
        }
        if (write(fds[1], &r, sizeof r) != ssize_t(sizeof r))
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Run r;
    if (read(fds[0], &r, sizeof r) != ssize_t(sizeof r))
        r = Run{};
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return r;
}

struct Figure {
    std::vector<double> seconds;
    void Add(double s)
    {
        if (s >= 0)
            seconds.push_back(s);
    }
    double Median() const
    {
        auto v = seconds;
        std::sort(v.begin(), v.end());
        return v.empty() ? -1 : v[v.size() / 2];
    }
    double Max() const
    {
        return seconds.empty() ? -1 : *std::max_element(seconds.begin(), seconds.end());
    }
};

void Print(const char *what, const Figure &f, bool goal)
{
    std::printf("%-44s median %8.4f s   slowest %8.4f s%s\n", what, f.Median(), f.Max(),
                goal ? (f.Max() < 0.5 ? "   goal < 0.5 s: met" : "   goal < 0.5 s: MISSED") : "");
}

}  // namespace

int main(int argc, char **argv)
{
    std::size_t values = 150000;
    int runs = 5;
    std::string dir = ".";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--values")
            values = std::strtoul(argv[i + 1], nullptr, 10);
        else if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--dir")
            dir = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: tv_bench_settings [--values N] [--runs R] [--dir DIR]\n");
            return 2;
        }
    }
    std::string root = (fs::absolute(dir) / "tv_bench_settings_XXXXXX").string();
    if (!mkdtemp(root.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    fs::create_directories(fs::path(root) / "Tessaview");
    const std::string path = SettingsFilePath();
    int files = 0;
    const std::string store = MakeStore(values, files);
    const RegKeyPath fileKey = RegKey(RegKeyPath(RegPath), FileNameOf(files / 2));
    std::printf("store: %zu values, %d data files described, %.1f MB, in %s\n", values, files,
                store.size() / 1e6, root.c_str());

    bool allRead = true;
    for (bool cold : {false, true}) {
        Figure startup, quit, ok, other;
        for (int i = 0; i < runs; ++i) {
            for (Scenario s : {Scenario::StartupAndQuit, Scenario::StartupAndOk,
                               Scenario::QuitAfterAnotherViewer}) {
                PutBack(path, store, cold);
                const Run r = Measure(s, fileKey);
                allRead = allRead && r.found == 42;
                startup.Add(r.startup);
                quit.Add(r.quit);
                ok.Add(r.ok);
                other.Add(r.quitAfterOther);
            }
        }
        std::printf("%s:\n", cold ? "cold (the store's pages dropped)" : "warm");
        Print("  start-up: 22 settings + a file's 20 values", startup, true);
        Print("  quit: the 22 settings as one batch", quit, true);
        Print("  quit after another viewer stored meanwhile", other, true);
        Print("  OK: a file's 16 values as one batch", ok, false);
    }
    fs::remove_all(root);
    if (!allRead) {
        std::printf("error: start-up did not read all 42 values\n");
        return 1;
    }
    return 0;
}
