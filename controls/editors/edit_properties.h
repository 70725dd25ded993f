#pragma once

#include "controls/editors/edit_alignment.h"
#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_default_values.h"
#include "controls/editors/edit_properties_values.h"
#include "controls/editors/edit_style.h"
#include "controls/foundation/interfaced_persistent.h"
#include "platform/forms/control_types.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/variant.h"

#include <memory>
#include <vector>

class TcxCanvas;
class TcxCustomEdit;
class TcxCustomEditViewData;
class TcxFreeNotificator;
struct TcxEditSizeProperties;

using TcxEditButtonClickEvent = TDelegate<void(TObject* sender, Integer buttonIndex)>;
using TcxEditValidateEvent =
    TDelegate<void(TObject* sender, Variant& displayValue, TCaption& errorText, bool& error)>;
// The reason code is the closing popup's (0 unknown; the drop-down editors name the others).
using TcxEditClosePopupEvent = TDelegate<void(TObject* sender, Integer reason)>;

// Bits of GetDisplayFormatOptions.
enum TcxEditDisplayFormatOption : Byte
{
    dfoDataDisplayFormat,  // the bound data's display format may apply
    dfoNotForCurrency      // passed on, negated, to the provider's display format question
};
using TcxEditDisplayFormatOptions = TSet<TcxEditDisplayFormatOption>;
// Bits of GetSupportedOperations and GetSpecialFeatures, told by number; kinds add further bits.
enum TcxEditSupportedOperation : Byte
{
    esoMultiLineText = 1,
    esoHasButtons = 5
};
using TcxEditSupportedOperations = TSet<TcxEditSupportedOperation>;
using TcxEditSpecialFeatures = TSet<TcxEditSupportedOperation>;

// The settings of one editor kind, shared by every editor that edits with them: a standalone
// editor, the editors of a repository item, the in-place editors of a host. They carry no editing
// state. A change is announced through OnPropertiesChanged, at once, or once at the end of the
// outermost BeginUpdate/EndUpdate bracket.
class TcxCustomEditProperties : public TcxInterfacedPersistent
{
    DECLARE_CLASS(TcxCustomEditProperties, TcxInterfacedPersistent)

public:
    explicit TcxCustomEditProperties(TPersistent* owner);
    ~TcxCustomEditProperties() override;

    void Assign(TPersistent* source) override;

    void BeginUpdate();
    void EndUpdate(bool invokeChanged = true);
    bool IsChangeLocked() const { return FChangeLocked || FUpdateCount > 0; }
    void SetChangeLocked(bool value) { FChangeLocked = value; }
    Integer GetUpdateCount() const { return FUpdateCount; }
    bool ChangedWhileLocked() const { return FChangedWhileLocked; }

    // --- the virtual slots the kinds override ---
    virtual void AlignmentChanged(TObject* sender);
    virtual void SetAlignment(TcxEditAlignment* value);
    virtual void ButtonsChanged(TObject* sender);
    virtual bool CanValidate() const { return false; }
    virtual bool DefaultUseLeftAlignmentOnEditing() const { return true; }
    virtual void DefaultValuesProviderDestroyed();
    virtual void FreeNotification(TComponent* component);
    virtual TClass GetAssignedValuesClass() const;
    virtual TAlignment GetDefaultHorzAlignment();
    virtual TcxEditDisplayFormatOptions GetDisplayFormatOptions() const { return {}; }
    virtual double GetMaxValue();
    virtual double GetMinValue();
    virtual AnsiString GetValidateErrorText(Integer errorKind);
    virtual bool IsDataDisplayFormatDefined(bool isInplace);
    virtual TClass GetViewDataClass() const;
    virtual bool HasOwnChangeNotification() const { return false; }
    virtual bool HandlesTabKey() const { return false; }
    virtual bool IsDisplayValueFocusDependent() const { return true; }
    virtual bool CanCompareEditValue() const { return false; }
    virtual TClass GetEditControlClass() const;
    virtual TcxContainerStyleClass GetStyleClass() const;
    virtual TClass GetViewInfoClass() const;
    virtual void Changed();
    virtual bool CompareDisplayValues(const Variant& value1, const Variant& value2);
    virtual std::unique_ptr<TcxCustomEditProperties> CreateSampleProperties() const;
    virtual std::unique_ptr<TcxCustomEditViewData> CreateViewData(TcxCustomEditStyle* style, bool isInplace,
                                                                  bool preview = false);
    virtual WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true);
    virtual TcxEditSpecialFeatures GetSpecialFeatures() const { return {}; }
    virtual TcxEditSupportedOperations GetSupportedOperations() const;
    virtual bool IsActivationKey(char) const { return false; }
    virtual bool IsEditValueValid(const Variant& editValue, bool isInplace);
    virtual bool CanRestoreEditValue() const { return false; }
    virtual void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused);
    virtual void RestoreDefaults();
    virtual void CopyRuntimeDataTo(TcxCustomEditProperties*) {}
    virtual void ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error, TcxCustomEdit* edit);
    virtual bool IsValueFormattedByData(bool) const { return false; }

    // --- settings ---
    // The published alignment: the stored one, with the default horizontal value shown when none
    // was assigned.
    TcxEditAlignment* GetAlignment();
    bool IsAlignmentStored() const;
    TcxCustomEditPropertiesValues* GetAssignedValues() const;
    void SetAssignedValues(TcxCustomEditPropertiesValues* value);
    bool GetAutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value);
    bool GetBeepOnError() const { return FBeepOnError; }
    void SetBeepOnError(bool value) { FBeepOnError = value; }
    TcxEditButtons* GetButtons() const { return FButtons.get(); }
    void SetButtons(TcxEditButtons* value);
    Byte GetButtonsViewStyle() const { return FButtonsViewStyle; }
    void SetButtonsViewStyle(Byte value);
    TShortCut GetClearKey() const { return FClearKey; }
    void SetClearKey(TShortCut value) { FClearKey = value; }
    TShortCut GetClickKey() const { return FClickKey; }
    void SetClickKey(TShortCut value) { FClickKey = value; }
    bool GetImmediatePost() const { return FImmediatePost; }
    void SetImmediatePost(bool value) { FImmediatePost = value; }
    bool GetReadOnly();
    void SetReadOnly(bool value);
    bool IsReadOnlyStored() const;
    // The own flag as a form stores it (written only while assigned).
    bool GetOwnReadOnly() const { return FReadOnly; }
    void SetMaxValue(double value);
    void SetMinValue(double value);
    bool IsMaxValueStored() const;
    bool IsMinValueStored() const;
    // The own bounds as a form stores them (a provider's limits are never written).
    double GetOwnMaxValue() const { return FMaxValue; }
    double GetOwnMinValue() const { return FMinValue; }
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool GetUseLeftAlignmentOnEditing() const { return FUseLeftAlignmentOnEditing; }
    void SetUseLeftAlignmentOnEditing(bool value);
    bool IsUseLeftAlignmentOnEditingStored() const;
    bool GetUseMouseWheel() const { return FUseMouseWheel; }
    void SetUseMouseWheel(bool value) { FUseMouseWheel = value; }
    bool GetValidateOnEnter() const { return FValidateOnEnter; }
    void SetValidateOnEnter(bool value) { FValidateOnEnter = value; }

    // The in-place modify rule: whether an in-place editor with these settings may change data.
    bool CanModifyInplace();
    IcxEditDefaultValuesProvider* GetDefaultValuesProvider() const { return FDefaultValuesProvider.Get(); }
    void SetDefaultValuesProvider(IcxEditDefaultValuesProvider* value);
    // Measures the editor for a value through a temporary view data.
    void GetEditSize(TcxCanvas* canvas, const Variant& editValue, const TcxEditSizeProperties& sizeProperties,
                     TSize& size, bool isInplace);
    bool UsesDataValueFormatting();
    TPersistent* GetOwner() override { return FOwner; }

    TcxEditButtonClickEvent OnButtonClick;
    TNotifyEvent OnChange;
    TcxEditClosePopupEvent OnClosePopup;
    TNotifyEvent OnEditValueChanged;
    TcxEditValidateEvent OnValidate;
    // The one user of these settings that wants change notices (an editor).
    TNotifyEvent OnPropertiesChanged;

protected:
    // Runs the validate handlers of the editor's own and active properties.
    void DoValidate(Variant& displayValue, TCaption& errorText, TcxCustomEdit* edit, bool& error);
    const TcxEditAlignment* GetInnerAlignment() const { return FInnerAlignment.get(); }

private:
    friend struct ClassDescription<TcxCustomEditProperties>;

    // Reads the explicit value when its flag is set, else the provider's, else 0.
    double ProvidedLimit(bool assigned, double value, double (IcxEditDefaultValuesProvider::*provided)());
    void SetLimit(double& field, double value, bool assigned, void (TcxCustomEditPropertiesValues::*setFlag)(bool));
    bool IsOwnerComponentIn(TComponentStateItem state) const;

    std::unique_ptr<TcxEditAlignment> FAlignment;
    mutable std::unique_ptr<TcxCustomEditPropertiesValues> FAssignedValues;
    bool FAutoSelect = true;
    bool FBeepOnError = false;
    std::unique_ptr<TcxEditButtons> FButtons;
    Byte FButtonsViewStyle = 0;
    bool FChangedWhileLocked = false;
    bool FChangeLocked = false;
    TShortCut FClearKey = 0;
    TShortCut FClickKey = 16397;
    InterfacePtr<IcxEditDefaultValuesProvider> FDefaultValuesProvider;
    std::unique_ptr<TcxFreeNotificator> FFreeNotificator;
    bool FImmediatePost = false;
    std::unique_ptr<TcxEditAlignment> FInnerAlignment;
    double FMaxValue = 0;
    double FMinValue = 0;
    TPersistent* FOwner; // link; the owner frees the properties
    bool FReadOnly = false;
    bool FTransparent = false;
    Integer FUpdateCount = 0;
    bool FUseLeftAlignmentOnEditing = true;
    bool FUseMouseWheel = true;
    bool FValidateOnEnter = false;
};

// Every living properties object, in creation order.
const std::vector<TcxCustomEditProperties*>& EditPropertiesList();
// Shut-down: frees the list (objects made afterwards start a new one).
void FreeEditPropertiesList();
