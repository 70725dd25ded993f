/*
 * Reads a data set field's value and turns it into typed results, text and display settings. The
 * field holds no value itself: every read goes through GetAsVariant to the data set, so results
 * follow the active record. Null and empty variants are caught before conversion.
 */
#include "platform/forms/fields.h"

#include "platform/forms/data_set.h"
#include "platform/forms/db_errors.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"

IMPLEMENT_CLASS(TField)

namespace
{
bool IsNumeric(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc: return true;
    default: return false;
    }
}
} // namespace

// A negative size becomes 0. The field starts with no data set and index -1, so it reads as Null
// until a data set links it.
TField::TField(TComponent* owner, std::string_view fieldName, TFieldType dataType, Integer size)
    : TComponent(owner), FFieldName(fieldName), FDataType(dataType), FSize(size < 0 ? 0 : size)
{
}

Integer TField::GetDisplayWidth() const
{
    if (FDisplayWidth > 0)
        return FDisplayWidth;
    switch (FDataType) {
    // A string field of unknown size, 0, gets 20 characters.
    case ftString: return FSize > 0 ? FSize : 20;
    case ftSmallint:
    case ftWord: return 6;
    case ftInteger:
    // Eleven characters hold the longest 32-bit value, -2147483648.
    case ftAutoInc: return 11;
    case ftBoolean: return 5;
    case ftDate:
    case ftTime: return 10;
    case ftDateTime: return 18;
    default: return 10;
    }
}

TAlignment TField::GetAlignment() const
{
    if (FAlignmentSet)
        return FAlignment;
    return IsNumeric(FDataType) ? taRightJustify : taLeftJustify;
}

void TField::SetAlignment(TAlignment value)
{
    FAlignment = value;
    // The flag lets an explicit taLeftJustify win over the right alignment of a numeric field.
    FAlignmentSet = true;
}

Variant TField::GetAsVariant() const
{
    if (FDataSet == nullptr)
        return Null();
    return FDataSet->FieldValue(FIndex);
}

bool TField::IsNull() const
{
    // The value is fetched once and both tests use that copy.
    const Variant value = GetAsVariant();
    return VarIsNull(value) || VarIsEmpty(value);
}

AnsiString TField::GetAsString() const
{
    const Variant value = GetAsVariant();
    return VarIsNull(value) || VarIsEmpty(value) ? AnsiString() : value.AsString();
}

Integer TField::GetAsInteger() const
{
    const Variant value = GetAsVariant();
    return VarIsNull(value) || VarIsEmpty(value) ? 0 : value.AsInteger();
}

double TField::GetAsFloat() const
{
    const Variant value = GetAsVariant();
    return VarIsNull(value) || VarIsEmpty(value) ? 0.0 : value.AsDouble();
}

bool TField::GetAsBoolean() const
{
    const Variant value = GetAsVariant();
    return !(VarIsNull(value) || VarIsEmpty(value)) && value.AsBoolean();
}

AnsiString TField::GetText(bool displayText) const
{
    // The handler's text is final: if it leaves the string untouched, the result is empty even
    // when the field has a value.
    if (OnGetText) {
        AnsiString text;
        OnGetText(const_cast<TField*>(this), text, displayText);
        return text;
    }
    return FieldValueText(FDataType, GetAsVariant());
}

AnsiString FieldValueText(TFieldType type, const Variant& value)
{
    // Tested before the type, so a null boolean shows as "" and not "False", although GetAsBoolean
    // returns false for it.
    if (VarIsNull(value) || VarIsEmpty(value))
        return {};
    switch (type) {
    case ftBoolean: return value.AsBoolean() ? "True" : "False";
    case ftDate: return DateToStr(value.AsDateTime());
    case ftDateTime:
    case ftTime: return DateTimeToStr(value.AsDateTime());
    case ftFloat:
    case ftCurrency:
    case ftBCD: return FloatToStr(value.AsExtended());
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return IntToStr(value.AsInt64());
    default: return value.AsString();
    }
}
