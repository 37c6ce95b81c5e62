#pragma once
// A progress dialog fed by long work: the work reports its percentage through a callback of the
// shape (int percent, void *data), and the sink passes it on to the dialog it names.

// What a sink passes percentages on to: a dialog made by CreateProgressDialog. With changesOnly,
// a percentage equal to the one last passed on is dropped, so that a dialog still waiting to
// appear (see CreateProgressDialog) appears only at a new value.
struct ProgressSink {
    int dialog = 0;
    bool changesOnly = false;
    int shown = -1;  // the percentage last passed on, -1 before the first
};

// The work's callback: `sink` is a ProgressSink, whose dialog is given the percentage
// (UpdateProgressDialog, no events processed).
void ShowProgress(int percent, void *sink);
