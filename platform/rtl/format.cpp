/*
 * Expands a percent-style format string against a list of typed arguments and returns the finished
 * text. Format builds a short-lived Formatter, whose Run copies literal characters and hands each
 * specifier to Specifier, which reads the index, width and precision, converts one argument
 * according to its kind and pads the result. A single cursor, FNext, picks the arguments, so the
 * order in which the parts are read decides which argument each one gets. Malformed specifiers,
 * mismatched kinds and an exhausted list end in EConvertError, with no partial result.
 */
#include "platform/rtl/format.h"

#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/rtl_strings.h"

#include <cstdint>

// The amount is kept as its raw integer in IntValue. The separate kind stops Decimal and Hex from
// printing that integer as a plain number; Float rebuilds the amount from it with FromRaw.
FormatArg::FormatArg(const Currency& value) : Type(Kind::Currency), IntValue(value.Value)
{
}

namespace
{
// Width, precision and index come from the format itself (or from an argument for "*"); a value
// past this is a broken format, not a request for a huge text.
constexpr int kMaxWidth = 4096;

// Reports a failure the way every caller expects: the message names the whole format.
[[noreturn]] void RaiseInvalid(std::string_view format)
{
    // Relies on the message text containing %s. The format is spliced in by plain replacement, so
    // percent signs inside it are not interpreted again.
    AnsiString message(SInvalidFormat);
    message.replace(message.find("%s"), 2, format);
    throw EConvertError(message);
}

// Reached through NextArg when the cursor is past the list, either from too many specifiers or
// from too large an index: with two arguments, "%2:s" ends here.
[[noreturn]] void RaiseMissing(std::string_view format)
{
    AnsiString message(SArgumentMissing);
    message.replace(message.find("%s"), 2, format);
    throw EConvertError(message);
}

// Copies neither the settings, the format nor the arguments, so all three must outlive the object.
// Run does not rewind FNext, so one object serves one pass.
class Formatter
{
public:
    Formatter(const TFormatSettings& settings, std::string_view format, std::initializer_list<FormatArg> args)
        : FSettings(settings), FFormat(format), FArgs(args.begin()), FArgCount(args.size())
    {
    }

    AnsiString Run()
    {
        AnsiString out;
        out.reserve(FFormat.size() + 16);
        for (std::size_t i = 0; i < FFormat.size();) {
            const char c = FFormat[i];
            if (c != '%') {
                out += c;
                ++i;
                continue;
            }
            ++i;
            if (i < FFormat.size() && FFormat[i] == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Specifier returns the position after the type letter. A percent sign that ends the
            // format also gets here and is rejected by ReadCount.
            i = Specifier(i, out);
        }
        return out;
    }

private:
    const FormatArg& NextArg()
    {
        if (FNext >= FArgCount)
            RaiseMissing(FFormat);
        return FArgs[FNext++];
    }

    // A number or "*" at i; -1 when there is neither.
    int ReadCount(std::size_t& i, bool& leadingZero)
    {
        leadingZero = false;
        if (i >= FFormat.size())
            RaiseInvalid(FFormat);
        if (FFormat[i] == '*') {
            ++i;
            const FormatArg& arg = NextArg();
            if (arg.Type != FormatArg::Kind::Integer)
                RaiseInvalid(FFormat);
            // The range is checked before the cast, so a large value cannot wrap into a plausible
            // width: 4294967301 becomes 4097, which Specifier rejects, rather than 5. A negative
            // argument counts as no number given.
            return arg.IntValue < 0 ? -1 : arg.IntValue > kMaxWidth ? kMaxWidth + 1 : static_cast<int>(arg.IntValue);
        }
        if (FFormat[i] < '0' || FFormat[i] > '9')
            return -1;
        leadingZero = FFormat[i] == '0';
        int value = 0;
        // Digits past the limit are consumed but not added, which keeps value from overflowing:
        // 99999 stops at 9999, still above kMaxWidth.
        for (; i < FFormat.size() && FFormat[i] >= '0' && FFormat[i] <= '9'; ++i)
            if (value <= kMaxWidth)
                value = value * 10 + (FFormat[i] - '0');
        return value;
    }

    // Takes i just after the percent sign and appends one converted argument to out. The accepted
    // order is index and colon, minus sign, width, point and precision, type letter.
    std::size_t Specifier(std::size_t i, AnsiString& out)
    {
        bool zeroPad = false;
        bool leftAlign = false;
        // This number may be an index or a width; only a following colon tells which.
        int width = ReadCount(i, zeroPad);
        if (i < FFormat.size() && FFormat[i] == ':') {
            if (width < 0)
                RaiseInvalid(FFormat);
            // Indexes count from zero and move the shared cursor, so later specifiers continue
            // from there: "%1:s %s" takes arguments 1 and 2.
            FNext = static_cast<std::size_t>(width);
            ++i;
            width = -1;
        }
        if (width < 0) {
            if (i < FFormat.size() && FFormat[i] == '-') {
                leftAlign = true;
                ++i;
            }
            // Reading again also resets zeroPad, so the zero of the index in "%0:5d" does not turn
            // on zero padding.
            width = ReadCount(i, zeroPad);
        }
        int precision = -1;
        if (i < FFormat.size() && FFormat[i] == '.') {
            ++i;
            bool unused = false;
            precision = ReadCount(i, unused);
            // A point without a number means precision 0, as does a negative "*" argument.
            if (precision < 0)
                precision = 0;
        }
        if (width > kMaxWidth || precision > kMaxWidth)
            RaiseInvalid(FFormat);
        if (i >= FFormat.size())
            RaiseInvalid(FFormat);
        const char type = FFormat[i++];
        // The value is taken after any "*" arguments, so "%*.*f" uses width, precision and value
        // in that order.
        const FormatArg& arg = NextArg();

        AnsiString text;
        bool numeric = false;
        switch (type) {
        case 'd': case 'D':
            numeric = true;
            text = Decimal(arg, precision, /*asUnsigned=*/false);
            break;
        case 'u': case 'U':
            numeric = true;
            text = Decimal(arg, precision, /*asUnsigned=*/true);
            break;
        case 'x': case 'X':
            numeric = true;
            text = Hex(arg, precision);
            break;
        case 'e': case 'E':
            // Precision here counts significant digits, not decimals: "%.3e" of 1234.5 has the
            // mantissa 1.23.
            text = Float(arg, ffExponent, precision < 0 ? 15 : precision, 3);
            break;
        case 'f': case 'F':
            text = Float(arg, ffFixed, 18, precision < 0 ? 2 : precision);
            break;
        case 'g': case 'G':
            text = Float(arg, ffGeneral, precision < 0 ? 15 : precision, 0);
            break;
        case 'n': case 'N':
            text = Float(arg, ffNumber, 18, precision < 0 ? 2 : precision);
            break;
        case 'm': case 'M':
            text = Float(arg, ffCurrency, 18, precision < 0 ? FSettings.CurrencyDecimals : precision);
            break;
        case 's': case 'S':
            text = Text(arg);
            // For text, precision is a maximum length: "%.3s" of "abcdef" gives "abc".
            if (precision >= 0 && static_cast<std::size_t>(precision) < text.size())
                text.resize(static_cast<std::size_t>(precision));
            break;
        case 'c': case 'C':
            text = Char(arg);
            break;
        case 'p': case 'P':
            if (arg.Type != FormatArg::Kind::Pointer)
                RaiseInvalid(FFormat);
            text = IntToHex(static_cast<Int64>(reinterpret_cast<std::uintptr_t>(arg.PointerValue)), 8);
            break;
        default:
            RaiseInvalid(FFormat);
        }
        // A leading zero in the width pads with zeros only for d, u and x; other types get blanks.
        Pad(out, text, width, leftAlign, zeroPad && numeric);
        return i;
    }

    AnsiString Decimal(const FormatArg& arg, int precision, bool asUnsigned)
    {
        AnsiString digits;
        bool negative = false;
        if (arg.Type == FormatArg::Kind::Unsigned) {
            digits = UnsignedText(arg.UIntValue);
        } else if (arg.Type == FormatArg::Kind::Integer) {
            // A negative value shown as unsigned keeps its own size: -1 gives 4294967295, or
            // 18446744073709551615 when Wide is set.
            if (asUnsigned && arg.IntValue < 0)
                digits = UnsignedText(arg.Wide ? static_cast<UInt64>(arg.IntValue)
                                               : static_cast<std::uint32_t>(arg.IntValue));
            else {
                negative = arg.IntValue < 0;
                // The magnitude is computed in unsigned arithmetic because the lowest 64-bit value
                // has no positive signed counterpart.
                digits = UnsignedText(negative ? UInt64(0) - UInt64(arg.IntValue) : UInt64(arg.IntValue));
            }
        } else {
            RaiseInvalid(FFormat);
        }
        // Precision is a minimum digit count and excludes the sign: "%.5d" of -42 gives "-00042".
        if (precision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }

    AnsiString Hex(const FormatArg& arg, int precision)
    {
        UInt64 bits = 0;
        if (arg.Type == FormatArg::Kind::Unsigned)
            bits = arg.UIntValue;
        else if (arg.Type == FormatArg::Kind::Integer)
            bits = arg.Wide ? static_cast<UInt64>(arg.IntValue) : static_cast<std::uint32_t>(arg.IntValue);
        else
            RaiseInvalid(FFormat);
        return IntToHex(static_cast<Int64>(bits), precision < 0 ? 0 : precision);
    }

    AnsiString Float(const FormatArg& arg, TFloatFormat format, int precision, int digits)
    {
        if (arg.Type == FormatArg::Kind::Float)
            return FloatToStrF(arg.FloatValue, format, precision, digits, FSettings);
        // Only digits is passed on for a Currency; precision has no effect on this path.
        if (arg.Type == FormatArg::Kind::Currency)
            return CurrToStrF(Currency::FromRaw(arg.IntValue), format, digits, FSettings);
        RaiseInvalid(FFormat);
    }

    AnsiString Text(const FormatArg& arg)
    {
        if (arg.Type == FormatArg::Kind::Text)
            return AnsiString(arg.TextValue);
        if (arg.Type == FormatArg::Kind::Char)
            return AnsiString(1, arg.CharValue);
        RaiseInvalid(FFormat);
    }

    AnsiString Char(const FormatArg& arg)
    {
        if (arg.Type == FormatArg::Kind::Char)
            return AnsiString(1, arg.CharValue);
        // An integer is accepted as a character code only if it fits one byte.
        if (arg.Type == FormatArg::Kind::Integer && arg.IntValue >= 0 && arg.IntValue <= 255)
            return AnsiString(1, static_cast<char>(arg.IntValue));
        RaiseInvalid(FFormat);
    }

    static AnsiString UnsignedText(UInt64 value)
    {
        char buffer[24];
        char* end = buffer + sizeof buffer;
        char* p = end;
        // Digits are written backwards from the end of the buffer, lowest first. Testing after the
        // first pass makes zero come out as "0", and the longest value needs 20 characters.
        do {
            *--p = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        return AnsiString(p, end);
    }

    // Zero padding goes after the sign, so "%05d" of -42 is "-0042".
    static void Pad(AnsiString& out, const AnsiString& text, int width, bool leftAlign, bool zeroPad)
    {
        // The size is cast to int so that the comparison stays signed; an absent width of -1 would
        // otherwise become huge instead of giving no fill.
        const std::size_t fill = width > static_cast<int>(text.size()) ? width - text.size() : 0;
        if (fill == 0) {
            out += text;
        } else if (leftAlign) {
            out += text;
            out.append(fill, ' ');
        } else if (zeroPad) {
            const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
            out.append(text, 0, sign);
            out.append(fill, '0');
            out.append(text, sign);
        } else {
            out.append(fill, ' ');
            out += text;
        }
    }

    const TFormatSettings& FSettings;
    std::string_view FFormat;
    const FormatArg* FArgs;
    std::size_t FArgCount;
    std::size_t FNext = 0;
};
}

// The argument array behind the initializer list lasts until the caller's full expression ends,
// which covers the Formatter's use of it.
AnsiString Format(const TFormatSettings& settings, std::string_view format, std::initializer_list<FormatArg> args)
{
    return Formatter(settings, format, args).Run();
}

AnsiString Format(std::string_view format, std::initializer_list<FormatArg> args)
{
    return Format(FormatSettings(), format, args);
}
