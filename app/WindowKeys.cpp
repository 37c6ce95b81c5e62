// The keys that several windows handle alike.

#include "app/WindowKeys.h"

#include "app/WindowRing.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"

// Both letter cases are listed because upper and lower case arrive as separate key codes with the
// menu-key modifier bit ORed in.
int HandlePictureKey(int keyCode, const PictureKeys &picture)
{
    switch (keyCode) {
    case VAL_MENUKEY_MODIFIER | 'C':
    case VAL_MENUKEY_MODIFIER | 'c':
        picture.copy();
        return 1;
    case VAL_MENUKEY_MODIFIER | 'P':
    case VAL_MENUKEY_MODIFIER | 'p':
        picture.print();
        return 1;
    case VAL_MENUKEY_MODIFIER | 'S':
    case VAL_MENUKEY_MODIFIER | 's':
        picture.save();
        return 1;
    default:
        return 0;
    }
}

void PassKeyOn(int panel, int keyCode)
{
    // Ring keys are taken first, so Ctrl+Tab and its kin walk the ring. Any other key is faked
    // only after the control window is active, so that window receives it.
    if (HandleRingKey(panel, keyCode))
        return;
    SetActivePanel(PnlCtrl);
    FakeKeystroke(keyCode);
}
