// Orvanda: the program (see shell/program.h).
#include "shell/program.h"

int main(int argc, char** argv)
{
    return orv::shell::runProgram(argc, argv);
}
