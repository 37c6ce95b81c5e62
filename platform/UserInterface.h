#pragma once

// The user-interface library that the rest of Tessaview is written against: panels loaded
// from ".uir" resource files (resources/FORMAT.md), their controls, menu bars, popups,
// timers, canvases and bitmaps, and the event loop that calls the program's callbacks.
//
// The calls keep the shape of a classic C user-interface library: integer handles for
// panels, menu bars and bitmaps, controls and menu items numbered by the resource file,
// attributes and events by number, and results that are 0 (or a handle) on success and a
// negative error code on failure. Nothing above this layer sees Qt.
//
// Texts are UTF-8. Everything here runs on the one user-interface thread.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

// ---------------------------------------------------------------------------------------
// Callbacks

using CtrlCallbackPtr = int (*)(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
using PanelCallbackPtr = int (*)(int panel, int event, void *callbackData, int eventData1,
                                 int eventData2);
using MenuCallbackPtr = void (*)(int menuBar, int menuItem, void *callbackData, int panel);

// The resource files name their callbacks; the program registers each name before the
// first LoadPanel that uses it. Registering a name again replaces the function.
void RegisterCtrlCallback(const char *name, CtrlCallbackPtr fn);
void RegisterPanelCallback(const char *name, PanelCallbackPtr fn);
void RegisterMenuCallback(const char *name, MenuCallbackPtr fn);

// One row of a callback table: the name a resource file gives and exactly one function of
// the kind that name is for (the other two stay null). A window's code lists its callbacks
// in such a table; RegisterCallbacks registers every row of it.
struct CallbackEntry {
    const char *name;
    CtrlCallbackPtr ctrl = nullptr;
    PanelCallbackPtr panel = nullptr;
    MenuCallbackPtr menu = nullptr;
};
// A callback table: `count` rows from `rows`.
struct CallbackTable {
    const CallbackEntry *rows;
    std::size_t count;
};
template <std::size_t N> constexpr CallbackTable MakeCallbackTable(const CallbackEntry (&rows)[N])
{
    return {rows, N};
}
// Registers every row of the table by its kind.
void RegisterCallbacks(CallbackTable table);

// ---------------------------------------------------------------------------------------
// Events (the eventData meanings are given per event)

inline constexpr int EVENT_NONE = 0;
inline constexpr int EVENT_COMMIT = 1;       // the user changed or activated a control
inline constexpr int EVENT_VAL_CHANGED = 2;  // the value changed (sent before EVENT_COMMIT)
inline constexpr int EVENT_LEFT_CLICK = 3;   // eventData1 = y, eventData2 = x, panel coordinates
inline constexpr int EVENT_LEFT_DOUBLE_CLICK =
    4;  // as EVENT_LEFT_CLICK; the first click came before it
inline constexpr int EVENT_RIGHT_CLICK = 5;
inline constexpr int EVENT_RIGHT_DOUBLE_CLICK = 6;
inline constexpr int EVENT_KEYPRESS =
    7;  // eventData1 = key code (modifier bits | key); return 1 to swallow
inline constexpr int EVENT_GOT_FOCUS = 8;
inline constexpr int EVENT_LOST_FOCUS = 9;
inline constexpr int EVENT_IDLE = 10;
inline constexpr int EVENT_CLOSE = 11;  // the window's close box; the panel is not closed by itself
inline constexpr int EVENT_PANEL_SIZE =
    12;  // the user resized the panel (not sent for programmatic sizes)
inline constexpr int EVENT_PANEL_MOVE = 13;
// The desktop session is ending (logout): sent to every top-level panel's callback, hidden ones
// too, once leave to show popups has been asked for; a callback returning 1 keeps the program
// running (the logout is cancelled and the panels after it are not asked). When the logout goes
// on, every running event loop ends (RunUserInterface returns 0).
inline constexpr int EVENT_END_TASK = 14;
inline constexpr int EVENT_TIMER_TICK = 15;
inline constexpr int EVENT_DISCARD = 16;          // the panel or control is about to be discarded
inline constexpr int EVENT_FILES_DROPPED = 1005;  // eventData1 = drop id, see GetDroppedFiles

// The files of an EVENT_FILES_DROPPED, as a null-terminated array of full paths, valid
// until the callback returns. Unknown ids give an array holding only the terminator.
char **GetDroppedFiles(int eventData1);
// The same files as a list.
std::vector<std::string> GetDroppedFileList(int eventData1);
// Lets files be dropped on the panel; 0 or an error code.
int EnableDragAndDrop(int panel);
int DisableDragAndDrop(int panel);

// ---------------------------------------------------------------------------------------
// Key codes: a key press is the OR of modifier bits and either a virtual key or a
// character (its code point, 0x20 to 0xFF). Shift is part of a character's code only together with Ctrl or
// Alt (Shift+a is 'A'); letters pressed with Ctrl or Alt are reported in upper case.

inline constexpr int VAL_SHIFT_MODIFIER = 0x00010000;
inline constexpr int VAL_UNDERLINE_MODIFIER = 0x00020000;  // Alt
inline constexpr int VAL_MENUKEY_MODIFIER = 0x00040000;    // Ctrl
inline constexpr int VAL_SHIFT_AND_MENUKEY = 0x00050000;
inline constexpr int VAL_MODIFIER_MASK = 0x00FF0000;
inline constexpr int VAL_VKEY_MASK = 0x0000FF00;
inline constexpr int VAL_ASCII_KEY_MASK = 0x000000FF;

inline constexpr int VAL_BACKSPACE_VKEY = 0x0100;
inline constexpr int VAL_FWD_DELETE_VKEY = 0x0200;
inline constexpr int VAL_INSERT_VKEY = 0x0300;
inline constexpr int VAL_TAB_VKEY = 0x0400;
inline constexpr int VAL_ENTER_VKEY = 0x0500;
inline constexpr int VAL_UP_ARROW_VKEY = 0x0600;
inline constexpr int VAL_DOWN_ARROW_VKEY = 0x0700;
inline constexpr int VAL_LEFT_ARROW_VKEY = 0x0800;
inline constexpr int VAL_RIGHT_ARROW_VKEY = 0x0900;
inline constexpr int VAL_ESC_VKEY = 0x0A00;
inline constexpr int VAL_HOME_VKEY = 0x0B00;
inline constexpr int VAL_END_VKEY = 0x0C00;
inline constexpr int VAL_PAGE_UP_VKEY = 0x0D00;
inline constexpr int VAL_PAGE_DOWN_VKEY = 0x0E00;
inline constexpr int VAL_F1_VKEY = 0x0F00;  // F2 .. F12 follow in steps of 0x100, up to 0x1A00
inline constexpr int VAL_F12_VKEY = 0x1A00;

// Sends the key code to the active panel as if it had been typed: the focused control's
// callback, the panel callback, the command button whose resource entry names the key as its
// "shortcut" (of the panel or its nearest parent panel with one; visible and not dimmed; it
// commits as if clicked), then the shortcuts of the panel's menu bar. The key is
// posted and handled by the event loop (RunUserInterface or ProcessSystemEvents).
int FakeKeystroke(int keyCode);

// The held state of Shift (0x10), Ctrl (0x11) or Alt (0x12) as a 16-bit key state: the
// high bit is set while the key is down. During the dispatch of a mouse or key event it is
// the state that came with that event.
short GetAsyncKeyState(int virtualKey);

// The modifier keys by name, for IsKeyHeld (the virtual-key numbers GetAsyncKeyState takes).
inline constexpr int KEY_SHIFT = 0x10;
inline constexpr int KEY_CTRL = 0x11;
inline constexpr int KEY_ALT = 0x12;

// Whether KEY_SHIFT, KEY_CTRL or KEY_ALT is held (the high byte of its GetAsyncKeyState state
// is non-zero); false for any other key. During the dispatch of a mouse or key event it answers
// for the state that came with that event.
bool IsKeyHeld(int key);

// ---------------------------------------------------------------------------------------
// Attributes. Panels and controls share one numbering; each kind accepts its own subset.

inline constexpr int ATTR_DIMMED = 500;         // int (boolean); also menu items and menus
inline constexpr int ATTR_CONSTANT_NAME = 510;  // string, read only: the resource's "name"
inline constexpr int ATTR_CALLBACK_DATA = 520;  // void *
inline constexpr int ATTR_CALLBACK_NAME = 521;  // string, read only
inline constexpr int ATTR_CALLBACK_FUNCTION_POINTER =
    522;                                          // the callback (control, panel or menu item)
inline constexpr int ATTR_VISIBLE = 530;          // int (boolean)
inline constexpr int ATTR_LEFT = 531;             // int, panel: screen x of the client area
inline constexpr int ATTR_TOP = 532;              // int
inline constexpr int ATTR_WIDTH = 533;            // int, panel: client width
inline constexpr int ATTR_HEIGHT = 540;           // int, panel: client height (below the menu bar)
inline constexpr int ATTR_ZPLANE_POSITION = 610;  // int, 0 = in front of all other controls
inline constexpr int ATTR_CTRL_VAL = 630;         // the control's value (also table cells)
inline constexpr int ATTR_LABEL_COLOR = 640;
inline constexpr int ATTR_LABEL_TEXT = 641;  // string
inline constexpr int ATTR_LABEL_ITALIC = 643;
inline constexpr int ATTR_LABEL_UNDERLINE = 644;
inline constexpr int ATTR_LABEL_STRIKEOUT = 645;
inline constexpr int ATTR_LABEL_POINT_SIZE = 646;
inline constexpr int ATTR_LABEL_BOLD = 647;
inline constexpr int ATTR_TEXT_COLOR = 650;    // int colour, text messages, strings, numerics
inline constexpr int ATTR_TEXT_BGCOLOR = 652;  // int colour
inline constexpr int ATTR_TEXT_POINT_SIZE = 656;
inline constexpr int ATTR_TEXT_BOLD = 657;
inline constexpr int ATTR_DATA_TYPE = 710;  // VAL_INTEGER, ...
inline constexpr int ATTR_MAX_VALUE = 730;  // numeric's range, in its data type
inline constexpr int ATTR_MIN_VALUE = 731;
inline constexpr int ATTR_INCR_VALUE = 732;
inline constexpr int ATTR_PRECISION = 735;         // digits after the point (float, double)
inline constexpr int ATTR_CHECK_RANGE = 738;       // VAL_IGNORE, VAL_NOTIFY, VAL_COERCE
inline constexpr int ATTR_FORMAT = 739;            // VAL_DECIMAL_FORMAT, VAL_HEX_FORMAT
inline constexpr int ATTR_MAX_ENTRY_LENGTH = 760;  // string controls; -1 = no limit
inline constexpr int ATTR_CTRL_MODE = 770;         // VAL_HOT, VAL_INDICATOR
inline constexpr int ATTR_TOOLTIP_TEXT = 780;      // string

inline constexpr int ATTR_TITLE = 900;           // string, panel title
inline constexpr int ATTR_SIZABLE = 901;         // int (boolean)
inline constexpr int ATTR_PANEL_PARENT = 902;    // int, read only, 0 for top-level panels
inline constexpr int ATTR_PANEL_MENU_BAR = 903;  // int, read only, 0 without a menu bar
inline constexpr int ATTR_RESOURCE_ID = 904;     // int, read only, the panel's "id" in the file
inline constexpr int ATTR_ACTIVE = 905;          // int, read only: the panel is the active one

inline constexpr int ATTR_INTERVAL = 910;  // double seconds, timers
inline constexpr int ATTR_ENABLED = 911;   // int (boolean), timers

inline constexpr int ATTR_CHECKED = 1040;       // int (boolean), menu items
inline constexpr int ATTR_ITEM_NAME = 1041;     // string, menu items and menus
inline constexpr int ATTR_SHORTCUT_KEY = 1042;  // int key code, menu items; 0 = none
inline constexpr int ATTR_SUBMENU_ID = 1043;    // int, read only, menu items; 0 = none
inline constexpr int ATTR_MENU_NAME = 1044;     // string, menus (same as ATTR_ITEM_NAME)

inline constexpr int ATTR_PEN_COLOR = 1350;       // int colour, canvases
inline constexpr int ATTR_PEN_FILL_COLOR = 1351;  // int colour: interiors and text backgrounds
inline constexpr int ATTR_PEN_MODE = 1354;        // VAL_COPY_MODE (the only mode drawn)
inline constexpr int ATTR_PEN_WIDTH = 1355;       // int pixels, 1..255
inline constexpr int ATTR_PEN_STYLE = 1357;       // VAL_SOLID (the only style drawn)
inline constexpr int ATTR_PICT_BGCOLOR = 1360;    // int colour, canvas background for CanvasClear

// Values of attributes
// data types (ATTR_DATA_TYPE)
inline constexpr int VAL_CHAR = 0;
inline constexpr int VAL_INTEGER = 1;
inline constexpr int VAL_SHORT_INTEGER = 2;
inline constexpr int VAL_FLOAT = 3;
inline constexpr int VAL_DOUBLE = 4;
inline constexpr int VAL_STRING = 5;
inline constexpr int VAL_UNSIGNED_SHORT_INTEGER = 6;
inline constexpr int VAL_UNSIGNED_INTEGER = 7;
inline constexpr int VAL_UNSIGNED_CHAR = 8;
inline constexpr int VAL_NO_TYPE = 9;
// range checking (ATTR_CHECK_RANGE)
inline constexpr int VAL_IGNORE = 0;
inline constexpr int VAL_NOTIFY = 1;
inline constexpr int VAL_COERCE = 2;
// numeric formats (ATTR_FORMAT)
inline constexpr int VAL_DECIMAL_FORMAT = 0;
inline constexpr int VAL_HEX_FORMAT = 1;
// control modes (ATTR_CTRL_MODE)
inline constexpr int VAL_NORMAL = 0;
inline constexpr int VAL_INDICATOR = 1;
inline constexpr int VAL_HOT = 2;
// canvas pens
inline constexpr int VAL_COPY_MODE = 1;
inline constexpr int VAL_SOLID = 0;
// CanvasDrawRect / CanvasDrawOval draw modes
inline constexpr int VAL_DRAW_FRAME = 1;
inline constexpr int VAL_DRAW_INTERIOR = 2;
inline constexpr int VAL_DRAW_FRAME_AND_INTERIOR = 3;
// text alignment about an anchor point (CanvasDrawTextAtPoint): column by column, the
// anchor on the text box's left edge, centre, then right edge; in each column the anchor at
// the box's top, vertical centre, then bottom.
inline constexpr int VAL_UPPER_LEFT = 1;
inline constexpr int VAL_CENTER_LEFT = 2;
inline constexpr int VAL_LOWER_LEFT = 3;
inline constexpr int VAL_UPPER_CENTER = 4;
inline constexpr int VAL_CENTER_CENTER = 5;
inline constexpr int VAL_LOWER_CENTER = 6;
inline constexpr int VAL_UPPER_RIGHT = 7;
inline constexpr int VAL_CENTER_RIGHT = 8;
inline constexpr int VAL_LOWER_RIGHT = 9;

// Control kinds, as GetCtrlAttribute(ATTR_CTRL_STYLE) reports them.
inline constexpr int ATTR_CTRL_STYLE = 1000;  // int, read only: one of the CTRL_ values
inline constexpr int CTRL_COMMAND = 1;
inline constexpr int CTRL_NUMERIC = 2;
inline constexpr int CTRL_STRING = 3;
inline constexpr int CTRL_TEXT_MSG = 4;
inline constexpr int CTRL_TOGGLE = 5;
inline constexpr int CTRL_RING = 6;
inline constexpr int CTRL_LIST = 7;
inline constexpr int CTRL_COLOR = 8;
inline constexpr int CTRL_TIMER = 9;
inline constexpr int CTRL_CANVAS = 10;
inline constexpr int CTRL_GRAPH = 11;
inline constexpr int CTRL_TABLE = 12;
inline constexpr int CTRL_PLACEHOLDER = 13;
inline constexpr int CTRL_DECORATION = 14;
inline constexpr int CTRL_TAB = 15;
inline constexpr int CTRL_OGL = 16;  // a 3D plot (platform/OglPlot.h)

// Colours are 0x00RRGGBB.
inline constexpr int VAL_BLACK = 0x000000;
inline constexpr int VAL_WHITE = 0xFFFFFF;
inline constexpr int VAL_RED = 0xFF0000;
inline constexpr int VAL_GREEN = 0x00FF00;
inline constexpr int VAL_BLUE = 0x0000FF;
inline constexpr int VAL_YELLOW = 0xFFFF00;
inline constexpr int VAL_MAGENTA = 0xFF00FF;
inline constexpr int VAL_CYAN = 0x00FFFF;
inline constexpr int VAL_LT_GRAY = 0xCCCCCC;
inline constexpr int VAL_GRAY = 0xA0A0A0;
inline constexpr int VAL_DK_GRAY = 0x808080;
inline constexpr int VAL_TRANSPARENT = 0x1000000;
inline int MakeColor(int red, int green, int blue)
{
    return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}

// ---------------------------------------------------------------------------------------
// Errors: every call returns a negative one of these on failure.

inline constexpr int UIENoError = 0;
inline constexpr int UIENotInitialized = -1;
inline constexpr int UIEOutOfMemory = -2;
inline constexpr int UIEBadPanelHandle = -3;
inline constexpr int UIEBadControlId = -4;
inline constexpr int UIEBadMenuBarHandle = -5;
inline constexpr int UIEBadMenuItemId = -6;
inline constexpr int UIEBadBitmapHandle = -7;
inline constexpr int UIEInvalidAttribute = -8;
inline constexpr int UIEBadAttributeValue = -9;
inline constexpr int UIEWrongType = -10;
inline constexpr int UIEFileNotFound = -11;
inline constexpr int UIEBadResourceFile = -12;
inline constexpr int UIEPanelNotInResource = -13;
inline constexpr int UIEUnknownCallback = -14;
inline constexpr int UIEValueNotInList = -15;
inline constexpr int UIEIndexOutOfRange = -16;
inline constexpr int UIEOutOfRange = -17;
inline constexpr int UIENoPopupInstalled = -18;
inline constexpr int UIEOperationFailed = -19;
inline constexpr int UIEUserCancelled = -20;  // the user cancelled a dialog (printing)
const char *GetUILErrorString(int errorCode);

// ---------------------------------------------------------------------------------------
// Start-up, event loop

// Brings the library up (creates the application object); argv is null-terminated. Returns
// 1 on success, 0 on failure (also when a Qt application object was made elsewhere first).
// Further calls return 1 and change nothing. Numbers stay in the C locale (LC_NUMERIC).
int InitCVIRTEEx(void *instance, char *argv[], void *reserved);

// Runs the event loop until QuitUserInterface; returns its code. Loops nest: a callback may
// run a loop of its own, and QuitUserInterface ends the innermost one.
int RunUserInterface();
// Ends the innermost running loop with the code. Outside any loop it does nothing (the
// request is only counted, see UserInterfaceQuitCount).
int QuitUserInterface(int code);
// Handles the pending events once (timers, posted keys, repaints) and returns.
int ProcessSystemEvents();
// Depth of the running loops (0 outside RunUserInterface).
int UserInterfaceLoopDepth();
// How often QuitUserInterface has been called, and the code of the last call.
int UserInterfaceQuitCount();
int UserInterfaceLastQuitCode();

// ---------------------------------------------------------------------------------------
// Panels

// Loads panel resourceId of the file as a new hidden panel: a window when parent is 0,
// else a child panel placed in the parent's client area. The file name is taken as given
// when it exists, else looked up in $TESSAVIEW_RESOURCES and then beside the executable.
int LoadPanel(int parent, const char *fileName, int resourceId);
int DisplayPanel(int panel);
int HidePanel(int panel);
// Sends EVENT_DISCARD to the panel's callback and to its controls' callbacks, then
// discards its child panels and the panel.
int DiscardPanel(int panel);
// Makes the panel the active one and raises its window; a hidden top-level panel is shown
// first. A child panel activates its window, which stays hidden when it is.
int SetActivePanel(int panel);
int GetActivePanel();
int SetPanelPos(int panel, int top, int left);
int SetPanelSize(int panel, int height, int width);
int InstallPanelCallback(int panel, PanelCallbackPtr fn, void *callbackData);
// Modal popups: the panel is shown and blocks input to every other window until it is
// removed. Removing hides it again.
int InstallPopup(int panel);
int RemovePopup(int removeAll);

// ---------------------------------------------------------------------------------------
// Controls

int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData);
int DiscardCtrl(int panel, int control);
int SetActiveCtrl(int panel, int control);
int GetActiveCtrl(int panel);
int SetCtrlPos(int panel, int control, int top, int left);
int SetCtrlSize(int panel, int control, int height, int width);

// The value and attribute calls take and return these; the typed overloads below wrap them.
struct UiValue {
    enum Kind { None, Number, Text, Pointer } kind = None;
    double number = 0;
    std::string text;
    void *pointer = nullptr;
    static UiValue Of(double v)
    {
        UiValue u;
        u.kind = Number;
        u.number = v;
        return u;
    }
    static UiValue Of(std::string s)
    {
        UiValue u;
        u.kind = Text;
        u.text = std::move(s);
        return u;
    }
    static UiValue Ptr(void *p)
    {
        UiValue u;
        u.kind = Pointer;
        u.pointer = p;
        return u;
    }
};
int SetCtrlValue(int panel, int control, const UiValue &value);
int GetCtrlValue(int panel, int control, UiValue &value);
int SetCtrlAttributeValue(int panel, int control, int attribute, const UiValue &value);
int GetCtrlAttributeValue(int panel, int control, int attribute, UiValue &value);
int SetPanelAttributeValue(int panel, int attribute, const UiValue &value);
int GetPanelAttributeValue(int panel, int attribute, UiValue &value);

namespace tv_ui_detail {
// A number as a whole number: truncated, held within the 64-bit range, 0 for not-a-number.
inline long long WholeOf(double v)
{
    if (v != v)
        return 0;
    return static_cast<long long>(v < -9.2e18 ? -9.2e18 : v > 9.2e18 ? 9.2e18 : v);
}
template <typename T> inline UiValue ToValue(T v)
{
    if constexpr (std::is_same_v<T, const char *> || std::is_same_v<T, char *>) {
        return UiValue::Of(std::string(v ? v : ""));
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return UiValue::Ptr(nullptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return UiValue::Of(v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return UiValue::Of(static_cast<double>(v));
    } else if constexpr (std::is_pointer_v<T>) {
        return UiValue::Ptr(reinterpret_cast<void *>(v));
    } else {
        static_assert(sizeof(T) == 0, "unsupported value type");
    }
}
// Stores a value into the caller's variable. Texts go into char buffers, which must be
// large enough (use GetCtrlString for an unbounded copy).
template <typename T> inline int FromValue(const UiValue &v, T *out)
{
    if (!out)
        return UIEBadAttributeValue;
    if constexpr (std::is_same_v<T, std::string>) {
        *out = v.kind == UiValue::Text ? v.text : std::string();
        return v.kind == UiValue::Text ? 0 : UIEWrongType;
    } else if constexpr (std::is_same_v<T, char>) {
        std::string s = v.kind == UiValue::Text ? v.text : std::string();
        s.copy(out, s.size());
        out[s.size()] = '\0';
        return v.kind == UiValue::Text ? 0 : UIEWrongType;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (v.kind != UiValue::Number)
            return UIEWrongType;
        if constexpr (std::is_integral_v<T>) {
            // Through a 64-bit integer so that unsigned 32-bit values keep their bits.
            *out = static_cast<T>(WholeOf(v.number));
        } else {
            *out = static_cast<T>(v.number);
        }
        return 0;
    } else if constexpr (std::is_pointer_v<T>) {
        if (v.kind != UiValue::Pointer && !(v.kind == UiValue::Number && v.number == 0))
            return UIEWrongType;
        *out = reinterpret_cast<T>(v.kind == UiValue::Pointer ? v.pointer : nullptr);
        return 0;
    } else {
        static_assert(sizeof(T) == 0, "unsupported value type");
    }
}
// The result of a getter: its error, or the value stored into the caller's variable.
template <typename T> inline int Take(int rc, const UiValue &v, T *out)
{
    return rc < 0 ? rc : FromValue(v, out);
}
}  // namespace tv_ui_detail

// SetCtrlVal(panel, control, value): numbers of any arithmetic type, or a text.
template <typename T> inline int SetCtrlVal(int panel, int control, T value)
{
    return SetCtrlValue(panel, control, tv_ui_detail::ToValue(value));
}
// GetCtrlVal(panel, control, &variable), or a char buffer for texts.
template <typename T> inline int GetCtrlVal(int panel, int control, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetCtrlValue(panel, control, v), v, out);
}
std::string GetCtrlString(int panel, int control);

template <typename T> inline int SetCtrlAttribute(int panel, int control, int attribute, T value)
{
    return SetCtrlAttributeValue(panel, control, attribute, tv_ui_detail::ToValue(value));
}
template <typename T> inline int GetCtrlAttribute(int panel, int control, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetCtrlAttributeValue(panel, control, attribute, v), v, out);
}
template <typename T> inline int SetPanelAttribute(int panel, int attribute, T value)
{
    return SetPanelAttributeValue(panel, attribute, tv_ui_detail::ToValue(value));
}
template <typename T> inline int GetPanelAttribute(int panel, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetPanelAttributeValue(panel, attribute, v), v, out);
}

// Rings and list boxes: items with a label and a value (number or text).
int ClearListCtrl(int panel, int control);
int GetNumListItems(int panel, int control, int *count);
int InsertListItemValue(int panel, int control, int index, const char *label, const UiValue &value);
template <typename T>
inline int InsertListItem(int panel, int control, int index, const char *label, T value)
{
    return InsertListItemValue(panel, control, index, label, tv_ui_detail::ToValue(value));
}
int DeleteListItem(int panel, int control, int index, int count);  // count -1: to the end
int GetCtrlIndex(int panel, int control, int *index);              // -1 when empty
int SetCtrlIndex(int panel, int control, int index);
int GetLabelFromIndex(int panel, int control, int index, char *label);
std::string GetLabelFromIndex(int panel, int control, int index);  // "" when out of range
int GetValueFromIndexValue(int panel, int control, int index, UiValue &value);
template <typename T> inline int GetValueFromIndex(int panel, int control, int index, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetValueFromIndexValue(panel, control, index, v), v, out);
}
int GetIndexFromValueOf(int panel, int control, int *index, const UiValue &value);
template <typename T> inline int GetIndexFromValue(int panel, int control, int *index, T value)
{
    return GetIndexFromValueOf(panel, control, index, tv_ui_detail::ToValue(value));
}

// ---------------------------------------------------------------------------------------
// Menu bars. Menus and items share one id space per menu bar.

int GetPanelMenuBar(int panel);
// A new menu at the end of the bar (before menu beforeMenuId when that is not -1).
int NewMenu(int menuBar, const char *name, int beforeMenuId);
// A new item of menu (or submenu) menuId, before item beforeItemId, or at the end for -1.
// A null name makes a separator. Returns the new item's id.
int NewMenuItem(int menuBar, int menuId, const char *name, int beforeItemId, int shortcutKey,
                MenuCallbackPtr fn, void *callbackData);
// Attaches a new empty submenu to the item; returns the submenu's id.
int NewSubMenu(int menuBar, int menuItemId);
int DiscardMenuItem(int menuBar, int menuItemId);
int InstallMenuCallback(int menuBar, int menuItemId, MenuCallbackPtr fn, void *callbackData);
int SetMenuBarAttributeValue(int menuBar, int menuOrItemId, int attribute, const UiValue &value);
int GetMenuBarAttributeValue(int menuBar, int menuOrItemId, int attribute, UiValue &value);
template <typename T>
inline int SetMenuBarAttribute(int menuBar, int menuOrItemId, int attribute, T value)
{
    return SetMenuBarAttributeValue(menuBar, menuOrItemId, attribute, tv_ui_detail::ToValue(value));
}
template <typename T>
inline int GetMenuBarAttribute(int menuBar, int menuOrItemId, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetMenuBarAttributeValue(menuBar, menuOrItemId, attribute, v), v,
                              out);
}
// Chooses the item as the user would: runs its callback unless it or its menu is dimmed.
int ChooseMenuItem(int menuBar, int menuItemId);
// Parses a shortcut as written in resource files ("Ctrl+Shift+X", "F5", "+"); 0 if invalid.
int ParseShortcutKey(const char *text);

// ---------------------------------------------------------------------------------------
// Popups

int MessagePopup(const char *title, const char *message);
// 1 for yes, 0 for no.
int ConfirmPopup(const char *title, const char *message);

inline constexpr int VAL_NO_FILE_SELECTED = 0;
inline constexpr int VAL_EXISTING_FILE_SELECTED = 1;
inline constexpr int VAL_NEW_FILE_SELECTED = 2;
inline constexpr int VAL_OK_BUTTON = 0;
inline constexpr int VAL_SAVE_BUTTON = 1;
inline constexpr int VAL_SELECT_BUTTON = 2;
inline constexpr int VAL_LOAD_BUTTON = 3;
// fileTypeList: "*.raw;*.bin" and the like. pathName receives the chosen path (at most
// 1024 bytes with the terminator). Returns one of the VAL_..._FILE_SELECTED codes.
int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec,
                    const char *fileTypeList, const char *title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char *pathName);
// The same, with the chosen path in a string ("" when cancelled).
int FileSelectPopup(const std::string &defaultDirectory, const std::string &defaultFileSpec,
                    const std::string &fileTypeList, const std::string &title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, std::string &pathName);
inline int MessagePopup(const std::string &title, const std::string &message);
inline int ConfirmPopup(const std::string &title, const std::string &message);
// The colour picker: 1 with *color set when chosen, 0 when cancelled.
int ColorPopup(const char *title, int initialColor, int *color);
// The font dialog: shows the style passed in and, when chosen (result 1), writes the user's
// choice back; 0 when cancelled, nothing changed. A null pointer leaves that part out of
// the dialog (typefaceName and justification may be null). The point size stays within
// minPointSize..maxPointSize; the default-font button resets to the application's font.
// anyFont offers every installed family rather than the scalable ones only.
int FontSelectPopup(const char *title, const char *sampleText, int monospacedOnly,
                    std::string *typefaceName, int *bold, int *underline, int *strikeOut,
                    int *italic, int *justification, int *textColor, int *pointSize,
                    int minPointSize, int maxPointSize, int showDefaultFontButton, int anyFont);

// On a display-less platform (offscreen, minimal) a popup is answered at once (message: OK,
// confirm: no, file, colour and font: cancelled) and reported on stderr. Tests answer
// popups through a handler of their own instead (platform/UiTesting.h).

// ---------------------------------------------------------------------------------------
// Busy indication

int SetWaitCursor(int on);
int GetWaitCursorState();

// A modal progress dialog: while it exists no other event is handled (its updates do not run
// the event loop). It appears only for work that lasts: at the first value given a short while
// (0.3 s) after it was made, then it is drawn at every new value. Returns a handle > 0.
int CreateProgressDialog(const char *title, const char *label, int modal, int style,
                         const char *cancelText);
int UpdateProgressDialog(int dialog, int percent, int processEvents);
int DiscardProgressDialog(int dialog);

// ---------------------------------------------------------------------------------------
// Canvases and bitmaps

struct Point {
    int x, y;
};
struct Rect {
    int top, left, height, width;
};
inline Point MakePoint(int x, int y)
{
    return Point{x, y};
}
inline Rect MakeRect(int top, int left, int height, int width)
{
    return Rect{top, left, height, width};
}
inline constexpr int VAL_TO_EDGE = -1;
inline constexpr int VAL_KEEP_SAME_SIZE = -1;
// The whole of a bitmap or canvas: height and width -1 stand for "to the edge".
inline constexpr Rect VAL_ENTIRE_OBJECT = {0, 0, -1, -1};
inline constexpr Rect VAL_EMPTY_RECT = {0, 0, 0, 0};

// Bitmaps: pixel depth 8 (a colour table of 256 ints, 0x00RRGGBB), 24 (bytes red, green,
// blue) or 32 (a little-endian word 0xAARRGGBB: blue, green, red, alpha in memory; the
// alpha byte is kept but not drawn). Rows are bytesPerRow apart. A mask (one bit per
// pixel, rows padded to 16 bits, 1 = drawn) is optional.
int NewBitmap(int bytesPerRow, int pixelDepth, int width, int height, const int *colorTable,
              const unsigned char *bits, const unsigned char *mask, int *bitmapId);
int DiscardBitmap(int bitmapId);
int GetBitmapInfo(int bitmapId, int *colorTableSize, int *bitsSize, int *maskSize);
// Allocates (malloc) the buffers that GetBitmapData fills; a part the bitmap lacks gives a
// null pointer. The caller frees them.
int AllocBitmapData(int bitmapId, int **colorTable, unsigned char **bits, unsigned char **mask);
int GetBitmapData(int bitmapId, int *bytesPerRow, int *pixelDepth, int *width, int *height,
                  int *colorTable, unsigned char *bits, unsigned char *mask);
// The picture of a canvas as a 32-bit bitmap (no colour table, no mask).
int GetCtrlBitmap(int panel, int control, int imageId, int *bitmapId);
// Replaces a canvas's picture by the bitmap (a bitmapId of 0 clears it).
int SetCtrlBitmap(int panel, int control, int imageId, int bitmapId);
// What the control or panel shows on screen, as a 32-bit bitmap.
int GetCtrlDisplayBitmap(int panel, int control, int includeLabel, int *bitmapId);
int GetPanelDisplayBitmap(int panel, int scope, Rect area, int *bitmapId);
inline constexpr int VAL_VISIBLE_AREA = 0;
inline constexpr int VAL_FULL_PANEL = 1;

int CanvasDrawBitmap(int panel, int control, int bitmapId, Rect source, Rect destination);
int CanvasDrawLine(int panel, int control, Point start, Point end);
int CanvasDrawRect(int panel, int control, Rect rect, int drawMode);
int CanvasDrawOval(int panel, int control, Rect rect, int drawMode);
int CanvasDrawPoint(int panel, int control, Point point);
// The text in the pen colour on the pen fill colour (VAL_TRANSPARENT: no background),
// placed about the anchor by the alignment (VAL_UPPER_LEFT ...). The font name
// "NIAppMetaFont" (or any unknown name) is the application font.
int CanvasDrawTextAtPoint(int panel, int control, const char *text, const char *fontName,
                          Point anchor, int alignment);
// Fills the area with the canvas's background colour (ATTR_PICT_BGCOLOR).
int CanvasClear(int panel, int control, Rect area);
// Shows what has been drawn in the area.
int CanvasUpdate(int panel, int control, Rect area);
// The colour of one pixel of the canvas's picture.
int CanvasGetPixel(int panel, int control, Point point, int *color);

int ClipboardPutBitmap(int bitmapId);
// Whether the clipboard holds a picture, and the picture as a 32-bit bitmap.
int ClipboardGetBitmap(int *bitmapId, int *available);

// The rectangle CanvasDrawTextAtPoint takes for the text about the anchor: its box (see
// GetTextDisplaySize) placed by the alignment.
int GetTextRectAtPoint(const char *text, const char *fontName, Point anchor, int alignment,
                       Rect *rect);

// The size of a text as CanvasDrawTextAtPoint draws it (the box filled with the pen fill
// colour), in pixels.
int GetTextDisplaySize(const char *text, const char *fontName, int *height, int *width);

// ---------------------------------------------------------------------------------------
// The desktop

// Opens a web address in the desktop's default browser, through the desktop's own services: no
// shell and no command line are involved, so nothing in the address can run a program. Only
// absolute http and https addresses are taken. Returns 0, UIEBadAttributeValue for any other
// address, or UIEOperationFailed when the desktop could not open it.
int OpenWebAddress(const char *address);

// ---------------------------------------------------------------------------------------
// Printing

// Prints the control's on-screen picture (a canvas's own picture) on one page. outputFile
// "" prints on a printer: the print dialog first when confirmDialog is set (cancelled:
// UIEUserCancelled), else the default printer; a file name writes the page as a PDF file
// there instead. scaling 1 fits the picture to the page keeping its proportions, 0 prints it
// at 96 pixels to the inch. On a display-less platform without a print sink (tests print
// into one, platform/UiTesting.h) there is no printer: the call reports UIEOperationFailed.
int PrintCtrl(int panel, int control, const char *outputFile, int scaling, int confirmDialog);

// ---------------------------------------------------------------------------------------
// Callback chaining: a callback of our own in front of a control's callback. The chained
// callback runs first with its own data; unless it returns non-zero (which swallows the
// event) the control's own callback runs after it. The last one chained runs first. The
// type name identifies a chain link; a name already chained on the control is refused.

int ChainCtrlCallback(int panel, int control, CtrlCallbackPtr fn, void *callbackData,
                      const char *typeName);
int UnchainCtrlCallback(int panel, int control, const char *typeName);
int GetChainedCallbackData(int panel, int control, const char *typeName, void **callbackData);

// ---------------------------------------------------------------------------------------
// Graphs: plots of series against the index or a uniform x, on the X axis and a left or a
// right Y axis, with cursors the user can drag. Drawn by the platform; plots are copies.

// axes
inline constexpr int VAL_XAXIS = 0;
inline constexpr int VAL_LEFT_YAXIS = 1;
inline constexpr int VAL_RIGHT_YAXIS = 2;
// scaling modes (SetAxisScalingMode)
inline constexpr int VAL_MANUAL = 0;
inline constexpr int VAL_AUTOSCALE = 1;
inline constexpr int VAL_LOCK = 2;  // keeps the range autoscaling last gave
// axis mapping (ATTR_XMAP_MODE, ATTR_YMAP_MODE)
inline constexpr int VAL_LINEAR = 0;
inline constexpr int VAL_LOG = 1;
// automatic divisions and precision
inline constexpr int VAL_AUTO = -1;
// axis label formats (ATTR_XFORMAT, ATTR_YFORMAT; VAL_DECIMAL_FORMAT and VAL_HEX_FORMAT too)
inline constexpr int VAL_SCIENTIFIC_FORMAT = 2;
inline constexpr int VAL_ENGINEERING_FORMAT = 3;
// plot styles
inline constexpr int VAL_THIN_LINE = 0;
inline constexpr int VAL_SCATTER = 1;
inline constexpr int VAL_VERTICAL_BAR = 2;
inline constexpr int VAL_THICK_LINE = 3;
inline constexpr int VAL_FAT_LINE = 4;
inline constexpr int VAL_THIN_STEP = 5;
inline constexpr int VAL_CONNECTED_POINTS = 6;  // a thin line with the point style's marks
// point styles (plots and cursors)
inline constexpr int VAL_EMPTY_SQUARE = 0;
inline constexpr int VAL_SOLID_SQUARE = 1;
inline constexpr int VAL_SIMPLE_DOT = 2;
inline constexpr int VAL_EMPTY_CIRCLE = 3;
inline constexpr int VAL_SOLID_CIRCLE = 4;
inline constexpr int VAL_CROSS = 5;
inline constexpr int VAL_X = 6;
inline constexpr int VAL_SOLID_DIAMOND = 7;
inline constexpr int VAL_NO_POINT = 24;
// line styles (VAL_SOLID = 0 above)
inline constexpr int VAL_DASH = 1;
inline constexpr int VAL_DOT = 2;
inline constexpr int VAL_DASH_DOT = 3;
// DeleteGraphPlot
inline constexpr int VAL_ALL_PLOTS = -1;
inline constexpr int VAL_DELAYED_DRAW = 0;
inline constexpr int VAL_IMMEDIATE_DRAW = 1;
inline constexpr int VAL_NO_DRAW = 2;
// cross-hair styles (ATTR_CROSS_HAIR_STYLE)
inline constexpr int VAL_LONG_CROSS = 0;
inline constexpr int VAL_VERTICAL_LINE = 1;  // a new cursor's style
inline constexpr int VAL_HORIZONTAL_LINE = 2;
inline constexpr int VAL_NO_CROSS = 3;
inline constexpr int VAL_SHORT_CROSS = 4;
// cursor modes (ATTR_CURSOR_MODE)
inline constexpr int VAL_SNAP_TO_POINT = 0;  // a dragged cursor jumps to the nearest plot point
inline constexpr int VAL_FREE_FORM = 1;      // it stays where it is put

// Graph attributes (SetCtrlAttribute / GetCtrlAttribute). The Y attributes act on the
// active Y axis (ATTR_ACTIVE_YAXIS).
inline constexpr int ATTR_GRAPH_BGCOLOR = 1080;  // int colour: around the plot area
inline constexpr int ATTR_PLOT_BGCOLOR = 1081;   // int colour: the plot area
inline constexpr int ATTR_GRID_COLOR = 1082;
inline constexpr int ATTR_XYNAME_COLOR = 1083;   // the axis names' font (set 2) ...
inline constexpr int ATTR_XYLABEL_COLOR = 1085;  // ... and the axis numbers' font (set 3)
inline constexpr int ATTR_XNAME = 1086;          // string
inline constexpr int ATTR_XGRID_VISIBLE = 1087;
inline constexpr int ATTR_XLABEL_VISIBLE = 1088;  // the axis's numbers and its name
inline constexpr int ATTR_XFORMAT = 1089;
inline constexpr int ATTR_XDIVISIONS = 1090;  // VAL_AUTO or 1..100
inline constexpr int ATTR_XPRECISION = 1091;  // VAL_AUTO or 0..15 digits
inline constexpr int ATTR_XREVERSE = 1092;    // values grow to the left
inline constexpr int ATTR_YNAME = 1093;
inline constexpr int ATTR_YGRID_VISIBLE = 1094;
inline constexpr int ATTR_YLABEL_VISIBLE = 1095;
inline constexpr int ATTR_YMAP_MODE = 1096;  // VAL_LINEAR / VAL_LOG
inline constexpr int ATTR_YFORMAT = 1097;
inline constexpr int ATTR_YDIVISIONS = 1098;
inline constexpr int ATTR_YPRECISION = 1099;
inline constexpr int ATTR_YREVERSE = 1100;               // values grow downwards
inline constexpr int ATTR_BORDER_VISIBLE = 1101;         // a frame around the plot area
inline constexpr int ATTR_INNER_MARKERS_VISIBLE = 1102;  // tick marks inside the plot area
inline constexpr int ATTR_XYNAME_BOLD = 1103;
inline constexpr int ATTR_XYNAME_ITALIC = 1104;
inline constexpr int ATTR_XYNAME_UNDERLINE = 1105;
inline constexpr int ATTR_XYNAME_STRIKEOUT = 1106;
inline constexpr int ATTR_XYNAME_POINT_SIZE = 1107;
inline constexpr int ATTR_XYLABEL_BOLD = 1111;
inline constexpr int ATTR_XYLABEL_ITALIC = 1112;
inline constexpr int ATTR_XYLABEL_UNDERLINE = 1113;
inline constexpr int ATTR_XYLABEL_STRIKEOUT = 1114;
inline constexpr int ATTR_XYLABEL_POINT_SIZE = 1115;
inline constexpr int ATTR_REFRESH_GRAPH = 1117;  // 1: redraw after every change, 0: at RefreshGraph
inline constexpr int ATTR_ACTIVE_YAXIS = 1118;   // VAL_LEFT_YAXIS / VAL_RIGHT_YAXIS
inline constexpr int ATTR_SMOOTH_LINES = 1120;   // anti-aliased plot lines
inline constexpr int ATTR_YMARK_ORIGIN = 1121;   // a line at y = 0
inline constexpr int ATTR_XAXIS_GAIN = 1124;     // double: shown value = gain x value + offset
inline constexpr int ATTR_YAXIS_GAIN = 1125;
inline constexpr int ATTR_XAXIS_OFFSET = 1126;
inline constexpr int ATTR_YAXIS_OFFSET = 1127;
inline constexpr int ATTR_NUM_CURSORS = 1140;  // 0..10
inline constexpr int ATTR_XMAP_MODE = 1141;
inline constexpr int ATTR_XENG_UNITS = 1144;  // numbers shown divided by 10^n (linear axes)
inline constexpr int ATTR_YENG_UNITS = 1145;
inline constexpr int ATTR_XMARK_ORIGIN = 1150;  // a line at x = 0
// cursor attributes (SetCursorAttribute / GetCursorAttribute)
inline constexpr int ATTR_CROSS_HAIR_STYLE = 1200;
inline constexpr int ATTR_CURSOR_POINT_STYLE = 1201;
inline constexpr int ATTR_CURSOR_MODE = 1202;
inline constexpr int ATTR_CURSOR_COLOR = 1203;
inline constexpr int ATTR_CURSOR_YAXIS = 1204;
inline constexpr int ATTR_CURSOR_ENABLED = 1205;  // 0: shown, but the user cannot move it

// Graph events: the clicks as on other controls; a cursor the user dragged raises
// EVENT_COMMIT when it is let go (eventData1 = the cursor's number). A click that moves no
// cursor raises no commit.

namespace tv_ui_detail {
template <typename T> constexpr int PlotTypeCode()
{
    if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char>)
        return VAL_CHAR;
    else if constexpr (std::is_same_v<T, unsigned char>)
        return VAL_UNSIGNED_CHAR;
    else if constexpr (std::is_same_v<T, short>)
        return VAL_SHORT_INTEGER;
    else if constexpr (std::is_same_v<T, unsigned short>)
        return VAL_UNSIGNED_SHORT_INTEGER;
    else if constexpr (std::is_same_v<T, int>)
        return VAL_INTEGER;
    else if constexpr (std::is_same_v<T, unsigned int>)
        return VAL_UNSIGNED_INTEGER;
    else if constexpr (std::is_same_v<T, float>)
        return VAL_FLOAT;
    else if constexpr (std::is_same_v<T, double>)
        return VAL_DOUBLE;
    else
        static_assert(sizeof(T) == 0, "unsupported plot data type");
}
}  // namespace tv_ui_detail

struct PlotSpec {
    int plotStyle = VAL_THIN_LINE, pointStyle = VAL_NO_POINT, lineStyle = VAL_SOLID;
    int pointFrequency = 1, color = VAL_BLACK;
};
// The untyped forms behind PlotY and PlotWaveform: the points as doubles.
int PlotSeries(int panel, int control, std::vector<double> y, double x0, double dx,
               const PlotSpec &spec);

// y against its index 0 .. n-1; yDataType must name T (VAL_UNSIGNED_INTEGER for uint32_t,
// VAL_DOUBLE for double, ...), else UIEWrongType. Returns the plot's handle (> 0).
template <typename T>
inline int PlotY(int panel, int control, const T *y, int numPoints, int yDataType, int plotStyle,
                 int pointStyle, int lineStyle, int pointFrequency, int color)
{
    if (yDataType != tv_ui_detail::PlotTypeCode<T>())
        return UIEWrongType;
    if (numPoints < 0 || (numPoints > 0 && !y))
        return UIEBadAttributeValue;
    std::vector<double> v(y, y + numPoints);
    return PlotSeries(panel, control, std::move(v), 0.0, 1.0,
                      PlotSpec{plotStyle, pointStyle, lineStyle, pointFrequency, color});
}
// Point i at x = x0 + i dx, y = gain x y[i] + offset.
template <typename T>
inline int PlotWaveform(int panel, int control, const T *y, int numPoints, int yDataType,
                        double gain, double offset, double x0, double dx, int plotStyle,
                        int pointStyle, int lineStyle, int pointFrequency, int color)
{
    if (yDataType != tv_ui_detail::PlotTypeCode<T>())
        return UIEWrongType;
    if (numPoints < 0 || (numPoints > 0 && !y))
        return UIEBadAttributeValue;
    std::vector<double> v(static_cast<size_t>(numPoints));
    for (int i = 0; i < numPoints; ++i)
        v[i] = gain * static_cast<double>(y[i]) + offset;
    return PlotSeries(panel, control, std::move(v), x0, dx,
                      PlotSpec{plotStyle, pointStyle, lineStyle, pointFrequency, color});
}
// plotHandle VAL_ALL_PLOTS removes every plot.
int DeleteGraphPlot(int panel, int control, int plotHandle, int refresh);
int GetNumGraphPlots(int panel, int control, int *count);
int RefreshGraph(int panel, int control);
// Manual scaling needs min < max, and min > 0 on a logarithmic axis; refused settings
// change nothing. With VAL_AUTOSCALE or VAL_LOCK min and max are not used.
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max);
// The mode and the range in use (autoscaled ranges as last drawn or computed).
int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max);
// Cursors are numbered from 1 to ATTR_NUM_CURSORS; positions in axis values.
int SetGraphCursor(int panel, int control, int cursor, double x, double y);
int GetGraphCursor(int panel, int control, int cursor, double *x, double *y);
int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value);
int GetCursorAttribute(int panel, int control, int cursor, int attribute, int *value);

// ---------------------------------------------------------------------------------------
// Tables: rows of typed cells; rows and columns are numbered from 1. A cell is addressed by
// MakePoint(column, row), a range of cells by MakeRect(top row, left column, rows, columns).
// An edit by the user raises EVENT_COMMIT (eventData1 = row, eventData2 = column) once the
// edit is over, so the callback may rebuild the table; values set in code raise nothing.

inline constexpr int ATTR_CELL_TYPE = 1580;
inline constexpr int ATTR_COLUMN_WIDTH = 1700;         // int pixels, set and read
inline constexpr int ATTR_COLUMN_ACTUAL_WIDTH = 1701;  // int pixels as shown, read only
inline constexpr int VAL_CELL_NUMERIC = 0;
inline constexpr int VAL_CELL_STRING = 1;
inline constexpr int VAL_USE_MASTER_CELL_TYPE = -1;  // InsertTableRows: the columns' kinds
inline constexpr int VAL_TABLE_MAX_STRING = 254;     // longest text of a cell

// Inserts count rows before row index (index rows + 1 or -1: at the end).
int InsertTableRows(int panel, int control, int index, int count, int cellType);
// Deletes count rows from row index on (-1: to the last row).
int DeleteTableRows(int panel, int control, int index, int count);
int GetNumTableRows(int panel, int control, int *rows);
int GetNumTableColumns(int panel, int control, int *columns);
int SetTableCellValue(int panel, int control, Point cell, const UiValue &value);
int GetTableCellValue(int panel, int control, Point cell, UiValue &value);
template <typename T> inline int SetTableCellVal(int panel, int control, Point cell, T value)
{
    return SetTableCellValue(panel, control, cell, tv_ui_detail::ToValue(value));
}
template <typename T> inline int GetTableCellVal(int panel, int control, Point cell, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetTableCellValue(panel, control, cell, v), v, out);
}
// Cell attributes: ATTR_CELL_TYPE, ATTR_DATA_TYPE (VAL_INTEGER or VAL_DOUBLE for numbers),
// ATTR_PRECISION, ATTR_MIN_VALUE, ATTR_MAX_VALUE, ATTR_CHECK_RANGE (VAL_IGNORE keeps a
// typed value outside the range, VAL_NOTIFY refuses it, VAL_COERCE brings it into the
// range), ATTR_MAX_ENTRY_LENGTH (texts), ATTR_CTRL_VAL.
int SetTableCellRangeAttributeValue(int panel, int control, Rect range, int attribute,
                                    const UiValue &value);
int GetTableCellAttributeValue(int panel, int control, Point cell, int attribute, UiValue &value);
// The attribute of every cell of the range, each cell its own value: values holds one per cell,
// row by row from the top left (range.height x range.width of them); a value of no kind
// (UiValue{}) leaves its cell's setting as it is. Every cell takes its setting or none does
// (UIEBadAttributeValue when the count does not match). One call for a whole table of rows,
// however many: ATTR_CTRL_VAL fills their values.
int SetTableCellRangeAttributeValues(int panel, int control, Rect range, int attribute,
                                     const std::vector<UiValue> &values);
template <typename T>
inline int SetTableCellRangeAttribute(int panel, int control, Rect range, int attribute, T value)
{
    return SetTableCellRangeAttributeValue(panel, control, range, attribute,
                                           tv_ui_detail::ToValue(value));
}
template <typename T>
inline int SetTableCellAttribute(int panel, int control, Point cell, int attribute, T value)
{
    return SetTableCellRangeAttributeValue(panel, control, Rect{cell.y, cell.x, 1, 1}, attribute,
                                           tv_ui_detail::ToValue(value));
}
template <typename T>
inline int GetTableCellAttribute(int panel, int control, Point cell, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetTableCellAttributeValue(panel, control, cell, attribute, v), v,
                              out);
}
// Column attributes: ATTR_COLUMN_WIDTH, ATTR_COLUMN_ACTUAL_WIDTH, ATTR_LABEL_TEXT (header).
int SetTableColumnAttributeValue(int panel, int control, int column, int attribute,
                                 const UiValue &value);
int GetTableColumnAttributeValue(int panel, int control, int column, int attribute, UiValue &value);
template <typename T>
inline int SetTableColumnAttribute(int panel, int control, int column, int attribute, T value)
{
    return SetTableColumnAttributeValue(panel, control, column, attribute,
                                        tv_ui_detail::ToValue(value));
}
template <typename T>
inline int GetTableColumnAttribute(int panel, int control, int column, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetTableColumnAttributeValue(panel, control, column, attribute, v), v,
                              out);
}
int SetActiveTableCell(int panel, int control, Point cell);
int GetActiveTableCell(int panel, int control, Point *cell);

// ---------------------------------------------------------------------------------------
// Tab sheets: a canvas turned into a tab control whose sheets are child panels.

inline constexpr int ATTR_EASY_TAB_ACTIVE_PANEL = 1900;  // int panel handle of the shown sheet

// Turns the canvas into a tab control at its place; returns the tab control's id (the
// canvas's own) or an error.
int EasyTab_ConvertFromCanvas(int panel, int canvas);
struct EasyTabSheet {
    int resourceId;
    int *panelHandle;  // receives the loaded panel's handle
};
// Loads the panels of the file as child panels of `panel` and adds them as sheets, in
// order (each tab shows its panel's title). On a failure the sheets loaded so far stay.
int EasyTab_LoadPanels(int panel, int tabCtrl, int row, const char *fileName,
                       std::initializer_list<EasyTabSheet> sheets);
// Adds child panels of `panel` already loaded as sheets.
int EasyTab_AddPanels(int panel, int tabCtrl, int row, std::initializer_list<int> panels);
int EasyTab_SetAttribute(int panel, int tabCtrl, int attribute, int value);
int EasyTab_GetAttribute(int panel, int tabCtrl, int attribute, int *value);

inline int MessagePopup(const std::string &title, const std::string &message)
{
    return MessagePopup(title.c_str(), message.c_str());
}
inline int ConfirmPopup(const std::string &title, const std::string &message)
{
    return ConfirmPopup(title.c_str(), message.c_str());
}
