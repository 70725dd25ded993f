/*
 * Stores, compares, converts and streams single values that live in raw buffers owned by the
 * caller, through shared const type objects. Simple types keep the value in the buffer itself;
 * strings, variants and objects keep a pointer to a heap cell there, and a null pointer means no
 * value. Such a buffer must therefore hold a null pointer before its first use and go through
 * FreeBuffer before it is dropped. Compare passes both buffers through PrepareValueBuffer and
 * hands the results to CompareValues, so an override of one must suit the other. The registration
 * functions at the end put the types into a shared list in a fixed order and take them out again.
 */
#include "controls/editors/value_types.h"

#include "controls/editors/variant_routines.h"
#include "controls/editors/variant_stream.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/object.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {


// The cell pointer a cell type keeps in its buffer.
template <typename Cell>
Cell* CellOf(const void* buffer)
{
    Cell* cell;
    // Copying the bytes puts no alignment demand on the buffer, which a cast to a pointer type
    // would.
    std::memcpy(&cell, buffer, sizeof cell);
    return cell;
}

// Overwrites the pointer without deleting the old cell, so the caller must have freed or kept that
// one.
template <typename Cell>
void SetCell(void* buffer, Cell* cell)
{
    std::memcpy(buffer, &cell, sizeof cell);
}

template <typename Cell>
void FreeCell(void* buffer)
{
    delete CellOf<Cell>(buffer);
    // With the pointer cleared, a second free does nothing and the buffer can be written again.
    SetCell<Cell>(buffer, nullptr);
}

// The cell of a buffer, allocated on first use.
template <typename Cell>
Cell& CellForWrite(void* buffer)
{
    Cell* cell = CellOf<Cell>(buffer);
    if (cell == nullptr) {
        cell = new Cell();
        SetCell(buffer, cell);
    }
    return *cell;
}

// Two missing cells are equal, a missing one comes first; present cells by `compare`.
template <typename Cell, typename Compare>
int CompareCells(const void* value1, const void* value2, Compare compare)
{
    // These are the cells themselves, already read from the buffers by PrepareValueBuffer.
    const auto* a = static_cast<const Cell*>(value1);
    const auto* b = static_cast<const Cell*>(value2);
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    return compare(*a, *b);
}

template <typename T>
T CheckedNarrow(Integer value)
{
    // The range is tested before the cast, which would otherwise wrap silently: 40000 does not fit
    // a SmallInt and -1 does not fit a Word, so both throw.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw EVariantError(SInvalidVarCast);
    return static_cast<T>(value);
}

}  // namespace

// --- The root type: no value at all -----------------------------------------------------------

const TcxValueType* TcxValueType::Instance()
{
    // One instance per type, so types can be compared by pointer, as the class list does.
    static const TcxValueType instance;
    return &instance;
}

int TcxValueType::Compare(const void* buffer1, const void* buffer2) const
{
    return CompareValues(PrepareValueBuffer(buffer1), PrepareValueBuffer(buffer2));
}

void TcxValueType::FreeBuffer(void*) const {}

void TcxValueType::FreeTextBuffer(AnsiString*& textBuffer) const
{
    delete textBuffer;
    // SetTextBufferText tells by the null pointer that it must allocate again.
    textBuffer = nullptr;
}

Variant TcxValueType::GetDataValue(const void*) const
{
    return Null();
}

AnsiString TcxValueType::GetDisplayText(const void* buffer) const
{
    // A value with no text form shows as empty instead of stopping the caller; exceptions other
    // than EVariantError still pass through.
    try {
        return VarToStr(GetDataValue(buffer));
    } catch (const EVariantError&) {
        return {};
    }
}

AnsiString TcxValueType::GetTextBufferText(const AnsiString* textBuffer) const
{
    return textBuffer != nullptr ? *textBuffer : AnsiString();
}

// Reading must mirror WriteDataValue: a type that overrides one needs the matching override of the
// other, or everything after it in the stream is misread.
void TcxValueType::ReadDataValue(void* buffer, TStream* stream) const
{
    SetDataValue(buffer, ReadStreamVariant(stream));
}

void TcxValueType::ReadDisplayText(AnsiString*& textBuffer, TStream* stream) const
{
    SetTextBufferText(textBuffer, ReadStreamAnsiString(stream));
}

void TcxValueType::SetDataValue(void*, const Variant&) const {}

void TcxValueType::SetTextBufferText(AnsiString*& textBuffer, const AnsiString& text) const
{
    if (textBuffer == nullptr)
        textBuffer = new AnsiString(text);
    else
        *textBuffer = text;
}

void TcxValueType::WriteDataValue(const void* buffer, TStream* stream) const
{
    WriteStreamVariant(stream, GetDataValue(buffer));
}

void TcxValueType::WriteDisplayText(const AnsiString* textBuffer, TStream* stream) const
{
    WriteStreamAnsiString(stream, GetTextBufferText(textBuffer));
}

AnsiString TcxValueType::GetCaption() const
{
    // TcxWideStringValueType becomes WideStringValueType and then WideString; the 9 erased below
    // is the length of "ValueType". The root type's own name leaves an empty caption.
    std::string_view name = ClassName();
    if (name.starts_with("Tcx"))
        name.remove_prefix(3);
    AnsiString caption(name);
    const std::size_t suffix = caption.find("ValueType");
    if (suffix != AnsiString::npos)
        caption.erase(suffix, 9);
    return caption;
}

int TcxValueType::CompareValues(const void*, const void*) const
{
    return 0;  // the root type holds no value: every two are equal (both Null)
}

bool TcxValueType::IsValueValid(Variant& value) const
{
    // Null fits every type, and a type whose variant type is varVariant takes any value as it is.
    if (VarIsNull(value) || GetVarType() == varVariant)
        return true;
    try {
        // On success the caller's value is replaced by the converted one; if the conversion
        // throws, it keeps what it had.
        value = VarAsType(value, GetVarType());
        return true;
    } catch (const EVariantError&) {
        return false;
    }
}

// --- Values kept in the buffer ----------------------------------------------------------------

#define CX_VALUE_TYPE_INSTANCE(Name)     \
    const Name* Name::Instance()         \
    {                                    \
        static const Name instance;      \
        return &instance;                \
    }

CX_VALUE_TYPE_INSTANCE(TcxSmallintValueType)
CX_VALUE_TYPE_INSTANCE(TcxIntegerValueType)
CX_VALUE_TYPE_INSTANCE(TcxWordValueType)
CX_VALUE_TYPE_INSTANCE(TcxBooleanValueType)
CX_VALUE_TYPE_INSTANCE(TcxFloatValueType)
CX_VALUE_TYPE_INSTANCE(TcxCurrencyValueType)
CX_VALUE_TYPE_INSTANCE(TcxDateTimeValueType)
CX_VALUE_TYPE_INSTANCE(TcxStringValueType)
CX_VALUE_TYPE_INSTANCE(TcxWideStringValueType)
CX_VALUE_TYPE_INSTANCE(TcxVariantValueType)
CX_VALUE_TYPE_INSTANCE(TcxObjectValueType)
#undef CX_VALUE_TYPE_INSTANCE

SmallInt TcxSmallintValueType::FromVariant(const Variant& value) const
{
    return CheckedNarrow<SmallInt>(value.AsInteger());
}

Word TcxWordValueType::FromVariant(const Variant& value) const
{
    return CheckedNarrow<Word>(value.AsInteger());
}

double TcxFloatValueType::FromVariant(const Variant& value) const
{
    const double result = value.AsDouble();
    // NaN and the infinities are refused; a NaN has no place in an ordering, so comparing it with
    // stored values would give no usable result.
    if (!std::isfinite(result))
        throw EVariantError(SInvalidVarCast);
    return result;
}

double TcxDateTimeValueType::FromVariant(const Variant& value) const
{
    const double result = value.AsDateTime();
    if (!(result >= MinDateTime && result <= MaxDateTime))  // NaN fails both
        throw EVariantError(SInvalidVarCast);
    return result;
}

AnsiString TcxDateTimeValueType::GetDisplayText(const void* buffer) const
{
    try {
        return VarToStr(GetDataValue(buffer));
    } catch (const EVariantError&) {
        // If the variant cannot be turned into text, the raw number is loaded from the buffer and
        // formatted directly, where the root type would return an empty text.
        return DateTimeToStr(Load(buffer));
    }
}

// --- Values kept in cells ---------------------------------------------------------------------

const void* TcxStringValueType::PrepareValueBuffer(const void* buffer) const
{
    // Hands CompareValues the cell instead of the buffer, or null when there is no value.
    return CellOf<const void>(buffer);
}

int TcxStringValueType::CompareValues(const void* value1, const void* value2) const
{
    return CompareCells<AnsiString>(value1, value2, [](const AnsiString& a, const AnsiString& b) {
        // AnsiCompareStr promises only the sign of its result, so it is reduced to -1, 0 or 1.
        return Sign(AnsiCompareStr(a, b));
    });
}

void TcxStringValueType::FreeBuffer(void* buffer) const { FreeCell<AnsiString>(buffer); }

Variant TcxStringValueType::GetDataValue(const void* buffer) const
{
    const AnsiString* cell = CellOf<AnsiString>(buffer);
    // A missing cell is Null, while an empty string has a cell of its own; the two stay distinct
    // in memory.
    return cell != nullptr ? Variant(*cell) : Null();
}

void TcxStringValueType::SetDataValue(void* buffer, const Variant& value) const
{
    // Null is stored by having no cell, so setting it releases the old string.
    if (VarIsNull(value))
        FreeBuffer(buffer);
    else
        CellForWrite<AnsiString>(buffer) = value.AsString();
}

void TcxStringValueType::ReadDataValue(void* buffer, TStream* stream) const
{
    SetDataValue(buffer, Variant(ReadStreamAnsiString(stream)));
}

void TcxStringValueType::WriteDataValue(const void* buffer, TStream* stream) const
{
    // The stream holds only a string, with no mark for Null: a Null is written as an empty string
    // and is read back as one.
    WriteStreamAnsiString(stream, VarToStr(GetDataValue(buffer)));
}

int TcxWideStringValueType::CompareValues(const void* value1, const void* value2) const
{
    return CompareCells<WideString>(value1, value2, [](const WideString& a, const WideString& b) {
        // Uses the strings' own ordering and not AnsiCompareStr, so the two string types may sort
        // the same words differently.
        return a < b ? -1 : (b < a ? 1 : 0);
    });
}

void TcxWideStringValueType::FreeBuffer(void* buffer) const { FreeCell<WideString>(buffer); }

Variant TcxWideStringValueType::GetDataValue(const void* buffer) const
{
    const WideString* cell = CellOf<WideString>(buffer);
    return cell != nullptr ? Variant(*cell) : Null();
}

void TcxWideStringValueType::SetDataValue(void* buffer, const Variant& value) const
{
    if (VarIsNull(value))
        FreeBuffer(buffer);
    else
        CellForWrite<WideString>(buffer) = value.AsWideString();
}

void TcxWideStringValueType::ReadDataValue(void* buffer, TStream* stream) const
{
    SetDataValue(buffer, Variant(ReadStreamWideString(stream)));
}

void TcxWideStringValueType::WriteDataValue(const void* buffer, TStream* stream) const
{
    const Variant value = GetDataValue(buffer);
    // Null is replaced by an empty string before the conversion, so it too comes back from the
    // stream as an empty string.
    WriteStreamWideString(stream, VarIsNull(value) ? WideString() : value.AsWideString());
}

const void* TcxVariantValueType::PrepareValueBuffer(const void* buffer) const
{
    return CellOf<const void>(buffer);
}

int TcxVariantValueType::CompareValues(const void* value1, const void* value2) const
{
    return CompareCells<Variant>(value1, value2, CompareVariants);
}

void TcxVariantValueType::FreeBuffer(void* buffer) const { FreeCell<Variant>(buffer); }

Variant TcxVariantValueType::GetDataValue(const void* buffer) const
{
    const Variant* cell = CellOf<Variant>(buffer);
    return cell != nullptr ? *cell : Null();
}

void TcxVariantValueType::SetDataValue(void* buffer, const Variant& value) const
{
    // Null gets a cell here as well, unlike in the string types, so a buffer once written holds a
    // cell until FreeBuffer.
    CellForWrite<Variant>(buffer) = value;
}

// --- Owned objects ----------------------------------------------------------------------------

TObject* TcxObjectValueType::GetObject(const void* buffer)
{
    return CellOf<TObject>(buffer);
}

void TcxObjectValueType::SetObject(void* buffer, TObject* object) const
{
    // The buffer owns its object, so a different one replaces and deletes the old. Setting the
    // same object again must not free it, or the buffer would keep a pointer to a deleted object.
    // Passing null just deletes the old one.
    if (GetObject(buffer) != object)
        FreeBuffer(buffer);
    SetCell(buffer, object);
}

int TcxObjectValueType::CompareValues(const void* value1, const void* value2) const
{
    // The arguments are still the buffers here, so the object pointers are read out of them first.
    const TObject* a = GetObject(value1);
    const TObject* b = GetObject(value2);
    // Objects are ordered by address, and std::less gives a consistent order even for unrelated
    // pointers. Only the same object compares equal, whatever the contents.
    return std::less<const TObject*>()(a, b) ? -1 : (a == b ? 0 : 1);
}

void TcxObjectValueType::FreeBuffer(void* buffer) const { FreeCell<TObject>(buffer); }

Variant TcxObjectValueType::GetDataValue(const void*) const
{
    // An object has no variant form, so its display text is empty too.
    return Null();
}

// Objects enter a buffer only through SetObject; a variant set here is ignored. Reading and
// writing both leave the stream alone, which keeps the two in step.
void TcxObjectValueType::SetDataValue(void*, const Variant&) const {}
void TcxObjectValueType::ReadDataValue(void*, TStream*) const {}
void TcxObjectValueType::WriteDataValue(const void*, TStream*) const {}

// --- The list of registered types -------------------------------------------------------------

void TcxValueTypeClassList::Register(TcxValueTypeClass valueType)
{
    // A type registered twice keeps its first position.
    if (std::find(FItems.begin(), FItems.end(), valueType) == FItems.end())
        FItems.push_back(valueType);
}

void TcxValueTypeClassList::Unregister(TcxValueTypeClass valueType)
{
    std::erase(FItems, valueType);
}

namespace {

std::unique_ptr<TcxValueTypeClassList> gValueTypeClassList;

const TcxValueTypeClass* RegisteredOrder(std::size_t& count)
{
    // Both registering and unregistering walk this table, so a type added here is covered by both.
    // The array is static, so the returned pointer stays valid.
    static const TcxValueTypeClass kOrder[] = {
        TcxStringValueType::Instance(),   TcxWideStringValueType::Instance(),
        TcxSmallintValueType::Instance(), TcxIntegerValueType::Instance(),
        TcxWordValueType::Instance(),     TcxBooleanValueType::Instance(),
        TcxFloatValueType::Instance(),    TcxCurrencyValueType::Instance(),
        TcxDateTimeValueType::Instance(), TcxVariantValueType::Instance(),
        TcxObjectValueType::Instance(),
    };
    count = std::size(kOrder);
    return kOrder;
}

}  // namespace

TcxValueTypeClassList* GetValueTypeClassList()
{
    // The list is made on demand, also after UnregisterValueTypes, when it starts out empty.
    // Pointers to the earlier list are no longer valid then.
    if (!gValueTypeClassList)
        gValueTypeClassList = std::make_unique<TcxValueTypeClassList>();
    return gValueTypeClassList.get();
}

void RegisterValueTypes()
{
    std::size_t count = 0;
    const TcxValueTypeClass* order = RegisteredOrder(count);
    for (std::size_t i = 0; i < count; ++i)
        GetValueTypeClassList()->Register(order[i]);
}

void UnregisterValueTypes()
{
    std::size_t count = 0;
    const TcxValueTypeClass* order = RegisteredOrder(count);
    // The test comes before the decrement, so the unsigned index runs from count - 1 down to 0
    // without wrapping: with 11 types, from 10 to 0.
    for (std::size_t i = count; i-- > 0;)
        GetValueTypeClassList()->Unregister(order[i]);
    // Types that others added go with the list, but the type objects themselves are not owned by
    // it and stay alive.
    gValueTypeClassList.reset();
}
