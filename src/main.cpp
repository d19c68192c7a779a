/*
 * Hands the command line to runZelvo and returns its result as the exit code.
 */
#include "app/gtk/ZelvoApp.h"

int main(int argc, char** argv)
{
    return zelvo::runZelvo(argc, argv);
}
