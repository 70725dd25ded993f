/*
 * Wraps the Windows EDIT control as a form field whose settings outlive its window. Settings that
 * are window styles enter through CreateParams, so their setters store the field and recreate the
 * window; the length limit, the mask character and the modified flag are sent by CreateWnd once
 * the handle exists. DestroyWnd saves the modified flag so that the next CreateWnd can restore it.
 * Selection, clipboard and undo have no fields here and are asked of the window itself. Edit
 * notifications come back through CNCommand, which leads to Change and OnChange.
 */
#include "platform/forms/std_edit.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

// The names stand in the order of TEditCharCase, because the position of a name is the value it
// belongs to.
const TEnumInfo EditCharCaseInfo{{"ecNormal", "ecUpperCase", "ecLowerCase"}};

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner)
{
    FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    // The position is passed through unchanged; this call just gives a new field its starting size
    // of 121 by 21.
    SetBounds(FLeft, FTop, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

// Each setting is translated into style bits on top of what the base class has filled in, so the
// base call has to come first. The bits take effect when a window is created, which is why the
// setters behind them call RecreateWnd.
void TCustomEdit::CreateParams(TCreateParams& params)
{
    // Indexed by FCharCase, so the order must follow TEditCharCase: ecUpperCase is 1 and picks
    // ES_UPPERCASE, while ecNormal is 0 and adds no bit.
    static constexpr DWORD kCaseStyles[] = {0, ES_UPPERCASE, ES_LOWERCASE};
    TWinControl::CreateParams(params);
    CreateSubClass(params, kEditClassName);
    params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL | kCaseStyles[FCharCase];
    if (FMultiLine)
        params.Style |= ES_MULTILINE;
    if (!FHideSelection)
        params.Style |= ES_NOHIDESEL;
    if (FReadOnly)
        params.Style |= ES_READONLY;
    // The mask is for one-line fields; a multi-line descendant keeps its PasswordChar value but
    // gets no style for it. CreateWnd repeats this test, and the two must stay the same.
    if (FPasswordChar != '\0' && !FMultiLine)
        params.Style |= ES_PASSWORD;
    // A single border is drawn either sunken, through an extended style, or as a thin flat line,
    // through a normal style, and never as both.
    if (FBorderStyle == bsSingle) {
        if (FCtl3D)
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
}

void TCustomEdit::CreateWnd()
{
    // The base call creates the window, so FHandle can be used only after it.
    TWinControl::CreateWnd();
    // The window starts with the class's defaults; what was set before it existed goes in now.
    SendMessage(FHandle, EM_LIMITTEXT, WPARAM(FMaxLength), 0);
    // ES_PASSWORD alone would show the system's own mask character; this message puts in the
    // chosen one.
    if (FPasswordChar != '\0' && !FMultiLine)
        SendMessage(FHandle, EM_SETPASSWORDCHAR, WPARAM(Byte(FPasswordChar)), 0);
    // A fresh edit window counts as unmodified, so the flag saved by DestroyWnd or set earlier
    // through SetModified is put back here.
    SendMessage(FHandle, EM_SETMODIFY, WPARAM(FModified), 0);
}

void TCustomEdit::DestroyWnd()
{
    // A recreated window must still know that the user changed the text.
    FModified = SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0;
    // The base call comes last because the flag can be read only while the window still exists.
    TWinControl::DestroyWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value)
{
    // Recreating a window is costly and drops its selection and undo buffer, so an unchanged value
    // returns early.
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase value)
{
    if (FCharCase == value)
        return;
    FCharCase = value;
    RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool value)
{
    if (FHideSelection == value)
        return;
    FHideSelection = value;
    RecreateWnd();
}

// A negative limit becomes 0, which EM_LIMITTEXT takes as the largest length the system allows.
// The limit holds back what the user types; text already in the field is not cut. The field is
// kept for the next CreateWnd even when a window exists now.
void TCustomEdit::SetMaxLength(Integer value)
{
    if (value < 0)
        value = 0;
    FMaxLength = value;
    if (HandleAllocated())
        SendMessage(FHandle, EM_LIMITTEXT, WPARAM(value), 0);
}

// While a window exists its own flag counts, since typing changes that flag and leaves FModified
// behind.
bool TCustomEdit::GetModified()
{
    if (HandleAllocated())
        return SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0;
    return FModified;
}

// Both places are written, so the answer is the same whether GetModified asks the window or the
// field.
void TCustomEdit::SetModified(bool value)
{
    FModified = value;
    if (HandleAllocated())
        SendMessage(FHandle, EM_SETMODIFY, WPARAM(value), 0);
}

void TCustomEdit::SetPasswordChar(char value)
{
    if (FPasswordChar == value)
        return;
    FPasswordChar = value;
    // Turning the mask on or off changes the window's style, which only a new window takes.
    RecreateWnd();
}

// EM_SETREADONLY switches the style on a living window, so unlike the border or the letter case
// this needs no new window. CreateParams applies the stored field to later ones.
void TCustomEdit::SetReadOnly(bool value)
{
    if (FReadOnly == value)
        return;
    FReadOnly = value;
    if (HandleAllocated())
        SendMessage(FHandle, EM_SETREADONLY, WPARAM(value), 0);
}

Integer TCustomEdit::GetSelStart()
{
    DWORD start = 0;
    // EM_GETSEL accepts a null pointer for the end it need not report. Reading through the pointer
    // also avoids the packed return value, which has just 16 bits for each position.
    SendMessage(GetHandle(), EM_GETSEL, WPARAM(&start), 0);
    return Integer(start);
}

// Equal start and end leave an empty selection, which is the caret. To select a range, set the
// start first and the length after it: SetSelStart(3) and then SetSelLength(4) select positions 3
// to 7.
void TCustomEdit::SetSelStart(Integer value)
{
    SendMessage(GetHandle(), EM_SETSEL, WPARAM(value), LPARAM(value));
}

Integer TCustomEdit::GetSelLength()
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(GetHandle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return Integer(end) - Integer(start);
}

// Keeps the current start and moves the end, then scrolls the caret into view, which EM_SETSEL
// does not do by itself.
void TCustomEdit::SetSelLength(Integer value)
{
    DWORD start = 0;
    SendMessage(GetHandle(), EM_GETSEL, WPARAM(&start), 0);
    SendMessage(GetHandle(), EM_SETSEL, WPARAM(start), LPARAM(Integer(start) + value));
    SendMessage(GetHandle(), EM_SCROLLCARET, 0, 0);
}

// Cuts the selected range out of the whole text. With "abcdef" and a selection from 2 to 5 this is
// substr(2, 3), giving "cde". An empty selection, or a start at or beyond the end of the text,
// gives an empty string, and the end is clamped to the text's size.
AnsiString TCustomEdit::GetSelText()
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(GetHandle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    const AnsiString text = GetText();
    if (start >= text.size() || end <= start)
        return {};
    return text.substr(start, std::min<std::size_t>(end, text.size()) - start);
}

// Replaces the selection, or inserts at the caret when nothing is selected. The zero WPARAM means
// that the replacement cannot be undone.
void TCustomEdit::SetSelText(const AnsiString& value)
{
    SendMessage(GetHandle(), EM_REPLACESEL, 0, LPARAM(value.c_str()));
}

// Without a window there is no undo buffer, so the answer is false and no message is sent.
bool TCustomEdit::CanUndo()
{
    return HandleAllocated() && SendMessage(FHandle, EM_CANUNDO, 0, 0) != 0;
}

void TCustomEdit::Undo()
{
    if (HandleAllocated())
        SendMessage(FHandle, WM_UNDO, 0, 0);
}

void TCustomEdit::ClearUndo()
{
    if (HandleAllocated())
        SendMessage(FHandle, EM_EMPTYUNDOBUFFER, 0, 0);
}

void TCustomEdit::Clear()
{
    SetText("");
}

// Deletes just the selected text and leaves the clipboard alone, whereas Clear empties the whole
// field.
void TCustomEdit::ClearSelection()
{
    SendMessage(GetHandle(), WM_CLEAR, 0, 0);
}

void TCustomEdit::CopyToClipboard()
{
    SendMessage(GetHandle(), WM_COPY, 0, 0);
}

void TCustomEdit::CutToClipboard()
{
    SendMessage(GetHandle(), WM_CUT, 0, 0);
}

void TCustomEdit::PasteFromClipboard()
{
    SendMessage(GetHandle(), WM_PASTE, 0, 0);
}

// A start of 0 with an end of -1 is the EDIT control's form for the whole text, so the length need
// not be known.
void TCustomEdit::SelectAll()
{
    if (HandleAllocated())
        SendMessage(FHandle, EM_SETSEL, 0, -1);
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

// A left button held down means that the focus came by a click, and selecting everything would
// override the caret position the user is pointing at.
void TCustomEdit::DoEnter()
{
    // Tabbing into a one-line field selects its text so that typing replaces it.
    if (FAutoSelect && !FMultiLine && (GetKeyState(VK_LBUTTON) & 0x8000) == 0)
        SelectAll();
    TWinControl::DoEnter();
}

// The high word of WParam carries the notification code. Changes made while the form is being
// loaded are not reported, so handlers do not run on a half-built form.
void TCustomEdit::CNCommand(TMessage& message)
{
    if (HIWORD(message.WParam) == EN_CHANGE && !FComponentState.Contains(csLoading))
        Change();
}

template <>
void ClassDescription<TCustomEdit>::Describe(TClassTables& t)
{
    t.Message(CN_COMMAND, &TCustomEdit::CNCommand);
}
IMPLEMENT_CLASS(TCustomEdit)

template <>
void ClassDescription<TEdit>::Describe(TClassTables& t)
{
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    // The defaults from here on repeat the starting values of the fields in TCustomEdit, such as
    // bsSingle, ecNormal and 0; clWindow and TabStop repeat its constructor. A change on one side
    // needs the same change on the other.
    t.Property("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    t.Property("BorderStyle", &TCustomEdit::GetBorderStyle, &TCustomEdit::SetBorderStyle, BorderStyleInfo).Default(bsSingle);
    t.Property("CharCase", &TCustomEdit::GetCharCase, &TCustomEdit::SetCharCase, EditCharCaseInfo).Default(ecNormal);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clWindow)
                                .NamedValues(ColorIdentMap));
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("HideSelection", &TCustomEdit::GetHideSelection, &TCustomEdit::SetHideSelection).Default(true);
    t.Property("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength).Default(0);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentCtl3D", &TWinControl::GetParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("PasswordChar", &TCustomEdit::GetPasswordChar, &TCustomEdit::SetPasswordChar).Default('\0');
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Text", &TControl::GetTextProperty, &TControl::SetText);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    // Events are public members without accessors, so they are published as fields and not through
    // a getter and setter pair.
    t.Field("OnChange", &TCustomEdit::OnChange);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
    t.Field("OnKeyUp", &TWinControl::OnKeyUp);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
}
IMPLEMENT_CLASS(TEdit)
