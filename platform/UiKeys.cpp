// Key codes: Qt's keys as our key codes, shortcuts as text and back, typed-in keys and the
// held modifier keys.

#include "platform/UiInternal.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <string>
#include <utility>

namespace tvui {

// Ctrl becomes VAL_MENUKEY_MODIFIER and Alt VAL_UNDERLINE_MODIFIER. The cases are tried in order:
// named virtual keys, lone modifier keys, Ctrl or Alt chords by key number, the typed text, and
// last the key number alone. A return of 0 means the press has no key code.
int KeyCodeFromQt(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    int mods = 0;
    if (modifiers & Qt::ControlModifier)
        mods |= VAL_MENUKEY_MODIFIER;
    if (modifiers & Qt::AltModifier)
        mods |= VAL_UNDERLINE_MODIFIER;
    // Shift is kept apart because it joins virtual keys and Ctrl or Alt chords but never a
    // character taken from the text, where it has already shaped the character.
    const int shift = (modifiers & Qt::ShiftModifier) ? VAL_SHIFT_MODIFIER : 0;
    int vkey = 0;
    switch (key) {
    case Qt::Key_Backspace:
        vkey = VAL_BACKSPACE_VKEY;
        break;
    case Qt::Key_Delete:
        vkey = VAL_FWD_DELETE_VKEY;
        break;
    case Qt::Key_Insert:
        vkey = VAL_INSERT_VKEY;
        break;
    case Qt::Key_Tab:
    // Backtab counts as Tab; the Shift bit comes only from the modifier flags.
    case Qt::Key_Backtab:
        vkey = VAL_TAB_VKEY;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        vkey = VAL_ENTER_VKEY;
        break;
    case Qt::Key_Up:
        vkey = VAL_UP_ARROW_VKEY;
        break;
    case Qt::Key_Down:
        vkey = VAL_DOWN_ARROW_VKEY;
        break;
    case Qt::Key_Left:
        vkey = VAL_LEFT_ARROW_VKEY;
        break;
    case Qt::Key_Right:
        vkey = VAL_RIGHT_ARROW_VKEY;
        break;
    case Qt::Key_Escape:
        vkey = VAL_ESC_VKEY;
        break;
    case Qt::Key_Home:
        vkey = VAL_HOME_VKEY;
        break;
    case Qt::Key_End:
        vkey = VAL_END_VKEY;
        break;
    case Qt::Key_PageUp:
        vkey = VAL_PAGE_UP_VKEY;
        break;
    case Qt::Key_PageDown:
        vkey = VAL_PAGE_DOWN_VKEY;
        break;
    default:
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
            vkey = VAL_F1_VKEY + (key - Qt::Key_F1) * 0x100;
        break;
    }
    // Virtual keys carry every modifier held: Ctrl+Shift+Home is 0x0B00 | 0x40000 | 0x10000 =
    // 0x50B00.
    if (vkey)
        return vkey | mods | shift;
    // A modifier or lock key pressed on its own yields no key code.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
        return 0;
    if (mods) {
        // With Ctrl or Alt the text is a control character or nothing: go by the key.
        if (key >= 0x20 && key < 0x7F)
            return mods | shift | key;
        // Latin-1 keys keep their number too; any other key with Ctrl or Alt gives 0.
        if (key >= 0xA0 && key <= 0xFF)
            return mods | shift | key;
        return 0;
    }
    if (!text.isEmpty()) {
        // Characters as their code point (Latin-1 range); others are no key code.
        const char16_t ch = text[0].unicode();
        // Only the first UTF-16 unit counts, control characters and DEL give 0, and no Shift bit
        // is added: Shift+a arrives as text "A" and returns 0x41.
        if (ch >= 0x20 && ch != 0x7F && ch <= 0xFF)
            return ch;
        return 0;
    }
    // With no text and no Ctrl or Alt, a printable key number is used directly, and letters are
    // lowered unless Shift is held: Key_A gives 0x61.
    if (key >= 0x20 && key < 0x7F) {
        if (key >= 'A' && key <= 'Z' && !shift)
            return key + ('a' - 'A');
        return key;
    }
    return 0;
}

// Modifiers always come in the order Ctrl, Shift, Alt, joined by '+': 0x50041 gives "Ctrl+Shift+A"
// and 0x1300 gives "F5".
QString ShortcutText(int code)
{
    QStringList parts;
    if (code & VAL_MENUKEY_MODIFIER)
        parts << QStringLiteral("Ctrl");
    if (code & VAL_SHIFT_MODIFIER)
        parts << QStringLiteral("Shift");
    if (code & VAL_UNDERLINE_MODIFIER)
        parts << QStringLiteral("Alt");
    const int vkey = code & VAL_VKEY_MASK;
    // Indexed by vkey >> 8, from Backspace (0x0100) at entry 1 to PgDn (0x0E00) at entry 14; a
    // zero vkey means a character and never reads entry 0.
    static const char *names[] = {nullptr, "Backspace", "Del",  "Ins",  "Tab",
                                  "Enter", "Up",        "Down", "Left", "Right",
                                  "Esc",   "Home",      "End",  "PgUp", "PgDn"};
    if (vkey >= VAL_F1_VKEY && vkey <= VAL_F12_VKEY) {
        parts << QStringLiteral("F%1").arg((vkey - VAL_F1_VKEY) / 0x100 + 1);
    } else if (vkey && (vkey >> 8) < 15) {
        parts << QString::fromLatin1(names[vkey >> 8]);
    } else {
        // A character is the low byte; a space is written "Space", and any other byte goes through
        // FromLocal as a one-character string.
        int ch = code & VAL_ASCII_KEY_MASK;
        parts << (ch == ' ' ? QStringLiteral("Space")
                            : FromLocal(std::string(1, static_cast<char>(ch))));
    }
    return parts.join(QLatin1Char('+'));
}

}  // namespace tvui

using namespace tvui;

// Splits at the last '+' into modifier names and a key name, compared case-insensitively after
// trimming. A null or empty text, an unknown modifier or an unknown key gives 0.
int ParseShortcutKey(const char *text)
{
    if (!text || !*text)
        return 0;
    std::string s(text);
    std::string key;
    // A trailing "+" after a separator ("Ctrl++") or alone is the plus key itself.
    if (s == "+")
        return '+';
    // "Ctrl++" leaves the key "+" and the modifiers "Ctrl". A text ending in a single '+', such as
    // "Ctrl+", leaves an empty key, which matches nothing and gives 0.
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "++") == 0) {
        key = "+";
        s.resize(s.size() - 2);
    } else {
        size_t pos = s.rfind('+');
        key = pos == std::string::npos ? s : s.substr(pos + 1);
        s = pos == std::string::npos ? std::string() : s.substr(0, pos);
    }
    int mods = 0;
    size_t start = 0;
    // Each piece between '+' signs must be Ctrl, Control, Shift or Alt, and empty pieces are
    // skipped: "Ctrl+Shift+X" sets 0x40000 | 0x10000.
    while (start < s.size()) {
        size_t end = s.find('+', start);
        std::string m = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        QString q = QString::fromStdString(m).trimmed().toLower();
        if (q == QLatin1String("ctrl") || q == QLatin1String("control"))
            mods |= VAL_MENUKEY_MODIFIER;
        else if (q == QLatin1String("shift"))
            mods |= VAL_SHIFT_MODIFIER;
        else if (q == QLatin1String("alt"))
            mods |= VAL_UNDERLINE_MODIFIER;
        else if (!q.isEmpty())
            return 0;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // A one-character key is taken as written, without trimming. With Ctrl or Alt a lower-case
    // letter is raised, so "Ctrl+x" gives 0x40058; without them Shift is dropped, so "Shift+x"
    // gives 0x78.
    if (key.size() == 1) {
        unsigned char ch = static_cast<unsigned char>(key[0]);
        if ((mods & (VAL_MENUKEY_MODIFIER | VAL_UNDERLINE_MODIFIER)) && ch >= 'a' && ch <= 'z')
            ch -= 32;
        if (!(mods & (VAL_MENUKEY_MODIFIER | VAL_UNDERLINE_MODIFIER)))
            mods &= ~VAL_SHIFT_MODIFIER;
        return mods | ch;
    }
    const QString k = QString::fromStdString(key).trimmed().toLower();
    static const std::pair<const char *, int> vkeys[] = {{"backspace", VAL_BACKSPACE_VKEY},
                                                         {"del", VAL_FWD_DELETE_VKEY},
                                                         {"delete", VAL_FWD_DELETE_VKEY},
                                                         {"ins", VAL_INSERT_VKEY},
                                                         {"insert", VAL_INSERT_VKEY},
                                                         {"tab", VAL_TAB_VKEY},
                                                         {"enter", VAL_ENTER_VKEY},
                                                         {"return", VAL_ENTER_VKEY},
                                                         {"up", VAL_UP_ARROW_VKEY},
                                                         {"down", VAL_DOWN_ARROW_VKEY},
                                                         {"left", VAL_LEFT_ARROW_VKEY},
                                                         {"right", VAL_RIGHT_ARROW_VKEY},
                                                         {"esc", VAL_ESC_VKEY},
                                                         {"escape", VAL_ESC_VKEY},
                                                         {"home", VAL_HOME_VKEY},
                                                         {"end", VAL_END_VKEY},
                                                         {"pgup", VAL_PAGE_UP_VKEY},
                                                         {"pageup", VAL_PAGE_UP_VKEY},
                                                         {"pgdn", VAL_PAGE_DOWN_VKEY},
                                                         {"pagedown", VAL_PAGE_DOWN_VKEY}};
    for (auto &v : vkeys) {
        if (k == QLatin1String(v.first))
            return mods | v.second;
    }
    // Space follows the same Shift rule: "Shift+Space" is 0x20 and "Ctrl+Shift+Space" is 0x50020.
    if (k == QLatin1String("space"))
        return ((mods & (VAL_MENUKEY_MODIFIER | VAL_UNDERLINE_MODIFIER))
                    ? mods
                    : (mods & ~VAL_SHIFT_MODIFIER))
               | ' ';
    // "f10" gives 0x0F00 + 9 * 0x100 = 0x1800; "F0" and "F13" give 0.
    if (k.size() >= 2 && k[0] == QLatin1Char('f')) {
        bool ok = false;
        int n = k.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 12)
            return mods | (VAL_F1_VKEY + (n - 1) * 0x100);
    }
    return 0;
}

// Posts rather than dispatches, so it returns before the key is handled, and the event queue takes
// ownership of the event. With no active panel, or one without a window, it returns
// UIEBadPanelHandle.
int FakeKeystroke(int keyCode)
{
    Panel *p = FindPanel(GetActivePanel());
    if (!p || !p->window)
        return UIEBadPanelHandle;
    QCoreApplication::postEvent(p->window, new KeyDispatchEvent(keyCode));
    return 0;
}

short GetAsyncKeyState(int virtualKey)
{
    int held = 0;
    // A test value from SetKeyStateForTesting wins while it is 0 or more. Otherwise the state is
    // the one the dispatched event brought, else a live query once initialized, else nothing held.
    if (S().testKeys >= 0) {
        held = S().testKeys;
    } else {
        Qt::KeyboardModifiers m = S().dispatchDepth > 0 ? S().eventModifiers
                                  : S().initialized     ? QGuiApplication::queryKeyboardModifiers()
                                                        : Qt::NoModifier;
        if (m & Qt::ShiftModifier)
            held |= 1;
        if (m & Qt::ControlModifier)
            held |= 2;
        if (m & Qt::AltModifier)
            held |= 4;
    }
    // Only 0x10, 0x11 and 0x12 map to a bit; any other key reads as not held.
    int bit = virtualKey == 0x10 ? 1 : virtualKey == 0x11 ? 2 : virtualKey == 0x12 ? 4 : 0;
    return (held & bit) ? static_cast<short>(0x8000) : static_cast<short>(0);
}

bool IsKeyHeld(int key)
{
    return (static_cast<unsigned short>(GetAsyncKeyState(key)) & 0xFF00) != 0;
}

void SetKeyStateForTesting(int heldKeys)
{
    // The value uses bit 1 for Shift, 2 for Ctrl and 4 for Alt; a negative value returns to the
    // real state.
    S().testKeys = heldKeys;
}
