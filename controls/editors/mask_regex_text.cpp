/*
 * Runs whole texts through a mask expression one character at a time. The functions that take an
 * expression work on the caller's own and move its position; the functions that take a source
 * compile a private one and drop it at the end. Forced characters are gathered in one place, by
 * turning completion on while the event collects into a string.
 */
#include "controls/editors/mask_regex_text.h"

namespace
{
// Switches completion on with OnLiteralAdded collecting into the answer, then restores the event.
AnsiString CompleteAndCollect(TcxRegExpr& expression)
{
    AnsiString literals;
    // The temporary handler refers to a local string, so the saved event must be back before this
    // returns.
    const TDelegate<void(char)> saved = expression.OnLiteralAdded;
    expression.OnLiteralAdded = TDelegate<void(char)>([&literals](char c) { literals += c; });
    expression.SetLiteralCompletion(true);
    expression.OnLiteralAdded = saved;
    return literals;
}

// A fresh expression compiled from source, or nullptr when it does not compile.
std::unique_ptr<TcxRegExpr> CompileFresh(TStream* source, bool caseInsensitive)
{
    if (source == nullptr)
        return nullptr;
    auto expression = std::make_unique<TcxRegExpr>();
    expression->SetCaseInsensitive(caseInsensitive);
    try {
        expression->Compile(source);
    } catch (const EcxRegExprError&) {
        return nullptr;  // the caller's answer for a mask that does not compile is "nothing"
    }
    return expression;
}
}

bool CheckTail(TcxRegExpr& expression, std::string_view tail)
{
    std::size_t taken = 0;
    for (; taken < tail.size(); ++taken) {
        // Next may rewrite its argument, so it gets a copy.
        char c = tail[taken];
        if (!expression.Next(c))
            break;
    }
    // One step back for each character taken: with "12x" against two digits, two are taken, two
    // undone, and the answer is false.
    for (std::size_t i = 0; i < taken; ++i)
        expression.Prev();
    return taken == tail.size();
}

AnsiString TakeText(TcxRegExpr& expression, std::string_view text)
{
    AnsiString taken;
    for (char c : text)
        if (expression.Next(c))
            taken += c;
    return taken;
}

AnsiString FormatRegExprText(TcxRegExpr& expression, std::string_view text, bool completeLiterals)
{
    const bool saved = expression.GetLiteralCompletion();
    // Completion stays off until the text is in, so that forced characters are gathered only at
    // its end.
    expression.SetLiteralCompletion(false);
    expression.Reset();
    AnsiString formatted = TakeText(expression, text);
    if (completeLiterals)
        formatted += CompleteAndCollect(expression);
    expression.SetLiteralCompletion(saved);
    return formatted;
}

AnsiString LeadingLiterals(TStream* source, bool caseInsensitive)
{
    const std::unique_ptr<TcxRegExpr> expression = CompileFresh(source, caseInsensitive);
    return expression ? CompleteAndCollect(*expression) : AnsiString();
}

bool IsRegExprTextValid(TStream* source, std::string_view text, const RegExprValidity& validity)
{
    // Answered before compiling, so the source is not looked at here.
    if (text.empty() && !validity.LiteralCompletion)
        return true;
    const std::unique_ptr<TcxRegExpr> expression = CompileFresh(source, validity.CaseInsensitive);
    if (!expression)
        return false;
    if (validity.LiteralCompletion) {
        if (text == CompleteAndCollect(*expression))
            return true;
        // Collecting left completion on and the position unreset; the text must be tested from the
        // start without it.
        expression->SetLiteralCompletion(false);
        expression->Reset();
    }
    for (char c : text)
        if (!expression->Next(c))
            return false;
    return validity.IgnoreMaskBlank || expression->IsFinal();
}
