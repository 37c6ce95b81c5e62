// The progress dialog as the callback of long work.

#include "platform/ProgressSink.h"

#include "platform/UserInterface.h"

void ShowProgress(int percent, void *sink)
{
    auto *s = static_cast<ProgressSink *>(sink);
    if (s->changesOnly && percent == s->shown)
        return;
    s->shown = percent;
    UpdateProgressDialog(s->dialog, percent, 0);
}
