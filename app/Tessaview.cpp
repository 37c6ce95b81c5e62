#include "app/Tessaview.h"

int TessaviewMain(int, char *[])
{
    return 0;
}
