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
// this one. A subsystem's calls are declared in UiXxxApi.h and made in UiXxx.cpp, whose sources
// share the library's model (UiInternal.h), which sees this whole header.

#include "platform/UiBasics.h"     // callback types, events, attributes, colours, errors, geometry
#include "platform/UiCanvasApi.h"  // canvases and bitmaps
#include "platform/UiControlsApi.h"  // controls, list items, chained callbacks
#include "platform/UiCoreApi.h"      // callback registration, start-up, the event loop
#include "platform/UiDesktopApi.h"   // the browser and the printer
#include "platform/UiGraphApi.h"     // graphs
#include "platform/UiKeysApi.h"      // key codes and typed keys
#include "platform/UiMenusApi.h"     // menu bars
#include "platform/UiPanelsApi.h"    // panels, modal popups, dropped files
#include "platform/UiPopupsApi.h"    // popups, the wait cursor, the progress dialog
#include "platform/UiTableApi.h"     // tables
#include "platform/UiTabsApi.h"      // tab sheets
#include "platform/UiValue.h"        // the value of value and attribute calls
