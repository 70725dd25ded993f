#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/types.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

// A value of any of the runtime's simple types, tagged with its type code. Editors keep their edit
// values in it, the report engine its field values, property stores their property values.
//
// Type codes keep their stored values. By-reference variants exist only as a reference to another
// Variant (varByRef | varVariant, 0x400C): every query, conversion and operation follows the
// reference; VarType alone shows it. Arrays are one-dimensional.
using TVarType = Word;

inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varDispatch = 0x0009;
inline constexpr TVarType varError = 0x000A;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varUnknown = 0x000D;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;
inline constexpr TVarType varByRef = 0x4000;

enum TVariantRelationship
{
    vrEqual,
    vrLessThan,
    vrGreaterThan,
    vrNotEqual,  // one side Null, or a NaN: no order exists
};

// The most elements one array may hold. Our arrays carry a handful of values; a count beyond this
// comes from damaged stored data, and each element costs about a hundred bytes.
inline constexpr Integer kMaxVarArrayElements = 1 << 20;

// Conversion rules (the As... members, VarAsType, and the operands of every operation):
// - Empty converts to 0, False, "" and the date 0. Null converts to nothing: every As... raises
//   EVariantError (SInvalidVarCast); VarToStr and VarToStrDef answer "" or the default instead.
// - Boolean is -1 (True) or 0 as a number and "True"/"False" as text. Text converts to Boolean when
//   it is "true"/"false" in any case, or a number (non-zero is True).
// - Text converts to a number as an integer ("12", "$FF"), else as a float with the locale's
//   decimal separator (FormatSettings()), else as a Boolean text (-1/0). Text converts to a date
//   as a date/time in the locale's format, else as a number of days.
// - Numbers convert to text with the locale: integers plainly, Single with 7 significant digits,
//   Double with 15, Currency exactly, dates with DateTimeToStr.
// - Floats convert to integers rounding halves to even. A value out of the target's range, a NaN
//   or an infinity raises EVariantError (SInvalidVarCast), as does text that is none of the above.
// - Arrays convert to nothing scalar (SInvalidVarCast).
//
// Operation rules (+ - * / %, VarIntDiv, negation, not, and/or/xor):
// - Null in any operand gives Null, except that False and Null is False and True or Null is True.
//   Arrays in any operand raise EVariantError (SInvalidVarOp).
// - + of two strings joins them: the result is varString when either is varString, else
//   varOleStr. Empty joined with a string acts as "".
// - Otherwise every operand is a number: Empty is 0, Boolean -1/0, text is converted as above
//   (text that is no number raises EVariantError, SInvalidVarCast).
// - Result types: a date with a number gives a date for + and -; a date minus a date gives the
//   days between them as varDouble; * and / with a date give varDouble. Else any float operand
//   gives varDouble; else any Currency operand gives varCurrency (exact to 4 decimals); else the
//   operands are integers and the result is varInteger when it fits 32 bits, varInt64 otherwise
//   (beyond 64 bits: EIntOverflow). / of integers gives varDouble.
// - / by zero raises EZeroDivide (EInvalidOp for 0/0); % and VarIntDiv work on integers (floats
//   are rounded first) and raise EDivByZero for a zero divisor. A float result that overflows
//   raises EOverflow.
// - Negation keeps Single, Double, Currency and Date and gives integers otherwise.
// - not, and, or, xor: not of a Boolean or a Boolean text, and and/or/xor of two Booleans (or a
//   Boolean and a Boolean text), are logical and give varBoolean; otherwise they are bitwise on the
//   operands as 64-bit integers.
// - The compound assignments (+= ...) on a reference write through to the referenced variant.
//
// Comparison rules (VarCompareValue and the operators):
// - Null equals Null. VarCompareValue answers vrNotEqual for Null against anything else; the
//   ordering operators put Null below every other value, Empty included.
// - Two strings compare with the locale's case-sensitive collation (AnsiCompareStr). Empty against
//   a string acts as "". A string against a number or date is converted to it first (a failure
//   raises EVariantError).
// - Two Booleans order False before True; a Boolean against text converts the text to a Boolean;
//   a Boolean against a number counts as -1/0.
// - Numbers compare by value across types (Integer 1 equals Double 1.0). Arrays raise.
class Variant
{
public:
    Variant() noexcept {}
    Variant(bool value) : FType(varBoolean), FInt(value ? -1 : 0) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> &&
                 !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> && !std::same_as<T, char32_t>)
    Variant(T value) : FType(OrdinalTypeOf<T>()), FInt(static_cast<Int64>(value))
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(Int64)) {
            if (value > static_cast<T>(std::numeric_limits<Int64>::max()))
                RaiseInvalidCast();
        }
    }
    Variant(float value) : FType(varSingle), FFloat(value) {}
    Variant(double value) : FType(varDouble), FFloat(value) {}
    Variant(long double value) : FType(varDouble), FFloat(static_cast<double>(value)) {}
    Variant(Currency value) : FType(varCurrency), FInt(value.Value) {}
    Variant(char value) : FType(varString), FString(1, value) {}
    Variant(const char* value) : FType(varString), FString(value ? value : "") {}
    Variant(std::string_view value) : FType(varString), FString(value) {}
    Variant(const AnsiString& value) : FType(varString), FString(value) {}
    Variant(AnsiString&& value) noexcept : FType(varString), FString(std::move(value)) {}
    Variant(const char16_t* value) : FType(varOleStr), FWide(value ? value : u"") {}
    Variant(std::u16string_view value) : FType(varOleStr), FWide(value) {}
    Variant(const WideString& value) : FType(varOleStr), FWide(value) {}

    // Any other pointer would silently become a Boolean; a variant never holds one.
    template <typename T>
        requires(!std::same_as<std::remove_cv_t<T>, char> && !std::same_as<std::remove_cv_t<T>, char16_t>)
    Variant(T*) = delete;

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;  // leaves `other` Empty
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    // The raw type code: 0x400C for a reference, varArray | element type for an array.
    TVarType Type() const { return FType; }
    // The variant a reference leads to (itself when it is no reference).
    const Variant& Target() const;
    Variant& Target();

    // Conversions by the rules above; each raises EVariantError when the value has no such form.
    Integer AsInteger() const;
    Int64 AsInt64() const;
    Extended AsExtended() const;
    double AsDouble() const { return static_cast<double>(AsExtended()); }
    bool AsBoolean() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    AnsiString AsString() const;
    WideString AsWideString() const;

    explicit operator bool() const { return AsBoolean(); }
    explicit operator Integer() const { return AsInteger(); }
    explicit operator Int64() const { return AsInt64(); }
    explicit operator double() const { return AsDouble(); }
    explicit operator Extended() const { return AsExtended(); }
    explicit operator Currency() const { return AsCurrency(); }
    explicit operator AnsiString() const { return AsString(); }
    explicit operator WideString() const { return AsWideString(); }

    // Elements of a one-dimensional array, by index within its bounds. Putting into an array of a
    // fixed element type converts the value to that type. A scalar raises EVariantError
    // (SVarNotArray); an index outside the bounds raises EVariantError (SVarArrayBounds).
    Variant GetElement(Integer index) const;
    void PutElement(Integer index, const Variant& value);

    // Operators by the rules above. They are found only when an operand is a Variant, so they
    // never take part in comparisons of other types that happen to convert to Variant.
    friend bool operator==(const Variant& a, const Variant& b);
    friend bool operator<(const Variant& a, const Variant& b);
    friend bool operator<=(const Variant& a, const Variant& b);
    friend bool operator>(const Variant& a, const Variant& b);
    friend bool operator>=(const Variant& a, const Variant& b);
    friend Variant operator+(const Variant& a, const Variant& b);
    friend Variant operator-(const Variant& a, const Variant& b);
    friend Variant operator*(const Variant& a, const Variant& b);
    friend Variant operator/(const Variant& a, const Variant& b);
    friend Variant operator%(const Variant& a, const Variant& b);  // mod
    friend Variant operator-(const Variant& value);
    friend Variant operator!(const Variant& value);  // not
    friend Variant operator&(const Variant& a, const Variant& b);
    friend Variant operator|(const Variant& a, const Variant& b);
    friend Variant operator^(const Variant& a, const Variant& b);

    Variant& operator+=(const Variant& other);
    Variant& operator-=(const Variant& other);
    Variant& operator*=(const Variant& other);
    Variant& operator/=(const Variant& other);

    friend Variant Null();
    friend Variant VarFromDateTime(TDateTime value);
    friend Variant VarByRef(Variant& target);
    friend Variant VarArrayCreate(std::initializer_list<Integer> bounds, TVarType elementType);
    friend Integer VarArrayLowBound(const Variant& value, int dimension);
    friend Integer VarArrayHighBound(const Variant& value, int dimension);
    friend void VarArrayRedim(Variant& value, Integer highBound);

private:
    struct ArrayData
    {
        Integer Low = 0;
        TVarType ElementType = varVariant;
        std::vector<Variant> Items;
    };

    template <typename T>
    static constexpr TVarType OrdinalTypeOf()
    {
        if constexpr (sizeof(T) == 1)
            return std::is_signed_v<T> ? varShortInt : varByte;
        else if constexpr (sizeof(T) == 2)
            return std::is_signed_v<T> ? varSmallint : varWord;
        else if constexpr (sizeof(T) == 4)
            return std::is_signed_v<T> ? varInteger : varLongWord;
        else
            return varInt64;
    }
    [[noreturn]] static void RaiseInvalidCast();

    const ArrayData& Array() const;
    ArrayData& Array();

    TVarType FType = varEmpty;
    Int64 FInt = 0;        // ordinals, Boolean (-1/0), Currency (scaled by 10000)
    double FFloat = 0;     // Single, Double, Date
    AnsiString FString;    // varString
    WideString FWide;      // varOleStr
    std::unique_ptr<ArrayData> FArray;  // varArray: owned, copied with the variant
    Variant* FReference = nullptr;      // varByRef | varVariant: a link the caller keeps alive
};

// The two values that are no value: Null (unknown) and Unassigned (Empty).
Variant Null();
Variant Unassigned();
// A date value (varDate); a plain double would make varDouble.
Variant VarFromDateTime(TDateTime value);
// A reference to `target` (type 0x400C). The target must outlive the reference.
Variant VarByRef(Variant& target);

// Queries follow references.
TVarType VarType(const Variant& value);  // the raw code, 0x400C for a reference
bool VarIsNull(const Variant& value);
bool VarIsEmpty(const Variant& value);
bool VarIsStr(const Variant& value);      // varString or varOleStr
bool VarIsOrdinal(const Variant& value);  // Smallint, Integer, Boolean, ShortInt, Byte, Word, LongWord, Int64
bool VarIsFloat(const Variant& value);    // Single, Double, Currency
bool VarIsNumeric(const Variant& value);  // ordinal or float
bool VarIsArray(const Variant& value);
bool VarIsByRef(const Variant& value);

// Text of the value, with Null as "" (VarToStr) or as the default (VarToStrDef).
AnsiString VarToStr(const Variant& value);
AnsiString VarToStrDef(const Variant& value, std::string_view defaultValue);
TDateTime VarToDateTime(const Variant& value);
// The value converted to `type` (a simple type code, varVariant, varEmpty or varNull).
Variant VarAsType(const Variant& value, TVarType type);

// One-dimensional arrays. VarArrayCreate takes {low, high} with high >= low - 1 (an empty array),
// and an element type that is varVariant or a simple type; elements start as that type's zero
// (Empty for varVariant). Bad bounds or types raise EVariantError (SVarArrayCreate).
Variant VarArrayCreate(std::initializer_list<Integer> bounds, TVarType elementType);
// An array of varVariant with bounds 0 .. count - 1.
Variant VarArrayOf(std::span<const Variant> values);
Variant VarArrayOf(std::initializer_list<Variant> values);
int VarArrayDimCount(const Variant& value);  // 1 for an array, 0 otherwise
// dimension must be 1; a scalar raises SVarNotArray, another dimension SVarArrayBounds.
Integer VarArrayLowBound(const Variant& value, int dimension);
Integer VarArrayHighBound(const Variant& value, int dimension);
Variant VarArrayGet(const Variant& value, Integer index);
void VarArrayPut(Variant& value, const Variant& element, Integer index);
// Changes the high bound, keeping the elements that remain and adding zero elements.
void VarArrayRedim(Variant& value, Integer highBound);

// Comparison by the rules above.
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);

// Arithmetic and logic by the rules above (the operators are in the class).
Variant VarIntDiv(const Variant& a, const Variant& b);   // div
Variant VarNot(const Variant& value);
Variant VarAnd(const Variant& a, const Variant& b);
Variant VarOr(const Variant& a, const Variant& b);
Variant VarXor(const Variant& a, const Variant& b);
