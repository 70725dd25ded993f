#pragma once

#include "controls/editors/combo_box.h"
#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_style.h"
#include "controls/editors/specialised/check_box_properties.h"
#include "controls/editors/specialised/check_box_view.h"
#include "platform/forms/action_links.h"

class TcxCustomCheckBox;

// A check box never draws an edit border.
class TcxCheckBoxStyle : public TcxEditStyle
{
    DECLARE_CLASS(TcxCheckBoxStyle, TcxEditStyle)

public:
    using TcxEditStyle::TcxEditStyle;
    bool DrawsBorder() const override { return false; }
};

// Carries an action's Checked into the check box without firing its click or change events.
class TcxCheckBoxActionLink : public TControlActionLink
{
    DECLARE_CLASS(TcxCheckBoxActionLink, TControlActionLink)

public:
    explicit TcxCheckBoxActionLink(TcxCustomCheckBox* client);
    bool IsCheckedLinked() const override;

protected:
    void SetChecked(bool value) override;

private:
    TcxCustomCheckBox* CheckBox() const;
};

// The check box editor: a tick box with a caption whose edit value is one of the properties'
// three values. The user toggles it by a click released over it, by the space key and by the
// caption's accelerator; in place (no window of its own shown) a host paints it from the
// properties and hands it the space key that activates it.
class TcxCustomCheckBox : public TcxCustomEdit
{
    DECLARE_CLASS(TcxCustomCheckBox, TcxCustomEdit)

public:
    explicit TcxCustomCheckBox(TComponent* owner);
    ~TcxCustomCheckBox() override;

    TcxCustomCheckBoxProperties* GetCheckProperties() const;
    TcxCustomCheckBoxProperties* GetActiveCheckProperties();

    TcxCheckBoxState GetState() const;
    void SetState(TcxCheckBoxState value);
    bool GetChecked() const { return GetState() == cbsChecked; }
    void SetChecked(bool value) { SetState(value ? cbsChecked : cbsUnchecked); }
    // The user's change of the state: unchecked, (grayed,) checked, unchecked.
    virtual void Toggle();
    bool IsSpacePressed() const { return FIsSpacePressed; }

    TBasicAction* GetAction() const { return FActionLink.GetAction(); }
    void SetAction(TBasicAction* value);
    TcxCheckBoxActionLink* GetActionLink() const { return FActionLink.GetLink(); }
    // The action's Checked copied in, clicks and change events locked.
    void ActionChange(TObject* sender, bool checkDefaults);

    void Clear() override { SetChecked(false); }
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;
    void PropertiesChanged(TObject* sender) override;

protected:
    TcxCustomCheckBox(TComponent* owner, const TcxCustomEditKind& kind);

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void DoEditKeyDown(Word& key, TShiftState shift) override;
    void DoEditKeyPress(char& key) override;
    void DoEditKeyUp(Word& key, TShiftState shift) override;
    void DoExit() override;
    void GetEditSizeProperties(TcxEditSizeProperties& sizeProperties) override;
    void InternalSetEditValue(const Variant& value, bool validateEditValue) override;
    bool CanClickWhileLoading() override { return IsDataAware(); }
    bool IsNativeBackground() override;
    void ProcessViewInfoChanges(TcxContainerViewInfo* oldViewInfo, bool isMouseEvent) override;
    TcxContainerStyleValues GetUnusedStyleValues() const override;
    bool GetDefaultParentColor() override { return true; }
    void WndProc(TMessage& message) override;

private:
    friend struct ClassDescription<TcxCustomCheckBox>;
    friend class TcxCheckBoxActionLink;
    void InitializeCheckBox();
    TcxCustomCheckBoxViewInfo* CheckViewInfo() const;
    bool IsStateStored() const;
    void InvalidateCheck();
    // Recalculates the view for the mouse position against the one shown, so that only what
    // changed is repainted: a plain recalculation would repaint the caption with the check.
    void RefreshCheckAtCursor();

    bool FIsSpacePressed = false;
    bool FIsLoadingCompletion = false;
    bool FHasLoadedState = false;
    TcxCheckBoxState FLoadedState = cbsUnchecked;
    TOwnedActionLink<TcxCheckBoxActionLink> FActionLink;
};

// The published check box.
class TcxCheckBox : public TcxCustomCheckBox
{
    DECLARE_CLASS(TcxCheckBox, TcxCustomCheckBox)

public:
    explicit TcxCheckBox(TComponent* owner);
    TcxCheckBoxProperties* GetProperties() const;
    TcxCheckBoxProperties* GetActiveProperties();
    void SetProperties(TcxCheckBoxProperties* value);
};

// A check box column is filtered with a fixed-list combo box of the checked and unchecked texts.
class TcxFilterCheckBoxHelper : public TcxFilterComboBoxHelper
{
    DECLARE_CLASS(TcxFilterCheckBoxHelper, TcxFilterComboBoxHelper)

public:
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
    void GetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties, AnsiString& displayText,
                        Variant& value) const override;
    void SetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties* properties,
                        const Variant& value) const override;
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
    bool UseDisplayValue() const override { return true; }
};

void InitializeCheckBoxUnit();
void FinalizeCheckBoxUnit();
