#pragma once

#include "controls/editors/variant_stream.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

#include <cstring>
#include <vector>

class TObject;
class TStream;

// How a value of one data type lives in a record buffer of a data store: its size there, its
// variant form, its order, its text and its stream form. Value types are used by class only: each
// class has one stateless instance (Instance()), and a value type class is a pointer to it.
//
// A value buffer holds the value itself (numbers, Booleans, dates) or, for the cell types
// (string, wide string, variant), a pointer to a cell allocated on first use (nullptr: no value).
// A text buffer is a pointer to a string cell holding a display text.
class TcxValueType
{
public:
    virtual ~TcxValueType() = default;
    static const TcxValueType* Instance();

    virtual const char* ClassName() const { return "TcxValueType"; }
    virtual int Compare(const void* buffer1, const void* buffer2) const;
    virtual void FreeBuffer(void* buffer) const;
    virtual void FreeTextBuffer(AnsiString*& textBuffer) const;
    virtual int GetDataSize() const { return 0; }
    virtual Variant GetDataValue(const void* buffer) const;
    virtual AnsiString GetDisplayText(const void* buffer) const;
    virtual AnsiString GetTextBufferText(const AnsiString* textBuffer) const;
    virtual void ReadDataValue(void* buffer, TStream* stream) const;
    virtual void ReadDisplayText(AnsiString*& textBuffer, TStream* stream) const;
    virtual void SetDataValue(void* buffer, const Variant& value) const;
    virtual void SetTextBufferText(AnsiString*& textBuffer, const AnsiString& text) const;
    virtual void WriteDataValue(const void* buffer, TStream* stream) const;
    virtual void WriteDisplayText(const AnsiString* textBuffer, TStream* stream) const;
    // The class name without "Tcx" and "ValueType": String, WideString, DateTime.
    AnsiString GetCaption() const;
    // Compares two values made ready by PrepareValueBuffer; -1, 0 or 1.
    virtual int CompareValues(const void* value1, const void* value2) const;
    virtual Variant GetValue(const void* buffer) const { return GetDataValue(buffer); }
    virtual TVarType GetVarType() const { return varVariant; }
    // Converts value in place to this type's variant type; false when it has no such form.
    virtual bool IsValueValid(Variant& value) const;
    virtual bool IsString() const { return false; }
    // The address of the value itself: the cell types answer the cell the buffer points to.
    virtual const void* PrepareValueBuffer(const void* buffer) const { return buffer; }
};

using TcxValueTypeClass = const TcxValueType*;

// The stream form of a float value: a 10-byte extended, converted to and from the double.
inline double ReadStreamExtendedAsDouble(TStream* stream)
{
    return static_cast<double>(ReadStreamExtended(stream));
}
inline void WriteStreamDoubleAsExtended(TStream* stream, double value)
{
    WriteStreamExtended(stream, value);
}

// A value kept in the buffer itself, compared by its natural order (never by a difference, which
// could overflow), streamed by the two raw routines.
template <typename T, TVarType VarT, T (*ReadFn)(TStream*), void (*WriteFn)(TStream*, T)>
class TcxSimpleValueType : public TcxValueType
{
public:
    int GetDataSize() const override { return sizeof(T); }
    TVarType GetVarType() const override { return VarT; }
    // Valid when the converted value is one this type can hold.
    bool IsValueValid(Variant& value) const override
    {
        if (!TcxValueType::IsValueValid(value))
            return false;
        if (VarIsNull(value))
            return true;
        try {
            FromVariant(value);
            return true;
        } catch (const EVariantError&) {
            return false;
        }
    }
    int CompareValues(const void* value1, const void* value2) const override
    {
        const T a = Load(value1);
        const T b = Load(value2);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    Variant GetDataValue(const void* buffer) const override { return ToVariant(Load(buffer)); }
    void SetDataValue(void* buffer, const Variant& value) const override { Store(buffer, FromVariant(value)); }
    void ReadDataValue(void* buffer, TStream* stream) const override { Store(buffer, ReadFn(stream)); }
    void WriteDataValue(const void* buffer, TStream* stream) const override { WriteFn(stream, Load(buffer)); }

    static T Load(const void* buffer)
    {
        T value;
        std::memcpy(&value, buffer, sizeof value);
        return value;
    }
    static void Store(void* buffer, T value) { std::memcpy(buffer, &value, sizeof value); }

protected:
    virtual Variant ToVariant(T value) const { return Variant(value); }
    virtual T FromVariant(const Variant& value) const = 0;
};

#define CX_VALUE_TYPE_CLASS(Name)                                                    \
public:                                                                              \
    static const Name* Instance();                                                   \
    const char* ClassName() const override { return #Name; }

class TcxSmallintValueType
    : public TcxSimpleValueType<SmallInt, varSmallint, ReadStreamSmallInt, WriteStreamSmallInt>
{
    CX_VALUE_TYPE_CLASS(TcxSmallintValueType)
protected:
    SmallInt FromVariant(const Variant& value) const override;
};

class TcxIntegerValueType
    : public TcxSimpleValueType<Integer, varInteger, ReadStreamInteger, WriteStreamInteger>
{
    CX_VALUE_TYPE_CLASS(TcxIntegerValueType)
protected:
    Integer FromVariant(const Variant& value) const override { return value.AsInteger(); }
};

class TcxWordValueType : public TcxSimpleValueType<Word, varWord, ReadStreamWord, WriteStreamWord>
{
    CX_VALUE_TYPE_CLASS(TcxWordValueType)
protected:
    Word FromVariant(const Variant& value) const override;
};

class TcxBooleanValueType : public TcxSimpleValueType<Byte, varBoolean, ReadStreamByte, WriteStreamByte>
{
    CX_VALUE_TYPE_CLASS(TcxBooleanValueType)
protected:
    Variant ToVariant(Byte value) const override { return Variant(value != 0); }
    Byte FromVariant(const Variant& value) const override { return value.AsBoolean() ? 1 : 0; }
};

class TcxFloatValueType
    : public TcxSimpleValueType<double, varDouble, ReadStreamExtendedAsDouble, WriteStreamDoubleAsExtended>
{
    CX_VALUE_TYPE_CLASS(TcxFloatValueType)
protected:
    // An infinity or a NaN ("1e999") is refused as an integer type refuses a value out of range.
    double FromVariant(const Variant& value) const override;
};

class TcxCurrencyValueType
    : public TcxSimpleValueType<Currency, varCurrency, ReadStreamCurrency, WriteStreamCurrency>
{
    CX_VALUE_TYPE_CLASS(TcxCurrencyValueType)
protected:
    Currency FromVariant(const Variant& value) const override { return value.AsCurrency(); }
};

class TcxDateTimeValueType
    : public TcxSimpleValueType<double, varDate, ReadStreamDouble, WriteStreamDouble>
{
    CX_VALUE_TYPE_CLASS(TcxDateTimeValueType)
    AnsiString GetDisplayText(const void* buffer) const override;
protected:
    Variant ToVariant(double value) const override { return VarFromDateTime(value); }
    // A date outside the calendar (1e300) or a NaN is refused.
    double FromVariant(const Variant& value) const override;
};

class TcxStringValueType : public TcxValueType
{
    CX_VALUE_TYPE_CLASS(TcxStringValueType)
    int CompareValues(const void* value1, const void* value2) const override;
    void FreeBuffer(void* buffer) const override;
    int GetDataSize() const override { return sizeof(void*); }
    Variant GetDataValue(const void* buffer) const override;
    void SetDataValue(void* buffer, const Variant& value) const override;
    void ReadDataValue(void* buffer, TStream* stream) const override;
    void WriteDataValue(const void* buffer, TStream* stream) const override;
    TVarType GetVarType() const override { return varString; }
    bool IsString() const override { return true; }
    const void* PrepareValueBuffer(const void* buffer) const override;
};

class TcxWideStringValueType : public TcxStringValueType
{
    CX_VALUE_TYPE_CLASS(TcxWideStringValueType)
    int CompareValues(const void* value1, const void* value2) const override;
    void FreeBuffer(void* buffer) const override;
    Variant GetDataValue(const void* buffer) const override;
    void SetDataValue(void* buffer, const Variant& value) const override;
    void ReadDataValue(void* buffer, TStream* stream) const override;
    void WriteDataValue(const void* buffer, TStream* stream) const override;
    TVarType GetVarType() const override { return varOleStr; }
};

class TcxVariantValueType : public TcxValueType
{
    CX_VALUE_TYPE_CLASS(TcxVariantValueType)
    int CompareValues(const void* value1, const void* value2) const override;
    void FreeBuffer(void* buffer) const override;
    int GetDataSize() const override { return sizeof(void*); }
    Variant GetDataValue(const void* buffer) const override;
    void SetDataValue(void* buffer, const Variant& value) const override;
    const void* PrepareValueBuffer(const void* buffer) const override;
};

// An owned object. An object reference does not fit the 32-bit integer a variant carries on this
// platform, so objects enter and leave the buffer through SetObject and GetObject only; the
// variant form of the value is Null, and nothing is streamed.
class TcxObjectValueType : public TcxIntegerValueType
{
    CX_VALUE_TYPE_CLASS(TcxObjectValueType)
    int CompareValues(const void* value1, const void* value2) const override;
    void FreeBuffer(void* buffer) const override;
    int GetDataSize() const override { return sizeof(TObject*); }
    Variant GetDataValue(const void* buffer) const override;
    void SetDataValue(void* buffer, const Variant& value) const override;
    void ReadDataValue(void* buffer, TStream* stream) const override;
    void WriteDataValue(const void* buffer, TStream* stream) const override;
    static TObject* GetObject(const void* buffer);
    // Takes ownership; frees the object held before.
    void SetObject(void* buffer, TObject* object) const;
};

#undef CX_VALUE_TYPE_CLASS

// The registered value type classes.
class TcxValueTypeClassList
{
public:
    void Register(TcxValueTypeClass valueType);
    void Unregister(TcxValueTypeClass valueType);
    int Count() const { return static_cast<int>(FItems.size()); }
    TcxValueTypeClass Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }

private:
    std::vector<TcxValueTypeClass> FItems;
};

TcxValueTypeClassList* GetValueTypeClassList();
// Unit start-up and shut-down: registers the value types in their order, and unregisters them
// in reverse before the list is freed.
void RegisterValueTypes();
void UnregisterValueTypes();
