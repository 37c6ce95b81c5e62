#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/UiTesting.h"
#include "platform/UserInterface.h"

// A settings folder of the test's own, removed afterwards, and popups that must be scripted:
// a popup the test did not expect fails it and is cancelled.
class AppTest : public testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tv-app-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        configHome = tmpl;
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        SetPopupHandler([this](PopupRequest &r) { return Answer(r); });
    }
    void TearDown() override
    {
        SetPopupHandler({});
        std::filesystem::remove_all(configHome);
    }

    // Scripted answers, taken in order; each gets the request and returns the popup's result.
    std::vector<std::function<int(PopupRequest &)>> answers;
    std::vector<PopupRequest> shown;

    int Answer(PopupRequest &r)
    {
        shown.push_back(r);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected popup: " << r.title << ": " << r.message;
            QuitUserInterface(0);
            return 0;
        }
        auto next = answers.front();
        answers.erase(answers.begin());
        return next(r);
    }

    std::string configHome;
};
