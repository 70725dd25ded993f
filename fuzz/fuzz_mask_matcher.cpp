// Compiles a mask taken from the input and drives it with keystrokes taken from the rest, as a user
// typing, deleting and resetting would, with case folding and literal completion switched by the
// input too. Input layout: one byte of flags, two bytes of mask length (low byte first, up to one
// past the longest mask the compiler takes, so the refusal is reached too), the mask, the
// keystrokes.
#include "controls/editors/mask_regex.h"
#include "controls/editors/mask_regex_parser.h"
#include "controls/editors/mask_regex_text.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
// The history grows by one state set per character: a bound on keystrokes bounds the memory.
constexpr std::size_t kMaxKeystrokes = 256;

constexpr char kBackspace = '\x08';
constexpr char kReset = '\x7F';
constexpr char kToggleCompletion = '\x01';
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 3;
    if (size < kHeader)
        return 0;
    const std::uint8_t flags = data[0];
    const std::size_t declared = std::min<std::size_t>(data[1] | std::size_t(data[2]) << 8, kMaxMaskLength + 1);
    const std::size_t maskLength = std::min(declared, size - kHeader);
    const std::string_view mask(reinterpret_cast<const char*>(data + kHeader), maskLength);
    std::string_view keys(reinterpret_cast<const char*>(data + kHeader + maskLength), size - kHeader - maskLength);
    keys = keys.substr(0, kMaxKeystrokes);

    TcxRegExpr expression;
    expression.SetCaseInsensitive(flags & 1);
    expression.SetLiteralCompletion(flags & 2);
    TStringStream source{mask};
    try {
        expression.Compile(&source);
    } catch (const EcxRegExprError&) {
        return 0;  // a refused mask is the expected end for most inputs
    }
    for (char key : keys) {
        if (key == kBackspace) {
            expression.Prev();
        } else if (key == kReset) {
            expression.Reset();
            Verify(expression.IsStart());
        } else if (key == kToggleCompletion) {
            expression.SetLiteralCompletion(!expression.GetLiteralCompletion());
        } else {
            char c = key;
            expression.Next(c);
        }
        expression.IsFinal();
    }

    // The whole-text operations the editor's modes use, on the same keystrokes as a text.
    CheckTail(expression, keys);
    FormatRegExprText(expression, keys, /*completeLiterals=*/flags & 4);
    IsRegExprTextValid(expression.Stream(), keys,
                       {.CaseInsensitive = bool(flags & 1), .IgnoreMaskBlank = bool(flags & 8),
                        .LiteralCompletion = bool(flags & 2)});
    return 0;
}
