#include "platform/user/control_parent.h"
#include "platform/user/edit_control.h"
#include "platform/user/tree_view_internal.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <vector>

// Editing an item's label in place: an edit child over the label, which Enter and leaving it
// end and Esc cancels; the parent may refuse the start and decides whether the text is taken.
namespace tree_view
{

namespace
{
// Every edit starts with its class's procedure; the tree keeps it to pass the rest on.
WNDPROC gLabelEditClassProc = nullptr;

LRESULT LabelEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Tree* tree = Find(GetParent(edit));
    if (tree != nullptr && tree->EditWnd != edit)
        tree = nullptr;
    const WNDPROC original = tree != nullptr && tree->EditProc != nullptr ? tree->EditProc : gLabelEditClassProc;
    switch (msg) {
    case WM_GETDLGCODE:
        return CallWindowProc(original, edit, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (tree != nullptr && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            EndLabelEdit(*tree, wParam == VK_ESCAPE);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == 27)
            return 0;
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = CallWindowProc(original, edit, msg, wParam, lParam);
        if (tree != nullptr)
            EndLabelEdit(*tree, false);
        return result;
    }
    default:
        break;
    }
    return CallWindowProc(original, edit, msg, wParam, lParam);
}

AnsiString WindowText(HWND wnd)
{
    std::vector<char> buffer(std::size_t(std::max(0, GetWindowTextLength(wnd))) + 1, '\0');
    GetWindowText(wnd, buffer.data(), int(buffer.size()));
    return AnsiString(buffer.data());
}

// The edit covers the label and leaves room to type on: a few characters more, within the window.
TRect EditBounds(Tree& tree, Node* node)
{
    const RowLayout l = LayoutRow(tree, node, RowOf(tree, node));
    const int room = FontLineHeight(tree.Font) * 2;
    const int right = std::max(l.Label.Left + 24, std::min(l.Label.Right + room, Client(tree).Right));
    return {l.Label.Left, l.Label.Top, right, l.Label.Bottom};
}
}  // namespace

HWND BeginLabelEdit(Tree& tree, Node* node)
{
    if (node == nullptr)
        return nullptr;
    EndLabelEdit(tree, false);
    if (NodeOf(tree, node->Id) == nullptr)
        return nullptr;  // the end of the last edit deleted it
    std::vector<char> text(node->Text.c_str(), node->Text.c_str() + node->Text.size() + 1);
    NMTVDISPINFO nm;
    Describe(node, nm.item);
    nm.item.mask |= TVIF_TEXT;
    nm.item.pszText = text.data();
    nm.item.cchTextMax = int(text.size());
    if (Notify(tree, nm.hdr, TVN_BEGINLABELEDIT) != 0 || NodeOf(tree, node->Id) == nullptr)
        return nullptr;
    EnsureVisible(tree, node);
    if (RowOf(tree, node) < 0)
        return nullptr;
    HideTip(tree);
    const TRect r = EditBounds(tree, node);
    HWND edit = CreateWindowEx(0, kEditClassName, node->Text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.Left,
                               r.Top, r.Width(), r.Height(), tree.Wnd, nullptr, nullptr, nullptr);
    if (edit == nullptr)
        return nullptr;
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(tree.Font), 0);
    tree.Editing = node;
    tree.EditWnd = edit;
    tree.EditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProc)));
    if (gLabelEditClassProc == nullptr)
        gLabelEditClassProc = tree.EditProc;
    SendMessage(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return edit;
}

void EndLabelEdit(Tree& tree, bool cancel)
{
    if (tree.Editing == nullptr)
        return;
    Node* node = tree.Editing;
    HWND edit = tree.EditWnd;
    // Cleared first: the focus leaving the edit below comes back here.
    tree.Editing = nullptr;
    tree.EditWnd = nullptr;
    const AnsiString typed = WindowText(edit);
    std::vector<char> text(typed.c_str(), typed.c_str() + typed.size() + 1);
    NMTVDISPINFO nm;
    Describe(node, nm.item);
    nm.item.mask |= TVIF_TEXT;
    nm.item.pszText = cancel ? nullptr : text.data();
    nm.item.cchTextMax = cancel ? 0 : int(text.size());
    const LRESULT accepted = tree.Destroying ? 0 : Notify(tree, nm.hdr, TVN_ENDLABELEDIT);
    if (IsWindow(edit)) {
        if (GetFocus() == edit && !tree.Destroying)
            SetFocus(tree.Wnd);
        DestroyWindow(edit);
    }
    if (!cancel && accepted != 0 && NodeOf(tree, node->Id) != nullptr) {
        node->Text = text.data();
        TextChanged(tree, node);
    }
    Invalidate(tree);
}

}  // namespace tree_view
