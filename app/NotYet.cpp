// The callbacks still to come, each answering nothing: none is left, every callback that the
// resource files name belongs to its window's table now.

#include "app/NotYet.h"

const CallbackTable NotYetCallbacks = {nullptr, 0};
