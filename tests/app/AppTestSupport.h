#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/UiTesting.h"
#include "platform/testing/TestResponder.h"
#include "platform/UserInterface.h"

// A settings folder of the test's own, removed afterwards, and popups that must be scripted
// (platform/testing/TestResponder.h): a popup the test did not expect fails it, is cancelled
// and ends the event loop that the program runs.
class AppTest : public testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tv-app-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        configHome = tmpl;
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        ScriptPopups([](const std::string &failure) {
            ADD_FAILURE() << "popup: " << failure;
            QuitUserInterface(0);
        });
    }
    void TearDown() override
    {
        StopScriptingPopups();
        std::filesystem::remove_all(configHome);
    }

    // Answers the next popup, which must be the open command's file dialog, as cancelled, after
    // `look` has seen the program from inside the event loop; the answer then ends that loop.
    static void CancelFileDialogAfter(std::function<void(const PopupRequest &)> look)
    {
        PopupAnswer answer;
        answer.kind = PopupRequest::FileSelect;
        answer.result = VAL_NO_FILE_SELECTED;
        answer.whileShown = [look](const PopupRequest &r) {
            look(r);
            QuitUserInterface(0);
        };
        QueuePopupAnswer(answer);
    }

    std::string configHome;
};

// All ten panels of the program loaded with its callbacks and its menu bar, every window hidden
// but the control window, as at start-up; the open file's description back at its start values
// and no file open. Panels are discarded afterwards.
class ProgramPanelsTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a file of the bytes into the test's folder and returns its path.
    std::string WriteFile(const std::string &name, const std::string &bytes);
    std::string WriteFile(const std::string &name, std::size_t size, char fill = 0);
};

// A positioned read that counts its calls in ReadsSeen (install it as RawPositionedRead); the
// program-panels fixture sets the count to 0 before each test and puts the system's read back
// after it.
extern int ReadsSeen;
long long CountReads(int fd, void *buffer, size_t count, int64_t offset);

// An integer attribute of a control, a panel or an item of the program's menu bar (-1 when it
// cannot be read).
int CtrlAttr(int panel, int control, int attribute);
int PanelAttr(int panel, int attribute);
int MenuItemAttr(int item, int attribute);

// Puts the description of the open file, its units and arrow, the pixel-mode switches and the
// possible-size counts back to their start values, and closes the file.
void ResetFileDescription();
// No projection, the grid's and the waypoints' settings at their start values, an empty waypoint
// list with nothing unsaved and the waypoint window counted as closed.
void ResetGridAndWaypoints();

// ---------------------------------------------------------------------------------------
// A small JSON reader for the tests that read the resource files: strict RFC 8259 input
// (a malformed text throws, naming the line and column), and a tree of values whose
// accessors answer a fallback when a value is missing or of another type, so a test can
// walk the tree without checking every step.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Json {
public:
    enum class Type { Undefined, Null, Bool, Number, String, Array, Object };

    Json() = default;  // undefined: what a missing key or index gives

    // Parses a whole text: one value, nothing but blanks around it. Throws JsonError.
    static Json Parse(std::string_view text);
    // Reads and parses a file. Throws JsonError if it cannot be read or is malformed.
    static Json ReadFile(const std::string &path);

    Type type() const { return type_; }
    bool isUndefined() const { return type_ == Type::Undefined; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool toBool(bool fallback = false) const { return isBool() ? bool_ : fallback; }
    double toDouble(double fallback = 0) const { return isNumber() ? number_ : fallback; }
    // The number if it is a whole number within int, else the fallback.
    int toInt(int fallback = 0) const;
    // The text if a string, else "".
    std::string toString() const { return isString() ? string_ : std::string(); }
    // The elements if an array, else none.
    const std::vector<Json> &toArray() const;

    // Arrays: the element, or undefined past the end or if not an array.
    const Json &operator[](std::size_t index) const;
    // Elements of an array, members of an object, else 0.
    std::size_t size() const;

    // Objects: whether the key is there, and its value (undefined if absent or not an object).
    bool contains(std::string_view key) const;
    const Json &value(std::string_view key) const;

private:
    struct Member;
    class Parser;

    Type type_ = Type::Undefined;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> array_;
    std::vector<Member> object_;  // in the order of the text; keys are unique
};

struct Json::Member {
    std::string key;
    Json value;
};
