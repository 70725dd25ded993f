// The rich inner edit: the rich edit window a rich-text editor lays on its client area, the class
// it is made of, and the adapter the editor framework reaches it through.
#include "controls/editors/specialised/rich_inner_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_errors.h"
#include "controls/editors/specialised/ext_edit_strings.h"
#include "controls/editors/specialised/rich_edit.h"
#include "controls/foundation/container.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/rich_edit_size_grip.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/streams.h"
#include "platform/user/clipboard.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/rich_edit.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

namespace
{

// Runs the rich edit window inside a rich-text editor. The window is made from the newest class
// the loaded library offers, then gets its event mask, text limit and text mode. The framework
// reaches it through TcxRichInnerEditHelper, which forwards to the edit, while window messages
// enter WndProc, where changes by the user are put to the editor before TRichEdit carries them
// out. Keys and mouse events are also handed to the container, the latter in its coordinates.
// Handlers may destroy the edit during such calls, so later steps ask a TcxObjectLinkGuard before
// touching it.
HMODULE gRichEditLibrary = nullptr;  // one reference, dropped by FreeRichEditLibrary

// Every notification the editor follows: changes, keys, resize requests, selection, protection.
constexpr LPARAM kRichEventMask = 0x2D0001;
// Indexed by UseCRLF: whether WM_GETTEXT counts a break as CR LF (off only while printing).
constexpr DWORD kRichGetTextFlags[2] = {0, GT_USECRLF};
constexpr char kEscapeChar = '\x1B';

// Whether the control's window can be made now: it, or the top of its parents, sits on a window.
bool CanMakeWindow(TWinControl* control)
{
    // A window that exists already settles it. Otherwise the topmost parent must have a foreign
    // parent window or be a form, which needs no parent.
    if (control->HandleAllocated())
        return true;
    TWinControl* top = control;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    return top->GetParentWindow() != nullptr || dynamic_cast<TCustomForm*>(top) != nullptr;
}

}  // namespace

const TcxRichEditNames& RichEditLibraryNames()
{
    // The order matters: SelectRichEditClass tries the names from the last to the first, so a
    // newer library belongs at the end.
    static const TcxRichEditNames names = {"Riched32.dll", "Riched20.dll", "Msftedit.dll"};
    return names;
}

const TcxRichEditNames& RichEditClassNames()
{
    // Shares its index with RichEditClassVersions, so a name added here needs its version at the
    // same place there. The search runs from the end.
    static const TcxRichEditNames names = {"RICHEDIT", "RICHEDIT20", "RICHEDIT30", "RICHEDIT41", "RICHEDIT50"};
    return names;
}

HMODULE RichEditLibraryHandle()
{
    return gRichEditLibrary;
}

void FreeRichEditLibrary()
{
    // The handle is cleared as it is freed, so a second call does nothing and a later window loads
    // the library again. Windows of its classes must be gone by now, since their code lies in the
    // library.
    if (gRichEditLibrary != nullptr)
        FreeLibrary(std::exchange(gRichEditLibrary, nullptr));
}

// --- The adapter ---------------------------------------------------------------------------------

TcxRichInnerEditHelper::TcxRichInnerEditHelper(TcxRichInnerEdit* edit) : TcxInterfacedPersistent(nullptr), FEdit(edit)
{
    // Called while the inner edit's constructor is still running, so these settings are in place
    // before any window exists.
    FEdit->SetPlainText(false);
    FEdit->SetWordWrap(false);
}

HRESULT TcxRichInnerEditHelper::QueryInterface(const TGUID& iid, void** object)
{
    if (QueryInterfaces<IcxInnerMemo, IcxInnerTextEdit, IcxCustomInnerEdit, IcxContainerInnerControl>(this, iid, object) ==
        S_OK)
        return S_OK;
    return TcxInterfacedPersistent::QueryInterface(iid, object);
}

// An edit that does not sit on a rich-text editor counts as not in place.
bool TcxRichInnerEditHelper::IsEditorInplace() const
{
    TcxCustomRichEdit* editor = FEdit->GetEditor();
    return editor != nullptr && editor->IsInplace();
}

TWinControl* TcxRichInnerEditHelper::InnerControlObject()
{
    return FEdit;
}

TcxContainer* TcxRichInnerEditHelper::OwningContainer()
{
    return FEdit->Container();
}

LRESULT TcxRichInnerEditHelper::CallDefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Goes straight to the window class's procedure, past WndProc, so the editor is not asked
    // about a change made this way.
    return CallWindowProc(FEdit->DefWndProc(), FEdit->GetHandle(), message, wParam, lParam);
}

Variant TcxRichInnerEditHelper::GetEditValue()
{
    // With a window, this is the text without its formatting, not the rich text source that
    // SetEditValue may have loaded.
    return Variant(FEdit->GetText());
}

TNotifyEvent TcxRichInnerEditHelper::GetChangeHandler()
{
    return FEdit->OnChange;
}

bool TcxRichInnerEditHelper::GetReadOnly()
{
    return FEdit->GetReadOnly();
}

void TcxRichInnerEditHelper::LockPlacement(bool lock)
{
    FEdit->LockBounds(lock);
}

void TcxRichInnerEditHelper::SetFocus()
{
    // The editor decides itself whether entering selects the text.
    const bool autoSelect = FEdit->GetAutoSelect();
    // DoEnter selects everything while this setting is on, so it is off just for the change of
    // focus and comes back when the scope ends.
    FEdit->SetAutoSelect(false);
    TcxEditScopeExit restore([this, autoSelect] { FEdit->SetAutoSelect(autoSelect); });
    FEdit->SetFocus();
}

void TcxRichInnerEditHelper::SetEditValue(const Variant& value)
{
    TcxCustomRichEdit* editor = FEdit->GetEditor();
    // The memo gives its value back while its settings change: the formatted document stays.
    if (editor != nullptr && editor->IsInPropertiesChanged())
        return;
    // A null value empties the edit.
    const AnsiString text = VarIsNull(value) ? AnsiString() : value.AsString();
    // Without a possible window there is nothing to stream into, so the text is set directly. In
    // memo mode the WM_SETTEXT case of WndProc turns a rich text source into plain text.
    if (FEdit->GetMemoMode() || !CanMakeWindow(FEdit)) {
        FEdit->SetText(text);
        return;
    }
    // Loading a value is no change by the user, so the editor's change events stay locked until
    // the scope ends.
    if (editor != nullptr)
        editor->LockChangeEvents(true);
    TcxEditScopeExit unlock([editor] {
        if (editor != nullptr)
            editor->LockChangeEvents(false);
    });
    // The stream messages need a window, which may not have been made yet.
    FEdit->HandleNeeded();
    TStringStream source(text);
    // Tries the value as rich text first and falls back to plain text, unless the edit is set to
    // plain text.
    FEdit->GetRichLines()->LoadFromStream(&source);
}

void TcxRichInnerEditHelper::SetParent(TWinControl* parent)
{
    FEdit->SetParent(parent);
}

void TcxRichInnerEditHelper::SetChangeHandler(TNotifyEvent handler)
{
    FEdit->OnChange = handler;
}

void TcxRichInnerEditHelper::SetReadOnly(bool value)
{
    FEdit->SetReadOnly(value);
}

void TcxRichInnerEditHelper::ClearSelection()
{
    FEdit->ClearSelection();
}

void TcxRichInnerEditHelper::CopyToClipboard()
{
    FEdit->CopyToClipboard();
}

TAlignment TcxRichInnerEditHelper::GetAlignment()
{
    return FEdit->GetAlignment();
}

bool TcxRichInnerEditHelper::GetAutoSelect()
{
    return FEdit->GetAutoSelect();
}

TEditCharCase TcxRichInnerEditHelper::GetCharCase()
{
    return FEdit->GetCharCase();
}

bool TcxRichInnerEditHelper::GetHideSelection()
{
    return FEdit->GetHideSelection();
}

TImeMode TcxRichInnerEditHelper::GetImeMode()
{
    return FEdit->FImeMode;
}

AnsiString TcxRichInnerEditHelper::GetImeName()
{
    return FEdit->FImeName;
}

bool TcxRichInnerEditHelper::GetKeyConsumed()
{
    return FEdit->GetKeyHandledByContainer();
}

Integer TcxRichInnerEditHelper::GetMaxLength()
{
    return FEdit->GetMaxLength();
}

bool TcxRichInnerEditHelper::GetOEMConvert()
{
    return FEdit->FOEMConvert;
}

TNotifyEvent TcxRichInnerEditHelper::GetSelectionChangeHandler()
{
    return FEdit->FSelectionChangeHandler;
}

Integer TcxRichInnerEditHelper::GetSelLength()
{
    return FEdit->GetSelLength();
}

Integer TcxRichInnerEditHelper::GetSelStart()
{
    return FEdit->GetSelStart();
}

AnsiString TcxRichInnerEditHelper::GetSelText()
{
    return FEdit->GetSelText();
}

void TcxRichInnerEditHelper::SelectAll()
{
    // An in-place editor keeps the selection its host made.
    if (!IsEditorInplace() && FEdit->HandleAllocated())
        FEdit->SelectAll();
}

void TcxRichInnerEditHelper::SetAlignment(TAlignment value)
{
    FEdit->SetAlignment(value);
}

void TcxRichInnerEditHelper::SetAutoSelect(bool value)
{
    FEdit->SetAutoSelect(value);
}

void TcxRichInnerEditHelper::SetCharCase(TEditCharCase value)
{
    FEdit->SetCharCase(value);
}

void TcxRichInnerEditHelper::SetHideSelection(bool value)
{
    if (!IsEditorInplace())
        FEdit->SetHideSelection(value);
}

void TcxRichInnerEditHelper::SetKeyConsumed(bool value)
{
    FEdit->SetKeyHandledByContainer(value);
}

void TcxRichInnerEditHelper::SetImeMode(TImeMode value)
{
    FEdit->FImeMode = value;
}

void TcxRichInnerEditHelper::SetImeName(const AnsiString& value)
{
    FEdit->FImeName = value;
}

void TcxRichInnerEditHelper::SetMaxLength(Integer value)
{
    FEdit->SetMaxLength(value);
}

void TcxRichInnerEditHelper::SetOEMConvert(bool value)
{
    FEdit->FOEMConvert = value;
}

void TcxRichInnerEditHelper::SetSelectionChangeHandler(TNotifyEvent handler)
{
    FEdit->FSelectionChangeHandler = handler;
}

void TcxRichInnerEditHelper::SetSelLength(Integer value)
{
    // Without a window the call is dropped; it neither makes a window nor keeps the value for
    // later.
    if (FEdit->HandleAllocated())
        FEdit->SetSelLength(value);
}

void TcxRichInnerEditHelper::SetSelStart(Integer value)
{
    if (FEdit->HandleAllocated())
        FEdit->SetSelStart(value);
}

void TcxRichInnerEditHelper::SetSelText(const AnsiString& value)
{
    FEdit->SetSelText(value);
}

TStrings* TcxRichInnerEditHelper::GetLines()
{
    // The qualified call reaches the platform control's own list, whatever the inner edit declares
    // under that name.
    return FEdit->TRichEdit::GetLines();
}

TScrollStyle TcxRichInnerEditHelper::GetScrollBars()
{
    return FEdit->GetScrollBars();
}

void TcxRichInnerEditHelper::SetScrollBars(TScrollStyle value)
{
    FEdit->SetScrollBars(value);
}

bool TcxRichInnerEditHelper::GetWantReturns()
{
    return FEdit->GetWantReturns();
}

void TcxRichInnerEditHelper::SetWantReturns(bool value)
{
    FEdit->SetWantReturns(value);
}

bool TcxRichInnerEditHelper::GetWantTabs()
{
    return FEdit->GetWantTabs();
}

void TcxRichInnerEditHelper::SetWantTabs(bool value)
{
    FEdit->SetWantTabs(value);
}

bool TcxRichInnerEditHelper::GetWordWrap()
{
    return FEdit->GetWordWrap();
}

void TcxRichInnerEditHelper::SetWordWrap(bool value)
{
    FEdit->SetWordWrap(value);
}

TPoint TcxRichInnerEditHelper::GetCaretPos()
{
    // Asking for the position must not make a window, so an edit without one answers with a zero
    // point.
    if (!FEdit->HandleAllocated())
        return {};
    const HWND wnd = FEdit->GetHandle();
    const CHARRANGE selection = FEdit->GetSelection();
    const auto line = Integer(SendMessage(wnd, EM_EXLINEFROMCHAR, 0, LPARAM(selection.cpMax)));
    const auto lineStart = Integer(SendMessage(wnd, EM_LINEINDEX, WPARAM(line), 0));
    return {Integer(selection.cpMax) - lineStart, line};
}

void TcxRichInnerEditHelper::SetMemoCaretPos(const TPoint& value)
{
    if (!FEdit->HandleAllocated())
        return;
    const HWND wnd = FEdit->GetHandle();
    const auto lineStart = Integer(SendMessage(wnd, EM_LINEINDEX, WPARAM(value.Y), 0));
    // A line past the last one has no start; the caret then stays where it is.
    if (lineStart < 0)
        return;
    CHARRANGE caret{LONG(lineStart + value.X), LONG(lineStart + value.X)};
    SendMessage(wnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
}

IMPLEMENT_CLASS(TcxRichInnerEditHelper)

// --- The inner edit --------------------------------------------------------------------------------

TcxRichInnerEdit::TcxRichInnerEdit(TComponent* owner)
    : TRichEdit(owner), FStrings(std::make_unique<TcxRichEditStrings>(this))
{
    // The helper's constructor already changes settings of this edit, so it is made here in the
    // body, after the base class and FStrings.
    FHelper = std::make_unique<TcxRichInnerEditHelper>(this);
    FControlStyle.Include(csDoubleClicks);
    FControlStyle.Exclude(csFixedHeight);
    SetParentColor(true);
    SetParentFont(false);
}

TcxRichInnerEdit::~TcxRichInnerEdit() = default;

// Requests for the inner control and the inner memo are answered by the helper, not by the edit
// itself. The edit adds IcxInnerEditSource, through which the framework can start.
HRESULT TcxRichInnerEdit::QueryInterface(const TGUID& iid, void** object)
{
    if (iid == IcxContainerInnerControl::IID || iid == IcxInnerMemo::IID)
        return FHelper->QueryInterface(iid, object);
    return QueryInterfaces<IcxInnerEditSource, IInterface>(this, iid, object);
}

// Null without a parent and for a parent of another class, so callers have to test the result.
TcxCustomRichEdit* TcxRichInnerEdit::GetEditor() const
{
    return dynamic_cast<TcxCustomRichEdit*>(GetParent());
}

// The same object as GetEditor, seen as a container, and null in the same cases.
TcxContainer* TcxRichInnerEdit::Container() const
{
    return GetEditor();
}

void TcxRichInnerEdit::SetMemoMode(bool value)
{
    if (FMemoMode == value)
        return;
    // Both the edit and its lines must know the mode before the window is made again: CreateWnd
    // applies it through ApplyTextMode, and the lines choose the stream format by it.
    FMemoMode = value;
    FStrings->SetMemoMode(value);
    RecreateWnd();
}

void TcxRichInnerEdit::SetSelectionBar(bool value)
{
    if (FSelectionBar == value)
        return;
    // The selection bar is a style set in CreateParams, so a change needs a new window.
    FSelectionBar = value;
    RecreateWnd();
}

void TcxRichInnerEdit::SetHideScrollBars(bool value)
{
    if (FHideScrollBars == value)
        return;
    FHideScrollBars = value;
    RecreateWnd();
}

void TcxRichInnerEdit::SetAlignment(TAlignment value)
{
    if (FAlignment == value)
        return;
    FAlignment = value;
    RecreateWnd();
}

// Locks nest: SetBounds is ignored until each one is released. An unlock without a lock is
// ignored, so the count does not fall below zero.
void TcxRichInnerEdit::LockBounds(bool lock)
{
    if (lock)
        ++FBoundsLockCount;
    else if (FBoundsLockCount > 0)
        --FBoundsLockCount;
}

CHARRANGE TcxRichInnerEdit::GetSelection()
{
    CHARRANGE range;
    if (HandleAllocated())
        SendMessage(GetHandle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

bool TcxRichInnerEdit::CanRedo()
{
    return HandleAllocated() && SendMessage(GetHandle(), EM_CANREDO, 0, 0) != 0;
}

void TcxRichInnerEdit::Redo()
{
    SendMessage(GetHandle(), EM_REDO, 0, 0);
}

void TcxRichInnerEdit::Undo()
{
    SendMessage(GetHandle(), EM_UNDO, 0, 0);
}

void TcxRichInnerEdit::Print(const AnsiString& caption)
{
    // A printed page counts a line break as one character, as the formatting does.
    FUseCRLF = false;
    // HandleGetText reads the flag for each text request made while printing. It is set back even
    // when printing throws.
    TcxEditScopeExit restore([this] { FUseCRLF = true; });
    TRichEdit::Print(caption);
}

bool TcxRichInnerEdit::CanFocus()
{
    TcxContainer* container = Container();
    // Inside an editor the editor decides; the edit's own state is not asked.
    return container != nullptr ? container->CanFocusEx() : TRichEdit::CanFocus();
}

void TcxRichInnerEdit::SetBounds(Integer left, Integer top, Integer width, Integer height)
{
    if (FBoundsLockCount > 0)
        return;
    TcxContainer* container = Container();
    if (container == nullptr) {
        TRichEdit::SetBounds(left, top, width, height);
        return;
    }
    // Moving the edit could make the container align its controls again and set these bounds in
    // the middle of the move, so alignment waits until the scope ends.
    container->LockAlignControls(true);
    TcxEditScopeExit unlock([container] { container->LockAlignControls(false); });
    TRichEdit::SetBounds(left, top, width, height);
}

void TcxRichInnerEdit::DefaultHandler(void* message)
{
    TcxContainer* container = Container();
    // The container sees the message first; when it answers true, TRichEdit does not get it.
    if (container != nullptr && container->InnerControlDefaultHandler(*static_cast<TMessage*>(message)))
        return;
    TRichEdit::DefaultHandler(message);
}

// --- Window ----------------------------------------------------------------------------------------

void TcxRichInnerEdit::SelectRichEditClass(TCreateParams& params, Integer& version)
{
    // Loaded with the first window and kept for later ones. The search starts with the newest
    // library and stops at the first that loads.
    if (gRichEditLibrary == nullptr) {
        const TcxRichEditNames& libraries = RichEditLibraryNames();
        for (auto name = libraries.rbegin(); name != libraries.rend() && gRichEditLibrary == nullptr; ++name)
            gRichEditLibrary = LoadLibrary(name->c_str());
    }
    if (gRichEditLibrary == nullptr)
        throw EcxEditError(AnsiString(SRichEditLibraryError));
    const TcxRichEditNames& classes = RichEditClassNames();
    for (Integer i = Integer(classes.size()) - 1; i >= 0; --i) {
        // Newest class first, and for each the name with "A" before the bare one: "RICHEDIT50A",
        // "RICHEDIT50", "RICHEDIT41A" and so on down to "RICHEDIT".
        for (const AnsiString& name : {classes[std::size_t(i)] + "A", classes[std::size_t(i)]}) {
            WNDCLASS info;
            if (!GetClassInfo(nullptr, name.c_str(), &info))
                continue;
            // The version has to belong to the class found, as line breaks, text requests and the
            // handling of Enter depend on it.
            version = RichEditClassVersions[std::size_t(i)];
            CreateSubClass(params, name.c_str());
            return;
        }
    }
    // A library did load, but none of the classes is registered.
    throw EcxEditError(AnsiString(SRichEditLibraryError));
}

void TcxRichInnerEdit::CreateParams(TCreateParams& params)
{
    static constexpr DWORD kAlignmentStyles[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    // The memo's styles; the class is this edit's own choice, not the platform control's.
    TCustomMemo::CreateParams(params);
    SelectRichEditClass(params, FRichVersion);
    // The lines need the version before any text goes in, since it decides between CR LF and a
    // lone CR.
    FStrings->SetRichVersion(FRichVersion);
    params.WindowClass.style |= CS_VREDRAW | CS_HREDRAW;
    // The table is indexed by TAlignment, so its order of left, right, center must follow that
    // type.
    params.Style |= kAlignmentStyles[FAlignment];
    if (FSelectionBar)
        params.Style |= ES_SELECTIONBAR;
    // With this style, scroll bars that are not needed are shown disabled; without it they
    // disappear.
    if (!FHideScrollBars)
        params.Style |= ES_DISABLENOSCROLL;
    if (Container() != nullptr) {
        // The editor paints the frame around the window.
        params.Style &= ~(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
        params.ExStyle &= ~WS_EX_CLIENTEDGE;
    }
}

void TcxRichInnerEdit::CreateWnd()
{
    TcxCustomRichEdit* editor = GetEditor();
    if (editor != nullptr) {
        // Must come before TRichEdit::CreateWnd, which calls CreateParams, where the alignment
        // becomes a window style.
        FAlignment = editor->GetActiveRichProperties()->GetMemoAlignment();
        // Text kept over a recreation is read back inside TRichEdit::CreateWnd, so the setting it
        // was saved under applies until then. The editor's present setting takes over right after.
        SetPlainText(FSavedPlainText);
    }
    TRichEdit::CreateWnd();
    if (editor != nullptr)
        SetPlainText(editor->GetActiveRichProperties()->IsPlainTextUsed());
    // Sent after the platform control has made the window, so that this mask replaces the one set
    // there.
    SendMessage(GetHandle(), EM_SETEVENTMASK, 0, kRichEventMask);
    // A maximum of 0 stands for no limit, but the window has a default limit of its own, which is
    // raised here as far as it goes.
    if (GetMaxLength() == 0)
        SendMessage(GetHandle(), EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    ApplyTextMode();
}

void TcxRichInnerEdit::ApplyTextMode()
{
    const auto mode = WPARAM(SendMessage(GetHandle(), EM_GETTEXTMODE, 0, 0));
    // The window already works in the wanted mode, so its text and formats are left alone.
    if ((FMemoMode && (mode & TM_PLAINTEXT) != 0) || (!FMemoMode && (mode & TM_RICHTEXT) != 0))
        return;
    // The mode changes only while the window is empty.
    const AnsiString text = GetText();
    // Emptied through the class's own procedure, past the WM_SETTEXT handling in WndProc.
    CallWindowProc(DefWndProc(), GetHandle(), WM_SETTEXT, 0, LPARAM(""));
    // Only the plain and rich bits are exchanged and the others are kept: for a memo, a mode of 42
    // (2 + 8 + 32) becomes 41 (1 + 8 + 32).
    const WPARAM wanted = (mode & ~(TM_PLAINTEXT | TM_RICHTEXT)) | (FMemoMode ? TM_PLAINTEXT : TM_RICHTEXT);
    SendMessage(GetHandle(), EM_SETTEXTMODE, wanted, 0);
    CallWindowProc(DefWndProc(), GetHandle(), WM_SETTEXT, 0, LPARAM(text.c_str()));
}

void TcxRichInnerEdit::DestroyWnd()
{
    // Must be read before the window goes; CreateWnd puts it back for reading the kept text.
    FSavedPlainText = GetPlainText();
    TRichEdit::DestroyWnd();
}

void TcxRichInnerEdit::RequestSize(const TRect& rect)
{
    TRichEdit::RequestSize(rect);
    if (TcxCustomRichEdit* editor = GetEditor())
        editor->InnerResizeRequest(this, rect);
}

void TcxRichInnerEdit::SelectionChange()
{
    // The control's own event runs first, then the handler set through the helper, then the
    // editor. Either of the first two may destroy the edit, so its life is checked after each.
    TcxObjectLinkGuard self(this);
    TRichEdit::SelectionChange();
    if (self.Alive() && FSelectionChangeHandler)
        FSelectionChangeHandler(this);
    if (!self.Alive())
        return;
    if (TcxCustomRichEdit* editor = GetEditor())
        editor->InnerSelectionChange(this);
}

void TcxRichInnerEdit::UpdateEditorScrollBars()
{
    TcxContainer* container = Container();
    if (container != nullptr && !container->IsDestroying())
        container->UpdateInnerScrollBars(false);
}

void TcxRichInnerEdit::FillSizeGrip()
{
    TcxCustomRichEdit* editor = GetEditor();
    if (editor == nullptr || !editor->IsScrollBarsUsed() || !HandleAllocated())
        return;
    // An empty rectangle means that there is no corner to fill.
    const TRect corner = GetRichEditSizeGripRect(this);
    if (IsRectEmpty(corner))
        return;
    // The corner between the scroll bars lies outside the client area, so the device context of
    // the whole window is needed.
    const HDC dc = GetWindowDC(GetHandle());
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    ReleaseDC(GetHandle(), dc);
}

// --- Messages --------------------------------------------------------------------------------------

bool TcxRichInnerEdit::IsEditorAsked()
{
    // Changes made while the editor loads, reads or is being destroyed are not put to it, nor are
    // changes made while the edit has no focus.
    TcxCustomRichEdit* editor = GetEditor();
    return editor != nullptr && !editor->ComponentState().Contains(csDestroying) &&
           !editor->ComponentState().Contains(csLoading) && !editor->ComponentState().Contains(csReading) &&
           Focused();
}

// True lets the change go ahead, which it also does for an edit without an editor.
bool TcxRichInnerEdit::AskEditor()
{
    TcxCustomRichEdit* editor = GetEditor();
    return editor == nullptr || editor->DoEditing();
}

void TcxRichInnerEdit::WndProc(TMessage& message)
{
    TcxContainer* container = Container();
    // A key the container takes here goes no further.
    if (container != nullptr && container->HandleReflectedKeyDown(message))
        return;
    TcxCustomRichEdit* editor = GetEditor();
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // With automatic dragging the press starts a drag of the whole editor, so the edit does
        // not see it and its caret stays.
        if (container != nullptr && container->GetDragMode() == dmAutomatic && !container->IsDesigning()) {
            CallControlBeginAutoDrag(container);
            return;
        }
        break;
    case WM_KEYDOWN:
        HandleKeyDownMessage(message);
        return;
    case WM_CHAR: {
        // The flag tells the CN_COMMAND case that a change comes from typing. Escape is left out,
        // as it is no typing.
        const bool processing = char(message.WParam) != kEscapeChar;
        FInKeyProcessing = processing;
        // Handling the character may destroy the edit, and the flag must not be written to it
        // then.
        TcxObjectLinkGuard self(this);
        TcxEditScopeExit clear([this, &self, processing] {
            if (processing && self.Alive())
                FInKeyProcessing = false;
        });
        TRichEdit::WndProc(message);
        return;
    }
    case CN_KEYDOWN:
        if (message.WParam == VK_ESCAPE) {
            // WM_GETDLGCODE arrives while this message is handled, and HandleDialogCode answers it
            // differently for Escape.
            FEscapeInKeyDown = true;
            TcxEditScopeExit clear([this] { FEscapeInKeyDown = false; });
            TRichEdit::WndProc(message);
            return;
        }
        break;
    case WM_GETDLGCODE:
        HandleDialogCode(message);
        return;
    case WM_CUT:
    case WM_CLEAR:
    case WM_PASTE:
        // HandleClipboardMessage relies on an editor being there; without one the edit handles
        // these messages itself.
        if (editor != nullptr) {
            HandleClipboardMessage(message);
            return;
        }
        break;
    case WM_IME_COMPOSITION:
        if (editor != nullptr && !AskEditor())
            return;
        break;
    // A refusal cancels the change it was asked about: text and formats stay as they are.
    case EM_REPLACESEL:
        // Text put in while the editor has no focus goes through unasked. A refusal leaves the
        // caret in place, which TcxRichEditStrings::Insert notices and reports as an error.
        if (editor != nullptr && editor->InternalFocused() && !AskEditor()) {
            message.Result = 0;
            return;
        }
        break;
    case EM_SETCHARFORMAT:
        if (editor != nullptr && Focused() && message.WParam == SCF_SELECTION) {
            const CHARRANGE selection = GetSelection();
            // Without a selection the format applies to what is typed next and no text changes, so
            // the editor is not asked.
            if (selection.cpMax != selection.cpMin && !AskEditor()) {
                message.Result = 0;
                return;
            }
        }
        break;
    case EM_SETPARAFORMAT:
        // Asked even without a selection, because the paragraph at the caret changes anyway.
        if (IsEditorAsked() && !AskEditor()) {
            message.Result = 0;
            return;
        }
        break;
    case CN_COMMAND:
        // The text has already changed when EN_CHANGE comes, so the answer is not used; the call
        // lets the editor know that it is being edited.
        if (HIWORD(message.WParam) == EN_CHANGE && FInKeyProcessing && IsEditorAsked())
            AskEditor();
        break;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        // The classes from version 200 on answer the extended text messages that HandleGetText
        // sends; an older one goes the platform control's way.
        if (FRichVersion >= 200 && HandleAllocated()) {
            HandleGetText(message);
            return;
        }
        break;
    case WM_SETTEXT:
        if (FMemoMode) {
            // Rich text source shows as its text in plain-text mode.
            const char* text = reinterpret_cast<const char*>(message.LParam);
            if (text != nullptr && IsRichText(text)) {
                const AnsiString plain = RichTextToPlainText(text);
                message.LParam = LPARAM(plain.c_str());
                TRichEdit::WndProc(message);
                // The converted text lives only in this block, so the sender's pointer goes back
                // into the message before it ends.
                message.LParam = LPARAM(text);
                return;
            }
        }
        break;
    case EM_EXLINEFROMCHAR:
        if (FMemoMode) {
            TRichEdit::WndProc(message);
            const LRESULT next = SendMessage(GetHandle(), EM_LINEINDEX, WPARAM(message.Result + 1), 0);
            if (next == message.LParam)
                ++message.Result;
            return;
        }
        break;
    case EM_LINELENGTH:
        if (FMemoMode) {
            TRichEdit::WndProc(message);
            // The parameter is a character position, so its line is asked for first, with the
            // correction made in the case above.
            const LRESULT line = SendMessage(GetHandle(), EM_EXLINEFROMCHAR, 0, LPARAM(message.WParam));
            const LRESULT count = SendMessage(GetHandle(), EM_GETLINECOUNT, 0, 0);
            // A final line break gives the window an empty last line the lines do not hold.
            TStrings* lines = TRichEdit::GetLines();
            // TcxRichEditStrings::GetCount leaves out a last line of length 0, so in memo mode its
            // count depends on this answer.
            if (line == count - 1 && (line >= lines->Count() || lines->Strings(Integer(line)).empty()))
                message.Result = 0;
            return;
        }
        break;
    case WM_SETFONT:
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
        HandleFontMessage(message);
        return;
    case WM_PAINT:
        if (FRichVersion >= 200) {
            // Background erasing asked for during the paint is then skipped, which avoids flicker.
            FInPaint = true;
            TcxObjectLinkGuard self(this);
            TcxEditScopeExit clear([this, &self] {
                if (self.Alive())
                    FInPaint = false;
            });
            TRichEdit::WndProc(message);
            return;
        }
        break;
    case WM_ERASEBKGND:
        if (FInPaint || (editor != nullptr && editor->IsInplace())) {
            // Reports the background as erased although nothing was painted.
            message.Result = 1;
            return;
        }
        message.Result = CallWindowProc(DefWndProc(), GetHandle(), message.Msg, message.WParam, message.LParam);
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        HandleFocusMessage(message);
        return;
    case WM_MBUTTONDOWN:
        // The edit does not get the middle button; the editor does, in its own coordinates. A
        // press at (10, 5) in an edit placed at (2, 3) arrives there as (12, 8).
        message.Result = 1;
        if (editor != nullptr && editor->HandleAllocated()) {
            const TPoint p = LParamToPoint(message.LParam);
            SendMessage(editor->GetHandle(), WM_MBUTTONDOWN, message.WParam,
                        MAKELPARAM(p.X + GetLeft(), p.Y + GetTop()));
        }
        return;
    case WM_NCCALCSIZE:
    case WM_WINDOWPOSCHANGED: {
        // A new size can change which scroll bars are needed, so the editor's are updated once the
        // edit has dealt with the message.
        TcxObjectLinkGuard self(this);
        TRichEdit::WndProc(message);
        if (self.Alive())
            UpdateEditorScrollBars();
        return;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        TcxObjectLinkGuard self(this);
        TRichEdit::WndProc(message);
        if (self.Alive() && !Focused())
            UpdateEditorScrollBars();
        return;
    }
    case WM_NCPAINT: {
        TRichEdit::WndProc(message);
        // Comes after the window has painted its frame, which would otherwise cover the filled
        // corner.
        if (editor != nullptr && editor->PaintsOwnScrollBars())
            FillSizeGrip();
        return;
    }
    case WM_WINDOWPOSCHANGING:
        TRichEdit::WndProc(message);
        FillSizeGrip();
        return;
    case CM_MOUSELEAVE: {
        TcxObjectLinkGuard self(this);
        TRichEdit::WndProc(message);
        if (self.Alive() && container != nullptr)
            container->RefreshForMousePosition(true);
        return;
    }
    default:
        break;
    }
    // Cases left with break end here: the editor agreed, or the message needed no special
    // handling.
    TRichEdit::WndProc(message);
}

void TcxRichInnerEdit::HandleGetText(TMessage& message)
{
    const DWORD flags = kRichGetTextFlags[FUseCRLF ? 1 : 0];
    if (message.Msg == WM_GETTEXTLENGTH) {
        GETTEXTLENGTHEX length;
        // Asks for the exact number of characters, with the same break flag as the text itself.
        // Text stored as "a\rb" measures 4, and 3 while printing, so a buffer made by this length
        // fits.
        length.flags = flags | GTL_PRECISE | GTL_NUMCHARS;
        message.Result = CallWindowProc(DefWndProc(), GetHandle(), EM_GETTEXTLENGTHEX, WPARAM(&length), 0);
        return;
    }
    GETTEXTEX text;
    text.cb = DWORD(message.WParam);
    text.flags = flags;
    // Sent to the class's own procedure, so the request does not come back through WndProc. The
    // size is the sender's buffer size.
    message.Result = CallWindowProc(DefWndProc(), GetHandle(), EM_GETTEXTEX, WPARAM(&text), message.LParam);
}

void TcxRichInnerEdit::HandleDialogCode(TMessage& message)
{
    TRichEdit::WndProc(message);
    TcxCustomRichEdit* editor = GetEditor();
    // Tab stays in the edit when the editor wants it, but Ctrl+Tab is left to the form.
    if (editor != nullptr && editor->InnerWantTabKey() && !KeyboardStateToShiftState().Contains(ssCtrl))
        message.Result |= DLGC_WANTTAB;
    // An Escape the form may use (a Cancel button) is not kept by the edit.
    if (FEscapeInKeyDown)
        message.Result &= ~DLGC_WANTALLKEYS;
}

void TcxRichInnerEdit::HandleClipboardMessage(TMessage& message)
{
    TcxCustomRichEdit* editor = GetEditor();
    const CHARRANGE selection = GetSelection();
    const bool hasSelection = selection.cpMax != selection.cpMin;
    switch (message.Msg) {
    case WM_CUT:
        // With nothing selected there is nothing to change, so the editor is not even asked.
        if (!hasSelection)
            return;
        // A refused cut still copies the selection; only the removal is dropped.
        if (AskEditor())
            TRichEdit::WndProc(message);
        else
            editor->CopyToClipboard();
        return;
    case WM_CLEAR:
        if (hasSelection && AskEditor())
            TRichEdit::WndProc(message);
        return;
    default:
        // What remains is WM_PASTE. An empty clipboard ends it before the editor is asked.
        if (CountClipboardFormats() > 0 && AskEditor())
            TRichEdit::WndProc(message);
        return;
    }
}

void TcxRichInnerEdit::HandleFocusMessage(TMessage& message)
{
    TcxObjectLinkGuard self(this);
    TcxCustomRichEdit* editor = GetEditor();
    // Focus that comes from the editor's own window has not entered from outside, so it is not
    // reported. Losing the focus is reported whichever window takes it.
    const bool fromEditor = message.Msg == WM_SETFOCUS && editor != nullptr && editor->HandleAllocated() &&
                            reinterpret_cast<HWND>(message.WParam) == editor->GetHandle();
    TRichEdit::WndProc(message);
    if (fromEditor || !self.Alive())
        return;
    // Read again, because the edit's parent may have changed while the message was handled.
    editor = GetEditor();
    if (editor != nullptr && !editor->IsDestroying())
        editor->InnerFocusChanged();
}

void TcxRichInnerEdit::HandleFontMessage(TMessage& message)
{
    TcxCustomRichEdit* editor = GetEditor();
    if (message.Msg == WM_SETFONT && FMemoMode && HandleAllocated()) {
        message.Result =
            CallWindowProc(DefWndProc(), GetHandle(), message.Msg, message.WParam, message.LParam);
        // WM_SETFONT carries no color, so the font's color is set separately.
        GetDefAttributes()->SetColor(GetFont()->GetColor());
        return;
    }
    if (message.Msg == WM_SETFONT) {
        TRichEdit::WndProc(message);
        return;
    }
    TRichEdit::WndProc(message);
    if (!HandleAllocated())
        return;
    // An edit without an editor and an in-place editor get neither the default text attributes nor
    // the background below.
    const bool standalone = editor != nullptr && !editor->IsInplace();
    if (message.Msg == CM_FONTCHANGED && FMemoMode) {
        // Comes back through WndProc into the first branch above, which sets the font and its
        // color.
        SendMessage(GetHandle(), WM_SETFONT, WPARAM(GetFont()->GetHandle()), 0);
    } else if (message.Msg == CM_FONTCHANGED && standalone) {
        GetDefAttributes()->Assign(GetFont());
        // Must follow Assign, which brings the font's own color along.
        GetDefAttributes()->SetColor(editor->GetEditViewInfo()->TextColor);
    } else if (message.Msg == CM_COLORCHANGED && standalone) {
        // The message wants a plain RGB value, and the control's color may be a system color
        // constant.
        SendMessage(GetHandle(), EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(GetColor())));
    }
}

// --- Keys ------------------------------------------------------------------------------------------

void TcxRichInnerEdit::HandleKeyDownMessage(TMessage& message)
{
    const Word virtualKey = Word(message.WParam);
    const bool processing = virtualKey != VK_ESCAPE;
    // While the flag is set, a change notification counts as typing and is put to the editor.
    // Escape does not set it.
    if (processing)
        FInKeyProcessing = true;
    TcxObjectLinkGuard self(this);
    TcxEditScopeExit clear([this, &self, processing] {
        if (processing && self.Alive())
            FInKeyProcessing = false;
    });
    const TShiftState shift = KeyDataToShiftState(message.LParam);
    TcxCustomInnerTextEditPrevState state;
    // Taken before the key is handled, so that the comparison below can tell whether the key did
    // anything.
    SaveInnerTextEditState(FHelper.get(), false, state);
    FKeyHandledByContainer = false;
    TRichEdit::WndProc(message);
    if (!self.Alive())
        return;
    UpdateEditorScrollBars();
    TcxCustomRichEdit* editor = GetEditor();
    // Read from the message again, since handlers set the key to 0 to use it up.
    Word key = Word(message.WParam);
    if (editor == nullptr || FKeyHandledByContainer || key == 0)
        return;
    // A key the rich edit did nothing with is offered to whoever hosts the editor.
    if (editor->InnerCanKeyDownModifyEdit(key, shift) || IsInnerTextEditChanged(FHelper.get(), state) ||
        TcxCustomRichEdit::IsNavigationKey(key, shift))
        return;
    // Reached by a key that cannot modify the text, has changed nothing and does not navigate.
    editor->DoAfterKeyDown(key, shift);
    // Hands the key back as it stands after the call, so the sender of the message sees the
    // result.
    message.WParam = key;
}

void TcxRichInnerEdit::KeyDown(Word& key, TShiftState shift)
{
    FKeyHandledByContainer = false;
    TcxObjectLinkGuard self(this);
    // The container's handlers come first. A key they set to 0 is marked as handled and does not
    // reach TRichEdit.
    if (TcxContainer* container = Container())
        CallControlKeyDown(container, key, shift);
    if (!self.Alive())
        return;
    if (key == 0)
        FKeyHandledByContainer = true;
    else
        TRichEdit::KeyDown(key, shift);
    // Cleared after the handlers have seen it, so they still learn of Enter while the window does
    // not break the line. This does not mark the key as handled by the container.
    if (key == VK_RETURN && IsEnterFiltered(shift))
        key = 0;
}

bool TcxRichInnerEdit::IsEnterFiltered(TShiftState shift) const
{
    // The newer classes would break the line themselves: Enter is the form's unless returns are
    // wanted (Ctrl+Enter still breaks it). The oldest class keeps to its own style.
    return FRichVersion >= 200 && !GetWantReturns() && !shift.Contains(ssCtrl);
}

void TcxRichInnerEdit::KeyPress(char& key)
{
    FKeyHandledByContainer = false;
    TcxObjectLinkGuard self(this);
    if (TcxContainer* container = Container(); container != nullptr && key != '\0')
        CallControlKeyPress(container, key);
    if (!self.Alive())
        return;
    // This rich edit breaks the line on the Enter character, so the character is dropped too.
    if (key == '\r' && IsEnterFiltered(KeyboardStateToShiftState()))
        key = '\0';
    // Zero here means that the container used the character or that Enter was filtered out; both
    // count as handled.
    if (key == '\0')
        FKeyHandledByContainer = true;
    else
        TRichEdit::KeyPress(key);
}

void TcxRichInnerEdit::KeyUp(Word& key, TShiftState shift)
{
    FKeyHandledByContainer = false;
    // A Tab that brought the focus here is released here. Unless tabs are wanted, this release is
    // dropped before the container hears of it, and it counts as handled.
    if (key == VK_TAB && !GetWantTabs())
        key = 0;
    TcxObjectLinkGuard self(this);
    if (TcxContainer* container = Container(); container != nullptr && key != 0)
        CallControlKeyUp(container, key, shift);
    if (!self.Alive())
        return;
    if (key == 0)
        FKeyHandledByContainer = true;
    else
        TRichEdit::KeyUp(key, shift);
}

void TcxRichInnerEdit::DoEnter()
{
    TRichEdit::DoEnter();
    // Runs after the enter event. The helper's SetFocus switches the setting off to prevent this
    // selection.
    if (GetAutoSelect() && HandleAllocated())
        SelectAll();
}

// --- Mouse and drags -------------------------------------------------------------------------------

void TcxRichInnerEdit::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard self(this);
    TRichEdit::MouseDown(button, shift, x, y);
    TcxContainer* container = self.Alive() ? Container() : nullptr;
    if (container == nullptr)
        return;
    // Lets the container tell during the call that the press came from its inner edit.
    container->SetInnerControlClicked(true);
    // Positions are relative to the edit, so its left and top are added to make them the
    // container's.
    CallControlMouseDown(container, button, shift, x + GetLeft(), y + GetTop());
    // When the call has destroyed the edit, the container is not touched any more.
    if (self.Alive())
        container->SetInnerControlClicked(false);
}

void TcxRichInnerEdit::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard self(this);
    TRichEdit::MouseMove(shift, x, y);
    // The edit's own handling may destroy it, so the container is looked up only while the edit is
    // alive.
    if (TcxContainer* container = self.Alive() ? Container() : nullptr)
        CallControlMouseMove(container, shift, x + GetLeft(), y + GetTop());
}

void TcxRichInnerEdit::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard self(this);
    TRichEdit::MouseUp(button, shift, x, y);
    if (TcxContainer* container = self.Alive() ? Container() : nullptr)
        CallControlMouseUp(container, button, shift, x + GetLeft(), y + GetTop());
}

void TcxRichInnerEdit::Click()
{
    TcxObjectLinkGuard self(this);
    TRichEdit::Click();
    // The edit's click comes first and the container's second, provided the edit still exists.
    if (TcxContainer* container = self.Alive() ? Container() : nullptr)
        CallControlClick(container);
}

void TcxRichInnerEdit::DblClick()
{
    TcxObjectLinkGuard self(this);
    TRichEdit::DblClick();
    if (TcxContainer* container = self.Alive() ? Container() : nullptr)
        CallControlDblClick(container);
}

void TcxRichInnerEdit::DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept)
{
    // TRichEdit is not called: the container alone decides whether to accept. Without one, accept
    // stays as the caller set it.
    if (TcxContainer* container = Container())
        CallControlDragOver(container, source, x + GetLeft(), y + GetTop(), state, accept);
}

void TcxRichInnerEdit::DragDrop(TObject* source, Integer x, Integer y)
{
    // The drop goes to the container as well; an edit without one ignores it.
    if (TcxContainer* container = Container())
        container->DragDrop(source, x + GetLeft(), y + GetTop());
}

template <> void ClassDescription<TcxRichInnerEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxRichInnerEdit)
