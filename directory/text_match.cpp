#include "directory/text_match.h"

#include "platform/rtl/char_case.h"

namespace
{
inline unsigned char Up(char c)
{
    return AnsiUpperTable()[static_cast<unsigned char>(c)];
}

inline unsigned char Low(char c)
{
    return AnsiLowerTable()[static_cast<unsigned char>(c)];
}

// Compares mask characters ('?' matches any) with text characters folded or not.
inline bool SameMaskChar(char maskChar, char textChar, bool fold)
{
    if (maskChar == '?')
        return true;
    return fold ? static_cast<unsigned char>(maskChar) == Up(textChar) : maskChar == textChar;
}

bool SegmentAt(std::string_view segment, std::string_view text, std::size_t pos, bool fold)
{
    for (std::size_t k = 0; k < segment.size(); ++k)
        if (!SameMaskChar(segment[k], text[pos + k], fold))
            return false;
    return true;
}

// The leftmost position from `from` on where the segment matches, or npos.
std::size_t SegmentPos(std::string_view segment, std::string_view text, std::size_t from, bool fold)
{
    if (segment.size() > text.size())
        return std::string_view::npos;
    for (std::size_t pos = from; pos + segment.size() <= text.size(); ++pos)
        if (SegmentAt(segment, text, pos, fold))
            return pos;
    return std::string_view::npos;
}

inline bool LowerEquals(std::string_view record, std::string_view lowerText, std::size_t at)
{
    for (std::size_t k = 0; k < lowerText.size(); ++k)
        if (Low(record[at + k]) != static_cast<unsigned char>(lowerText[k]))
            return false;
    return true;
}

bool LowerEndsWith(std::string_view record, std::string_view text)
{
    return record.size() >= text.size() && LowerEquals(record, text, record.size() - text.size());
}

bool LowerContains(std::string_view record, std::string_view text)
{
    if (text.empty())
        return true;
    if (record.size() < text.size())
        return false;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    for (std::size_t pos = 0; pos + text.size() <= record.size(); ++pos)
        if (Low(record[pos]) == first && LowerEquals(record, text, pos))
            return true;
    return false;
}

bool LowerTest(Byte mode, std::string_view record, std::string_view text)
{
    switch (mode) {
    case kMatchEquals:
        return record.size() == text.size() && LowerEquals(record, text, 0);
    case kMatchBeginsWith:
        return LowerStartsWith(record, text);
    case kMatchEndsWith:
        return LowerEndsWith(record, text);
    case kMatchContains:
        return LowerContains(record, text);
    default:
        return false;
    }
}
}

MaskMatcher::MaskMatcher(std::string_view mask, bool ignoreCase) : FOriginal(mask), FIgnoreCase(ignoreCase)
{
    FMask.reserve(mask.size());
    for (char c : mask) {
        if (c == '*' && !FMask.empty() && FMask.back() == '*')
            continue;
        FMask.push_back(ignoreCase ? char(Up(c)) : c);
    }
}

bool MaskMatcher::Matches(std::string_view text) const
{
    if (text == FOriginal)
        return true;
    const std::string_view mask = FMask;
    if (mask == "*")
        return true;
    if (mask.empty() || text.empty())
        return false;
    const bool fold = FIgnoreCase;
    std::size_t m = 0;
    std::size_t t = 0;
    while (m < mask.size() && t < text.size()) {
        const char mc = mask[m];
        if (mc == '*') {
            const std::string_view rest = mask.substr(m + 1);
            const std::size_t nextStar = rest.find('*');
            if (nextStar != std::string_view::npos) {
                const std::string_view segment = rest.substr(0, nextStar);
                const std::size_t found = SegmentPos(segment, text, t, fold);
                if (found == std::string_view::npos)
                    return false;
                t = found + segment.size();
                m = m + 1 + nextStar;
                continue;
            }
            if (rest.empty())
                return true;
            // The final segment is compared with the end of the text, right-aligned.
            if (rest.size() > text.size())
                return false;
            return SegmentAt(rest, text, text.size() - rest.size(), fold);
        }
        if (!SameMaskChar(mc, text[t], fold))
            return false;
        ++m;
        ++t;
    }
    if (t >= text.size()) {
        const std::string_view left = mask.substr(m);
        return left.empty() || left == "*";
    }
    return false;
}

std::string_view MaskMatcher::RequiredUpperPiece() const
{
    if (!FIgnoreCase)
        return {};
    const std::string_view mask = FMask;
    std::string_view longest;
    std::size_t start = 0;
    for (std::size_t k = 0; k <= mask.size(); ++k) {
        if (k < mask.size() && mask[k] != '*' && mask[k] != '?')
            continue;
        if (k - start > longest.size())
            longest = mask.substr(start, k - start);
        start = k + 1;
    }
    return longest;
}

bool MatchesMaskText(std::string_view text, std::string_view mask, bool ignoreCase)
{
    return MaskMatcher(mask, ignoreCase).Matches(text);
}

bool LowerStartsWith(std::string_view record, std::string_view lowerText)
{
    return record.size() >= lowerText.size() && LowerEquals(record, lowerText, 0);
}

void LowerInPlace(AnsiString& text)
{
    for (char& c : text)
        c = char(Low(c));
}

TextTest::TextTest(Byte mode, std::string_view searchText) : FMode(mode)
{
    if (mode == kMatchMask) {
        FMask = MaskMatcher(searchText, true);
        return;
    }
    FText = AnsiString(searchText);
    LowerInPlace(FText);
}

bool TextTest::Matches(std::string_view recordText) const
{
    if (FMode == kMatchMask)
        return FMask.Matches(recordText);
    return LowerTest(FMode, recordText, FText);
}

CommTextTest::CommTextTest(Byte mode, std::string_view searchText)
    : FMode(mode > kMatchMask ? Byte(kMatchBeginsWith) : mode)
{
    if (FMode == kMatchMask)
        FMask = MaskMatcher(searchText, true);
    else {
        FText = AnsiString(searchText);
        LowerInPlace(FText);
    }
}

bool CommTextTest::Matches(std::string_view recordText, AnsiString& scratch) const
{
    if (FMode == kMatchMask) {
        ReduceToWords(recordText, scratch);
        return FMask.Matches(scratch);
    }
    return LowerTest(FMode, recordText, FText);
}

void ReduceToWords(std::string_view text, AnsiString& out)
{
    out.clear();
    bool pendingBlank = false;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool keep = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 192 ||
                          u == 168 || u == 184;
        if (keep) {
            if (pendingBlank && !out.empty())
                out.push_back(' ');
            pendingBlank = false;
            out.push_back(c);
        } else {
            pendingBlank = true;
        }
    }
    if (pendingBlank && !out.empty())
        out.push_back(' ');
}
