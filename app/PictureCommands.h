#pragma once
// The picture commands: saving, printing and copying the view and the thumbnail.

// The menu command "Save View As...": saves the view canvas shown in front.
void cbm_SaveViewAs(int menuBar, int menuItem, void *callbackData, int panel);
