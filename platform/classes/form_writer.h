#pragma once

#include "platform/classes/form_text.h"
#include "platform/classes/persistent.h"
#include "platform/rtl/class_tables.h"

#include <vector>

class TCollection;
class TComponent;

// A variant as a form value: Empty as nil, Null as Null, integers, Booleans as True/False, single,
// currency and date floats with their suffixes, other floats, strings. An array, or a value that
// cannot become a string, raises EWriteError "Stream write error".
FormValue VariantToFormValue(const Variant& value);

// Writes components as a form description, the inverse of TReader. For each component: its
// published properties in declaration order (ancestors' first) that are stored and differ from
// their defaults, then its defined properties, then the children its GetChildren lists.
// Properties that the text cannot hold are left out rather than written wrongly: an empty
// string, a zero float, a nil object, an unset event, and an event or reference that has no
// name to write. A value the text cannot encode (an infinite float) raises EWriteError.
class TWriter : public TFiler
{
public:
    TWriter() = default;

    FormObject WriteRootComponent(TComponent* root);
    void WriteData(TComponent* instance);

    void DefineProperty(const AnsiString& name, TReaderProc readData, TWriterProc writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const AnsiString& name, TStreamProc readData, TStreamProc writeData,
                              bool hasData) override;

    // The values of a defined property, written by its write procedure.
    void WriteInteger(Int64 value);
    void WriteString(const AnsiString& value);
    void WriteIdent(const AnsiString& value);
    void WriteBoolean(bool value);
    void WriteFloat(Extended value);
    // Typed floats keep their kind in the text through a suffix: 1.5s, 1.5c, 1.5d.
    void WriteSingle(Single value);
    void WriteCurrency(Extended value);
    void WriteDate(TDateTime value);
    // The markers of an unassigned and of a null value: the identifiers nil and Null.
    void WriteNil() { WriteIdent("nil"); }
    void WriteNull() { WriteIdent("Null"); }
    // A variant by its type (see VariantToFormValue).
    void WriteVariant(const Variant& value) { Push(VariantToFormValue(value)); }
    // Any value as it stands (a reader's ReadValue passed on).
    void WriteValue(const FormValue& value) { Push(value); }
    void WriteBinary(const AnsiString& bytes);
    void WriteListBegin();
    void WriteListEnd();
    void WriteCollection(TCollection* collection);

private:
    FormObject WriteComponent(TComponent* component);
    void WriteProperties(TObject* instance, const AnsiString& prefix, std::vector<FormProperty>& out);
    void WriteProperty(TObject* instance, const TPropInfo& info, const AnsiString& prefix,
                       std::vector<FormProperty>& out);
    FormValue CollectionValue(TCollection* collection);
    void Push(FormValue value);

    FormObject* FCurrent = nullptr;
    std::vector<std::vector<FormValue>*> FValues;  // where the defined property's values go
    std::vector<FormProperty>* FDefineTarget = nullptr;
    AnsiString FDefinePrefix;
};

// The form description text of root and its children.
AnsiString WriteComponentText(TComponent* root);
