#pragma once
// The keys that several windows handle alike: Ctrl+C, Ctrl+P and Ctrl+S on the picture a window
// shows (the control, view and 3D windows), and the keys a window leaves, passed on to the
// control window (the view and 3D windows).

// What a window does with its picture on Ctrl+C, Ctrl+P and Ctrl+S.
struct PictureKeys {
    void (*copy)();
    void (*print)();
    void (*save)();
};

// Ctrl+C, Ctrl+P or Ctrl+S (the letter in either case) runs the window's copy, print or save;
// 1 for one of them, 0 for any other key (nothing done).
int HandlePictureKey(int keyCode, const PictureKeys &picture);

// A key that a window of the ring leaves: the ring's keys walk the ring from `panel`
// (HandleRingKey); any other key goes to the control window, made the active window, as a
// keystroke of its own, so that its keys and its menu bar's shortcuts work from the window too.
void PassKeyOn(int panel, int keyCode);
