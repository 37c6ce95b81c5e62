// The resource file the platform tests load; main() writes it into a temporary folder.

#include "PlatformTestSupport.h"

// Returns a raw string literal, which has static storage, so the pointer stays valid for the whole
// run; main writes these bytes unchanged to PlatformTest.uir, and the fixtures load panels from
// that copy by their id.
const char *TestResourceText()
{
    // Nine panels, listed out of id order (8 comes after 9). The callback names are the ones main
    // registers, except cb_NotRegistered on panel 3, whose control also has no position or size.
    // On panel 1, canvases 19 and 26 share one rectangle, timer 25 starts disabled with interval
    // 0.01 and runs cb_Timer, and numeric 12 holds 4000000000, above the int maximum of
    // 2147483647. Menu ids and control ids are separate ranges, so 25 names both the timer and the
    // Plain menu item. Panel 2's button runs cb_Quit.
    return R"uir({
  "panels": [
    {
      "id": 1,
      "name": "PnlMain",
      "title": "Main panel",
      "left": 30, "top": 40,
      "width": 400, "height": 300,
      "callback": "cbp_Record",
      "menubar": {
        "menus": [
          { "id": 100, "text": "File", "items": [
              { "id": 3, "text": "Open...", "shortcut": "Ctrl+O", "callback": "cbm_Record" },
              { "separator": true },
              { "id": 4, "text": "Properties...", "callback": "cbm_Record", "dimmed": true },
              { "id": 24, "text": "Filters", "items": [
                  { "id": 25, "text": "Plain", "callback": "cbm_Record", "checked": true }
              ] },
              { "id": 5, "text": "Zoom in", "shortcut": "+", "callback": "cbm_Record" },
              { "id": 6, "text": "Help", "shortcut": "F1", "callback": "cbm_Record" }
          ] },
          { "id": 101, "text": "View", "items": [
              { "id": 7, "text": "Waypoints", "shortcut": "Ctrl+Shift+W", "callback": "cbm_Record" }
          ] }
        ]
      },
      "controls": [
        { "id": 2, "type": "command", "label": "Up", "left": 8, "top": 8, "width": 60, "height": 24, "callback": "cb_Record" },
        { "id": 11, "type": "numeric", "label": "Zoom", "left": 100, "top": 24, "width": 80, "height": 22,
          "datatype": "int", "min": 1, "max": 4096, "value": 1, "callback": "cb_Record" },
        { "id": 12, "type": "numeric", "label": "Size", "left": 200, "top": 24, "width": 100, "height": 22,
          "datatype": "uint", "value": 4000000000, "callback": "cb_Record" },
        { "id": 13, "type": "numeric", "label": "Scale", "left": 100, "top": 64, "width": 80, "height": 22,
          "datatype": "double", "precision": 3, "min": -1.5, "max": 2.5, "value": 0.25 },
        { "id": 14, "type": "numeric", "label": "Word", "left": 200, "top": 64, "width": 100, "height": 22,
          "datatype": "uint", "format": "hex", "value": 255, "indicator": true },
        { "id": 15, "type": "string", "label": "Name", "left": 8, "top": 104, "width": 120, "height": 22,
          "maxlen": 8, "value": "abc", "callback": "cb_Record" },
        { "id": 16, "type": "text", "left": 140, "top": 104, "width": 120, "height": 22,
          "value": "hello", "textcolor": 16711680, "bgcolor": "0xD4D0C8" },
        { "id": 17, "type": "toggle", "label": "Align", "left": 270, "top": 104, "width": 80, "height": 22,
          "value": 1, "callback": "cb_Record" },
        { "id": 18, "type": "ring", "label": "Mode", "left": 8, "top": 144, "width": 120, "height": 22,
          "items": [["Grey 8", 8], ["Grey 16", 16], ["RGB 24", 24]], "value": 16, "callback": "cb_Record" },
        { "id": 19, "type": "canvas", "label": "", "left": 140, "top": 144, "width": 100, "height": 60, "callback": "cb_Record" },
        { "id": 20, "type": "list", "label": "Sizes", "left": 260, "top": 144, "width": 120, "height": 60,
          "items": [["10 x 10", "10x10"], ["5 x 20", "5x20"]], "callback": "cb_Record" },
        { "id": 21, "type": "color", "label": "Box", "left": 8, "top": 190, "width": 40, "height": 22, "value": 16711680 },
        { "id": 25, "type": "timer", "interval": 0.01, "enabled": false, "callback": "cb_Timer" },
        { "id": 26, "type": "canvas", "left": 140, "top": 144, "width": 100, "height": 60 },
        { "id": 27, "type": "table", "label": "Waypoints", "left": 8, "top": 230, "width": 300, "height": 60,
          "columns": [{"label": "Name", "width": 60, "type": "string"}, {"label": "Lat", "width": 60, "type": "double"}] },
        { "id": 28, "type": "graph", "label": "Histogram", "left": 320, "top": 230, "width": 70, "height": 60, "xname": "x", "yname": "y" },
        { "id": 29, "type": "placeholder", "left": 0, "top": 0, "width": 10, "height": 10, "visible": false },
        { "id": 30, "type": "decoration", "left": 0, "top": 0, "width": 10, "height": 10, "dimmed": true }
      ]
    },
    {
      "id": 2,
      "name": "PnlDialog",
      "title": "Dialog",
      "width": 200, "height": 100,
      "sizable": false,
      "controls": [
        { "id": 2, "type": "command", "label": "OK", "left": 8, "top": 8, "width": 60, "height": 24, "callback": "cb_Quit" }
      ]
    },
    {
      "id": 3,
      "name": "PnlUnknown",
      "width": 100, "height": 100,
      "controls": [
        { "id": 2, "type": "command", "label": "?", "callback": "cb_NotRegistered" }
      ]
    },
    {
      "id": 4,
      "name": "PnlChild",
      "width": 120, "height": 80,
      "callback": "cbp_Record",
      "controls": [
        { "id": 2, "type": "command", "label": "Inner", "left": 4, "top": 4, "width": 60, "height": 24, "callback": "cb_Record" }
      ]
    },
    {
      "id": 5,
      "name": "PnlPictures",
      "title": "Pictures",
      "width": 440, "height": 340,
      "controls": [
        { "id": 2, "type": "canvas", "left": 10, "top": 10, "width": 20, "height": 12, "callback": "cb_Record" },
        { "id": 3, "type": "canvas", "left": 10, "top": 10, "width": 20, "height": 12, "bgcolor": "0x000000", "callback": "cb_Record" },
        { "id": 6, "type": "canvas", "left": 10, "top": 40, "width": 120, "height": 40 },
        { "id": 4, "type": "graph", "left": 140, "top": 10, "width": 290, "height": 200, "xname": "Level", "yname": "Count", "callback": "cb_Record" },
        { "id": 5, "type": "table", "left": 10, "top": 220, "width": 420, "height": 110, "callback": "cb_Record",
          "columns": [{"label": "Display", "width": 56, "type": "int"}, {"label": "Lat / X", "width": 90, "type": "double"},
                      {"label": "Lon / Y", "width": 90, "type": "double"}, {"label": "Label", "width": 150, "type": "string"}] },
        { "id": 7, "type": "command", "label": "Go", "left": 10, "top": 90, "width": 60, "height": 24, "callback": "cb_Record" }
      ]
    },
    {
      "id": 6,
      "name": "PnlTabs",
      "title": "Graph properties",
      "width": 320, "height": 240,
      "controls": [
        { "id": 2, "type": "canvas", "left": 8, "top": 8, "width": 100, "height": 50 },
        { "id": 3, "type": "command", "label": "OK", "left": 8, "top": 200, "width": 60, "height": 24, "callback": "cb_Record" }
      ]
    },
    {
      "id": 7,
      "name": "PnlSheetGeneral",
      "title": "General",
      "width": 200, "height": 120,
      "controls": [
        { "id": 2, "type": "numeric", "label": "Height", "left": 60, "top": 8, "width": 80, "height": 22, "datatype": "int", "min": 0, "max": 2000, "value": 10 }
      ]
    },
    {
      "id": 9,
      "name": "PnlCancelKey",
      "title": "A dialog with keys on its buttons",
      "width": 240, "height": 100,
      "callback": "cbp_Record",
      "controls": [
        { "id": 2, "type": "string", "label": "Name", "left": 60, "top": 8, "width": 120, "height": 22, "callback": "cb_Record" },
        { "id": 3, "type": "command", "label": "OK", "left": 8, "top": 60, "width": 60, "height": 24, "callback": "cb_Record" },
        { "id": 4, "type": "command", "label": "Cancel", "left": 80, "top": 60, "width": 60, "height": 24, "callback": "cb_Record", "shortcut": "Esc" },
        { "id": 5, "type": "toggle", "label": "Esc", "left": 150, "top": 60, "width": 60, "height": 24, "callback": "cb_Record", "shortcut": "F2" },
        { "id": 6, "type": "ring", "label": "Mode", "left": 60, "top": 34, "width": 120, "height": 22,
          "items": [["Grey 8", 8], ["Grey 16", 16], ["RGB 24", 24]], "value": 8, "callback": "cb_Record" }
      ]
    },
    {
      "id": 8,
      "name": "PnlSheetCursors",
      "title": "Cursors",
      "width": 260, "height": 160,
      "controls": [
        { "id": 2, "type": "command", "label": "Count", "left": 8, "top": 8, "width": 70, "height": 24, "callback": "cb_Record" }
      ]
    }
  ]
}
)uir";
}
