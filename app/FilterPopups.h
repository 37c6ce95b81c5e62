#pragma once
// The custom-filter dialogs: one per filter kind, each editing the custom record of its kind
// (filters/GraphicFilter.h). The menu command opens it with the record; the dialog runs an event
// loop of its own until OK or Cancel ends it, and only then returns. OK copies the controls into
// the record (the name cut to its buffer: 15 characters for the 1x1 and channel records, 19 for
// the 3x3 and 5x5 ones; no value checked, a divisor of 0 included); Cancel, the close box and Esc
// leave the record as it was. Nothing is rebuilt: the record shows at the next view build.
// The panels come from "CustomFilter.uir", loaded at the first opening and kept.

#include "filters/GraphicFilter.h"
#include "platform/UserInterface.h"

// The dialogs' panels, 0 until loaded.
extern int PnlFilter1x1, PnlFilter3x3, PnlFilter5x5, PnlFilter1C;

// Each returns 0 once the dialog has ended (after OK and Cancel alike), -1 for a null record, or
// the negative status of the panel's load, after "File CustomFilter.uir missing !" in a box
// titled "Error" (a later opening tries again). The
// channel dialog's alpha row and column can be edited only when is32Bits is set.
int Filter1x1Popup(Filter1x1Def *record);
int Filter3x3Popup(Filter3x3Def *record);
int Filter5x5Popup(Filter5x5Def *record);
int Filter1CPopup(Filter1CDef *record, int is32Bits);

// OK: a commit takes the values and ends the dialog; a right click shows "Confirm Custom Filter
// values".
int cb_Filter1x1OK(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
int cb_Filter3x3OK(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
int cb_Filter5x5OK(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
int cb_Filter1COK(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
// Cancel of all four: a commit ends the dialog.
int cb_FilterCancel(int panel, int control, int event, void *callbackData, int eventData1,
                    int eventData2);
// The help of each dialog on a right click of its fields.
int cb_Filter1x1Help(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int cb_Filter3x3Help(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int cb_Filter5x5Help(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int cb_Filter1CHelp(int panel, int control, int event, void *callbackData, int eventData1,
                    int eventData2);
// The panels' callback: the close box and Esc act as Cancel (the dialog's loop has nothing else
// to end it).
int cbp_FilterPopup(int panel, int event, void *callbackData, int eventData1, int eventData2);

extern const CallbackTable FilterPopupCallbacks;
