// The list of the callback tables: every callback the resource files name, by its window.

#include "app/Callbacks.h"

#include "app/Commands.h"
#include "app/ControlWindow.h"
#include "app/FilterCommands.h"
#include "app/FilterPopups.h"
#include "app/GraphPropertiesPopup.h"
#include "app/GridDialog.h"
#include "app/HelpCommands.h"
#include "app/HistogramWindow.h"
#include "app/MappingDialog.h"
#include "app/OglWindow.h"
#include "app/OptionsDialog.h"
#include "app/PaletteCommands.h"
#include "app/PictureCommands.h"
#include "app/ProfileWindow.h"
#include "app/PropertiesDialog.h"
#include "app/StartupTimer.h"
#include "app/ViewWindow.h"
#include "app/WaypointWindow.h"

// Returns one function-local static array as a span, so the array is built on the first call and
// every later call sees the same 18 tables in the same order.
std::span<const CallbackTable> TessaviewCallbackTables()
{
    // The array holds its own copies of the windows' tables, made from the objects named here in
    // the order they are listed.
    static const CallbackTable tables[] = {
        StartupCallbacks,
        ControlWindowCallbacks,
        ViewWindowCallbacks,
        CommandCallbacks,
        PictureCommandCallbacks,
        ProfileWindowCallbacks,
        WaypointWindowCallbacks,
        OglWindowCallbacks,
        PropertiesDialogCallbacks,
        HistogramWindowCallbacks,
        FilterCommandCallbacks,
        GridDialogCallbacks,
        GraphPropertiesPopupCallbacks,
        PaletteCommandCallbacks,
        HelpCommandCallbacks,
        OptionsDialogCallbacks,
        FilterPopupCallbacks,
        MappingDialogCallbacks,
    };
    // The array's size is known here, so the span covers every table with no separate count.
    return tables;
}

void RegisterTessaviewCallbacks()
{
    // Each table goes to RegisterCallbacks in turn, in the order of the list above,
    // StartupCallbacks first.
    for (const CallbackTable &table : TessaviewCallbackTables())
        RegisterCallbacks(table);
}
