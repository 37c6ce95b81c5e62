// The program's entry point: hands the command line to the start-up code.

#include "app/Tessaview.h"

int main(int argc, char *argv[])
{
    return TessaviewMain(argc, argv);
}
