#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/user/messages.h"
#include "platform/user/tree_view_control.h"
#include "platform/user/window_api.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The tree view's own state, shared by its model (tree_view_control.cpp) and its drawing
// (tree_view_paint.cpp).
namespace tree_view
{

struct Node
{
    HTREEITEM Id = nullptr;
    Node* Parent = nullptr;
    std::vector<Node*> Children;  // the tree owns every node through Tree::Nodes
    AnsiString Text;
    int Image = 0;
    int SelectedImage = 0;
    UINT State = 0;
    int ChildrenFlag = 0;  // cChildren: 1 shows a button before any child is added
    LPARAM Param = 0;
    int TextWidth = -1;  // the label text's width in the tree's font; -1 until measured

    bool Expanded() const { return (State & TVIS_EXPANDED) != 0; }
    int StateImage() const { return int((State & TVIS_STATEIMAGEMASK) >> 12); }
    int Level() const
    {
        int level = 0;
        for (const Node* p = Parent; p != nullptr; p = p->Parent)
            ++level;
        return level;
    }
};

// Where the parts of one shown row lie, in client coordinates.
struct RowLayout
{
    TRect Row;           // the whole row across the client area
    int ColumnLeft = 0;  // the button and line column of the item (ContentLeft - indent)
    int ContentLeft = 0; // where the state image, image and label begin
    TRect StateIcon;     // empty when the item shows no state image
    TRect Icon;          // empty when the tree has no image list
    TRect Label;
    bool HasColumn = false;  // roots without TVS_LINESATROOT have no button column
    bool HasButton = false;
};

struct Tree
{
    HWND Wnd = nullptr;
    std::map<std::uintptr_t, std::unique_ptr<Node>> Nodes;
    std::vector<Node*> Roots;
    std::uintptr_t NextId = 1;  // never reused, so a deleted item's handle finds nothing
    Node* Selected = nullptr;
    Node* DropHighlight = nullptr;
    int Top = 0;  // the first shown row
    int Indent = 19;
    int FixedItemHeight = 0;  // TVM_SETITEMHEIGHT; 0 follows the font and images
    HFONT Font = nullptr;
    HIMAGELIST Images = nullptr;
    HIMAGELIST StateImages = nullptr;
    COLORREF BackColor = COLORREF(-1);
    COLORREF TextColor = COLORREF(-1);
    bool Focused = false;
    bool Redraw = true;
    bool Destroying = false;
    bool Pressed = false;  // the left button went down in the window
    std::vector<Node*> Rows;  // the shown rows in order, rebuilt when RowsDirty
    bool RowsDirty = true;
    int Left = 0;              // the horizontal scroll position in pixels
    bool ExtentDirty = true;   // the widest row must be measured again before the next paint
    // Label editing: the edit over the label, the item it edits and the edit's own procedure.
    HWND EditWnd = nullptr;
    Node* Editing = nullptr;
    WNDPROC EditProc = nullptr;
    Node* EditCandidate = nullptr;  // a click on the selected label edits it once the
    bool EditTimer = false;         // double-click time has passed
    // A press that may become a drag: the item, where it went down and with which button.
    Node* DragCandidate = nullptr;
    TPoint DragFrom;
    bool DragRight = false;
    // The tip that shows a label cut by the window's edge, and the item it shows.
    HWND TipWnd = nullptr;
    Node* TipNode = nullptr;
    bool TrackingLeave = false;

    DWORD Style() const;
    bool Has(DWORD style) const { return (Style() & style) != 0; }
};

Tree* Find(HWND wnd);
TRect Client(const Tree& tree);
const std::vector<Node*>& Rows(Tree& tree);
int ItemHeight(const Tree& tree);
int RowOf(Tree& tree, const Node* node);  // -1 when a collapsed ancestor hides it
bool HasChildren(const Node* node);
// The images an item shows, asking the parent for callback images.
int ShownImage(Tree& tree, Node* node, bool selected);
RowLayout LayoutRow(Tree& tree, Node* node, int row);
int LabelTextWidth(Tree& tree, Node* node);
// The widest shown row from the tree's left edge, unscrolled.
int ContentWidth(Tree& tree);
void Paint(Tree& tree);

// Shared by the model and the pieces beside it.
Node* NodeOf(Tree& tree, HTREEITEM item);
bool IsInside(const Node* node, const Node* ancestor);
void Invalidate(Tree& tree);
LRESULT Notify(Tree& tree, NMHDR& header, UINT code);
LRESULT NotifyTree(Tree& tree, UINT code, UINT action, const Node* oldNode, const Node* newNode);
void Describe(const Node* node, TVITEM& item);
void EnsureVisible(Tree& tree, Node* node);
void SetLeft(Tree& tree, int left);
void HitTest(Tree& tree, TVHITTESTINFO& info);
// The text changed (or the font): the label is measured again and the extent with it.
void TextChanged(Tree& tree, Node* node);

// Label editing (tree_view_label_edit.cpp).
HWND BeginLabelEdit(Tree& tree, Node* node);
void EndLabelEdit(Tree& tree, bool cancel);
inline constexpr UINT_PTR kLabelEditTimer = 1;

// Tips for cut labels (tree_view_tips.cpp).
void UpdateTip(Tree& tree, const TPoint& client);
void HideTip(Tree& tree);
void DestroyTip(Tree& tree);

// Check boxes (tree_view_check_boxes.cpp): the state image size and the toggling.
bool DrawsOwnCheckBoxes(const Tree& tree);
TSize StateImageSize(const Tree& tree);
void DrawCheckBox(HDC dc, const TRect& slot, int stateImage);
void ToggleCheck(Tree& tree, Node* node);

}  // namespace tree_view
