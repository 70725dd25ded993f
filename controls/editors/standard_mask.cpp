/*
 * Parses a mask string into one item per character position, then uses that list to lay out,
 * extract and check fixed-width text. SetMask has to come first, since without items the templates
 * are empty and Format drops all its input. Format brings loose text into template form, while
 * GetValueText and IsValid work by index and expect text already in that form. The blank character
 * and the save-literals flag, both read from the mask's suffix, shape the results.
 */
#include "controls/editors/standard_mask.h"

#include "platform/rtl/format_settings.h"

namespace
{
bool IsLatinLetter(char c)
{
    // Plain ranges keep the answer independent of the locale, so accented and Cyrillic letters are
    // refused.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::unique_ptr<TcxStandardMaskCustomItem> InputItem(char maskChar, TcxStandardMaskCaseControl caseControl)
{
    // The lower-case letters and '9' make a position optional. A null result tells Parse that the
    // character is a literal or a control character.
    switch (maskChar) {
    case 'L': case 'l': return std::make_unique<TcxStandardMaskAlphaItem>(caseControl, maskChar == 'l');
    case 'A': case 'a': return std::make_unique<TcxStandardMaskAlphaNumericItem>(caseControl, maskChar == 'a');
    case 'C': case 'c': return std::make_unique<TcxStandardMaskASCIIItem>(caseControl, maskChar == 'c');
    case '0': case '9': return std::make_unique<TcxStandardMaskNumericItem>(caseControl, maskChar == '9');
    case '#': return std::make_unique<TcxStandardMaskNumericSymbolItem>(caseControl);
    default: return nullptr;
    }
}
}

bool TcxStandardMaskManyItem::Check(char& c) const
{
    // Decided before the conversion. As c may change even when it is refused, Format and IsValid
    // pass a copy and keep the original.
    const bool passes = Accepts(c);
    if (FCaseControl == mccUpperCase && c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    else if (FCaseControl == mccLowerCase && c >= 'A' && c <= 'Z')
        c = char(c - 'A' + 'a');
    return passes;
}

bool TcxStandardMaskAlphaItem::Accepts(char c) const
{
    return IsLatinLetter(c);
}

bool TcxStandardMaskAlphaNumericItem::Accepts(char c) const
{
    return IsLatinLetter(c) || IsDigit(c);
}

void TcxStandardMask::Clear()
{
    FMask.clear();
    // The flags go back to their defaults because a mask without a suffix does not set them and
    // would otherwise keep those of the previous mask.
    FLeading = false;
    FSaveLiteralCharacters = true;
    FBlank = '_';
    FItems.clear();
}

void TcxStandardMask::SetMask(std::string_view mask)
{
    Clear();
    FMask = mask;
    if (!mask.empty() && mask.front() == '!') {
        FLeading = true;
        mask.remove_prefix(1);
    }
    Parse(mask);
}

// The suffix after ';': "0;B" or "1;B" (save literals, blank character), or "0" or "1" alone.
bool TcxStandardMask::ParseSuffix(std::string_view rest)
{
    // Only exact forms count: "1;0" saves literals and sets the blank to '0', and "1" alone keeps
    // the blank '_'. Anything else returns false, and Parse then treats the ';' as a literal.
    const bool saveFlag = !rest.empty() && (rest[0] == '0' || rest[0] == '1');
    if (saveFlag && rest.size() == 3 && rest[1] == ';') {
        FSaveLiteralCharacters = rest[0] == '1';
        FBlank = rest[2];
        return true;
    }
    if (saveFlag && rest.size() == 1) {
        FSaveLiteralCharacters = rest[0] == '1';
        return true;
    }
    return false;
}

void TcxStandardMask::Parse(std::string_view mask)
{
    // Applies to each input position that follows until '>', '<' or "<>" changes it. In ">L<l" the
    // first letter becomes upper case and the second lower case.
    TcxStandardMaskCaseControl caseControl = mccNone;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (auto input = InputItem(c, caseControl)) {
            FItems.push_back(std::move(input));
            continue;
        }
        char literal = c;
        switch (c) {
        case '>': caseControl = mccUpperCase; continue;
        case '<':
            if (i + 1 < mask.size() && mask[i + 1] == '>') {
                caseControl = mccNone;
                ++i;
            } else {
                caseControl = mccLowerCase;
            }
            continue;
        case '\\':
            // The next character becomes a literal even if it is a mask character, so "\L" shows
            // an L. A backslash at the very end adds nothing.
            if (++i >= mask.size())
                return;
            literal = mask[i];
            break;
        // The separators are read while parsing, so after a locale change the mask must be set
        // again to show the new ones.
        case ':': literal = FormatSettings().TimeSeparator; break;
        case '/': literal = FormatSettings().DateSeparator; break;
        case ';':
            if (ParseSuffix(mask.substr(i + 1)))
                return;
            break;
        default: break;
        }
        FItems.push_back(std::make_unique<TcxStandardMaskLiteralItem>(literal));
    }
}

AnsiString TcxStandardMask::GetEmptyString() const
{
    AnsiString text;
    // The cast relies on IsLiteral being true for TcxStandardMaskLiteralItem alone.
    for (const auto& item : FItems)
        text += item->IsLiteral() ? static_cast<const TcxStandardMaskLiteralItem&>(*item).Literal() : FBlank;
    return text;
}

AnsiString TcxStandardMask::GetEmptyValue() const
{
    AnsiString value;
    for (const auto& item : FItems) {
        // For "(00);0;_" the template is "(__)", but the empty value is just two spaces.
        if (!item->IsLiteral())
            value += ' ';
        else if (FSaveLiteralCharacters)
            value += static_cast<const TcxStandardMaskLiteralItem&>(*item).Literal();
    }
    return value;
}

void TcxStandardMask::Format(AnsiString& text, bool useConverted, bool textHoldsLiterals) const
{
    AnsiString result = GetEmptyString();
    const int count = Count();
    const int step = FLeading ? -1 : 1;
    // When the text has no literals in it, they are stepped over so that none takes a data
    // character: "a-" in "C-C;0;_" gives "a--", where matching the literal would give "a-_".
    const bool skipLiterals = !FSaveLiteralCharacters && !textHoldsLiterals;
    int position = FLeading ? count - 1 : 0;  // the next position the text may fill
    const int length = int(text.size());
    for (int k = 0; k < length; ++k) {
        const char c = text[std::size_t(FLeading ? length - 1 - k : k)];
        // Each character goes to the first position from here on that takes it, so "1234" in
        // "00:00" becomes "12:34". One that fits nowhere is dropped and position stays put. With a
        // leading '!' both text and template run backwards: "12" in "!99/99" gives "__/12".
        for (int trial = position; trial >= 0 && trial < count; trial += step) {
            const TcxStandardMaskCustomItem& item = *FItems[std::size_t(trial)];
            if (skipLiterals && item.IsLiteral())
                continue;
            char tested = c;
            if (item.Check(tested)) {
                result[std::size_t(trial)] = useConverted ? tested : c;
                position = trial + step;
                break;
            }
            // A blank uses up an input position without filling it, which keeps later characters
            // in place: "1 :30" in "00:00" gives "1_:30".
            if (IsBlankCharacter(c) && !item.IsLiteral()) {
                position = trial + step;
                break;
            }
        }
    }
    text = result;
}

void TcxStandardMask::GetValueText(AnsiString& text) const
{
    AnsiString value;
    // Characters beyond the last mask position are cut off.
    const std::size_t length = std::min(text.size(), FItems.size());
    for (std::size_t i = 0; i < length; ++i) {
        if (!FSaveLiteralCharacters && FItems[i]->IsLiteral())
            continue;
        value += text[i] == FBlank ? ' ' : text[i];
    }
    text = value;
}

bool TcxStandardMask::IsValid(std::string_view text) const
{
    if (text.size() != FItems.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Check may change the case of its argument, so it gets a copy and the blank test below
        // reads the original.
        char c = text[i];
        if (FItems[i]->Check(c))
            continue;
        // Reached when the position refuses the character. The cast gives null for a literal, so a
        // wrong literal fails, as does a blank in a required position: "12:3_" fails "00:00" but
        // passes "00:09".
        const auto* input = dynamic_cast<const TcxStandardMaskManyItem*>(FItems[i].get());
        if (input == nullptr || !input->IsOptional() || !IsBlankCharacter(text[i]))
            return false;
    }
    return true;
}
