// Converts an expression to its postfix text and evaluates it, with names answered by a constant
// and functions by the text of their first argument.
#include "platform/rtl/exceptions.h"
#include "report/report_parser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TfrParser parser;
    parser.OnGetValue = [](const AnsiString&, Variant& value) { value = Variant(3); };
    parser.OnFunction = [](const AnsiString&, const Variant& p1, const Variant&, const Variant&, Variant& value) {
        value = p1;
    };
    try {
        parser.Calc(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
        // Parser, conversion and arithmetic errors are our own answers to odd expressions.
    }
    return 0;
}
