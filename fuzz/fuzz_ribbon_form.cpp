// Reads a form description holding a ribbon (tabs, groups naming their toolbars, the quick-access
// toolbar, fonts) into a form, then writes the form back.
#include "form_round_trip.h"
#include "ribbon_fuzz_startup.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeRibbonFuzzing();
    ReadAndWriteBackForm(data, size);
    return 0;
}
