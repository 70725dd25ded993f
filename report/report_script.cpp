/*
 * Turns the text of a small structured script into a flat list of coded lines and executes that
 * list. PrepareScript joins the memo into one string, and the compiler strips comments, walks the
 * text by recursive descent and emits lines with infix expressions. Only when the whole text has
 * been accepted are goto labels resolved and expressions converted to postfix. DoScript then steps
 * an index through the lines, evaluating, assigning or jumping. Jump targets are plain indexes
 * into the list, so lines must not be inserted or removed after compiling.
 */
#include "report/report_script.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/string_routines.h"
#include "report/report_strings.h"

#include <vector>

namespace
{
// A compile error: the message and the position in the text with comments removed.
struct CompileError
{
    AnsiString Message;
    std::size_t Position;
};

// A factor that is neither a name, a constant nor a call: compiling stops here with this message,
// so that a half-converted script never runs.
constexpr std::string_view SNeedExpression = "Need an expression here";

bool IsLetter(char c)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative
    // numbers and fail the tests against 0xC0, 0xA8 and 0xB8.
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || u >= 0xC0 || u == 0xA8 || u == 0xB8;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNameChar(char c)
{
    // The dot belongs to names, so "a.b" is read as one name. AtKeyword relies on this test too:
    // neither "END1" nor "END.X" counts as END.
    return IsLetter(c) || IsDigit(c) || c == '.';
}

// Stores the target in characters 1 and 2, low byte first: 300 (0x012C) becomes 0x2C, 0x01. The
// line must already hold at least three characters, which EmitJump ensures by writing two blanks
// as placeholders.
void SetTarget(AnsiString& line, std::size_t target)
{
    line[1] = char(target & 0xFF);
    line[2] = char((target >> 8) & 0xFF);
}

std::size_t TargetOf(std::string_view line)
{
    // The casts keep a byte such as 0xC8 at 200; sign-extended, it would set all the higher bits
    // of the result.
    return static_cast<unsigned char>(line[1]) | static_cast<unsigned char>(line[2]) << 8;
}

// Works on one cursor, FPos, which moves forward through FText. The expression methods only check
// syntax and advance the cursor; the statement methods cut out the text that was passed over and
// emit it, so no syntax tree is built. An object serves a single Compile, which hands its lines
// away.
class ScriptCompiler
{
public:
    ScriptCompiler(std::string_view source, const TfrParser& parser) : FParser(parser), FSource(source)
    {
        StripComments(source);
    }

    std::vector<AnsiString> Compile(AnsiString& error);

private:
    void StripComments(std::string_view source);
    [[noreturn]] void Fail(std::string_view message, std::size_t position) const
    {
        // Unwinds the whole recursion to the handler in Compile. The position counts in FText, not
        // in the source; Compile translates it.
        throw CompileError{AnsiString(message), position};
    }
    std::size_t OriginalPosition(std::size_t position) const;

    void SkipBlanks();
    bool AtEnd() { SkipBlanks(); return FPos >= FText.size(); }
    bool AtKeyword(std::string_view keyword);
    bool TakeKeyword(std::string_view keyword);
    bool AtText(std::string_view text);
    AnsiString ReadName();

    std::size_t Emit(AnsiString line);
    std::size_t EmitJump(char kind, std::string_view condition = {});

    void Statement();
    // Statements separated by ";" up to the closing keyword.
    void StatementSequence(std::string_view closing, std::string_view message);
    void Compound();
    void IfStatement();
    void RepeatStatement();
    void WhileStatement();
    void ForStatement();
    void GotoStatement();
    void NameStatement();
    void RequireKeyword(std::string_view keyword, std::string_view message);

    AnsiString Expression();
    void SimpleExpression();
    void Term();
    void Factor();
    void Constant();

    void ResolveLabels();

    const TfrParser& FParser;
    // The source with its comments, needed again when an error position is turned into a line and
    // column. It is a view, so the caller's string must outlive the compiler.
    std::string_view FSource;
    AnsiString FText;
    std::vector<std::size_t> FOrigin;  // original position of each character of FText
    std::size_t FPos = 0;
    std::vector<AnsiString> FLines;
    // Label text including its colon, and the index of the line that will be emitted next after
    // it.
    std::vector<std::pair<AnsiString, std::size_t>> FLabels;
    std::vector<std::pair<std::size_t, std::size_t>> FGotos;  // coded line, position of the label
    std::size_t FNesting = 0;  // statements and factors being compiled inside one another
};

// Statements and factors are compiled by recursion; a script nesting them deeper than this
// ("- - - ... x", "begin begin ...") is refused instead of exhausting the stack.
constexpr std::size_t kMaxScriptNesting = 200;

// Holds one nesting level for as long as the object lives, so early returns and thrown errors both
// give the level back.
class CompilerNesting
{
public:
    CompilerNesting(std::size_t& nesting, std::size_t position) : FNesting(nesting)
    {
        if (++FNesting > kMaxScriptNesting) {
            // The destructor does not run for an object whose constructor throws, so the count has
            // to be taken back here.
            --FNesting;
            throw CompileError{"Сценарий вложен слишком глубоко"_cp, position};
        }
    }
    ~CompilerNesting() { --FNesting; }
    CompilerNesting(const CompilerNesting&) = delete;
    CompilerNesting& operator=(const CompilerNesting&) = delete;

private:
    std::size_t& FNesting;
};

void ScriptCompiler::StripComments(std::string_view source)
{
    std::size_t i = 0;
    auto keep = [&](char c, std::size_t origin) {
        FText.push_back(c);
        FOrigin.push_back(origin);
    };
    while (i < source.size()) {
        const char c = source[i];
        // Quoted text is copied unchanged so that "{" or "//" inside a string does not start a
        // comment. A string with no closing quote stops at the end of its line. A doubled quote is
        // simply copied as two adjacent strings.
        if (c == '\'') {
            do {
                keep(source[i], i);
                ++i;
            } while (i < source.size() && source[i] != '\'' && source[i] != '\r');
            if (i < source.size() && source[i] == '\'') {
                keep('\'', i);
                ++i;
            }
            continue;
        }
        if (c == '{') {
            const std::size_t close = source.find('}', i);
            // A comment leaves one blank behind, so "a{x}b" becomes "a b" and not the single name
            // "ab". A brace that is never closed swallows the rest of the source.
            keep(' ', i);
            i = close == std::string_view::npos ? source.size() : close + 1;
            continue;
        }
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            const std::size_t eol = source.find('\r', i);
            keep(' ', i);
            // Continues at the carriage return itself, so the line break after the comment is
            // kept.
            i = eol == std::string_view::npos ? source.size() : eol;
            continue;
        }
        keep(c, i);
        ++i;
    }
    // One extra entry, so that a position just past the last character also has an origin.
    FOrigin.push_back(source.size());
}

std::size_t ScriptCompiler::OriginalPosition(std::size_t position) const
{
    // An error at the end of the text points just after its last word, not at a later line.
    if (position >= FText.size())
        while (position > 0 && (FText[position - 1] == ' ' || FText[position - 1] == '\r' ||
                                FText[position - 1] == '\n'))
            --position;
    return FOrigin[std::min(position, FOrigin.size() - 1)];
}

void ScriptCompiler::SkipBlanks()
{
    while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\r' || FText[FPos] == '\n'))
        ++FPos;
}

// Expects the keyword in upper case and matches the text in any case. Blanks are skipped even when
// the answer is false, so callers find FPos on the next visible character.
bool ScriptCompiler::AtKeyword(std::string_view keyword)
{
    SkipBlanks();
    if (FText.size() - FPos < keyword.size())
        return false;
    if (UpperCase(std::string_view(FText).substr(FPos, keyword.size())) != keyword)
        return false;
    const std::size_t after = FPos + keyword.size();
    return after >= FText.size() || !IsNameChar(FText[after]);
}

bool ScriptCompiler::TakeKeyword(std::string_view keyword)
{
    if (!AtKeyword(keyword))
        return false;
    FPos += keyword.size();
    return true;
}

bool ScriptCompiler::AtText(std::string_view text)
{
    SkipBlanks();
    return std::string_view(FText).substr(FPos, text.size()) == text;
}

// Returns an empty string, with the cursor past the blanks, when no letter stands there; digits
// and dots are accepted only after the first letter.
AnsiString ScriptCompiler::ReadName()
{
    SkipBlanks();
    const std::size_t start = FPos;
    if (FPos < FText.size() && IsLetter(FText[FPos]))
        while (FPos < FText.size() && IsNameChar(FText[FPos]))
            ++FPos;
    return FText.substr(start, FPos - start);
}

std::size_t ScriptCompiler::Emit(AnsiString line)
{
    // Jumps may also point one past the last line. With at most 65535 lines that target is 65535,
    // which still fits the two bytes SetTarget writes.
    if (FLines.size() >= kMaxScriptLines)
        Fail("Script has too many lines", FPos);
    FLines.push_back(std::move(line));
    return FLines.size() - 1;
}

// Gives a line of the kind, two blanks for the target and then the condition, which therefore
// starts at character 3. Callers fill in the target once they know it; they keep the returned
// index and not a reference, because FLines may reallocate as it grows.
std::size_t ScriptCompiler::EmitJump(char kind, std::string_view condition)
{
    AnsiString line(1, kind);
    line += "  ";
    line += condition;
    return Emit(std::move(line));
}

void ScriptCompiler::RequireKeyword(std::string_view keyword, std::string_view message)
{
    SkipBlanks();
    if (!TakeKeyword(keyword))
        Fail(message, FPos);
}

void ScriptCompiler::Statement()
{
    SkipBlanks();
    const CompilerNesting nesting(FNesting, FPos);
    // An empty statement is allowed and emits nothing. The closing word is left in place for the
    // caller, which is how "begin x; end" gets past its last semicolon.
    if (FPos >= FText.size() || AtKeyword("END") || AtKeyword("UNTIL") || AtKeyword("ELSE"))
        return;
    if (TakeKeyword("BEGIN"))
        return Compound();
    if (TakeKeyword("IF"))
        return IfStatement();
    if (TakeKeyword("REPEAT"))
        return RepeatStatement();
    if (TakeKeyword("WHILE"))
        return WhileStatement();
    if (TakeKeyword("FOR"))
        return ForStatement();
    if (TakeKeyword("GOTO"))
        return GotoStatement();
    if (IsDigit(FText[FPos])) {
        std::size_t end = FPos;
        while (end < FText.size() && IsDigit(FText[end]))
            ++end;
        // "10:" is a label, while "10:=" is not. The label takes the index of the next line to be
        // emitted, and the statement after it is compiled as if the label were not there.
        if (end < FText.size() && FText[end] == ':' && (end + 1 >= FText.size() || FText[end + 1] != '=')) {
            if (FLabels.size() >= kMaxScriptLabels)
                Fail("Too many labels", FPos);
            FLabels.emplace_back(FText.substr(FPos, end + 1 - FPos), FLines.size());
            FPos = end + 1;
            return Statement();
        }
    }
    if (IsLetter(FText[FPos]))
        return NameStatement();
    const AnsiString expression = Expression();
    Emit(AnsiString(1, kScriptEvaluate) + expression);
}

void ScriptCompiler::StatementSequence(std::string_view closing, std::string_view message)
{
    for (;;) {
        Statement();
        SkipBlanks();
        if (AtText(";")) {
            ++FPos;
            continue;
        }
        if (TakeKeyword(closing))
            return;
        Fail(message, FPos);
    }
}

void ScriptCompiler::Compound()
{
    StatementSequence("END", "Need \";\" or \"end\" here");
}

void ScriptCompiler::IfStatement()
{
    const AnsiString condition = Expression();
    const std::size_t conditional = EmitJump(kScriptConditionalJump, condition);
    RequireKeyword("THEN", "Need \"then\" here");
    Statement();
    if (TakeKeyword("ELSE")) {
        const std::size_t jump = EmitJump(kScriptJump);
        SetTarget(FLines[conditional], FLines.size());
        Statement();
        SetTarget(FLines[jump], FLines.size());
    } else {
        SetTarget(FLines[conditional], FLines.size());
    }
}

// A zero condition jumps back to the first line of the body; otherwise execution falls through.
// The body thus runs at least once.
void ScriptCompiler::RepeatStatement()
{
    const std::size_t first = FLines.size();
    StatementSequence("UNTIL", "Need \";\" or \"until\" here");
    const AnsiString condition = Expression();
    SetTarget(FLines[EmitJump(kScriptConditionalJump, condition)], first);
}

void ScriptCompiler::WhileStatement()
{
    const AnsiString condition = Expression();
    const std::size_t conditional = EmitJump(kScriptConditionalJump, condition);
    RequireKeyword("DO", "Need \"do\" here");
    Statement();
    SetTarget(FLines[EmitJump(kScriptJump)], conditional);
    SetTarget(FLines[conditional], FLines.size());
}

void ScriptCompiler::ForStatement()
{
    const AnsiString name = ReadName();
    if (name.empty() || !AtText(":="))
        Fail("Need \":=\" here", FPos);
    FPos += 2;
    const AnsiString from = Expression();
    RequireKeyword("TO", "Need \"to\" here");
    const AnsiString to = Expression();
    RequireKeyword("DO", "Need \"do\" here");
    Emit(name + " " + from);
    const std::size_t conditional = EmitJump(kScriptConditionalJump, name + "<=" + to);
    Statement();
    Emit(name + " " + name + "+1");
    SetTarget(FLines[EmitJump(kScriptJump)], conditional);
    SetTarget(FLines[conditional], FLines.size());
}

void ScriptCompiler::GotoStatement()
{
    SkipBlanks();
    const std::size_t start = FPos;
    while (FPos < FText.size() && FText[FPos] != ' ' && FText[FPos] != '\r' && FText[FPos] != ';')
        ++FPos;
    const AnsiString label = FText.substr(start, FPos - start);
    if (label.empty() || label.find_first_not_of("0123456789") != AnsiString::npos)
        Fail("\"goto\" label must be a number", start);
    // The line holds the label's digits for now, since the label may be defined further on;
    // ResolveLabels swaps them for a target. The start position is kept so that an undefined label
    // is reported at its goto.
    FGotos.emplace_back(Emit(AnsiString(1, kScriptJump) + label), start);
}

void ScriptCompiler::NameStatement()
{
    const std::size_t start = FPos;
    const AnsiString name = ReadName();
    AnsiString index;
    if (FPos < FText.size() && FText[FPos] == '[') {
        std::size_t end = 0;
        index = GetBrackets(FText, FPos, end);
        if (end >= FText.size() || FText[end] != ']')
            Fail("Need \"]\" here", FPos);
        FPos = end + 1;
    }
    if (AtText(":=")) {
        FPos += 2;
        const AnsiString expression = Expression();
        if (index.empty())
            Emit(name + " " + expression);
        else
            Emit(AnsiString(1, kScriptEvaluate) + "SETARRAY(" + name + ", " + index + ", " + expression + ")");
        return;
    }
    if (index.empty() && (AtEnd() || AtText(";") || AtKeyword("END") || AtKeyword("ELSE") || AtKeyword("UNTIL"))) {
        // A name standing alone is a call without arguments. It gets a dummy 0, because the
        // expression syntax does not accept empty parentheses.
        Emit(AnsiString(1, kScriptEvaluate) + name + "(0)");
        return;
    }
    if (index.empty() && AtText("(")) {
        // Goes back to the name so that Expression reads the whole call, arguments included.
        FPos = start;
        Emit(AnsiString(1, kScriptEvaluate) + Expression());
        return;
    }
    Fail("Need \":=\" here", FPos);
}

AnsiString ScriptCompiler::Expression()
{
    SkipBlanks();
    const std::size_t start = FPos;
    SimpleExpression();
    // The two-character relations come first: trying "<" before "<=" would leave the "=" behind.
    // Only one relation is taken, and it binds loosest, so "a=1 and b=2" stops at the second "="
    // and has to be written "(a=1) and (b=2)".
    for (std::string_view relation : {">=", "<=", "<>", "<", "=", ">"}) {
        if (AtText(relation)) {
            FPos += relation.size();
            SimpleExpression();
            break;
        }
    }
    return Trim(std::string_view(FText).substr(start, FPos - start));
}

void ScriptCompiler::SimpleExpression()
{
    Term();
    for (;;) {
        if (AtText("+") || AtText("-"))
            ++FPos;
        else if (!TakeKeyword("OR"))
            return;
        Term();
    }
}

void ScriptCompiler::Term()
{
    Factor();
    for (;;) {
        if (AtText("*") || AtText("/"))
            ++FPos;
        else if (!TakeKeyword("AND") && !TakeKeyword("MOD"))
            return;
        Factor();
    }
}

void ScriptCompiler::Factor()
{
    SkipBlanks();
    const CompilerNesting nesting(FNesting, FPos);
    if (FPos >= FText.size())
        Fail(SNeedExpression, FPos);
    const char c = FText[FPos];
    if (c == '(') {
        ++FPos;
        Expression();
        if (!AtText(")"))
            Fail("Need \")\" here", FPos);
        ++FPos;
        return;
    }
    if (c == '[') {
        std::size_t end = 0;
        // Bracketed text is passed over whole; what stands inside is not checked by this compiler.
        GetBrackets(FText, FPos, end);
        if (end >= FText.size() || FText[end] != ']')
            Fail("Need \"]\" here", FPos);
        FPos = end + 1;
        return;
    }
    if (c == '+' || c == '-') {
        ++FPos;
        // Takes a whole expression after the sign, as NOT does below. This settles only how far
        // the text reaches; the priority of the operators is left to ToPostfix.
        Expression();
        return;
    }
    if (TakeKeyword("NOT")) {
        Expression();
        return;
    }
    if (c == '\'' || IsDigit(c))
        return Constant();
    if (!IsLetter(c))
        Fail(SNeedExpression, FPos);
    ReadName();
    if (FPos < FText.size() && FText[FPos] == '[') {
        std::size_t end = 0;
        GetBrackets(FText, FPos, end);
        if (end >= FText.size() || FText[end] != ']')
            Fail("Need \"]\" here", FPos);
        FPos = end + 1;
    }
    if (AtText("(")) {
        // At least one argument is required: for "f()" Expression meets ")" and fails with the
        // message for a missing expression.
        ++FPos;
        for (;;) {
            Expression();
            if (AtText(",")) {
                ++FPos;
                continue;
            }
            if (AtText(")")) {
                ++FPos;
                return;
            }
            Fail("Need \",\" or \")\" here", FPos);
        }
    }
}

void ScriptCompiler::Constant()
{
    const std::size_t start = FPos;
    if (FText[FPos] == '\'') {
        for (++FPos; FPos < FText.size(); ++FPos) {
            if (FText[FPos] != '\'')
                continue;
            // A doubled quote stands for a quote inside the string, so 'it''s' is one constant.
            if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                ++FPos;
                continue;
            }
            ++FPos;
            return;
        }
        Fail("Unterminated string", start);
    }
    while (FPos < FText.size() && IsDigit(FText[FPos]))
        ++FPos;
    // The dot is taken only when a digit follows it: "1.5" is read whole, but "1." leaves the dot
    // for the caller.
    if (FPos + 1 < FText.size() && FText[FPos] == '.' && IsDigit(FText[FPos + 1])) {
        ++FPos;
        while (FPos < FText.size() && IsDigit(FText[FPos]))
            ++FPos;
    }
}

// Runs after all statements, when forward labels are known as well. Labels are compared as text,
// so "010" does not match "10", and of two equal labels the first one wins. A label at the very
// end of the script targets one past the last line, which ends the run.
void ScriptCompiler::ResolveLabels()
{
    for (const auto& [line, position] : FGotos) {
        const AnsiString label = FLines[line].substr(1) + ":";
        auto it = std::find_if(FLabels.begin(), FLabels.end(), [&](const auto& l) { return l.first == label; });
        if (it == FLabels.end())
            Fail("\"goto\" label " + FLines[line].substr(1) + " is not defined", position);
        FLines[line] = AnsiString(1, kScriptJump) + "  ";
        SetTarget(FLines[line], it->second);
    }
}

std::vector<AnsiString> ScriptCompiler::Compile(AnsiString& error)
{
    try {
        // The limit applies to the text after StripComments, where each comment counts as one
        // blank.
        if (FText.size() > kMaxScriptText)
            Fail("Script is longer than 32000 characters", 0);
        Statement();
        ResolveLabels();
        for (AnsiString& line : FLines) {
            if (line[0] == kScriptConditionalJump)
                line = line.substr(0, 3) + FParser.ToPostfix(line.substr(3));
            else if (line[0] == kScriptEvaluate)
                line = line.substr(0, 1) + FParser.ToPostfix(line.substr(1));
            else if (line[0] != kScriptJump) {
                // Neither a jump nor an evaluation, so an assignment: a name, one blank and the
                // expression. Names hold no blanks, so the first one is the separator, and they
                // start with a letter, so they cannot be confused with the kind characters 1 to 3.
                const std::size_t blank = line.find(' ');
                line = line.substr(0, blank + 1) + FParser.ToPostfix(line.substr(blank + 1));
            }
        }
    } catch (const CompileError& e) {
        const std::size_t origin = OriginalPosition(e.Position);
        Integer line = 1;
        Integer column = 1;
        for (std::size_t i = 0; i < origin && i < FSource.size(); ++i) {
            if (FSource[i] == '\r') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = "Line " + IntToStr(line) + "/" + IntToStr(column) + ": " + e.Message;
    } catch (const EParserError& e) {
        // The parser's exception is used without a position, so the start of the script is named.
        error = "Line 1/1: " + e.Message();
    }
    return std::move(FLines);
}
}

TfrInterpretator::TfrInterpretator()
{
    // The parser calls back through the virtual methods, so a derived class answers names and
    // functions just by overriding them.
    FParser.OnGetValue = [this](const AnsiString& name, Variant& value) { GetValue(name, value); };
    FParser.OnFunction = [this](const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                                Variant& value) { DoFunction(name, p1, p2, p3, value); };
}

void TfrInterpretator::GetValue(const AnsiString&, Variant&) {}
void TfrInterpretator::SetValue(const AnsiString&, const Variant&) {}
void TfrInterpretator::DoFunction(const AnsiString&, const Variant&, const Variant&, const Variant&, Variant&) {}

void TfrInterpretator::PrepareScript(const TStrings& memo, TStrings& script, TStrings& errors)
{
    // Both outputs are cleared before memo is read, so memo must be a different object from script
    // and errors. A blank memo leaves both empty, which is not an error.
    script.Clear();
    errors.Clear();
    AnsiString source;
    for (Integer i = 0; i < memo.Count(); ++i) {
        source += memo[i];
        source += '\r';
    }
    // The compiler skips only blanks and line ends, so tabs are replaced first; the same happens
    // to tabs inside quoted strings.
    for (char& c : source)
        if (c == '\t')
            c = ' ';
    if (Trim(source).empty())
        return;
    ScriptCompiler compiler(source, FParser);
    AnsiString error;
    for (AnsiString& line : compiler.Compile(error))
        script.Add(line);
    if (!error.empty())
        errors.Add(error);
}

void TfrInterpretator::DoScript(const TStrings& script)
{
    const std::size_t count = std::size_t(script.Count());
    std::size_t index = 0;
    std::size_t steps = 0;
    while (index < count) {
        // Each pass counts, empty lines and jumps included, so a loop whose body does nothing is
        // stopped too.
        if (++steps > MaxSteps)
            throw EParserError("Сценарий отчёта выполняется без конца"_cp);
        const AnsiString line = script[Integer(index)];
        if (line.empty()) {
            ++index;
            continue;
        }
        switch (line[0]) {
        case kScriptConditionalJump: {
            Variant value;
            FParser.CalcPostfix(ScriptLineExpression(line), value);
            // Zero means false and takes the jump. A target equal to count leaves the loop and
            // ends the script normally.
            index = value == Variant(0) ? TargetOf(line) : index + 1;
            break;
        }
        case kScriptJump:
            index = line.size() >= 3 ? TargetOf(line) : count;
            break;
        case kScriptEvaluate: {
            // Ends the run without handing the line to the parser. NameStatement writes a bare
            // "exit" as exit(0), the spelling compared here.
            if (UpperCase(Trim(line.substr(1))) == "EXIT(0)")
                return;
            Variant value;
            FParser.CalcPostfix(ScriptLineExpression(line), value);
            ++index;
            break;
        }
        default: {
            const std::size_t blank = line.find(' ');
            Variant value;
            FParser.CalcPostfix(ScriptLineExpression(line), value);
            SetValue(line.substr(0, blank), value);
            ++index;
            break;
        }
        }
    }
}

// Must follow the layouts that Compile writes. The result is a view into coded, so the caller has
// to keep that string alive while using it.
std::string_view ScriptLineExpression(std::string_view coded)
{
    if (coded.empty())
        return {};
    switch (coded[0]) {
    case kScriptConditionalJump: return coded.size() > 3 ? coded.substr(3) : std::string_view();
    case kScriptJump: return {};
    case kScriptEvaluate: return coded.substr(1);
    default: {
        const std::size_t blank = coded.find(' ');
        return blank == std::string_view::npos ? std::string_view() : coded.substr(blank + 1);
    }
    }
}
