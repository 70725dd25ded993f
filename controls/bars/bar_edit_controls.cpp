/*
 * Puts real edit windows into the items of a bar and keeps bar, item and window in step. An editor
 * window is subclassed through a stub that leads its messages to EditWndProc, where keys, focus
 * changes and mouse presses are handled before the window's own procedure sees them. SetFocused is
 * the gate of editing: true shows and fills the window, false runs EndEdit, which may save the
 * text, and then decides where the focus goes. While nobody edits, the text is painted by the bar.
 * Calls into items and bars can destroy the control, so object link guards are checked after them
 * before a member is touched again.
 */
#include "controls/bars/bar_edit_controls.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_mdi_client.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/object_links.h"
#include "platform/classes/class_cast.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/canvas.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/user/edit_control.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <vector>

IMPLEMENT_CLASS(TdxBarWinControl)
IMPLEMENT_CLASS(TdxBarCustomEditControl)
IMPLEMENT_CLASS(TdxBarEditControl)
IMPLEMENT_CLASS(TCustomdxBarComboControl)
IMPLEMENT_CLASS(TdxBarComboControl)

namespace
{
// The top bit of GetKeyState tells that the key is down; the low bit is a toggle state and must
// not count. The state belongs to the message last taken from the queue, not to this very moment.
bool KeyHeld(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// The range is 512 to 521. The wheel message, 522, stays outside on purpose of the range: its
// position is in screen coordinates, while the caller converts client coordinates.
bool IsMouseMessage(UINT msg)
{
    return msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK;
}

// Stubs whose window went away while a message ran in them: freed once that message is done.
std::vector<WNDPROC>& RetiredStubs()
{
    static std::vector<WNDPROC> stubs;
    return stubs;
}

// Called when the next editor is hooked, so a retired stub stays allocated at least until then and
// the message that retired it can still return through it.
void FreeRetiredStubs()
{
    for (WNDPROC stub : RetiredStubs())
        FreeProcedureThunk(stub);
    RetiredStubs().clear();
}

// False without an owner form and for a form under design, so the MDI rule in CanBeDestroyed never
// applies at design time.
bool EditControlFormHasStyle(TdxBarManager* manager, TFormStyle style)
{
    TCustomForm* form = FindBarOwnerForm(manager, true);
    return form != nullptr && form->GetFormStyle() == style && !form->ComponentState().Contains(csDesigning);
}
} // namespace

// --- In-place window control ----------------------------------------------------------------------

TdxBarWinControl::~TdxBarWinControl()
{
    // Covers a control that still owns its stub here; UnhookEditWindow clears FStub after passing
    // it on, so nothing is freed twice.
    if (FStub != nullptr)
        FreeProcedureThunk(FStub);
}

// True when the bar must no longer be repainted or called. The liveness test stands before
// ComponentState, which may be read only on a bar that still exists.
bool TdxBarWinControl::IsBarGoing() const
{
    TCustomdxBarControl* bar = GetBarControl();
    return bar == nullptr || !IsLiveBarControl(bar) || bar->ComponentState().Contains(csDestroying);
}

TdxBarWindowItem* TdxBarWinControl::GetWindowItem() const
{
    return dynamic_cast<TdxBarWindowItem*>(GetItem());
}

// Subclasses the editor window. Safe to call repeatedly: a window already hooked is left alone.
// Hooking it twice would store the stub itself as the previous procedure, and each forwarded
// message would then call itself without end.
void TdxBarWinControl::HookEditWindow()
{
    HWND wnd = GetEditHandle();
    if (wnd == nullptr || FHookedWnd == wnd)
        return;
    FreeRetiredStubs();
    // The thunk captures this, so it must be taken off the window before the control goes.
    FStub = AllocateProcedureThunk(
        [this](HWND w, UINT msg, WPARAM wParam, LPARAM lParam) { return StubProcedure(w, msg, wParam, lParam); });
    FPrevWndProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FStub)));
    FHookedWnd = wnd;
}

// Ends editing, puts the window's own procedure back and disposes of the stub. With destroyWindow
// the window is destroyed as well; without it the window is already on its way out and a call may
// still be running in the stub.
void TdxBarWinControl::UnhookEditWindow(bool destroyWindow)
{
    // Comes first because ending the edit reads the text from the window and may need its hook;
    // both are gone further down.
    SetFocused(false);
    HWND wnd = FHookedWnd;
    if (wnd == nullptr)
        return;
    // Cleared before the other steps, so a nested call finds nothing hooked and returns.
    FHookedWnd = nullptr;
    // The old procedure is back before DestroyWindow runs, so the destroy messages no longer reach
    // EditWndProc.
    if (IsWindow(wnd))
        SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevWndProc));
    FPrevWndProc = nullptr;
    if (FStub != nullptr) {
        // A window that is being destroyed may still run inside the stub: free it afterwards.
        if (destroyWindow)
            FreeProcedureThunk(FStub);
        else
            RetiredStubs().push_back(FStub);
        FStub = nullptr;
    }
    if (destroyWindow && IsWindow(wnd))
        DestroyWindow(wnd);
}

// Wraps the raw message into a TMessage for the virtual EditWndProc. Result starts at 0, which is
// the answer for messages that are swallowed there.
LRESULT TdxBarWinControl::StubProcedure(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMessage message{msg, wParam, lParam, 0};
    EditWndProc(message);
    return message.Result;
}

// Replays the press that started editing. The cursor is read anew and compared in bar coordinates
// with FWindowRect, which ShowEditWindow has just set, so this must run after SetFocused(true).
void TdxBarWinControl::ActivateAtCursor(bool byMouse)
{
    HWND wnd = GetEditHandle();
    TCustomdxBarControl* bar = GetBarControl();
    if (!byMouse || wnd == nullptr || bar == nullptr || !bar->HandleAllocated())
        return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(bar->Handle(), &p);
    // A press beside the editor (on its frame) ends in the editor too, not on the bar, whose
    // release would close it.
    if (!PtInRect(FWindowRect, {p.X, p.Y})) {
        // With the capture the editor gets the release even though the cursor is outside it;
        // EditWndProc drops the capture at that release.
        if (IsWindowVisible(wnd))
            SetCapture(wnd);
        return;
    }
    // The press fell on the hidden editor: it places the caret there now that the editor shows.
    POINT q = p;
    // The message position must be relative to the editor. With the editor's corner at (80, 2) in
    // the bar, a press at (95, 10) is sent as (15, 8).
    MapWindowPoints(bar->Handle(), wnd, &q, 1);
    WORD keys = MK_LBUTTON;
    if (KeyHeld(VK_SHIFT))
        keys |= MK_SHIFT;
    if (KeyHeld(VK_CONTROL))
        keys |= MK_CONTROL;
    SendMessage(wnd, WM_LBUTTONDOWN, keys, MAKELPARAM(q.X, q.Y));
}

// Leaves text empty when there is no window or the window holds nothing.
void TdxBarWinControl::GetEditText(AnsiString& text)
{
    text.clear();
    HWND wnd = GetEditHandle();
    if (wnd == nullptr)
        return;
    // The whole text: an editor without a length limit holds more than any fixed buffer.
    const int length = GetWindowTextLength(wnd);
    if (length <= 0)
        return;
    // One byte more than the length, for the terminating null that GetWindowText writes.
    std::vector<char> buffer(std::size_t(length) + 1, '\0');
    const int got = GetWindowText(wnd, buffer.data(), length + 1);
    // The count actually copied decides the length, as it can be smaller than the length asked for
    // before.
    text.assign(buffer.data(), std::size_t(std::max(got, 0)));
}

AnsiString TdxBarWinControl::EditText()
{
    AnsiString text;
    GetEditText(text);
    return text;
}

// Sets the text without reporting it as typing: while FTextUpdating is set, EditWndProc does not
// pass EN_CHANGE on to the item's CurChange. The former value is put back, also after an
// exception, so nested calls keep the outer suppression.
void TdxBarWinControl::PutTextQuietly(const AnsiString& text)
{
    const bool previous = FTextUpdating;
    FTextUpdating = true;
    try {
        SetEditText(text);
    } catch (...) {
        FTextUpdating = previous;
        throw;
    }
    FTextUpdating = previous;
}

// Throws away what was typed by loading the item's text again. The string combo overrides this to
// prefer its current list entry.
void TdxBarWinControl::ResetEditText()
{
    if (TdxBarWindowItem* item = GetWindowItem())
        PutTextQuietly(item->GetText());
}

void TdxBarWinControl::SetEditText(const AnsiString& text)
{
    if (HWND wnd = GetEditHandle())
        SetWindowText(wnd, text.c_str());
    // A combo with read-only text shows an editor of zero size, so its text is painted by the bar
    // and changes on screen only through a repaint.
    auto* combo = dynamic_cast<TCustomdxBarCombo*>(GetItem());
    if (combo != nullptr && combo->IsReadOnlyText() && !IsBarGoing())
        Repaint();
}

void TdxBarWinControl::SaveEditText()
{
    if (TdxBarWindowItem* item = GetWindowItem())
        item->SetText(EditText());
}

bool TdxBarWinControl::IsEditorVisible()
{
    HWND wnd = GetEditHandle();
    return wnd != nullptr && IsWindowVisible(wnd);
}

// Starts or ends editing. FFocused changes before anything else is called, so a nested call with
// the same value returns at once, and a focus loss caused by the ending itself is seen in
// EditWndProc with FFocused already false.
void TdxBarWinControl::SetFocused(bool value)
{
    if (FFocused == value)
        return;
    FFocused = value;
    TCustomdxBarControl* bar = GetBarControl();
    TcxObjectLinkGuard self(this);
    if (value) {
        // Remembered before ShowEditWindow moves the focus, as this window gets it back when
        // editing ends.
        FPrevFocusedWnd = GetFocus();
        if (!GetActive())
            ControlActivate(true);
        if (!self.Alive())
            return;
        if (bar != nullptr)
            bar->ControlActivated(this);
        if (self.Alive())
            ShowEditWindow();
        return;
    }
    TdxBarManager* manager = GetBarManager();
    // Escape held without Ctrl or Alt cancels: the text is not saved then, even when the manager
    // asks for saving at every exit. With Ctrl or Alt the key belongs to a system combination and
    // does not count as a cancel.
    const bool escapeAlone = KeyHeld(VK_ESCAPE) && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU);
    const bool accept = manager != nullptr && manager->FAlwaysSaveText && !escapeAlone;
    HWND editor = GetEditHandle();
    // Has to be read before EndEdit, which hides the editor.
    const bool hadFocus = editor != nullptr && GetFocus() == editor;
    EndEdit(accept);
    if (!self.Alive() || IsBarGoing())
        return;
    HWND previous = FPrevFocusedWnd;
    // Cleared so that the window is not used again for a later edit, when it may be long gone.
    FPrevFocusedWnd = nullptr;
    // The focus goes back only from the editor: a click elsewhere keeps it where it went. While
    // the manager handles its form's activation change, giving the focus back would activate the
    // form again, so the focus stays where the change takes it.
    if ((!hadFocus && GetFocus() != nullptr) || (manager != nullptr && manager->ActivatingBars))
        return;
    // The order of choice is the window focused before, then the manager's owner control if
    // visible, then the window following the bar in Z order.
    if (previous != nullptr && IsWindow(previous) && IsWindowVisible(previous) && previous != editor) {
        ::SetFocus(previous);
        return;
    }
    TWinControl* owner = manager != nullptr ? manager->GetOwnerControl() : nullptr;
    if (owner != nullptr && owner->HandleAllocated() && IsWindowVisible(owner->Handle()))
        ::SetFocus(owner->Handle());
    else if (bar != nullptr && bar->HandleAllocated())
        if (HWND next = GetWindow(bar->Handle(), GW_HWNDNEXT))
            ::SetFocus(next);
}

// Handles keys that belong to the menu system: Alt is swallowed, F10 without Shift closes the
// menus and is offered to KeyboardHook. FKeyDownCount counts the presses so that EditKeyUp can
// tell Alt alone from Alt with another key.
void TdxBarWinControl::EditKeyDown(Word& key, TShiftState shift)
{
    ++FKeyDownCount;
    if (key == VK_MENU) {
        key = 0;
        return;
    }
    if (key != VK_F10 || shift.Contains(ssShift))
        return;
    TCustomdxBarControl* bar = GetBarControl();
    // A copy, because key is the caller's variable and is cleared when the hook takes the press.
    const Word original = key;
    if (bar != nullptr)
        bar->HideWithParentMenus();
    if (KeyboardHook != nullptr && KeyboardHook(0, original, 0) != 0)
        key = 0;
}

// Decides at a release whether Alt was pressed by itself. Alt down and up gives a count of 1 and
// goes on to the menu handling. Alt+Down gives 2 by the time Alt is released, so the count returns
// to 0 and the key is swallowed.
void TdxBarWinControl::EditKeyUp(Word& key)
{
    // Alt let go while the key pressed with it is still down (Alt+Down released Alt first) ends
    // that combination as the other key's release would have: it is no press of Alt alone, which
    // would close the bar's menus and the list the combination just dropped.
    const bool altAfterAnotherKey = key == VK_MENU && FKeyDownCount > 1;
    // A count of 0 means the press was not seen here, for instance when it happened before the
    // editor had the focus; such a release must not open or close menus.
    if (FKeyDownCount == 0 || altAfterAnotherKey) {
        FKeyDownCount = 0;
        key = 0;
        return;
    }
    FKeyDownCount = 0;
    if (key != VK_MENU)
        return;
    const Word original = key;
    if (TCustomdxBarControl* bar = GetBarControl())
        bar->HideWithParentMenus();
    AltReleased = true;
    // The two top bits mark a release of a key that was down, in the layout of keyboard messages;
    // the press in EditKeyDown passes 0.
    if (KeyboardHook != nullptr && KeyboardHook(0, original, LPARAM(0xC0000000)) != 0)
        key = 0;
}

// Sends a press either to the menu handling or to the item and then to the editing keys. The
// item's handler runs first and may change key or set it to 0, in which case Tab, Enter and Escape
// do nothing here. A key of 0 on return tells EditWndProc to drop the message.
void TdxBarWinControl::KeyDownHandler(Word& key, TShiftState shift)
{
    if (key == VK_F10 || key == VK_MENU || shift.Contains(ssAlt)) {
        EditKeyDown(key, shift);
        return;
    }
    TcxObjectLinkGuard self(this);
    if (TdxBarWindowItem* item = GetWindowItem())
        item->KeyDown(key, shift);
    // The item's handler may have destroyed this control; key is a variable of the caller and can
    // still be written.
    if (!self.Alive()) {
        key = 0;
        return;
    }
    switch (key) {
    case VK_TAB:
        key = 0;
        ApplyAndTab();
        break;
    case VK_RETURN:
        key = 0;
        ApplyAndClose();
        break;
    case VK_ESCAPE:
        key = 0;
        ExitToBar();
        break;
    default: break;
    }
}

void TdxBarWinControl::KeyUpHandler(Word& key, TShiftState shift)
{
    if (key == VK_MENU || shift.Contains(ssAlt)) {
        EditKeyUp(key);
        return;
    }
    if (TdxBarWindowItem* item = GetWindowItem())
        item->KeyUp(key, shift);
}

void TdxBarWinControl::KeyPressHandler(char& key)
{
    if (TdxBarWindowItem* item = GetWindowItem())
        item->KeyPress(key);
}

// Enter: saves the text and closes the menus the editor sits in. Saving runs item code that can
// destroy the control or hide the editor; either case ends the work here.
void TdxBarWinControl::ApplyAndClose()
{
    TcxObjectLinkGuard self(this);
    if (TdxBarItemLink* link = GetLink()) {
        // The usage is recorded on the origin link, and only if that still belongs to a list of
        // links.
        TdxBarItemLink* origin = link->GetOriginLink();
        if (origin->GetLinks() != nullptr)
            origin->GetLinks()->BringToTopInRecentList(origin, true);
    }
    SaveEditText();
    if (!self.Alive() || !IsEditorVisible())
        return;
    // Editor and bar are fetched before the selection is cleared, since the control itself may not
    // survive that call; from there on just these locals are used.
    HWND editor = GetEditHandle();
    TCustomdxBarControl* bar = GetBarControl();
    TcxObjectLinkGuard barAlive(bar);
    bar->SetSelectedControl(nullptr);
    DiscardCharMessages(editor);
    if (barAlive.Alive())
        bar->HideWithParentMenus();
}

// Tab: saves the text and passes the key to the bar window, which decides what is selected next.
void TdxBarWinControl::ApplyAndTab()
{
    TcxObjectLinkGuard self(this);
    SaveEditText();
    if (!self.Alive() || !IsEditorVisible())
        return;
    DiscardCharMessages(GetEditHandle());
    TCustomdxBarControl* bar = GetBarControl();
    if (bar != nullptr && bar->HandleAllocated())
        SendMessage(bar->Handle(), WM_KEYDOWN, VK_TAB, 0);
}

// Escape: leaves the editor without calling SaveEditText and hands the decision between selecting
// the item and hiding to the bar. Both the control and the bar must have survived the change of
// selection for that.
void TdxBarWinControl::ExitToBar()
{
    TCustomdxBarControl* bar = GetBarControl();
    if (bar == nullptr)
        return;
    HWND editor = GetEditHandle();
    TcxObjectLinkGuard self(this);
    TcxObjectLinkGuard barAlive(bar);
    bar->SetSelectedControl(nullptr);
    if (editor != nullptr && IsWindow(editor))
        DiscardCharMessages(editor);
    if (self.Alive() && barAlive.Alive())
        bar->SelectOrHide(this);
}

// Converts from editor to bar client coordinates. Without an editor or a bar window the point
// comes back unchanged.
void TdxBarWinControl::EditPointToBar(const TPoint& p, TPoint& result)
{
    POINT q{p.X, p.Y};
    TCustomdxBarControl* bar = GetBarControl();
    if (GetEditHandle() != nullptr && bar != nullptr && bar->HandleAllocated())
        MapWindowPoints(GetEditHandle(), bar->Handle(), &q, 1);
    result = {q.X, q.Y};
}

// The window procedure of the hooked editor. A case that returns swallows the message, one that
// breaks passes it on, perhaps with a changed key, to the previous procedure. Every handler may
// destroy the control, so self is asked before any member is used afterwards.
void TdxBarWinControl::EditWndProc(TMessage& message)
{
    HWND editor = GetEditHandle();
    TcxObjectLinkGuard self(this);
    TdxBarWindowItem* item = GetWindowItem();
    TcxObjectLinkGuard itemAlive(item);
    // Uses the editor handle taken at entry, not a fresh one, because a handler run in between may
    // have changed the control's window.
    auto callPrevious = [&] {
        if (FPrevWndProc != nullptr)
            message.Result = CallWindowProc(FPrevWndProc, editor, message.Msg, message.WParam, message.LParam);
    };
    TCustomdxBarControl* bar = GetBarControl();
    switch (message.Msg) {
    case WM_SETFOCUS:
        if (item != nullptr)
            item->DoEnter();
        if (self.Alive())
            callPrevious();
        return;
    // With FFocused still set, the focus left without SetFocused(false), and the bar is told to
    // close its menus. With it cleared, editing has already ended, and only a toolbar whose focus
    // went outside its own window closes them. The previous procedure sees the message in either
    // case, so the caret is removed properly.
    case WM_KILLFOCUS: {
        FocusLost();
        if (!self.Alive())
            return;
        HWND next = reinterpret_cast<HWND>(message.WParam);
        // A bar window that is going away closes nothing more.
        const bool barUsable =
            bar != nullptr && IsLiveBarControl(bar) && !bar->ComponentState().Contains(csDestroying);
        if (FFocused) {
            callPrevious();
            if (self.Alive() && barUsable)
                bar->HideWithParentMenus();
        } else if (barUsable && bar->GetKind() == kBarKindToolbar && bar->HandleAllocated() &&
                   (next == nullptr || (next != bar->Handle() && !IsChild(bar->Handle(), next)))) {
            callPrevious();
            if (IsWindow(editor))
                DiscardCharMessages(editor);
            bar->HideWithParentMenus();
        } else {
            callPrevious();
        }
        // The item is guarded separately: it can outlive this control, as well as go before it.
        if (item != nullptr && itemAlive.Alive())
            item->DoExit();
        return;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        Word key = Word(message.WParam);
        KeyDownHandler(key, KeyDataToShiftState(Longint(message.LParam)));
        if (!self.Alive() || key == 0)
            return;
        // The item may have replaced the key, so the edit window must see the new one.
        message.WParam = key;
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        Word key = Word(message.WParam);
        KeyUpHandler(key, KeyDataToShiftState(Longint(message.LParam)));
        if (!self.Alive() || key == 0)
            return;
        message.WParam = key;
        break;
    }
    case WM_CHAR: {
        char ch = char(message.WParam);
        KeyPressHandler(ch);
        if (!self.Alive() || ch == 0)
            return;
        // Going through an unsigned byte avoids sign extension: character 0xE9 is -23 in a signed
        // char and would otherwise arrive as a huge value instead of 233.
        message.WParam = WPARAM(std::uint8_t(ch));
        break;
    }
    // A command notification of the editor sent back to it by its parent. A change of text reaches
    // the item just when it came from the user, not from PutTextQuietly. The edit procedure has no
    // use for the message, so it stops here.
    case CN_COMMAND:
        if (HIWORD(message.WParam) == EN_CHANGE && !FTextUpdating && item != nullptr)
            item->CurChange();
        return;
    case WM_RBUTTONDOWN: {
        // The bar shows its own context menu.
        TPoint p;
        EditPointToBar(LParamToPoint(message.LParam), p);
        if (bar != nullptr && bar->HandleAllocated())
            SendMessage(bar->Handle(), WM_RBUTTONDOWN, message.WParam, MAKELPARAM(p.X, p.Y));
        return;
    }
    case WM_MOUSEMOVE: {
        TPoint p;
        EditPointToBar(LParamToPoint(message.LParam), p);
        // The bar item control's own mouse handling works in bar coordinates and would otherwise
        // miss moves over the child window.
        MouseMove(KeysToShiftState(Word(message.WParam)), p);
        if (!self.Alive())
            return;
        break;
    }
    default:
        if (IsMouseMessage(message.Msg)) {
            TPoint p;
            EditPointToBar(LParamToPoint(message.LParam), p);
            // A mouse message beside the editor but still on its item is dropped, unless the
            // editor holds the capture, for then it is part of a press that began in the editor.
            if (GetCapture() != editor && !PtInRect(FWindowRect, p) && PtInRect(GetItemRect(), p))
                return;
        }
        break;
    }
    callPrevious();
    // A capture taken for a press beside the editor ends with its release.
    if (message.Msg == WM_LBUTTONUP && self.Alive() && GetCapture() == editor)
        ReleaseCapture();
}

void TdxBarWinControl::MouseButtonDown(TMouseButton, TShiftState, int, int) {}

bool TdxBarWinControl::CanClicked()
{
    // Only on a vertical bar, where the editor shows as a button.
    return IsVertical();
}

// The extra test is the item's own CanSelect setting, on top of the general rules.
bool TdxBarWinControl::CanSelect()
{
    return TdxBarItemControl::CanSelect() && GetItem()->CanSelect;
}

// True without an editor window as well, since ShowEditWindow can create one; the bar and its
// chain of windows must be enabled in any case.
bool TdxBarWinControl::CanFocusEditor()
{
    TCustomdxBarControl* bar = GetBarControl();
    if (bar == nullptr || !bar->HandleAllocated() || !bar->IsWindowEnabledChain())
        return false;
    HWND wnd = GetEditHandle();
    return wnd == nullptr || IsWindowEnabled(wnd);
}

// A control goes with its own manager. The manager of an MDI main form may also remove a control
// owned by the manager of an MDI child, as long as the control is not active.
bool TdxBarWinControl::CanBeDestroyed(TdxBarManager* manager)
{
    if (!TdxBarItemControl::CanBeDestroyed(manager))
        return false;
    TdxBarManager* own = GetBarManager();
    return manager == own || (EditControlFormHasStyle(manager, fsMDIForm) &&
                              EditControlFormHasStyle(own, fsMDIChild) && !GetActive());
}

// The editor and its children count as part of the control, so the focus or a click in them is not
// taken for one elsewhere.
bool TdxBarWinControl::HasWindow(HWND wnd)
{
    if (TdxBarItemControl::HasWindow(wnd))
        return true;
    HWND editor = GetEditHandle();
    return wnd != nullptr && editor != nullptr && (wnd == editor || IsChild(editor, wnd));
}

// Editing ends first, while the control is still active, then the drop-down part closes, then the
// base class finishes. Each step may destroy the control, hence the repeated test.
void TdxBarWinControl::ControlInactivate(bool immediate)
{
    TcxObjectLinkGuard self(this);
    SetFocused(false);
    if (self.Alive())
        CloseUp();
    if (self.Alive())
        TdxBarItemControl::ControlInactivate(immediate);
}

// A disabled control must not keep an open editor, so editing ends before the base class reacts to
// the new state.
void TdxBarWinControl::EnabledChanged()
{
    TcxObjectLinkGuard self(this);
    if (!GetEnabled())
        SetFocused(false);
    if (self.Alive())
        TdxBarItemControl::EnabledChanged();
}

// Starts editing at the press, not at the release. On a vertical bar the control acts as a button
// and the press is left to ControlClick.
void TdxBarWinControl::DoMouseDown(bool byMouse, TShiftState)
{
    if (CanClicked())
        return;
    TcxObjectLinkGuard self(this);
    SetFocused(true);
    if (self.Alive())
        ActivateAtCursor(byMouse);
}

void TdxBarWinControl::ControlClick(bool byMouse)
{
    // Outside vertical bars a release ends the press here and runs no command.
    if (!CanClicked()) {
        if (byMouse)
            DoMouseUp(true);
        return;
    }
    TdxBarItemControl::ControlClick(byMouse);
}

void TdxBarWinControl::DoMouseUp(bool byMouse)
{
    if (!FFocused) {
        TdxBarItemControl::DoMouseUp(byMouse);
        return;
    }
    // A press forwarded to the editor ends there too.
    HWND wnd = GetEditHandle();
    TCustomdxBarControl* bar = GetBarControl();
    if (!byMouse || wnd == nullptr || bar == nullptr || GetCapture() == wnd)
        return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(bar->Handle(), &p);
    if (!PtInRect(FWindowRect, {p.X, p.Y}) || GetCapture() != wnd)
        return;
    POINT q = p;
    MapWindowPoints(bar->Handle(), wnd, &q, 1);
    SendMessage(wnd, WM_LBUTTONUP, 0, MAKELPARAM(q.X, q.Y));
}

// --- Edit layout ------------------------------------------------------------------------------------

TdxBarCustomEditControl::~TdxBarCustomEditControl()
{
    if (FEditBrush != nullptr)
        DeleteObject(FEditBrush);
}

std::unique_ptr<TdxBarItemControlDrawParams> TdxBarCustomEditControl::CreateDrawParams()
{
    return std::make_unique<TdxBarEditLikeControlDrawParams>(this);
}

// The cast is sound because CreateDrawParams of this class makes that very type; a derived class
// that overrides it must return a descendant.
TdxBarEditLikeControlDrawParams* TdxBarCustomEditControl::GetEditDrawParams() const
{
    return static_cast<TdxBarEditLikeControlDrawParams*>(GetDrawParams());
}

// The base class fills the common values first; the edit values are added on top of them.
void TdxBarCustomEditControl::CalcDrawParams(bool full)
{
    TdxBarItemControl::CalcDrawParams(full);
    TdxBarEditLikeControlDrawParams* p = GetEditDrawParams();
    p->Focused = FFocused;
    p->EditOptions = GetEditOptions();
    CalcBoundsDrawParams();
}

void TdxBarCustomEditControl::CalcBoundsDrawParams()
{
    if (GetPainter() != nullptr)
        GetPainter()->GetSpinArrowSize(GetItemRect().Height(), GetEditDrawParams()->SpinArrowSize);
}

// Needs at least three rectangles in FParts, which the painter fills through a bare pointer. On a
// vertical bar there is no edit box to lay out.
void TdxBarCustomEditControl::CalcParts()
{
    TdxBarItemControl::CalcParts();
    if (GetPainter() != nullptr && FParts.size() >= 3 && !IsVertical())
        GetPainter()->CalcEditParts(GetDrawParams(), FParts.data());
}

TdxBarItemViewLevels TdxBarCustomEditControl::GetPossibleViewLevels()
{
    TdxBarItemViewLevels levels = TdxBarItemControl::GetPossibleViewLevels();
    levels.Include(ivlControlOnly);
    return levels;
}

// In a menu the caption shows whatever the item's own setting says.
bool TdxBarCustomEditControl::ShowsCaption()
{
    TCustomdxBarControl* bar = GetBarControl();
    if (bar != nullptr && bar->GetPaintType() == kBarOrientationMenu)
        return true;
    return GetItem() != nullptr && GetItem()->GetShowCaption();
}

unsigned char TdxBarCustomEditControl::GetPaintParts()
{
    // On a vertical bar the item shows as a button: its caption, and its glyph when it has one.
    if (IsVertical())
        return kPaintPartCaption | (HasImage(0) ? kPaintPartGlyph : 0);
    unsigned char parts = ShowsCaption() ? kPaintPartCaption : 0;
    if (HasImage(0) && GetPainter() != nullptr && GetPainter()->IsEditCaptionPainted())
        parts |= kPaintPartGlyph;
    return parts;
}

// The width of the edit box alone, taken from the link so that each link of an item can have its
// own. Zero on a vertical bar, where no box is shown.
int TdxBarCustomEditControl::GetControlAreaWidth()
{
    if (IsVertical())
        return 0;
    return GetLink() != nullptr ? GetLink()->GetEffectiveWidth() : 0;
}

// On a horizontal bar with a visible caption the width is the text plus the painter's side
// margins; the other cases follow the base class.
int TdxBarCustomEditControl::GetCaptionAreaWidth()
{
    TdxBarItemControlDrawParams* params = GetDrawParams();
    if (IsVertical() || params->Orientation == kBarOrientationMenu || (params->PaintParts & kPaintPartCaption) == 0 ||
        GetPainter() == nullptr)
        return TdxBarWinControl::GetCaptionAreaWidth();
    TRect margins;
    GetPainter()->GetEditPartMargins(params, 1, margins);
    return GetCaptionWidth() + margins.Left + margins.Right;
}

int TdxBarCustomEditControl::GetDefaultWidth()
{
    return GetGlyphAreaWidth() + GetCaptionAreaWidth() + GetControlAreaWidth();
}

// The taller of the bar's edit height and, if a caption is painted, the normal item height, so
// that a large caption font is not cut off.
int TdxBarCustomEditControl::GetDefaultSmallHeight()
{
    if (IsVertical())
        return TdxBarItemControl::GetDefaultSmallHeight();
    TCustomdxBarControl* bar = GetBarControl();
    int height = bar != nullptr ? bar->FEditControlHeight : 0;
    if ((GetDrawParams()->PaintParts & kPaintPartCaption) != 0)
        height = std::max(height, TdxBarItemControl::GetDefaultSmallHeight());
    return height;
}

int TdxBarCustomEditControl::GetMinWidth()
{
    return GetCaptionAreaWidth() + GetMinEditWidth();
}

bool TdxBarCustomEditControl::IsSelected()
{
    TCustomdxBarControl* bar = GetBarControl();
    if (bar != nullptr && bar->IsCustomizing())
        return false;
    return TdxBarItemControl::IsSelected();
}

// Pointing at the glyph or caption of an editor on a horizontal bar does not activate it; menus,
// vertical bars and customizing have no such exception.
bool TdxBarCustomEditControl::CanActivate()
{
    if (!TdxBarItemControl::CanActivate())
        return false;
    TCustomdxBarControl* bar = GetBarControl();
    if (bar == nullptr || bar->IsCustomizing() || bar->GetPaintType() == kBarOrientationMenu || IsVertical())
        return true;
    return GetHotPartIndex() != kEditPartGlyph && GetHotPartIndex() != kEditPartCaption;
}

// The edit box starts after glyph and caption. For an item from 10 to 210 with a glyph of 20 and a
// caption of 50 it starts at 80. A client-aligned item whose bar lacks the option below keeps its
// own width at the right end: with a width of 100 it starts at 110.
void TdxBarCustomEditControl::GetEditRect(TRect& r)
{
    r = GetItemRect();
    TdxBarItem* item = GetItem();
    TCustomdxBarControl* bar = GetBarControl();
    constexpr TdxBarBehaviorOptions kClientEditTakesRest = 0x10;
    if (item != nullptr && item->GetAlign() == TdxBarItemAlign::iaClient && bar != nullptr &&
        (bar->GetBehaviorOptions() & kClientEditTakesRest) == 0) {
        // The larger value keeps a box wider than its item from starting left of the item.
        r.Left = std::max(r.Left, r.Right - GetControlAreaWidth());
        return;
    }
    r.Left += GetGlyphAreaWidth() + GetCaptionAreaWidth();
}

// The distance from the item's left edge to the box. The drop-down position and the width sizing
// both build on it.
int TdxBarCustomEditControl::GetEditOffset()
{
    TRect r;
    GetEditRect(r);
    return r.Left - GetItemRect().Left;
}

TdxBarItemStyleValues TdxBarCustomEditControl::GetStyleEditValues() const
{
    // Asked for the font at every move and paint: the class references' walk, not the run-time cast.
    auto* edit = ClassCast<TdxCustomBarEdit>(GetItem());
    return edit != nullptr ? edit->GetStyleEditValues() : TdxBarItemStyleValues{};
}

// Drops the cached brush, so the next request makes one from the new colours.
void TdxBarCustomEditControl::CalcColors()
{
    TdxBarWinControl::CalcColors();
    if (FEditBrush != nullptr) {
        DeleteObject(FEditBrush);
        FEditBrush = nullptr;
    }
}

// A font from the item's style wins over the bar's font. Null when neither is there, which makes
// WM_SETFONT choose the system font.
HFONT TdxBarCustomEditControl::GetEditFont()
{
    if (TFont* font = GetStyleEditValues().Font)
        return font->GetHandle();
    TCustomdxBarControl* bar = GetBarControl();
    return bar != nullptr && bar->GetFont() != nullptr ? bar->GetFont()->GetHandle() : nullptr;
}

// The brush stays the property of this control and must not be deleted by the caller. It comes
// back null if none exists and there is no painter to name a colour.
void TdxBarCustomEditControl::GetEditBrush(HBRUSH& brush)
{
    if (FEditBrush == nullptr && GetPainter() != nullptr)
        SolidEditBrush(GetPainter()->GetEditBackgroundColor(GetDrawParams()));
    brush = FEditBrush;
}

// Keeps one brush and makes a new one when the colour differs. The comparison uses the resolved
// RGB value, because a system colour constant stays the same when the colour behind it changes. A
// brush returned earlier is invalid after a call with another colour.
HBRUSH TdxBarCustomEditControl::SolidEditBrush(TColor color)
{
    const COLORREF rgb = ColorToRGB(color);
    if (FEditBrush != nullptr && FEditBrushColor == rgb)
        return FEditBrush;
    if (FEditBrush != nullptr)
        DeleteObject(FEditBrush);
    FEditBrush = CreateSolidBrush(rgb);
    FEditBrushColor = rgb;
    return FEditBrush;
}

// Draws the border round the whole item when EditOptions is set outside a menu, else round the
// edit box alone. The area between the outer and the remaining inner rectangle then goes to
// ExcludeFrameRegion.
void TdxBarCustomEditControl::DrawEditFrame()
{
    TdxBarEditLikeControlDrawParams* p = GetEditDrawParams();
    TRect frame;
    if (p->EditOptions && p->Orientation != kBarOrientationMenu)
        frame = GetItemRect();
    else
        GetEditRect(frame);
    AdjustEditWindowRect(frame);
    TRect inner = frame;
    GetPainter()->DrawEditBorder(p, inner);
    if (p->Canvas != nullptr)
        ExcludeFrameRegion(p->Canvas, frame, inner);
}

// DT_NOPREFIX keeps an ampersand in the text visible, as it is a value and not a caption. The text
// starts one pixel inside the box.
void TdxBarCustomEditControl::DrawValueText(HDC dc, const TRect& r)
{
    const AnsiString text = GetDisplayText();
    TRect t = r;
    t.Left += 1;
    DrawText(dc, text.c_str(), int(text.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}

AnsiString TdxBarCustomEditControl::GetDisplayText()
{
    TdxBarWindowItem* item = GetWindowItem();
    return item != nullptr ? item->GetText() : AnsiString();
}

// The parts are computed anew before each painting on a horizontal bar, since the drawing and
// DrawEdit read their positions from them.
void TdxBarCustomEditControl::DoPaint(const TRect& r, int)
{
    if (IsVertical()) {
        GetPainter()->DrawButtonLikeControl(GetDrawParams(), r);
        return;
    }
    CalcParts();
    GetPainter()->DrawEditLikeControl(GetDrawParams(), r);
}

// Width sizing while customizing ---------------------------------------------------------------------

bool TdxBarCustomEditControl::IsResizeZone(const TPoint& p)
{
    // The grips are seven pixels wide at either end of the item and work only while the bar is
    // customized. For an item from 100 to 200 they cover 100 to 106 and 193 to 199.
    TCustomdxBarControl* bar = GetBarControl();
    if (bar == nullptr || !bar->IsCustomizing())
        return false;
    const TRect r = GetItemRect();
    if (p.Y < r.Top || p.Y >= r.Bottom)
        return false;
    return (p.X >= r.Left && p.X < r.Left + 7) || (p.X >= r.Right - 7 && p.X < r.Right);
}

// Screen rectangle of the item at a trial width, with the edge opposite to the dragged one fixed.
// For an item from 100 to 200 and a width of 150 that is 50 to 200 when dragging the left edge,
// and 100 to 250 when dragging the right one, before the move to screen coordinates.
TRect TdxBarCustomEditControl::SizingRect(int width) const
{
    TRect r = GetItemRect();
    if (FSizingFromLeft)
        r.Left = r.Right - width;
    else
        r.Right = r.Left + width;
    TCustomdxBarControl* bar = GetBarControl();
    if (bar != nullptr && bar->HandleAllocated()) {
        POINT tl{r.Left, r.Top}, br{r.Right, r.Bottom};
        ClientToScreen(bar->Handle(), &tl);
        ClientToScreen(bar->Handle(), &br);
        r = {tl.X, tl.Y, br.X, br.Y};
    }
    return r;
}

// Inverts a frame two pixels thick directly on the screen. Inverting the same rectangle again
// restores what was there, so calls must come in pairs. The side bars leave out the top and bottom
// two rows, otherwise the corners would be inverted twice and vanish.
void TdxBarCustomEditControl::InvertSizingFrame(const TRect& r)
{
    HDC dc = GetDC(nullptr);
    PatBlt(dc, r.Left, r.Top, r.Width(), 2, DSTINVERT);
    PatBlt(dc, r.Left, r.Bottom - 2, r.Width(), 2, DSTINVERT);
    PatBlt(dc, r.Left, r.Top + 2, 2, r.Height() - 4, DSTINVERT);
    PatBlt(dc, r.Right - 2, r.Top + 2, 2, r.Height() - 4, DSTINVERT);
    ReleaseDC(nullptr, dc);
}

void TdxBarCustomEditControl::StartResizing(const TPoint& p)
{
    const TRect r = GetItemRect();
    // On an item so narrow that both grips overlap, the right edge wins.
    FSizingFromLeft = !(p.X >= r.Right - 7);
    FSizingWidth = r.Width();
    FResizing = true;
    Repaint();
    FSizingFrame = SizingRect(FSizingWidth);
    InvertSizingFrame(FSizingFrame);
    FSizingFrameShown = true;
}

// Follows the mouse with the frame alone; the link's width changes first in EndResizing. An
// unchanged width returns early, which avoids flicker.
void TdxBarCustomEditControl::Resizing(const TPoint& p)
{
    if (!FResizing)
        return;
    const TRect r = GetItemRect();
    int width = FSizingFromLeft ? r.Right - p.X : p.X - r.Left;
    width = std::max(width, GetMinWidth());
    if (width == FSizingWidth)
        return;
    // Erased with the stored rectangle, which must match the drawn one exactly.
    if (FSizingFrameShown)
        InvertSizingFrame(FSizingFrame);
    FSizingWidth = width;
    FSizingFrame = SizingRect(width);
    InvertSizingFrame(FSizingFrame);
    FSizingFrameShown = true;
}

// Removes the frame in any case and, when accepted, stores the new width in the link. The dragged
// width covers the whole item, the link keeps that of the box: 200 for the item with an offset of
// 70 stores 130.
void TdxBarCustomEditControl::EndResizing(bool accept)
{
    if (!FResizing)
        return;
    FResizing = false;
    if (FSizingFrameShown)
        InvertSizingFrame(FSizingFrame);
    FSizingFrameShown = false;
    const int offset = GetEditOffset();
    const int newEditWidth = FSizingWidth - offset;
    if (accept && newEditWidth != GetControlAreaWidth() && GetLink() != nullptr)
        GetLink()->SetUserWidth(newEditWidth);
    else
        Repaint();
}

// --- Edit control -------------------------------------------------------------------------------------

TdxBarEditControl::~TdxBarEditControl()
{
    // Done here and not left to the base class, because ending the edit relies on overrides of
    // this class, which no longer apply once its destructor has finished.
    UnhookEditWindow(true);
    FEditWnd = nullptr;
}

TdxBarEdit* TdxBarEditControl::GetEdit() const
{
    return dynamic_cast<TdxBarEdit*>(GetItem());
}

// Answers the colour request of the edit window: sets text and background colour in dc and returns
// the brush for the rest of the window. The brush remains owned by the control.
HBRUSH TdxBarEditControl::ColorEditor(HDC dc)
{
    TColor text = clWindowText;
    TColor back = clWindow;
    if (TdxBarPainter* painter = GetPainter()) {
        // The colours depend on the control's state (enabled, focused, hot) as it is now.
        CalcDrawParams(true);
        painter->GetEditColors(this, text, back);
    }
    SetTextColor(dc, ColorToRGB(text));
    SetBkColor(dc, ColorToRGB(back));
    return SolidEditBrush(back);
}

void TdxBarEditControl::UpdateStyle()
{
    TdxBarCustomEditControl::UpdateStyle();
    if (FEditWnd == nullptr)
        HookEditWindow();
}

// Creates the editor on first need, hidden and with a provisional size; ShowEditWindow gives it
// its place. Without a bar window or painter nothing happens, and later calls try again.
void TdxBarEditControl::HookEditWindow()
{
    TCustomdxBarControl* bar = GetBarControl();
    // A toolbar moving between its docked and floating windows hooks its editors again itself
    // once the move ends.
    auto* toolbar = dynamic_cast<TdxBarControl*>(bar);
    if (bar == nullptr || !bar->HandleAllocated() || GetPainter() == nullptr || (toolbar != nullptr && toolbar->IsMoving()))
        return;
    if (FEditWnd == nullptr) {
        FEditWnd = CreateWindowEx(0, kEditClassName, "", WS_CHILD | GetPainter()->GetEditTextFlags(), 0, 0, 100, 100,
                                  bar->Handle(), nullptr, nullptr, nullptr);
        if (FEditWnd == nullptr)
            return;
        // Text and length limit are set before the stub is installed, so these messages do not run
        // through EditWndProc.
        ResetEditText();
        if (TdxBarEdit* edit = GetEdit())
            SendMessage(FEditWnd, EM_LIMITTEXT, WPARAM(edit->GetMaxLength()), 0);
    }
    TdxBarWinControl::HookEditWindow();
}

// True while the bar has to paint the text itself, that is, whenever no active editor covers the
// box.
bool TdxBarEditControl::ShowsEditText()
{
    return !(GetEnabled() && FFocused);
}

void TdxBarEditControl::RefreshEditParams()
{
    CalcDrawParams(true);
    CalcParts();
}

// Brings the edit window up to date and gives it the focus. Layout comes before the placement,
// because the box is read from the parts, and the text is loaded before the focus arrives, because
// that runs the item's enter handler.
void TdxBarEditControl::ShowEditWindow()
{
    if (FEditWnd == nullptr)
        HookEditWindow();
    if (FEditWnd == nullptr)
        return;
    TdxBarEdit* edit = GetEdit();
    auto* combo = dynamic_cast<TCustomdxBarCombo*>(edit);
    // A combo with read-only text counts as read-only here even if the item itself accepts changes
    // through its list.
    const bool readOnly = (edit != nullptr && edit->FReadOnly) || (combo != nullptr && combo->IsReadOnlyText());
    SendMessage(FEditWnd, EM_SETREADONLY, readOnly ? 1 : 0, 0);
    if (edit != nullptr)
        SendMessage(FEditWnd, EM_LIMITTEXT, WPARAM(edit->GetMaxLength()), 0);
    RefreshEditParams();
    SendMessage(FEditWnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetEditFont()), 0);
    const bool hidden = !GetEnabled() || (combo != nullptr && combo->IsReadOnlyText());
    // An empty rectangle still leaves the window shown and able to hold the focus. This way a
    // combo with read-only text receives keys while its text is painted by the bar.
    FWindowRect = hidden ? TRect{} : GetParts()[kEditPartBox];
    SetWindowPos(FEditWnd, nullptr, FWindowRect.Left, FWindowRect.Top, FWindowRect.Width(), FWindowRect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    GetPainter()->PrepareEditWindow(this, FEditWnd);
    ResetEditText();
    ::SetFocus(FEditWnd);
    Repaint();
}

void TdxBarEditControl::ActivateAtCursor(bool byMouse)
{
    TcxObjectLinkGuard self(this);
    TdxBarWinControl::ActivateAtCursor(byMouse);
    if (self.Alive() && FEditWnd != nullptr && GetPainter() != nullptr)
        GetPainter()->SelectAllEditText(this, FEditWnd, true);
}

// The text can be saved after hiding, as a hidden window keeps it. No repaint is asked of a bar
// that is going away.
void TdxBarEditControl::EndEdit(bool accept)
{
    if (FEditWnd != nullptr && IsWindow(FEditWnd))
        ShowWindow(FEditWnd, SW_HIDE);
    if (accept)
        SaveEditText();
    if (!IsBarGoing())
        Repaint();
}

void TdxBarEditControl::EditWndProc(TMessage& message)
{
    if (message.Msg == WM_DESTROY) {
        // The window goes on its own: leave editing, let it finish, and forget it.
        TcxObjectLinkGuard self(this);
        // The item must still be able to read the text, which is possible until the edit procedure
        // has handled the message.
        SetFocused(false);
        if (!self.Alive())
            return;
        TdxBarWinControl::EditWndProc(message);
        if (!self.Alive())
            return;
        // Passing false retires the stub in place of freeing it, since this very call is running
        // inside it.
        UnhookEditWindow(false);
        // With the handle forgotten, the next HookEditWindow creates a fresh window.
        FEditWnd = nullptr;
        return;
    }
    TdxBarWinControl::EditWndProc(message);
}

// Moves a visible editor along when the layout has changed since it was placed, and then paints
// what lies in the box: the text, or just the background while the editor covers it. FWindowRect
// is updated even without a canvas, as the mouse handling tests against it.
void TdxBarEditControl::DrawEdit()
{
    if (FEditWnd == nullptr)
        HookEditWindow();
    TdxBarItemControlDrawParams* p = GetDrawParams();
    const TRect box = GetParts()[kEditPartBox];
    auto* combo = dynamic_cast<TCustomdxBarCombo*>(GetItem());
    const bool hidden = !GetEnabled() || (combo != nullptr && combo->IsReadOnlyText());
    const TRect windowRect = hidden ? TRect{} : box;
    if (FEditWnd != nullptr && IsWindowVisible(FEditWnd) && !EqualRect(windowRect, FWindowRect)) {
        SetWindowPos(FEditWnd, nullptr, windowRect.Left, windowRect.Top, windowRect.Width(), windowRect.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        GetPainter()->PrepareEditWindow(this, FEditWnd);
    }
    FWindowRect = windowRect;
    if (p->Canvas == nullptr)
        return;
    HDC dc = p->Canvas->GetHandle();
    if (ShowsEditText()) {
        GetPainter()->DrawEditText(this, dc, box);
    } else {
        HBRUSH brush;
        GetEditBrush(brush);
        TRect r = box;
        FillRect(dc, &r, brush);
    }
}

// --- Combo control ------------------------------------------------------------------------------------

TCustomdxBarComboControl::~TCustomdxBarComboControl()
{
    // The flag is cleared before the item closes its list, so a SetDroppedDown(false) coming back
    // from there does nothing.
    if (FDroppedDown) {
        FDroppedDown = false;
        if (TCustomdxBarCombo* combo = GetCombo())
            combo->CloseUp();
    }
}

TCustomdxBarCombo* TCustomdxBarComboControl::GetCombo() const
{
    return dynamic_cast<TCustomdxBarCombo*>(GetItem());
}

// Places a list of the given size at (x, y) and moves it into the work area. With y 580, height
// 200 and a work area ending at 700, the bottom would be 780; for an item whose top is at 560 the
// list shifts by 560 - 200 - 580 = -220 and covers 360 to 560, just above the item.
TRect TCustomdxBarComboControl::DropDownBounds(int x, int y, TSize size)
{
    TRect r{x, y, x + size.cx, y + size.cy};
    const TRect work = GetWorkArea({x, y});
    TCustomdxBarControl* bar = GetBarControl();
    if (r.Bottom > work.Bottom && bar != nullptr && bar->HandleAllocated()) {
        POINT top{GetItemRect().Left, GetItemRect().Top};
        ClientToScreen(bar->Handle(), &top);
        OffsetRect(r, 0, top.Y - size.cy - r.Top);
    }
    // Shifts left by the overhang: a right edge at 1400 in a work area ending at 1280 moves the
    // list by -120.
    if (r.Right > work.Right)
        OffsetRect(r, work.Right - r.Right, 0);
    return r;
}

// Needs a fourth rectangle for the button. The general edit parts are computed first, and the
// painter then divides the edit rectangle between box and button.
void TCustomdxBarComboControl::CalcParts()
{
    TdxBarCustomEditControl::CalcParts();
    if (GetPainter() == nullptr || FParts.size() < 4 || IsVertical())
        return;
    TRect r;
    GetEditRect(r);
    GetPainter()->CalcComboParts(GetDrawParams(), FParts.data(), r);
}

// Differs from the plain editor for a combo with read-only text: its editor has no size, so the
// text is painted even during editing.
bool TCustomdxBarComboControl::ShowsEditText()
{
    TCustomdxBarCombo* combo = GetCombo();
    return !(GetEnabled() && FFocused && (combo == nullptr || !combo->IsReadOnlyText()));
}

// In a menu or on a vertical bar the list opens beside the item, otherwise below the left edge of
// the edit box and not of the caption.
TPoint TCustomdxBarComboControl::DropDownAnchor()
{
    const TRect r = GetItemRect();
    TCustomdxBarControl* bar = GetBarControl();
    POINT p;
    if (bar != nullptr && (bar->GetPaintType() == kBarOrientationMenu || bar->IsVerticalDocked()))
        p = {r.Right, r.Top};
    else
        p = {r.Left + GetEditOffset(), r.Bottom};
    if (bar != nullptr && bar->HandleAllocated())
        ClientToScreen(bar->Handle(), &p);
    return {p.X, p.Y};
}

// Opens or closes the list. A read-only item refuses to open but can still close. The flag changes
// before the item is called, so calls that come back with the same value end at once.
void TCustomdxBarComboControl::SetDroppedDown(bool value)
{
    TCustomdxBarCombo* combo = GetCombo();
    if (FDroppedDown == value || combo == nullptr || (value && combo->FReadOnly))
        return;
    FDroppedDown = value;
    TcxObjectLinkGuard self(this);
    if (!IsBarGoing())
        Repaint();
    if (!value) {
        combo->CloseUp();
        if (self.Alive())
            CloseUp();
        return;
    }
    const TPoint anchor = DropDownAnchor();
    combo->DropDown(anchor.X, anchor.Y);
    // The item may have declined to open or may have closed again already; the flag follows what
    // it reports.
    if (self.Alive() && !combo->GetDroppedDown())
        FDroppedDown = false;
}

// The open list is a window of its own outside the bar, so without this a focus or click there
// would look like leaving the control.
bool TCustomdxBarComboControl::HasWindow(HWND wnd)
{
    if (TdxBarEditControl::HasWindow(wnd))
        return true;
    TCustomdxBarCombo* combo = FDroppedDown ? GetCombo() : nullptr;
    HWND dropDown = combo != nullptr ? combo->GetOpenDropDownHandle() : nullptr;
    return wnd != nullptr && dropDown != nullptr && (wnd == dropDown || IsChild(dropDown, wnd));
}

// The list closes before editing ends, because the base class takes the editor away.
void TCustomdxBarComboControl::ControlInactivate(bool immediate)
{
    TcxObjectLinkGuard self(this);
    SetDroppedDown(false);
    if (self.Alive())
        TdxBarEditControl::ControlInactivate(immediate);
}

void TCustomdxBarComboControl::EnabledChanged()
{
    TcxObjectLinkGuard self(this);
    if (!GetEnabled())
        SetDroppedDown(false);
    if (self.Alive())
        TdxBarEditControl::EnabledChanged();
}

// Alt+Up and Alt+Down toggle the list. The press is counted here too, or the later release of Alt
// would pass for Alt alone and close the menus.
void TCustomdxBarComboControl::EditKeyDown(Word& key, TShiftState shift)
{
    if (shift.Contains(ssAlt) && (key == VK_UP || key == VK_DOWN)) {
        ++FKeyDownCount;
        key = 0;
        SetDroppedDown(!FDroppedDown);
        return;
    }
    TdxBarEditControl::EditKeyDown(key, shift);
}

// Releasing the arrow ends the combination; the count starts again from 0 for the next one.
void TCustomdxBarComboControl::EditKeyUp(Word& key)
{
    if (key == VK_UP || key == VK_DOWN) {
        FKeyDownCount = 0;
        key = 0;
        return;
    }
    TdxBarEditControl::EditKeyUp(key);
}

// F4 toggles the list. While it is open, keys it claims go to its window and the editor keeps the
// focus. Alt combinations are held back from it, so they still reach the handling in EditKeyDown
// and EditKeyUp.
void TCustomdxBarComboControl::EditWndProc(TMessage& message)
{
    const UINT msg = message.Msg;
    if (msg == WM_KEYDOWN && message.WParam == VK_F4) {
        SetDroppedDown(!FDroppedDown);
        return;
    }
    if (FDroppedDown && (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP)) {
        TCustomdxBarCombo* combo = GetCombo();
        HWND window = combo != nullptr ? combo->GetDropDownHandle() : nullptr;
        if (window != nullptr &&
            combo->CheckKeyForDropDownWindow(Word(message.WParam), KeyDataToShiftState(Longint(message.LParam))) &&
            !(msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP)) {
            message.Result = SendMessage(window, msg, message.WParam, message.LParam);
            return;
        }
    }
    TdxBarEditControl::EditWndProc(message);
}

// For a combo with read-only text the whole edit rectangle acts as the button, as there is nothing
// to place a caret in.
bool TCustomdxBarComboControl::IsOnButton(const TPoint& p)
{
    const std::vector<TRect>& parts = GetParts();
    if (parts.size() > std::size_t(kEditPartButton) && PtInRect(parts[kEditPartButton], p))
        return true;
    TCustomdxBarCombo* combo = GetCombo();
    if (combo != nullptr && combo->IsReadOnlyText()) {
        TRect r;
        GetEditRect(r);
        return PtInRect(r, p);
    }
    return false;
}

void TCustomdxBarComboControl::MouseButtonDown(TMouseButton button, TShiftState, int x, int y)
{
    if (button != mbLeft || !IsOnButton({x, y}))
        return;
    // Must be noted before the list opens: DoMouseUp uses it to tell the release of an opening
    // click from that of a closing one.
    FDroppedDownAtPress = FDroppedDown;
    FButtonPressed = true;
    if (!FDroppedDown)
        SetDroppedDown(true);
}

// Starts editing and then treats the press as one on the button if it fell there. For a press
// without the mouse the point stays at (-1, -1) and the button is not considered.
void TCustomdxBarComboControl::DoMouseDown(bool byMouse, TShiftState shift)
{
    TCustomdxBarControl* bar = GetBarControl();
    POINT p{-1, -1};
    if (byMouse && bar != nullptr && bar->HandleAllocated()) {
        GetCursorPos(&p);
        ScreenToClient(bar->Handle(), &p);
    }
    TcxObjectLinkGuard self(this);
    // A press on the button belongs to the button (and to the list it opens), not to the editor.
    if (byMouse && IsOnButton({p.X, p.Y}) && !CanClicked())
        SetFocused(true);
    else
        TdxBarEditControl::DoMouseDown(byMouse, shift);
    if (self.Alive() && byMouse)
        MouseButtonDown(mbLeft, shift, p.X, p.Y);
}

// A press on the closed combo opens the list, and its release leaves it open. A press on the open
// combo changes nothing until the release, which closes the list if the cursor is still on the
// button.
void TCustomdxBarComboControl::DoMouseUp(bool byMouse)
{
    if (!FButtonPressed) {
        TdxBarEditControl::DoMouseUp(byMouse);
        return;
    }
    FButtonPressed = false;
    TCustomdxBarControl* bar = GetBarControl();
    if (!FDroppedDownAtPress || bar == nullptr || !bar->HandleAllocated())
        return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(bar->Handle(), &p);
    if (IsOnButton({p.X, p.Y}))
        SetDroppedDown(false);
}

void TCustomdxBarComboControl::ShowEditWindow()
{
    TdxBarEditControl::ShowEditWindow();
}

void TCustomdxBarComboControl::DrawEdit()
{
    const std::vector<TRect>& parts = GetParts();
    if (parts.size() > std::size_t(kEditPartButton) && GetPainter() != nullptr)
        GetPainter()->DrawComboDropDownButton(GetDrawParams(), parts[kEditPartButton]);
    TdxBarEditControl::DrawEdit();
}

// --- String combo control ---------------------------------------------------------------------------

TdxBarCustomCombo* TdxBarComboControl::GetStringCombo() const
{
    return dynamic_cast<TdxBarCustomCombo*>(GetItem());
}

// Changes the entry shown in this control. The item's own index stays as it is until Enter or Tab
// takes the choice over in EditWndProc.
void TdxBarComboControl::SetCurIndex(int value)
{
    FCurIndex = value;
    ResetEditText();
    TdxBarCustomCombo* combo = GetStringCombo();
    if (combo != nullptr && combo->IsReadOnlyText())
        Repaint();
}

// An index inside the list gives the text of that entry; with -1 or an index past the end the
// item's own text is used.
void TdxBarComboControl::ResetEditText()
{
    TdxBarCustomCombo* combo = GetStringCombo();
    if (combo == nullptr)
        return;
    if (FCurIndex >= 0 && FCurIndex < combo->GetItems()->Count())
        PutTextQuietly(combo->GetItems()->Strings(FCurIndex));
    else
        PutTextQuietly(combo->GetText());
}

// The index is taken from the item before the base class shows the editor, because that loads the
// text through ResetEditText. Changes reported meanwhile are not treated as typing.
void TdxBarComboControl::SetFocused(bool value)
{
    if (value && !FFocused) {
        if (TdxBarCustomCombo* combo = GetStringCombo()) {
            const bool previous = FTextUpdating;
            FTextUpdating = true;
            FCurIndex = combo->GetItemIndex();
            FTextUpdating = previous;
        }
    }
    TCustomdxBarComboControl::SetFocused(value);
}

// During editing the entry stepped to is shown, although the item does not know of it yet.
AnsiString TdxBarComboControl::GetDisplayText()
{
    TdxBarCustomCombo* combo = GetStringCombo();
    if (combo == nullptr)
        return {};
    if (FFocused && FCurIndex >= 0 && FCurIndex < combo->GetItems()->Count())
        return combo->GetItems()->Strings(FCurIndex);
    return combo->GetText();
}

void TdxBarComboControl::DrawValueText(HDC dc, const TRect& r)
{
    TdxBarCustomCombo* combo = GetStringCombo();
    if (combo != nullptr && (combo->OnDrawItem || combo->DrawsShownEntry()))
        DrawShownEntry(dc, r);
    else
        TCustomdxBarComboControl::DrawValueText(dc, r);
}

// Lets the item draw its entry on a temporary canvas over dc, with the bar's font and the colours
// already set in dc. The canvas merely borrows dc, so the handle is taken out again on both ways
// out, before the canvas is destroyed.
void TdxBarComboControl::DrawShownEntry(HDC dc, const TRect& r)
{
    TdxBarCustomCombo* combo = GetStringCombo();
    if (combo == nullptr)
        return;
    TCanvas canvas;
    canvas.SetHandle(dc);
    try {
        if (TCustomdxBarControl* bar = GetBarControl())
            canvas.GetFont()->Assign(bar->GetFont());
        canvas.GetFont()->SetColor(TColor(GetTextColor(dc)));
        canvas.GetBrush()->SetColor(TColor(GetBkColor(dc)));
        combo->DoDrawItem(&canvas, FFocused ? FCurIndex : combo->GetItemIndex(), r, {});
    } catch (...) {
        canvas.SetHandle(nullptr);
        throw;
    }
    canvas.SetHandle(nullptr);
}

// Moves by delta without wrapping round. From -1 a step of 1 reaches the first entry, while a step
// of -1 from 0 is refused and leaves everything as it was.
bool TdxBarComboControl::Step(int delta)
{
    TdxBarCustomCombo* combo = GetStringCombo();
    if (combo == nullptr)
        return false;
    const int next = FCurIndex + delta;
    if (next < 0 || next >= combo->GetItems()->Count())
        return false;
    SetCurIndex(next);
    return true;
}

// Adds stepping through the entries with arrows and wheel, and the takeover of the chosen one. A
// read-only combo gets none of this.
void TdxBarComboControl::EditWndProc(TMessage& message)
{
    TdxBarCustomCombo* combo = GetStringCombo();
    if (combo == nullptr || combo->FReadOnly) {
        TCustomdxBarComboControl::EditWndProc(message);
        return;
    }
    const bool plain = !KeyHeld(VK_SHIFT) && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU);
    if (message.Msg == WM_KEYDOWN && (message.WParam == VK_UP || message.WParam == VK_DOWN) && plain &&
        !FDroppedDown) {
        Step(message.WParam == VK_UP ? -1 : 1);
        return;
    }
    // The index is taken over when the text still equals the entry; after typing something else
    // the text alone counts. The message then goes on to the base class, which saves the text and
    // closes or tabs.
    if (message.Msg == WM_KEYDOWN && (message.WParam == VK_RETURN || message.WParam == VK_TAB) && FCurIndex >= 0 &&
        FCurIndex < combo->GetItems()->Count() && combo->GetItems()->Strings(FCurIndex) == EditText()) {
        TcxObjectLinkGuard self(this);
        combo->SetItemIndex(FCurIndex);
        if (!self.Alive() || !IsEditorVisible())
            return;
    }
    if (message.Msg == WM_MOUSEWHEEL) {
        // A turn toward the user gives a negative delta, such as -120, and moves one entry down;
        // +120 moves one up. An open list is scrolled instead, and the chosen entry stays.
        const bool towardUser = GET_WHEEL_DELTA_WPARAM(message.WParam) < 1;
        HWND window = combo->GetDropDownHandle();
        if (FDroppedDown && window != nullptr)
            SendMessage(window, WM_VSCROLL, towardUser ? SB_LINEDOWN : SB_LINEUP, 0);
        else
            Step(towardUser ? 1 : -1);
    }
    TCustomdxBarComboControl::EditWndProc(message);
}
