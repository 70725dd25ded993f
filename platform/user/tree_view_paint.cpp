/*
 * Works out where the parts of a tree row lie and draws the shown rows. Paint fills the client
 * area, walks the shown rows from Tree::Top and gives each to DrawRow, which takes its rectangles
 * from LayoutRow. The label edit, the tips and ContentWidth read the same layout, so a change
 * there moves them too. LayoutRow applies both scroll positions: rows count from Tree::Top, and
 * Tree::Left is subtracted from every horizontal position except the full row's.
 */
#include "platform/user/tree_view_internal.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/control_parent.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace tree_view
{

int ItemHeight(const Tree& tree)
{
    if (tree.FixedItemHeight > 0)
        return tree.FixedItemHeight;
    // The tallest part sets the height: a 13 pixel font line asks for 16, a 16 pixel image for 17,
    // which is then rounded up to 18.
    int height = FontLineHeight(tree.Font) + 3;
    height = std::max(height, ImageListSize(tree.Images).cy + 1);
    height = std::max(height, StateImageSize(tree).cy + 1);
    // Even rows keep the dotted lines of one row in step with the next.
    return height + (height & 1);
}

int LabelTextWidth(Tree& tree, Node* node)
{
    // A width of 0 is a valid result for an empty text, so only a negative value triggers
    // measuring.
    if (node->TextWidth >= 0)
        return node->TextWidth;
    HDC dc = GetDC(tree.Wnd);
    HGDIOBJ old = SelectObject(dc, ControlFontOr(tree.Font));
    TSize size{};
    GetTextExtentPoint32(dc, node->Text.c_str(), int(node->Text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(tree.Wnd, dc);
    node->TextWidth = size.cx;
    return size.cx;
}

int ContentWidth(Tree& tree)
{
    int width = 0;
    const std::vector<Node*>& rows = Rows(tree);
    // LayoutRow has already taken the scroll position off, so adding Left back gives the same
    // width however far the tree is scrolled.
    for (std::size_t row = 0; row < rows.size(); ++row)
        width = std::max(width, LayoutRow(tree, rows[row], int(row)).Label.Right + tree.Left);
    return width;
}

RowLayout LayoutRow(Tree& tree, Node* node, int row)
{
    RowLayout l;
    const TRect client = Client(tree);
    const int height = ItemHeight(tree);
    const int top = (row - tree.Top) * height;
    l.Row = {0, top, std::max(client.Right, 1), top + height};
    const int rootColumn = tree.Has(TVS_LINESATROOT) ? 1 : 0;
    const int level = node->Level();
    l.HasColumn = level + rootColumn > 0;
    // With TVS_LINESATROOT, an indent of 19 and Left 10, a level 1 item gets (1 + 1) * 19 - 10 =
    // 28 and its column starts at 9. Without that style a root's content starts at -Left and it
    // has no column.
    l.ContentLeft = (level + rootColumn) * tree.Indent - tree.Left;
    l.ColumnLeft = l.ContentLeft - tree.Indent;
    l.HasButton = l.HasColumn && tree.Has(TVS_HASBUTTONS) && HasChildren(node);
    int x = l.ContentLeft;
    // State image 0 means none, so such an item reserves no slot and its icon and label move left.
    if ((tree.StateImages != nullptr || DrawsOwnCheckBoxes(tree)) && node->StateImage() > 0) {
        const TSize s = StateImageSize(tree);
        l.StateIcon = {x, top + (height - s.cy) / 2, x + s.cx, top + (height - s.cy) / 2 + s.cy};
        x += s.cx;
    }
    if (tree.Images != nullptr) {
        const TSize s = ImageListSize(tree.Images);
        l.Icon = {x, top + (height - s.cy) / 2, x + s.cx, top + (height - s.cy) / 2 + s.cy};
        x += s.cx + 1;
    }
    // The 4 extra pixels leave 2 on either side of the text, which DrawRow starts 2 pixels in.
    l.Label = {x, top, x + LabelTextWidth(tree, node) + 4, top + height};
    return l;
}

namespace
{
COLORREF LineColor()
{
    return GetSysColor(COLOR_GRAYTEXT);
}

// Every other pixel, on a grid fixed to the tree rather than to the window, so that scrolled
// rows keep their dots where they were.
void DottedVertical(HDC dc, int x, int top, int bottom, COLORREF color, int phase)
{
    // The phase is Tree::Left, which cancels the shift of x: a dot at x 28, y 8 with Left 0 moves
    // to x 25 with Left 3, and 25 + 8 + 3 is still even.
    for (int y = top; y < bottom; ++y)
        if (((x + y + phase) & 1) == 0)
            SetPixelV(dc, x, y, color);
}

void DottedHorizontal(HDC dc, int left, int right, int y, COLORREF color, int phase)
{
    for (int x = left; x < right; ++x)
        if (((x + y + phase) & 1) == 0)
            SetPixelV(dc, x, y, color);
}

void FillSolid(HDC dc, const TRect& r, COLORREF color)
{
    // An opaque ExtTextOut of no characters fills the rectangle with the background colour, so no
    // brush has to be created and deleted. The old colour is put back for the caller.
    const COLORREF old = SetBkColor(dc, color);
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
    SetBkColor(dc, old);
}

// A square box with a minus, and a plus while collapsed, drawn pixel-exact.
void DrawButton(HDC dc, int cx, int cy, bool expanded, COLORREF back)
{
    const int half = kTreeButtonSize / 2;
    // Right and bottom are exclusive, so the extra 1 makes the box an odd size with cx, cy as its
    // middle pixel, on which the 5 pixel strokes of the sign are centred.
    const TRect box{cx - half, cy - half, cx + half + 1, cy + half + 1};
    FillSolid(dc, box, back);
    const COLORREF frame = GetSysColor(COLOR_BTNSHADOW);
    FillSolid(dc, {box.Left, box.Top, box.Right, box.Top + 1}, frame);
    FillSolid(dc, {box.Left, box.Bottom - 1, box.Right, box.Bottom}, frame);
    FillSolid(dc, {box.Left, box.Top, box.Left + 1, box.Bottom}, frame);
    FillSolid(dc, {box.Right - 1, box.Top, box.Right, box.Bottom}, frame);
    const COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
    FillSolid(dc, {cx - 2, cy, cx + 3, cy + 1}, sign);
    if (!expanded)
        FillSolid(dc, {cx, cy - 2, cx + 1, cy + 3}, sign);
}

void DrawLines(Tree& tree, HDC dc, Node* node, const RowLayout& l)
{
    const COLORREF color = LineColor();
    const int indent = tree.Indent;
    const int cy = (l.Row.Top + l.Row.Bottom) / 2;
    auto columnCentre = [&](int columnLeft) { return columnLeft + indent / 2; };
    auto hasNextSibling = [](const Node* n, const std::vector<Node*>& siblings) {
        return !siblings.empty() && siblings.back() != n;
    };
    // The explicit reference return type keeps the lambda from copying the sibling list on each
    // call.
    auto siblingsOf = [&](const Node* n) -> const std::vector<Node*>& {
        return n->Parent != nullptr ? n->Parent->Children : tree.Roots;
    };
    if (l.HasColumn) {
        const int cx = columnCentre(l.ColumnLeft);
        DottedHorizontal(dc, cx, l.ContentLeft - 1, cy, color, tree.Left);
        // Nothing lies above the first root, so its line starts at the row's middle; each other
        // item's line comes down from the row's top.
        const bool firstRoot = node->Parent == nullptr && !tree.Roots.empty() && tree.Roots.front() == node;
        if (!firstRoot)
            DottedVertical(dc, cx, l.Row.Top, cy, color, tree.Left);
        if (hasNextSibling(node, siblingsOf(node)))
            DottedVertical(dc, cx, cy, l.Row.Bottom, color, tree.Left);
    }
    // The ancestors that have more siblings below carry their line through this row.
    int columnLeft = l.ColumnLeft;
    // Each step up moves one indent left. For a level 2 item with lines at the root, indent 19 and
    // Left 0, the columns start at 38, 19 and 0. A root without TVS_LINESATROOT has no column, so
    // the walk stops there.
    for (const Node* a = node->Parent; a != nullptr; a = a->Parent) {
        columnLeft -= indent;
        if (a->Parent == nullptr && !tree.Has(TVS_LINESATROOT))
            break;
        if (hasNextSibling(a, siblingsOf(a)))
            DottedVertical(dc, columnCentre(columnLeft), l.Row.Top, l.Row.Bottom, color, tree.Left);
    }
}

void DrawRow(Tree& tree, HDC dc, Node* node, int row, COLORREF back, COLORREF text, bool enabled)
{
    // The drawing order matters: the button's filled box must cover the dotted lines that cross at
    // its centre.
    const RowLayout l = LayoutRow(tree, node, row);
    if (tree.Has(TVS_HASLINES))
        DrawLines(tree, dc, node, l);
    if (l.HasButton)
        DrawButton(dc, l.ColumnLeft + tree.Indent / 2, (l.Row.Top + l.Row.Bottom) / 2, node->Expanded(), back);
    const bool selected = node == tree.Selected || node == tree.DropHighlight;
    // A slot without a state image list means the tree draws its own check boxes. State images
    // count from 1 but the list from 0, so state 2 draws image 1.
    if (l.StateIcon.Width() > 0 && tree.StateImages == nullptr)
        DrawCheckBox(dc, l.StateIcon, node->StateImage());
    else if (l.StateIcon.Width() > 0)
        DrawImageListImage(tree.StateImages, node->StateImage() - 1, dc, l.StateIcon.Left, l.StateIcon.Top);
    if (l.Icon.Width() > 0)
        DrawImageListImage(tree.Images, ShownImage(tree, node, selected), dc, l.Icon.Left, l.Icon.Top);
    COLORREF labelBack = back, labelText = enabled ? text : GetSysColor(COLOR_GRAYTEXT);
    // Without focus the selection shows only under TVS_SHOWSELALWAYS, in the button face colour; a
    // drop target always counts as active. A disabled tree shows neither and greys the text.
    const bool shown = selected && (tree.Focused || tree.Has(TVS_SHOWSELALWAYS) || node == tree.DropHighlight);
    if (shown && enabled) {
        const bool active = tree.Focused || node == tree.DropHighlight;
        labelBack = GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        labelText = GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    }
    // Only this copy is widened for a full row selection; the text position still comes from the
    // layout.
    TRect label = l.Label;
    if (tree.Has(TVS_FULLROWSELECT) && shown)
        label.Right = l.Row.Right;
    SetBkColor(dc, labelBack);
    SetTextColor(dc, labelText);
    const int textTop = label.Top + (label.Height() - FontLineHeight(tree.Font)) / 2;
    ExtTextOut(dc, l.Label.Left + 2, textTop, ETO_OPAQUE | ETO_CLIPPED, &label, node->Text.c_str(),
               UINT(node->Text.size()), nullptr);
    if (selected && tree.Focused && node == tree.Selected)
        DrawFocusRect(dc, &label);
}
}  // namespace

void Paint(Tree& tree)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(tree.Wnd, &ps);
    if (dc == nullptr)
        return;
    const bool enabled = IsWindowEnabled(tree.Wnd) != FALSE;
    // COLORREF(-1) marks a colour that was not set, and the system colour is looked up at each
    // paint.
    const COLORREF back = tree.BackColor != COLORREF(-1) ? tree.BackColor : GetSysColor(COLOR_WINDOW);
    const COLORREF text = tree.TextColor != COLORREF(-1) ? tree.TextColor : GetSysColor(COLOR_WINDOWTEXT);
    const TRect client = Client(tree);
    FillSolid(dc, client, back);
    HGDIOBJ oldFont = SelectObject(dc, ControlFontOr(tree.Font));
    const int oldMode = SetBkMode(dc, OPAQUE);
    const std::vector<Node*>& rows = Rows(tree);
    const int height = ItemHeight(tree);
    for (int row = tree.Top; row < int(rows.size()); ++row) {
        // A row cut by the bottom edge is still drawn: with height 18 and a client bottom of 100,
        // the row at 90 is drawn and the one at 108 ends the loop.
        if ((row - tree.Top) * height >= client.Bottom)
            break;
        DrawRow(tree, dc, rows[std::size_t(row)], row, back, text, enabled);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    EndPaint(tree.Wnd, &ps);
}

}  // namespace tree_view
