// Sorts any address the card's browser navigates to, and decodes and encodes any text as the
// card's links do: a link from a damaged record opens nothing it should not, and never crashes.
// A rubric's link, whatever its name, must come back as a rubric.
#include "app/web_links.h"
#include "platform/rtl/verify.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CardLink link = ClassifyCardLink(text);
    if (link.Kind == CardLinkKind::Web)
        Verify(IsWellFormedWebAddress(text));
    if (link.Kind == CardLinkKind::Mail)
        Verify(IsWellFormedMailAddress(text));
    const AnsiString decoded = PercentDecode(text);
    const AnsiString encoded = PercentEncode(text);
    Verify(std::all_of(encoded.begin(), encoded.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '%' || c == '-' ||
               c == '.' || c == '_' || c == '~';
    }));
    Verify(ClassifyCardLink(RubricLinkAddress(text)).Kind == CardLinkKind::Rubric);
    (void)decoded;
    return 0;
}
