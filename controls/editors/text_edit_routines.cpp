/*
 * Gives the text editors their keystroke snapshots, case conversion, locale-aware regrouping of
 * typed numbers, and the caret's character index in an edit window. ReformatNumericText drives the
 * number part: it reads the inner edit's text and caret, and RegroupNumericText normalizes a copy,
 * checks that it is a number and carries the caret over by counting characters other than
 * separators. Only then is the result written back. Nothing here keeps state between calls; the
 * separators are read from FormatSettings() at each use, so a locale change takes effect at once.
 */
#include "controls/editors/text_edit_routines.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/inner_text_edit.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/caret.h"
#include "platform/user/edit_control.h"
#include "platform/user/window_api.h"

#include <algorithm>

void SaveInnerTextEditState(IcxInnerTextEdit* innerEdit, bool saveText, TcxCustomInnerTextEditPrevState& state)
{
    state.IsTextSaved = saveText;
    // Without saveText, state.Text keeps whatever it held before; IsTextSaved tells
    // IsInnerTextEditChanged not to compare it.
    if (saveText)
        state.Text = innerEdit->GetText();
    state.SelStart = innerEdit->GetSelStart();
    state.SelLength = innerEdit->GetSelLength();
}

bool IsInnerTextEditChanged(IcxInnerTextEdit* innerEdit, const TcxCustomInnerTextEditPrevState& state)
{
    if (!innerEdit->InnerControlObject()->HandleAllocated())
        return true;
    if (innerEdit->GetSelStart() != state.SelStart || innerEdit->GetSelLength() != state.SelLength)
        return true;
    return state.IsTextSaved && innerEdit->GetText() != state.Text;
}

void ApplyCharCase(AnsiString& text, TEditCharCase charCase)
{
    switch (charCase) {
    case ecUpperCase:
        text = AnsiUpperCase(text);
        break;
    case ecLowerCase:
        text = AnsiLowerCase(text);
        break;
    case ecNormal:
        break;
    }
}

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

AnsiString ExtractExponent(AnsiString& text)
{
    // "1.5e+10" leaves "1.5" in text and answers "e+10".
    const std::size_t position = text.find_first_of("Ee");
    if (position == AnsiString::npos)
        return {};
    AnsiString exponent = text.substr(position);
    text.erase(position);
    return exponent;
}

void RemoveThousandSeparators(AnsiString& text)
{
    std::erase(text, FormatSettings().ThousandSeparator);
}

namespace
{

bool IsBlank(char c)
{
    // The cast matters where char is signed: characters from 0x80 up would be negative and count
    // as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

void GroupIntegerDigits(AnsiString& number)
{
    const char separator = FormatSettings().ThousandSeparator;
    std::size_t end = number.find(FormatSettings().DecimalSeparator);
    if (end == AnsiString::npos)
        end = number.size();
    std::size_t position = end;
    int digitsInGroup = 0;
    // Walks left from the decimal separator or the end. "1234567" becomes "1234,567" and then
    // "1,234,567"; "-123456" becomes "-123,456" and gets no separator after the sign, because one
    // is inserted only when another digit stands to the left.
    while (position > 0 && IsDigitChar(number[position - 1])) {
        --position;
        if (++digitsInGroup == 3 && position > 0 && IsDigitChar(number[position - 1])) {
            number.insert(position, 1, separator);
            digitsInGroup = 0;
        }
    }
}

}  // namespace

void NormalizeNumericText(AnsiString& text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    if (first == text.end())
        return;
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    const AnsiString leading(text.begin(), first);
    const AnsiString trailing(last, text.end());
    AnsiString number(first, last);
    // The exponent must be off before grouping, which starts at the end when there is no decimal
    // separator: "12345E1000" would turn into "12345E1,000".
    const AnsiString exponent = ExtractExponent(number);
    // Old separators go first, since grouping stops at the first character that is no digit:
    // "12,3456" would become "12,3,456".
    RemoveThousandSeparators(number);
    GroupIntegerDigits(number);
    text = leading + number + exponent + trailing;
}

bool IsNumericText(const AnsiString& text)
{
    AnsiString plain = text;
    RemoveThousandSeparators(plain);
    Extended value = 0;
    return !plain.empty() && TryStrToFloat(plain, value);
}

namespace
{

Integer CountNonSeparators(const AnsiString& text, Integer length)
{
    const char separator = FormatSettings().ThousandSeparator;
    // A caret outside the text counts as standing at the nearer end.
    const auto end = text.begin() + std::clamp<Integer>(length, 0, static_cast<Integer>(text.size()));
    return static_cast<Integer>(std::count_if(text.begin(), end, [separator](char c) { return c != separator; }));
}

Integer PositionAfterNonSeparators(const AnsiString& text, Integer count)
{
    const char separator = FormatSettings().ThousandSeparator;
    Integer position = 0;
    // Stops right behind the last counted character, so before a separator that follows it: count
    // 1 in "1,234" answers 1, not 2.
    while (count > 0 && position < static_cast<Integer>(text.size())) {
        if (text[position] != separator)
            --count;
        ++position;
    }
    return position;
}

}  // namespace

bool RegroupNumericText(AnsiString& text, Integer& caret)
{
    AnsiString regrouped = text;
    NormalizeNumericText(regrouped);
    if (!IsNumericText(regrouped))
        return false;
    // Must run while text still holds the old grouping. With "1234" and the caret at 4, four
    // characters are counted, and in "1,234" the caret lands at 5.
    caret = PositionAfterNonSeparators(regrouped, CountNonSeparators(text, caret));
    text = std::move(regrouped);
    return true;
}

namespace
{

// Reaches the editor's protected display-value writer.
class TEditAccess : public TcxCustomEdit
{
public:
    using TcxCustomEdit::SetInnerEditDisplayValue;
};

}  // namespace

void ReformatNumericText(TcxCustomEdit* edit)
{
    auto* inner = dynamic_cast<IcxInnerTextEdit*>(edit->GetInnerEdit());
    if (inner == nullptr)
        return;
    AnsiString text = inner->GetText();
    Integer caret = inner->GetSelStart();
    if (!RegroupNumericText(text, caret))
        return;
    (edit->*&TEditAccess::SetInnerEditDisplayValue)(Variant(text));
    // The caret counts in the regrouped text, so it is set after that text is written; in the
    // shorter old text it could lie past the end.
    inner->SetSelStart(caret);
}

namespace
{

Integer CharLeft(HWND editWindow, Integer index)
{
    const LRESULT answer = SendMessage(editWindow, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    // The low word holds the x coordinate. It is read as signed because characters scrolled out to
    // the left have negative positions.
    return static_cast<SHORT>(LOWORD(answer));
}

}  // namespace

Integer GetCaretCharIndex(HWND editWindow)
{
    const Integer length = static_cast<Integer>(GetWindowTextLength(editWindow));
    if (length <= 0)
        return 0;
    TPoint caret;
    // Both GetCaretPos and EM_POSFROMCHAR answer client coordinates, so they compare without
    // conversion, provided the caret is in this window.
    GetCaretPos(&caret);
    Integer low = 0;
    Integer high = length - 1;
    // Ends with low and high equal or adjacent; while they are two or more apart, middle lies
    // strictly between them, so each round narrows the range.
    do {
        const Integer middle = (low + high) / 2;
        if (CharLeft(editWindow, middle) < caret.X)
            low = middle;
        else
            high = middle;
    } while (high - low >= 2);
    if (CharLeft(editWindow, low) == caret.X)
        return low;
    if (CharLeft(editWindow, high) == caret.X)
        return high;
    // The caret is right of the last character examined. In "abc" with the caret at the end, low
    // is 1 and high is 2, and the answer is 3, the text's length.
    return high + 1;
}
