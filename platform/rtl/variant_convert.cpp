/*
 * Turns the value a variant holds into the simple type a caller asks for, or throws EVariantError
 * when the value has no such form. A conversion resolves references through Target() first, then
 * uses the type code to choose which field holds the value. Text runs through a sequence of
 * parsers until one accepts it; varOleStr text is narrowed to code page 1251 beforehand. VarAsType
 * sits on top of the As... members: it selects one by the wanted type code and wraps the answer in
 * a new variant. The source variant is never modified.
 */
#include "platform/rtl/variant.h"

#include "platform/rtl/collation.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/rtl_strings.h"

#include <cmath>

// Conversions of a variant to each simple type, by the rules written in variant.h.

namespace
{
// Being noreturn lets the conversions end in this call without a return statement after it.
[[noreturn]] void RaiseCast()
{
    throw EVariantError(SInvalidVarCast);
}

// "True"/"False" in any case.
bool TryTextToBoolean(std::string_view text, bool& value)
{
    if (SameText(text, "True")) {
        value = true;
        return true;
    }
    if (SameText(text, "False")) {
        value = false;
        return true;
    }
    return false;
}

// Floats reach integers by rounding halves to even; outside Int64 (or NaN) there is no integer.
Int64 FloatToInt64(long double value)
{
    // 2^63 is exact in a long double; every value strictly inside (-2^63 - 0.5, 2^63) rounds into
    // Int64, but the bound is kept on the safe side of the rounding.
    constexpr long double kLimit = 9223372036854775808.0L;
    // Casting a long double outside Int64 is undefined behaviour, so the range is tested before
    // the cast. -2^63 passes because it is a valid Int64; +2^63 is one too many.
    if (!std::isfinite(value) || value >= kLimit || value < -kLimit)
        RaiseCast();
    // nearbyint follows the current rounding mode; in the default mode 2.5 gives 2 and 3.5 gives
    // 4.
    const long double rounded = std::nearbyint(value);
    if (rounded >= kLimit || rounded < -kLimit)
        RaiseCast();
    return static_cast<Int64>(rounded);
}

// A Currency's scaled value rounded half to even to a whole number.
Int64 CurrencyToInt64(Int64 scaled)
{
    Int64 whole = scaled / Currency::kScale;
    const Int64 rest = scaled % Currency::kScale;  // same sign as scaled
    const Int64 twice = 2 * (rest < 0 ? -rest : rest);
    // Doubling the remainder finds the half without fractions. Scaled 25000 (2.5) has whole 2 and
    // twice 10000, a tie on an even number, so it stays 2; 35000 (3.5) has the odd whole 3 and
    // becomes 4, and -35000 becomes -4.
    if (twice > Currency::kScale || (twice == Currency::kScale && whole % 2 != 0))
        whole += scaled < 0 ? -1 : 1;
    return whole;
}

// The integer parser goes first so that long integer text is not passed through a float. Text such
// as "2.5" then falls to the float parser and is rounded to 2, and "True" ends as -1.
Int64 TextToInt64(std::string_view text)
{
    Int64 whole = 0;
    if (TryStrToInt64(text, whole))
        return whole;
    Extended number = 0;
    if (TryStrToFloat(text, number))
        return FloatToInt64(number);
    bool flag = false;
    if (TryTextToBoolean(text, flag))
        return flag ? -1 : 0;
    RaiseCast();
}

// Tries the float reading before the integer one, the reverse of TextToInt64, because the result
// is a float either way. Boolean text comes last and gives -1 or 0.
Extended TextToExtended(std::string_view text)
{
    Extended number = 0;
    if (TryStrToFloat(text, number))
        return number;
    Int64 whole = 0;
    if (TryStrToInt64(text, whole))  // hexadecimal "$FF" is an integer but no float
        return static_cast<Extended>(whole);
    bool flag = false;
    if (TryTextToBoolean(text, flag))
        return flag ? -1 : 0;
    RaiseCast();
}

// Currency holds what fits in Int64 ten-thousandths.
Currency ExtendedToCurrency(Extended value)
{
    // The largest Currency, 2^63 - 1 ten-thousandths. The negative side reaches one ten-thousandth
    // further, as Int64 does.
    constexpr long double kLimit = 922337203685477.5807L;
    if (!std::isfinite(value) || value > kLimit || value < -kLimit - 0.0001L)
        RaiseCast();
    return Currency(value);
}

Currency Int64ToCurrency(Int64 value)
{
    // The limit is checked before the multiplication, which would otherwise overflow.
    // 922337203685477 is the largest whole amount accepted; one more raises.
    constexpr Int64 kLimit = std::numeric_limits<Int64>::max() / Currency::kScale;
    if (value > kLimit || value < -kLimit)
        RaiseCast();
    return Currency::FromRaw(value * Currency::kScale);
}

// The target's value as a range-checked integer of the given type.
template <typename T>
Variant OrdinalOf(const Variant& value)
{
    // AsInt64 has already rounded floats and parsed text, so only the narrower range is left to
    // test: for Byte, 255.4 becomes 255 and passes, while 256 raises.
    const Int64 whole = value.AsInt64();
    if (whole < Int64(std::numeric_limits<T>::min()) || whole > Int64(std::numeric_limits<T>::max()))
        RaiseCast();
    return Variant(static_cast<T>(whole));
}
}

Int64 Variant::AsInt64() const
{
    // FInt and FFloat mean nothing in a reference itself, so the type code must be read from the
    // target. Null and arrays reach the default branch and raise.
    const Variant& v = Target();
    switch (v.FType) {
    case varEmpty: return 0;
    case varSmallint: case varInteger: case varBoolean: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
        return v.FInt;
    case varCurrency: return CurrencyToInt64(v.FInt);
    case varSingle: case varDouble: case varDate: return FloatToInt64(v.FFloat);
    case varString: return TextToInt64(v.FString);
    case varOleStr: return TextToInt64(Utf16ToCp1251(v.FWide));
    default: RaiseCast();
    }
}

// Goes through AsInt64 and then narrows with a check, so 2147483648 raises rather than wrapping to
// a negative number.
Integer Variant::AsInteger() const
{
    const Int64 whole = AsInt64();
    if (whole < std::numeric_limits<Integer>::min() || whole > std::numeric_limits<Integer>::max())
        RaiseCast();
    return static_cast<Integer>(whole);
}

Extended Variant::AsExtended() const
{
    const Variant& v = Target();
    switch (v.FType) {
    case varEmpty: return 0;
    case varSmallint: case varInteger: case varBoolean: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
        return static_cast<Extended>(v.FInt);
    // FInt holds ten-thousandths here, so it must be rebuilt as a Currency: 15000 is 1.5.
    case varCurrency: return Currency::FromRaw(v.FInt).ToExtended();
    case varSingle: case varDouble: case varDate: return v.FFloat;
    case varString: return TextToExtended(v.FString);
    case varOleStr: return TextToExtended(Utf16ToCp1251(v.FWide));
    default: RaiseCast();
    }
}

bool Variant::AsBoolean() const
{
    const Variant& v = Target();
    switch (v.FType) {
    case varString: case varOleStr: {
        const AnsiString text = v.FType == varString ? v.FString : Utf16ToCp1251(v.FWide);
        bool flag = false;
        if (TryTextToBoolean(text, flag))
            return flag;
        // Numeric text is tested as a float, not as a rounded integer, so "0.4" is True. Text that
        // is no number raises from here.
        return TextToExtended(text) != 0;
    }
    // Fractions are compared directly, because going through AsInt64 would round 0.3 to 0 and
    // answer False.
    case varSingle: case varDouble: case varDate:
        return v.FFloat != 0;
    case varCurrency:
        return v.FInt != 0;
    default:
        return v.AsInt64() != 0;
    }
}

Currency Variant::AsCurrency() const
{
    const Variant& v = Target();
    switch (v.FType) {
    case varEmpty: return Currency();
    case varSmallint: case varInteger: case varBoolean: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
        return Int64ToCurrency(v.FInt);
    case varCurrency: return Currency::FromRaw(v.FInt);
    case varSingle: case varDouble: case varDate: return ExtendedToCurrency(v.FFloat);
    case varString: case varOleStr: {
        const AnsiString text = v.FType == varString ? v.FString : Utf16ToCp1251(v.FWide);
        Currency amount;
        // Parsing straight to Currency avoids a detour through a float. Text refused here still
        // gets the general number rules, so "True" becomes the amount -1.
        if (TryStrToCurr(text, amount))
            return amount;
        return ExtendedToCurrency(TextToExtended(text));
    }
    default: RaiseCast();
    }
}

TDateTime Variant::AsDateTime() const
{
    const Variant& v = Target();
    if (v.FType == varString || v.FType == varOleStr) {
        const AnsiString text = v.FType == varString ? v.FString : Utf16ToCp1251(v.FWide);
        TDateTime date = 0;
        // The date reading comes first; text that is no date is then taken as a number of days,
        // and raises if it is no number either.
        if (TryStrToDateTime(text, date))
            return date;
        return static_cast<TDateTime>(TextToExtended(text));
    }
    return static_cast<TDateTime>(v.AsExtended());
}

AnsiString Variant::AsString() const
{
    const Variant& v = Target();
    switch (v.FType) {
    case varEmpty: return AnsiString();
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64:
        return IntToStr(v.FInt);
    // Boolean is kept apart from the other ordinals, since its stored -1 would otherwise print as
    // "-1".
    case varBoolean: return v.FInt != 0 ? "True" : "False";
    // FFloat is a double even for varSingle; the cast and the 7 digits keep the extra double
    // digits out of the text, so 0.1f prints as 0.1.
    case varSingle: return FloatToStrF(static_cast<float>(v.FFloat), ffGeneral, 7, 0);
    case varDouble: return FloatToStr(v.FFloat);
    case varCurrency: return CurrToStr(Currency::FromRaw(v.FInt));
    case varDate: return DateTimeToStr(v.FFloat);
    case varString: return v.FString;
    case varOleStr: return Utf16ToCp1251(v.FWide);
    default: RaiseCast();
    }
}

WideString Variant::AsWideString() const
{
    const Variant& v = Target();
    // Wide text is returned as it is, because a trip through code page 1251 would lose characters
    // that page lacks.
    if (v.FType == varOleStr)
        return v.FWide;
    return Cp1251ToUtf16(v.AsString());
}

AnsiString VarToStr(const Variant& value)
{
    // The Null test must come first, as AsString raises for Null. An array still raises.
    return VarIsNull(value) ? AnsiString() : value.AsString();
}

AnsiString VarToStrDef(const Variant& value, std::string_view defaultValue)
{
    return VarIsNull(value) ? AnsiString(defaultValue) : value.AsString();
}

TDateTime VarToDateTime(const Variant& value)
{
    return value.AsDateTime();
}

// The result is always a value, never a reference: even varVariant copies the target. Asking for
// varEmpty or varNull discards the value, whatever it was.
Variant VarAsType(const Variant& value, TVarType type)
{
    const Variant& v = value.Target();
    switch (type) {
    case varEmpty: return Variant();
    case varNull: return Null();
    case varVariant: return v;
    default: break;
    }
    // An exact match is copied unconverted. This also lets an array through when its full code,
    // varArray with the element type, is requested; the next test refuses arrays for other types.
    if (v.Type() == type)
        return v;
    if (VarIsNull(v) || VarIsArray(v))
        RaiseCast();
    // The Variant constructor chosen by each returned C++ type sets the new type code, which is
    // why the casts to float and double matter. Unlisted codes raise.
    switch (type) {
    case varSmallint: return OrdinalOf<SmallInt>(v);
    case varInteger: return v.AsInteger();
    case varSingle: {
        const Extended number = v.AsExtended();
        // A finite number too large for a float, such as 1e39, raises instead of turning into
        // infinity. Infinities and NaN are let through unchanged.
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
            RaiseCast();
        return static_cast<float>(number);
    }
    case varDouble: {
        const Extended number = v.AsExtended();
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<double>::max())
            RaiseCast();
        return static_cast<double>(number);
    }
    case varCurrency: return v.AsCurrency();
    case varDate: return VarFromDateTime(v.AsDateTime());
    case varOleStr: return v.AsWideString();
    case varBoolean: return v.AsBoolean();
    case varShortInt: return OrdinalOf<ShortInt>(v);
    case varByte: return OrdinalOf<Byte>(v);
    case varWord: return OrdinalOf<Word>(v);
    case varLongWord: return OrdinalOf<LongWord>(v);
    case varInt64: return v.AsInt64();
    case varString: return v.AsString();
    default: RaiseCast();
    }
}
