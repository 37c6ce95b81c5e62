#pragma once
// The viewer itself, run as a process of its own from a test, as a person or a session starts it:
// its own settings folder, the offscreen platform or an X server, signals it starts with ignored;
// its output (both streams) kept in a file.

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class ProgramProcess {
public:
    struct Options {
        std::vector<std::string> args;  // after the program's name
        std::string configHome;         // XDG_CONFIG_HOME; the output file is made there too
        std::string display;            // an X server (":N"); empty: the offscreen platform
        std::vector<int> ignoredSignals;
        bool inTerminal = false;  // a terminal's foreground program (a pseudo-terminal of its own)
        // Run in the program's process just before it starts (after the fork, so only what is
        // safe there); a false from it ends that process with 126.
        std::function<bool()> prepare;
    };
    explicit ProgramProcess(const Options &options);
    // Kills the program (SIGKILL) when it still runs.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess &) = delete;
    ProgramProcess &operator=(const ProgramProcess &) = delete;

    pid_t pid() const { return pid_; }
    // Waits up to `ms` for `seen` to hold, looking every 50 ms; false when it never did, or
    // when the program ended first.
    bool WaitFor(const std::function<bool()> &seen, int ms = 30000);
    // Whether the program holds the file open (the open command has run).
    bool HoldsOpen(const std::string &path) const;
    // Whether the signal's disposition in the running program is "ignored".
    bool Ignores(int signo) const;
    // Whether the program still runs.
    bool Running();
    // Waits up to `ms` for the program to end; false, with the program killed, when it did not.
    bool WaitForEnd(int ms = 30000);
    int status() const { return status_; }  // as waitpid gives it, once ended
    std::string Output() const;
    // Types the characters into the program's terminal (Options::inTerminal), as on its keyboard.
    bool TypeInTerminal(const std::string &characters);

private:
    int terminal_ = -1;  // the pseudo-terminal's master side
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string output_;
};
