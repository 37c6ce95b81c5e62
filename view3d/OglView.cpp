// The 3D elevation view's state; the surface feed and drawing come with the 3D view.

#include "view3d/OglView.h"

int OglCtrl = 0;
float ZBox = 10.0f;
int DoOgl = 0;
int OglPossible = 1;

// Not built yet: the 3D view comes later; until then these do nothing.
void SetOglControlAttributes() {}
void SetZBox() {}
void AddToOgl(const void *, int, int) {}
void DrawOgl() {}
