#pragma once

#include "controls/editors/edit_properties.h"
#include "controls/editors/format_controller.h"
#include "controls/editors/text_edit_routines.h"
#include "controls/editors/text_edit_view_data.h"
#include "controls/editors/inner_text_edit.h"
#include "platform/rtl/delegate.h"

#include <bitset>
#include <memory>

class TStringList;
class TStrings;

// How a button editor shows its text; only the buttons view style and HideCursor store it.
enum TcxTextEditViewStyle : Byte
{
    vsNormal,
    vsHideCursor,
    vsButtonsOnly,
    vsButtonsAutoWidth
};

using TcxNewLookupDisplayTextEvent = TDelegate<void(TObject* sender, const TCaption& text)>;
// Characters accepted by a text editor beyond the usual printable ones.
using TcxCharSet = std::bitset<256>;

// The settings of every single-line text editor kind: casing, password echo, the lookup items
// typing is completed from, the maximum length, number formats for display and editing and the
// range check. They hold no reference to an editor, so a control, an in-place editor and a
// repository item share them alike.
class TcxCustomTextEditProperties : public TcxCustomEditProperties,
                                    public TextEditFormatsOwner,
                                    public IcxFormatListener,
                                    public IcxTextEditDisplayProperties
{
    DECLARE_CLASS(TcxCustomTextEditProperties, TcxCustomEditProperties)

public:
    explicit TcxCustomTextEditProperties(TPersistent* owner);
    ~TcxCustomTextEditProperties() override;

    void Assign(TPersistent* source) override;

    // --- Operations the text kinds refine ---------------------------------------------------
    // The locale's formats changed: one Changed with LocaleFormatChanging set.
    void FormatChanged() override;
    virtual void ValidateValueBounds(Variant& displayValue, TCaption& errorText, bool& error, TcxCustomEdit* edit);
    virtual void GetEmptyEditValue(Variant& value);
    // Whether text equals one of the lookup items in any letter case.
    virtual bool IsLookupItem(const AnsiString& text);
    virtual AnsiString GetDefaultDisplayFormat() { return {}; }
    // The bound field's size; 0 without a provider.
    virtual Integer GetDefaultMaxLength();
    virtual Integer GetLookupListRowCount() { return 8; }
    TextEditingStyle GetEditingStyle() override;
    virtual TClass GetLookupDataClass();
    virtual bool UsesThousandSeparator(bool /*focused*/) { return false; }
    virtual void GetEditFormatInfo(bool& isCurrency, bool& getTextHandlerAssigned, AnsiString& format,
                                   TcxCustomEdit* edit);
    virtual bool IsEditValueNumeric() { return false; }
    virtual bool PopupContainsLookupList() { return false; }
    bool IsMultiLine() override { return false; }
    virtual bool IsLookupListKey(Word /*key*/, TShiftState /*shift*/) { return false; }
    virtual bool IsValueBoundDefined(bool isMaximum);
    bool IsValueBoundsDefined() { return IsValueBoundDefined(false) || IsValueBoundDefined(true); }
    virtual void NotifyChanged() { Changed(); }
    virtual void MaxLengthChanged() { Changed(); }
    virtual void SetCharCase(TEditCharCase value);
    bool UseLookupData() { return GetLookupDataClass() != nullptr; }
    // The text as shown: masked by the password character, or cased.
    virtual void DisplayValueToDisplayText(AnsiString& text);
    void ApplyDisplayTextConversion(AnsiString& text) override { DisplayValueToDisplayText(text); }
    // A list-bound style accepts only the empty text or a lookup item; an accepted text is cased.
    virtual bool IsDisplayValueValid(Variant& value, bool focused);

    // --- Overrides of the editor settings --------------------------------------------------
    void AlignmentChanged(TObject* sender) override;
    void SetAlignment(TcxEditAlignment* value) override;
    bool CanValidate() const override { return true; }
    TClass GetAssignedValuesClass() const override;
    TcxEditDisplayFormatOptions GetDisplayFormatOptions() const override { return {dfoDataDisplayFormat}; }
    AnsiString GetValidateErrorText(Integer errorKind) override;
    bool HasOwnChangeNotification() const override { return true; }
    bool CanCompareEditValue() const override { return true; }
    TClass GetEditControlClass() const override;
    TClass GetViewDataClass() const override { return ClassOf<TcxCustomTextEditViewData>(); }
    TClass GetViewInfoClass() const override { return ClassOf<TcxCustomTextEditViewInfo>(); }
    bool CompareDisplayValues(const Variant& value1, const Variant& value2) override;
    WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true) override;
    TcxEditSupportedOperations GetSupportedOperations() const override;
    bool IsEditValueValid(const Variant& editValue, bool isInplace) override;
    bool CanRestoreEditValue() const override;
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;
    void ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error, TcxCustomEdit* edit) override;
    bool IsValueFormattedByData(bool) const override { return true; }

    // --- TextEditFormatsOwner ----------------------------------------------------------------
    AnsiString GetDisplayFormatText() const override { return FDisplayFormat; }
    AnsiString GetEditFormatText() const override { return FEditFormat; }
    void MaxLengthAssignedChanged() override { MaxLengthChanged(); }

    // --- Settings ----------------------------------------------------------------------------
    TcxTextEditPropertiesValues* GetTextAssignedValues() const;
    TEditCharCase GetCharCase() const { return FCharCase; }
    TcxEditEchoMode GetEchoMode() const { return FEchoMode; }
    void SetEchoMode(TcxEditEchoMode value);
    // '\0' shows an asterisk.
    char GetPasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char value);
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    TImeMode GetImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode value);
    const AnsiString& GetImeName() const { return FImeName; }
    void SetImeName(const AnsiString& value);
    bool GetIncrementalSearch() const { return FIncrementalSearch; }
    void SetIncrementalSearch(bool value);
    TStrings* GetLookupItems() const;
    void SetLookupItems(TStrings* value);
    bool GetLookupItemsSorted() const;
    void SetLookupItemsSorted(bool value);
    // The own value when assigned, else the default (0 = unlimited).
    Integer GetMaxLength();
    void SetMaxLength(Integer value);
    bool GetOEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool value);
    AnsiString GetDisplayFormat();
    void SetDisplayFormat(const AnsiString& value);
    AnsiString GetEditFormat();
    void SetEditFormat(const AnsiString& value);
    bool GetUseDisplayFormatWhenEditing() const { return FUseDisplayFormatWhenEditing; }
    void SetUseDisplayFormatWhenEditing(bool value);
    bool GetImmediateUpdateText() const { return FImmediateUpdateText; }
    void SetImmediateUpdateText(bool value);
    bool GetHideCursor() const { return FHideCursor; }
    void SetHideCursor(bool value);
    bool GetMRUMode() const { return FMRUMode; }
    void SetMRUMode(bool value);
    TcxTextEditViewStyle GetViewStyle() const;
    void SetViewStyle(TcxTextEditViewStyle value);
    const TcxCharSet& GetExtraValidChars() const { return FExtraValidChars; }
    void SetExtraValidChars(const TcxCharSet& value) { FExtraValidChars = value; }
    bool IsLocaleFormatChanging() const { return FLocaleFormatChanging; }

    TcxNewLookupDisplayTextEvent OnNewLookupDisplayText;

private:
    friend struct ClassDescription<TcxCustomTextEditProperties>;
    void LookupItemsChanged(TObject* sender);
    template <typename T> void SetAndNotify(T& field, const T& value);
    // Runs action inside BeginUpdate/EndUpdate, also when it raises.
    template <typename Action> void WithinUpdate(Action action);
    void AssignTextSettings(TcxCustomTextEditProperties* source);
    void PrepareNumericDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused);

    TEditCharCase FCharCase = ecNormal;
    AnsiString FDisplayFormat;
    AnsiString FEditFormat;
    TcxEditEchoMode FEchoMode = eemNormal;
    TcxCharSet FExtraValidChars;
    bool FHideCursor = false;
    bool FHideSelection = true;
    TImeMode FImeMode = imDontCare;
    AnsiString FImeName;
    bool FImmediateUpdateText = false;
    bool FIncrementalSearch = true;
    bool FLocaleFormatChanging = false;
    std::unique_ptr<TStringList> FLookupItems;
    Integer FMaxLength = 0;
    bool FMRUMode = false;
    bool FOEMConvert = false;
    char FPasswordChar = '\0';
    bool FUseDisplayFormatWhenEditing = false;
};

// A date value as a text editor shows it when it cannot prepare it otherwise.
AnsiString DateValueText(const Variant& value);

// The settings of the plain text editor.
class TcxTextEditProperties : public TcxCustomTextEditProperties
{
    DECLARE_CLASS(TcxTextEditProperties, TcxCustomTextEditProperties)

public:
    using TcxCustomTextEditProperties::TcxCustomTextEditProperties;
};
