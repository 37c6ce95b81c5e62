#pragma once
// Commands and window handlers of the shell that the start-up code calls.

void cbm_Open(int menuBar, int menuItem, void *callbackData, int panel);
void NextHistogram();
int cbp_Profile(int panel, int event, void *callbackData, int eventData1, int eventData2);
void cbm_Filter1x1(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_Filter1C(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_Filter3x3(int menuBar, int menuItem, void *callbackData, int panel);
void cbm_Filter5x5(int menuBar, int menuItem, void *callbackData, int panel);
