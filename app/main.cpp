#include "app/program_entry.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/program_paths.h"

#include <cstdio>

int main(int argc, char** argv)
{
    InitCommandLine(argc, argv);
    try {
        return RunProgram();
    } catch (const Exception& error) {
        // Only a failure before the loop runs gets here (the loop shows its own in a box).
        std::fprintf(stderr, "ormilan: %s\n", Cp1251ToUtf8(error.Message()).c_str());
        return 1;
    }
}
