/*
 * Keeps a number as the text of a multi-line edit window and steps it with keys or a child button.
 * No field holds the value: GetValue parses the text by FValueType, and SetValue clamps, formats
 * and writes it back. Keys and button clicks meet in StepUp and StepDown, which go through Step,
 * where FChanging holds back Change until the new text is complete. Typing is filtered by
 * AcceptsChar, while the range is applied in SetValue and again on exit. The button is either
 * FUpDown or FButton inside FButtonHost; the text area is computed from its width, so PlaceButton
 * has to run before UpdateTextArea.
 */
#include "utilctl/spin_edit.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/custom_form.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text_measure.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/system_info.h"
#include "platform/user/edit_control.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "utilctl/utility_routines.h"

#include <cmath>
#include <cstdint>

// The names stand in the order of TSpinButtonKind and TValueType; a change to either enum has to
// be made here too.
const TEnumInfo SpinButtonKindInfo{{"bkStandard", "bkDiagonal"}};
const TEnumInfo ValueTypeInfo{{"vtInteger", "vtFloat", "vtHex"}};

bool NewStyleControls()
{
    return Win32MajorVersion() >= 4;
}

namespace
{
// Hexadecimal text as the edit shows it: up to 16 digits, a negative value as its 64-bit two's
// complement. A sign typed in front is honoured too, so that whatever the edit accepts as typed
// reads as the number it looks like.
bool ReadHex(std::string_view text, Int64& value)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign is already off here, so a lone "-" counts as empty and fails, and a sign does not
    // use up one of the 16 digits.
    if (text.empty() || text.size() > 16)
        return false;
    Int64 magnitude = 0;
    if (!TryStrToInt64("$" + AnsiString(text), magnitude))
        return false;
    // The subtraction is unsigned because negating the lowest 64-bit value as a signed number
    // would overflow. "-FF" gives -255, and "FFFFFFFFFFFFFFFF" without a sign is already -1.
    value = negative ? Int64(std::uint64_t(0) - std::uint64_t(magnitude)) : magnitude;
    return true;
}

// The characters Ctrl+X and Ctrl+V type.
constexpr char kCtrlX = 24;
// Ctrl with a letter types the letter's place in the alphabet: X is the 24th and V the 22nd. Both
// lie below 32, so AcceptsChar lets them through to KeyPress.
constexpr char kCtrlV = 22;

// The alignment styles, by right-to-left reading and then by TAlignment.
constexpr DWORD kAlignmentStyles[2][3] = {
    {ES_LEFT, ES_RIGHT, ES_CENTER},
    {ES_RIGHT, ES_LEFT, ES_CENTER},
};
}  // namespace

TRxSpinEdit::TRxSpinEdit(TComponent* owner) : TCustomEdit(owner)
{
    // The edit's name is not a number: it must not become its text.
    FControlStyle.Exclude(csSetCaption);
    SetText("0");
    // Virtual calls made in a constructor run this class's own BuildButton and PlaceButton; an
    // override in a descendant is not reached from here.
    BuildButton();
    PlaceButton();
}

TRxSpinEdit::~TRxSpinEdit()
{
    // The text may still change while the window goes; nobody listens any more.
    FChanging = true;
}

// --- Properties -------------------------------------------------------------------------------

void TRxSpinEdit::SetAlignment(TAlignment value)
{
    if (FAlignment == value)
        return;
    FAlignment = value;
    // The alignment is a window style chosen in CreateParams, so it takes effect when the window
    // is created anew.
    RecreateWnd();
}

void TRxSpinEdit::SetArrowKeys(bool value)
{
    FArrowKeys = value;
    PlaceButton();
}

TSpinButtonKind TRxSpinEdit::EffectiveButtonKind() const
{
    return NewStyleControls() ? FButtonKind : bkDiagonal;
}

void TRxSpinEdit::SetButtonKind(TSpinButtonKind value)
{
    FButtonKind = value;
    // Compared with the kind actually built, not the one requested before: where the platform
    // forces the diagonal button, asking for bkStandard is remembered but rebuilds nothing.
    if (EffectiveButtonKind() == FBuiltKind)
        return;
    BuildButton();
    PlaceButton();
    UpdateTextArea();
}

void TRxSpinEdit::SetDecimal(Byte value)
{
    if (FDecimal == value)
        return;
    FDecimal = value;
    // The text is read back and written with the new number of decimals. Digits dropped this way
    // are gone: as a float, 1.26 at one decimal becomes 1.3, and going back to two gives 1.30.
    SetValue(GetValue());
}

void TRxSpinEdit::SetMinValue(Extended value)
{
    // The current text is not clamped here; a new limit takes hold at the next SetValue or when
    // the edit loses the focus.
    FMinValue = value;
}

void TRxSpinEdit::SetMaxValue(Extended value)
{
    FMaxValue = value;
}

void TRxSpinEdit::SetValueType(TValueType value)
{
    if (FValueType == value)
        return;
    FValueType = value;
    SetValue(GetValue());
    if (FValueType == vtInteger || FValueType == vtHex) {
        FIncrement = Extended(Round(FIncrement));
        // An increment such as 0.25 rounds to 0, and stepping by 0 would never move the value, so
        // it becomes 1.
        if (FIncrement == 0)
            FIncrement = 1;
    }
}

Extended TRxSpinEdit::ClampValue(Extended value) const
{
    // Both limits start at 0, so a new edit has no range. For the same reason equal limits cannot
    // pin the edit to a single value.
    if (FMinValue == FMaxValue)
        return value;
    if (value < FMinValue)
        return FMinValue;
    if (value > FMaxValue)
        return FMaxValue;
    return value;
}

Extended TRxSpinEdit::GetValue()
{
    const AnsiString text = GetText();
    if (FValueType == vtFloat) {
        Extended value = 0;
        // Half-typed text such as "-" or an empty edit is normal here, so a failed parse falls
        // back instead of raising. With a minimum of 5 and an increment of 1, stepping up from
        // empty text gives 6.
        return TryStrToFloat(text, value) ? value : FMinValue;
    }
    Int64 value = 0;
    const bool parsed = FValueType == vtHex ? ReadHex(text, value) : TryStrToInt64(text, value);
    // Truncated as a float: a minimum beyond the 64-bit range must not raise here.
    return parsed ? Extended(value) : std::trunc(FMinValue);
}

void TRxSpinEdit::SetValue(Extended value)
{
    value = ClampValue(value);
    switch (FValueType) {
    case vtFloat:
        SetText(FloatToStrF(value, ffFixed, 15, FDecimal));
        break;
    case vtHex:
        // One digit is the least to write, so 0 shows as "0" and 255 as "FF" with no padding. A
        // negative value comes out as its 64-bit two's complement, which ReadHex turns back into
        // the same number.
        SetText(IntToHex(Round(value), 1));
        break;
    case vtInteger:
        SetText(IntToStr(Round(value)));
        break;
    }
}

// --- Stepping ---------------------------------------------------------------------------------

void TRxSpinEdit::Step(Extended delta, const TNotifyEvent& after)
{
    // Read-only blocks stepping as well as typing. FEditorEnabled is not asked: with it off, the
    // value can still be changed by the keys and the button.
    if (GetReadOnly()) {
        PlainBeep();
        return;
    }
    const AnsiString old = GetText();
    FChanging = true;
    try {
        // SetValue clamps the sum, so the last step may be shorter: at 9 with an increment of 3
        // and a maximum of 10, the result is 10.
        SetValue(GetValue() + delta);
    } catch (...) {
        // Rounding a value beyond 64 bits can raise. If the flag stayed set, Change would swallow
        // every later notification.
        FChanging = false;
        throw;
    }
    FChanging = false;
    // The comparison ignores case, so "ff" rewritten as "FF" at the upper limit is no change.
    // Modified is set before Change, so a change handler already sees it.
    if (!AnsiSameText(old, GetText())) {
        SetModified(true);
        Change();
    }
    // Runs after each step that was carried out, even one that left the text as it was because a
    // limit was reached.
    if (after)
        after(this);
}

void TRxSpinEdit::StepUp()
{
    // The click event belongs to the step, not to the mouse: the Up key raises OnTopClick too.
    Step(FIncrement, OnTopClick);
}

void TRxSpinEdit::StepDown()
{
    Step(-FIncrement, OnBottomClick);
}

void TRxSpinEdit::Change()
{
    if (!FChanging)
        TCustomEdit::Change();
}

// --- Keys -------------------------------------------------------------------------------------

bool TRxSpinEdit::AcceptsChar(char key)
{
    // Characters are judged by kind, not by place: a sign is let in anywhere, so "1-2" can be
    // typed and then reads as MinValue.
    AnsiString allowed = "+-0123456789";
    if (FValueType == vtFloat) {
        const AnsiString text = GetText();
        const char separator = FormatSettings().DecimalSeparator;
        // A number has one separator and one exponent mark, so each is offered while the text has
        // none yet.
        if (text.find(separator) == AnsiString::npos)
            allowed += separator;
        if (AnsiUpperCase(text).find('E') == AnsiString::npos)
            allowed += "Ee";
    } else if (FValueType == vtHex) {
        allowed += "ABCDEFabcdef";
    }
    const Byte code = Byte(key);
    bool accepted = code < 32 || allowed.find(key) != AnsiString::npos;
    // With the editor off, Backspace and printable characters are refused, but other control
    // characters pass, so Enter and Escape still reach the form and Ctrl+C still copies.
    if (!FEditorEnabled && (code == 8 || code >= 32))
        accepted = false;
    return accepted;
}

void TRxSpinEdit::KeyDown(Word& key, TShiftState shift)
{
    // The base class goes first and may set key to 0, in which case nothing below acts on it.
    TCustomEdit::KeyDown(key, shift);
    if (FArrowKeys && (key == VK_UP || key == VK_DOWN)) {
        if (key == VK_UP)
            StepUp();
        else
            StepDown();
        key = 0;
    }
    // The window would cut and paste these itself; they go through the messages, which check
    // whether the text may be edited.
    if (shift.Contains(ssShift) && (key == VK_DELETE || key == VK_INSERT)) {
        Perform(key == VK_DELETE ? WM_CUT : WM_PASTE, 0, 0);
        // Clearing the key keeps the window from cutting or pasting by itself, and also keeps the
        // Delete check below from seeing Shift+Delete.
        key = 0;
    }
    // Delete edits the text as typing does.
    if (key == VK_DELETE && !FEditorEnabled)
        key = 0;
}

void TRxSpinEdit::KeyPress(char& key)
{
    if (!AcceptsChar(key)) {
        // A refused character is cleared so the window never gets it, and the base KeyPress is not
        // called for it.
        key = 0;
        PlainBeep();
        return;
    }
    TCustomEdit::KeyPress(key);
    if (key == kCtrlX || key == kCtrlV) {
        // Cut and paste from the keyboard take the same way as the messages.
        Perform(key == kCtrlX ? WM_CUT : WM_PASTE, 0, 0);
        // The message has already done the work; left in place, the character would make the
        // window cut or paste a second time.
        key = 0;
        return;
    }
    if (key == '\r' || key == char(VK_ESCAPE)) {
        // The window is multi-line, so it would keep these keys: the form's default and cancel
        // buttons get them instead.
        if (TCustomForm* form = GetParentForm(this))
            form->Perform(CM_DIALOGKEY, WPARAM(Byte(key)), 0);
        // Enter would put a line break into the number. Escape adds no text and is passed on.
        if (key == '\r')
            key = 0;
    }
}

void TRxSpinEdit::WMCut(TMessage& message)
{
    // When editing is off the message simply ends here. Shift+Delete, Ctrl+X and a WM_CUT sent
    // from elsewhere all meet this one check.
    if (FEditorEnabled && !GetReadOnly())
        DefaultHandler(&message);
}

void TRxSpinEdit::WMPaste(TMessage& message)
{
    // Pasted text does not pass through AcceptsChar; if it is no number, GetValue reads it as
    // MinValue.
    if (FEditorEnabled && !GetReadOnly())
        DefaultHandler(&message);
}

void TRxSpinEdit::DoExit()
{
    TCustomEdit::DoExit();
    const Extended value = GetValue();
    // Typing may leave the range, so it is enforced here: with 1 to 10, "50" becomes "10". Text
    // already within the range is not rewritten, so "007" stays as typed.
    if (ClampValue(value) != value)
        SetValue(value);
}

// --- Window and button ------------------------------------------------------------------------

void TRxSpinEdit::CreateParams(TCreateParams& params)
{
    TCustomEdit::CreateParams(params);
    // Multi-line, so that the formatting rectangle can leave room for the button.
    params.Style &= ~DWORD(ES_LEFT | ES_RIGHT | ES_CENTER);
    // WS_CLIPCHILDREN keeps the edit from painting over its child button. Right-to-left reading
    // takes the second row of the table, so taLeftJustify there yields ES_RIGHT.
    params.Style |= ES_MULTILINE | WS_CLIPCHILDREN | kAlignmentStyles[UseRightToLeftReading() ? 1 : 0][FAlignment];
}

void TRxSpinEdit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    PlaceButton();
    // A new window starts with its default formatting rectangle, so the room for the button has to
    // be set again each time the window is created.
    UpdateTextArea();
}

void TRxSpinEdit::FreeButton()
{
    // The button goes before the host that is its parent. The pointers are cleared because
    // PlaceButton and ButtonAreaWidth tell from them which kind exists.
    delete FButton;
    FButton = nullptr;
    delete FButtonHost;
    FButtonHost = nullptr;
    delete FUpDown;
    FUpDown = nullptr;
}

void TRxSpinEdit::BuildButton()
{
    // An edit that is being destroyed must not gain new child controls.
    if (FComponentState.Contains(csDestroying))
        return;
    FreeButton();
    // From here on either FUpDown is set, or FButtonHost and FButton together, never both kinds.
    // The sizes given below are provisional; PlaceButton sets the final ones.
    FBuiltKind = EffectiveButtonKind();
    if (FBuiltKind == bkStandard) {
        FUpDown = new TRxUpDown(this);
        FUpDown->SetVisible(true);
        FUpDown->SetBounds(0, 0, SpinButtonWidth(), FHeight);
        FUpDown->SetAlign(UseRightToLeftReading() ? alLeft : alRight);
        FUpDown->SetParent(this);
        FUpDown->OnClick = TUDClickEvent(this, &TRxSpinEdit::UpDownClick);
        return;
    }
    FButtonHost = new TWinControl(this);
    FButtonHost->SetVisible(true);
    FButtonHost->SetParent(this);
    FButtonHost->SetBounds(0, 0, FHeight, FHeight);
    FButton = new TRxSpinButton(this);
    FButton->SetVisible(true);
    FButton->SetFocusControl(this);
    FButton->OnTopClick = TNotifyEvent(this, &TRxSpinEdit::SpinUpClick);
    FButton->OnBottomClick = TNotifyEvent(this, &TRxSpinEdit::SpinDownClick);
    FButton->SetBounds(0, 0, FButtonHost->GetWidth(), FButtonHost->GetHeight());
    FButton->SetParent(FButtonHost);
}

void TRxSpinEdit::UpDownClick(TObject*, TUDBtnType button)
{
    // A click moves the focus to the edit before the step, unless the edit is no tab stop or
    // cannot take the focus.
    if (GetTabStop() && CanFocus())
        SetFocus();
    if (button == btNext)
        StepUp();
    else
        StepDown();
}

void TRxSpinEdit::SpinUpClick(TObject*)
{
    StepUp();
}

void TRxSpinEdit::SpinDownClick(TObject*)
{
    StepDown();
}

void TRxSpinEdit::PlaceButton()
{
    const bool rightToLeft = UseRightToLeftReading();
    if (FUpDown != nullptr) {
        // The up-down is docked to its side by its alignment, so width and side are enough. The
        // diagonal button below is positioned by hand.
        FUpDown->SetWidth(SpinButtonWidth());
        FUpDown->SetAlign(rightToLeft ? alLeft : alRight);
        return;
    }
    if (FButtonHost == nullptr)
        return;
    const Integer w = FWidth;
    const Integer h = FHeight;
    // A sunken single border eats into the client area: the button then sits flush inside it.
    const bool inset = NewStyleControls() && FCtl3D && GetBorderStyle() == bsSingle;
    // For a 121 by 21 edit with a 2-pixel border, the client area is 117 by 17. The inset button
    // runs from 99 to 117 across and from -1 to 17 down, ending exactly at the client edges;
    // without the inset it is a 21-pixel square at 100.
    TRect r = inset ? Bounds(w - h - 1, -1, h - 3, h - 3) : Bounds(w - h, 0, h, h);
    if (rightToLeft) {
        // Mirrored to the left edge with the same width: from -1 to h - 4 is again h - 3. Top and
        // bottom stay as computed.
        r.Left = inset ? -1 : 0;
        r.Right = inset ? h - 4 : h;
    }
    FButtonHost->SetBoundsRect(r);
    FButton->SetBounds(0, 0, FButtonHost->GetWidth(), FButtonHost->GetHeight());
}

Integer TRxSpinEdit::ButtonAreaWidth() const
{
    if (FUpDown != nullptr)
        return FUpDown->GetWidth();
    if (FButton != nullptr)
        return FButton->GetWidth();
    // With no button built, the standard width is still kept free.
    return SpinButtonWidth();
}

void TRxSpinEdit::UpdateTextArea()
{
    // The rectangle lives in the window, so without one there is nothing to set; CreateWnd calls
    // this again.
    if (!HandleAllocated())
        return;
    const TRect client = GetClientRect();
    const Integer b = ButtonAreaWidth();
    // With a client width of 117 and a button 18 wide, the text ends at 97, two pixels short of
    // the inset button at 99. Right-to-left, it runs from 19 to 116.
    TRect r = UseRightToLeftReading() ? Rect(b + 1, 0, client.Width() - 1, client.Height() + 1)
                                      : Rect(0, 0, client.Width() - b - 2, client.Height() + 1);
    SendMessage(FHandle, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

Integer TRxSpinEdit::MinimumHeight()
{
    // Measured on the screen's device context, so the edit needs no window of its own yet. The old
    // font is selected back before the context is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // A font 13 pixels high with a border of 1 gives 13 + 4 + 1 = 18.
    return Integer(metrics.tmHeight) + 4 * GetSystemMetrics(SM_CYBORDER) + 1;
}

void TRxSpinEdit::WMSize(TWMSize& message)
{
    TCustomEdit::WMSize(message);
    const Integer minimum = MinimumHeight();
    // The raise comes back here as another WM_SIZE; when the height will not take (a constraint),
    // the button is placed at the height there is rather than asking again.
    if (FHeight < minimum && FHeight != FRaisedFrom) {
        // At height 15 with a minimum of 18, FRaisedFrom holds 15 while SetBounds runs. The nested
        // call sees 18 and does the placing, so this one returns without repeating it; -1
        // afterwards matches no real height.
        FRaisedFrom = FHeight;
        SetBounds(FLeft, FTop, FWidth, minimum);
        FRaisedFrom = -1;
        return;
    }
    PlaceButton();
    UpdateTextArea();
}

void TRxSpinEdit::CMEnabledChanged(TMessage& message)
{
    TCustomEdit::CMEnabledChanged(message);
    if (FUpDown != nullptr) {
        // The button is a control of its own and does not follow the edit's enabled state unless
        // told.
        FUpDown->SetEnabled(GetEnabled());
        PlaceButton();
    }
    if (FButton != nullptr)
        FButton->SetEnabled(GetEnabled());
}

void TRxSpinEdit::CMLookChanged(TMessage& message)
{
    // One handler serves three messages, so each is first handed to its own inherited handling; a
    // change of reading direction takes the default branch. Border and reading direction both
    // decide where button and text go, hence the new layout afterwards.
    switch (message.Msg) {
    case CM_FONTCHANGED:
        TCustomEdit::CMFontChanged(message);
        break;
    case CM_CTL3DCHANGED:
        TCustomEdit::CMCtl3DChanged(message);
        break;
    default:
        DefaultHandler(&message);
        break;
    }
    PlaceButton();
    UpdateTextArea();
}

template <>
void ClassDescription<TRxSpinEdit>::Describe(TClassTables& t)
{
    // Message handlers, properties and events are registered by name here. Each Default has to
    // match the value the field starts with, since a property equal to its default is not stored.
    t.Message(WM_SIZE, &TRxSpinEdit::WMSize);
    t.Message(WM_CUT, &TRxSpinEdit::WMCut);
    t.Message(WM_PASTE, &TRxSpinEdit::WMPaste);
    t.Message(CM_ENABLEDCHANGED, &TRxSpinEdit::CMEnabledChanged);
    t.Message(CM_FONTCHANGED, &TRxSpinEdit::CMLookChanged);
    t.Message(CM_CTL3DCHANGED, &TRxSpinEdit::CMLookChanged);
    t.Message(CM_BIDIMODECHANGED, &TRxSpinEdit::CMLookChanged);
    t.Property("Alignment", &TRxSpinEdit::GetAlignment, &TRxSpinEdit::SetAlignment, AlignmentInfo).Default(taLeftJustify);
    t.Property("ArrowKeys", &TRxSpinEdit::GetArrowKeys, &TRxSpinEdit::SetArrowKeys).Default(true);
    t.Property("ButtonKind", &TRxSpinEdit::GetButtonKind, &TRxSpinEdit::SetButtonKind, SpinButtonKindInfo).Default(bkDiagonal);
    t.Property("Decimal", &TRxSpinEdit::GetDecimal, &TRxSpinEdit::SetDecimal).Default(Byte(2));
    t.Property("EditorEnabled", &TRxSpinEdit::GetEditorEnabled, &TRxSpinEdit::SetEditorEnabled).Default(true);
    // The numeric properties are stored by test instead: Increment when it is not 1, the limits
    // and Value when they are not 0, which are the starting values.
    t.Property("Increment", &TRxSpinEdit::GetIncrement, &TRxSpinEdit::SetIncrement).Stored(&TRxSpinEdit::IsIncrementStored);
    t.Property("MaxValue", &TRxSpinEdit::GetMaxValue, &TRxSpinEdit::SetMaxValue).Stored(&TRxSpinEdit::IsMaxValueStored);
    t.Property("MinValue", &TRxSpinEdit::GetMinValue, &TRxSpinEdit::SetMinValue).Stored(&TRxSpinEdit::IsMinValueStored);
    t.Property("ValueType", &TRxSpinEdit::GetValueType, &TRxSpinEdit::SetValueType, ValueTypeInfo).Default(vtInteger);
    // Listed after Decimal, the limits and ValueType, because SetValue clamps and formats by them.
    t.Property("Value", &TRxSpinEdit::GetValueProperty, &TRxSpinEdit::SetValue).Stored(&TRxSpinEdit::IsValueStored);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("AutoSelect", &TCustomEdit::GetAutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    t.Property("BorderStyle", &TCustomEdit::GetBorderStyle, &TCustomEdit::SetBorderStyle, BorderStyleInfo).Default(bsSingle);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clWindow)
                                .NamedValues(ColorIdentMap));
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("MaxLength", &TCustomEdit::GetMaxLength, &TCustomEdit::SetMaxLength).Default(0);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentCtl3D", &TWinControl::GetParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("ReadOnly", &TCustomEdit::GetReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnBottomClick", &TRxSpinEdit::OnBottomClick);
    t.Field("OnChange", &TCustomEdit::OnChange);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
    t.Field("OnKeyUp", &TWinControl::OnKeyUp);
    t.Field("OnTopClick", &TRxSpinEdit::OnTopClick);
}
IMPLEMENT_CLASS(TRxSpinEdit)
