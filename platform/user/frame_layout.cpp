#include "platform/user/window_object.h"

namespace
{
// The classic frame: a one-pixel border, a three-pixel dialog frame, a four-pixel sizing frame,
// a 19-pixel caption (15 for tool windows), sunken client edge 2 and static edge 1.
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kCaption = 19;
constexpr int kSmallCaption = 15;
constexpr int kClientEdge = 2;
constexpr int kStaticEdge = 1;
}  // namespace

FrameInsets StandardFrameInsets(DWORD style, DWORD exStyle)
{
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = kSizingFrame;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = kDialogFrame;
    else if (style & WS_BORDER)
        frame = kBorder;
    if (exStyle & WS_EX_CLIENTEDGE)
        frame += kClientEdge;
    if (exStyle & WS_EX_STATICEDGE)
        frame += kStaticEdge;
    FrameInsets insets{frame, frame, frame, frame};
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.Top += (exStyle & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption;
    return insets;
}
