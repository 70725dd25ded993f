/*
 * Implements a tagged value whose FType says which of the number, string, array or reference
 * fields counts. Most queries and all array access first go through Target, so a by-reference
 * variant behaves like the variable it points to. Arrays have one dimension, a lower bound of the
 * caller's choosing and a single element type; writes convert to that type. Misuse such as a bad
 * index or a non-array operand raises EVariantError.
 */
#include "platform/rtl/variant.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

// The variant's storage, references, queries and arrays. Conversions are in variant_convert.cpp,
// comparison and arithmetic in variant_ops.cpp.

namespace
{
[[noreturn]] void RaiseNotArray()
{
    throw EVariantError(SVarNotArray);
}

[[noreturn]] void RaiseBounds()
{
    throw EVariantError(SVarArrayBounds);
}

// Lists the types an array may have as elements besides varVariant, which VarArrayCreate allows
// separately. Anything else, such as varNull or an array type, is refused.
bool IsSimpleType(TVarType type)
{
    switch (type) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency:
    case varDate: case varOleStr: case varBoolean: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64: case varString:
        return true;
    default:
        return false;
    }
}

// The zero of an element type: what a new element of a typed array holds.
Variant ZeroOf(TVarType elementType)
{
    // A varVariant element starts out empty; for other types the zero comes from converting an
    // empty variant to the element type.
    return elementType == varVariant ? Variant() : VarAsType(Variant(), elementType);
}
}

// An array is copied in full, so changing the copy leaves the original alone. A reference is
// copied as a pointer, so both variants then refer to the same target.
Variant::Variant(const Variant& other)
    : FType(other.FType), FInt(other.FInt), FFloat(other.FFloat), FString(other.FString),
      FWide(other.FWide), FArray(other.FArray ? std::make_unique<ArrayData>(*other.FArray) : nullptr),
      FReference(other.FReference)
{
}

Variant::Variant(Variant&& other) noexcept
    : FType(other.FType), FInt(other.FInt), FFloat(other.FFloat), FString(std::move(other.FString)),
      FWide(std::move(other.FWide)), FArray(std::move(other.FArray)), FReference(other.FReference)
{
    // Resetting the tag and the reference leaves the source a valid empty variant instead of one
    // tagged as an array whose storage has gone.
    other.FType = varEmpty;
    other.FReference = nullptr;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    // Without this test a self-move would end by marking the variant empty.
    if (this != &other) {
        FType = other.FType;
        FInt = other.FInt;
        FFloat = other.FFloat;
        FString = std::move(other.FString);
        FWide = std::move(other.FWide);
        FArray = std::move(other.FArray);
        FReference = other.FReference;
        other.FType = varEmpty;
        other.FReference = nullptr;
    }
    return *this;
}

Variant& Variant::operator=(const Variant& other)
{
    if (this != &other) {
        // The copy is finished before anything here changes, so a failed allocation leaves the old
        // value intact. It also lets an element of this variant's own array be assigned to it,
        // since the element is copied before the array is released.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant::~Variant() = default;

void Variant::RaiseInvalidCast()
{
    throw EVariantError(SInvalidVarCast);
}

const Variant& Variant::Target() const
{
    // References are made only to plain variants (VarByRef follows a reference it is given), so one
    // step always reaches the value.
    return FReference ? *FReference : *this;
}

Variant& Variant::Target()
{
    return FReference ? *FReference : *this;
}

// Follows a reference first, so array calls work through VarByRef too. The check is on the
// storage, and a variant without any raises the not-an-array error.
const Variant::ArrayData& Variant::Array() const
{
    const Variant& target = Target();
    if (!target.FArray)
        RaiseNotArray();
    return *target.FArray;
}

Variant::ArrayData& Variant::Array()
{
    Variant& target = Target();
    if (!target.FArray)
        RaiseNotArray();
    return *target.FArray;
}

Variant Null()
{
    Variant value;
    value.FType = varNull;
    return value;
}

Variant Unassigned()
{
    return Variant();
}

Variant VarFromDateTime(TDateTime value)
{
    // Built as a plain floating-point value and then retagged, so a date shares its storage with a
    // double and differs only in type.
    Variant result(value);
    result.FType = varDate;
    return result;
}

Variant VarByRef(Variant& target)
{
    Variant result;
    result.FType = varByRef | varVariant;
    // Taking target.Target() collapses a reference to a reference into one step. Only the address
    // is kept, so the target must outlive the result and its copies.
    result.FReference = &target.Target();
    return result;
}

TVarType VarType(const Variant& value)
{
    // Asks the variant itself without following a reference, as VarIsByRef does; VarIsNull,
    // VarIsArray and the other tests look at the target.
    return value.Type();
}

bool VarIsNull(const Variant& value)
{
    return value.Target().Type() == varNull;
}

bool VarIsEmpty(const Variant& value)
{
    return value.Target().Type() == varEmpty;
}

bool VarIsStr(const Variant& value)
{
    const TVarType type = value.Target().Type();
    return type == varString || type == varOleStr;
}

// Booleans count as ordinal, and therefore as numeric in VarIsNumeric.
bool VarIsOrdinal(const Variant& value)
{
    switch (value.Target().Type()) {
    case varSmallint: case varInteger: case varBoolean: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
        return true;
    default:
        return false;
    }
}

bool VarIsFloat(const Variant& value)
{
    const TVarType type = value.Target().Type();
    // Currency counts as a float here but a date does not, so VarIsNumeric is false for a date.
    return type == varSingle || type == varDouble || type == varCurrency;
}

bool VarIsNumeric(const Variant& value)
{
    return VarIsOrdinal(value) || VarIsFloat(value);
}

bool VarIsArray(const Variant& value)
{
    return (value.Target().Type() & varArray) != 0;
}

bool VarIsByRef(const Variant& value)
{
    return (value.Type() & varByRef) != 0;
}

Variant VarArrayCreate(std::initializer_list<Integer> bounds, TVarType elementType)
{
    // Exactly one low and high pair is accepted, since only one dimension is supported.
    if (bounds.size() != 2 || (elementType != varVariant && !IsSimpleType(elementType)))
        throw EVariantError(SVarArrayCreate);
    const Int64 low = bounds.begin()[0];
    const Int64 high = bounds.begin()[1];
    // Computed in 64 bits because the full Integer range would overflow 32. Bounds {0, -1} give 0,
    // a valid empty array; {0, -2} give -1 and are refused.
    const Int64 count = high - low + 1;
    if (count < 0 || count > kMaxVarArrayElements)
        throw EVariantError(SVarArrayCreate);

    Variant result;
    result.FType = varArray | elementType;
    result.FArray = std::make_unique<Variant::ArrayData>();
    result.FArray->Low = static_cast<Integer>(low);
    result.FArray->ElementType = elementType;
    result.FArray->Items.assign(static_cast<std::size_t>(count), ZeroOf(elementType));
    return result;
}

Variant VarArrayOf(std::span<const Variant> values)
{
    // Checked before the size is narrowed to Integer below. An empty span passes and yields the
    // bounds {0, -1}.
    if (values.size() > static_cast<std::size_t>(kMaxVarArrayElements))
        throw EVariantError(SVarArrayCreate);
    Variant result = VarArrayCreate({0, static_cast<Integer>(values.size()) - 1}, varVariant);
    // Going through PutElement replaces any reference among the values with the value it points
    // to.
    for (std::size_t i = 0; i < values.size(); ++i)
        result.PutElement(static_cast<Integer>(i), values[i]);
    return result;
}

Variant VarArrayOf(std::initializer_list<Variant> values)
{
    return VarArrayOf(std::span<const Variant>(values.begin(), values.size()));
}

int VarArrayDimCount(const Variant& value)
{
    return VarIsArray(value) ? 1 : 0;
}

Integer VarArrayLowBound(const Variant& value, int dimension)
{
    const Variant::ArrayData& array = value.Array();
    if (dimension != 1)
        RaiseBounds();
    return array.Low;
}

Integer VarArrayHighBound(const Variant& value, int dimension)
{
    const Variant::ArrayData& array = value.Array();
    if (dimension != 1)
        RaiseBounds();
    // An array from 5 with three elements answers 7; an empty one answers its lower bound minus 1.
    return static_cast<Integer>(array.Low + static_cast<Int64>(array.Items.size()) - 1);
}

Variant Variant::GetElement(Integer index) const
{
    const ArrayData& array = Array();
    // Indexes count from the array's own lower bound: with Low 5, index 7 is offset 2. The 64-bit
    // subtraction keeps extreme indexes from wrapping round into range.
    const Int64 offset = Int64(index) - array.Low;
    if (offset < 0 || offset >= static_cast<Int64>(array.Items.size()))
        RaiseBounds();
    // Returns a copy, so changing the result does not change the array; use PutElement for that.
    return array.Items[static_cast<std::size_t>(offset)];
}

void Variant::PutElement(Integer index, const Variant& value)
{
    ArrayData& array = Array();
    const Int64 offset = Int64(index) - array.Low;
    if (offset < 0 || offset >= static_cast<Int64>(array.Items.size()))
        RaiseBounds();
    // An element holds a value, never a reference: the referenced variant may not live as long.
    // Converting first leaves the element untouched when the value does not fit the element type.
    Variant stored = array.ElementType == varVariant ? value.Target() : VarAsType(value, array.ElementType);
    array.Items[static_cast<std::size_t>(offset)] = std::move(stored);
}

Variant VarArrayGet(const Variant& value, Integer index)
{
    return value.GetElement(index);
}

void VarArrayPut(Variant& value, const Variant& element, Integer index)
{
    value.PutElement(index, element);
}

void VarArrayRedim(Variant& value, Integer highBound)
{
    Variant::ArrayData& array = value.Array();
    // The lower bound stays and only the upper one moves: with Low 2, a high bound of 4 means 3
    // elements. A high bound of Low - 1 empties the array.
    const Int64 count = Int64(highBound) - array.Low + 1;
    if (count < 0 || count > kMaxVarArrayElements)
        throw EVariantError(SVarArrayCreate);
    // Elements below the new count keep their values, those beyond it are dropped, and added ones
    // get the element type's zero.
    array.Items.resize(static_cast<std::size_t>(count), ZeroOf(array.ElementType));
}
