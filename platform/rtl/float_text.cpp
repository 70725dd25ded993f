/*
 * Turns floating-point values into text and text into values, with a decimal digit record between
 * the value and its written form. For output, ExactDigits yields up to 18 significant digits,
 * RoundDigits cuts them to the wanted precision or places, and then either FormatRec applies a
 * fixed style or RenderSection follows a pattern. For input, ParseNumber rewrites the text into a
 * plain form that ConvertNumber hands to std::from_chars. The std conversions ignore the C locale,
 * so separators come from the TFormatSettings argument, or from FormatSettings() in the overloads
 * without one.
 */
#include "platform/rtl/float_text.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/rtl_strings.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// These two Exponent values are tags, not magnitudes. Code that does arithmetic on Exponent must
// rule them out first, and an empty digit string alone does not prove a zero.
constexpr SmallInt kNanExponent = 0x7FFF;
constexpr SmallInt kInfExponent = -32768;
constexpr int kExactDigits = 18;        // what an Extended holds reliably
constexpr int kMaxRecPrecision = 19;    // an Int64 amount has up to 19 digits
constexpr int kPatternPrecision = 15;   // FormatFloat hides the binary noise past 15 digits

int DigitCount(const TFloatRec& r)
{
    return static_cast<int>(std::strlen(r.Digits));
}

bool IsZero(const TFloatRec& r)
{
    return r.Digits[0] == '\0' && r.Exponent != kNanExponent && r.Exponent != kInfExponent;
}

// Clears the sign too, so a zero is not shown with a minus.
void SetZero(TFloatRec& r)
{
    r.Digits[0] = '\0';
    r.Exponent = 0;
    r.Negative = false;
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// The value's 18 significant digits, correctly rounded from its binary value, trailing zeros removed.
TFloatRec ExactDigits(Extended value)
{
    // The record means 0.DIGITS times 10^Exponent: 123.45 is "12345" with Exponent 3, and 0.00123
    // is "123" with Exponent -2. Zero has no digits at all.
    TFloatRec r;
    if (std::isnan(value)) {
        r.Exponent = kNanExponent;
        return r;
    }
    // signbit also sees the sign of negative zero, but SetZero below drops it again.
    r.Negative = std::signbit(value);
    if (std::isinf(value)) {
        r.Exponent = kInfExponent;
        return r;
    }
    if (value == 0) {
        SetZero(r);
        return r;
    }
    char buffer[64];
    // The scientific precision counts digits after the point, so 17 of them plus the leading one
    // make 18. One byte of the buffer is held back for the terminator.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                      std::chars_format::scientific, kExactDigits - 1);
    *result.ptr = '\0';
    // buffer holds "d.ddddddddddddddddde[+-]x..."
    int n = 0;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            r.Digits[n++] = *p;
    r.Digits[n] = '\0';
    int exponent = 0;
    const char* expStart = p + 1;
    // std::from_chars does not accept a leading '+', which to_chars writes for exponents that are
    // not negative.
    if (*expStart == '+')
        ++expStart;
    std::from_chars(expStart, result.ptr, exponent);
    // Adds one because the record puts the point before the first digit, while the scientific text
    // has it after.
    r.Exponent = static_cast<SmallInt>(exponent + 1);
    while (n > 0 && r.Digits[n - 1] == '0')
        r.Digits[--n] = '\0';
    return r;
}

// Rounds half away from zero to keep significant digits, or to decimals places when decimals >= 0,
// whichever keeps fewer digits. A value that rounds to nothing becomes zero without a sign.
void RoundDigits(TFloatRec& r, int keep, int decimals)
{
    if (r.Exponent == kNanExponent || r.Exponent == kInfExponent || IsZero(r))
        return;
    // The places limit becomes a digit count: 1234.567 has Exponent 4, so two places keep 6
    // digits, giving "123457".
    if (decimals >= 0 && r.Exponent + decimals < keep)
        keep = r.Exponent + decimals;
    const int n = DigitCount(r);
    if (n <= keep)
        return;
    // The first dropped place lies above the first digit, so the value is below a tenth of the
    // last shown unit. 0.0004 at two places has Exponent -3 and keep -1, and becomes zero.
    if (keep < 0) {
        SetZero(r);
        return;
    }
    // keep can be 0 here, when the first digit alone decides: 0.006 at two places rounds up to "1"
    // with Exponent -1, which is 0.01.
    const bool roundUp = r.Digits[keep] >= '5';
    r.Digits[keep] = '\0';
    if (roundUp) {
        // The carry runs left through the nines, which turn into trailing zeros and are cut off.
        // When all kept digits are nines, "9996" cut to three becomes "1" with the Exponent raised
        // by one.
        int i = keep - 1;
        while (i >= 0 && r.Digits[i] == '9')
            r.Digits[i--] = '\0';
        if (i >= 0) {
            ++r.Digits[i];
        } else {
            r.Digits[0] = '1';
            r.Digits[1] = '\0';
            ++r.Exponent;
        }
    }
    // Restores the rule that digits have no trailing zeros: "1203" cut to three is "120", stored
    // as "12". Nothing left means the value rounded down to zero.
    int m = DigitCount(r);
    while (m > 0 && r.Digits[m - 1] == '0')
        r.Digits[--m] = '\0';
    if (m == 0)
        SetZero(r);
}

// The digit at a 0-based index of the significant digits; positions outside them are zeros.
char DigitAt(const TFloatRec& r, int index)
{
    return index >= 0 && index < DigitCount(r) ? r.Digits[index] : '0';
}

// The Exponent, not the digit count, sets how many integer digits are written, so "12" with
// Exponent 5 gives 12000. A value below one gets a single '0'.
void AppendIntegerPart(AnsiString& out, const TFloatRec& r, char thousandSeparator, bool group)
{
    const int intDigits = r.Exponent > 0 ? r.Exponent : 0;
    if (intDigits == 0) {
        out += '0';
        return;
    }
    for (int i = 0; i < intDigits; ++i) {
        out += DigitAt(r, i);
        // Groups are counted from the right: in 1234567 the first digit has six digits after it,
        // so a separator follows it.
        const int remaining = intDigits - 1 - i;
        if (group && thousandSeparator != '\0' && remaining > 0 && remaining % 3 == 0)
            out += thousandSeparator;
    }
}

// Writes only the sign and the padded number; the caller writes the 'E'. Exponent 5 with minDigits
// 3 and alwaysSign gives "+005".
void AppendExponent(AnsiString& out, int exponent, bool alwaysSign, int minDigits)
{
    if (exponent < 0)
        out += '-';
    else if (alwaysSign)
        out += '+';
    char buffer[8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, exponent < 0 ? -exponent : exponent);
    const int len = static_cast<int>(result.ptr - buffer);
    for (int i = len; i < minDigits; ++i)
        out += '0';
    out.append(buffer, result.ptr);
}

// Shortest form: plain digits while the exponent is modest, otherwise d.dddE[-]x.
AnsiString GeneralText(const TFloatRec& r, int precision, int expDigits, const TFormatSettings& settings)
{
    if (IsZero(r))
        return "0";
    AnsiString out;
    if (r.Negative)
        out += '-';
    const int count = DigitCount(r);
    // At precision 15, 123456789012345 (Exponent 15) stays plain and 1E15 (Exponent 16) does not.
    // At the small end 0.0001 (Exponent -3) stays plain, while 0.00001 becomes 1E-5.
    if (r.Exponent > precision || r.Exponent < -3) {
        out += r.Digits[0];
        if (count > 1) {
            out += settings.DecimalSeparator;
            out.append(r.Digits + 1, r.Digits + count);
        }
        out += 'E';
        AppendExponent(out, r.Exponent - 1, /*alwaysSign=*/false, expDigits);
        return out;
    }
    AppendIntegerPart(out, r, settings.ThousandSeparator, /*group=*/false);
    const int intDigits = r.Exponent > 0 ? r.Exponent : 0;
    // The separator appears only when digits remain for the fraction. A negative Exponent is the
    // number of zeros right after the point: three for 0.0001.
    if (count > intDigits) {
        out += settings.DecimalSeparator;
        for (int i = r.Exponent; i < 0; ++i)
            out += '0';
        out.append(r.Digits + intDigits, r.Digits + count);
    }
    return out;
}

AnsiString ExponentText(const TFloatRec& r, int precision, int expDigits, const TFormatSettings& settings)
{
    AnsiString out;
    if (r.Negative)
        out += '-';
    out += IsZero(r) ? '0' : r.Digits[0];
    if (precision > 1) {
        out += settings.DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            out += DigitAt(r, i);
    }
    out += 'E';
    // Zero has Exponent 0 in the record, so without this case it would be shown with an exponent
    // of -1.
    AppendExponent(out, IsZero(r) ? 0 : r.Exponent - 1, /*alwaysSign=*/true, expDigits);
    return out;
}

// The unsigned digits with exactly `decimals` places.
AnsiString FixedDigits(const TFloatRec& r, int decimals, bool group, const TFormatSettings& settings)
{
    AnsiString out;
    AppendIntegerPart(out, r, settings.ThousandSeparator, group);
    if (decimals > 0) {
        out += settings.DecimalSeparator;
        // An index below zero yields the zeros after the point: 0.05 has Exponent -1, so two
        // places read indexes -1 and 0 and give "05".
        for (int k = 0; k < decimals; ++k)
            out += DigitAt(r, r.Exponent + k);
    }
    return out;
}

// Places the currency string around an unsigned amount: "C" stands for it, "N" for the number.
AnsiString ApplyCurrencyFormat(const AnsiString& number, bool negative, const TFormatSettings& settings)
{
    static constexpr std::string_view kPositive[] = {"CN", "NC", "C N", "N C"};
    static constexpr std::string_view kNegative[] = {"(CN)", "-CN", "C-N", "CN-",  "(NC)",  "-NC",  "N-C",  "NC-",
                                                     "-N C", "-C N", "N C-", "C N-", "C -N", "N- C", "(C N)", "(N C)"};
    // The remainder brings a larger setting back into the table, so 17 picks entry 1. The number
    // comes in unsigned and the pattern supplies the sign: format 0 with "$" and "5.00" gives
    // "($5.00)".
    const std::string_view pattern = negative ? kNegative[settings.NegCurrFormat % 16]
                                              : kPositive[settings.CurrencyFormat % 4];
    AnsiString out;
    for (char c : pattern) {
        if (c == 'C')
            out += settings.CurrencyString;
        else if (c == 'N')
            out += number;
        else
            out += c;
    }
    return out;
}

// Takes the record by value because rounding changes it. NaN and infinity are answered first,
// before their tag exponents can reach any arithmetic.
AnsiString FormatRec(TFloatRec r, TFloatFormat format, int precision, int digits, const TFormatSettings& settings)
{
    if (r.Exponent == kNanExponent)
        return "NAN";
    if (r.Exponent == kInfExponent)
        return r.Negative ? "-INF" : "INF";
    switch (format) {
    case ffExponent:
        // A decimals value of -1 switches off the places limit, so only the significant digits
        // count.
        RoundDigits(r, precision, -1);
        return ExponentText(r, precision, Clamp(digits, 0, 4), settings);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = Clamp(digits, 0, 18);
        RoundDigits(r, precision, digits);
        // Tested after rounding, since a carry can raise the Exponent: 999.5 at precision 3 and no
        // places becomes "1" with Exponent 4, and is written as 1E3. A currency amount that is too
        // large also goes this way and gets no currency string.
        if (r.Exponent > precision)
            return GeneralText(r, precision, 0, settings);
        const AnsiString number = FixedDigits(r, digits, format != ffFixed, settings);
        if (format == ffCurrency)
            return ApplyCurrencyFormat(number, r.Negative, settings);
        // The sign is read after rounding, so -0.001 at two places, which has become zero, gives
        // "0.00".
        return r.Negative ? "-" + number : number;
    }
    case ffGeneral:
    default:
        RoundDigits(r, precision, -1);
        return GeneralText(r, precision, Clamp(digits, 0, 4), settings);
    }
}
}

// ---- float to text ----

void FloatToDecimal(TFloatRec& result, Extended value, int precision, int decimals)
{
    result = ExactDigits(value);
    RoundDigits(result, Clamp(precision, 1, kExactDigits), decimals);
}

// Allows one digit more than FloatToStrF, because a record supplied by the caller may hold a
// 19-digit integer amount, whereas ExactDigits yields at most 18.
AnsiString FloatRecToStrF(const TFloatRec& value, TFloatFormat format, int precision, int digits,
                          const TFormatSettings& settings)
{
    return FormatRec(value, format, Clamp(precision, 1, kMaxRecPrecision), digits, settings);
}

AnsiString FloatToStrF(Extended value, TFloatFormat format, int precision, int digits,
                       const TFormatSettings& settings)
{
    return FormatRec(ExactDigits(value), format, Clamp(precision, 1, kExactDigits), digits, settings);
}

AnsiString FloatToStrF(Extended value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings());
}

AnsiString FloatToStr(Extended value, const TFormatSettings& settings)
{
    // Fifteen digits hide the binary error of a double: 0.1 + 0.2 computed in double is
    // 0.300000000000000044 to 18 digits, and is shown as 0.3.
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

AnsiString FloatToStr(Extended value)
{
    return FloatToStr(value, FormatSettings());
}

// ---- pattern formatting ----

namespace
{
// What one section of a FormatFloat pattern asks for.
struct PatternSection
{
    int IntPlaces = 0;       // '0' and '#' before the decimal point
    int FirstIntZero = -1;   // index of the first '0' among them
    int DecPlaces = 0;       // '0' and '#' after the decimal point
    int MinDecimals = 0;     // up to and including the last '0' after the point
    bool Thousands = false;
    bool Scientific = false;
    int ExpDigits = 0;

    // The first '0' forces a digit in each integer place after it as well, even a '#'. "#,##0" has
    // 4 places with the first zero at index 3, so at least 1 digit; "0##" demands 3.
    int MinIntDigits() const { return FirstIntZero < 0 ? 0 : IntPlaces - FirstIntZero; }
};

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

// Skips a quoted literal starting at i; returns the index after its closing quote.
std::size_t SkipQuoted(std::string_view s, std::size_t i)
{
    // An unclosed quote runs to the end of the text, and the returned index is then the size, so
    // callers can continue their loops without a special case.
    const char quote = s[i++];
    while (i < s.size() && s[i] != quote)
        ++i;
    return i < s.size() ? i + 1 : i;
}

// An 'E' counts only with a sign right after it; otherwise it is ordinary text.
bool IsExponentMark(std::string_view s, std::size_t i)
{
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// Collects the counts that RenderSection needs before it can place the first digit. Both walk the
// section by the same rules for quotes and exponent marks; if one changed alone, the placeholder
// counts would no longer fit the digits.
PatternSection AnalyzeSection(std::string_view s)
{
    PatternSection p;
    bool afterPoint = false;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (IsQuote(c)) {
            i = SkipQuoted(s, i);
            continue;
        }
        if (c == '0' || c == '#') {
            if (!afterPoint) {
                if (c == '0' && p.FirstIntZero < 0)
                    p.FirstIntZero = p.IntPlaces;
                ++p.IntPlaces;
            } else {
                ++p.DecPlaces;
                // Remembers the position of the last '0', so ".0#0#" has four places and at least
                // three shown decimals.
                if (c == '0')
                    p.MinDecimals = p.DecPlaces;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            p.Thousands = true;
        } else if (!p.Scientific && IsExponentMark(s, i)) {
            p.Scientific = true;
            // The zeros after the mark set the exponent's width and are consumed here, or they
            // would count as digit placeholders.
            i += 2;
            while (i < s.size() && s[i] == '0') {
                ++p.ExpDigits;
                ++i;
            }
            continue;
        }
        ++i;
    }
    return p;
}

// Splits the pattern at ';' outside quotes into at most three sections.
int SplitSections(std::string_view pattern, std::string_view (&sections)[3])
{
    int count = 0;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the final section is stored too. "0;"
    // therefore gives two sections, the second empty, and an empty pattern gives one. Text after a
    // third separator is ignored.
    for (std::size_t i = 0; i <= pattern.size();) {
        if (i < pattern.size() && IsQuote(pattern[i])) {
            i = SkipQuoted(pattern, i);
            continue;
        }
        if (i == pattern.size() || pattern[i] == ';') {
            sections[count++] = pattern.substr(start, i - start);
            if (count == 3 || i == pattern.size())
                break;
            start = i + 1;
        }
        ++i;
    }
    return count;
}

// Writes one section with the digits of an unsigned value, following the placeholders in order.
AnsiString RenderSection(std::string_view s, const PatternSection& p, const TFloatRec& magnitude,
                         const TFormatSettings& settings)
{
    // Rounding works on a copy. The digits are prepared first, as separate integer and decimal
    // strings, and the walk over the section then hands them out.
    TFloatRec r = magnitude;
    int exponent = 0;
    AnsiString intDigits;
    AnsiString decDigits;
    if (p.Scientific) {
        RoundDigits(r, Clamp(p.IntPlaces + p.DecPlaces, 1, kExactDigits), -1);
        if (!IsZero(r)) {
            // The mantissa takes as many integer digits as there are places. 12345 in "0.00E+00"
            // keeps "123" and gets exponent 5 - 1 = 4, so it reads 1.23E+04; "00.0E+0" gives
            // 12.3E+3.
            exponent = r.Exponent - p.IntPlaces;
            for (int i = 0; i < p.IntPlaces; ++i)
                intDigits += DigitAt(r, i);
        } else if (p.IntPlaces > 0) {
            intDigits = "0";  // a bare exponent would not read as a number
        }
        for (int k = 0; k < p.DecPlaces; ++k)
            decDigits += IsZero(r) ? '0' : DigitAt(r, p.IntPlaces + k);
    } else {
        RoundDigits(r, kPatternPrecision, p.DecPlaces);
        // A value below one has no integer digits here, so "#.##" shows 0.5 as ".5"; a '0'
        // placeholder gets its digit from the padding below.
        for (int i = 0; i < r.Exponent; ++i)
            intDigits += DigitAt(r, i);
        for (int k = 0; k < p.DecPlaces; ++k)
            decDigits += DigitAt(r, r.Exponent + k);
    }
    while (static_cast<int>(intDigits.size()) < p.MinIntDigits())
        intDigits.insert(intDigits.begin(), '0');
    // Zeros are dropped only from places that '#' made optional. If no decimals are left, the
    // decimal separator is not written either.
    while (static_cast<int>(decDigits.size()) > p.MinDecimals && decDigits.back() == '0')
        decDigits.pop_back();

    // A separator set to NUL means "none", as the locale can say.
    const bool group = p.Thousands && !p.Scientific && settings.ThousandSeparator != '\0';
    const int n = static_cast<int>(intDigits.size());
    const int shift = n - p.IntPlaces;  // digits beyond the placeholders go to the first one
    AnsiString out;
    auto emitInt = [&](int from, int to) {
        for (int idx = from < 0 ? 0 : from; idx <= to && idx < n; ++idx) {
            out += intDigits[static_cast<std::size_t>(idx)];
            const int remaining = n - 1 - idx;
            if (group && remaining > 0 && remaining % 3 == 0)
                out += settings.ThousandSeparator;
        }
    };
    // Digits without a placeholder must still appear: ".00" shows 12.5 as "12.50". flushInt writes
    // them once, at the first of the point, the exponent or the end of the section.
    bool intFlushed = p.IntPlaces > 0;  // with no integer placeholders the digits go before the point
    auto flushInt = [&] {
        if (!intFlushed) {
            emitInt(0, n - 1);
            intFlushed = true;
        }
    };

    int intIndex = 0, decIndex = 0;
    bool afterPoint = false, exponentDone = false;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (IsQuote(c)) {
            const std::size_t end = SkipQuoted(s, i);
            // Drops the closing quote only if there is one, so an unclosed literal keeps its last
            // character.
            const std::size_t closeLen = (end <= s.size() && end > i + 1 && s[end - 1] == c) ? 1 : 0;
            out.append(s.substr(i + 1, end - i - 1 - closeLen));
            i = end;
            continue;
        }
        if (c == '0' || c == '#') {
            if (!afterPoint) {
                // The first placeholder also takes the surplus digits. 12345 in "00-00" has shift
                // 1: the first place writes "12", the next ones "3", then "45" after the dash,
                // giving 123-45. With fewer digits than places the shift is negative and the
                // leading places write nothing.
                emitInt(intIndex == 0 ? 0 : intIndex + shift, intIndex + shift);
                ++intIndex;
            } else {
                flushInt();
                if (decIndex < static_cast<int>(decDigits.size()))
                    out += decDigits[static_cast<std::size_t>(decIndex)];
                ++decIndex;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                flushInt();
                afterPoint = true;
                if (!decDigits.empty())
                    out += settings.DecimalSeparator;
            }
        } else if (c == ',') {
            // only switches grouping on
        } else if (p.Scientific && !exponentDone && IsExponentMark(s, i)) {
            flushInt();
            exponentDone = true;
            out += c;
            // With "E+" a positive exponent shows its sign; with "E-" only a negative one does.
            AppendExponent(out, exponent, /*alwaysSign=*/s[i + 1] == '+', p.ExpDigits);
            i += 2;
            while (i < s.size() && s[i] == '0')
                ++i;
            continue;
        } else {
            out += c;
        }
        ++i;
    }
    flushInt();
    return out;
}
}

AnsiString FormatFloat(std::string_view pattern, Extended value, const TFormatSettings& settings)
{
    // No pattern applies to NaN or infinity, so these and an empty pattern use the general form.
    if (pattern.empty() || std::isnan(value) || std::isinf(value))
        return FloatToStrF(value, ffGeneral, 15, 0, settings);
    std::string_view sections[3];
    const int count = SplitSections(pattern, sections);

    TFloatRec magnitude = ExactDigits(value);
    const bool negative = magnitude.Negative && !IsZero(magnitude);
    // Sections are rendered from the unsigned digits; a negative section brings its own sign or
    // brackets as text.
    magnitude.Negative = false;
    TFloatRec shown = magnitude;
    RoundDigits(shown, kPatternPrecision, -1);

    // A missing section and an empty one are treated alike: the value then falls back to the first
    // section.
    auto usable = [&](int index) { return index < count && !sections[index].empty(); };
    int index = 0;
    if (IsZero(shown) && usable(2))
        index = 2;
    else if (negative && usable(1))
        index = 1;
    const PatternSection p = AnalyzeSection(sections[index]);

    // A value that rounds to nothing in its section is shown as zero: by the zero section when
    // there is one, and never with a minus sign.
    TFloatRec rounded = magnitude;
    // This must match the rounding in RenderSection, or the choice of section and sign would
    // disagree with the digits shown. -0.001 with "0.00" prints "0.00", and with "0.00;(0.00);nil"
    // it prints "nil".
    if (p.Scientific)
        RoundDigits(rounded, Clamp(p.IntPlaces + p.DecPlaces, 1, kExactDigits), -1);
    else
        RoundDigits(rounded, kPatternPrecision, p.DecPlaces);
    if (IsZero(rounded) && index != 2 && usable(2))
        return RenderSection(sections[2], AnalyzeSection(sections[2]), rounded, settings);
    AnsiString out = RenderSection(sections[index], p, magnitude, settings);
    // Only the first section standing in for a negative value gets a minus: -5 gives "-5" with "0"
    // but "(5)" with "0;(0)".
    if (negative && index == 0 && !IsZero(rounded))
        out.insert(out.begin(), '-');
    return out;
}

AnsiString FormatFloat(std::string_view pattern, Extended value)
{
    return FormatFloat(pattern, value, FormatSettings());
}

// ---- text to float ----

namespace
{
// Line breaks do not count as blank, so text that ends in one is refused.
bool IsBlankChar(char c)
{
    return c == ' ' || c == '\t';
}

// Reads the number syntax into the form "[-]digits e exponent" that std::from_chars accepts, keeping
// only significant digits, and notes the decimal magnitude so that an out-of-range answer can be told
// apart: too large fails, too small is zero.
struct ParsedNumber
{
    // Sized for a sign, 40 digits, 'e' and an exponent of up to 20 characters, 62 in all. Raising
    // the digit limit in ParseNumber means enlarging this as well. The text has no terminator;
    // Length marks its end.
    char Ascii[64];
    std::size_t Length = 0;
    bool Negative = false;
    long Magnitude = 0;  // digits before the point once the leading zeros are gone
};

// Expects a fresh record and may leave it partly filled when it returns false. "12.5E3" gives the
// digits 125 with scale -1, so the text becomes "125e2" and Magnitude 5, the number of integer
// digits in 12500. Thousands separators are not accepted.
bool ParseNumber(std::string_view text, char decimalSeparator, ParsedNumber& n)
{
    // Digits past these cannot change an Extended; they only move the exponent.
    constexpr std::size_t kMaxDigits = 40;
    std::size_t i = 0;
    while (i < text.size() && IsBlankChar(text[i]))
        ++i;
    auto put = [&](char c) { n.Ascii[n.Length++] = c; };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        n.Negative = text[i] == '-';
        // A '+' is consumed but not copied, because std::from_chars would refuse it.
        if (n.Negative)
            put('-');
        ++i;
    }
    std::size_t digits = 0, significant = 0;
    long scale = 0;  // the value is the significant digits times 10^scale
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            // Leading zeros are not stored, but after the point each one still lowers the scale:
            // "0.05" becomes "5e-2".
            if (significant == 0 && c == '0') {
                if (seenPoint)
                    --scale;
                continue;
            }
            if (significant < kMaxDigits) {
                put(c);
                ++significant;
                if (seenPoint)
                    --scale;
            } else if (!seenPoint) {
                ++scale;
            }
        } else if (c == decimalSeparator && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // A lone sign or point is refused, while ".5" and "5." both pass.
    if (digits == 0)
        return false;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        std::size_t expDigits = 0;
        // The exponent stops growing once it reaches a million, so a long run of digits cannot
        // overflow it, yet all of them are still consumed.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits)
            if (exponent < 1'000'000)
                exponent = exponent * 10 + (text[i] - '0');
        if (expDigits == 0)
            return false;
        if (expNegative)
            exponent = -exponent;
    }
    while (i < text.size() && IsBlankChar(text[i]))
        ++i;
    // The whole text must be used up; anything left after the number and its blanks makes it
    // invalid.
    if (i != text.size())
        return false;
    // With only zeros the exponent has no meaning and is dropped, so "0E999999" is zero. A minus
    // already stored remains, giving negative zero.
    if (significant == 0) {
        put('0');
        return true;
    }
    exponent += scale;
    put('e');
    const auto result = std::to_chars(n.Ascii + n.Length, n.Ascii + sizeof n.Ascii, exponent);
    n.Length = static_cast<std::size_t>(result.ptr - n.Ascii);
    n.Magnitude = static_cast<long>(significant) + exponent;
    return true;
}

// Writes value only on success. The range is that of T: 1e39 is too large for a float but fits a
// double.
template <typename T>
bool ConvertNumber(const ParsedNumber& n, T& value)
{
    T v{};
    const std::string_view ascii(n.Ascii, n.Length);
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (result.ec == std::errc::result_out_of_range) {
        // std::from_chars reports the same error for too large and too small, so the decimal
        // magnitude tells them apart.
        if (n.Magnitude > 0)
            return false;
        v = n.Negative ? -T(0) : T(0);  // underflow reads as zero
    } else if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size()) {
        return false;
    }
    value = v;
    return true;
}

// The shared path of the public parsers: syntax first, then conversion. On failure the caller's
// variable keeps its old value.
template <typename T>
bool TryParse(std::string_view text, T& value, const TFormatSettings& settings)
{
    ParsedNumber n;
    return ParseNumber(text, settings.DecimalSeparator, n) && ConvertNumber(n, value);
}
}

bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings)
{
    return TryParse(text, value, settings);
}

bool TextToFloat(std::string_view text, Extended& value)
{
    return TextToFloat(text, value, FormatSettings());
}

bool TryStrToFloat(std::string_view text, Extended& value, const TFormatSettings& settings)
{
    return TryParse(text, value, settings);
}

bool TryStrToFloat(std::string_view text, Extended& value)
{
    return TryParse(text, value, FormatSettings());
}

// Converts straight to double instead of narrowing an Extended, so the value is rounded once and
// the range check is that of double.
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings)
{
    return TryParse(text, value, settings);
}

bool TryStrToFloat(std::string_view text, double& value)
{
    return TryParse(text, value, FormatSettings());
}

// As with double, the conversion goes directly to float, and text beyond its range returns false.
bool TryStrToFloat(std::string_view text, float& value, const TFormatSettings& settings)
{
    return TryParse(text, value, settings);
}

bool TryStrToFloat(std::string_view text, float& value)
{
    return TryParse(text, value, FormatSettings());
}

Extended StrToFloat(std::string_view text, const TFormatSettings& settings)
{
    Extended value;
    // Bad syntax and a value too large raise the same error, which quotes the text as it was
    // given.
    if (!TryParse(text, value, settings))
        throw EConvertError(Format(SInvalidFloat, {text}));
    return value;
}

Extended StrToFloat(std::string_view text)
{
    return StrToFloat(text, FormatSettings());
}

// The default also replaces a value that is too large, but not one that is too small, which reads
// as zero.
Extended StrToFloatDef(std::string_view text, Extended defaultValue, const TFormatSettings& settings)
{
    Extended value;
    return TryParse(text, value, settings) ? value : defaultValue;
}

Extended StrToFloatDef(std::string_view text, Extended defaultValue)
{
    return StrToFloatDef(text, defaultValue, FormatSettings());
}
