// The inner text edit: the EDIT control a text editor lays on its client area, and what it hands
// to the editor that owns it.

#include "controls/editors/inner_text_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/foundation/container.h"
#include "controls/foundation/object_links.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/shortcuts.h"
#include "platform/user/caret.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

namespace
{

constexpr char kEnterChar = '\r';
constexpr char kEscapeChar = '\x1B';
constexpr char kTabChar = '\t';

// Reaches the container's protected handlers the shared forwarders do not cover.
class TContainerAccess : public TcxContainer
{
public:
    using TcxContainer::FocusChanged;
    using TcxContainer::InitContainerSettings;
};

}  // namespace

// FIsCreating stays set for the whole body, so SetBounds ignores any placement that these property
// changes cause. An owner that is no TcxContainer leaves FContainer null, and the edit then works
// as a plain platform edit; this is why the methods below test it first.
TcxCustomInnerTextEdit::TcxCustomInnerTextEdit(TComponent* owner)
    : TCustomEdit(owner), FIsCreating(true), FContainer(dynamic_cast<TcxContainer*>(owner))
{
    // Made before the rest of the body because QueryInterface passes requests on to the helper
    // without a null test. A descendant may swap in its own with ReplaceHelper.
    FHelper = std::make_unique<TcxCustomInnerTextEditHelper>(this);
    FControlStyle.Include(csDoubleClicks);
    SetParentColor(true);
    SetParentFont(false);
    ApplyPasswordChar();
    FIsCreating = false;
}

TcxCustomInnerTextEdit::~TcxCustomInnerTextEdit() = default;

// Interface references do not keep the edit alive: _AddRef and _Release return -1 without
// counting, so its lifetime follows its owner, not its references.
HRESULT TcxCustomInnerTextEdit::QueryInterface(const TGUID& iid, void** object)
{
    if (iid == IcxContainerInnerControl::IID)
        return FHelper->QueryInterface(iid, object);
    return QueryInterfaces<IcxInnerEditSource, IInterface>(this, iid, object);
}

// Alignment is a window style that CreateParams reads from FAlignment, so the field must be set
// before the window is recreated. An equal value returns early and spares the window.
void TcxCustomInnerTextEdit::SetStoredAlignment(TAlignment value)
{
    if (FAlignment == value)
        return;
    FAlignment = value;
    RecreateWnd();
}

void TcxCustomInnerTextEdit::SetEchoMode(TcxEditEchoMode value)
{
    if (FEchoMode == value)
        return;
    FEchoMode = value;
    ApplyPasswordChar();
}

void TcxCustomInnerTextEdit::SetEditPasswordChar(char value)
{
    if (FPasswordChar == value)
        return;
    FPasswordChar = value;
    // In normal mode the character is just stored; SetEchoMode applies it once the mode turns to
    // eemPassword.
    if (FEchoMode == eemPassword)
        ApplyPasswordChar();
}

// The platform edit shows plain text when its password character is '\0', so that value cannot
// stand for a mask. In eemPassword a stored '\0' gives '*' and a stored 'x' gives 'x'; in
// eemNormal the stored character is left out of account.
void TcxCustomInnerTextEdit::ApplyPasswordChar()
{
    if (FEchoMode == eemNormal)
        SetPasswordChar('\0');
    else
        SetPasswordChar(FPasswordChar != '\0' ? FPasswordChar : '*');
}

// Locks nest: after two locks one unlock still leaves SetBounds ignored. An unlock with no lock
// open keeps the count at 0 instead of making it negative.
void TcxCustomInnerTextEdit::LockBounds(bool lock)
{
    if (lock)
        ++FBoundsLock;
    else if (FBoundsLock > 0)
        --FBoundsLock;
}

bool TcxCustomInnerTextEdit::CanFocus()
{
    return FContainer != nullptr ? FContainer->CanFocusEx() : TCustomEdit::CanFocus();
}

// Bounds that arrive during creation or under a lock are dropped, not kept for later, so whoever
// holds the lock must place the edit again afterwards if it should move.
void TcxCustomInnerTextEdit::SetBounds(Integer left, Integer top, Integer width, Integer height)
{
    if (FIsCreating || FBoundsLock > 0)
        return;
    if (FContainer == nullptr) {
        TCustomEdit::SetBounds(left, top, width, height);
        return;
    }
    // The container's align lock is held while its child moves, and it is released on the throwing
    // path too, so the lock count stays balanced.
    FContainer->LockAlignControls(true);
    try {
        TCustomEdit::SetBounds(left, top, width, height);
    } catch (...) {
        FContainer->LockAlignControls(false);
        throw;
    }
    FContainer->LockAlignControls(false);
}

// ---- Window ---------------------------------------------------------------------------------

void TcxCustomInnerTextEdit::CreateParams(TCreateParams& params)
{
    // Indexed by TAlignment, whose order is left, right, center: taCenter is 2 and picks
    // ES_CENTER. The entries must keep that order.
    static constexpr DWORD kAlignmentStyles[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    TCustomEdit::CreateParams(params);
    params.Style |= kAlignmentStyles[FAlignment] | ES_AUTOHSCROLL;
    // The frame styles are taken out after the inherited call, since that call fills in the styles
    // to be removed.
    params.Style &= ~(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
    params.ExStyle &= ~WS_EX_CLIENTEDGE;
}

void TcxCustomInnerTextEdit::CreateWindowHandle(const TCreateParams& params)
{
    // The text goes straight to the EDIT control, past the message handlers here, which would
    // take a WM_SETTEXT during creation for a change.
    TCreateParams emptyCaption = params;
    // Cleared in a copy, so params still holds the caption for the WM_SETTEXT below.
    emptyCaption.Caption.clear();
    TCustomEdit::CreateWindowHandle(emptyCaption);
    if (HandleAllocated())
        CallWindowProc(DefWndProc(), GetHandle(), WM_SETTEXT, 0, LPARAM(params.Caption.c_str()));
    // The text above went past DefaultHandler, which normally forgets the known text, so it is
    // forgotten here. Comparing handles would not be enough, as Windows may give a new window an
    // old handle value.
    FKnownTextWindow = nullptr;
}

// Margins belong to the window, not to this object, so they are set again each time the window is
// created, for example after SetStoredAlignment.
void TcxCustomInnerTextEdit::CreateWnd()
{
    TCustomEdit::CreateWnd();
    SetMargins();
}

void TcxCustomInnerTextEdit::CreateHandle()
{
    if (FContainer != nullptr)
        (FContainer->*&TContainerAccess::InitContainerSettings)();
    TCustomEdit::CreateHandle();
}

// The low word is the left margin and the high word the right one, so MAKELONG(0, 1) means 0
// pixels left and 1 right.
void TcxCustomInnerTextEdit::SetMargins()
{
    SendMessage(GetHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 1));
}

bool TcxCustomInnerTextEdit::IsEditorInplace()
{
    return FContainer != nullptr && FContainer->IsInplace();
}

// Messages reach the platform edit's own handling here, which makes it the place to track whether
// FKnownText still holds. A message outside the LeavesTextAlone list drops the known text; a
// successful WM_SETTEXT then stores the text it carried, so KnownText need not read it back.
void TcxCustomInnerTextEdit::DefaultHandler(void* message)
{
    const TMessage& handled = *static_cast<TMessage*>(message);
    // The container answers first; answers whether the platform edit had the message.
    const auto dispatch = [&] {
        if (FContainer != nullptr && FContainer->InnerControlDefaultHandler(*static_cast<TMessage*>(message)))
            return false;
        TCustomEdit::DefaultHandler(message);
        return true;
    };
    if (LeavesTextAlone(handled.Msg)) {
        // Counted even though the text stays the same, so that a KnownText call made during the
        // handling does not store what it reads.
        ++FHandlingMessages;
        const TcxEditScopeExit done([this] { --FHandlingMessages; });
        dispatch();
        return;
    }
    // Forgotten before the dispatch as well as after it, so code that runs inside the dispatch and
    // asks for KnownText reads the control.
    FKnownTextWindow = nullptr;
    // Remembers the count to detect nested changes. If this message makes it 8 and a handler sets
    // another text meanwhile, the count ends at 9, the two differ and the outer text is not
    // stored.
    const unsigned changesBefore = ++FTextChangingMessages;
    ++FHandlingMessages;
    // Declared before the guard that refers to it, so it still exists when the guard runs at the
    // end of the scope. The caller's text buffer is also still valid then, as the message has not
    // returned.
    const char* givenText = nullptr;
    const TcxEditScopeExit forget([this, &givenText, changesBefore] {
        --FHandlingMessages;
        FKnownTextWindow = nullptr;
        // Nothing else changed it meanwhile: the edit holds the text it was given.
        if (givenText != nullptr && FHandlingMessages == 0 && FTextChangingMessages == changesBefore &&
            HandleAllocated()) {
            FKnownText = givenText;
            FKnownTextWindow = GetHandle();
        }
    });
    // The text counts as given only if the container left the message to the platform edit and the
    // edit reported success with a nonzero result.
    if (dispatch() && handled.Msg == WM_SETTEXT && handled.Result != 0)
        givenText = reinterpret_cast<const char*>(handled.LParam);
}

// The messages the platform edit answers without changing its text.
bool TcxCustomInnerTextEdit::LeavesTextAlone(UINT message)
{
    switch (message) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case WM_GETDLGCODE:
    case WM_KEYUP:
    case WM_MOUSEMOVE:
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_SCROLLCARET:
    case EM_GETMODIFY:
        return true;
    default:
        return false;
    }
}

AnsiString TcxCustomInnerTextEdit::KnownText()
{
    if (!HandleAllocated())
        return GetText();
    // FKnownTextWindow serves as the validity mark too: null matches no live window, and text
    // stored for an earlier window does not match the handle of a new one.
    if (FKnownTextWindow == GetHandle())
        return FKnownText;
    // Reading goes through WM_GETTEXT and WM_GETTEXTLENGTH, both in the LeavesTextAlone list, so
    // the read does not itself make the text forgotten.
    AnsiString text = GetText();
    // Read in the middle of the edit's own handling, the text may change again before it ends.
    if (FHandlingMessages == 0) {
        FKnownText = text;
        FKnownTextWindow = GetHandle();
    }
    return text;
}

void TcxCustomInnerTextEdit::WndProc(TMessage& message)
{
    // The container may take a reflected key down for itself; nothing below then sees the message.
    if (FContainer != nullptr && FContainer->HandleReflectedKeyDown(message))
        return;
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // With automatic dragging the press starts a drag of the whole container and the edit does
        // not get the click, so its caret stays put. At design time the press is handled normally.
        if (FContainer != nullptr && FContainer->GetDragMode() == dmAutomatic && !FContainer->IsDesigning()) {
            CallControlBeginAutoDrag(FContainer);
            return;
        }
        break;
    case WM_NCPAINT:
        message.Result = 0;
        return;
    case WM_ERASEBKGND:
        // A result of 1 tells Windows that the background is already erased.
        message.Result = 1;
        return;
    case WM_SIZE:
        TCustomEdit::WndProc(message);
        if (HandleAllocated())
            SetMargins();
        return;
    case WM_GETDLGCODE:
        HandleDialogCode(message);
        return;
    case WM_KEYDOWN:
        HandleKeyDownMessage(message);
        return;
    case WM_CHAR:
        HandleCharMessage(message);
        return;
    case WM_IME_CHAR:
        HandleImeChar(message);
        return;
    case WM_IME_COMPOSITION:
        // When the host refuses editing, the composition is dropped before the platform edit can
        // put any of it into the text.
        if (IcxInnerTextEditHost* host = GetHost(); host != nullptr && !host->DoEditing())
            return;
        break;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
        if (IcxInnerTextEditHost* host = GetHost()) {
            HandleClipboardMessage(*host, message);
            return;
        }
        break;
    case EM_SETSEL: {
        // Handlers run from the inherited call may destroy this edit. The guard tells whether it
        // still exists, and members may be touched afterwards only if it does; the other guards in
        // this file serve the same purpose.
        TcxObjectLinkGuard self(this);
        TCustomEdit::WndProc(message);
        if (self.Alive() && OnSelChange)
            OnSelChange(this);
        return;
    }
    case WM_KILLFOCUS:
    case WM_SETFOCUS:
        // The caret goes with the focus, and a hold on it with the caret.
        FCaretHiddenUntilPaint = false;
        HandleFocusMessage(message);
        return;
    case WM_PAINT: {
        TcxObjectLinkGuard self(this);
        TCustomEdit::WndProc(message);
        // The paint that the caret was waiting for is done, so a caret held by
        // HideCaretUntilPainted comes back here.
        if (self.Alive())
            ShowHeldCaret();
        return;
    }
    case CM_MOUSELEAVE: {
        TcxObjectLinkGuard self(this);
        TCustomEdit::WndProc(message);
        if (self.Alive() && FContainer != nullptr)
            FContainer->RefreshForMousePosition(true);
        return;
    }
    default:
        break;
    }
    TCustomEdit::WndProc(message);
}

// Windows counts HideCaret calls, and each needs its own ShowCaret. The flag allows one hide at a
// time and is raised only if the call succeeded, so one ShowCaret is enough to bring the caret
// back.
void TcxCustomInnerTextEdit::HideCaretUntilPainted()
{
    if (!FCaretHiddenUntilPaint && HandleAllocated() && HideCaret(GetHandle()))
        FCaretHiddenUntilPaint = true;
}

void TcxCustomInnerTextEdit::ShowCaretUnlessPaintDue()
{
    // GetUpdateRect without a rectangle just tells whether an area waits for painting. If one
    // does, the caret stays hidden and WM_PAINT shows it.
    if (FCaretHiddenUntilPaint && !(HandleAllocated() && GetUpdateRect(GetHandle(), nullptr, FALSE)))
        ShowHeldCaret();
}

void TcxCustomInnerTextEdit::ShowHeldCaret()
{
    if (!FCaretHiddenUntilPaint)
        return;
    FCaretHiddenUntilPaint = false;
    if (HandleAllocated())
        ShowCaret(GetHandle());
}

void TcxCustomInnerTextEdit::HandleDialogCode(TMessage& message)
{
    TCustomEdit::WndProc(message);
    message.Result |= DLGC_WANTCHARS;
    IcxInnerTextEditHost* host = GetHost();
    // Tab is claimed only without Ctrl, which leaves Ctrl+Tab to the surrounding form.
    if (host != nullptr && host->WantTabKey() && !KeyboardStateToShiftState().Contains(ssCtrl))
        message.Result |= DLGC_WANTTAB;
    // Inplace, or with a popup window, the edit claims all keys, so Enter and Escape reach it
    // instead of being used for dialog navigation.
    if (FContainer != nullptr && (FContainer->IsInplace() || FContainer->HasPopupWindow()))
        message.Result |= DLGC_WANTALLKEYS;
}

void TcxCustomInnerTextEdit::HandleFocusMessage(TMessage& message)
{
    TcxObjectLinkGuard self(this);
    // For WM_SETFOCUS, WParam is the window that lost the focus. If that is the container itself,
    // the focus stayed within the editor and FocusChanged is not called.
    const bool fromContainer = message.Msg == WM_SETFOCUS && FContainer != nullptr &&
                               FContainer->HandleAllocated() &&
                               reinterpret_cast<HWND>(message.WParam) == FContainer->GetHandle();
    TCustomEdit::WndProc(message);
    if (fromContainer || !self.Alive() || FContainer == nullptr || FContainer->IsDestroying())
        return;
    (FContainer->*&TContainerAccess::FocusChanged)();
}

// On a read-only edit paste and clear do nothing, while cut becomes a copy. Other cases run
// between SetUserEdit(true) and SetUserEdit(false), with the closing call made on the throwing
// path too, provided the edit still exists.
void TcxCustomInnerTextEdit::HandleClipboardMessage(IcxInnerTextEditHost& host, TMessage& message)
{
    const bool readOnly = GetReadOnly();
    if (message.Msg != WM_CUT && readOnly)
        return;
    TcxObjectLinkGuard self(this);
    host.SetUserEdit(true);
    try {
        if (message.Msg == WM_CUT && readOnly)
            host.CopyToClipboard();
        else if (message.Msg == WM_CUT)
            host.CutToClipboard();
        else if (message.Msg == WM_PASTE)
            host.PasteFromClipboard();
        else
            host.ClearSelection();
    } catch (...) {
        if (self.Alive())
            host.SetUserEdit(false);
        throw;
    }
    if (self.Alive())
        host.SetUserEdit(false);
}

// ---- Keys -----------------------------------------------------------------------------------

void TcxCustomInnerTextEdit::HandleKeyDownMessage(TMessage& message)
{
    const Word virtualKey = Word(message.WParam);
    const TShiftState shift = KeyDataToShiftState(message.LParam);
    IcxInnerTextEditHost* host = GetHost();
    // While the popup is open, keys meant for the lookup list go straight to its window and skip
    // the edit's own handling. If the list has no live window, the key is handled as usual.
    if (host != nullptr && FContainer != nullptr && FContainer->HasPopupWindow() &&
        host->IsLookupListKey(virtualKey, shift)) {
        const HWND list = host->GetLookupListWindow();
        if (list != nullptr && IsWindow(list)) {
            SendMessage(list, WM_KEYDOWN, message.WParam, message.LParam);
            return;
        }
    }
    TcxObjectLinkGuard self(this);
    TcxCustomInnerTextEditPrevState state;
    // The state is saved before the key is handled and compared afterwards. DoAfterKeyDown gets
    // the key only if no handler consumed it and the saved state did not change.
    SaveInnerTextEditState(FHelper.get(), true, state);
    FKeyConsumed = false;
    TCustomEdit::WndProc(message);
    if (!self.Alive() || FKeyConsumed || IsInnerTextEditChanged(FHelper.get(), state))
        return;
    // Asked for again because handlers have run since, and the owner may no longer answer as a
    // text editor. The key is reread as well, since a handler may have set it to 0.
    host = GetHost();
    Word key = Word(message.WParam);
    if (host == nullptr || key == 0)
        return;
    host->DoAfterKeyDown(key, shift);
    // Written back so that the sender of the message sees a key the host changed or cleared.
    message.WParam = key;
}

void TcxCustomInnerTextEdit::HandleCharMessage(TMessage& message)
{
    TcxObjectLinkGuard self(this);
    TcxCustomInnerTextEditPrevState state;
    SaveInnerTextEditState(FHelper.get(), true, state);
    FKeyConsumed = false;
    TCustomEdit::WndProc(message);
    if (!self.Alive())
        return;
    IcxInnerTextEditHost* host = GetHost();
    // Counts down the characters expected from the input method. After a double-byte character the
    // state goes 2, 1, 0, so the cached selection is put into the control at the second WM_CHAR;
    // after a single-byte one, at the first. The test for above 0 keeps ordinary typing from
    // counting below 0.
    if (FImeState > 0 && --FImeState == 0 && host != nullptr && host->GetSelectionShown()) {
        const Integer start = FHelper->GetCachedSelStart();
        SendMessage(GetHandle(), EM_SETSEL, WPARAM(start), LPARAM(start + FHelper->GetCachedSelLength()));
    }
    if (host == nullptr)
        return;
    host->EndLookupDataUpdate();
    // Comes after the restoring of the selection above, which still needs the host's earlier
    // GetSelectionShown answer.
    if (!FKeyConsumed && IsInnerTextEditChanged(FHelper.get(), state))
        host->SetSelectionShown(false);
}

void TcxCustomInnerTextEdit::HandleImeChar(TMessage& message)
{
    const Byte trailByte = Byte(message.WParam & 0xFF);
    // A nonzero high byte marks a double-byte character. For 0x82A0 the state becomes 2 and
    // FImeByte keeps 0xA0; for 0x0041 the state becomes 1 and FImeByte is left as it was.
    if (((message.WParam >> 8) & 0xFF) != 0) {
        FImeState = 2;
        FImeByte = char(trailByte);
    } else {
        FImeState = 1;
    }
    // Taken from the control before the platform edit handles the character, so the cache holds
    // the selection from before the input.
    FHelper->CacheSelection(TCustomEdit::GetSelStart(), TCustomEdit::GetSelLength());
    TCustomEdit::WndProc(message);
}

// The container sees the key first and may set it to 0, which ends the handling. FKeyConsumed
// carries that outcome back to HandleKeyDownMessage, which then does not offer the key to the
// host.
void TcxCustomInnerTextEdit::KeyDown(Word& key, TShiftState shift)
{
    FKeyConsumed = false;
    TcxObjectLinkGuard self(this);
    if (FContainer != nullptr)
        CallControlKeyDown(FContainer, key, shift);
    if (!self.Alive())
        return;
    if (key == 0)
        FKeyConsumed = true;
    else
        TCustomEdit::KeyDown(key, shift);
}

void TcxCustomInnerTextEdit::KeyPress(char& key)
{
    FKeyConsumed = false;
    // A tab character is never typed into the text here, and the container is not told of it; it
    // counts as consumed.
    if (key == kTabChar)
        key = '\0';
    TcxObjectLinkGuard self(this);
    if (FContainer != nullptr && key != '\0')
        CallControlKeyPress(FContainer, key);
    if (!self.Alive())
        return;
    IcxInnerTextEditHost* host = GetHost();
    if ((key == kEnterChar || key == kEscapeChar) && host != nullptr) {
        const bool swallowed = host->GetSwallowKeyPress();
        // Enter and Escape are dropped when the editor is inplace or has asked for it. Enter alone
        // is also dropped when BeepOnEnter is off, so that the platform edit cannot beep at it.
        // Dropping a character for whichever reason clears the swallow request, so it does not hit
        // a later key.
        if (IsEditorInplace() || swallowed || (key == kEnterChar && !host->GetBeepOnEnter())) {
            key = '\0';
            host->SetSwallowKeyPress(false);
        }
    }
    if (key == '\0')
        FKeyConsumed = true;
    else
        TCustomEdit::KeyPress(key);
}

void TcxCustomInnerTextEdit::KeyUp(Word& key, TShiftState shift)
{
    // Tab is withheld from the container on release as it is in KeyPress, and ends up marked as
    // consumed.
    if (key == VK_TAB)
        key = 0;
    TcxObjectLinkGuard self(this);
    if (FContainer != nullptr && key != 0)
        CallControlKeyUp(FContainer, key, shift);
    if (!self.Alive())
        return;
    if (key == 0)
        FKeyConsumed = true;
    else
        TCustomEdit::KeyUp(key, shift);
}

// ---- Mouse and drags --------------------------------------------------------------------------

void TcxCustomInnerTextEdit::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard self(this);
    TCustomEdit::MouseDown(button, shift, x, y);
    if (!self.Alive() || FContainer == nullptr)
        return;
    // The inner-click mark is up just while the container handles the press, so it can tell a
    // press passed on by the edit from one of its own. The local copy keeps the pointer at hand
    // for both calls.
    TcxContainer* container = FContainer;
    container->SetInnerControlClicked(true);
    // Adding the edit's position turns its coordinates into the container's: with the edit at (2,
    // 1), a press at (3, 4) arrives as (5, 5). The other mouse and drag handlers convert in the
    // same way.
    CallControlMouseDown(container, button, shift, x + GetLeft(), y + GetTop());
    if (self.Alive())
        container->SetInnerControlClicked(false);
}

void TcxCustomInnerTextEdit::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard self(this);
    TCustomEdit::MouseMove(shift, x, y);
    if (self.Alive() && FContainer != nullptr)
        CallControlMouseMove(FContainer, shift, x + GetLeft(), y + GetTop());
}

void TcxCustomInnerTextEdit::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard self(this);
    TCustomEdit::MouseUp(button, shift, x, y);
    if (self.Alive() && FContainer != nullptr)
        CallControlMouseUp(FContainer, button, shift, x + GetLeft(), y + GetTop());
}

// Unlike keys, clicks go to the platform edit first and then to the container, which is skipped if
// the edit was destroyed on the way.
void TcxCustomInnerTextEdit::Click()
{
    TcxObjectLinkGuard self(this);
    TCustomEdit::Click();
    if (self.Alive() && FContainer != nullptr)
        CallControlClick(FContainer);
}

void TcxCustomInnerTextEdit::DblClick()
{
    TcxObjectLinkGuard self(this);
    TCustomEdit::DblClick();
    if (self.Alive() && FContainer != nullptr)
        CallControlDblClick(FContainer);
}

// The container alone decides whether a drop is accepted; the inherited handler is not called, and
// without a container accept keeps the value it came with.
void TcxCustomInnerTextEdit::DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept)
{
    if (FContainer != nullptr)
        CallControlDragOver(FContainer, source, x + GetLeft(), y + GetTop(), state, accept);
}

// The drop goes to the container as its own, matching DragOver, so the edit's own drop handling
// does not run.
void TcxCustomInnerTextEdit::DragDrop(TObject* source, Integer x, Integer y)
{
    if (FContainer != nullptr)
        FContainer->DragDrop(source, x + GetLeft(), y + GetTop());
}

IMPLEMENT_CLASS(TcxCustomInnerTextEdit)
