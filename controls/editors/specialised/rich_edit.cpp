// The rich-text editor: the value as rich text source, the inner rich edit kept in step with the
// settings, scrolling, the standard context menu and the kind's registration.
#include "controls/editors/specialised/rich_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_font_match.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/edit_style.h"
#include "controls/editors/edit_view_info.h"
#include "controls/editors/specialised/ext_edit_strings.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_published.h"
#include "platform/forms/menus.h"
#include "platform/rtl/streams.h"
#include "platform/user/clipboard.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/rich_edit.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <climits>

namespace
{

// Keeps the editor's value in an inner rich edit and not in a copy: reading streams the document
// or takes its plain text, and writing passes the value to the inner editor while painting and
// change events are held back. A flag tells a null value from an empty document; writing a value
// sets it and a reported change clears it. Changed settings reach the inner editor before the memo
// base handles them. The inner editor is looked up anew at each use and may be absent, in which
// case most operations do nothing.
constexpr Integer kRichEditWidth = 185;
constexpr Integer kRichEditHeight = 89;
// Lies far from the command tags -1 to -7, so a separator is never taken for a command.
constexpr Integer kSeparatorTag = INT_MAX;

// The two constructors that use it differ only in the settings class; the inner editor and the
// view info stay the same.
TcxCustomEditKind RichEditKind(TClass propertiesClass)
{
    return {propertiesClass, ClassOf<TcxRichInnerEdit>(), nullptr, nullptr, nullptr,
            &CreateContainerViewInfoOf<TcxCustomRichEditViewInfo>};
}

// The standard menu's items in order: caption and the tag its click is told apart by.
struct StandardMenuItem
{
    std::string_view Caption;
    Integer Tag;
};
// The order is a contract with UpdateStandardPopupMenu, which enables items by position,
// separators included; the click handler goes by the tags. A new entry needs a matching place in
// the enabled array and a case in StandardMenuClick.
constexpr StandardMenuItem kStandardMenu[] = {
    {SRichEditMenuUndo, -1},  {SRichEditMenuRedo, -2},   {"-", kSeparatorTag},     {SRichEditMenuCut, -3},
    {SRichEditMenuCopy, -4},  {SRichEditMenuPaste, -5},  {SRichEditMenuDelete, -6}, {"-", kSeparatorTag},
    {SRichEditMenuSelectAll, -7},
};

}  // namespace

// Publishes nothing itself; the published properties are named by TcxRichEdit below.
template <> void ClassDescription<TcxCustomRichEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomRichEdit)

template <> void ClassDescription<TcxRichEdit>::Describe(TClassTables& t)
{
    // The Stored predicate decides whether the lines are written out with the form.
    t.Property("Lines", &TcxRichEdit::GetRichLines, &TcxRichEdit::SetRichLines).Stored(&TcxRichEdit::IsRichLinesStored);
    t.Property("Properties", &TcxRichEdit::GetProperties, &TcxRichEdit::SetProperties);
    PublishControlProperties(
        t,
        "PopupMenu Align Anchors Constraints DragCursor DragKind DragMode ParentShowHint "
        "ShowHint TabStop Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver "
        "OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseEnter "
        "OnMouseLeave OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown OnMouseWheelUp "
        "OnStartDock OnStartDrag",
        {{"TabStop", true}});
    PublishEditControlProperties(t, "ImeMode ImeName ParentColor ParentFont OnEditing");
}
IMPLEMENT_CLASS(TcxRichEdit)

TcxCustomRichEdit::TcxCustomRichEdit(TComponent* owner)
    : TcxCustomRichEdit(owner, RichEditKind(ClassOf<TcxCustomRichEditProperties>()))
{
}

// InitializeRichEdit runs while the object is still under construction, so virtual calls in it
// reach the versions of this class and not those of a derived one.
TcxCustomRichEdit::TcxCustomRichEdit(TComponent* owner, const TcxCustomEditKind& kind) : TcxCustomMemo(owner, kind)
{
    InitializeRichEdit();
}

// Brings a new editor to its starting state: event links, size, null value, then the settings.
void TcxCustomRichEdit::InitializeRichEdit()
{
    if (TcxRichInnerEdit* inner = GetRichInnerEdit()) {
        // The inner editor reports to this object, which passes the event on to the handlers kept
        // in the settings.
        inner->OnProtectChange = TRichEditProtectChange(this, &TcxCustomRichEdit::InnerProtectChange);
        inner->OnSaveClipboard = TRichEditSaveClipboard(this, &TcxCustomRichEdit::InnerSaveClipboard);
    }
    SetBounds(GetLeft(), GetTop(), kRichEditWidth, kRichEditHeight);
    // A new editor reads as Null, not as an empty string, until a value is set or a change is
    // reported.
    FIsNullEditValue = true;
    // Nothing has changed yet; the call pushes the initial settings into the inner editor.
    PropertiesChanged(GetProperties());
}

TcxCustomRichEdit::~TcxCustomRichEdit()
{
    // The menu is created without an owner, so it has to be freed here; its items are owned by the
    // menu. The field is cleared before the delete runs, so nothing can reach a half-destroyed
    // menu through it.
    delete std::exchange(FStandardPopupMenu, nullptr);
}

TcxCustomRichEditProperties* TcxCustomRichEdit::GetRichProperties() const
{
    // The cast is unchecked and relies on the settings class given in the editor kind.
    return static_cast<TcxCustomRichEditProperties*>(GetProperties());
}

TcxCustomRichEditProperties* TcxCustomRichEdit::GetActiveRichProperties()
{
    // The settings in force, which may be those of a repository item and not the editor's own.
    // Code that configures the inner editor reads these.
    return static_cast<TcxCustomRichEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

TcxRichInnerEdit* TcxCustomRichEdit::GetRichInnerEdit() const
{
    // Null both when there is no inner editor and when its control object is of another class, so
    // callers test the result.
    IcxCustomInnerEdit* inner = GetInnerEdit();
    return inner != nullptr ? dynamic_cast<TcxRichInnerEdit*>(inner->InnerControlObject()) : nullptr;
}

// These are the inner editor's own lines, not a copy: the caller must not free them, and gets null
// when there is no inner editor.
TStrings* TcxCustomRichEdit::GetRichLines() const
{
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    return inner != nullptr ? inner->GetRichLines() : nullptr;
}

// Copies the strings into the document. A null argument leaves the document as it is, and so does
// the editor's own list, which would otherwise be source and target at once.
void TcxCustomRichEdit::SetRichLines(TStrings* value)
{
    TStrings* lines = GetRichLines();
    if (lines != nullptr && value != nullptr && value != lines)
        lines->SetStrings(*value);
}

// --- Value -----------------------------------------------------------------------------------------

void TcxCustomRichEdit::GetEditValue(Variant& value)
{
    // Without the flag a null value would come back as an empty text, since the window shows the
    // same for both.
    if (FIsNullEditValue) {
        value = Null();
        return;
    }
    // The empty string only fills the parameter: PrepareEditValue ignores the display value and
    // reads the inner editor.
    PrepareEditValue(Variant(AnsiString()), value, InternalFocused());
}

void TcxCustomRichEdit::PrepareEditValue(const Variant&, Variant& editValue, bool)
{
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    if (inner == nullptr || IsInnerEditUnavailable()) {
        editValue = Null();
        return;
    }
    TcxCustomRichEditProperties* properties = GetActiveRichProperties();
    // Saving the lines yields the rich text source and needs the window, and a child window cannot
    // exist before its parent's. Until the parent has a handle, and in plain text mode, the bare
    // text is returned instead.
    if (!properties->IsPlainTextUsed() && GetParent() != nullptr && GetParent()->HandleAllocated()) {
        TStringStream document;
        inner->GetRichLines()->SaveToStream(&document);
        editValue = Variant(document.DataString());
        return;
    }
    editValue = Variant(inner->GetText());
}

// When the inner editor is missing or unavailable the value is dropped and the null flag keeps its
// state.
void TcxCustomRichEdit::InternalSetEditValue(const Variant& value, bool)
{
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    if (inner == nullptr || IsInnerEditUnavailable())
        return;
    LockChangeEvents(true);
    const bool hasWindow = inner->HandleAllocated();
    if (hasWindow)
        SendMessage(inner->GetHandle(), WM_SETREDRAW, 0, 0);
    // Runs on every way out, exceptions included, so painting and change events cannot stay
    // switched off. The handle is tested again because the window may have gone while the value
    // was set. Painting held back in the meantime is lost, hence the Invalidate.
    TcxEditScopeExit finish([this, inner, hasWindow] {
        if (hasWindow && inner->HandleAllocated()) {
            SendMessage(inner->GetHandle(), WM_SETREDRAW, 1, 0);
            inner->Invalidate();
        }
        LockChangeEvents(false);
    });
    if (hasWindow)
        SendMessage(inner->GetHandle(), WM_SETTEXT, 0, LPARAM(""));
    GetInnerEdit()->SetEditValue(value);
    // A value set from code does not count as an edit by the user.
    inner->SetModified(false);
    // Has to come after the value is set: a change reported on the way would clear the flag
    // through DataChange, and a null value would then read back as an empty text.
    FIsNullEditValue = VarIsNull(value);
}

// The flag is cleared before the base runs, so a handler called from there already reads the
// document and not Null.
void TcxCustomRichEdit::DataChange(TObject* sender)
{
    FIsNullEditValue = false;
    TcxCustomMemo::DataChange(sender);
    DoEditValueChanged();
}

// Takes effect only in a data-aware editor that is not in place; elsewhere the call leaves the
// text alone.
void TcxCustomRichEdit::ResetEditValue()
{
    if (!IsInplace() && IsDataAware())
        TcxCustomMemo::ResetEditValue();
}

// --- Settings --------------------------------------------------------------------------------------

bool TcxCustomRichEdit::IsStandaloneBound()
{
    return !IsInplace() && IsDataAware();
}

// The rich settings go to the inner editor first, so the memo base already works on an editor in
// the right mode. Without a usable inner editor only the base part runs.
void TcxCustomRichEdit::PropertiesChanged(TObject* sender)
{
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    if (inner == nullptr || IsInnerEditUnavailable()) {
        TcxCustomMemo::PropertiesChanged(sender);
        return;
    }
    TcxCustomRichEditProperties* properties = GetActiveRichProperties();
    inner->SetHideScrollBars(properties->GetHideScrollBars());
    inner->SetMemoMode(properties->GetMemoMode());
    inner->SetPlainText(properties->IsPlainTextUsed());
    inner->SetSelectionBar(properties->GetSelectionBar());
    // A standalone editor keeps its formatted document: the memo's value handed back to the
    // window would be the same document, its formatting lost on the way.
    const bool keepDocument = !IsStandaloneBound() && !IsInplace();
    // Works out to an editor that is neither in place nor data-aware. Standing alone but bound
    // gives false, as IsStandaloneBound is true; in place gives false through the second test.
    FInPropertiesChanged = keepDocument;
    // Declared before the base call, so the mark is taken back even if that call throws.
    TcxEditScopeExit clear([this] { FInPropertiesChanged = false; });
    TcxCustomMemo::PropertiesChanged(sender);
}

// In memo mode the memo's own rules apply. Otherwise the colour is set each time, but the font
// only when it differs from the style's font and text colour.
void TcxCustomRichEdit::SyncInnerEditLook()
{
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    if (inner == nullptr || GetActiveRichProperties()->GetMemoMode()) {
        TcxCustomMemo::SyncInnerEditLook();
        return;
    }
    inner->SetColor(GetEditViewInfo()->BackgroundColor);
    TFont* font = ActiveStyle()->GetFont();
    const TColor textColor = GetEditViewInfo()->TextColor;
    if (!SameFont(font, inner->GetFont(), textColor)) {
        inner->GetFont()->Assign(font);
        // The colour follows the Assign, which brings the style font's own colour with it.
        inner->GetFont()->SetColor(textColor);
    }
}

// The base goes first, since the repaint needs the window handles and does nothing without them.
void TcxCustomRichEdit::SetParent(TWinControl* parent)
{
    TcxCustomMemo::SetParent(parent);
    RepaintSizeGrip();
}

void TcxCustomRichEdit::RepaintSizeGrip()
{
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    if (!HandleAllocated() || inner == nullptr || !inner->HandleAllocated() || !HasScrollBars())
        return;
    // Sent directly to have the inner window paint its frame area, where its scroll bars and size
    // grip lie; the painted bars are brought up to date after it.
    SendMessage(inner->GetHandle(), WM_NCPAINT, 0, 0);
    UpdateInnerScrollBars(false);
}

void TcxCustomRichEdit::WndProc(TMessage& message)
{
    // The editor's own window is no rich edit, so the question goes to the inner one. Without an
    // inner window the answer is 0: nothing can be pasted.
    if (message.Msg == EM_CANPASTE) {
        TcxRichInnerEdit* inner = GetRichInnerEdit();
        message.Result = inner != nullptr && inner->HandleAllocated()
                             ? SendMessage(inner->GetHandle(), message.Msg, message.WParam, message.LParam)
                             : 0;
        return;
    }
    TcxCustomMemo::WndProc(message);
    // Comes after the base has handled the change of visibility.
    if (message.Msg == CM_VISIBLECHANGED)
        RepaintSizeGrip();
}

// --- Scrolling -------------------------------------------------------------------------------------

void TcxCustomRichEdit::Scroll(TScrollBarKind kind, TScrollCode code, Integer& position)
{
    // The position is both input and result: it arrives as the wanted place and leaves as the one
    // the window really reached, except after scEndScroll.
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    if (inner == nullptr || !inner->HandleAllocated())
        return;
    const HWND wnd = inner->GetHandle();
    const UINT message = kind == sbVertical ? WM_VSCROLL : WM_HSCROLL;
    const int bar = kind == sbVertical ? SB_VERT : SB_HORZ;
    if (code == scTrack || code == scPosition) {
        // The rich edit reads a dragged thumb from its own bar, which the painted one stands in
        // for: step by lines towards the painted thumb until it is reached or passed.
        Integer current = GetScrollPos(wnd, bar);
        // With the bar at 0, a wanted position of 40 and steps of 16, the bar goes to 16, 32 and
        // 48, where the loop ends; the caller then gets 48. A step that moves nothing also ends
        // it, so a position beyond the end of the text cannot loop forever.
        while (current != position) {
            const bool forward = current < position;
            // Calls the window's default procedure directly, past the inner control's own message
            // handling.
            CallWindowProc(inner->DefWndProc(), wnd, message, forward ? SB_LINEDOWN : SB_LINEUP, 0);
            const Integer moved = GetScrollPos(wnd, bar);
            if (moved == current || (forward ? moved >= position : moved <= position))
                break;
            current = moved;
        }
    } else {
        // Packs the message as Windows does, position in the high word and code in the low one:
        // position 3 with code 1 gives 0x30001.
        CallWindowProc(inner->DefWndProc(), wnd, message, WPARAM((position << 16) | Integer(code)), 0);
    }
    // The end of a scroll moves nothing, so position and painted bars stay as they are.
    if (code == scEndScroll)
        return;
    position = GetScrollPos(wnd, bar);
    UpdateInnerScrollBars(false);
}

// --- Keys and the clipboard ------------------------------------------------------------------------

bool TcxCustomRichEdit::IsNavigationKey(Word key, TShiftState shift)
{
    // The page keys, Home and End count with any modifier, the arrows only without Shift, Ctrl and
    // Alt: Ctrl+Home is a navigation key, Ctrl+Left is not.
    if (key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME)
        return true;
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    return arrow && !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
}

bool TcxCustomRichEdit::CanKeyDownModifyEdit(Word key, TShiftState shift)
{
    // A yes from the memo stands; the tests below can only add keys to it.
    if (TcxCustomMemo::CanKeyDownModifyEdit(key, shift) || key == VK_BACK)
        return true;
    // Shift+Delete cuts and Shift+Insert pastes, the older counterparts of Ctrl+X and Ctrl+V.
    if ((key == VK_DELETE || key == VK_INSERT) && shift.Contains(ssShift))
        return true;
    const bool clipboardKey = key == 'V' || (key == 'X' && shift.Contains(ssCtrl));
    return clipboardKey && CountClipboardFormats() > 0;
}

bool TcxCustomRichEdit::CanFocusOnClick()
{
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    // The capture shows that a mouse press is under way in the inner window; the editor then does
    // not take the focus for that click.
    const bool innerPressed = inner != nullptr && inner->HandleAllocated() && GetCapture() == inner->GetHandle();
    return TcxCustomMemo::CanFocusOnClick() && !innerPressed;
}

void TcxCustomRichEdit::CutToClipboard()
{
    if (TcxRichInnerEdit* inner = GetRichInnerEdit())
        inner->CutToClipboard();
}

void TcxCustomRichEdit::PasteFromClipboard()
{
    if (TcxRichInnerEdit* inner = GetRichInnerEdit())
        inner->PasteFromClipboard();
}

void TcxCustomRichEdit::ClearSelection()
{
    if (TcxRichInnerEdit* inner = GetRichInnerEdit())
        inner->ClearSelection();
}

void TcxCustomRichEdit::Undo()
{
    // Needs an existing window, as the undo history is kept there.
    if (TcxRichInnerEdit* inner = GetRichInnerEdit(); inner != nullptr && inner->HandleAllocated())
        SendMessage(inner->GetHandle(), EM_UNDO, 0, 0);
}

void TcxCustomRichEdit::Print(const AnsiString& caption)
{
    if (TcxRichInnerEdit* inner = GetRichInnerEdit())
        inner->Print(caption);
}

// --- The standard context menu ---------------------------------------------------------------------

TPopupMenu* TcxCustomRichEdit::GetStandardPopupMenu()
{
    // Built at the first request and kept until the editor is destroyed; only the enabled states
    // are renewed for each showing.
    if (FStandardPopupMenu != nullptr)
        return FStandardPopupMenu;
    FStandardPopupMenu = new TPopupMenu(nullptr);
    for (const StandardMenuItem& entry : kStandardMenu) {
        auto* item = new TMenuItem(FStandardPopupMenu);
        item->SetCaption(AnsiString(entry.Caption));
        item->SetTag(entry.Tag);
        // Separators get no handler.
        if (entry.Tag != kSeparatorTag)
            item->OnClick = TNotifyEvent(this, &TcxCustomRichEdit::StandardMenuClick);
        FStandardPopupMenu->GetItems()->Add(item);
    }
    return FStandardPopupMenu;
}

void TcxCustomRichEdit::UpdateStandardPopupMenu(TPopupMenu* menu)
{
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    if (menu == nullptr || inner == nullptr)
        return;
    // The read-only state is brought up to date before the window is asked what it can do.
    inner->SetReadOnly(RealReadOnly());
    const bool hasWindow = inner->HandleAllocated();
    const bool selected = hasWindow && inner->GetSelLength() > 0;
    const bool modifiable = selected && !RealReadOnly();
    // One entry for each menu position; the fixed true at positions 2 and 7 belongs to the
    // separators. With text selected in a read-only editor, Copy at 4 is enabled while Cut at 3
    // and Delete at 6 are not.
    const bool enabled[] = {
        hasWindow && SendMessage(inner->GetHandle(), EM_CANUNDO, 0, 0) != 0,
        inner->CanRedo(),
        true,
        modifiable,
        selected,
        hasWindow && SendMessage(inner->GetHandle(), EM_CANPASTE, 0, 0) != 0,
        modifiable,
        true,
        true,
    };
    TMenuItem* items = menu->GetItems();
    // Bounded by both counts, so a menu with items added or removed cannot run past either end.
    for (Integer i = 0; i < items->Count() && i < Integer(std::size(enabled)); ++i)
        items->Items(i)->SetEnabled(enabled[i]);
}

void TcxCustomRichEdit::StandardMenuClick(TObject* sender)
{
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (inner == nullptr || item == nullptr)
        return;
    // Goes by the tag alone, so captions can be translated freely. An unknown tag does nothing.
    switch (item->Tag()) {
    case -1: Undo(); break;
    case -2: inner->Redo(); break;
    case -3: CutToClipboard(); break;
    case -4: CopyToClipboard(); break;
    case -5: PasteFromClipboard(); break;
    case -6: ClearSelection(); break;
    case -7: inner->SelectAll(); break;
    default: break;
    }
}

bool TcxCustomRichEdit::DoShowPopupMenu(TComponent* menu, Integer x, Integer y)
{
    // A menu assigned to the editor takes precedence; the standard one only fills in when there is
    // none. Its states are refreshed just before showing, because the menu object is reused.
    if (menu != nullptr)
        return TcxCustomMemo::DoShowPopupMenu(menu, x, y);
    TPopupMenu* standard = GetStandardPopupMenu();
    UpdateStandardPopupMenu(standard);
    return TcxCustomMemo::DoShowPopupMenu(standard, x, y);
}

// --- Rich events -----------------------------------------------------------------------------------

void TcxCustomRichEdit::InnerProtectChange(TObject*, Integer startPos, Integer endPos, bool& allowChange)
{
    // The editor's own handler runs first, then that of the settings in force when a repository
    // item is attached. Both share allowChange, so the second sees the first one's answer and may
    // overrule it.
    if (GetRichProperties()->OnProtectChange)
        GetRichProperties()->OnProtectChange(this, startPos, endPos, allowChange);
    if (GetRepositoryItem() != nullptr && GetActiveRichProperties()->OnProtectChange)
        GetActiveRichProperties()->OnProtectChange(this, startPos, endPos, allowChange);
}

void TcxCustomRichEdit::InnerResizeRequest(TObject*, TRect rect)
{
    TcxRichInnerEdit* inner = GetRichInnerEdit();
    if (inner == nullptr)
        return;
    // From the inner window's coordinates to the editor's, grown by the editor's frame.
    OffsetRect(rect, -inner->GetLeft(), -inner->GetTop());
    rect.Right += GetWidth() - inner->GetWidth() - inner->GetLeft();
    rect.Bottom += GetHeight() - inner->GetHeight() - inner->GetTop();
    OffsetRect(rect, GetLeft(), GetTop());
    if (GetRichProperties()->OnResizeRequest)
        GetRichProperties()->OnResizeRequest(this, rect);
    if (GetRepositoryItem() != nullptr && GetActiveRichProperties()->OnResizeRequest)
        GetActiveRichProperties()->OnResizeRequest(this, rect);
}

void TcxCustomRichEdit::InnerSaveClipboard(TObject*, Integer numObjects, Integer numChars, bool& saveClipboard)
{
    // No handler is called once destruction has begun; saveClipboard then keeps the value it came
    // with.
    if (IsDestroying())
        return;
    if (GetRichProperties()->OnSaveClipboard)
        GetRichProperties()->OnSaveClipboard(this, numObjects, numChars, saveClipboard);
    if (GetRepositoryItem() != nullptr && GetActiveRichProperties()->OnSaveClipboard)
        GetActiveRichProperties()->OnSaveClipboard(this, numObjects, numChars, saveClipboard);
}

void TcxCustomRichEdit::InnerSelectionChange(TObject*)
{
    if (GetRichProperties()->OnSelectionChange)
        GetRichProperties()->OnSelectionChange(this);
    if (GetRepositoryItem() != nullptr && GetActiveRichProperties()->OnSelectionChange)
        GetActiveRichProperties()->OnSelectionChange(this);
}

// --- The published editor --------------------------------------------------------------------------

TcxRichEdit::TcxRichEdit(TComponent* owner) : TcxCustomRichEdit(owner, RichEditKind(ClassOf<TcxRichEditProperties>()))
{
}

TcxRichEditProperties* TcxRichEdit::GetProperties() const
{
    // Narrows the type for callers; the constructor's kind names TcxRichEditProperties, which the
    // unchecked cast relies on.
    return static_cast<TcxRichEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxRichEditProperties* TcxRichEdit::GetActiveProperties()
{
    return static_cast<TcxRichEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxRichEdit::SetProperties(TcxRichEditProperties* value)
{
    // Copies into the editor's existing settings object, so the caller keeps ownership of the one
    // passed in.
    GetProperties()->Assign(value);
}

void InitializeRichEditUnit()
{
    // Maps the published settings class to the kind's display text in the editor registry;
    // FinalizeRichEditUnit removes the entry by the same class.
    GetEditorKindRegistry().Register(ClassOf<TcxRichEditProperties>(), AnsiString(kRichEditKindText));
}

void FinalizeRichEditUnit()
{
    // The order matters: the kind is withdrawn first, and the hidden edits are freed before the
    // library their windows depend on.
    GetEditorKindRegistry().Unregister(ClassOf<TcxRichEditProperties>());
    FreeRichHiddenEdits();
    FreeRichEditLibrary();
}
