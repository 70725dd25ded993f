#pragma once

#include "controls/editors/mask_automaton.h"
#include "controls/editors/mask_regex_errors.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"

#include <memory>
#include <string_view>

// A regular-expression mask: compiled from its source text into an automaton, then matched one
// typed character at a time. The language is a mask language, not a search language: white space
// outside quotes is ignored, there are no anchors (the whole text must match), and \1..\9 repeat
// the pattern of an earlier block, not the text it matched.
class TcxRegExpr : public TObject
{
public:
    TcxRegExpr() = default;

    // Loads the stream's whole content as the source and compiles it. On failure raises
    // EcxRegExprError with every error found, and the object stays empty and not compiled.
    void Compile(TStream* source);
    void Clear();
    bool IsCompiled() const { return FAutomat != nullptr; }
    // The source of the compiled mask (another TcxRegExpr can compile it again); nullptr when not
    // compiled.
    TStream* Stream() const { return IsCompiled() ? FSource.get() : nullptr; }
    const TcxRegExprErrors& Errors() const { return FErrors; }

    // Matching: each raises EcxEditError when the expression is not compiled.
    // The characters consumed so far form a complete match.
    bool IsFinal() const;
    // Nothing consumed, or everything stepped back.
    bool IsStart() const;
    // Consumes one character; false when the mask cannot take it (nothing changes then). A
    // case-insensitive letter comes back in the case the mask writes it. With literal completion,
    // the characters the mask then forces are consumed too (OnLiteralAdded).
    bool Next(char& c);
    // Consumes the characters of text without completion and without a reset; accepted receives
    // those taken, as they stand in text. Refused characters are skipped.
    void NextText(std::string_view text, AnsiString& accepted);
    // Steps back one character (with literal completion, first over the forced characters after
    // it, OnLiteralRemoved); false when nothing is left to step back over.
    bool Prev();
    void Reset();

    bool GetCaseInsensitive() const { return FCaseInsensitive; }
    void SetCaseInsensitive(bool value) { FCaseInsensitive = value; }
    bool GetLiteralCompletion() const { return FLiteralCompletion; }
    // Switching completion on completes at once the characters forced at the current point.
    void SetLiteralCompletion(bool value);

    // An outline of the parse tree of the compiled mask, for diagnostics.
    AnsiString GetDump() const;

    TDelegate<void(char)> OnLiteralAdded;
    TDelegate<void()> OnLiteralRemoved;

private:
    [[noreturn]] void RaiseErrors() const;
    TcxRegExprAutomat& Automat() const;

    std::unique_ptr<TStringStream> FSource;
    TcxRegExprErrors FErrors;
    std::unique_ptr<TcxRegExprAutomat> FAutomat;
    bool FCaseInsensitive = false;
    bool FLiteralCompletion = false;
};
