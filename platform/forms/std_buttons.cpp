/*
 * Wraps the system's BUTTON window for push buttons, check boxes and radio buttons, and paints the
 * group box itself. A mouse click arrives as CN_COMMAND and an accelerator as CM_DIALOGCHAR; both
 * lead to ButtonClicked, where a check box toggles and a radio button checks itself. The check
 * state lives in the object's field: the setters send it to the window, which does not move its
 * mark itself, and CreateWnd sends it again to a new window. The Describe functions register the
 * message handlers and published properties of the classes.
 */
#include "platform/forms/std_buttons.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/button_control.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

const TEnumInfo CheckBoxStateInfo{{"cbUnchecked", "cbChecked", "cbGrayed"}};

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
}

void TButtonControl::CNCommand(TMessage& message)
{
    // The window reports several notifications through this one message, with the code in the high
    // word of WParam; only a click counts here.
    if (HIWORD(message.WParam) == BN_CLICKED)
        ButtonClicked();
}

void TButtonControl::CMDialogChar(TMessage& message)
{
    const auto& key = reinterpret_cast<TCMDialogChar&>(message);
    // A control that cannot take the focus lets the key pass. Result is set only when the
    // accelerator has been used, so the sender can tell the two cases apart.
    if (!IsAccel(key.CharCode, GetText()) || !CanFocus())
        return;
    AcceleratorPressed();
    message.Result = 1;
}

void TButtonControl::AcceleratorPressed()
{
    // The focus moves first, so that the control being left has finished its own exit work before
    // the click is handled. If the focus did not arrive here, there is no click.
    SetFocus();
    // A radio button checked already stays so, and raises no click (SetChecked changes nothing).
    if (Focused())
        ButtonClicked();
}

template <>
void ClassDescription<TButtonControl>::Describe(TClassTables& t)
{
    // The button classes below do not register these two messages again and depend on this table
    // for them.
    t.Message(CN_COMMAND, &TButtonControl::CNCommand);
    t.Message(CM_DIALOGCHAR, &TButtonControl::CMDialogChar);
}
IMPLEMENT_CLASS(TButtonControl)

TButton::TButton(TComponent* owner) : TButtonControl(owner)
{
    // Unlike the group box, the buttons leave out csClickEvents: their clicks come from the
    // window's BN_CLICKED notification.
    FControlStyle = {csSetCaption, csDoubleClicks};
    SetBounds(FLeft, FTop, 75, 25);
}

void TButton::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    CreateSubClass(params, "BUTTON");
    // A new window starts from the Default property, not from FActive; the next CMFocusChanged
    // puts the frame right if another button has the focus.
    params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// Before the window exists only the fields change, and CreateParams later picks the style from
// FDefault. On a form the frame is not set directly, because a focused button takes it away from
// the default one and CMFocusChanged has to weigh both. Only a button without a form sets its
// style at once.
void TButton::SetDefault(bool value)
{
    if (FDefault == value)
        return;
    FDefault = value;
    FActive = value;
    if (!HandleAllocated())
        return;
    // The form decides again which button shows the default frame.
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->GetActiveControl()));
    else
        SetButtonStyle(FDefault);
}

void TButton::SetButtonStyle(bool isDefault)
{
    if (!HandleAllocated())
        return;
    const DWORD style = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // The present type is compared first, so that a focus change does not redraw buttons whose
    // frame stays as it is. The final 1 asks the window to redraw.
    if ((DWORD(GetWindowLong(FHandle, GWL_STYLE)) & BS_TYPEMASK) != style)
        SendMessage(FHandle, BM_SETSTYLE, style, 1);
}

// A focused button is the active one; with the focus elsewhere, the default button is. Say OK is
// the default: when Close gets the focus, Close becomes active and OK does not. When the focus
// goes on to an edit field, or to nothing, the cast gives nullptr and both return to FDefault, so
// OK is active again. CMDialogKey uses FActive to decide whose click Enter makes.
void TButton::CMFocusChanged(TMessage& message)
{
    auto* sender = reinterpret_cast<TWinControl*>(message.LParam);
    FActive = dynamic_cast<TButton*>(sender) != nullptr ? sender == this : FDefault;
    SetButtonStyle(FActive);
    TWinControl::CMFocusChanged(reinterpret_cast<TCMFocusChanged&>(message));
}

void TButton::Click()
{
    // The result is set before OnClick so that a handler can still override it.
    if (FModalResult != mrNone) {
        if (TCustomForm* form = GetParentForm(this))
            form->SetModalResult(FModalResult);
    }
    TButtonControl::Click();
}

void TButton::CMDialogKey(TMessage& message)
{
    const auto& key = reinterpret_cast<TCMDialogKey&>(message);
    const bool hit = (key.CharCode == VK_RETURN && FActive) || (key.CharCode == VK_ESCAPE && FCancel);
    // The shift state must be empty, so Ctrl+Enter or Shift+Esc goes on to the inherited handler,
    // as does the key when the button cannot take the focus.
    if (hit && KeyDataToShiftState(key.KeyData).Empty() && CanFocus()) {
        Click();
        message.Result = 1;
        return;
    }
    TWinControl::CMDialogKey(reinterpret_cast<TCMDialogKey&>(message));
}

template <>
void ClassDescription<TButton>::Describe(TClassTables& t)
{
    t.Message(CM_DIALOGKEY, &TButton::CMDialogKey);
    t.Message(CM_FOCUSCHANGED, &TButton::CMFocusChanged);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("Cancel", &TButton::GetCancel, &TButton::SetCancel).Default(false);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    t.Property("Default", &TButton::GetDefault, &TButton::SetDefault).Default(false);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult).Default(mrNone);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    // Agrees with the constructor of TButtonControl, which sets TabStop to true; the two have to
    // change together.
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    // Events are plain data members without accessors, so they are registered as fields.
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
    t.Field("OnKeyUp", &TWinControl::OnKeyUp);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
}
IMPLEMENT_CLASS(TButton)

namespace
{
// The BUTTON check mark for a state.
WPARAM CheckOf(TCheckBoxState state)
{
    // Indexed by the state itself, so the order has to follow TCheckBoxState: unchecked, checked,
    // grayed. CheckBoxStateInfo lists its names in the same order.
    static constexpr WPARAM kChecks[] = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};
    return kChecks[state];
}
}  // namespace

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner)
{
    FControlStyle = {csSetCaption, csDoubleClicks};
    SetBounds(FLeft, FTop, 97, 17);
}

void TCustomCheckBox::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    CreateSubClass(params, "BUTTON");
    // A plain three-state button: the window does not move the mark itself, Toggle does.
    params.Style |= BS_3STATE;
    if (FAlignment == taLeftJustify)
        params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd()
{
    TButtonControl::CreateWnd();
    // A new window starts unmarked, also when RecreateWnd has replaced an old one, so the state
    // kept in FState is sent to it.
    SendMessage(FHandle, BM_SETCHECK, CheckOf(FState), 0);
}

void TCustomCheckBox::SetAlignment(TAlignment value)
{
    if (FAlignment == value)
        return;
    FAlignment = value;
    // The side of the text is a window style chosen in CreateParams, so the change shows only on a
    // new window.
    RecreateWnd();
}

void TCustomCheckBox::SetState(TCheckBoxState value)
{
    // Setting the state it already has must not raise OnClick, so the method ends here. Otherwise
    // the field and the window's mark are both updated before Click, and a handler sees the new
    // state in either place.
    if (FState == value)
        return;
    FState = value;
    if (HandleAllocated())
        SendMessage(FHandle, BM_SETCHECK, CheckOf(FState), 0);
    // Setting the state from code or from a description raises OnClick as a click does, but
    // not while the form is still being read.
    if (!FClicksDisabled && !FComponentState.Contains(csLoading))
        Click();
}

void TCustomCheckBox::Toggle()
{
    // With FAllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it, unchecked
    // and checked alternate. A grayed box moves to checked even when FAllowGrayed is off, so a
    // state set from code does not get stuck.
    switch (FState) {
    case cbUnchecked:
        SetState(FAllowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

void TCustomCheckBox::ButtonClicked()
{
    // Click is not called here, because SetState raises it at the end of the toggle; a call here
    // would report one click twice.
    Toggle();
}

IMPLEMENT_CLASS(TCustomCheckBox)

template <>
void ClassDescription<TCheckBox>::Describe(TClassTables& t)
{
    t.Property("Alignment", &TCustomCheckBox::GetAlignment, &TCustomCheckBox::SetAlignment, AlignmentInfo).Default(taRightJustify);
    t.Property("AllowGrayed", &TCustomCheckBox::GetAllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(false);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    t.Property("Checked", &TCustomCheckBox::GetChecked, &TCustomCheckBox::SetChecked).Default(false);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("State", &TCustomCheckBox::GetState, &TCustomCheckBox::SetState, CheckBoxStateInfo).Default(cbUnchecked);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
}
IMPLEMENT_CLASS(TCheckBox)

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner)
{
    FControlStyle = {csSetCaption, csDoubleClicks};
    SetBounds(FLeft, FTop, 113, 17);
}

void TRadioButton::CreateParams(TCreateParams& params)
{
    TButtonControl::CreateParams(params);
    CreateSubClass(params, "BUTTON");
    // This is not the automatic style: the window neither marks itself nor clears its neighbours,
    // so SetChecked does both.
    params.Style |= BS_RADIOBUTTON;
    if (FAlignment == taLeftJustify)
        params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    SendMessage(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetAlignment(TAlignment value)
{
    if (FAlignment == value)
        return;
    FAlignment = value;
    RecreateWnd();
}

// Checking one button clears the others through this same method. Say A is checked and B is
// clicked: B stores true, becomes a tab stop and shows its mark, then calls SetChecked(false) on
// A. That call clears A's field, tab stop and mark and returns at the test of value, so it neither
// walks the siblings again nor raises a click for A. Only then does B report its click. Unchecking
// a button from code leaves the group with none checked.
void TRadioButton::SetChecked(bool value)
{
    if (FChecked == value)
        return;
    FChecked = value;
    // The tab stop follows the mark, so that Tab enters the group at the chosen button.
    SetTabStop(value);
    if (HandleAllocated())
        SendMessage(FHandle, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!value)
        return;
    // One checked button per parent: the siblings are cleared before the click is reported.
    if (TWinControl* parent = GetParent()) {
        for (Integer i = 0; i < parent->ControlCount(); ++i) {
            // The group is made of the radio buttons directly under one parent; those inside
            // another container, such as a second group box, are not touched.
            auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
            if (sibling != nullptr && sibling != this)
                sibling->SetChecked(false);
        }
    }
    if (!FClicksDisabled && !FComponentState.Contains(csLoading))
        Click();
}

void TRadioButton::ButtonClicked()
{
    SetChecked(true);
}

template <>
void ClassDescription<TRadioButton>::Describe(TClassTables& t)
{
    t.Property("Alignment", &TRadioButton::GetAlignment, &TRadioButton::SetAlignment, AlignmentInfo).Default(taRightJustify);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    t.Property("Checked", &TRadioButton::GetChecked, &TRadioButton::SetChecked).Default(false);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
}
IMPLEMENT_CLASS(TRadioButton)

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner)
{
    // csAcceptsControls is what lets other controls be placed inside the box.
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
    SetBounds(FLeft, FTop, 185, 105);
    // No colour of its own: a group box shows the colour of the form it stands on (a coloured
    // dialog is not patched with grey frames), as its published ParentColor default says.
}

void TCustomGroupBox::AdjustClientRect(TRect& rect)
{
    TCustomControl::AdjustClientRect(rect);
    // The canvas may hold another font, so the box's own is set before measuring. The height of
    // "0" is used instead of the caption's, so that an empty caption leaves the same room.
    GetCanvas()->SetFont(GetFont());
    // Children sit inside the frame and below the caption, which straddles the top line.
    rect.Top += GetCanvas()->TextHeight("0");
    // With a text height of 13, an area of (0, 0, 185, 105) has its top moved to 13 and ends as
    // (1, 14, 184, 104).
    InflateRect(rect, -1, -1);
}

void TCustomGroupBox::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->SetFont(GetFont());
    const Integer textHeight = canvas->TextHeight("0");
    // The top line runs through the middle of the caption: a text height of 13 gives 13 / 2 - 1 =
    // 5, while the caption takes rows 0 to 12.
    TRect frame{0, textHeight / 2 - 1, GetWidth(), GetHeight()};
    // The second call swaps the two colours, which makes the frame look etched instead of raised
    // or sunken.
    Frame3D(canvas, frame, clBtnShadow, clBtnHighlight, 1);
    Frame3D(canvas, frame, clBtnHighlight, clBtnShadow, 1);
    const AnsiString caption = GetText();
    if (caption.empty())
        return;
    // Starts 8 pixels in from the left edge; a caption 50 pixels wide gets the columns from 8 up
    // to 58.
    TRect textRect{8, 0, 8 + canvas->TextWidth(caption), textHeight};
    // The caption is drawn after the frame and on a solid background in the box's colour, so that
    // it covers the piece of line behind it.
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(FColor);
    AnsiString text = caption;
    // DT_NOPREFIX is not given, so an "&" in the caption underlines the next character instead of
    // being shown.
    DrawText(canvas->GetHandle(), text.c_str(), -1, &textRect, DT_LEFT | DT_SINGLELINE);
}

void TCustomGroupBox::CMTextChanged(TMessage&)
{
    // The caption is drawn by Paint, not by a system window, so a new text shows only after a
    // repaint.
    Invalidate();
    Realign();
}

template <>
void ClassDescription<TCustomGroupBox>::Describe(TClassTables& t)
{
    t.Message(CM_TEXTCHANGED, &TCustomGroupBox::CMTextChanged);
}
IMPLEMENT_CLASS(TCustomGroupBox)

void DescribeGroupFrame(TClassTables& t, const std::function<void(std::string_view next)>& before)
{
    // Announces each property just before it is registered, so that a class sharing this frame can
    // put its own in between and keep the list in order. An empty function is allowed: TGroupBox
    // passes none.
    const auto next = [&before](std::string_view name) {
        if (before)
            before(name);
    };
    // A property added to this list needs its own call to next, with the same name, or a caller
    // cannot insert anything ahead of it.
    next("Align");
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    next("Anchors");
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    next("Caption");
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    next("Color");
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    next("Ctl3D");
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    next("Enabled");
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    next("Font");
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    next("ParentColor");
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
    next("ParentFont");
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    next("ShowHint");
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    next("TabOrder");
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    next("TabStop");
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
    next("Visible");
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    // The events are not announced through next, so a caller cannot place anything between them.
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
}

template <>
void ClassDescription<TGroupBox>::Describe(TClassTables& t)
{
    DescribeGroupFrame(t);
}
IMPLEMENT_CLASS(TGroupBox)
