#pragma once

#include "controls/editors/mask_regex.h"

#include <string_view>

// Whole-text operations over a regular-expression mask, on which the masked editor's caret model
// (the text before the caret consumed, the text after it waiting) is built.

// Whether tail can follow what the expression has consumed. The expression ends where it started.
bool CheckTail(TcxRegExpr& expression, std::string_view tail);

// Consumes text from the current point and answers the characters taken, each in the case the
// mask writes it; refused characters are dropped.
AnsiString TakeText(TcxRegExpr& expression, std::string_view text);

// Text fitted to the mask from its start: the characters taken, in the mask's case. With
// completeLiterals, the characters the mask then forces are appended. The expression's completion
// setting is the same afterwards.
AnsiString FormatRegExprText(TcxRegExpr& expression, std::string_view text, bool completeLiterals);

// The characters the mask forces at its start ("(" for "'('\d\d')'"); empty when the source does not
// compile.
AnsiString LeadingLiterals(TStream* source, bool caseInsensitive);

// How a validity test treats texts: the mask may force characters at its start (then a text of just
// those is valid), and a text the mask can still complete may count as valid.
struct RegExprValidity
{
    bool CaseInsensitive = false;
    bool IgnoreMaskBlank = false;
    bool LiteralCompletion = false;
};

// Checks text against the mask compiled afresh from source: every character taken and, unless
// IgnoreMaskBlank, the match complete. Without completion an empty text is always valid; with it, a
// text equal to the forced start is. Invalid when the source does not compile.
bool IsRegExprTextValid(TStream* source, std::string_view text, const RegExprValidity& validity);
