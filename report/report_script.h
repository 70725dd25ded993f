#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/variant.h"
#include "report/report_parser.h"

#include <string_view>

class TStrings;

// Limits of the script compiler and executor.
inline constexpr std::size_t kMaxScriptText = 32000;  // characters of the joined source
inline constexpr std::size_t kMaxScriptLabels = 101;
inline constexpr std::size_t kMaxScriptLines = 0xFFFF;  // coded line indexes fit in 16 bits
// Coded lines one run may execute; a script that loops without end is stopped with an error.
inline constexpr std::size_t kMaxScriptSteps = 5'000'000;

// Kinds of coded lines, by their first character.
inline constexpr char kScriptConditionalJump = 1;
inline constexpr char kScriptJump = 2;
inline constexpr char kScriptEvaluate = 3;

// Compiles a small structured language (begin/end, if/else, repeat, while, for, goto and labels,
// assignments, procedure calls) into coded lines whose expressions are postfix texts, and runs
// them. Reading a name and calling a function go through GetValue and DoFunction, assigning
// through SetValue; the base class answers nothing.
class TfrInterpretator
{
public:
    TfrInterpretator();
    virtual ~TfrInterpretator() = default;

    virtual void GetValue(const AnsiString& name, Variant& value);
    virtual void SetValue(const AnsiString& name, const Variant& value);
    virtual void DoFunction(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                            Variant& value);

    // Compiles memo into script; the first error stops compiling and leaves one line
    // "Line <line>/<column>: <message>" in errors (the lines coded before it stay).
    virtual void PrepareScript(const TStrings& memo, TStrings& script, TStrings& errors);
    virtual void DoScript(const TStrings& script);

    TfrParser& Parser() { return FParser; }

    // Coded lines one DoScript may execute before it stops the script as endless.
    std::size_t MaxSteps = kMaxScriptSteps;

private:
    TfrParser FParser;
};

// The expression part of a coded line (after a conditional jump's target, an evaluate line's
// kind, or an assignment's name and blank); empty for a jump.
std::string_view ScriptLineExpression(std::string_view coded);
