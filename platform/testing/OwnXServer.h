#pragma once
// An X server of a test's own (an Xvfb on a free display number), for tests that run the program
// as a separate process on a display and end that display under it; and what such a server shows
// another program's windows as.
// Built in tv_platform_testing; like platform/UiTesting.h, for targets that link it.

#include <string>
#include <sys/types.h>
#include <vector>

class OwnXServer {
public:
    // Starts the server; display() is empty when it could not be started, with the reason.
    OwnXServer();
    // Ends the server, when it still runs.
    ~OwnXServer();
    OwnXServer(const OwnXServer &) = delete;
    OwnXServer &operator=(const OwnXServer &) = delete;

    const std::string &display() const { return display_; }  // ":N"
    const std::string &reason() const { return reason_; }
    // Ends the server at once (SIGKILL), as a crash of the X server would, and waits for it.
    void Kill();

private:
    pid_t pid_ = 0;
    std::string display_, reason_;
};

// The titles of the top-level windows that are mapped on the server of the display, through a
// connection of the caller's own; empty when the server cannot be reached.
std::vector<std::string> MappedWindowTitles(const std::string &display);
