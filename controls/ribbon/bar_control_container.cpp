/*
 * Hosts an ordinary control on a bar inside a borderless form that the item owns. The item hooks
 * the hosted control's window procedure so that a change of its size lays the bars out again,
 * while the bar control moves the form onto its bar and the hosted control into the form during
 * painting. All links of an item share that one form, so ContainerControl records which bar
 * control placed it last. Positioning flags keep the resizes caused by placing from starting
 * another layout. Where hosting is not possible, a button-like entry or a hatched placeholder is
 * drawn instead.
 */
#include "controls/ribbon/bar_control_container.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/foundation/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/window_api.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"

#include <algorithm>

template <> void ClassDescription<TPlaceForm>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TPlaceForm)

template <> void ClassDescription<TdxBarControlContainerItem>::Describe(TClassTables& t)
{
    using C = TdxBarControlContainerItem;
    t.Property("Control", &C::GetControl, &C::SetControl);
}
IMPLEMENT_CLASS(TdxBarControlContainerItem)

template <> void ClassDescription<TdxBarControlContainerControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarControlContainerControl)

namespace
{
TColor BrushColor(HBRUSH brush)
{
    // A null brush, or one that GetObject cannot describe, falls back to the button face colour.
    LOGBRUSH log;
    if (brush != nullptr && GetObject(brush, int(sizeof(log)), &log) > 0)
        return TColor(log.lbColor);
    return clBtnFace;
}
} // namespace

// --- Place form ----------------------------------------------------------------------------------

TPlaceForm::TPlaceForm(TComponent* owner) : TCustomForm(owner)
{
    // Without a border the client area equals the form's bounds, so a control sized to the client
    // area fills the whole part.
    SetBorderStyle(bsNone);
}

void TPlaceForm::WndProc(TMessage& message)
{
    if (message.Msg != WM_ERASEBKGND) {
        TCustomForm::WndProc(message);
        return;
    }
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    const TRect client = GetClientRect();
    TCustomdxBarControl* bar = ContainerControl != nullptr ? ContainerControl->GetBarControl() : nullptr;
    if (bar != nullptr && bar->HandleAllocated() && HandleAllocated()) {
        // The bar's background as the bar window draws it under the form: the device context's
        // origin moves to the bar window's coordinates while the painter draws.
        POINT at{0, 0};
        // Maps the form's client origin into the bar window. For a form at (40, 3) on the bar, the
        // origin becomes (40, 3) and the rectangle moves by the same amount, so the painter works
        // in bar coordinates while its output lands at the form's own corner.
        MapWindowPoints(Handle(), bar->Handle(), &at, 1);
        TPoint previous;
        SetWindowOrgEx(dc, at.X, at.Y, &previous);
        TRect r = client;
        OffsetRect(r, at.X, at.Y);
        bar->GetPainter()->DrawBarBackgroundRect(bar, dc, bar->GetBarBrush(), r);
        SetWindowOrgEx(dc, previous.X, previous.Y, nullptr);
    } else {
        // Without a bar window the form's own colour is used, which PlaceControl last set from the
        // bar's brush.
        HBRUSH brush = CreateSolidBrush(ColorToRGB(GetColor()));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    // A nonzero result tells Windows that the background has been erased.
    message.Result = 1;
}

// --- Item --------------------------------------------------------------------------------------

TdxBarControlContainerItem::TdxBarControlContainerItem(TComponent* owner)
    : TdxBarItem(owner), FPlaceForm(std::make_unique<TPlaceForm>(nullptr))
{
}

TdxBarControlContainerItem::~TdxBarControlContainerItem()
{
    // The control is let go while the item and the form still exist. The hook captures this item,
    // so it has to be taken off the control before the item is gone.
    SetControl(nullptr);
    FPlaceForm.reset();
}

bool TdxBarControlContainerItem::CanUseAccel(TdxBarItemLink* link) const
{
    TCustomdxBarControl* bar = link != nullptr ? link->GetBarControl() : nullptr;
    return bar != nullptr && bar->GetKind() == kBarKindQuickCustomizing;
}

void TdxBarControlContainerItem::SetControl(TControl* value)
{
    if (value == FControl)
        return;
    // The check runs before anything is changed, so a refused control leaves the present one
    // hosted and hooked. A control has one parent and one place on the bars, hence a single
    // container within a manager.
    if (TdxBarManager* manager = GetBarManager(); value != nullptr && manager != nullptr)
        for (Integer i = 0; i < manager->GetItemCount(); ++i)
            if (auto* other = dynamic_cast<TdxBarControlContainerItem*>(manager->GetItem(i));
                other != nullptr && other != this && other->GetControl() == value)
                throw Exception(AnsiString(SControlAlreadyContained));
    if (FControl != nullptr) {
        FControl->WindowProc = FPrevWndProc;
        FControl->RemoveFreeNotification(this);
        TdxBarManager* manager = GetBarManager();
        // A control that is being destroyed is left to take care of its own parent, and at design
        // time the control keeps the parent it has.
        if (!FControl->ComponentState().Contains(csDestroying) && !(manager != nullptr && manager->IsDesigning()))
            FControl->SetParent(nullptr);
    }
    FControl = value;
    if (FControl != nullptr) {
        FControl->FreeNotification(this);
        // The old procedure has to be saved before it is replaced, because HookedWndProc passes
        // each message on to it.
        FPrevWndProc = FControl->WindowProc;
        FControl->WindowProc = TWndMethod([this](TMessage& message) { HookedWndProc(message); });
        // This size is the baseline against which HookedWndProc detects a resize.
        FControlWidth = FControl->GetWidth();
        FControlHeight = FControl->GetHeight();
    }
    UpdateBars();
}

void TdxBarControlContainerItem::Notification(TComponent* component, TOperation operation)
{
    TdxBarItem::Notification(component, operation);
    if (operation == opRemove && component == FControl) {
        // Heard when only the control's component part is left: its window procedure and its
        // parent went with the rest, so the link is dropped without touching it.
        FControl = nullptr;
        UpdateBars();
    }
}

void TdxBarControlContainerItem::SetName(const AnsiString& value)
{
    TdxBarItem::SetName(value);
    // The placeholder shows the name.
    if (FControl == nullptr && !IsLoading())
        UpdateBars();
}

// The links share one form and one hosted control, so placing through one link has to count as
// positioning for the others too.
bool TdxBarControlContainerItem::IsPositioning() const
{
    for (Integer i = 0; i < GetLinkCount(); ++i)
        if (auto* control = dynamic_cast<TdxBarControlContainerControl*>(GetLink(i)->GetControl()))
            if (control->IsPositioning())
                return true;
    return false;
}

void TdxBarControlContainerItem::UpdateBars()
{
    if (!IsLoading() && !IsDestroying())
        NotifyControls(&TdxBarItemControl::RelayoutBar);
}

void TdxBarControlContainerItem::HookedWndProc(TMessage& message)
{
    // The control's own procedure runs first, so the width and height read below are already the
    // new ones. FControl is tested afterwards because handling the message may have ended the
    // hosting.
    if (FPrevWndProc)
        FPrevWndProc(message);
    if (FControl == nullptr || IsPositioning())
        return;
    // WM_WINDOWPOSCHANGED counts only with a zero LParam, that is, without the WINDOWPOS record
    // that Windows passes to a real window.
    const bool sized = message.Msg == WM_SIZE || (message.Msg == WM_WINDOWPOSCHANGED && message.LParam == 0);
    if (!sized || (FControl->GetWidth() == FControlWidth && FControl->GetHeight() == FControlHeight))
        return;
    // The new size is stored before the bars are updated, so a further message with the same size
    // ends at the comparison above. Going from 100 by 21 to 120 by 21 causes one relayout; a mere
    // move causes none.
    FControlWidth = FControl->GetWidth();
    FControlHeight = FControl->GetHeight();
    UpdateBars();
}

void TdxBarControlContainerItem::HideHostedControl(TdxBarItemControl* control)
{
    auto* container = dynamic_cast<TdxBarControlContainerControl*>(control);
    if (container == nullptr || !container->CanHost() || FPlaceForm == nullptr)
        return;
    FPlaceForm->Hide();
    // Windows destroys child windows along with their parent, so the form is taken off the bar
    // window to outlive it.
    FPlaceForm->SetParentWindow(nullptr);
    // The link is cleared only if this control still holds it, as another link of the item may
    // have placed the form since.
    if (FPlaceForm->ContainerControl == container)
        FPlaceForm->ContainerControl = nullptr;
}

// --- Control -----------------------------------------------------------------------------------

TdxBarControlContainerControl::~TdxBarControlContainerControl()
{
    if (TdxBarControlContainerItem* item = GetContainerItem()) {
        item->HideHostedControl(this);
        // HideHostedControl returns early when hosting is not possible, for instance at design
        // time. The link has to be cleared here as well, or the form's background painting would
        // follow a pointer to a destroyed control.
        if (item->GetPlaceForm() != nullptr && item->GetPlaceForm()->ContainerControl == this)
            item->GetPlaceForm()->ContainerControl = nullptr;
    }
}

TdxBarControlContainerItem* TdxBarControlContainerControl::GetContainerItem() const
{
    return dynamic_cast<TdxBarControlContainerItem*>(GetItem());
}

TControl* TdxBarControlContainerControl::GetHostedControl() const
{
    TdxBarControlContainerItem* item = GetContainerItem();
    return item != nullptr ? item->GetControl() : nullptr;
}

bool TdxBarControlContainerControl::OnQuickCustomizing()
{
    return GetBarControl() != nullptr && GetBarControl()->GetKind() == kBarKindQuickCustomizing;
}

bool TdxBarControlContainerControl::Designing()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr && manager->IsDesigning();
}

// Decides between placing and drawing in DoPaint, and also whether HideHostedControl has a form to
// take away.
bool TdxBarControlContainerControl::CanHost()
{
    return !OnQuickCustomizing() && GetHostedControl() != nullptr && !Designing();
}

bool TdxBarControlContainerControl::CanSelect()
{
    return OnQuickCustomizing() || Designing();
}

int TdxBarControlContainerControl::GetHeight()
{
    // The part takes the hosted control's own height, which is why a resize of that control has to
    // lay the bar out again.
    if (TControl* control = GetHostedControl(); control != nullptr && !OnQuickCustomizing())
        return control->GetHeight();
    if (GetBarControl() != nullptr && GetBarControl()->GetKind() == kBarKindMenu)
        return GetTextHeight();
    return std::max(GetTextHeight(), GetGlyphSize(GetCurrentIconSize()).cy);
}

int TdxBarControlContainerControl::GetWidth()
{
    if (TControl* control = GetHostedControl(); control != nullptr && !OnQuickCustomizing())
        return control->GetWidth();
    TCustomdxBarControl* bar = GetBarControl();
    TdxBarItem* item = GetItem();
    const int nameWidth = item != nullptr ? GetTextWidth(StripAccelChars(item->Name())) : 0;
    const int fontSize = bar != nullptr ? bar->GetFont()->GetSize() : 8;
    // A caption 50 wide with a glyph 16 wide gives 50 + 16 + 4 = 70; without an image, the font
    // size serves as padding instead.
    if (OnQuickCustomizing())
        return HasImage(0) ? GetCaptionWidth() + GetGlyphSize(0).cx + 4 : GetCaptionWidth() + fontSize;
    if (bar != nullptr && bar->GetKind() == kBarKindMenu)
        return nameWidth + 2 * bar->GetTextHeight() + GetPainter()->GetInPlaceSubItemExtra() + 6;
    return nameWidth + fontSize;
}

void TdxBarControlContainerControl::ReleaseHostedWindow()
{
    TdxBarItemControl::ReleaseHostedWindow();
    TdxBarControlContainerItem* item = GetContainerItem();
    TCustomdxBarControl* bar = GetBarControl();
    TPlaceForm* form = item != nullptr ? item->GetPlaceForm() : nullptr;
    // The form may already sit on another bar through another link. It is taken away only if this
    // bar's window is still its parent.
    if (form == nullptr || bar == nullptr || !bar->HandleAllocated() || form->GetParentWindow() != bar->Handle())
        return;
    form->Hide();
    form->SetParentWindow(nullptr);
}

void TdxBarControlContainerControl::HostedControlChanged(bool visible)
{
    TControl* control = GetHostedControl();
    if (FPlaced && control != nullptr && control->GetVisible() != visible)
        control->SetVisible(visible);
}

void TdxBarControlContainerControl::PlaceControl(const TRect& r)
{
    TdxBarControlContainerItem* item = GetContainerItem();
    TCustomdxBarControl* bar = GetBarControl();
    TControl* control = GetHostedControl();
    TPlaceForm* form = item != nullptr ? item->GetPlaceForm() : nullptr;
    // Sizing the hosted control below sends messages through HookedWndProc, which could lead back
    // here. Both this control's flag and those of the item's other links stop a nested placement.
    if (FPositioning || form == nullptr || bar == nullptr || control == nullptr || item->IsPositioning())
        return;
    FPositioning = true;
    try {
        const bool empty = IsRectEmpty(r);
        // An empty rectangle means that the part has no room. With several links it must not pull
        // the shared form off the bar that shows it, but if the form is already on this bar, it
        // still takes the empty bounds.
        if (!empty || item->GetLinkCount() == 1)
            form->SetParentWindow(bar->Handle());
        if (!empty || form->GetParentWindow() == bar->Handle())
            form->SetBoundsRect(r);
        control->SetParent(form);
        if (!empty) {
            // The coordinates are relative to the form, so the control starts at its corner and
            // takes on the size of the part.
            control->SetBounds(0, 0, form->GetClientWidth(), form->GetClientHeight());
            control->SetVisible(true);
        }
        form->SetColor(BrushColor(bar->GetBarBrush()));
        form->ContainerControl = this;
        form->SetVisible(true);
        FPlaced = true;
    } catch (...) {
        // If the flag stayed set after an exception, later placements would return at once and
        // HookedWndProc would ignore resizes.
        FPositioning = false;
        throw;
    }
    FPositioning = false;
    // The form's background is a piece of the bar's background at the form's position, so it has
    // to be drawn again after a move.
    form->Invalidate();
}

void TdxBarControlContainerControl::DrawPlaceholder(const TRect& r)
{
    HDC dc = GetDrawParams()->Canvas->GetHandle();
    TCustomdxBarControl* bar = GetBarControl();
    HBRUSH frame = CreateSolidBrush(ColorToRGB(clBtnShadow));
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    TRect inside = r;
    InflateRect(inside, -1, -1);
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, ColorToRGB(clBtnShadow));
    // The hatch lines take the brush colour, while the gaps between them are filled with the
    // background colour only in opaque mode. Both settings are put back before the text is drawn.
    const COLORREF previousBk = SetBkColor(dc, ColorToRGB(BrushColor(bar->GetBarBrush())));
    const int previousMode = SetBkMode(dc, OPAQUE);
    FillRect(dc, &inside, hatch);
    SetBkMode(dc, previousMode);
    SetBkColor(dc, previousBk);
    DeleteObject(hatch);
    TdxBarItem* item = GetItem();
    TControl* control = GetHostedControl();
    // The hosted control's name is preferred, then the item's own name, and with neither the fixed
    // text stands alone.
    const AnsiString name = control != nullptr ? control->Name() : item != nullptr ? item->Name() : AnsiString();
    GetPainter()->DrawItemText(this, dc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, false, true, IsVertical(), false,
                               true, DT_CENTER, inside, AnsiString(SControlPlaceText) + name);
}

void TdxBarControlContainerControl::DoPaint(const TRect& r, int paintType)
{
    if (OnQuickCustomizing()) {
        GetPainter()->DrawButtonLikeControl(GetDrawParams(), r);
        return;
    }
    // Nothing is drawn here for a hosted control, since the form covers the part and paints its
    // own background. Placing happens as part of painting, so the form follows the part's
    // rectangle whenever the part is painted.
    if (CanHost()) {
        PlaceControl(r);
        return;
    }
    (void)paintType;
    DrawPlaceholder(r);
}
