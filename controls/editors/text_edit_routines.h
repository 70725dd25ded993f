#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"
#include "platform/forms/std_edit.h"

class IcxInnerTextEdit;
class TcxCustomEdit;

// How much of a text editor's text may be typed; the lookup list and the text drawing test it.
enum class TextEditingStyle : Byte
{
    FreeText,  // any text
    ListText,  // typing is completed from the lookup items and must end in one
    FixedList, // the text is always a lookup item, chosen by keys
    NoText     // the text cannot be edited (no caret)
};

// What a keystroke may change in an inner text edit: compared before and after it, so that a key
// the edit did nothing with can be offered to the editor's hosts.
struct TcxCustomInnerTextEditPrevState
{
    bool IsTextSaved = false;
    AnsiString Text;
    Integer SelLength = 0;
    Integer SelStart = 0;
};

void SaveInnerTextEditState(IcxInnerTextEdit* innerEdit, bool saveText, TcxCustomInnerTextEditPrevState& state);
// True when the edit has no window, or its selection, or (when saved) its text differs. The text is
// compared with its letter case: typing over "a" with "A" is a change the editor must see.
bool IsInnerTextEditChanged(IcxInnerTextEdit* innerEdit, const TcxCustomInnerTextEditPrevState& state);

void ApplyCharCase(AnsiString& text, TEditCharCase charCase);
bool IsDigitChar(char c);

// Cuts the exponent ("E" in either case up to the end) off the text and answers it; empty when
// the text has none.
AnsiString ExtractExponent(AnsiString& text);
void RemoveThousandSeparators(AnsiString& text);
// Regroups the integer digits before the decimal separator with the locale's thousand separator;
// a sign, an exponent and surrounding blanks come back as they were.
void NormalizeNumericText(AnsiString& text);
// Not empty and a floating-point number under the locale once the thousand separators are gone.
bool IsNumericText(const AnsiString& text);

// Regroups a typed number and moves the caret so that it stays after the same digit. Answers false
// (and changes nothing) when the regrouped text is not a number.
bool RegroupNumericText(AnsiString& text, Integer& caret);

// Regroups the number typed into a text editor in place, keeping its caret after the same digit;
// text that is no number is left alone.
void ReformatNumericText(TcxCustomEdit* edit);

// The index of the character the caret of a single-line edit window stands before, found by
// bisection over the characters' positions. An empty text answers 0.
Integer GetCaretCharIndex(HWND editWindow);
