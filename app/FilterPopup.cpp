// The filter menus' commands; the choices and the custom-filter dialogs come later.

#include "app/FilterPopup.h"

void cbm_Filter1x1(int, int, void *, int) {}
void cbm_Filter1C(int, int, void *, int) {}
void cbm_Filter3x3(int, int, void *, int) {}
void cbm_Filter5x5(int, int, void *, int) {}
