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
//
// The calls are declared by subsystem, in the headers below; the rest of the program includes
// this one.

#include "platform/UiBasics.h"    // callback types, events, attributes, colours, errors, geometry
#include "platform/UiCanvas.h"    // canvases and bitmaps
#include "platform/UiControls.h"  // controls, list items, chained callbacks
#include "platform/UiCore.h"      // callback registration, start-up, the event loop
#include "platform/UiDesktop.h"   // the browser and the printer
#include "platform/UiGraph.h"     // graphs
#include "platform/UiKeys.h"      // key codes and typed keys
#include "platform/UiMenus.h"     // menu bars
#include "platform/UiPanels.h"    // panels, modal popups, dropped files
#include "platform/UiPopups.h"    // popups, the wait cursor, the progress dialog
#include "platform/UiTable.h"     // tables
#include "platform/UiTabs.h"      // tab sheets
#include "platform/UiValue.h"     // the value of value and attribute calls
