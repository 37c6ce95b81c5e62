#pragma once
// The 3D plot control: turns a placeholder control of a panel into a 3D surface plot.
//
// Not there yet: the conversion hands back a handle and keeps nothing, so that the
// start-up goes on; plotting comes with the 3D view. Nothing here needs an OpenGL context.

// A handle (> 0) for the 3D control made from the panel's control, or a negative error.
int OGLConvertCtrl(int panel, int control);
// The text of an error returned by OGLConvertCtrl, cut to maxLength characters; text holds
// maxLength + 1 bytes.
int OGLGetErrorString(int errorCode, char *text, int maxLength);
// Discards the 3D control (a handle of 0 or below is ignored).
int OGLDiscardCtrl(int panel, int oglCtrl);
