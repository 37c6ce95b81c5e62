#pragma once
// The 3D elevation view: the switches and entry points the rest of the program uses.
// NOT BUILT YET: only the state with its start values exists; the operations do nothing until the
// 3D view itself is written.

extern int OglCtrl;      // handle of the 3D plot control of the 3D window (0: none)
extern int DoOgl;        // the 3D elevation view is on (0 at start)
extern int OglPossible;  // the pixel mode allows the 3D view (1 at start)
extern float ZBox;       // height of the 3D plot box, percent (10 at start; a program setting)

// Not built yet: do nothing.
void SetOglControlAttributes();
void SetZBox();
void AddToOgl(const void *sample, int x, int y);
void DrawOgl();
