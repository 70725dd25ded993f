/*
 * Runs the tree view control: it owns each tree's items, answers the TVM_ messages and turns
 * mouse, keyboard and scroll input into selection, expansion, dragging and label editing.
 * TreeViewWindowProc looks up the window's Tree, then passes TVM_ messages to TreeMessage and
 * input to the handlers. Nodes owns the items by id, Roots and Children hold their order, and Rows
 * caches the shown ones from top to bottom. A change to the shown rows must be followed by
 * RowsChanged, which renews that cache, the scroll position and the bar. The parent hears of
 * events through synchronous WM_NOTIFY messages, so it may alter the tree before such a call
 * returns.
 */
#include "platform/user/tree_view_control.h"

#include "platform/rtl/collation.h"
#include "platform/user/control_parent.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/system_metrics.h"
#include "platform/user/tree_view_internal.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace tree_view
{

namespace
{
// One Tree for each window, from WM_NCCREATE to WM_NCDESTROY. The unique_ptr keeps a Tree at its
// address while other windows come and go in the map.
std::map<HWND, std::unique_ptr<Tree>>& Trees()
{
    static std::map<HWND, std::unique_ptr<Tree>> trees;
    return trees;
}
}  // namespace

// Read from the window each time, so a style changed later with SetWindowLong takes effect without
// any message to the tree.
DWORD Tree::Style() const
{
    return DWORD(GetWindowLong(Wnd, GWL_STYLE));
}

// Answers nullptr for a window that has no tree yet or has lost it.
Tree* Find(HWND wnd)
{
    auto it = Trees().find(wnd);
    return it == Trees().end() ? nullptr : it->second.get();
}

TRect Client(const Tree& tree)
{
    TRect r;
    GetClientRect(tree.Wnd, &r);
    return r;
}

// A positive ChildrenFlag promises children that are not inserted yet. Such an item can be
// expanded, and the parent can fill it while it handles TVN_ITEMEXPANDING.
bool HasChildren(const Node* node)
{
    return !node->Children.empty() || node->ChildrenFlag > 0;
}

// Flattens the tree depth first, going below expanded items only: with A open over A1 and A2, and
// B after it, the rows are A, A1, A2, B. The result is rebuilt only when RowsDirty is set, and the
// reference shows the new contents after a rebuild, so indexes into it do not outlast a change.
const std::vector<Node*>& Rows(Tree& tree)
{
    if (!tree.RowsDirty)
        return tree.Rows;
    tree.Rows.clear();
    std::function<void(const std::vector<Node*>&)> add = [&](const std::vector<Node*>& level) {
        for (Node* node : level) {
            tree.Rows.push_back(node);
            if (node->Expanded())
                add(node->Children);
        }
    };
    add(tree.Roots);
    tree.RowsDirty = false;
    return tree.Rows;
}

// Answers -1 for an item without a row, which is one below a collapsed ancestor. The search is
// linear in the number of rows.
int RowOf(Tree& tree, const Node* node)
{
    const std::vector<Node*>& rows = Rows(tree);
    auto it = std::find(rows.begin(), rows.end(), node);
    return it == rows.end() ? -1 : int(it - rows.begin());
}

// A handle is the item's id in pointer form and is never dereferenced, so a stale or made-up one
// is just not found and gives nullptr.
Node* NodeOf(Tree& tree, HTREEITEM item)
{
    auto it = tree.Nodes.find(reinterpret_cast<std::uintptr_t>(item));
    return it == tree.Nodes.end() ? nullptr : it->second.get();
}

// The list that holds the node itself, by reference, so that callers can reorder it or erase from
// it.
std::vector<Node*>& SiblingsOf(Tree& tree, Node* node)
{
    return node->Parent != nullptr ? node->Parent->Children : tree.Roots;
}

// Does nothing while WM_SETREDRAW has turned drawing off; turning it on again repaints the whole
// window.
void Invalidate(Tree& tree)
{
    if (tree.Redraw)
        InvalidateRect(tree.Wnd, nullptr, TRUE);
}

// Completes the header and sends it to the parent. The header must be the first member of the
// structure that the code calls for, as the parent casts lParam back to that structure. Without a
// parent the answer is 0, which callers read as no objection.
LRESULT Notify(Tree& tree, NMHDR& header, UINT code)
{
    header.hwndFrom = tree.Wnd;
    header.idFrom = std::uintptr_t(GetDlgCtrlID(tree.Wnd));
    header.code = code;
    HWND parent = GetParent(tree.Wnd);
    if (parent == nullptr)
        return 0;
    return SendMessage(parent, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

LRESULT NotifyCode(Tree& tree, UINT code)
{
    NMHDR header;
    return Notify(tree, header, code);
}

// Fills an item for a notification. The text is not included, as the mask shows; a null node gives
// an empty item, as when there was no selection before.
void Describe(const Node* node, TVITEM& item)
{
    item = {};
    if (node == nullptr)
        return;
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = node->Id;
    item.state = node->State;
    item.stateMask = 0xFFFF;
    item.iImage = node->Image;
    item.iSelectedImage = node->SelectedImage;
    item.lParam = node->Param;
}

// The result matters for the codes sent before a change: nonzero from the parent refuses a new
// selection or an expansion.
LRESULT NotifyTree(Tree& tree, UINT code, UINT action, const Node* oldNode, const Node* newNode)
{
    NMTREEVIEW nm;
    nm.action = action;
    Describe(oldNode, nm.itemOld);
    Describe(newNode, nm.itemNew);
    return Notify(tree, nm.hdr, code);
}

// The highest top row that still fills the window. With 20 rows of 16 pixels in a height of 165,
// 10 rows fit and the result is 10. Counting at least one visible row lets a very low window still
// scroll to the last row.
int MaxTop(Tree& tree)
{
    const int visible = std::max(1, Client(tree).Height() / ItemHeight(tree));
    return std::max(0, int(Rows(tree).size()) - visible);
}

// Rows that fit completely; a partly shown last row does not count. It can be 0 in a low window,
// so callers that need a page size raise it to 1.
int FullRows(Tree& tree)
{
    return Client(tree).Height() / ItemHeight(tree);
}

void UpdateScrollBar(Tree& tree)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // nMax is the last row's index, not the row count. A bar stops at nMax - nPage + 1, so 20 rows
    // and a page of 10 give 19 - 10 + 1 = 10, the same limit as MaxTop.
    info.nMax = std::max(0, int(Rows(tree).size()) - 1);
    info.nPage = UINT(std::max(1, FullRows(tree)));
    info.nPos = tree.Top;
    SetScrollInfo(tree.Wnd, SB_VERT, &info, tree.Redraw);
}

// The horizontal range follows the widest shown row; it is measured lazily, before a paint, so
// that filling a tree row by row does not measure every row each time.
void UpdateHorizontalScrollBar(Tree& tree)
{
    // Cleared before the bar is set, so that a resize coming from a bar that appears or goes can
    // mark the extent again.
    tree.ExtentDirty = false;
    if (tree.Has(TVS_NOHSCROLL)) {
        tree.Left = 0;
        return;
    }
    const int width = ContentWidth(tree);
    const int client = Client(tree).Width();
    // The widest row may have become narrower or the window wider, so the old offset is brought
    // back into range before it is shown.
    tree.Left = std::clamp(tree.Left, 0, std::max(0, width - client));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = std::max(0, width - 1);
    info.nPage = UINT(std::max(1, client));
    info.nPos = tree.Left;
    SetScrollInfo(tree.Wnd, SB_HORZ, &info, tree.Redraw);
}

// Scrolls across to a pixel offset. Callers may pass values out of range, as the offset is clamped
// so that the widest row's end does not pass the right edge for nothing.
void SetLeft(Tree& tree, int left)
{
    if (tree.Has(TVS_NOHSCROLL))
        return;
    left = std::clamp(left, 0, std::max(0, ContentWidth(tree) - Client(tree).Width()));
    if (left == tree.Left)
        return;
    tree.Left = left;
    HideTip(tree);
    // The bar itself is not moved here: the flag makes the next WM_PAINT set it from the new
    // offset.
    tree.ExtentDirty = true;
    Invalidate(tree);
}

void TextChanged(Tree& tree, Node* node)
{
    // -1 marks the width as not measured, as WM_SETFONT does for every item.
    node->TextWidth = -1;
    tree.ExtentDirty = true;
    Invalidate(tree);
}

// Scrolls to a row, clamped to the range that MaxTop allows, so callers can add or subtract a page
// without checking the ends. Unlike SetLeft it updates its bar at once.
void SetTop(Tree& tree, int top)
{
    top = std::clamp(top, 0, MaxTop(tree));
    if (top == tree.Top)
        return;
    tree.Top = top;
    UpdateScrollBar(tree);
    Invalidate(tree);
}

// The rows changed: keep the top within range and show the new extent.
void RowsChanged(Tree& tree)
{
    tree.RowsDirty = true;
    tree.ExtentDirty = true;
    // MaxTop rebuilds the rows, as RowsDirty is set by now. Clamping before setting the flag would
    // use the old row count.
    tree.Top = std::clamp(tree.Top, 0, MaxTop(tree));
    UpdateScrollBar(tree);
    Invalidate(tree);
}

// Expands every collapsed ancestor (without notifications) and scrolls the row into view.
void EnsureVisible(Tree& tree, Node* node)
{
    // The rows are rebuilt once after the loop, not for each ancestor opened.
    bool expanded = false;
    for (Node* p = node->Parent; p != nullptr; p = p->Parent)
        if (!p->Expanded()) {
            p->State |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
            expanded = true;
        }
    if (expanded)
        RowsChanged(tree);
    const int row = RowOf(tree, node);
    if (row < 0)
        return;
    // Scrolls no further than needed. With top 3, 5 visible rows and row 10 wanted, the new top is
    // 10 - 5 + 1 = 6, which puts the row last.
    const int visible = std::max(1, FullRows(tree));
    if (row < tree.Top)
        SetTop(tree, row);
    else if (row >= tree.Top + visible)
        SetTop(tree, row - visible + 1);
    // Across: the label's start comes into view, and its end too when the window is wide enough.
    const TRect label = LayoutRow(tree, node, RowOf(tree, node)).Label;
    // The label's edges are client coordinates, already shifted by Left, so adding Left gives
    // content offsets. In a window 200 wide at offset 0, a label from 150 to 260 moves the offset
    // to 60. A label wider than the window is aligned by its start.
    const int width = Client(tree).Width();
    if (label.Left < 0 || label.Width() > width)
        SetLeft(tree, tree.Left + label.Left);
    else if (label.Right > width)
        SetLeft(tree, tree.Left + label.Right - width);
}

// An item counts as inside itself, so deleting the selected item is handled like deleting a branch
// around it.
bool IsInside(const Node* node, const Node* ancestor)
{
    for (const Node* p = node; p != nullptr; p = p->Parent)
        if (p == ancestor)
            return true;
    return false;
}

namespace
{
// Moves the selection; the parent may refuse it. Answers whether the selection is now node.
bool Select(Tree& tree, Node* node, UINT action)
{
    // Selecting the current item again succeeds without telling the parent.
    if (node == tree.Selected)
        return true;
    Node* old = tree.Selected;
    // Asked before any state changes, so a refusal leaves nothing to undo.
    if (NotifyTree(tree, TVN_SELCHANGING, action, old, node) != 0)
        return false;
    // The parent may have deleted items while it was asked.
    if (old != nullptr && NodeOf(tree, old->Id) == nullptr)
        old = nullptr;
    if (old != nullptr)
        old->State &= ~TVIS_SELECTED;
    tree.Selected = node;
    // A null node clears the selection. Otherwise EnsureVisible may open collapsed ancestors, so a
    // selected item gets a row.
    if (node != nullptr) {
        node->State |= TVIS_SELECTED;
        EnsureVisible(tree, node);
    }
    Invalidate(tree);
    NotifyTree(tree, TVN_SELCHANGED, action, old, node);
    return true;
}

// Expands, collapses or toggles an item. With notify the parent is told before (and may refuse)
// and after. Collapsing a branch that holds the selection moves the selection to the branch.
bool Expand(Tree& tree, Node* node, UINT how, bool notify, UINT action)
{
    if (node == nullptr)
        return false;
    // The low two bits choose between collapse, expand and toggle; further flags in how are
    // dropped.
    const UINT code = how & 3;
    const bool expand = code == TVE_TOGGLE ? !node->Expanded() : code == TVE_EXPAND;
    // Answers false without telling the parent when nothing would change: no action given, the
    // item already in the wanted state, or nothing to expand.
    if (code == 0 || expand == node->Expanded() || (expand && !HasChildren(node)))
        return false;
    if (notify &&
        NotifyTree(tree, TVN_ITEMEXPANDING, expand ? TVE_EXPAND : TVE_COLLAPSE, nullptr, node) != 0)
        return false;
    if (NodeOf(tree, node->Id) == nullptr)
        return false;
    if (expand) {
        node->State |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        node->State &= ~TVIS_EXPANDED;
        if (tree.Selected != nullptr && tree.Selected != node && IsInside(tree.Selected, node))
            Select(tree, node, action);
    }
    RowsChanged(tree);
    if (notify)
        NotifyTree(tree, TVN_ITEMEXPANDED, expand ? TVE_EXPAND : TVE_COLLAPSE, nullptr, node);
    return true;
}

int CompareText(const Node* a, const Node* b)
{
    return AnsiCompareText(a->Text, b->Text);
}

// Adds an item and answers its handle, or nullptr when hParent is a handle the tree does not know.
// A null hParent means the top level, just as TVI_ROOT does.
HTREEITEM Insert(Tree& tree, const TVINSERTSTRUCT& is)
{
    Node* parent = nullptr;
    if (is.hParent != nullptr && is.hParent != TVI_ROOT) {
        parent = NodeOf(tree, is.hParent);
        if (parent == nullptr)
            return nullptr;
    }
    std::vector<Node*>& siblings = parent != nullptr ? parent->Children : tree.Roots;
    // The end is the default place: it serves TVI_LAST, a null hInsertAfter and an item that is
    // not among these siblings.
    std::size_t at = siblings.size();
    auto node = std::make_unique<Node>();
    const TVITEM& item = is.item;
    if ((item.mask & TVIF_TEXT) && item.pszText != nullptr)
        node->Text = item.pszText;
    if (item.mask & TVIF_IMAGE)
        node->Image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        node->SelectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM)
        node->Param = item.lParam;
    // The selected bit is dropped, because Select has to keep it in step with tree.Selected. An
    // expanded bit is kept.
    if (item.mask & TVIF_STATE)
        node->State = item.state & item.stateMask & ~TVIS_SELECTED;
    if (item.mask & TVIF_CHILDREN)
        node->ChildrenFlag = item.cChildren;
    if (tree.Has(TVS_CHECKBOXES) && node->StateImage() == 0)
        node->State |= INDEXTOSTATEIMAGEMASK(1);  // a new item's box is clear
    if (is.hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (is.hInsertAfter == TVI_SORT) {
        // Relies on the siblings being sorted already. upper_bound goes past equal labels, so a
        // second "Bee" put into Ant, Bee, Cat gets index 2, after the first one.
        at = std::size_t(std::upper_bound(siblings.begin(), siblings.end(), node.get(),
                                          [](const Node* a, const Node* b) { return CompareText(a, b) < 0; }) -
                         siblings.begin());
    } else if (is.hInsertAfter != TVI_LAST && is.hInsertAfter != nullptr) {
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](Node* n) { return n->Id == is.hInsertAfter; });
        if (it != siblings.end())
            at = std::size_t(it - siblings.begin()) + 1;
    }
    // Ids count upwards and are not given out again when an item goes, so an old handle does not
    // come to mean a newer item.
    const std::uintptr_t id = tree.NextId++;
    node->Id = reinterpret_cast<HTREEITEM>(id);
    node->Parent = parent;
    Node* raw = node.get();
    tree.Nodes[id] = std::move(node);
    siblings.insert(siblings.begin() + std::ptrdiff_t(at), raw);
    // A child of a collapsed parent has no row, so the cached rows stay right and a repaint is
    // enough.
    if (parent == nullptr || parent->Expanded())
        RowsChanged(tree);
    else
        Invalidate(tree);  // the parent may show its button now
    return raw->Id;
}

// Deletes a branch, children first, announcing every item. The selection, when inside, moves
// to the branch's next sibling, else its previous one, else its parent (not while the whole tree
// goes).
void DeleteBranch(Tree& tree, Node* node, bool moveSelection)
{
    if (moveSelection && tree.Selected != nullptr && IsInside(tree.Selected, node)) {
        std::vector<Node*>& siblings = SiblingsOf(tree, node);
        auto it = std::find(siblings.begin(), siblings.end(), node);
        // With siblings A, B and C, deleting B selects C and deleting C selects B; an only child
        // passes the selection to its parent. For the last root next stays null, which clears the
        // selection.
        Node* next = nullptr;
        if (it != siblings.end() && it + 1 != siblings.end())
            next = *(it + 1);
        else if (it != siblings.begin() && it != siblings.end())
            next = *(it - 1);
        else
            next = node->Parent;
        if (!Select(tree, next, TVC_UNKNOWN)) {
            tree.Selected->State &= ~TVIS_SELECTED;
            tree.Selected = nullptr;
        }
        if (NodeOf(tree, node->Id) == nullptr)
            return;
    }
    while (!node->Children.empty()) {
        Node* child = node->Children.back();
        DeleteBranch(tree, child, false);
        if (!node->Children.empty() && node->Children.back() == child)
            break;  // the parent deleted it already while it was told
    }
    // An edit of this label is cancelled, not stored, and the tree's pointers to the item are
    // cleared before the parent is told, so they do not outlive it.
    if (tree.Editing == node)
        EndLabelEdit(tree, true);
    if (tree.TipNode == node)
        HideTip(tree);
    if (tree.Selected == node)
        tree.Selected = nullptr;
    if (tree.DropHighlight == node)
        tree.DropHighlight = nullptr;
    if (tree.DragCandidate == node)
        tree.DragCandidate = nullptr;
    // Sent while the item is still in Nodes, so the parent can read its text or data through the
    // handle, for instance to free what lParam points to.
    NotifyTree(tree, TVN_DELETEITEM, 0, node, nullptr);
    auto found = tree.Nodes.find(reinterpret_cast<std::uintptr_t>(node->Id));
    if (found == tree.Nodes.end())
        return;
    std::vector<Node*>& siblings = SiblingsOf(tree, node);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    tree.Nodes.erase(found);
    // Only marks the rows. Whoever starts the deletion calls RowsChanged once at the end, so a
    // large branch does not update the scroll bar for every item.
    tree.RowsDirty = true;
}

void DeleteAll(Tree& tree)
{
    // Cleared first and without a notification: when everything goes, the selection does not
    // wander from item to item.
    tree.Selected = nullptr;
    while (!tree.Roots.empty()) {
        Node* root = tree.Roots.back();
        DeleteBranch(tree, root, false);
        // If the same root is still last, the pass removed nothing and the loop would never end.
        if (!tree.Roots.empty() && tree.Roots.back() == root)
            break;
    }
}

// Sorts the children of parent, or the roots when it is null, and with recurse every level below.
// Items that compare equal keep their order. The comparison must be consistent and must not add or
// delete items, as the list is being rearranged while it runs.
void SortChildren(Tree& tree, Node* parent, const std::function<int(const Node*, const Node*)>& compare, bool recurse)
{
    std::vector<Node*>& children = parent != nullptr ? parent->Children : tree.Roots;
    std::stable_sort(children.begin(), children.end(),
                     [&](const Node* a, const Node* b) { return compare(a, b) < 0; });
    if (recurse)
        for (Node* child : children)
            SortChildren(tree, child, compare, true);
    RowsChanged(tree);
}

Node* NextSibling(Tree& tree, Node* node)
{
    std::vector<Node*>& siblings = SiblingsOf(tree, node);
    auto it = std::find(siblings.begin(), siblings.end(), node);
    return it != siblings.end() && it + 1 != siblings.end() ? *(it + 1) : nullptr;
}

Node* PreviousSibling(Tree& tree, Node* node)
{
    std::vector<Node*>& siblings = SiblingsOf(tree, node);
    auto it = std::find(siblings.begin(), siblings.end(), node);
    return it != siblings.end() && it != siblings.begin() ? *(it - 1) : nullptr;
}

// Answers nullptr for a row outside the list, so callers can pass row + 1 or a computed row
// unchecked.
Node* RowNode(Tree& tree, int row)
{
    const std::vector<Node*>& rows = Rows(tree);
    return row >= 0 && row < int(rows.size()) ? rows[std::size_t(row)] : nullptr;
}

// Answers a relation as a handle, or 0 when there is no such item. The relations in the outer
// switch concern the whole tree and ignore node; the inner ones start from node and give 0 without
// it.
LRESULT GetNextItem(Tree& tree, UINT relation, Node* node)
{
    Node* result = nullptr;
    switch (relation) {
    case TVGN_ROOT: result = tree.Roots.empty() ? nullptr : tree.Roots.front(); break;
    case TVGN_CARET: result = tree.Selected; break;
    case TVGN_DROPHILITE: result = tree.DropHighlight; break;
    case TVGN_FIRSTVISIBLE: result = RowNode(tree, tree.Top); break;
    // The last row of the whole list, even when it is scrolled out of view. Likewise the next and
    // previous visible items are neighbours in the rows, not on the screen.
    case TVGN_LASTVISIBLE: result = Rows(tree).empty() ? nullptr : Rows(tree).back(); break;
    default:
        if (node == nullptr)
            return 0;
        switch (relation) {
        case TVGN_NEXT: result = NextSibling(tree, node); break;
        case TVGN_PREVIOUS: result = PreviousSibling(tree, node); break;
        case TVGN_PARENT: result = node->Parent; break;
        case TVGN_CHILD: result = node->Children.empty() ? nullptr : node->Children.front(); break;
        case TVGN_NEXTVISIBLE: {
            const int row = RowOf(tree, node);
            result = row >= 0 ? RowNode(tree, row + 1) : nullptr;
            break;
        }
        case TVGN_PREVIOUSVISIBLE: {
            const int row = RowOf(tree, node);
            result = row > 0 ? RowNode(tree, row - 1) : nullptr;
            break;
        }
        default: break;
        }
    }
    return result != nullptr ? reinterpret_cast<LRESULT>(result->Id) : 0;
}

}  // namespace

void HitTest(Tree& tree, TVHITTESTINFO& info)
{
    // Outside the client area the flags can combine, such as above and to the left, and no item is
    // reported.
    info.flags = 0;
    info.hItem = nullptr;
    const TRect client = Client(tree);
    const TPoint p = info.pt;
    if (p.Y < client.Top)
        info.flags |= TVHT_ABOVE;
    if (p.Y >= client.Bottom)
        info.flags |= TVHT_BELOW;
    if (p.X < client.Left)
        info.flags |= TVHT_TOLEFT;
    if (p.X >= client.Right)
        info.flags |= TVHT_TORIGHT;
    if (info.flags != 0)
        return;
    // With top row 5 and rows 16 high, y = 40 is 2 rows down and gives row 7.
    const int row = tree.Top + p.Y / ItemHeight(tree);
    Node* node = RowNode(tree, row);
    if (node == nullptr) {
        info.flags = TVHT_NOWHERE;
        return;
    }
    info.hItem = node->Id;
    const RowLayout l = LayoutRow(tree, node, row);
    // The parts of a row are tested from left to right, so each test may assume that the earlier
    // ones failed. Without a button column, everything before the content is indent; a column
    // without a button also counts as indent.
    if (p.X < l.ColumnLeft || (!l.HasColumn && p.X < l.ContentLeft))
        info.flags = TVHT_ONITEMINDENT;
    else if (p.X < l.ContentLeft)
        info.flags = l.HasButton ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    else if (l.StateIcon.Width() > 0 && p.X < l.StateIcon.Right)
        info.flags = TVHT_ONITEMSTATEICON;
    else if (l.Icon.Width() > 0 && p.X < l.Label.Left)
        info.flags = TVHT_ONITEMICON;
    else if (p.X < l.Label.Right)
        info.flags = TVHT_ONITEMLABEL;
    else
        info.flags = TVHT_ONITEMRIGHT;
}

namespace
{
// The halves are signed, as a captured mouse can be left of or above the window: 0xFFFB is -5, not
// 65531.
TPoint PointOf(LPARAM lParam)
{
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// A popup tree (a drop-down) leaves the keyboard focus where it is.
void TakeFocus(Tree& tree)
{
    if ((tree.Style() & WS_POPUP) == 0 && GetFocus() != tree.Wnd)
        SetFocus(tree.Wnd);
}

// Forgets a pending label edit, whether or not its timer has been started yet.
void CancelEditTimer(Tree& tree)
{
    if (tree.EditTimer)
        KillTimer(tree.Wnd, kLabelEditTimer);
    tree.EditTimer = false;
    tree.EditCandidate = nullptr;
}

void OnButtonDown(Tree& tree, LPARAM lParam, bool doubleClick)
{
    // The label was already the focused selection: a click on it (not a double click) edits it.
    const bool wasFocused = tree.Focused;
    // Both values are read before TakeFocus, whose WM_SETFOCUS sets Focused. Read later, they
    // would make the click that brings the focus look like a second click on the label.
    Node* wasSelected = tree.Selected;
    CancelEditTimer(tree);
    EndLabelEdit(tree, false);
    TakeFocus(tree);
    TVHITTESTINFO info;
    info.pt = PointOf(lParam);
    HitTest(tree, info);
    Node* node = NodeOf(tree, info.hItem);
    // Set even when no item was hit, so a click on the empty area also ends in NM_CLICK.
    tree.Pressed = true;
    tree.DragCandidate = nullptr;
    if (doubleClick) {
        // The release after a double click must not report a click as well.
        tree.Pressed = false;
        // A nonzero answer means the parent has dealt with the double click, and the branch is not
        // toggled.
        if (NotifyCode(tree, NM_DBLCLK) != 0)
            return;
        node = NodeOf(tree, info.hItem);  // the parent may have deleted it
        if (node != nullptr && (info.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON)))
            Expand(tree, node, TVE_TOGGLE, true, TVC_BYMOUSE);
        return;
    }
    if (node == nullptr)
        return;
    if (info.flags & TVHT_ONITEMBUTTON) {
        Expand(tree, node, TVE_TOGGLE, true, TVC_BYMOUSE);
        return;
    }
    // Remembers a possible drag only; StartDragOnMove decides once the mouse has moved far enough.
    if ((info.flags & TVHT_ONITEM) && !tree.Has(TVS_DISABLEDRAGDROP)) {
        tree.DragCandidate = node;
        tree.DragFrom = info.pt;
        tree.DragRight = false;
    }
    // A click on the check box changes the tick and leaves the selection where it is.
    if ((info.flags & TVHT_ONITEMSTATEICON) && tree.Has(TVS_CHECKBOXES)) {
        ToggleCheck(tree, node);
        return;
    }
    if ((info.flags & TVHT_ONITEMLABEL) && tree.Has(TVS_EDITLABELS) && wasFocused && node == wasSelected)
        tree.EditCandidate = node;
    // With full-row selection, the space to the right of the label and the indent select the item
    // too.
    const bool onRow = tree.Has(TVS_FULLROWSELECT) && (info.flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT));
    if ((info.flags & TVHT_ONITEM) || onRow)
        Select(tree, node, TVC_BYMOUSE);
}

void OnButtonUp(Tree& tree)
{
    tree.DragCandidate = nullptr;
    if (!tree.Pressed)
        return;
    tree.Pressed = false;
    if (tree.EditCandidate != nullptr) {
        // Waits out the double-click time, so that a double click toggles instead.
        tree.EditTimer = SetTimer(tree.Wnd, kLabelEditTimer, GetDoubleClickTime(), nullptr) != 0;
        if (!tree.EditTimer)
            tree.EditCandidate = nullptr;
    }
    NotifyCode(tree, NM_CLICK);
}

void OnEditTimer(Tree& tree)
{
    // Taken first, as CancelEditTimer clears the candidate. The timer would fire again at each
    // interval, so it is killed here to make it fire once.
    Node* node = tree.EditCandidate;
    CancelEditTimer(tree);
    // Tested again because the selection or the focus may have moved during the wait.
    if (node != nullptr && node == tree.Selected && tree.Focused)
        BeginLabelEdit(tree, node);
}

// Takes the focus and notes a possible right-button drag, but does not move the selection.
void OnRightButtonDown(Tree& tree, LPARAM lParam)
{
    TakeFocus(tree);
    TVHITTESTINFO info;
    info.pt = PointOf(lParam);
    HitTest(tree, info);
    tree.DragCandidate = nullptr;
    if ((info.flags & TVHT_ONITEM) && !tree.Has(TVS_DISABLEDRAGDROP)) {
        tree.DragCandidate = NodeOf(tree, info.hItem);
        tree.DragFrom = info.pt;
        tree.DragRight = true;
    }
}

// A press that moves past the drag distance starts a drag: the parent hears of it and takes over.
bool StartDragOnMove(Tree& tree, WPARAM keys, const TPoint& p)
{
    Node* node = tree.DragCandidate;
    // The button that began the press must still be down; if it was released elsewhere, the move
    // is an ordinary one.
    if (node == nullptr || (keys & (tree.DragRight ? MK_RBUTTON : MK_LBUTTON)) == 0)
        return false;
    // Within the distance on both axes the move is swallowed, so no tip appears during a press.
    // With a limit of 4 pixels, a shift of 4 is still a click and 5 starts the drag.
    if (std::abs(p.X - tree.DragFrom.X) <= GetSystemMetrics(SM_CXDRAG) &&
        std::abs(p.Y - tree.DragFrom.Y) <= GetSystemMetrics(SM_CYDRAG))
        return true;
    tree.DragCandidate = nullptr;
    tree.Pressed = false;  // the release ends the drag, not a click
    CancelEditTimer(tree);
    HideTip(tree);
    NMTREEVIEW nm;
    Describe(node, nm.itemNew);
    // The parent gets the point of the press, not the current one, so it can tell which part of
    // the item was grabbed.
    nm.ptDrag = tree.DragFrom;
    Notify(tree, nm.hdr, tree.DragRight ? TVN_BEGINRDRAG : TVN_BEGINDRAG);
    return true;
}

void OnMouseMove(Tree& tree, WPARAM keys, LPARAM lParam)
{
    const TPoint p = PointOf(lParam);
    if (StartDragOnMove(tree, keys, p))
        return;
    // A leave request serves once: WM_MOUSELEAVE clears the flag, and the next move over the tree
    // asks again.
    if (!tree.TrackingLeave) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = tree.Wnd;
        tree.TrackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    if ((keys & (MK_LBUTTON | MK_RBUTTON)) == 0)
        UpdateTip(tree, p);
}

void OnKeyDown(Tree& tree, WPARAM key)
{
    NMTVKEYDOWN nm;
    nm.wVKey = WORD(key);
    Notify(tree, nm.hdr, TVN_KEYDOWN);
    // Fetched after TVN_KEYDOWN, as the parent may have changed the tree in answer to it.
    const std::vector<Node*>& rows = Rows(tree);
    if (rows.empty())
        return;
    Node* current = tree.Selected;
    // -1 with no selection, or when the selected item is hidden in a collapsed branch. Up, Down
    // and Page Up then go to the first row.
    const int row = current != nullptr ? RowOf(tree, current) : -1;
    // One row less than fits, so a row of the old page stays in view: with 10 full rows a page is
    // 9.
    const int page = std::max(1, FullRows(tree) - 1);
    Node* target = nullptr;
    switch (key) {
    case VK_UP: target = RowNode(tree, std::max(0, row - 1)); break;
    case VK_DOWN: target = RowNode(tree, std::min(int(rows.size()) - 1, row + 1)); break;
    case VK_HOME: target = rows.front(); break;
    case VK_END: target = rows.back(); break;
    case VK_PRIOR: target = RowNode(tree, std::max(0, row - page)); break;
    // A missing row counts as 0 here. With 20 rows, row 15 and a page of 9, the target 24 is cut
    // to 19, the last one.
    case VK_NEXT: target = RowNode(tree, std::min(int(rows.size()) - 1, std::max(row, 0) + page)); break;
    case VK_LEFT:
        if (current == nullptr)
            return;
        // Left closes an open branch first; on a closed one or a leaf it goes to the parent, and
        // on a root it does nothing.
        if (current->Expanded() && HasChildren(current))
            Expand(tree, current, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
        else
            target = current->Parent;
        break;
    case VK_RIGHT:
        if (current == nullptr)
            return;
        // Right opens a closed branch and leaves the selection there; a second press goes to its
        // first child.
        if (!current->Expanded() && HasChildren(current))
            Expand(tree, current, TVE_EXPAND, true, TVC_BYKEYBOARD);
        else if (!current->Children.empty())
            target = current->Children.front();
        break;
    case VK_ADD:
        // No check for a missing selection is needed, as Expand answers false for null.
        Expand(tree, current, TVE_EXPAND, true, TVC_BYKEYBOARD);
        return;
    case VK_SUBTRACT:
        Expand(tree, current, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
        return;
    case VK_MULTIPLY: {
        // Expand's answer is ignored, so branches that are already open are searched too. The list
        // of children is copied after Expand, so it holds those the parent inserted while it was
        // told, and later insertions do not disturb the loop.
        std::function<void(Node*)> all = [&](Node* n) {
            Expand(tree, n, TVE_EXPAND, true, TVC_BYKEYBOARD);
            for (Node* child : std::vector<Node*>(n->Children))
                all(child);
        };
        if (current != nullptr)
            all(current);
        return;
    }
    case VK_RETURN:
        NotifyCode(tree, NM_RETURN);
        return;
    case VK_F2:
        if (tree.Has(TVS_EDITLABELS))
            BeginLabelEdit(tree, current);
        return;
    case VK_SPACE:
        if (tree.Has(TVS_CHECKBOXES) && current != nullptr)
            ToggleCheck(tree, current);
        return;
    default:
        return;
    }
    if (target != nullptr)
        Select(tree, target, TVC_BYKEYBOARD);
}

void OnHorizontalScroll(Tree& tree, WPARAM wParam)
{
    EndLabelEdit(tree, false);
    const int line = std::max(1, FontLineHeight(tree.Font) / 2);
    // Leaves one step of overlap between pages, and moves at least one pixel in a very narrow
    // window.
    const int page = std::max(1, Client(tree).Width() - line);
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: SetLeft(tree, tree.Left - line); break;
    case SB_LINERIGHT: SetLeft(tree, tree.Left + line); break;
    case SB_PAGELEFT: SetLeft(tree, tree.Left - page); break;
    case SB_PAGERIGHT: SetLeft(tree, tree.Left + page); break;
    case SB_LEFT: SetLeft(tree, 0); break;
    // The full width lies past the limit; SetLeft clamps it to the last useful offset.
    case SB_RIGHT: SetLeft(tree, ContentWidth(tree)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetLeft(tree, int(HIWORD(wParam))); break;
    default: break;
    }
}

void OnScroll(Tree& tree, WPARAM wParam)
{
    // The edit ends, without being cancelled, before the rows move away beneath it.
    EndLabelEdit(tree, false);
    const int page = std::max(1, FullRows(tree) - 1);
    switch (LOWORD(wParam)) {
    case SB_LINEUP: SetTop(tree, tree.Top - 1); break;
    case SB_LINEDOWN: SetTop(tree, tree.Top + 1); break;
    case SB_PAGEUP: SetTop(tree, tree.Top - page); break;
    case SB_PAGEDOWN: SetTop(tree, tree.Top + page); break;
    case SB_TOP: SetTop(tree, 0); break;
    // The row count is one past the last row, and SetTop brings it back to MaxTop.
    case SB_BOTTOM: SetTop(tree, int(Rows(tree).size())); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(tree, int(HIWORD(wParam))); break;
    default: break;
    }
}

// Fills only the fields that the mask asks for and answers FALSE for an unknown item.
LRESULT GetItem(Tree& tree, TVITEM* item)
{
    if (item == nullptr)
        return FALSE;
    Node* node = NodeOf(tree, item->hItem);
    if (node == nullptr)
        return FALSE;
    if ((item->mask & TVIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        // Leaves room for the closing zero: a buffer of 5 gets "Fold" from "Folder".
        const std::size_t n = std::min(node->Text.size(), std::size_t(item->cchTextMax - 1));
        std::memcpy(item->pszText, node->Text.data(), n);
        item->pszText[n] = '\0';
    }
    if (item->mask & TVIF_IMAGE)
        item->iImage = node->Image;
    if (item->mask & TVIF_SELECTEDIMAGE)
        item->iSelectedImage = node->SelectedImage;
    if (item->mask & TVIF_PARAM)
        item->lParam = node->Param;
    if (item->mask & TVIF_STATE)
        item->state = node->State & item->stateMask;
    // The answer is 0 or 1, not the stored flag, so it also reflects children that were really
    // inserted.
    if (item->mask & TVIF_CHILDREN)
        item->cChildren = HasChildren(node) ? 1 : 0;
    return TRUE;
}

// Changes only the fields named in the mask. Neither the changes nor an expansion made this way
// are announced to the parent.
LRESULT SetItem(Tree& tree, const TVITEM* item)
{
    if (item == nullptr)
        return FALSE;
    Node* node = NodeOf(tree, item->hItem);
    if (node == nullptr)
        return FALSE;
    if ((item->mask & TVIF_TEXT) && item->pszText != nullptr) {
        node->Text = item->pszText;
        TextChanged(tree, node);
    }
    if (item->mask & TVIF_IMAGE)
        node->Image = item->iImage;
    if (item->mask & TVIF_SELECTEDIMAGE)
        node->SelectedImage = item->iSelectedImage;
    if (item->mask & TVIF_PARAM)
        node->Param = item->lParam;
    if (item->mask & TVIF_CHILDREN)
        node->ChildrenFlag = item->cChildren;
    if (item->mask & TVIF_STATE) {
        // Selection and expansion have their own messages; the rest of the state is set here.
        const UINT mask = item->stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
        node->State = (node->State & ~mask) | (item->state & mask);
        // The flip is right because the wanted state is known to differ. Unlike Expand, this path
        // does not look for children and does not move a selection out of a branch it closes.
        if ((item->stateMask & TVIS_EXPANDED) && bool(item->state & TVIS_EXPANDED) != node->Expanded()) {
            node->State ^= TVIS_EXPANDED;
            tree.RowsDirty = true;
            RowsChanged(tree);
        }
    }
    Invalidate(tree);
    return TRUE;
}

LRESULT GetItemRect(Tree& tree, WPARAM textOnly, LPARAM lParam)
{
    auto* rect = reinterpret_cast<TRect*>(lParam);
    if (rect == nullptr)
        return FALSE;
    // The caller puts the item's handle into the rectangle's memory, and the result overwrites it,
    // so the handle is read first.
    HTREEITEM item = *reinterpret_cast<HTREEITEM*>(lParam);
    Node* node = NodeOf(tree, item);
    const int row = node != nullptr ? RowOf(tree, node) : -1;
    // Only an item without a row fails; one that is scrolled out of view still gets a rectangle,
    // outside the client area.
    if (row < 0)
        return FALSE;
    const RowLayout l = LayoutRow(tree, node, row);
    *rect = textOnly ? l.Label : l.Row;
    return TRUE;
}

// Answers the list used before. The tree does not destroy it, so it stays with the caller. The
// change can alter the size of a row's parts, hence the full RowsChanged.
LRESULT SetImageList(Tree& tree, WPARAM which, LPARAM lParam)
{
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(lParam);
    HIMAGELIST& slot = which == TVSIL_STATE ? tree.StateImages : tree.Images;
    HIMAGELIST old = slot;
    slot = list;
    RowsChanged(tree);
    return reinterpret_cast<LRESULT>(old);
}
}  // namespace

// Gives the image to draw. For I_IMAGECALLBACK the parent is asked on each call, as its answer is
// not stored in the item.
int ShownImage(Tree& tree, Node* node, bool selected)
{
    const int index = selected ? node->SelectedImage : node->Image;
    if (index != I_IMAGECALLBACK)
        return index;
    NMTVDISPINFO nm;
    Describe(node, nm.item);
    // Replaces the mask from Describe, so the parent sees that only this one image is wanted. The
    // -1 below stays in place if it does not answer.
    nm.item.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    nm.item.iImage = nm.item.iSelectedImage = -1;
    Notify(tree, nm.hdr, TVN_GETDISPINFO);
    return selected ? nm.item.iSelectedImage : nm.item.iImage;
}

namespace
{
LRESULT TreeMessage(Tree& tree, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case TVM_INSERTITEM: {
        const auto* is = reinterpret_cast<const TVINSERTSTRUCT*>(lParam);
        return is != nullptr ? reinterpret_cast<LRESULT>(Insert(tree, *is)) : 0;
    }
    case TVM_DELETEITEM: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        // A null handle empties the tree, just like TVI_ROOT.
        if (item == TVI_ROOT || item == nullptr) {
            DeleteAll(tree);
            RowsChanged(tree);
            return TRUE;
        }
        Node* node = NodeOf(tree, item);
        if (node == nullptr)
            return FALSE;
        // While the window is being destroyed, the parent may still delete items in answer to a
        // notification; no new selection is sought then.
        DeleteBranch(tree, node, !tree.Destroying);
        RowsChanged(tree);
        return TRUE;
    }
    case TVM_EXPAND:
        // Expansion by message is not announced, unlike expansion by mouse or keyboard.
        return Expand(tree, NodeOf(tree, reinterpret_cast<HTREEITEM>(lParam)), UINT(wParam), false, TVC_UNKNOWN)
                   ? TRUE
                   : FALSE;
    case TVM_GETITEMRECT:
        return GetItemRect(tree, wParam, lParam);
    case TVM_GETCOUNT:
        return LRESULT(tree.Nodes.size());
    case TVM_GETINDENT:
        return tree.Indent;
    case TVM_SETINDENT:
        // Keeps room for the expand button, with 4 pixels to spare, whatever the caller asks for.
        tree.Indent = std::max(int(wParam), kTreeButtonSize + 4);
        tree.ExtentDirty = true;
        Invalidate(tree);
        return 0;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? tree.StateImages : tree.Images);
    case TVM_SETIMAGELIST:
        return SetImageList(tree, wParam, lParam);
    case TVM_GETNEXTITEM:
        return GetNextItem(tree, UINT(wParam), NodeOf(tree, reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SELECTITEM: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        Node* node = NodeOf(tree, item);
        // A null handle is valid and clears the selection or the drop highlight, while an unknown
        // one is refused.
        if (item != nullptr && node == nullptr)
            return FALSE;
        switch (wParam) {
        case TVGN_CARET:
            return Select(tree, node, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
            tree.DropHighlight = node;
            Invalidate(tree);
            return TRUE;
        case TVGN_FIRSTVISIBLE:
            if (node != nullptr) {
                EnsureVisible(tree, node);
                // Its ancestors are open by now, so the row exists. Near the end of the tree the
                // item may not reach the top, as SetTop stops at MaxTop.
                SetTop(tree, RowOf(tree, node));
            }
            return TRUE;
        default:
            return FALSE;
        }
    }
    case TVM_GETITEM:
        return GetItem(tree, reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM:
        return SetItem(tree, reinterpret_cast<const TVITEM*>(lParam));
    case TVM_GETVISIBLECOUNT:
        return FullRows(tree);
    case TVM_EDITLABEL:
        return reinterpret_cast<LRESULT>(
            tree.Has(TVS_EDITLABELS) ? BeginLabelEdit(tree, NodeOf(tree, reinterpret_cast<HTREEITEM>(lParam))) : nullptr);
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(tree.EditWnd);
    case TVM_ENDEDITLABELNOW: {
        // Read before EndLabelEdit, after which it could no longer be told whether an edit was
        // open.
        const bool was = tree.Editing != nullptr;
        EndLabelEdit(tree, wParam != 0);
        return was ? TRUE : FALSE;
    }
    case TVM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tree.TipWnd);
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (info == nullptr)
            return 0;
        HitTest(tree, *info);
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_SORTCHILDREN: {
        HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
        Node* parent = item == nullptr || item == TVI_ROOT ? nullptr : NodeOf(tree, item);
        // Without this check an unknown handle would become a null parent and sort the top level
        // instead.
        if (parent == nullptr && item != nullptr && item != TVI_ROOT)
            return FALSE;
        SortChildren(tree, parent, &CompareText, wParam != 0);
        return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
        const auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
        if (sort == nullptr || sort->lpfnCompare == nullptr)
            return FALSE;
        Node* parent = sort->hParent == nullptr || sort->hParent == TVI_ROOT ? nullptr : NodeOf(tree, sort->hParent);
        if (parent == nullptr && sort->hParent != nullptr && sort->hParent != TVI_ROOT)
            return FALSE;
        // Holding the caller's pointer is enough, as the sort is finished before the message
        // returns. The callback sees the items' lParam values, not their handles.
        SortChildren(
            tree, parent,
            [sort](const Node* a, const Node* b) { return sort->lpfnCompare(a->Param, b->Param, sort->lParam); },
            wParam != 0);
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
        Node* node = NodeOf(tree, reinterpret_cast<HTREEITEM>(lParam));
        if (node == nullptr)
            return FALSE;
        EnsureVisible(tree, node);
        return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
        const int old = ItemHeight(tree);
        // Read as a signed 16-bit number, 0xFFFF is -1; it and any other value not above 0 store
        // 0, which removes the fixed height.
        tree.FixedItemHeight = int(static_cast<short>(wParam)) > 0 ? int(wParam) : 0;
        RowsChanged(tree);
        return old;
    }
    case TVM_GETITEMHEIGHT:
        return ItemHeight(tree);
    case TVM_SETBKCOLOR: {
        const COLORREF old = tree.BackColor;
        tree.BackColor = COLORREF(lParam);
        Invalidate(tree);
        return LRESULT(old);
    }
    case TVM_SETTEXTCOLOR: {
        const COLORREF old = tree.TextColor;
        tree.TextColor = COLORREF(lParam);
        Invalidate(tree);
        return LRESULT(old);
    }
    default:
        return 0;
    }
}
}  // namespace

}  // namespace tree_view

using namespace tree_view;

LRESULT TreeViewWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The Tree must exist before the messages that follow during creation. Any that arrive before
    // this one, or after WM_NCDESTROY, find no Tree and get the default handling.
    if (msg == WM_NCCREATE) {
        auto tree = std::make_unique<Tree>();
        tree->Wnd = wnd;
        Trees()[wnd] = std::move(tree);
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
    Tree* found = Find(wnd);
    if (found == nullptr)
        return DefWindowProc(wnd, msg, wParam, lParam);
    Tree& tree = *found;
    // Every message in this range ends in TreeMessage; those it does not know answer 0 and do not
    // reach DefWindowProc.
    if (msg >= TV_FIRST && msg < TV_FIRST + 0x100)
        return TreeMessage(tree, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // The items go while the parent can still hear about them.
        tree.Destroying = true;
        // The edit is cancelled before the items go, so no text is stored in an item about to be
        // deleted.
        EndLabelEdit(tree, true);
        DestroyTip(tree);
        DeleteAll(tree);
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        // This frees the Tree, so the reference above is dead from here on and only wnd may be
        // used.
        Trees().erase(wnd);
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_CREATE:
        UpdateScrollBar(tree);
        return 0;
    case WM_SIZE:
        // A taller window lowers the limit: with 20 rows, growing from 5 to 10 visible rows moves
        // a top of 15 to 10.
        tree.Top = std::clamp(tree.Top, 0, MaxTop(tree));
        tree.ExtentDirty = true;
        UpdateScrollBar(tree);
        Invalidate(tree);
        return 0;
    case WM_PAINT:
        // The range is measured before painting, as this can still change Left, by which the rows
        // are shifted.
        if (tree.ExtentDirty)
            UpdateHorizontalScrollBar(tree);
        Paint(tree);
        return 0;
    case WM_ERASEBKGND:
        // Nonzero tells the system that the background needs no separate erasing before the paint.
        return 1;
    case WM_SETFONT:
        tree.Font = reinterpret_cast<HFONT>(wParam);
        // Widths measured with the old font are useless, so all are forgotten before the layout is
        // renewed.
        for (auto& entry : tree.Nodes)
            entry.second->TextWidth = -1;
        RowsChanged(tree);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(tree.Font);
    case WM_SETREDRAW:
        tree.Redraw = wParam != 0;
        // Changes made while drawing was off left no invalid area behind, so the whole window is
        // repainted.
        if (tree.Redraw) {
            UpdateScrollBar(tree);
            InvalidateRect(wnd, nullptr, TRUE);
        }
        return 0;
    case WM_SETFOCUS:
        tree.Focused = true;
        Invalidate(tree);
        NotifyCode(tree, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        tree.Focused = false;
        Invalidate(tree);
        NotifyCode(tree, NM_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        // Makes a dialog pass arrow keys and characters to the tree, where it would otherwise use
        // the arrows to move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        OnKeyDown(tree, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(tree, lParam, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnButtonDown(tree, lParam, true);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(tree);
        return 0;
    case WM_RBUTTONDOWN:
        OnRightButtonDown(tree, lParam);
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_RBUTTONUP:
        tree.DragCandidate = nullptr;
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_MOUSEMOVE:
        OnMouseMove(tree, wParam, lParam);
        return 0;
    case WM_MOUSELEAVE:
        tree.TrackingLeave = false;
        HideTip(tree);
        return 0;
    case WM_SHOWWINDOW:
        // A drop-down tree that closes takes its tip along; no leave comes then.
        if (wParam == FALSE)
            HideTip(tree);
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
        if (!tree.Has(WS_VISIBLE))
            HideTip(tree);
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_TIMER:
        if (wParam == kLabelEditTimer)
            OnEditTimer(tree);
        return 0;
    case WM_MOUSEWHEEL:
        EndLabelEdit(tree, false);
        // A notch is 120 and moves 3 rows. Turning away from the user is positive and goes up: 240
        // lowers Top by 6, -120 raises it by 3. The division drops fractions, so a delta of 60
        // moves nothing.
        SetTop(tree, tree.Top - static_cast<short>(HIWORD(wParam)) / 120 * 3);
        return 0;
    case WM_VSCROLL:
        OnScroll(tree, wParam);
        return 0;
    case WM_HSCROLL:
        OnHorizontalScroll(tree, wParam);
        return 0;
    case WM_ENABLE:
        InvalidateRect(wnd, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
}
