/*
 * Orders variants and sorts them into text, numbers, dates and empty values. CompareVariants first
 * separates arrays from scalars; arrays are walked element by element, and each element goes back
 * through CompareVariants, so nested arrays work as well. The equality functions rest on that
 * order, except that VarEquals turns to text when a Boolean is involved. Most tests look at
 * Target(), so a reference is judged by the value it leads to. No state is kept between calls.
 */
#include "controls/editors/variant_routines.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int ClampToInt(Int64 value)
{
    // Callers use the sign of the result, which a plain cast could flip: 2147483647 - (-1) is
    // 2147483648, which is held at 2147483647 instead of wrapping to a negative number.
    return static_cast<int>(std::clamp<Int64>(value, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

int CompareArrays(const Variant& a, const Variant& b)
{
    const Integer highA = VarArrayHighBound(a, 1);
    const Integer highB = VarArrayHighBound(b, 1);
    // Arrays of different length are decided here without reading an element. The result is the
    // distance, not just a sign: high bounds 4 and 1 give 3, so callers must test against 0 rather
    // than against 1 or -1.
    if (highA != highB)
        return ClampToInt(Int64(highA) - highB);
    // Arrays of this system start at 0; a differing low bound compares the indexes both hold.
    const Integer low = std::max(VarArrayLowBound(a, 1), VarArrayLowBound(b, 1));
    for (Integer i = std::max<Integer>(low, 0); i <= highA; ++i) {
        const int result = CompareVariants(VarArrayGet(a, i), VarArrayGet(b, i));
        if (result != 0)
            return result;
    }
    return 0;
}

bool IsNaN(const Variant& v)
{
    const TVarType type = VarType(v.Target());
    return (type == varDouble || type == varSingle) && std::isnan(v.Target().AsDouble());
}

bool IsTextVariant(const Variant& v)
{
    const TVarType type = VarType(v.Target());
    return type == varString || type == varOleStr;
}

// Values the platform cannot order (Null, NaN) come first, Null before NaN; each equals itself.
int Unordered(const Variant& v)
{
    return VarIsNull(v) ? 0 : IsNaN(v) ? 1 : 2;
}

int CompareScalars(const Variant& a, const Variant& b)
{
    const bool emptyA = VarIsEmpty(a);
    const bool emptyB = VarIsEmpty(b);
    if (emptyA || emptyB)
        return emptyA == emptyB ? 0 : (emptyA ? -1 : 1);
    const int rankA = Unordered(a);
    const int rankB = Unordered(b);
    // Null against NaN gives Sign(0 - 1) = -1, two NaNs give 0, and a number against Null gives
    // Sign(2 - 0) = 1. Settling NaN here also keeps it from the switch below, whose default would
    // answer 1 in both directions.
    if (rankA != 2 || rankB != 2)
        return Sign(rankA - rankB);
    try {
        switch (VarCompareValue(a, b)) {
        case vrEqual:
            return 0;
        case vrLessThan:
            return -1;
        default:
            return 1;
        }
    } catch (const EVariantError&) {
        // Text that is no number (or date, or Boolean) goes after what it was compared with, so
        // that both directions agree.
        if (IsTextVariant(a) != IsTextVariant(b))
            return IsTextVariant(a) ? 1 : -1;
        // Both are text or neither is, so the type codes decide; swapping the arguments swaps the
        // sign.
        return Sign(int(VarType(a.Target())) - int(VarType(b.Target())));
    }
}

}  // namespace

int CompareVariants(const Variant& a, const Variant& b)
{
    const bool arrayA = VarIsArray(a);
    const bool arrayB = VarIsArray(b);
    if (arrayA != arrayB)
        return arrayA ? 1 : -1;
    if (!arrayA)
        return CompareScalars(a, b);
    try {
        return CompareArrays(a, b);
    } catch (const EVariantError&) {
        return -1;
    }
}

bool VariantsCompareEqual(const Variant& a, const Variant& b)
{
    return CompareVariants(a, b) == 0;
}

bool VarEquals(const Variant& a, const Variant& b)
{
    const bool eitherBoolean = VarType(a.Target()) == varBoolean || VarType(b.Target()) == varBoolean;
    if (VarIsNull(a) || VarIsNull(b) || !eitherBoolean)
        return VariantsCompareEqual(a, b);
    try {
        return VarAsType(a, varString) == VarAsType(b, varString);
    } catch (const EVariantError&) {
        return false;
    }
}

bool VarEqualsSameType(const Variant& a, const Variant& b)
{
    // A Smallint 5 and an Integer 5 differ here, although VarEquals finds them equal.
    return VarType(a) == VarType(b) && VarEquals(a, b);
}

const Variant& FollowVariantReference(const Variant& value)
{
    return value.Target();
}

bool IsVarTypeNumeric(TVarType type)
{
    switch (type) {
    case varSmallint:
    case varInteger:
    case varBoolean:
    case varByte:
    case varSingle:
    case varDouble:
    case varCurrency:
        return true;
    default:
        return false;
    }
}

bool IsVarTypeString(TVarType type)
{
    return type == varString || type == varOleStr;
}

bool VarIsDate(const Variant& value)
{
    return VarType(value.Target()) == varDate;
}

bool IsVarNumeric(const Variant& value)
{
    return IsVarTypeNumeric(VarType(value.Target()));
}

bool VarIsString(const Variant& value)
{
    return IsVarTypeString(VarType(value.Target()));
}

bool VarIsNullOrEmptyString(const Variant& value)
{
    if (VarIsNull(value))
        return true;
    const Variant& target = value.Target();
    if (VarType(target) == varString)
        return target.AsString().empty();
    return VarType(target) == varOleStr && target.AsWideString().empty();
}
