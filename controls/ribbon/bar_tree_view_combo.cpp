/*
 * Implements a bar combo whose drop-down is a tree view, plus a modal dialog showing a copy of
 * that tree. The combo owns the drop-down tree for its whole life, and the tree holds the nodes,
 * images and size that the combo publishes. Moving through the drop-down tree changes just the
 * text being edited; ChooseSelection closes it and commits through SelectNode, which sets the text
 * and repaints the controls. Text set directly goes the other way and looks up its node. The
 * selected node therefore belongs to the drop-down tree, and the dialog hands back text instead of
 * a node.
 */
#include "controls/ribbon/bar_tree_view_combo.h"

#include "controls/bars/bar_combo_list.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/foundation/dropdown_frame.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/bar_drop_down_painter.h"
#include "controls/ribbon/bar_extra_glyphs.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/canvas.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/image_list.h"
#include "platform/forms/std_buttons.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/numbers.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <utility>

namespace
{
// In pixels, for width and height alike; the size setters and the window's own resizing both keep
// to it.
constexpr Integer kMinDropDownSize = 100;
}  // namespace

// Sizes a control by its client area: the frame is the difference between bounds and client, and
// it is added to the wanted size. With bounds 150 wide and a client of 146, asking for 200 gives
// 200 + 150 - 146 = 204.
void SetControlClientSize(TWinControl* control, Integer width, Integer height)
{
    const TRect bounds = control->GetBoundsRect();
    const TRect client = control->GetClientRect();
    control->SetBounds(bounds.Left, bounds.Top, width + bounds.Width() - client.Width(),
                       height + bounds.Height() - client.Height());
}

// --- The tree view ------------------------------------------------------------------------------

namespace {
// A tree's event that runs the combo's handler of the same event, when it has one.
template <typename Event> Event TreeComboEvent(TdxBarTreeViewCombo* combo, Event TdxBarTreeViewCombo::*event)
{
    // The handler is looked up when the event fires, so one assigned to the combo after the tree
    // was made still runs. The lambda keeps a plain pointer, so the tree must not outlive the
    // combo.
    return Event([combo, event](auto&&... args) {
        if (combo->*event)
            (combo->*event)(std::forward<decltype(args)>(args)...);
    });
}
} // namespace

TdxBarTreeView::TdxBarTreeView(TComponent* owner, TdxBarTreeViewCombo* combo, bool isPopup)
    : TCustomTreeView(owner), FCombo(combo), FIsPopup(isPopup)
{
    // Hidden until ShowAt shows the drop-down's window or the dialog makes its copy visible.
    SetVisible(false);
    SetReadOnly(true);
    // The same 150 by 200 that the combo's description declares as the defaults of DropDownWidth
    // and DropDownHeight; change them together.
    SetBounds(0, 0, 150, 200);
    using C = TdxBarTreeViewCombo;
    OnChanging = TreeComboEvent(combo, &C::OnChanging);
    OnExpanding = TreeComboEvent(combo, &C::OnExpanding);
    OnExpanded = TreeComboEvent(combo, &C::OnExpanded);
    OnCollapsing = TreeComboEvent(combo, &C::OnCollapsing);
    OnCollapsed = TreeComboEvent(combo, &C::OnCollapsed);
    OnCompare = TreeComboEvent(combo, &C::OnCompare);
    OnGetImageIndex = TreeComboEvent(combo, &C::OnGetImageIndex);
    OnGetSelectedIndex = TreeComboEvent(combo, &C::OnGetSelectedIndex);
}

TdxBarTreeView::~TdxBarTreeView()
{
    // The handle is tested first because Handle() could otherwise create a window just to compare
    // it.
    if (HandleAllocated() && GetCapture() == Handle())
        ReleaseCapture();
}

// Goes through the nodes in tree order and ignores case. Where several nodes share a text the
// first one wins, and a text without a node gives null.
TTreeNode* TdxBarTreeView::FindNode(const AnsiString& text) const
{
    for (TTreeNode* node = GetItems()->GetFirstNode(); node != nullptr; node = node->GetNext())
        if (AnsiCompareText(node->GetText(), text) == 0)
            return node;
    return nullptr;
}


// The drop-down and the dialog's tree take their painters from different places. Either way the
// result may be null for callers to check.
TdxBarPainter* TdxBarTreeView::GetPainter() const
{
    if (FIsPopup)
        return DropDownPainter(FCombo);
    TdxBarManager* manager = FCombo->GetBarManager();
    return manager != nullptr ? manager->GetPainter() : nullptr;
}

void TdxBarTreeView::CreateParams(TCreateParams& params)
{
    TCustomTreeView::CreateParams(params);
    // The combo carries client sizes between its drop-down and its dialog's tree; a horizontal bar
    // that comes and goes with the expanded rows would change them. Cut labels show in tips.
    params.Style |= TVS_NOHSCROLL;
    if (!FIsPopup)
        return;
    // A top-level tool window above everything, owned by the manager's form so that the tree's
    // notifications come back to it through that window.
    params.Style &= ~(WS_CHILD | WS_BORDER);
    // WS_CHILD had to go first, as a window cannot be both a child and a popup.
    params.Style |= WS_POPUP;
    params.ExStyle &= ~WS_EX_CLIENTEDGE;
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WindowClass.style |= CS_SAVEBITS;
    TdxBarManager* manager = FCombo->GetBarManager();
    TWinControl* owner = manager != nullptr ? manager->GetOwnerControl() : nullptr;
    // For a popup window the parent handle names its owner. Without a manager or an owner control
    // the window simply has none.
    params.WndParent = owner != nullptr ? owner->GetHandle() : nullptr;
}

void TdxBarTreeView::CreateWnd()
{
    TCustomTreeView::CreateWnd();
    // Drawn as focused while the keyboard stays in the combo's editor.
    if (FIsPopup)
        CallWindowProc(DefWndProc(), Handle(), WM_SETFOCUS, 0, 0);
}

// SetBounds keeps the control's own idea of its place, while SetWindowPos raises and shows the
// window without activating it, so the keyboard stays in the editor. SWP_FRAMECHANGED forces a new
// WM_NCCALCSIZE, which settles the grip corner for this position.
void TdxBarTreeView::ShowAt(const TRect& r)
{
    HandleNeeded();
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    SetWindowPos(Handle(), HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
}

// Makes the tree receive the release of a press that began elsewhere. WndProc swallows that one
// WM_LBUTTONUP while FPressTaken is set.
void TdxBarTreeView::TakePress()
{
    FPressTaken = true;
    SetCapture(Handle());
}

// Drops a taken press, the capture and the close button's state along with the window, so that the
// next opening does not start in the middle of a click.
void TdxBarTreeView::Hide()
{
    if (!HandleAllocated())
        return;
    FPressTaken = false;
    if (GetCapture() == Handle())
        ReleaseCapture();
    FCloseTracking = FCloseHot = false;
    ShowWindow(Handle(), SW_HIDE);
}

// Commits the tree's selection if the combo allows that node; otherwise the drop-down or dialog
// stays open. Enter, a click and a double click all end here.
void TdxBarTreeView::ChooseSelection()
{
    TTreeNode* node = GetSelected();
    if (!FCombo->CanSelectNode(node))
        return;
    if (!FIsPopup) {
        // The dialog's nodes are copies, so the text alone is passed on and SetText finds the
        // matching node in the drop-down tree. The modal result then ends ShowModal.
        FCombo->SetText(node->GetText());
        if (FDialog != nullptr)
            FDialog->SetModalResult(mrOk);
        return;
    }
    // Closing can run handlers that destroy the combo, and this tree with it. After the close
    // nothing is touched until the guard confirms that the combo still exists.
    TcxObjectLinkGuard comboAlive(FCombo);
    TCustomdxBarComboControl* control = DroppedDownComboControl(FCombo);
    CloseComboDropDown(control, control != nullptr ? control->GetBarControl() : nullptr, FCombo, true);
    if (comboAlive.Alive())
        FCombo->SelectNode(node);
}

// True on a node's icon, label or state icon. The expand button and the indent do not count, so
// opening a branch with the mouse chooses nothing.
bool TdxBarTreeView::OnItem(Integer x, Integer y) const
{
    const THitTests hit = GetHitTestInfoAt(x, y);
    return hit.Contains(htOnItem) || hit.Contains(htOnIcon) || hit.Contains(htOnLabel) ||
           hit.Contains(htOnStateIcon);
}

// Both trees report the change, but just the drop-down previews the node's text in the editor, and
// that only while the combo is being edited. The combo's selected node stays as it was until
// SelectNode.
void TdxBarTreeView::Change(TTreeNode* node)
{
    TCustomTreeView::Change(node);
    if (FCombo->OnTreeViewChange)
        FCombo->OnTreeViewChange(this, node);
    if (FIsPopup && node != nullptr && FCombo->GetEditingControl() != nullptr)
        FCombo->SetCurText(node->GetText());
}

// Forgets the selected node before it is freed, so the combo never holds a dangling pointer. The
// combo's text is left as it is. The dialog's nodes are never the selected node, hence the test
// for the popup.
void TdxBarTreeView::Delete(TTreeNode* node)
{
    if (FIsPopup && node == FCombo->FSelectedNode)
        FCombo->FSelectedNode = nullptr;
    TCustomTreeView::Delete(node);
}

void TdxBarTreeView::KeyDown(Word& key, TShiftState shift)
{
    // The key goes by reference, so the inherited handling comes first and may clear it; a cleared
    // Enter chooses nothing.
    TCustomTreeView::KeyDown(key, shift);
    if (key == VK_RETURN)
        ChooseSelection();
}

void TdxBarTreeView::DblClick()
{
    TCustomTreeView::DblClick();
    if (!FCombo->GetChooseByDblClick() || !HandleAllocated())
        return;
    // A double click brings no coordinates, so the cursor is read and converted to the tree's
    // client area.
    POINT p{};
    GetCursorPos(&p);
    ::ScreenToClient(Handle(), &p);
    if (OnItem(p.X, p.Y))
        ChooseSelection();
}

// The single-click way of choosing, used when ChooseByDblClick is off. DblClick covers the other
// setting, so one click never commits in both.
void TdxBarTreeView::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TCustomTreeView::MouseUp(button, shift, x, y);
    if (button == mbLeft && !FCombo->GetChooseByDblClick() && OnItem(x, y))
        ChooseSelection();
}

void TdxBarTreeView::RepaintFrame()
{
    // A region value of 1 asks for the whole frame; the message comes back through WndProc to
    // PaintFrame.
    if (HandleAllocated())
        SendMessage(Handle(), WM_NCPAINT, 1, 0);
}

void TdxBarTreeView::PaintFrame()
{
    TdxBarPainter* painter = GetPainter();
    if (painter == nullptr)
        return;
    HDC dc = GetWindowDC(Handle());
    // The grip and close rectangles handed over here are the ones that NCHitTest and the mouse
    // tracking compare with screen points, so they are in screen coordinates.
    painter->DrawDropDownWindowFrame(dc, Handle(), FCombo->GetAllowResizing(), FGripCorner, FGripRect, FCloseRect,
                                     FCloseHot, FCloseTracking);
    ReleaseDC(Handle(), dc);
}

// Repaints the frame on a real change alone, since hit tests arrive with each movement of the
// mouse.
void TdxBarTreeView::SetCloseHot(bool value)
{
    if (FCloseHot == value)
        return;
    FCloseHot = value;
    RepaintFrame();
}

// Reserves the drop-down's own frame: one pixel on each side and, when resizing is allowed, a
// strip for the grip. With a strip of 12, a window of (0, 0, 150, 200) gets the client (1, 1, 149,
// 187) for corner 2 or above, and (1, 13, 149, 199) for a lower corner.
void TdxBarTreeView::NCCalcSize(TMessage& message)
{
    // Both forms of WM_NCCALCSIZE begin with the window rectangle, so this cast fits whichever one
    // arrives.
    auto* r = reinterpret_cast<TRect*>(message.LParam);
    if (r == nullptr)
        return;
    // The corner away from the item the tree hangs from; the painter decides it from the two
    // rectangles, and the grip strip lies along that corner's edge.
    TRect probe = *r;
    int corner = 0;
    if (TdxBarPainter* painter = GetPainter())
        painter->CalcDropDownWindowRect(Handle(), probe, FCombo->GetAllowResizing(), FCombo, corner);
    FGripCorner = corner;
    InflateRect(*r, -1, -1);
    if (FCombo->GetAllowResizing()) {
        if (corner >= 2)
            r->Bottom -= GetDropDownNCHeight();
        else
            r->Top += GetDropDownNCHeight();
    }
}

// Lets the system resize the window by answering with a sizing code over the grip, and keeps the
// close button's hot state current.
void TdxBarTreeView::NCHitTest(TMessage& message)
{
    // The casts to short keep the sign: on a monitor left of the primary one, a low word of 0xFFF6
    // means x = -10, not 65526.
    const TPoint p{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
    if (FCombo->GetAllowResizing() && PtInRect(FGripRect, p)) {
        message.Result = GripCornerToHitTest(TcxGripCorner(FGripCorner));
        return;
    }
    const HWND capture = GetCapture();
    // While another window or an ordinary press holds the capture the button does not light up;
    // its own tracking is the exception.
    const bool hot = IsWindowVisible(Handle()) && (capture == nullptr || FCloseTracking) && PtInRect(FCloseRect, p);
    SetCloseHot(hot);
    if (hot) {
        // A border code makes the next press arrive as WM_NCLBUTTONDOWN, where the close button's
        // tracking starts.
        message.Result = HTBORDER;
        return;
    }
    TCustomTreeView::WndProc(message);
}

// The dialog's tree is an ordinary child control and goes straight to the inherited handling. The
// rest gives the drop-down its own frame, close button and mouse rules.
void TdxBarTreeView::WndProc(TMessage& message)
{
    if (!FIsPopup) {
        TCustomTreeView::WndProc(message);
        return;
    }
    switch (message.Msg) {
    case WM_NCCALCSIZE:
        NCCalcSize(message);
        message.Result = 0;
        return;
    case WM_NCPAINT:
        // The inherited handling is left out, so the system does not draw its frame over this one.
        PaintFrame();
        return;
    case WM_NCHITTEST:
        NCHitTest(message);
        return;
    case WM_NCLBUTTONDOWN:
        if (FCloseHot) {
            FCloseTracking = true;
            // With the capture, moves and the release reach this window as client messages even
            // when the pointer is outside it.
            SetCapture(Handle());
            RepaintFrame();
            return;
        }
        break;
    case WM_MOUSEMOVE:
        if (FCloseTracking) {
            // Client coordinates are turned into screen ones, because FCloseRect is in screen
            // coordinates. Leaving the button during the press cools it, and returning heats it
            // again.
            POINT p{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
            ::ClientToScreen(Handle(), &p);
            SetCloseHot(PtInRect(FCloseRect, TPoint{p.X, p.Y}));
            return;
        }
        break;
    case WM_LBUTTONUP:
        // The release of the press that opened the drop-down ends here, before the inherited code
        // could turn it into a click on a node.
        if (FPressTaken) {
            FPressTaken = false;
            ReleaseCapture();
            return;
        }
        if (FCloseTracking) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. With tracking
            // still set, that case would reset FCloseHot and the button would not close anything.
            FCloseTracking = false;
            ReleaseCapture();
            if (FCloseHot) {
                FCloseHot = false;
                TCustomdxBarComboControl* control = DroppedDownComboControl(FCombo);
                // Closes without choosing: the last argument is false here and true in
                // ChooseSelection, and SelectNode is not called.
                CloseComboDropDown(control, control != nullptr ? control->GetBarControl() : nullptr, FCombo, false);
            } else {
                RepaintFrame();
            }
            return;
        }
        break;
    // The capture went elsewhere, perhaps in the middle of a press, so both kinds of pending press
    // are dropped and the button does nothing.
    case WM_CAPTURECHANGED:
        FPressTaken = false;
        if (FCloseTracking) {
            FCloseTracking = false;
            FCloseHot = false;
            RepaintFrame();
        }
        break;
    case CM_MOUSELEAVE:
        if (FCloseHot && !FCloseTracking) {
            FCloseHot = false;
            RepaintFrame();
        }
        break;
    case WM_GETMINMAXINFO: {
        // The inherited handling fills in its limits first; the minimum is then put over them.
        TCustomTreeView::WndProc(message);
        if (auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam)) {
            info->ptMinTrackSize.X = kMinDropDownSize;
            info->ptMinTrackSize.Y = kMinDropDownSize;
        }
        return;
    }
    case WM_MOUSEACTIVATE:
        // A click in the drop-down must not take activation from the form whose editor has the
        // keyboard.
        message.Result = MA_NOACTIVATE;
        return;
    case TVM_SETIMAGELIST:
        TCustomTreeView::WndProc(message);
        // Images count in the height and the drawing of the combo's controls, so their bars are
        // repainted.
        FCombo->UpdateBars();
        return;
    case TVM_SETITEM: {
        // The item is changed first, so that NodeChanged reads the new text. Changes made while
        // the window is being recreated or the tree destroyed are not edits of the selected node
        // and are passed over.
        TCustomTreeView::WndProc(message);
        const auto* item = reinterpret_cast<const TVITEM*>(message.LParam);
        TTreeNode* selected = FCombo->FSelectedNode;
        if (item != nullptr && selected != nullptr && !IsRecreating() && selected->GetItemId() == item->hItem &&
            !ComponentState().Contains(csDestroying))
            FCombo->NodeChanged();
        return;
    }
    default:
        break;
    }
    TCustomTreeView::WndProc(message);
}

template <>
void ClassDescription<TdxBarTreeView>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxBarTreeView)

// --- The item -----------------------------------------------------------------------------------

TdxBarTreeViewCombo::TdxBarTreeViewCombo(TComponent* owner) : TCustomdxBarCombo(owner)
{
    LoadExtraGlyph(*GetGlyph(), ExtraGlyphName(TdxBarExtraGlyph::TreeViewCombo));
    FShowEditor = false;
    // The tree gets no component owner, as the unique_ptr alone frees it.
    FTreeView = std::make_unique<TdxBarTreeView>(nullptr, this, true);
}

TdxBarTreeViewCombo::~TdxBarTreeViewCombo()
{
    // The tree is destroyed in the body, while the combo's members still exist: its nodes' Delete
    // reads FSelectedNode and its events go through the combo's handlers.
    FSelectedNode = nullptr;
    FTreeView.reset();
}

// Commits a node of the drop-down tree; null clears the text. Choosing the current node again
// raises no change.
void TdxBarTreeViewCombo::SelectNode(TTreeNode* node)
{
    if (node == FSelectedNode)
        return;
    FSelectedNode = node;
    NodeChanged();
}

void TdxBarTreeViewCombo::NodeChanged()
{
    // Keeps SetText from looking the node up by its text. With two nodes called "Other", choosing
    // the second would otherwise end with the first one selected.
    FUpdatingText = true;
    const AnsiString text = FSelectedNode != nullptr ? FSelectedNode->GetText() : AnsiString();
    if (text != GetText())
        SetText(text);
    else
        Change();
    FUpdatingText = false;
    // The image may differ even where the text does not.
    NotifyControls(&TdxBarItemControl::Repaint);
}

void TdxBarTreeViewCombo::SetText(const AnsiString& value)
{
    if (value == GetText())
        return;
    // The nodes may not have been read yet, so the text waits in FLoadedText until Loaded.
    if (IsLoading()) {
        FLoadedText = value;
        return;
    }
    // A text that matches no node is still accepted and leaves the combo without a selected node.
    if (!FUpdatingText)
        FSelectedNode = FTreeView->FindNode(value);
    TCustomdxBarCombo::SetText(value);
}

void TdxBarTreeViewCombo::DefineProperties(TFiler& filer)
{
    TCustomdxBarCombo::DefineProperties(filer);
    TdxBarTreeView* view = FTreeView.get();
    // The nodes live in the drop-down tree, so it reads and writes them itself; nothing is written
    // when it has none.
    filer.DefineBinaryProperty(
        "Items.Data", [view](TStream& stream) { view->ReadNodesData(stream); },
        [view](TStream& stream) { view->WriteNodesData(stream); }, view->HasNodesData());
}

void TdxBarTreeViewCombo::Loaded()
{
    TCustomdxBarCombo::Loaded();
    // Loading is over after the inherited call, so this time SetText looks up the node among those
    // read from the stream.
    SetText(FLoadedText);
}

void TdxBarTreeViewCombo::SetShowImageInEdit(bool value)
{
    if (FShowImageInEdit == value)
        return;
    FShowImageInEdit = value;
    if (GetImages() != nullptr || GetStateImages() != nullptr)
        UpdateBars();
}

void TdxBarTreeViewCombo::SetDropDownWidth(Integer value)
{
    // Smaller values are raised: 60 becomes 100.
    FTreeView->SetWidth(std::max(value, kMinDropDownSize));
}

void TdxBarTreeViewCombo::SetDropDownHeight(Integer value)
{
    FTreeView->SetHeight(std::max(value, kMinDropDownSize));
}

bool TdxBarTreeViewCombo::ShowsImages() const
{
    return FShowImageInEdit && (GetImages() != nullptr || GetStateImages() != nullptr);
}

// Repaints the bars that show this item. Links without a control, or whose bar is no longer live,
// are skipped.
void TdxBarTreeViewCombo::UpdateBars()
{
    for (Integer i = 0; i < GetLinkCount(); ++i)
        if (TdxBarItemControl* control = GetLinkControl(GetLink(i)))
            if (TCustomdxBarControl* bar = control->GetBarControl(); bar != nullptr && IsLiveBarControl(bar))
                bar->RepaintBar();
}

// A node is allowed unless OnCanSelectNode refuses it, and null is refused without asking.
// ChooseSelection asks this; SelectNode and SetText do not.
bool TdxBarTreeViewCombo::CanSelectNode(TTreeNode* node)
{
    if (node == nullptr)
        return false;
    bool canSelect = true;
    if (OnCanSelectNode)
        OnCanSelectNode(this, node, canSelect);
    return canSelect;
}

// Prepares the tree before showing it: font, handle, expansion and selection come first, then the
// inherited opening, and last the window at the bounds the control works out from the tree's size.
void TdxBarTreeViewCombo::DropDown(int x, int y)
{
    if (FDroppedDown)
        return;
    // The program's own window replaces the kind's.
    if (OnGetDropDownWindow) {
        TCustomdxBarCombo::DropDown(x, y);
        return;
    }
    TCustomdxBarComboControl* control = DroppedDownComboControl(this);
    TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
    if (bar == nullptr || !bar->HandleAllocated())
        return;
    TdxBarTreeView* tree = FTreeView.get();
    tree->GetFont()->Assign(bar->GetFont());
    tree->HandleNeeded();
    if (FFullExpand)
        tree->FullExpand();
    // Text typed but not yet committed moves the selection to its node, so the tree opens where
    // the user is. If no node matches, the selection stays.
    const AnsiString editText = GetCurText();
    if (editText != GetText())
        if (TTreeNode* node = tree->FindNode(editText))
            tree->SetSelected(node);
    if (tree->GetSelected() == nullptr) {
        // With nothing selected the tree is scrolled to its start without selecting a node, which
        // would alter the edited text.
        if (TTreeNode* first = tree->GetItems()->GetFirstNode())
            first->MakeVisible();
    } else {
        tree->GetSelected()->MakeVisible();
    }
    TCustomdxBarCombo::DropDown(x, y);
    const TRect r = control->DropDownBounds(x, y, {tree->GetWidth(), tree->GetHeight()});
    tree->ShowAt(r);
    // The press that opened the tree is the tree's now: its release does not reach the bar
    // (which would close its menus, and the tree with them) and chooses nothing.
    if ((GetKeyState(VK_LBUTTON) & 0x8000) != 0)
        tree->TakePress();
}

void TdxBarTreeViewCombo::CloseUp()
{
    if (!FDroppedDown)
        return;
    // A window supplied by the program was opened by the inherited code alone, so the tree has
    // nothing to hide.
    if (ShowsSuppliedWindow()) {
        TCustomdxBarCombo::CloseUp();
        return;
    }
    FTreeView->Hide();
    TCustomdxBarCombo::CloseUp();
}

// Names the keys that belong to the tree while it is open; others, letters among them, are left to
// the editor. The keypad's plus, minus and asterisk expand and collapse branches in a tree view.
bool TdxBarTreeViewCombo::IsKeyForDropDownWindow(Word key, TShiftState shift)
{
    if (shift.Contains(ssAlt))
        return false;
    switch (key) {
    case VK_RETURN:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_MULTIPLY:
        return true;
    default:
        return false;
    }
}

void TdxBarTreeViewCombo::Click()
{
    TCustomdxBarCombo::Click();
    // A program's OnClick replaces the dialog, and a read-only combo does not offer a choice.
    if (!OnClick && !FReadOnly)
        ShowSelectDialog();
}

// Puts the tree on the left and the two buttons in a column on its right, scaled by the font. For
// characters of 6 by 13 and a tree of 150 by 200, buttons are 72 by 22 (65 / 3 rounded) and the
// gap is 5. OK is then (160, 5, 232, 27), Cancel starts at 32, and the client is 237 by 210.
TdxBarTreeViewCombo::DialogLayout TdxBarTreeViewCombo::CalcDialogLayout(int charWidth, int charHeight,
                                                                          int treeWidth, int treeHeight)
{
    DialogLayout l;
    l.ButtonWidth = 12 * charWidth;
    l.ButtonHeight = MulDiv(charHeight, 5, 3);
    l.Gap = l.ButtonHeight / 4;
    const int f = l.Gap;
    l.Tree = {f, f, f + treeWidth, f + treeHeight};
    l.OkButton = {l.Tree.Right + f, f, l.Tree.Right + f + l.ButtonWidth, f + l.ButtonHeight};
    l.CancelButton = {l.OkButton.Left, l.OkButton.Bottom + f, l.OkButton.Right, l.OkButton.Bottom + f + l.ButtonHeight};
    l.ClientWidth = treeWidth + l.ButtonWidth + 3 * f;
    l.ClientHeight = treeHeight + 2 * f;
    return l;
}

// The reverse of CalcDialogLayout: finds the tree size that fills a given client area. In the
// example there, 237 - 72 - 15 gives back 150 and 210 - 10 gives 200.
TdxBarTreeViewCombo::DialogLayout TdxBarTreeViewCombo::LayoutForClient(int charWidth, int charHeight,
                                                                         int clientWidth, int clientHeight)
{
    // Button size and gap depend on the font alone, so a layout for an empty tree is enough to get
    // them.
    DialogLayout l = CalcDialogLayout(charWidth, charHeight, 0, 0);
    const int f = l.Gap;
    return CalcDialogLayout(charWidth, charHeight, clientWidth - l.ButtonWidth - 3 * f, clientHeight - 2 * f);
}

// Lets the user choose from a copy of the tree in a modal form. Returns true when it ended with
// mrOk, even if no node was selected and the text stayed the same.
bool TdxBarTreeViewCombo::ShowSelectDialog()
{
    auto form = std::make_unique<TCustomForm>(nullptr);
    if (FAllowResizing) {
        form->SetBorderStyle(bsSizeable);
        form->SetBorderIcons({});
    } else {
        form->SetBorderStyle(bsDialog);
    }
    form->SetCaption("Select item");
    if (TdxBarManager* manager = GetBarManager())
        form->GetFont()->Assign(manager->GetFont());
    // The form owns the tree and the buttons and frees them when it goes out of scope.
    auto* tree = new TdxBarTreeView(form.get(), this, false);
    // Gives ChooseSelection the form to end when a node is chosen in the tree itself.
    tree->FDialog = form.get();
    tree->SetParent(form.get());
    tree->SetVisible(true);
    TdxBarTreeView* source = FTreeView.get();
    // The source tree may never have been dropped down; its window must exist before its nodes and
    // client size are read.
    source->HandleNeeded();
    tree->SetImages(source->GetImages());
    tree->SetIndent(source->GetIndent());
    tree->GetItems()->Assign(*source->GetItems());
    tree->SetShowButtons(source->GetShowButtons());
    tree->SetShowLines(source->GetShowLines());
    tree->SetShowRoot(source->GetShowRoot());
    tree->SetSortType(source->GetSortType());
    tree->SetStateImages(source->GetStateImages());
    auto* ok = new TButton(form.get());
    ok->SetParent(form.get());
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = new TButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);

    TCanvas* canvas = form->GetCanvas();
    canvas->GetFont()->Assign(form->GetFont());
    const int charWidth = canvas->TextWidth("0"), charHeight = canvas->TextHeight("0");
    // The drop-down's client size is carried over, as the two trees have different frames. The
    // layout below then uses the full size that results.
    SetControlClientSize(tree, source->GetClientWidth(), source->GetClientHeight());
    const DialogLayout l = CalcDialogLayout(charWidth, charHeight, tree->GetWidth(), tree->GetHeight());
    tree->SetBounds(l.Tree.Left, l.Tree.Top, tree->GetWidth(), tree->GetHeight());
    ok->SetBoundsRect(l.OkButton);
    cancel->SetBoundsRect(l.CancelButton);
    SetControlClientSize(form.get(), l.ClientWidth, l.ClientHeight);
    // Set after the first sizing, so that it answers just to the user's resizing. It refers to
    // this method's local variables and is taken off again before they go.
    form->OnResize = TNotifyEvent([&, charWidth, charHeight](TObject*) {
        const DialogLayout r =
            LayoutForClient(charWidth, charHeight, form->GetClientWidth(), form->GetClientHeight());
        tree->SetBoundsRect(r.Tree);
        ok->SetBoundsRect(r.OkButton);
        cancel->SetBoundsRect(r.CancelButton);
    });
    form->SetPosition(poScreenCenter);

    if (FFullExpand)
        tree->FullExpand();
    // The combo's selected node belongs to the other tree, so its counterpart here is found by
    // text.
    if (TTreeNode* node = tree->FindNode(GetText()))
        tree->SetSelected(node);
    else if (TTreeNode* first = tree->GetItems()->GetFirstNode())
        first->MakeVisible();
    form->SetActiveControl(tree);

    // These pointers are valid only while the dialog runs and are cleared right after it.
    DialogForm = form.get();
    DialogTreeView = tree;
    DialogOKButton = ok;
    DialogCancelButton = cancel;
    const bool chosen = form->ShowModal() == mrOk;
    TTreeNode* selected = tree->GetSelected();
    // This serves the OK button. After a choice in the tree the text is already set, and SetText
    // returns at once.
    if (chosen && selected != nullptr)
        SetText(selected->GetText());
    // The dialog's size carries to the next drop-down.
    SetControlClientSize(source, tree->GetClientWidth(), tree->GetClientHeight());
    form->OnResize = nullptr;
    DialogForm = nullptr;
    DialogTreeView = nullptr;
    DialogOKButton = DialogCancelButton = nullptr;
    return chosen;
}

// Draws the images and text of the value. While the control has the focus it shows the text being
// edited with the tree's current node, otherwise the combo's own text and selected node.
void TdxBarTreeViewCombo::DrawEditText(TdxBarItemControl* control, TCanvas* canvas, TRect r)
{
    auto* combo = dynamic_cast<TCustomdxBarComboControl*>(control);
    const bool editing = combo != nullptr && combo->GetFocused();
    const AnsiString text = editing ? combo->EditText() : GetText();
    canvas->FillRect(r);
    if (ShowsImages()) {
        TTreeNode* node = editing ? FTreeView->GetSelected() : FSelectedNode;
        r.Left += 1;
        TCustomImageList* states = GetStateImages();
        // An index outside the list draws nothing and takes no room, so the text moves left for
        // nodes without a state image.
        if (states != nullptr && node != nullptr && node->GetStateIndex() >= 0 &&
            node->GetStateIndex() < states->GetCount()) {
            states->Draw(canvas, r.Left, (r.Top + r.Bottom - states->GetHeight()) / 2, node->GetStateIndex());
            r.Left += states->GetWidth();
        }
        if (TCustomImageList* images = GetImages()) {
            // The image for the selected state is preferred, and the ordinary one stands in when
            // that index is negative.
            const Integer index = node == nullptr ? -1 : node->GetSelectedIndex() >= 0 ? node->GetSelectedIndex()
                                                                                        : node->GetImageIndex();
            if (index >= 0 && index < images->GetCount())
                images->Draw(canvas, r.Left, (r.Top + r.Bottom - images->GetHeight()) / 2, index);
            // This room is kept even when no image was drawn, so texts line up whether or not a
            // node has one.
            r.Left += images->GetWidth() + 3;
        }
    }
    TRect textRect{r.Left + 2, r.Top, r.Right - 2, r.Bottom};
    canvas->GetBrush()->SetStyle(bsClear);
    AnsiString shown = text;
    // DT_NOPREFIX shows an ampersand in a node's text as it is instead of underlining the next
    // letter.
    DrawText(canvas->GetHandle(), shown, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// The names stand in the order of the sort type's values, so their order matters.
const TEnumInfo TreeSortTypeInfo{{"stNone", "stData", "stText", "stBoth"}};

template <>
void ClassDescription<TdxBarTreeViewCombo>::Describe(TClassTables& t)
{
    using C = TdxBarTreeViewCombo;
    // The defaults have to agree with the state of a new combo, such as ShowEditor being false and
    // the tree measuring 150 by 200.
    t.Property("AllowResizing", &C::GetAllowResizing, &C::SetAllowResizing).Default(true);
    t.Property("ChooseByDblClick", &C::GetChooseByDblClick, &C::SetChooseByDblClick).Default(true);
    t.Property("DropDownHeight", &C::GetDropDownHeight, &C::SetDropDownHeight).Default(200);
    t.Property("DropDownWidth", &C::GetDropDownWidth, &C::SetDropDownWidth).Default(150);
    t.Property("FullExpand", &C::GetFullExpand, &C::SetFullExpand).Default(false);
    t.Property("ShowImageInEdit", &C::GetShowImageInEdit, &C::SetShowImageInEdit).Default(true);
    t.Field("ShowEditor", &C::FShowEditor).Default(false);
    t.Property("Images", &C::GetImages, &C::SetImages);
    t.Property("Indent", &C::GetIndent, &C::SetIndent).Default(19);
    t.Property("Items", &C::GetItems, &C::SetItems);
    t.Property("ShowButtons", &C::GetShowButtons, &C::SetShowButtons).Default(true);
    t.Property("ShowLines", &C::GetShowLines, &C::SetShowLines).Default(true);
    t.Property("ShowRoot", &C::GetShowRoot, &C::SetShowRoot).Default(true);
    t.Property("SortType", &C::GetSortType, &C::SetSortType, TreeSortTypeInfo).Default(stNone);
    t.Property("StateImages", &C::GetStateImages, &C::SetStateImages);
    t.Field("OnCanSelectNode", &C::OnCanSelectNode);
    t.Field("OnChanging", &C::OnChanging);
    t.Field("OnCollapsed", &C::OnCollapsed);
    t.Field("OnCollapsing", &C::OnCollapsing);
    t.Field("OnCompare", &C::OnCompare);
    t.Field("OnExpanded", &C::OnExpanded);
    t.Field("OnExpanding", &C::OnExpanding);
    t.Field("OnGetImageIndex", &C::OnGetImageIndex);
    t.Field("OnGetSelectedIndex", &C::OnGetSelectedIndex);
    t.Field("OnTreeViewChange", &C::OnTreeViewChange);
}
IMPLEMENT_CLASS(TdxBarTreeViewCombo)

// --- The control --------------------------------------------------------------------------------

TdxBarTreeViewCombo* TdxBarTreeViewComboControl::GetTreeViewCombo() const
{
    return dynamic_cast<TdxBarTreeViewCombo*>(GetItem());
}

// On a horizontal bar the control grows to hold the taller of the two image lists plus 6 pixels.
// Images of 24 raise a height of 22 to 30, while images of 16 leave it alone. Vertical bars and
// menus keep the inherited height.
int TdxBarTreeViewComboControl::GetHeight()
{
    int height = TCustomdxBarComboControl::GetHeight();
    TdxBarTreeViewCombo* item = GetTreeViewCombo();
    if (item != nullptr && item->ShowsImages() && !IsVertical() &&
        GetDrawParams()->Orientation != kBarOrientationMenu) {
        int images = 0;
        if (item->GetImages() != nullptr)
            images = item->GetImages()->GetHeight();
        if (item->GetStateImages() != nullptr)
            images = std::max(images, item->GetStateImages()->GetHeight());
        height = std::max(height, images + 6);
    }
    return height;
}

void TdxBarTreeViewComboControl::SetFocused(bool value)
{
    TCustomdxBarComboControl::SetFocused(value);
    TdxBarTreeViewCombo* item = GetTreeViewCombo();
    if (!value || item == nullptr)
        return;
    TdxBarTreeView* tree = item->GetTreeView();
    // Editing starts from the committed value: its node, or else the first node with its text. If
    // neither exists the tree's selection is cleared, so no node from an earlier edit remains.
    TTreeNode* node = item->GetSelectedNode() != nullptr ? item->GetSelectedNode() : tree->FindNode(item->GetText());
    tree->SetSelected(node);
}

void TdxBarTreeViewComboControl::DrawValueText(HDC dc, const TRect& r)
{
    TdxBarTreeViewCombo* item = GetTreeViewCombo();
    if (item == nullptr || !item->ShowsImages()) {
        TCustomdxBarComboControl::DrawValueText(dc, r);
        return;
    }
    TCanvas canvas;
    canvas.SetHandle(dc);
    if (TCustomdxBarControl* bar = GetBarControl())
        canvas.GetFont()->Assign(bar->GetFont());
    // The colors already set in the device context are carried over to the canvas. The font color
    // comes after Assign, which would overwrite it.
    canvas.GetFont()->SetColor(TColor(GetTextColor(dc)));
    canvas.GetBrush()->SetColor(TColor(GetBkColor(dc)));
    item->DrawEditText(this, &canvas, r);
    // The device context belongs to the caller, so it is detached before the canvas is destroyed.
    canvas.SetHandle(nullptr);
}

template <>
void ClassDescription<TdxBarTreeViewComboControl>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxBarTreeViewComboControl)
