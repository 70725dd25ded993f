/*
 * Character tests for the consuming states of a mask, and the quantifiers that say how often an
 * item may occur. A test gets the typed character by reference: it answers whether the character
 * fits and may rewrite it into the case the mask uses. Enumerations combine other tests, and Clone
 * copies them member by member.
 */
#include "controls/editors/mask_regex_items.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/format_settings.h"

bool TcxRegExprSymbol::Check(char& c, bool caseInsensitive) const
{
    if (!caseInsensitive)
        return c == FSymbol;
    // Both sides are folded to upper case, then c takes the mask's own letter: with 'A' in the
    // mask, a typed 'a' passes and becomes 'A'.
    if (AnsiUpperChar(c) != AnsiUpperChar(FSymbol))
        return false;
    c = FSymbol;
    return true;
}

bool TcxRegExprTimeSeparator::Check(char& c, bool) const
{
    return c == FormatSettings().TimeSeparator;
}

bool TcxRegExprTimeSeparator::GetLiteral(char& c) const
{
    c = FormatSettings().TimeSeparator;
    return true;
}

bool TcxRegExprDateSeparator::Check(char& c, bool) const
{
    return c == FormatSettings().DateSeparator;
}

bool TcxRegExprDateSeparator::GetLiteral(char& c) const
{
    c = FormatSettings().DateSeparator;
    return true;
}

bool TcxRegExprSubrange::Contains(char c) const
{
    // char may be signed; without the casts, bytes above 127 would compare as negative.
    const auto value = static_cast<unsigned char>(c);
    return value >= static_cast<unsigned char>(FFirst) && value <= static_cast<unsigned char>(FLast);
}

bool TcxRegExprSubrange::Check(char& c, bool caseInsensitive) const
{
    if (Contains(c))
        return true;
    if (!caseInsensitive)
        return false;
    // For A-Z, 'a' itself fails, but its upper form lies in the range and is stored in c. A form
    // equal to c was tested above and is skipped.
    for (const char other : {AnsiUpperChar(c), AnsiLowerChar(c)})
        if (other != c && Contains(other)) {
            c = other;
            return true;
        }
    return false;
}

std::unique_ptr<TcxRegExprItem> TcxRegExprUserEnumeration::Clone() const
{
    auto copy = std::make_unique<TcxRegExprUserEnumeration>(IsInverse());
    for (const auto& member : FMembers)
        copy->Add(member->Clone());
    return copy;
}

bool TcxRegExprUserEnumeration::Passes(char& c, bool caseInsensitive) const
{
    bool passes = false;
    // There is no early exit and c is shared, so the last member that matches decides the letter
    // case left in it.
    for (const auto& member : FMembers)
        if (member->Check(c, caseInsensitive))
            passes = true;
    return passes;
}

bool TcxRegExprIdLetter::Passes(char& c, bool) const
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9');
}

bool TcxRegExprSpace::Passes(char& c, bool) const
{
    return c == ' ' || c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::unique_ptr<TcxRegExprQuantifier> TcxRegExprFixedQuantifier::Clone() const
{
    // make_unique cannot reach the private constructor, hence the plain new here and in the
    // factories below.
    return std::unique_ptr<TcxRegExprQuantifier>(new TcxRegExprFixedQuantifier(FCanMissing, FCanRepeat, FText));
}

std::unique_ptr<TcxRegExprQuantifier> TcxRegExprFixedQuantifier::Simple()
{
    return std::unique_ptr<TcxRegExprQuantifier>(new TcxRegExprFixedQuantifier(false, false, ""));
}

std::unique_ptr<TcxRegExprQuantifier> TcxRegExprFixedQuantifier::Question()
{
    return std::unique_ptr<TcxRegExprQuantifier>(new TcxRegExprFixedQuantifier(true, false, "?"));
}

std::unique_ptr<TcxRegExprQuantifier> TcxRegExprFixedQuantifier::Star()
{
    return std::unique_ptr<TcxRegExprQuantifier>(new TcxRegExprFixedQuantifier(true, true, "*"));
}

std::unique_ptr<TcxRegExprQuantifier> TcxRegExprFixedQuantifier::Plus()
{
    return std::unique_ptr<TcxRegExprQuantifier>(new TcxRegExprFixedQuantifier(false, true, "+"));
}
