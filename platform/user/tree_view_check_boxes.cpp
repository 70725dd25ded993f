#include "platform/gdi/user_drawing.h"
#include "platform/user/image_list_painter.h"
#include "platform/user/tree_view_internal.h"

// TVS_CHECKBOXES: each item's state image is its check box, 1 clear and 2 ticked. A tree given a
// state image list of its own shows those pictures instead; without one it draws the boxes.
namespace tree_view
{

bool DrawsOwnCheckBoxes(const Tree& tree)
{
    return tree.Has(TVS_CHECKBOXES) && tree.StateImages == nullptr;
}

TSize StateImageSize(const Tree& tree)
{
    if (tree.StateImages != nullptr)
        return ImageListSize(tree.StateImages);
    if (DrawsOwnCheckBoxes(tree))
        return {kTreeCheckBoxSize + 3, kTreeCheckBoxSize + 3};
    return {0, 0};
}

void DrawCheckBox(HDC dc, const TRect& slot, int stateImage)
{
    const int left = slot.Left + (slot.Width() - kTreeCheckBoxSize) / 2;
    const int top = slot.Top + (slot.Height() - kTreeCheckBoxSize) / 2;
    TRect box{left, top, left + kTreeCheckBoxSize, top + kTreeCheckBoxSize};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (stateImage == 2 ? DFCS_CHECKED : 0));
}

void ToggleCheck(Tree& tree, Node* node)
{
    const int next = node->StateImage() == 2 ? 1 : 2;
    node->State = (node->State & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(next);
    Invalidate(tree);
}

}  // namespace tree_view
