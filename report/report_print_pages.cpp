/*
 * Reads typed page lists such as "1,3-5,8-" into inclusive ranges and answers whether a page
 * belongs to them. Blanks are removed first, then each part between commas must hold one number or
 * a range, and one bad part refuses the whole text. The number of copies goes through the same
 * digit reader with its own limit.
 */
#include "report/report_print_pages.h"

#include <algorithm>

namespace
{
// A run of digits as a page number; nothing when empty, 0 or above the limit.
std::optional<Integer> ParseNumber(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    Int64 value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // The limit is tested after every digit, so a very long run of digits is refused before
        // the value can overflow.
        value = value * 10 + (c - '0');
        if (value > PageList::kMaxPageNumber)
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return Integer(value);
}

AnsiString WithoutBlanks(const AnsiString& text)
{
    AnsiString out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}
}

std::optional<PageList> PageList::Parse(const AnsiString& text, Integer pageCount)
{
    PageList list;
    const AnsiString compact = WithoutBlanks(text);
    // Returns before FAll is cleared, so empty text selects all pages.
    if (compact.empty())
        return list;
    list.FAll = false;
    std::string_view rest = compact;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        const std::size_t dash = part.find('-');
        std::optional<Integer> first = ParseNumber(part.substr(0, dash));
        std::optional<Integer> last = first;
        if (dash != std::string_view::npos) {
            const std::string_view tail = part.substr(dash + 1);
            // "3-" at the end runs to the last page.
            const bool toLastPage = tail.empty() && comma == std::string_view::npos;
            // With 10 pages "3-" becomes 3 to 10, while "3-,5" is refused because an open end must
            // come last.
            last = toLastPage ? std::optional<Integer>(pageCount) : ParseNumber(tail);
        }
        if (!first || !last)
            return std::nullopt;
        // A reversed range such as "5-3" is accepted but adds no pages.
        if (*first <= *last)
            list.FRanges.emplace_back(*first, *last);
        if (comma == std::string_view::npos)
            break;
        // A trailing comma leaves an empty part for the next pass, which refuses the text.
        rest = rest.substr(comma + 1);
    }
    return list;
}

bool PageList::Contains(Integer pageNumber) const
{
    return FAll || std::any_of(FRanges.begin(), FRanges.end(), [pageNumber](const auto& range) {
               return pageNumber >= range.first && pageNumber <= range.second;
           });
}

std::optional<Integer> ParseCopies(const AnsiString& text)
{
    const AnsiString compact = WithoutBlanks(text);
    const std::optional<Integer> copies = ParseNumber(compact);
    if (!copies || *copies > kMaxReportCopies)
        return std::nullopt;
    return copies;
}
