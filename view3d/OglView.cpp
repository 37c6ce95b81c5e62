#include "view3d/OglView.h"

int OglCtrl = 0;
int DoOgl = 0;
int OglPossible = 1;

// Not built yet: the 3D view comes later; until then these do nothing.
void SetOglControlAttributes() {}
void SetZBox() {}
int cbp_OGL(int, int, void *, int, int) { return 0; }
void AddToOgl(const void *, int, int) {}
void DrawOgl() {}
