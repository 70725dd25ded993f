#pragma once

#include "platform/forms/custom_control.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/win_control.h"

#include <functional>
#include <string_view>

enum TCheckBoxState
{
    cbUnchecked,
    cbChecked,
    cbGrayed
};

extern const TEnumInfo CheckBoxStateInfo;

// The buttons over the standard BUTTON window: the window draws and tracks the press, the
// control turns its BN_CLICKED (reflected as CN_COMMAND) into Click.
class TButtonControl : public TWinControl
{
    DECLARE_CLASS(TButtonControl, TWinControl)

public:
    explicit TButtonControl(TComponent* owner);

    virtual bool GetChecked() const { return false; }
    virtual void SetChecked(bool) {}

protected:
    void CNCommand(TMessage& message);
    // Reacts to the window's click; a check box toggles first, a push button just clicks.
    virtual void ButtonClicked() { Click(); }
    // Alt with the letter marked in the caption ("&Все"): a push button clicks; a check box or a
    // radio button takes the focus and is clicked as the mouse would.
    void CMDialogChar(TMessage& message);
    virtual void AcceleratorPressed();
    // Set while a change made from code must not raise OnClick a second time.
    bool FClicksDisabled = false;
};

// A push button. Enter clicks the focused button, or the Default one while no button has the
// focus; Cancel answers Escape anywhere on its form. A ModalResult other than mrNone closes a
// modal form with that result.
class TButton : public TButtonControl
{
    DECLARE_CLASS(TButton, TButtonControl)

public:
    explicit TButton(TComponent* owner);

    bool GetDefault() const { return FDefault; }
    void SetDefault(bool value);
    bool GetCancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    void Click() override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CMDialogKey(TMessage& message);
    // The default-button notification. As the focus moves on a form, the focused button shows the
    // default frame, and with the focus on anything else the Default button does; the window's
    // style follows. An owner-drawn button keeps its own style and only repaints.
    virtual void SetButtonStyle(bool isDefault);
    void CMFocusChanged(TMessage& message);
    void AcceleratorPressed() override { Click(); }

private:
    bool FDefault = false;
    bool FCancel = false;
    // The button that answers Enter now: the one with the focus, or the Default one while no
    // button has it (the one that shows the default frame).
    bool FActive = false;
    TModalResult FModalResult = mrNone;
};

// A check box with two or, when AllowGrayed, three states. The control keeps the state and
// drives the window with BM_SETCHECK so that the cycle unchecked → checked (→ grayed) is ours.
class TCustomCheckBox : public TButtonControl
{
    DECLARE_CLASS(TCustomCheckBox, TButtonControl)

public:
    explicit TCustomCheckBox(TComponent* owner);

    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TCheckBoxState GetState() const { return FState; }
    void SetState(TCheckBoxState value);
    bool GetChecked() const override { return FState == cbChecked; }
    void SetChecked(bool value) override { SetState(value ? cbChecked : cbUnchecked); }

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void ButtonClicked() override;
    // The next state a click moves to.
    virtual void Toggle();

private:
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
    TCheckBoxState FState = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox
{
    DECLARE_CLASS(TCheckBox, TCustomCheckBox)

public:
    explicit TCheckBox(TComponent* owner) : TCustomCheckBox(owner) {}
};

// A radio button: checking one unchecks the other radio buttons of the same parent.
class TRadioButton : public TButtonControl
{
    DECLARE_CLASS(TRadioButton, TButtonControl)

public:
    explicit TRadioButton(TComponent* owner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool GetChecked() const override { return FChecked; }
    void SetChecked(bool value) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void ButtonClicked() override;

private:
    TAlignment FAlignment = taRightJustify;
    bool FChecked = false;
};

// A captioned frame around a group of controls; its client area starts below the caption.
class TCustomGroupBox : public TCustomControl
{
    DECLARE_CLASS(TCustomGroupBox, TCustomControl)

public:
    explicit TCustomGroupBox(TComponent* owner);

protected:
    void AdjustClientRect(TRect& rect) override;
    void Paint() override;
    void CMTextChanged(TMessage& message);
};

// Publishes what every group frame shows in a form description, in name order. before(name)
// runs just before each of them is added, so a kind of frame can put its own properties at their
// places in that order.
void DescribeGroupFrame(TClassTables& t, const std::function<void(std::string_view next)>& before = {});

class TGroupBox : public TCustomGroupBox
{
    DECLARE_CLASS(TGroupBox, TCustomGroupBox)

public:
    explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
};
