#include "app/program_entry.h"
#include "platform/rtl/program_paths.h"

int main(int argc, char** argv)
{
    InitCommandLine(argc, argv);
    return RunProgram();
}
