#pragma once

#include "platform/classes/component.h"
#include "platform/forms/custom_panel.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"

#include <string_view>

class TDataSet;
class TField;

// The kinds of field values, in the class library's order (the values are stored).
enum TFieldType : unsigned char
{
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic
};

// Asks the program for a field's text: displayText is set when the text is shown rather than
// edited. Setting the handler replaces the field's own formatting.
using TFieldGetTextEvent = TDelegate<void(TField* sender, AnsiString& text, bool displayText)>;

// One column of a data set. Its value is the value of the data set's active record; the field
// keeps only its description (name, type, size, how it is shown).
class TField : public TComponent
{
    DECLARE_CLASS(TField, TComponent)

public:
    TField(TComponent* owner, std::string_view fieldName, TFieldType dataType, Integer size = 0);

    TDataSet* GetDataSet() const { return FDataSet; }
    const AnsiString& GetFieldName() const { return FFieldName; }
    TFieldType GetDataType() const { return FDataType; }
    Integer GetSize() const { return FSize; }
    // The position of the field among its data set's fields (0-based).
    Integer GetIndex() const { return FIndex; }
    const AnsiString& GetDisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(std::string_view value) { FDisplayLabel = value; }
    // Characters the field's text takes on screen: the size for text fields, a type's usual width
    // for the others, unless set.
    Integer GetDisplayWidth() const;
    void SetDisplayWidth(Integer value) { FDisplayWidth = value < 0 ? 0 : value; }
    // Numbers right, everything else left, unless set.
    TAlignment GetAlignment() const;
    void SetAlignment(TAlignment value);
    bool IsBlob() const { return FDataType == ftBlob || FDataType == ftMemo || FDataType == ftGraphic; }

    // The active record's value: Null for a null field. Raises EDSError on a closed data set.
    Variant GetAsVariant() const;
    bool IsNull() const;
    // Null reads as "" and 0.
    AnsiString GetAsString() const;
    Integer GetAsInteger() const;
    double GetAsFloat() const;
    bool GetAsBoolean() const;
    // The blob's bytes (a blob or memo value is held as a string of bytes).
    AnsiString GetBlobBytes() const { return GetAsString(); }
    // The text shown (displayText) or edited: OnGetText's when set, else the value's own.
    AnsiString GetDisplayText() const { return GetText(true); }
    AnsiString GetText(bool displayText) const;

    TFieldGetTextEvent OnGetText;

private:
    friend class TDataSet;

    TDataSet* FDataSet = nullptr;  // link; the data set owns its fields and clears this first
    AnsiString FFieldName;
    AnsiString FDisplayLabel;
    TFieldType FDataType;
    Integer FSize;
    Integer FIndex = -1;
    Integer FDisplayWidth = 0;  // 0: the type's default
    TAlignment FAlignment = taLeftJustify;
    bool FAlignmentSet = false;
};

// The value's text as a field of that type shows it.
AnsiString FieldValueText(TFieldType type, const Variant& value);
