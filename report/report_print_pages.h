#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <optional>
#include <utility>
#include <vector>

// The pages a print job takes: all of them, or the numbers and ranges a user typed ("1,3,5-12",
// "3-" to the last page). Numbers are compared as numbers ("03" is page 3), a range that runs
// backwards ("5-2") names no page, and blanks do not count.
class PageList
{
public:
    // Page numbers above this are refused, so that a typed number never overflows.
    static constexpr Integer kMaxPageNumber = 999'999'999;

    // The list of a text; nothing when the text holds anything but digits, blanks, "-" and ",", an
    // empty part, a range without its first number, or a number that is 0 or too large.
    static std::optional<PageList> Parse(const AnsiString& text, Integer pageCount);

    bool IsAll() const { return FAll; }
    // Whether the page of this number (counted from 1) is printed.
    bool Contains(Integer pageNumber) const;

private:
    bool FAll = true;
    std::vector<std::pair<Integer, Integer>> FRanges;
};

// The copies a user typed: a whole number from 1 to kMaxCopies, blanks around it allowed.
inline constexpr Integer kMaxReportCopies = 9999;
std::optional<Integer> ParseCopies(const AnsiString& text);
