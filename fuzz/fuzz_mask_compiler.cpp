// Compiles any text as a regular-expression mask and as a standard mask. A mask that compiles is
// then matched against its own bytes, and stepping back over what it took must reach the start.
#include "controls/editors/mask_regex.h"
#include "controls/editors/standard_mask.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TcxRegExpr expression;
    TStringStream source{text};
    try {
        expression.Compile(&source);
    } catch (const EcxRegExprError& error) {
        // A refused mask reports why: at least one error, and the object stays empty.
        Verify(error.Errors().Count() > 0 && !expression.IsCompiled());
    }
    if (expression.IsCompiled()) {
        int taken = 0;
        for (char c : text)
            taken += expression.Next(c) ? 1 : 0;
        while (taken-- > 0)
            Verify(expression.Prev());
        Verify(expression.IsStart());
    }

    TcxStandardMask standard;
    standard.SetMask(text);
    AnsiString formatted(text);
    standard.Format(formatted, /*useConverted=*/true, /*textHoldsLiterals=*/true);
    Verify(int(formatted.size()) == standard.Count());
    standard.IsValid(formatted);
    standard.GetValueText(formatted);
    return 0;
}
