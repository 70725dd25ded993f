/*
 * Compares variants and computes with them. A binary operation resolves both references, refuses
 * arrays, settles Null, and only then looks at the types. Arithmetic and numeric comparison reduce
 * each operand to a Number, whose kind decides the result type and how exact the calculation is.
 * Integer division and bitwise logic use AsInt64 instead. The public operators are thin wrappers
 * over the shared helpers, and the ordering operators add their own ranking of Null around
 * VarCompareValue.
 */
#include "platform/rtl/variant.h"

#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/rtl_strings.h"

#include <cmath>

// Comparison and arithmetic on variants, by the rules written in variant.h.

namespace
{
[[noreturn]] void RaiseInvalidVariantOp()
{
    throw EVariantError(SInvalidVarOp);
}

[[noreturn]] void RaiseOverflow()
{
    throw EIntOverflow(SIntOverflow);
}

// Looks at the raw type code, so a reference to a string does not count as text. Callers pass the
// variant from Target().
bool IsText(const Variant& v)
{
    return v.Type() == varString || v.Type() == varOleStr;
}

bool IsTextOrEmpty(const Variant& v)
{
    return IsText(v) || v.Type() == varEmpty;
}

// Called before the Null tests, so an array combined with Null raises instead of giving Null.
void RefuseArrays(const Variant& a, const Variant& b)
{
    if (VarIsArray(a) || VarIsArray(b))
        RaiseInvalidVariantOp();
}

// An operand of arithmetic or comparison, reduced to one of four kinds of number.
struct Number
{
    enum NumberKind
    {
        Ordinal,   // Int: integers, Boolean, Empty, integer text
        Money,     // Int holds the Currency's scaled value
        Float,
        Date,
    };
    NumberKind Kind = Ordinal;
    Int64 Int = 0;
    long double Value = 0;  // Float and Date
};

// Expects a resolved variant: a reference would fall into the default branch and be rounded to an
// integer even if it led to a Double. Null raises there, so callers deal with it first.
Number NumberOf(const Variant& v)
{
    Number n;
    switch (v.Type()) {
    case varCurrency:
        n.Kind = Number::Money;
        n.Int = v.AsCurrency().Value;
        return n;
    case varSingle: case varDouble:
        n.Kind = Number::Float;
        n.Value = v.AsExtended();
        return n;
    case varDate:
        n.Kind = Number::Date;
        n.Value = v.AsExtended();
        return n;
    case varString: case varOleStr: {
        // Integer text stays an integer, so that "2" + 3 is the Integer 5; other numbers are floats.
        const AnsiString text = v.AsString();
        // Text is classified by its content: "2" is Ordinal, "2.5" is Float and "True" is Ordinal
        // -1. The kind then sets the result type, so "2.5" + 1 is a Double.
        if (TryStrToInt64(text, n.Int))
            return n;
        Extended number = 0;
        if (TryStrToFloat(text, number)) {
            n.Kind = Number::Float;
            n.Value = number;
            return n;
        }
        n.Int = v.AsInt64();  // Boolean text, or the conversion error
        return n;
    }
    default:
        n.Int = v.AsInt64();  // ordinals, Boolean and Empty; anything else raises
        return n;
    }
}

long double ValueOf(const Number& n)
{
    switch (n.Kind) {
    case Number::Ordinal: return static_cast<long double>(n.Int);
    case Number::Money: return Currency::FromRaw(n.Int).ToExtended();
    default: return n.Value;
    }
}

// For Ordinal and Money only; a Float or Date keeps its number in Value, which is not read here.
// An integer beyond Currency's range raises the cast error from AsCurrency.
Currency MoneyOf(const Number& n)
{
    return n.Kind == Number::Money ? Currency::FromRaw(n.Int) : Variant(n.Int).AsCurrency();
}

// Integer results are Integer when they fit, so that small sums keep the common type.
Variant OrdinalResult(Int64 value)
{
    // 2147483647 stays an Integer, while 2147483648 becomes an Int64. Callers therefore cannot
    // assume that the result has the type of the operands.
    if (value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max())
        return Variant(static_cast<Integer>(value));
    return Variant(value);
}

Variant FloatResult(long double value)
{
    // The narrowing to double comes before the check, because a long double may still hold a
    // result that is too large for the double being stored.
    return Variant(static_cast<double>(CheckFloat(static_cast<double>(value))));
}

enum class Arithmetic
{
    Add,
    Subtract,
    Multiply,
    Divide,
};

long double Apply(Arithmetic op, long double x, long double y)
{
    switch (op) {
    case Arithmetic::Add: return x + y;
    case Arithmetic::Subtract: return x - y;
    case Arithmetic::Multiply: return x * y;
    case Arithmetic::Divide: return CheckedDivide(x, y);
    }
    return 0;
}

// With no varString present, both sides are varOleStr or Empty and the join stays wide, so no
// character is lost to code page 1251. One varString makes the whole result narrow.
Variant Join(const Variant& a, const Variant& b)
{
    if (a.Type() == varString || b.Type() == varString)
        return Variant(a.AsString() + b.AsString());
    return Variant(a.AsWideString() + b.AsWideString());
}

// The kinds are tested from strongest to weakest: Date, Float, Money, Ordinal. The order matters,
// since a Currency with a Double must be calculated as a float, and the Money branch can only
// handle Money and Ordinal.
Variant Calculate(const Variant& left, const Variant& right, Arithmetic op)
{
    const Variant& a = left.Target();
    const Variant& b = right.Target();
    RefuseArrays(a, b);
    if (VarIsNull(a) || VarIsNull(b))
        return Null();
    // Joining needs text on at least one side and nothing but text or Empty on the other. So "2" +
    // "3" is "23", "2" + 3 is 5, and Empty + Empty goes on to give the Integer 0.
    if (op == Arithmetic::Add && (IsText(a) || IsText(b)) && IsTextOrEmpty(a) && IsTextOrEmpty(b))
        return Join(a, b);

    const Number x = NumberOf(a);
    const Number y = NumberOf(b);
    if (x.Kind == Number::Date || y.Kind == Number::Date) {
        const long double result = Apply(op, ValueOf(x), ValueOf(y));
        // Only a date minus a date is a plain number of days. A date with a number stays a date
        // for + and -, whichever side the date is on.
        if (op == Arithmetic::Subtract && x.Kind == Number::Date && y.Kind == Number::Date)
            return FloatResult(result);
        if (op == Arithmetic::Add || op == Arithmetic::Subtract)
            return VarFromDateTime(static_cast<double>(CheckFloat(static_cast<double>(result))));
        return FloatResult(result);
    }
    if (x.Kind == Number::Float || y.Kind == Number::Float)
        return FloatResult(Apply(op, ValueOf(x), ValueOf(y)));
    if (x.Kind == Number::Money || y.Kind == Number::Money) {
        // For + and - an integer operand first becomes a Currency, so one above 922337203685477
        // raises here even if the sum would have fitted.
        switch (op) {
        case Arithmetic::Add: return MoneyOf(x) + MoneyOf(y);
        case Arithmetic::Subtract: return MoneyOf(x) - MoneyOf(y);
        case Arithmetic::Multiply:
            // An integer factor multiplies exactly, without first becoming an amount that may not fit.
            if (x.Kind == Number::Ordinal)
                return MoneyOf(y) * x.Int;
            if (y.Kind == Number::Ordinal)
                return MoneyOf(x) * y.Int;
            return MoneyOf(x) * MoneyOf(y);
        case Arithmetic::Divide: return MoneyOf(x) / MoneyOf(y);
        }
    }
    // Signed overflow is undefined in C++, so the builtins do the calculation and report whether
    // the result left Int64.
    Int64 result = 0;
    switch (op) {
    case Arithmetic::Add:
        if (__builtin_add_overflow(x.Int, y.Int, &result))
            RaiseOverflow();
        break;
    case Arithmetic::Subtract:
        if (__builtin_sub_overflow(x.Int, y.Int, &result))
            RaiseOverflow();
        break;
    case Arithmetic::Multiply:
        if (__builtin_mul_overflow(x.Int, y.Int, &result))
            RaiseOverflow();
        break;
    case Arithmetic::Divide:
        // Integers divide as floats: 7 / 2 is 3.5, and 6 / 3 is the Double 2. VarIntDiv is the
        // integer division.
        return FloatResult(CheckedDivide(static_cast<long double>(x.Int), static_cast<long double>(y.Int)));
    }
    return OrdinalResult(result);
}

enum class Division
{
    Quotient,
    Remainder,
};

// Serves both % and VarIntDiv. C++ division truncates toward zero and the remainder takes the sign
// of the dividend: -7 and 2 give -3 and -1.
Variant Divide(const Variant& left, const Variant& right, Division kind)
{
    const Variant& a = left.Target();
    const Variant& b = right.Target();
    RefuseArrays(a, b);
    if (VarIsNull(a) || VarIsNull(b))
        return Null();
    // Operands are rounded before the zero test, so a divisor of 0.4 counts as zero and raises,
    // and 7.5 % 2 is 8 % 2, which is 0.
    const Int64 x = a.AsInt64();
    const Int64 y = b.AsInt64();
    if (y == 0)
        throw EDivByZero(SDivByZero);
    // The lowest Int64 divided by -1 does not fit, and x / y or x % y would be undefined for it.
    // Negating through the Variant operator raises EIntOverflow in that case; the remainder by -1
    // is 0 for every x.
    if (y == -1)  // the one quotient that can leave Int64
        return kind == Division::Remainder ? OrdinalResult(0) : -Variant(x);
    return OrdinalResult(kind == Division::Quotient ? x / y : x % y);
}

// Two Booleans, or a Boolean and a Boolean text, take part in logic as truth values.
bool TryTruthOf(const Variant& v, bool& truth)
{
    if (v.Type() == varBoolean) {
        truth = v.AsBoolean();
        return true;
    }
    if (!IsText(v))
        return false;
    // Numeric text is not a truth value here, so True and "1" is calculated bitwise as -1 & 1 and
    // gives the Integer 1.
    const AnsiString text = v.AsString();
    if (SameText(text, "True") || SameText(text, "False")) {
        truth = SameText(text, "True");
        return true;
    }
    return false;
}

enum class Logic
{
    And,
    Or,
    Xor,
};

Variant Combine(const Variant& left, const Variant& right, Logic op)
{
    const Variant& a = left.Target();
    const Variant& b = right.Target();
    RefuseArrays(a, b);
    if (VarIsNull(a) || VarIsNull(b)) {
        // Unknown and False is False, unknown or True is True, whatever the unknown is.
        const Variant& known = VarIsNull(a) ? b : a;
        // Only a real Boolean can settle the answer; the text "False" or the Integer 0 with Null
        // still gives Null. When both sides are Null, known is Null too and falls through, and xor
        // always does.
        if (known.Type() == varBoolean) {
            const bool truth = known.AsBoolean();
            if (op == Logic::And && !truth)
                return Variant(false);
            if (op == Logic::Or && truth)
                return Variant(true);
        }
        return Null();
    }
    bool x = false, y = false;
    // At least one side must be a real Boolean. Two Boolean texts go on to the bitwise branch,
    // where "True" and "False" give the Integer 0.
    if ((a.Type() == varBoolean || b.Type() == varBoolean) && TryTruthOf(a, x) && TryTruthOf(b, y)) {
        switch (op) {
        case Logic::And: return Variant(x && y);
        case Logic::Or: return Variant(x || y);
        case Logic::Xor: return Variant(x != y);
        }
    }
    // A Boolean takes part as -1 or 0, that is all bits set or none, so True and 6 is 6. Floats
    // are rounded first.
    const Int64 p = a.AsInt64();
    const Int64 q = b.AsInt64();
    switch (op) {
    case Logic::And: return OrdinalResult(p & q);
    case Logic::Or: return OrdinalResult(p | q);
    case Logic::Xor: return OrdinalResult(p ^ q);
    }
    return Null();
}

// Equality is tested explicitly instead of being assumed after the two < tests, because a NaN
// fails all three.
template <typename T>
TVariantRelationship Relate(T x, T y)
{
    if (x < y)
        return vrLessThan;
    if (y < x)
        return vrGreaterThan;
    if (x == y)
        return vrEqual;
    return vrNotEqual;  // NaN
}

TVariantRelationship RelateNumbers(const Number& x, const Number& y)
{
    if (x.Kind == Number::Ordinal && y.Kind == Number::Ordinal)
        return Relate(x.Int, y.Int);
    if ((x.Kind == Number::Ordinal || x.Kind == Number::Money) &&
        (y.Kind == Number::Ordinal || y.Kind == Number::Money)) {
        // Exact: both sides as ten-thousandths in 128 bits, so no large integer loses digits.
        const __int128 p = x.Kind == Number::Money ? __int128(x.Int) : __int128(x.Int) * Currency::kScale;
        const __int128 q = y.Kind == Number::Money ? __int128(y.Int) : __int128(y.Int) * Currency::kScale;
        return Relate(p, q);
    }
    return Relate(ValueOf(x), ValueOf(y));
}
}

// The order of the tests decides which rule applies: text with text, then Boolean, then date with
// text, and numbers last. Empty against a number or a Boolean ends in the numeric branch as 0.
TVariantRelationship VarCompareValue(const Variant& left, const Variant& right)
{
    const Variant& a = left.Target();
    const Variant& b = right.Target();
    RefuseArrays(a, b);
    const bool nullA = VarIsNull(a);
    const bool nullB = VarIsNull(b);
    if (nullA || nullB)
        return nullA && nullB ? vrEqual : vrNotEqual;
    if (VarIsEmpty(a) && VarIsEmpty(b))
        return vrEqual;
    if ((IsText(a) || IsText(b)) && IsTextOrEmpty(a) && IsTextOrEmpty(b)) {
        // Two texts are compared as text even when both look like numbers; "10" against the
        // Integer 9 is compared as numbers instead.
        const int order = AnsiCompareStr(a.AsString(), b.AsString());
        return order < 0 ? vrLessThan : order > 0 ? vrGreaterThan : vrEqual;
    }
    const bool boolA = a.Type() == varBoolean;
    const bool boolB = b.Type() == varBoolean;
    // The casts give 1 and 0, which puts False before True; the stored -1 would reverse them.
    // Against a number the -1 does count, so True is less than 0.
    if ((boolA && (boolB || IsText(b))) || (boolB && IsText(a)))
        return Relate(int(a.AsBoolean()), int(b.AsBoolean()));
    // Date text needs AsDateTime, as NumberOf would reject it. Numeric text still works and counts
    // as days.
    if ((a.Type() == varDate && IsText(b)) || (b.Type() == varDate && IsText(a)))
        return Relate(a.AsDateTime(), b.AsDateTime());
    return RelateNumbers(NumberOf(a), NumberOf(b));
}

// A NaN is unequal even to itself, since its relation is vrNotEqual. C++20 derives != by negating
// this operator.
bool operator==(const Variant& a, const Variant& b)
{
    if (VarIsNull(a) || VarIsNull(b)) {
        RefuseArrays(a, b);
        return VarIsNull(a) && VarIsNull(b);
    }
    return VarCompareValue(a, b) == vrEqual;
}

bool operator<(const Variant& a, const Variant& b)
{
    if (VarIsNull(a) || VarIsNull(b)) {
        RefuseArrays(a, b);
        // Null is below everything else but not below itself, so Null < Null is False.
        return VarIsNull(a) && !VarIsNull(b);
    }
    return VarCompareValue(a, b) == vrLessThan;
}

bool operator<=(const Variant& a, const Variant& b)
{
    if (VarIsNull(a) || VarIsNull(b)) {
        RefuseArrays(a, b);
        return VarIsNull(a);
    }
    // Written with both relations instead of as !(b < a), which would answer True for a NaN.
    const TVariantRelationship relation = VarCompareValue(a, b);
    return relation == vrLessThan || relation == vrEqual;
}

bool operator>(const Variant& a, const Variant& b)
{
    // Swapping the operands keeps the ranking of Null in one place: 1 > Null becomes Null < 1,
    // which is True.
    return b < a;
}

bool operator>=(const Variant& a, const Variant& b)
{
    return b <= a;
}

Variant operator+(const Variant& a, const Variant& b)
{
    return Calculate(a, b, Arithmetic::Add);
}

Variant operator-(const Variant& a, const Variant& b)
{
    return Calculate(a, b, Arithmetic::Subtract);
}

Variant operator*(const Variant& a, const Variant& b)
{
    return Calculate(a, b, Arithmetic::Multiply);
}

Variant operator/(const Variant& a, const Variant& b)
{
    return Calculate(a, b, Arithmetic::Divide);
}

Variant operator%(const Variant& a, const Variant& b)
{
    return Divide(a, b, Division::Remainder);
}

Variant VarIntDiv(const Variant& a, const Variant& b)
{
    return Divide(a, b, Division::Quotient);
}

// The types that keep their type are handled in the switch, so NumberOf can only return Ordinal or
// Float below. Thus -True is the Integer 1, and the text "2.5" gives the Double -2.5.
Variant operator-(const Variant& value)
{
    const Variant& v = value.Target();
    if (VarIsArray(v))
        RaiseInvalidVariantOp();
    switch (v.Type()) {
    case varNull: return Null();
    case varSingle: return Variant(static_cast<float>(-v.AsExtended()));
    case varDouble: return Variant(static_cast<double>(-v.AsExtended()));
    case varDate: return VarFromDateTime(-v.AsDateTime());
    case varCurrency: return Variant(-v.AsCurrency());
    default: break;
    }
    const Number n = NumberOf(v);
    if (n.Kind == Number::Float)
        return FloatResult(-n.Value);
    // The lowest Int64 has no positive counterpart, so negating it would overflow.
    if (n.Int == std::numeric_limits<Int64>::min())
        RaiseOverflow();
    return OrdinalResult(-n.Int);
}

Variant VarNot(const Variant& value)
{
    const Variant& v = value.Target();
    if (VarIsArray(v))
        RaiseInvalidVariantOp();
    if (VarIsNull(v))
        return Null();
    bool truth = false;
    // Boolean text is enough here, with no real Boolean needed as in Combine: not "True" is the
    // Boolean False. Other values flip their bits, so not 5 is -6.
    if (TryTruthOf(v, truth))
        return Variant(!truth);
    return OrdinalResult(~v.AsInt64());
}

// The result is a Variant, not a bool. For an integer it is bitwise: !Variant(5) holds -6, which
// converts to True.
Variant operator!(const Variant& value)
{
    return VarNot(value);
}

Variant VarAnd(const Variant& a, const Variant& b)
{
    return Combine(a, b, Logic::And);
}

Variant VarOr(const Variant& a, const Variant& b)
{
    return Combine(a, b, Logic::Or);
}

Variant VarXor(const Variant& a, const Variant& b)
{
    return Combine(a, b, Logic::Xor);
}

Variant operator&(const Variant& a, const Variant& b)
{
    return VarAnd(a, b);
}

Variant operator|(const Variant& a, const Variant& b)
{
    return VarOr(a, b);
}

Variant operator^(const Variant& a, const Variant& b)
{
    return VarXor(a, b);
}

// The sum is complete before the assignment starts, so v += v works and an exception leaves the
// target unchanged. The target takes the type of the result: an Integer may become an Int64, and a
// Single becomes a Double.
Variant& Variant::operator+=(const Variant& other)
{
    // A reference writes through to the variant it leads to.
    Target() = *this + other;
    return *this;
}

Variant& Variant::operator-=(const Variant& other)
{
    // A reference writes through to the variant it leads to.
    Target() = *this - other;
    return *this;
}

Variant& Variant::operator*=(const Variant& other)
{
    // A reference writes through to the variant it leads to.
    Target() = *this * other;
    return *this;
}

// Dividing an Integer in place turns it into a Double, even when the division is exact.
Variant& Variant::operator/=(const Variant& other)
{
    // A reference writes through to the variant it leads to.
    Target() = *this / other;
    return *this;
}
