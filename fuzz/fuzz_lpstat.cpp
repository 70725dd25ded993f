// Parses any bytes as the print system's list of destinations: a bounded list in which no name
// comes twice.
#include "platform/forms/cups_printers.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view output(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<AnsiString> names = ParseLpstatDestinations(output);
        for (std::size_t i = 0; i < names.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j)
                Verify(names[j] != names[i]);
        }
    } catch (const Exception&) {
    }
    return 0;
}
