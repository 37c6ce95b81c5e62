#pragma once

// The user-interface library's vocabulary (platform/UserInterface.h), shared by all of its
// parts: the callback types, the events, the attributes and their values, the control kinds,
// colours, error codes, points and rectangles.

#include <cstddef>

// ---------------------------------------------------------------------------------------
// Callbacks

using CtrlCallbackPtr = int (*)(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
using PanelCallbackPtr = int (*)(int panel, int event, void *callbackData, int eventData1,
                                 int eventData2);
using MenuCallbackPtr = void (*)(int menuBar, int menuItem, void *callbackData, int panel);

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
// on, every running event loop ends (RunUserInterface returns 0). SIGTERM and SIGHUP send it
// the same way, and the loops then end whatever the callbacks return.
inline constexpr int EVENT_END_TASK = 14;
inline constexpr int EVENT_TIMER_TICK = 15;
inline constexpr int EVENT_DISCARD = 16;          // the panel or control is about to be discarded
inline constexpr int EVENT_FILES_DROPPED = 1005;  // eventData1 = drop id, see GetDroppedFiles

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

// ---------------------------------------------------------------------------------------
// Points and rectangles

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
