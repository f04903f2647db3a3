/*
 * Passes the command line to WinMain and returns its result.
 */
#include "Project.h"

int main(int argc, char** argv)
{
    return WinMain(argc, argv);
}
