// The viewer run as a process of its own.

#include "ProgramProcess.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

// The output file's name carries the test process's pid.
ProgramProcess::ProgramProcess(const Options &options)
    : output_(options.configHome + "/program output " + std::to_string(getpid()) + ".txt")
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string_view v = *e;
        if (!v.starts_with("XDG_CONFIG_HOME=") && !v.starts_with("QT_QPA_PLATFORM=")
            && !v.starts_with("DISPLAY="))
            env.emplace_back(v);
    }
    env.push_back("XDG_CONFIG_HOME=" + options.configHome);
    // With no display, the platform is offscreen. With a display, it is xcb with DISPLAY set.
    if (options.display.empty()) {
        env.push_back("QT_QPA_PLATFORM=offscreen");
    } else {
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("DISPLAY=" + options.display);
    }
    std::vector<std::string> args = {"tessaview"};
    args.insert(args.end(), options.args.begin(), options.args.end());
    // Everything the child needs is made before the fork.
    std::vector<char *> envp, argv;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::vector<int> ignored = options.ignoredSignals;
    const std::string output = output_;
    const std::function<bool()> prepare = options.prepare;
    // forkpty gives the child its own pseudo-terminal and keeps the master side in terminal_. A
    // plain fork leaves terminal_ at -1, which TypeInTerminal checks.
    pid_ = options.inTerminal ? forkpty(&terminal_, nullptr, nullptr, nullptr) : fork();
    if (pid_ == 0) {
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        // The end signals as a terminal's foreground program has them, whatever the test's were.
        for (int signo : {SIGTERM, SIGHUP, SIGINT})
            signal(signo, SIG_DFL);
        // Ignoring comes after the reset to defaults, so a signal in both lists ends up ignored;
        // for example, SIGHUP is reset and then ignored.
        for (int signo : ignored)
            signal(signo, SIG_IGN);
        // execve keeps the blocked mask, so it is emptied here.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Exit code 126 means prepare refused, and 127 means execve failed, so the status tells
        // the two apart.
        if (prepare && !prepare())
            _exit(126);
        execve(TV_TESSAVIEW_EXE, argv.data(), envp.data());
        _exit(127);
    }
}

ProgramProcess::~ProgramProcess()
{
    // The child is reaped after the kill.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0)
        close(terminal_);
}

bool ProgramProcess::TypeInTerminal(const std::string &characters)
{
    return terminal_ >= 0
           && write(terminal_, characters.data(), characters.size())
                  == static_cast<ssize_t>(characters.size());
}

bool ProgramProcess::WaitFor(const std::function<bool()> &seen, int ms)
{
    // Each pass sleeps 50 ms, so the default 30000 ms allows 601 checks. An ended program returns
    // false at once.
    for (int waited = 0; waited <= ms; waited += 50) {
        if (!Running())
            return false;
        if (seen())
            return true;
        usleep(50'000);
    }
    return false;
}

bool ProgramProcess::HoldsOpen(const std::string &path) const
{
    // Errors are kept in error, so a missing fd folder gives false. A link must match path exactly
    // as spelled.
    const std::filesystem::path fds = "/proc/" + std::to_string(pid_) + "/fd";
    std::error_code error;
    for (const auto &fd : std::filesystem::directory_iterator(fds, error)) {
        if (std::filesystem::read_symlink(fd.path(), error).string() == path)
            return true;
    }
    return false;
}

bool ProgramProcess::Ignores(int signo) const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("SigIgn:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signo - 1)) & 1;
    }
    return false;
}

bool ProgramProcess::Running()
{
    if (ended_ || pid_ <= 0)
        return false;
    // A successful waitpid reaps the child and keeps its status, and ended_ stops a second waitpid
    // on the reaped pid.
    if (waitpid(pid_, &status_, WNOHANG) == pid_)
        ended_ = true;
    return !ended_;
}

bool ProgramProcess::WaitForEnd(int ms)
{
    for (int waited = 0; waited <= ms; waited += 50) {
        // A fork that never made a child gives false here.
        if (!Running())
            return pid_ > 0;
        usleep(50'000);
    }
    // On timeout, the program is killed and reaped, so status_ holds the SIGKILL ending.
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    ended_ = true;
    return false;
}

std::string ProgramProcess::Output() const
{
    std::ifstream in(output_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
