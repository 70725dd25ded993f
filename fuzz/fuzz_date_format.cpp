// Formats a few dates and times through any format string: quoted text, repeated letters and
// unknown letters may make any text, but never a crash or an output without bound.
#include "platform/rtl/date_format.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    for (const TDateTime value :
         {TDateTime(0), TDateTime(45000.75), TDateTime(-693593), TDateTime(2958465.999)}) {
        try {
            const AnsiString text = FormatDateTime(format, value);
            // No field is longer than a long month name, and each takes at least one character.
            Verify(text.size() <= 64 * size + 64);
        } catch (const Exception&) {
        }
    }
    return 0;
}
