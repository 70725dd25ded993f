/*
 * Decides whether a button's painting changed between two layouts and yields or invalidates the
 * area to redraw. Assign copies the compared fields and the bounds, so a copy taken earlier can
 * serve as the old state.
 */
#include "controls/editors/edit_button_view_info.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/region.h"
#include "platform/forms/win_control.h"

IMPLEMENT_CLASS(TcxEditButtonViewInfo)

void TcxEditButtonViewInfo::Assign(TPersistent* source)
{
    const auto* other = dynamic_cast<const TcxEditButtonViewInfo*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    Data.NativeState = other->Data.NativeState;
    Data.BackgroundColor = other->Data.BackgroundColor;
    Bounds = other->Bounds;
    Data.Style = other->Data.Style;
    Data.State = other->Data.State;
}

// Bounds take no part in the comparison; a change from ebsNormal to ebsSelected alone makes it
// false.
bool TcxEditButtonViewInfo::PaintsLike(const TcxEditButtonViewInfo& other) const
{
    return Data.Style == other.Data.Style && Data.State == other.Data.State &&
           Data.BackgroundColor == other.Data.BackgroundColor && Data.NativeState == other.Data.NativeState;
}

std::unique_ptr<TcxRegion> TcxEditButtonViewInfo::GetUpdateRegion(const TcxEditButtonViewInfo& old) const
{
    if (PaintsLike(old))
        return std::make_unique<TcxRegion>();
    return std::make_unique<TcxRegion>(Bounds);
}

bool TcxEditButtonViewInfo::Repaint(TWinControl* control, const TcxEditButtonViewInfo& old, const TPoint& origin)
{
    if (PaintsLike(old))
        return false;
    // Bounds are relative to the editor, so origin shifts them into the control's window: a left
    // edge of 3 with an origin of 10 becomes 13.
    InvalidateWindowRect(control->GetHandle(), RectOffsetByPoint(Bounds, origin), EraseBackground);
    return true;
}
