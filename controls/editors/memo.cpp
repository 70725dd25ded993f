// The memo control: the inner memo kept in step with the settings, scroll bars, Enter, Tab and
// Ctrl+A, the selection replaced under the maximum length, and the kind's registration.
#include "controls/editors/memo.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_binding.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_types.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/shortcuts.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

namespace
{

constexpr Integer kMemoWidth = 185;
constexpr Integer kMemoHeight = 89;
constexpr std::string_view kMemoKindText = "Memo|Represents an edit control that allows editing memo data";
// Windows sends Ctrl with a letter as a control character, 1 for A, and Ctrl+Enter as a line feed
// where plain Enter is a carriage return.
constexpr char kCtrlA = '\x01';
constexpr char kCtrlEnter = '\n';

// TcxCustomMemo and TcxMemo differ only in the properties class they pass here; the inner memo and
// the view info are the same for both.
TcxCustomEditKind MemoKind(TClass propertiesClass)
{
    return {propertiesClass, ClassOf<TcxCustomInnerMemo>(), nullptr, nullptr, nullptr,
            &CreateContainerViewInfoOf<TcxCustomMemoViewInfo>};
}

}  // namespace

template <> void ClassDescription<TcxCustomMemo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomMemo)

template <> void ClassDescription<TcxMemo>::Describe(TClassTables& t)
{
    t.Property("Lines", &TcxMemo::GetLines, &TcxMemo::SetLines);
    t.Property("Properties", &TcxMemo::GetProperties, &TcxMemo::SetProperties);
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Property("OnEditing", &TcxCustomEdit::GetOnEditing, &TcxCustomEdit::SetOnEditing);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
    t.Field("OnKeyUp", &TWinControl::OnKeyUp);
}
IMPLEMENT_CLASS(TcxMemo)

TcxCustomMemo::TcxCustomMemo(TComponent* owner) : TcxCustomMemo(owner, MemoKind(ClassOf<TcxCustomMemoProperties>()))
{
}

TcxCustomMemo::TcxCustomMemo(TComponent* owner, const TcxCustomEditKind& kind) : TcxCustomTextEdit(owner, kind)
{
    SetBounds(GetLeft(), GetTop(), kMemoWidth, kMemoHeight);
    // During construction this call runs TcxCustomMemo's version, even when a derived class is
    // being made.
    PropertiesChanged(GetProperties());
}

// The cast is unchecked: a kind passed to the constructor must name a properties class derived
// from TcxCustomMemoProperties.
TcxCustomMemoProperties* TcxCustomMemo::GetMemoProperties() const
{
    return static_cast<TcxCustomMemoProperties*>(GetProperties());
}

TcxCustomMemoProperties* TcxCustomMemo::GetActiveMemoProperties()
{
    return static_cast<TcxCustomMemoProperties*>(GetActiveProperties());
}

// The answer is nullptr both without an inner edit and with one that is not a memo, so callers
// test it.
IcxInnerMemo* TcxCustomMemo::GetInnerMemo() const
{
    return dynamic_cast<IcxInnerMemo*>(GetInnerEdit());
}

TStrings* TcxCustomMemo::GetLines() const
{
    IcxInnerMemo* memo = GetInnerMemo();
    return memo != nullptr ? memo->GetLines() : nullptr;
}

// Copies the strings into the inner memo's own list. Passing nullptr, or the memo's own lines,
// changes nothing; in particular nullptr does not clear the text.
void TcxCustomMemo::SetLines(TStrings* value)
{
    TStrings* lines = GetLines();
    if (lines != nullptr && value != nullptr && value != lines)
        lines->SetStrings(*value);
}

// --- Settings --------------------------------------------------------------------------------------

void TcxCustomMemo::PropertiesChanged(TObject* sender)
{
    // Pushes the active settings into the inner memo, and then lets the base class do its part.
    // Without a usable inner memo neither happens.
    IcxInnerMemo* memo = GetInnerMemo();
    if (IsInnerEditUnavailable() || memo == nullptr)
        return;
    TcxCustomMemoProperties* properties = GetActiveMemoProperties();
    // Compared first because a change of bars remakes the editor's window.
    if (memo->GetScrollBars() != properties->GetScrollBars())
        ApplyScrollBars(properties->GetScrollBars());
    memo->SetWantReturns(properties->GetWantReturns());
    memo->SetWantTabs(properties->GetWantTabs());
    memo->SetWordWrap(properties->GetWordWrap());
    TcxCustomTextEdit::PropertiesChanged(sender);
}

void TcxCustomMemo::ApplyScrollBars(TScrollStyle value)
{
    // Until the first change of bars, HasScrollBars answers false whatever the settings say.
    FScrollBarsUsed = true;
    RecreateScrollBars();
    // Making the editor's window again makes the inner memo's too: the inner memo takes the new
    // bars while it has no window (CreateHandle), so that its window is made once.
    FPendingScrollBars = value;
    RecreateWnd();
    // A value still pending means that RecreateWnd did not pass through CreateHandle, so the inner
    // memo has not taken the new bars yet and gets them here.
    if (FPendingScrollBars) {
        GetInnerMemo()->SetScrollBars(value);
        FPendingScrollBars.reset();
    }
}

void TcxCustomMemo::CreateHandle()
{
    // This must come before the base call makes the window. Emptying the pending value also tells
    // ApplyScrollBars that the bars have been taken.
    if (FPendingScrollBars) {
        GetInnerMemo()->SetScrollBars(*FPendingScrollBars);
        FPendingScrollBars.reset();
    }
    TcxCustomTextEdit::CreateHandle();
}

bool TcxCustomMemo::HasScrollBars()
{
    return FScrollBarsUsed && GetActiveMemoProperties()->GetScrollBars() != ssNone;
}

bool TcxCustomMemo::PaintsOwnScrollBars()
{
    return HasScrollBars() && GetUseCxScrollBars();
}

// Compares the fonts value by value, as two font objects may hold the same settings. The color is
// checked against the view info's text color, not the style font's. The inner edit is used
// untested, so the caller must make sure there is one.
bool TcxCustomMemo::InnerFontDiffers()
{
    const TFont* wanted = ActiveStyle()->GetFont();
    const TFont* current = GetInnerEdit()->InnerControlObject()->GetFont();
    return wanted->GetName() != current->GetName() || wanted->GetHeight() != current->GetHeight() ||
           wanted->GetStyle() != current->GetStyle() || wanted->GetCharset() != current->GetCharset() ||
           wanted->GetPitch() != current->GetPitch() || wanted->GetOrientation() != current->GetOrientation() ||
           GetEditViewInfo()->TextColor != current->GetColor();
}

void TcxCustomMemo::SyncInnerEditLook()
{
    // The null test must stay first, because InnerFontDiffers needs an inner edit. With an
    // unchanged font the base class's full pass is skipped and only the background color is set.
    if (GetInnerEdit() == nullptr || InnerFontDiffers())
        TcxCustomTextEdit::SyncInnerEditLook();
    else
        GetInnerEdit()->InnerControlObject()->SetColor(GetEditViewInfo()->BackgroundColor);
}

void TcxCustomMemo::CreateParams(TCreateParams& params)
{
    TcxCustomTextEdit::CreateParams(params);
    TcxCustomMemoProperties* properties = GetActiveMemoProperties();
    // These class styles make Windows repaint the whole window when its height or width changes.
    // The height style always goes. The width style stays only where lines wrap to the width:
    // ssVertical with word wrap keeps it, while ssBoth, or no word wrap, drops it. The base call
    // must come first, or it could set the bits again.
    params.WindowClass.style &= ~CS_VREDRAW;
    const TScrollStyle scrollBars = properties->GetScrollBars();
    if (scrollBars == ssHorizontal || scrollBars == ssBoth || !properties->GetWordWrap())
        params.WindowClass.style &= ~CS_HREDRAW;
}

void TcxCustomMemo::InitializeViewData(TcxCustomEditViewData* viewData)
{
    TcxCustomTextEdit::InitializeViewData(viewData);
    // Set after the base call, so that no scroll bar it may have put there remains.
    viewData->HScrollBar = nullptr;
    viewData->VScrollBar = nullptr;
}

void TcxCustomMemo::AdjustInnerEditPosition()
{
    IcxInnerMemo* memo = GetInnerMemo();
    // FPositioningMemo turns away a call that arrives while SetBounds below is still running.
    if (memo == nullptr || FPositioningMemo || IsInnerEditUnavailable())
        return;
    FPositioningMemo = true;
    TcxEditScopeExit clear([this] { FPositioningMemo = false; });
    // The inner memo has no frame of its own: it fills the client rectangle.
    const TRect bounds = GetEditViewInfo()->ClientRect;
    TWinControl* control = GetInnerEdit()->InnerControlObject();
    // Equal bounds are left alone, which spares the memo a needless move.
    if (control->GetBoundsRect() != bounds)
        control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

bool TcxCustomMemo::CanAutoSize()
{
    // In place, or with a visible line count below 1, the height is left as it was set; otherwise
    // the base class decides.
    return !IsInplace() && GetActiveMemoProperties()->GetVisibleLineCount() >= 1 && TcxCustomTextEdit::CanAutoSize();
}

void TcxCustomMemo::DataChange(TObject* sender)
{
    TcxCustomTextEdit::DataChange(sender);
    // Posted once the base class has dealt with the change, not run in the middle of it.
    PostScrollBarsUpdate();
}

void TcxCustomMemo::FontChanged()
{
    TcxCustomTextEdit::FontChanged();
    PostScrollBarsUpdate();
}

void TcxCustomMemo::WndProc(TMessage& message)
{
    if (message.Msg == WM_COMMAND && GetInnerEdit() != nullptr) {
        // An edit control reports scrolling to its parent through WM_COMMAND, with the
        // notification in the high word of WParam and its window in LParam. The handles are
        // compared only once the inner memo has one, so a notification from another child is
        // passed over.
        const Word notification = HIWORD(message.WParam);
        TWinControl* inner = GetInnerEdit()->InnerControlObject();
        if ((notification == EN_HSCROLL || notification == EN_VSCROLL) && inner->HandleAllocated() &&
            reinterpret_cast<HWND>(message.LParam) == inner->GetHandle())
            UpdateInnerScrollBars(false);
    }
    TcxCustomTextEdit::WndProc(message);
    // Changes of size, of frame or of system settings can alter what the bars must show, so the
    // update follows the base class's handling.
    if (message.Msg == WM_WINDOWPOSCHANGED || message.Msg == WM_NCCALCSIZE || message.Msg == CM_WININICHANGE)
        PostScrollBarsUpdate();
}

// Carries a request from a painted bar to the inner memo's window. Vertical line steps and thumb
// moves become EM_LINESCROLL, a horizontal thumb is followed column by column, and everything
// else, such as paging, is handed on as the scroll message itself.
void TcxCustomMemo::Scroll(TScrollBarKind kind, TScrollCode code, Integer& position)
{
    IcxCustomInnerEdit* inner = GetInnerEdit();
    if (inner == nullptr || !inner->InnerControlObject()->HandleAllocated())
        return;
    const HWND wnd = inner->InnerControlObject()->GetHandle();
    const bool thumb = code == scTrack || code == scPosition;
    if (kind == sbVertical && (code == scLineUp || code == scLineDown))
        SendMessage(wnd, EM_LINESCROLL, 0, code == scLineUp ? -1 : 1);
    else if (kind == sbVertical && thumb)
        // The window reads a dragged thumb from its own bar, which the painted one stands in for.
        SendMessage(wnd, EM_LINESCROLL, 0, position - Integer(SendMessage(wnd, EM_GETFIRSTVISIBLELINE, 0, 0)));
    else if (thumb)
        ScrollColumnsTo(*inner, position);
    else
        // The painted bars stand for the memo's own, so the request carries no bar window.
        inner->CallDefaultWindowProc(kind == sbVertical ? WM_VSCROLL : WM_HSCROLL,
                                     MAKEWPARAM(Word(code), Word(position)), 0);
    // Read back from the window, because it may stop short of the request or pass it; the caller
    // then gets the place really reached.
    position = GetScrollPos(wnd, kind == sbVertical ? SB_VERT : SB_HORZ);
    UpdateInnerScrollBars(false);
}

void TcxCustomMemo::ScrollColumnsTo(IcxCustomInnerEdit& inner, Integer target)
{
    // Sideways the window moves by columns only: step towards the dragged thumb until it is
    // reached or passed, or the window moves no further.
    const HWND wnd = inner.InnerControlObject()->GetHandle();
    Integer current = GetScrollPos(wnd, SB_HORZ);
    // If each step moved 8, a target of 20 from 0 would give 8, 16 and 24, and end there, past the
    // target.
    while (current != target) {
        const bool right = current < target;
        inner.CallDefaultWindowProc(WM_HSCROLL, right ? SB_LINERIGHT : SB_LINELEFT, 0);
        const Integer moved = GetScrollPos(wnd, SB_HORZ);
        // An unmoved position means the end of the range; without that test an unreachable target
        // would keep the loop running forever.
        if (moved == current || (right ? moved >= target : moved <= target))
            return;
        current = moved;
    }
}

// --- Keys ------------------------------------------------------------------------------------------

bool TcxCustomMemo::WantsKey(Word key, TShiftState shift, bool fromCharacter)
{
    // Decides whether Enter or Tab edits the text. Ctrl+Enter counts even when returns are not
    // wanted. A Tab that arrives as a character counts whatever the setting, while as a key it
    // needs WantTabs.
    TcxCustomMemoProperties* properties = GetActiveMemoProperties();
    if (key == VK_RETURN)
        return properties->GetWantReturns() || shift.Contains(ssCtrl);
    if (key == VK_TAB)
        return properties->GetWantTabs() || fromCharacter;
    return false;
}

bool TcxCustomMemo::CanKeyDownModifyEdit(Word key, TShiftState shift)
{
    return TcxCustomTextEdit::CanKeyDownModifyEdit(key, shift) || WantsKey(key, shift, false);
}

bool TcxCustomMemo::CanKeyPressModifyEdit(char key)
{
    if (TcxCustomTextEdit::CanKeyPressModifyEdit(key))
        return true;
    // Turns the character back into its key, with both forms of Enter giving VK_RETURN. A key
    // press carries no shift state, so Ctrl is read from the keyboard. Zero stands for every other
    // character, on which the base class's refusal stands.
    const Word virtualKey = key == '\r' || key == kCtrlEnter ? VK_RETURN : key == '\t' ? VK_TAB : 0;
    return virtualKey != 0 && WantsKey(virtualKey, KeyboardStateToShiftState(), true);
}

bool TcxCustomMemo::WantTabKey()
{
    return TcxCustomTextEdit::WantTabKey() || GetActiveMemoProperties()->GetWantTabs();
}

// The comparison with WantReturns works as an exclusive or. With returns wanted, plain Enter is
// handled here and Ctrl+Enter goes to the base class; without them it is the other way round.
void TcxCustomMemo::KeyDown(Word& key, TShiftState shift)
{
    // In place, the Enter that makes a new line is the memo's own; the other goes to the host.
    if (IsInplace() && key == VK_RETURN &&
        shift.Contains(ssCtrl) != GetActiveMemoProperties()->GetWantReturns()) {
        DoEditKeyDown(key, shift);
        return;
    }
    TcxCustomTextEdit::KeyDown(key, shift);
}

void TcxCustomMemo::DoEditKeyDown(Word& key, TShiftState shift)
{
    TcxCustomTextEdit::DoEditKeyDown(key, shift);
    // The base class runs first and may change key, so this looks at what is left of it. The shift
    // sets are compared whole: Ctrl+Shift+A does not select.
    if (key != 'A' || shift != TShiftState{ssCtrl})
        return;
    TStrings* lines = GetLines();
    // With no lines there is nothing to select, and the key is left unconsumed.
    if (lines == nullptr || lines->Count() < 1)
        return;
    SelectAll();
    // Called while key still holds 'A'; the zero that marks it as handled must come afterwards.
    DoAfterKeyDown(key, shift);
    key = 0;
}

void TcxCustomMemo::DoEditKeyPress(char& key)
{
    // Selecting everything is Ctrl+A's key, alone; its character selects nothing more.
    if (key == kCtrlA) {
        // A zero character marks the key press as consumed, and the base class does not see it.
        key = '\0';
        return;
    }
    // In place with returns wanted, Ctrl+Enter belongs to the host and makes no new line.
    if (key == kCtrlEnter && IsInplace() && GetActiveMemoProperties()->GetWantReturns()) {
        key = '\0';
        return;
    }
    TcxCustomTextEdit::DoEditKeyPress(key);
}

// --- Selection and clipboard -----------------------------------------------------------------------

template <typename Action> void TcxCustomMemo::AsFocusedUserEdit(Action action)
{
    // Runs the action with the user-edit flag following the focus, so that a change made by code
    // in an unfocused memo does not pass for the user's. The former flag is back before this
    // returns, so TakeEditValueUnlessUserEdit, called next, sees the caller's state and not the
    // one set here.
    const bool wasUserEdit = IsUserEdit();
    SetUserEdit(InternalFocused());
    TcxEditScopeExit restore([this, wasUserEdit] { SetUserEdit(wasUserEdit); });
    action();
}

void TcxCustomMemo::TakeEditValueFromText()
{
    RefreshLookupSelection();
    SynchronizeEditValue();
}

void TcxCustomMemo::TakeEditValueUnlessUserEdit()
{
    // During a user edit the edit value and the modified mark are left alone. A change made by the
    // program is taken over at once.
    if (IsUserEdit())
        return;
    TakeEditValueFromText();
    // Cleared last, so that a mark set while synchronizing does not remain.
    SetModified(false);
}

void TcxCustomMemo::ClearSelection()
{
    // DoEditing is asked only when something is selected and the memo has the focus; its refusal
    // leaves the text as it is.
    if (GetSelLength() == 0 || (InternalFocused() && !DoEditing()))
        return;
    AsFocusedUserEdit([this] {
        // The flag is up only while the inner memo deletes, and falls before the user-edit flag is
        // restored.
        FClearingSelection = true;
        TcxEditScopeExit clear([this] { FClearingSelection = false; });
        GetInnerTextEdit()->ClearSelection();
    });
    TakeEditValueUnlessUserEdit();
}

void TcxCustomMemo::CutToClipboard()
{
    if (GetSelLength() == 0)
        return;
    // Copied before ClearSelection asks DoEditing, so a refused cut still leaves the selection on
    // the clipboard.
    GetInnerTextEdit()->CopyToClipboard();
    ClearSelection();
}

void TcxCustomMemo::SetSelText(const AnsiString& text)
{
    AnsiString inserted = text;
    // The limit holds only with the focus and only when it is above 0.
    const Integer maxLength = GetActiveMemoProperties()->GetMaxLength();
    if (InternalFocused() && maxLength > 0) {
        const auto before = std::size_t(GetSelStart());
        // With a limit of 10 and the selection starting at 7, "abcdef" would reach 13 and is cut
        // to "abc".
        if (before + inserted.size() > std::size_t(maxLength)) {
            // Besides dropping text that has no room, this keeps the unsigned subtraction below
            // from wrapping round.
            if (before >= std::size_t(maxLength))
                return;
            inserted.resize(std::size_t(maxLength) - before);
        }
    }
    // Asked after the cut, so that a text dropped altogether does not start an edit.
    if (InternalFocused() && !DoEditing())
        return;
    AsFocusedUserEdit([this, &inserted] { GetInnerTextEdit()->SetSelText(inserted); });
    TakeEditValueUnlessUserEdit();
}

void TcxCustomMemo::ReadState(TReader& reader)
{
    TcxCustomTextEdit::ReadState(reader);
    TStrings* lines = GetLines();
    // An empty memo keeps the edit value it has after the base class has read its state.
    if (lines == nullptr || lines->Count() < 1)
        return;
    Variant value;
    // Reading the lines fills the inner memo's text, so the edit value is made from that text
    // here.
    PrepareEditValue(Variant(GetText()), value, false);
    InternalSetEditValue(value, false);
}

// --- The published memo ----------------------------------------------------------------------------

TcxMemo::TcxMemo(TComponent* owner) : TcxCustomMemo(owner, MemoKind(ClassOf<TcxMemoProperties>()))
{
}

// Hides the base class's method to give the narrower type. The cast holds because the constructor
// always passes TcxMemoProperties as the properties class.
TcxMemoProperties* TcxMemo::GetProperties() const
{
    return static_cast<TcxMemoProperties*>(TcxCustomEdit::GetProperties());
}

TcxMemoProperties* TcxMemo::GetActiveProperties()
{
    return static_cast<TcxMemoProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxMemo::SetProperties(TcxMemoProperties* value)
{
    // Copies the settings into the memo's own properties object; value itself is not kept.
    GetProperties()->Assign(value);
}

// --- Filter editors and registration ---------------------------------------------------------------

template <> void ClassDescription<TcxFilterMemoHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterMemoHelper)

TcxFilterOperators TcxFilterMemoHelper::GetSupportedFilterOperators(TcxCustomEditProperties*, const TcxValueType*,
                                                                    bool) const
{
    // A memo is compared by its text patterns only.
    TcxFilterOperators operators;
    // Both ends are included, which gives four operators. The range rests on the numbering behind
    // TcxFilterOperatorNumber, so a renumbering there must be followed here.
    for (int number = 7; number <= 10; ++number)
        operators.Include(TcxFilterOperatorNumber(number));
    return operators;
}

void InitializeMemoUnit()
{
    // Both registrations are keyed by TcxMemoProperties, the published class;
    // TcxCustomMemoProperties is not registered here.
    GetEditorKindRegistry().Register(ClassOf<TcxMemoProperties>(), AnsiString(kMemoKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxMemoProperties>(), ClassOf<TcxFilterMemoHelper>());
}

void FinalizeMemoUnit()
{
    // Undoes InitializeMemoUnit in reverse order, and must name the same classes.
    GetFilterEditsController().RemovePair(ClassOf<TcxMemoProperties>(), ClassOf<TcxFilterMemoHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxMemoProperties>());
}
