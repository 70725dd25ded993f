/*
 * Turns form description text into a FormObject tree and prints such a tree back as text. Parser
 * is a recursive descent with one token of lookahead: it looks at the Lexer's current token,
 * decides, and calls Next to move on, so a parse method starts on its first token and ends just
 * past its last. The Lexer keeps the position and the line count, and its Fail raises the parse
 * errors. The Append functions walk the tree in the same recursive way, passing an indent level of
 * two spaces each. FormFloatText supplies the printer's float text.
 */
#include "platform/classes/form_text.h"

#include "platform/classes/classes_errors.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/rtl_strings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Returns 0 to 15, or -1 for any other character. The negative result doubles as the stop test of
// the digit loops.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
// Ignores case for ASCII letters only, by adding 32 to 'A'..'Z' ('E' 69 becomes 'e' 101). Other
// bytes must match exactly, and no locale is involved.
bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

enum class Token
{
    End,
    Ident,    // letters, digits, '_' and inner dots
    Integer,
    Float,
    String,
    Symbol,   // one character: = : [ ] ( ) < > { } , +
};

// Splits the text into tokens, counting lines. Binary blocks are read by the parser directly
// from the text, because hex digits would otherwise read as numbers and names.
class Lexer
{
public:
    // Reads the first token at once, so Kind() is valid as soon as the lexer exists; the member
    // initializers below have run by then. Only a view is kept: the text must outlive the lexer.
    explicit Lexer(std::string_view text) : FText(text) { Next(); }

    Token Kind() const { return FKind; }
    // Refers to the buffer that Next() clears, so a caller that moves on must copy the text first.
    const AnsiString& Text() const { return FToken; }
    // The two numbers are meaningful only for the matching Kind: Next resets the suffix but leaves
    // them as an earlier token set them.
    Int64 IntValue() const { return FInt; }
    Extended FloatValue() const { return FFloat; }
    char FloatSuffix() const { return FSuffix; }
    Integer Line() const { return FTokenLine; }
    bool IsSymbol(char c) const { return FKind == Token::Symbol && FToken[0] == c; }
    bool IsWord(std::string_view word) const { return FKind == Token::Ident && SameWord(FToken, word); }

    // Reports the line where the current token began, not where scanning stopped. Next sets
    // FTokenLine before it reads a token, so a failure in the middle of one names that line too; a
    // bad digit deep inside a {hex} block is reported at its '{'.
    [[noreturn]] void Fail(std::string_view what) const
    {
        throw EParserError(FormatMessage(SParseError, {what, std::to_string(FTokenLine)}));
    }

    // Skips blanks, then picks the kind of token by its first character. At the end of the text it
    // yields End, and keeps yielding it however often it is called.
    void Next()
    {
        SkipBlank();
        FTokenLine = FLine;
        FToken.clear();
        FSuffix = 0;
        if (FPos >= FText.size()) {
            FKind = Token::End;
            return;
        }
        const char c = FText[FPos];
        if (IsIdentStart(c)) {
            // A dot joins the name only when a letter or '_' follows, so Font.Name is one token. A
            // dot before a digit or a blank ends the name and is then refused as an invalid
            // character.
            while (FPos < FText.size() &&
                   (IsIdentChar(FText[FPos]) ||
                    (FText[FPos] == '.' && FPos + 1 < FText.size() && IsIdentStart(FText[FPos + 1]))))
                FToken += FText[FPos++];
            FKind = Token::Ident;
        } else if (c == '\'' || c == '#') {
            ReadString();
        } else if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && FPos + 1 < FText.size() &&
                                              (IsDigit(FText[FPos + 1]) || FText[FPos + 1] == '$'))) {
            // A sign belongs to the number only when a digit or '$' comes right after it. That is
            // why a '+' between two strings still reaches the symbol test below, while a lone '-'
            // is refused.
            ReadNumber();
        } else if (std::string_view("=:[](){}<>,+").find(c) != std::string_view::npos) {
            FToken = AnsiString(1, c);
            ++FPos;
            FKind = Token::Symbol;
        } else {
            Fail("Invalid character");
        }
    }

    // The bytes of a {hex} block; the current token is the '{'. Leaves the lexer after the '}'.
    AnsiString ReadBinary()
    {
        // Works on raw characters from FPos, which Next has already moved past the '{'. Two digits
        // make a byte, with high holding the first of them, or -1 between bytes: 0A1B gives the
        // bytes 10 and 27. Blanks may fall anywhere, even between the two digits.
        AnsiString bytes;
        int high = -1;
        for (;;) {
            if (FPos >= FText.size())
                Fail("Unterminated binary value");
            const char c = FText[FPos++];
            if (c == '}')
                break;
            if (c == '\n') {
                // SkipBlank does not see these newlines; if they were not counted here, later line
                // numbers would be too low.
                ++FLine;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r')
                continue;
            const int digit = HexDigit(c);
            if (digit < 0)
                Fail("Invalid binary value");
            if (high < 0) {
                high = digit;
            } else {
                bytes += char(high * 16 + digit);
                high = -1;
            }
        }
        // An odd number of digits leaves half a byte over.
        if (high >= 0)
            Fail("Invalid binary value");
        Next();
        return bytes;
    }

private:
    // Apart from ReadBinary, the one place where FLine moves: a quoted part may not cross a line
    // end, so no other token can contain one. A "\r\n" pair counts once, for its '\n'.
    void SkipBlank()
    {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\n') {
                ++FLine;
                ++FPos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++FPos;
            } else {
                break;
            }
        }
    }

    // Joins quoted parts and #code characters that touch each other into one token: 'A'#13#10'B'
    // is four pieces and gives four bytes. A blank ends the token, which is what separates the
    // items of a list.
    void ReadString()
    {
        FKind = Token::String;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\'') {
                ++FPos;
                // The part is gathered whole before conversion, because one character can take
                // several UTF-8 bytes that mean nothing one at a time.
                std::string utf8;
                for (;;) {
                    if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
                        Fail("Unterminated string");
                    const char d = FText[FPos++];
                    if (d == '\'') {
                        // Two quotes in a row stand for one, so 'it''s' gives it's; a single quote
                        // closes the part.
                        if (FPos < FText.size() && FText[FPos] == '\'') {
                            utf8 += '\'';
                            ++FPos;
                            continue;
                        }
                        break;
                    }
                    utf8 += d;
                }
                FToken += Utf8ToCp1251(utf8);
            } else if (c == '#') {
                ++FPos;
                UInt64 code = 0;
                bool any = false;
                if (FPos < FText.size() && FText[FPos] == '$') {
                    ++FPos;
                    while (FPos < FText.size() && HexDigit(FText[FPos]) >= 0) {
                        code = code * 16 + UInt64(HexDigit(FText[FPos++]));
                        any = true;
                        // Tested after each digit, so code cannot wrap around however many digits
                        // follow.
                        if (code > 0x10FFFF)
                            Fail("Invalid character code");
                    }
                } else {
                    while (FPos < FText.size() && IsDigit(FText[FPos])) {
                        code = code * 10 + UInt64(FText[FPos++] - '0');
                        any = true;
                        if (code > 0x10FFFF)
                            Fail("Invalid character code");
                    }
                }
                if (!any)
                    Fail("Invalid character code");
                // Code 1054 (U+041E) becomes the byte 0xCE; a negative result means that there is
                // no such byte.
                const int byte = CodePointToCp1251(char32_t(code));
                FToken += byte >= 0 ? char(byte) : '?';
            } else {
                break;
            }
        }
    }

    // Relies on Next having seen a digit or '$', directly or after a sign, so the characters read
    // before the first bounds check exist. Hexadecimal comes first and gives an Integer; a decimal
    // number becomes a Float once it has a fraction or an exponent.
    void ReadNumber()
    {
        const std::size_t start = FPos;
        bool negative = false;
        if (FText[FPos] == '-' || FText[FPos] == '+')
            negative = FText[FPos++] == '-';
        if (FText[FPos] == '$') {
            ++FPos;
            UInt64 value = 0;
            int digits = 0;
            while (FPos < FText.size() && HexDigit(FText[FPos]) >= 0) {
                // Sixteen digits fill 64 bits, so a seventeenth is refused, even after leading
                // zeros. The digits are taken as a bit pattern: $FFFFFFFFFFFFFFFF gives -1.
                if (++digits > 16)
                    Fail("Integer out of range");
                value = value * 16 + UInt64(HexDigit(FText[FPos++]));
            }
            if (digits == 0)
                Fail("Invalid number");
            // Subtracting in unsigned arithmetic avoids signed overflow: -$10 is 0 - 16, which
            // converts to -16.
            FInt = negative ? Int64(0 - value) : Int64(value);
            FKind = Token::Integer;
            return;
        }
        while (FPos < FText.size() && IsDigit(FText[FPos]))
            ++FPos;
        bool isFloat = false;
        if (FPos + 1 < FText.size() && FText[FPos] == '.' && IsDigit(FText[FPos + 1])) {
            isFloat = true;
            ++FPos;
            while (FPos < FText.size() && IsDigit(FText[FPos]))
                ++FPos;
        }
        // The exponent is tried with a separate index and accepted only when a digit follows. For
        // 1E+ FPos stays on the 'E', and the last check of this method refuses the number.
        if (FPos < FText.size() && (FText[FPos] == 'E' || FText[FPos] == 'e')) {
            std::size_t p = FPos + 1;
            if (p < FText.size() && (FText[p] == '+' || FText[p] == '-'))
                ++p;
            if (p < FText.size() && IsDigit(FText[p])) {
                isFloat = true;
                FPos = p;
                while (FPos < FText.size() && IsDigit(FText[FPos]))
                    ++FPos;
            }
        }
        // strtold and strtoll need a terminating zero, which a string_view does not promise. The
        // copy includes the sign.
        const std::string number(FText.substr(start, FPos - start));
        if (isFloat) {
            errno = 0;
            FFloat = std::strtold(number.c_str(), nullptr);
            // ERANGE can also be set for a number too small to hold. Only overflow to infinity is
            // an error here; a tiny value is kept as strtold returned it.
            if (errno == ERANGE && std::isinf(FFloat))
                Fail("Invalid floating point value");
            FKind = Token::Float;
            // The letter counts only when no further name character follows: 1.5s takes 's', while
            // 1.5sec takes no suffix and fails in the check at the end. The OR with 0x20 makes the
            // letter lower case. Integers take no suffix, so 5s is refused.
            if (FPos < FText.size() && std::string_view("sScCdD").find(FText[FPos]) != std::string_view::npos &&
                !(FPos + 1 < FText.size() && IsIdentChar(FText[FPos + 1])))
                FSuffix = char(FText[FPos++] | 0x20);
        } else {
            errno = 0;
            char* end = nullptr;
            const long long value = std::strtoll(number.c_str(), &end, 10);
            if (errno == ERANGE)
                Fail("Integer out of range");
            FInt = value;
            FKind = Token::Integer;
        }
        if (FPos < FText.size() && IsIdentChar(FText[FPos]))
            Fail("Invalid number");
    }

    std::string_view FText;
    std::size_t FPos = 0;
    Integer FLine = 1;
    Integer FTokenLine = 1;
    Token FKind = Token::End;
    AnsiString FToken;
    Int64 FInt = 0;
    Extended FFloat = 0;
    char FSuffix = 0;
};

// Holds nothing but the lexer: nodes are returned by value and the depth travels as an argument.
// Errors leave by exception, so a half-built tree never reaches the caller.
class Parser
{
public:
    explicit Parser(std::string_view text) : FLex(text) {}

    FormObject ParseRoot()
    {
        FormObject root = ParseObject(0);
        if (FLex.Kind() != Token::End)
            FLex.Fail("End of file expected");
        return root;
    }

private:
    // Depth counts objects and values together. The root is at 0 and 200 is the last depth
    // accepted. A child object or a property value is one deeper than its object, and each
    // collection costs two levels: a collection directly in the root is at 1, a value in one of
    // its items at 3.
    FormObject ParseObject(int depth)
    {
        if (depth > kMaxFormNesting)
            FLex.Fail("Nesting too deep");
        FormObject object;
        object.Line = FLex.Line();
        if (FLex.IsWord("object"))
            object.Type = FormObject::Kind::Object;
        else if (FLex.IsWord("inherited"))
            object.Type = FormObject::Kind::Inherited;
        else if (FLex.IsWord("inline"))
            object.Type = FormObject::Kind::Inline;
        else
            FLex.Fail("'object' expected");
        FLex.Next();
        // Whether this is the name or the class shows only at the next token. Before ':' it is the
        // name, as in fmMain: TfmMain; otherwise it is the class and Name stays empty.
        AnsiString first = ExpectIdent("Identifier expected");
        if (FLex.IsSymbol(':')) {
            FLex.Next();
            object.Name = first;
            object.ClassName = ExpectIdent("Class name expected");
        } else {
            object.ClassName = first;
        }
        if (FLex.IsSymbol('[')) {
            FLex.Next();
            // Negative positions are refused, which keeps -1 free to mean that none was given.
            if (FLex.Kind() != Token::Integer || FLex.IntValue() < 0 || FLex.IntValue() > 0x7FFFFFFF)
                FLex.Fail("Child position expected");
            object.ChildPos = Integer(FLex.IntValue());
            FLex.Next();
            ExpectSymbol(']');
        }
        // Properties and children may be mixed; each kind keeps its own order in its own vector.
        // The words end, object, inherited and inline are tested first, so none of them can be a
        // property name here, though a dotted name that begins with one can.
        for (;;) {
            if (FLex.IsWord("end")) {
                FLex.Next();
                return object;
            }
            if (FLex.IsWord("object") || FLex.IsWord("inherited") || FLex.IsWord("inline")) {
                object.Children.push_back(ParseObject(depth + 1));
                continue;
            }
            if (FLex.Kind() == Token::End)
                FLex.Fail("'end' expected");
            object.Properties.push_back(ParseProperty(depth));
        }
    }

    FormProperty ParseProperty(int depth)
    {
        FormProperty property;
        property.Line = FLex.Line();
        property.Name = ExpectIdent("Property name expected");
        ExpectSymbol('=');
        property.Value = ParseValue(depth + 1);
        return property;
    }

    // Simple values are settled by the token kind inside the switch. A symbol leaves it, and the
    // opening bracket then chooses between set, list, collection and binary.
    FormValue ParseValue(int depth)
    {
        if (depth > kMaxFormNesting)
            FLex.Fail("Nesting too deep");
        FormValue value;
        value.Line = FLex.Line();
        switch (FLex.Kind()) {
        case Token::Integer:
            value.Type = FormValue::Kind::Integer;
            value.Int = FLex.IntValue();
            FLex.Next();
            return value;
        case Token::Float:
            value.Type = FormValue::Kind::Float;
            value.Float = FLex.FloatValue();
            value.FloatSuffix = FLex.FloatSuffix();
            FLex.Next();
            return value;
        case Token::String:
            value.Type = FormValue::Kind::String;
            value.Text = FLex.Text();
            FLex.Next();
            // Text may be split with '+', over several lines if need be: 'ab' + 'cd' gives abcd.
            // Without the plus, a second string is a token of its own and so a second item in a
            // list.
            while (FLex.IsSymbol('+')) {
                FLex.Next();
                if (FLex.Kind() != Token::String)
                    FLex.Fail("String expected");
                value.Text += FLex.Text();
                FLex.Next();
            }
            return value;
        case Token::Ident:
            value.Type = FormValue::Kind::Ident;
            value.Text = FLex.Text();
            FLex.Next();
            return value;
        case Token::Symbol:
            break;
        case Token::End:
            FLex.Fail("Value expected");
        }
        if (FLex.IsSymbol('[')) {
            value.Type = FormValue::Kind::Set;
            FLex.Next();
            // An empty set [] is valid. After a comma a name is required, so [a,] fails.
            if (!FLex.IsSymbol(']')) {
                for (;;) {
                    value.Names.push_back(ExpectIdent("Identifier expected"));
                    if (FLex.IsSymbol(']'))
                        break;
                    ExpectSymbol(',');
                }
            }
            FLex.Next();
            return value;
        }
        if (FLex.IsSymbol('(')) {
            value.Type = FormValue::Kind::List;
            FLex.Next();
            // Items are separated by blanks alone and may be lists or collections themselves; a
            // comma is refused by ParseValue. The End test lets the message name the missing
            // bracket.
            while (!FLex.IsSymbol(')')) {
                if (FLex.Kind() == Token::End)
                    FLex.Fail("')' expected");
                value.Items.push_back(ParseValue(depth + 1));
            }
            FLex.Next();
            return value;
        }
        if (FLex.IsSymbol('<')) {
            value.Type = FormValue::Kind::Collection;
            FLex.Next();
            while (!FLex.IsSymbol('>')) {
                if (!FLex.IsWord("item"))
                    FLex.Fail("'item' expected");
                FormValue::CollectionItem item;
                item.Line = FLex.Line();
                FLex.Next();
                if (FLex.IsSymbol('[')) {
                    FLex.Next();
                    if (FLex.Kind() != Token::Integer)
                        FLex.Fail("Integer expected");
                    // An index outside this range is read and passed over, leaving Index at -1,
                    // whereas an object's position outside it is an error.
                    if (FLex.IntValue() >= 0 && FLex.IntValue() <= 0x7FFFFFFF)
                        item.Index = Integer(FLex.IntValue());
                    FLex.Next();
                    ExpectSymbol(']');
                }
                while (!FLex.IsWord("end")) {
                    if (FLex.Kind() == Token::End)
                        FLex.Fail("'end' expected");
                    item.Properties.push_back(ParseProperty(depth + 1));
                }
                FLex.Next();
                value.CollectionItems.push_back(std::move(item));
            }
            FLex.Next();
            return value;
        }
        if (FLex.IsSymbol('{')) {
            value.Type = FormValue::Kind::Binary;
            // Must be called while '{' is the current token. ReadBinary calls Next itself, so none
            // follows here.
            value.Text = FLex.ReadBinary();
            return value;
        }
        FLex.Fail("Invalid property value");
    }

    AnsiString ExpectIdent(std::string_view what)
    {
        if (FLex.Kind() != Token::Ident)
            FLex.Fail(what);
        AnsiString text = FLex.Text();
        FLex.Next();
        return text;
    }

    void ExpectSymbol(char c)
    {
        if (!FLex.IsSymbol(c))
            FLex.Fail(AnsiString("'") + c + "' expected");
        FLex.Next();
    }

    Lexer FLex;
};

// Writes printable ASCII in quotes and other bytes as #code, opening and closing the quotes as the
// kind changes: A, 13, B become 'A'#13'B', with no blanks, so that they read back as one string.
// Codes are Unicode, so byte 0xCE becomes #1054. An empty string needs its pair of quotes, or
// there would be no value to read.
void AppendString(AnsiString& out, std::string_view text)
{
    if (text.empty()) {
        out += "''";
        return;
    }
    bool quoted = false;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            if (!quoted) {
                out += '\'';
                quoted = true;
            }
            if (c == '\'')
                out += '\'';
            out += char(c);
        } else {
            if (quoted) {
                out += '\'';
                quoted = false;
            }
            out += '#';
            out += std::to_string(unsigned(Cp1251ToCodePoint(c)));
        }
    }
    if (quoted)
        out += '\'';
}

// Declared ahead because values and properties call each other through collection items.
void AppendValue(AnsiString& out, const FormValue& value, int indent);

void AppendProperties(AnsiString& out, const std::vector<FormProperty>& properties, int indent)
{
    for (const FormProperty& property : properties) {
        out.append(std::size_t(indent) * 2, ' ');
        out += property.Name;
        out += " = ";
        // The value gets one level more than the property's own line, for any lines it adds. With
        // indent 1 the name has 2 spaces, a collection's item 4, and the properties inside that
        // item 6.
        AppendValue(out, property.Value, indent + 1);
        out += '\n';
    }
}

void AppendValue(AnsiString& out, const FormValue& value, int indent)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    switch (value.Type) {
    case FormValue::Kind::Integer:
        out += std::to_string(value.Int);
        break;
    case FormValue::Kind::Float:
        out += FormFloatText(value.Float);
        if (value.FloatSuffix != 0)
            out += value.FloatSuffix;
        break;
    case FormValue::Kind::String:
        AppendString(out, value.Text);
        break;
    case FormValue::Kind::Ident:
        out += value.Text;
        break;
    case FormValue::Kind::Set:
        out += '[';
        for (std::size_t i = 0; i < value.Names.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += value.Names[i];
        }
        out += ']';
        break;
    case FormValue::Kind::List:
        out += '(';
        // Each item must start on a new line: 'a' and 'b' written side by side would read back as
        // the single string a'b.
        for (const FormValue& item : value.Items) {
            out += '\n';
            out.append(std::size_t(indent) * 2, ' ');
            AppendValue(out, item, indent + 1);
        }
        out += ')';
        break;
    case FormValue::Kind::Collection:
        out += '<';
        for (const FormValue::CollectionItem& item : value.CollectionItems) {
            out += '\n';
            out.append(std::size_t(indent) * 2, ' ');
            out += "item\n";
            AppendProperties(out, item.Properties, indent + 1);
            out.append(std::size_t(indent) * 2, ' ');
            out += "end";
        }
        out += '>';
        break;
    case FormValue::Kind::Binary:
        out += '{';
        for (std::size_t i = 0; i < value.Text.size(); ++i) {
            // Breaks the line before bytes 0, 32, 64 and so on: 40 bytes give a line of 64 hex
            // digits and one of 16. Empty data prints as {}.
            if (i % 32 == 0) {
                out += '\n';
                out.append(std::size_t(indent) * 2, ' ');
            }
            // Made unsigned first, since a negative char would shift to a negative index into
            // kHex. 0xCE gives 12 and 14, the letters C and E.
            const auto byte = static_cast<unsigned char>(value.Text[i]);
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        out += '}';
        break;
    }
}

void AppendObject(AnsiString& out, const FormObject& object, int indent)
{
    out.append(std::size_t(indent) * 2, ' ');
    out += object.Type == FormObject::Kind::Inherited ? "inherited "
           : object.Type == FormObject::Kind::Inline  ? "inline "
                                                      : "object ";
    if (!object.Name.empty()) {
        out += object.Name;
        out += ": ";
    }
    out += object.ClassName;
    if (object.ChildPos >= 0)
        out += " [" + std::to_string(object.ChildPos) + "]";
    out += '\n';
    // Properties come first even if the text that was parsed mixed them with children; the tree
    // does not record how they were interleaved.
    AppendProperties(out, object.Properties, indent + 1);
    for (const FormObject& child : object.Children)
        AppendObject(out, child, indent + 1);
    out.append(std::size_t(indent) * 2, ' ');
    out += "end\n";
}
}  // namespace

FormObject ParseFormDescription(std::string_view text)
{
    return Parser(text).ParseRoot();
}

AnsiString FormatFormDescription(const FormObject& object)
{
    AnsiString out;
    AppendObject(out, object, 0);
    return out;
}

AnsiString FormFloatText(Extended value)
{
    // The lexer has no number form for infinity or NaN; inf would come back as an identifier.
    if (!std::isfinite(value))
        throw EWriteError(SWriteError);
    char text[64];
    // Stops at the first precision that reads back equal; 21 digits are enough for an 80-bit long
    // double. 94 prints as 94 and gets its point below, giving 94.0, while 1e20 prints as 1e+20
    // and stays as it is.
    for (int precision = 15; precision <= 21; ++precision) {
        std::snprintf(text, sizeof text, "%.*Lg", precision, value);
        if (std::strtold(text, nullptr) == value)
            break;
    }
    AnsiString result = text;
    // Always show a point (or an exponent) so that the value reads back as a float.
    if (result.find_first_of(".eE") == AnsiString::npos)
        result += ".0";
    return result;
}
