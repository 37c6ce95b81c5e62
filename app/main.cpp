#include "app/Tessaview.h"

int main(int argc, char *argv[])
{
    return TessaviewMain(argc, argv);
}
