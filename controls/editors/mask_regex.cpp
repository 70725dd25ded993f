/*
 * Compiles a mask into an automaton and steps it forwards and back through a text. Compile passes
 * the source through a scanner and a parser, stopping after the first stage that reports errors,
 * and the stepping methods raise an error until it has succeeded. While literal completion is on,
 * steps also cross forced characters and report them through the two callbacks.
 */
#include "controls/editors/mask_regex.h"

#include "controls/editors/editors_strings.h"
#include "controls/editors/mask_regex_lexer.h"
#include "platform/rtl/format.h"

namespace
{
// An empty source counts as blank too, because the loop has nothing to reject.
bool IsBlankSource(std::string_view source)
{
    for (const char c : source)
        if (!IsRegExprWhiteSpace(c))
            return false;
    return true;
}
}

void TcxRegExpr::Clear()
{
    FSource.reset();
    FErrors.Clear();
    FAutomat.reset();
}

void TcxRegExpr::RaiseErrors() const
{
    throw EcxRegExprError(FErrors);
}

void TcxRegExpr::Compile(TStream* source)
{
    // Clearing first means that a failed compilation leaves no earlier automaton in use.
    Clear();
    if (source == nullptr) {
        FErrors.Add(0, 0, SRegExprStreamNotAssigned);
        RaiseErrors();
    }
    // The size is checked before anything is read, so a huge stream costs nothing.
    const Int64 size = source->Size();
    // A source of exactly kMaxMaskLength is still accepted.
    if (size > kMaxMaskLength) {
        FErrors.Add(0, 0, Format(SRegExprMaskTooLong, {kMaxMaskLength}));
        RaiseErrors();
    }
    source->SetPosition(0);
    auto text = std::make_unique<TStringStream>();
    text->CopyFrom(source, 0);
    if (IsBlankSource(text->DataString())) {
        FErrors.Add(0, 0, SRegExprStreamEmpty);
        RaiseErrors();
    }
    const TcxLexems lexems = ScanRegExprSource(text->DataString(), FErrors);
    if (FErrors.Count() > 0)
        RaiseErrors();
    TcxRegExprParseResult tree = ParseRegExpr(lexems, FErrors);
    if (FErrors.Count() > 0)
        RaiseErrors();
    // The source and automaton are stored only once both stages have passed.
    FSource = std::move(text);
    FAutomat = std::make_unique<TcxRegExprAutomat>(std::move(tree));
    if (FLiteralCompletion)
        FAutomat->CompleteLiterals(OnLiteralAdded);
}

TcxRegExprAutomat& TcxRegExpr::Automat() const
{
    if (!FAutomat)
        throw EcxEditError(SRegExprNotCompiled);
    return *FAutomat;
}

bool TcxRegExpr::IsFinal() const
{
    return Automat().IsFinal();
}

bool TcxRegExpr::IsStart() const
{
    return Automat().IsStart();
}

bool TcxRegExpr::Next(char& c)
{
    TcxRegExprAutomat& automat = Automat();
    if (!automat.Next(c, FCaseInsensitive))
        return false;
    // A refused character never gets here, and no completion is run once the automaton is final.
    if (FLiteralCompletion && !automat.IsFinal())
        automat.CompleteLiterals(OnLiteralAdded);
    return true;
}

void TcxRegExpr::NextText(std::string_view text, AnsiString& accepted)
{
    TcxRegExprAutomat& automat = Automat();
    accepted.clear();
    // Refused characters are skipped: for a mask of two digits, "1a2" gives "12". The automaton is
    // called directly, so nothing is completed along the way.
    for (const char original : text) {
        char c = original;
        if (automat.Next(c, FCaseInsensitive))
            accepted += original;
    }
}

bool TcxRegExpr::Prev()
{
    TcxRegExprAutomat& automat = Automat();
    // With completion on, one call goes back over the forced characters and then one more: after
    // "12-" with a forced "-", it undoes "-" and "2".
    if (FLiteralCompletion)
        automat.BackOverLiterals(OnLiteralRemoved);
    return automat.Back();
}

void TcxRegExpr::Reset()
{
    Automat().Reset();
}

void TcxRegExpr::SetLiteralCompletion(bool value)
{
    FLiteralCompletion = value;
    // Switching on completes from the current position at once, and switching off does not step
    // back. Before compilation only the flag is kept, for Compile to apply.
    if (value && FAutomat)
        FAutomat->CompleteLiterals(OnLiteralAdded);
}

AnsiString TcxRegExpr::GetDump() const
{
    return Automat().GetDump();
}
