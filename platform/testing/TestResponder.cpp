// The popup script for tests: queued answers handed to popups through the popup handler.

#include "platform/testing/TestResponder.h"

#include <deque>

namespace {
// Holds the whole scripting state as a single instance reached through Current(); answers are
// taken in the order they were queued.
struct Script {
    std::function<void(const std::string &)> failure;
    std::deque<PopupAnswer> answers;
    std::vector<PopupRequest> shown;
};

Script &Current()
{
    static Script script;
    return script;
}

const char *KindName(PopupRequest::Kind kind)
{
    switch (kind) {
    case PopupRequest::Message:
        return "message box";
    case PopupRequest::Confirm:
        return "confirm box";
    case PopupRequest::FileSelect:
        return "file-select box";
    case PopupRequest::Color:
        return "colour box";
    case PopupRequest::Font:
        return "font box";
    }
    return "popup";
}

int Answer(PopupRequest &request)
{
    Script &s = Current();
    // The request is recorded before the queue is checked, so ShownPopups also lists popups that
    // found no answer.
    s.shown.push_back(request);
    const std::string what = std::string(KindName(request.kind)) + " \"" + request.title + "\": \""
                             + request.message + "\"";
    if (s.answers.empty()) {
        if (s.failure)
            s.failure("no answer queued for the " + what);
        return 0;
    }
    // The answer is consumed even when its kind does not match, so the next popup is compared with
    // the following answer.
    PopupAnswer a = s.answers.front();
    s.answers.pop_front();
    if (a.kind != request.kind) {
        if (s.failure)
            s.failure(std::string("a ") + KindName(a.kind) + " answer was queued, but up came the "
                      + what);
        return 0;
    }
    // whileShown sees the request as it was asked, before the answer's fields are written into it.
    if (a.whileShown)
        a.whileShown(request);
    // The caller reads the chosen path, colour or font back from the request it passed; a colour
    // is written even for a Cancel.
    if (request.kind == PopupRequest::FileSelect)
        request.path = a.path;
    if (request.kind == PopupRequest::Color)
        request.color = a.color;
    // Font fields change only on OK (result 1), and the typeface only when the request allows
    // editing it.
    if (request.kind == PopupRequest::Font && a.result == 1) {
        const FontChoice &f = a.font;
        if (request.editTypeface)
            request.typeface = f.typeface;
        request.bold = f.bold;
        request.underline = f.underline;
        request.strikeOut = f.strikeOut;
        request.italic = f.italic;
        request.color = f.color;
        request.pointSize = f.pointSize;
    }
    return a.result;
}
PopupAnswer Make(PopupRequest::Kind kind, int result, const std::string &path, int color)
{
    PopupAnswer a;
    a.kind = kind;
    a.result = result;
    a.path = path;
    a.color = color;
    return a;
}
}  // namespace

// The script is reset before the handler is installed, so a second call drops earlier answers and
// records.
void ScriptPopups(std::function<void(const std::string &)> failure)
{
    Current() = Script{std::move(failure), {}, {}};
    SetPopupHandler(Answer);
}

void StopScriptingPopups()
{
    // Removing the handler first leaves popups unscripted from here on; the record that
    // ShownPopups returns is emptied too.
    SetPopupHandler(nullptr);
    Current() = Script{};
}

void QueuePopupAnswer(const PopupAnswer &answer)
{
    Current().answers.push_back(answer);
}
void QueueMessageOk()
{
    QueuePopupAnswer(Make(PopupRequest::Message, 0, {}, 0));
}
void QueueConfirm(int yes)
{
    QueuePopupAnswer(Make(PopupRequest::Confirm, yes ? 1 : 0, {}, 0));
}
void QueueFileSelection(int result, const std::string &path)
{
    QueuePopupAnswer(Make(PopupRequest::FileSelect, result, path, 0));
}
void QueueColorChoice(int chosen, int color)
{
    QueuePopupAnswer(Make(PopupRequest::Color, chosen ? 1 : 0, {}, color));
}
void QueueFontChoice(int chosen, const FontChoice &font)
{
    PopupAnswer a = Make(PopupRequest::Font, chosen ? 1 : 0, {}, 0);
    a.font = font;
    QueuePopupAnswer(a);
}
// The reference stays valid when scripting restarts, but ScriptPopups and StopScriptingPopups
// clear its contents.
const std::vector<PopupRequest> &ShownPopups()
{
    return Current().shown;
}
int UnusedPopupAnswers()
{
    return static_cast<int>(Current().answers.size());
}
