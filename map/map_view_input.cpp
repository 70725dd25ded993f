// The map view's interaction: keys, scroll bars over the whole map, focus, copying the picture to
// the clipboard, undo through the edit messages, and the progress bar.

#include "map/map.h"
#include "map/map_surface.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/std_progress_bar.h"
#include "platform/user/clipboard.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>

namespace {

constexpr Integer kLineSteps = 20; // a line scroll moves a twentieth of the page

SCROLLINFO BarInfo(int minimum, int maximum, int page, int position)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = minimum;
    info.nMax = maximum;
    info.nPage = UINT(std::max(0, page));
    info.nPos = position;
    return info;
}

} // namespace

bool ThsMapSurface::HasBar(bool horizontal) const
{
    return horizontal ? FScrollBars == ssHorizontal || FScrollBars == ssBoth
                      : FScrollBars == ssVertical || FScrollBars == ssBoth;
}

void ThsMapSurface::TakeFocusIfTabStop()
{
    if (GetTabStop() && CanFocus() && !Focused())
        SetFocus();
}

// ---- scroll bars ---------------------------------------------------------------------------------

void ThsMapSurface::SetScrollBars(TScrollStyle value)
{
    if (value == FScrollBars)
        return;
    FScrollBars = value;
    if (HandleAllocated()) {
        // A bar that is switched on stays visible even with nothing to scroll; one switched off
        // goes away, whatever it showed.
        for (const bool horizontal : {true, false}) {
            const int bar = horizontal ? SB_HORZ : SB_VERT;
            if (HasBar(horizontal)) {
                SCROLLINFO info;
                info.fMask = SIF_ALL;
                GetScrollInfo(FHandle, bar, &info);
                info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
                SetScrollInfo(FHandle, bar, &info, TRUE);
            } else {
                ShowScrollBar(FHandle, bar, FALSE);
            }
        }
    }
    UpdateView(true);
}

void ThsMapSurface::UpdateScrollBars()
{
    if (!GetEnabled() || FScrollGuard || FMap == nullptr || !HandleAllocated() || FScrollBars == ssNone)
        return;
    const Integer widthBefore = FBitmap->GetWidth();
    const Integer heightBefore = FBitmap->GetHeight();
    {
        FScrollGuard = true;
        struct GuardReset
        {
            bool& Flag;
            ~GuardReset() { Flag = false; }
        } reset{FScrollGuard};
        TFloatRect bounds = FMap->GetBounds();
        NormalizeFloatRect(bounds);
        const TRect m = MapRectToWindowRect(bounds);
        const TRect v = MapRectToWindowRect(FView.Window);
        // A bar's maximum is its last position, so a map that fits the view exactly leaves
        // nothing to scroll: the ranges end one pixel before the map's far edges.
        if (HasBar(true)) {
            const SCROLLINFO info = BarInfo(m.Left, m.Right - 1, v.Right - v.Left, v.Left);
            SetScrollInfo(FHandle, SB_HORZ, &info, TRUE);
        }
        if (HasBar(false)) {
            const SCROLLINFO info = BarInfo(m.Bottom, m.Top - 1, v.Top - v.Bottom, v.Bottom);
            SetScrollInfo(FHandle, SB_VERT, &info, TRUE);
        }
    }
    // A bar that appeared took room from the client area while the guard was set: the view has
    // been laid out again for the new size, so the bars are measured once more against it.
    if (FBitmap->GetWidth() != widthBefore || FBitmap->GetHeight() != heightBefore)
        UpdateScrollBars();
}

void ThsMapSurface::ScrollByCode(const TWMScroll& message, bool horizontal)
{
    TakeFocusIfTabStop();
    if (FScrollGuard || FMap == nullptr || !HandleAllocated() || FScrollBars == ssNone)
        return;
    const int bar = horizontal ? SB_HORZ : SB_VERT;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(FHandle, bar, &info))
        return;
    const Integer pos = info.nPos;
    const Integer page = Integer(info.nPage);
    Integer target = pos;
    switch (Word(message.ScrollCode)) {
    case SB_LINEUP:
        target = pos - page / kLineSteps;
        break;
    case SB_LINEDOWN:
        target = pos + page / kLineSteps;
        break;
    case SB_PAGEUP:
        target = pos - page / 2;
        break;
    case SB_PAGEDOWN:
        target = pos + page / 2;
        break;
    case SB_THUMBPOSITION:
        // The message carries only 16 bits; the bar knows the whole position of a released
        // thumb on a long range.
        target = info.nTrackPos != info.nPos ? info.nTrackPos : message.Pos;
        break;
    case SB_TOP:
        target = info.nMin;
        break;
    case SB_BOTTOM:
        target = info.nMax + 1 - page; // the far edge of the view meets the far edge of the map
        break;
    default:
        return; // thumb tracking and the end of a scroll move nothing
    }
    if (horizontal)
        ScrollByPixels(TPoint{target - pos, 0});
    else
        ScrollByPixels(TPoint{0, pos - target}); // down the bar is south on the map
}

// ---- progress and change -------------------------------------------------------------------------

void ThsMapSurface::SetProgressBar(TProgressBar* value)
{
    if (FProgressBar != nullptr)
        FProgressBar->RemoveFreeNotification(this);
    FProgressBar = value;
    if (FProgressBar != nullptr)
        FProgressBar->FreeNotification(this);
}

void ThsMapSurface::Notification(TComponent* component, TOperation operation)
{
    TCustomPanel::Notification(component, operation);
    if (operation == opRemove && component == FProgressBar)
        FProgressBar = nullptr;
}

void ThsMapSurface::ShowSurfaceProgress(Integer stage, Integer min, Integer position, Integer max)
{
    if (FProgressBar != nullptr && (stage == 0 || stage == 1 || stage == 3)) {
        FProgressBar->SetMin(min);
        FProgressBar->SetMax(max);
        FProgressBar->SetPosition(position);
    }
    if (OnProgress)
        OnProgress(this, stage, min, position, max);
}

void ThsMapSurface::DoChange()
{
    if (OnChange)
        OnChange(this);
}

// ---- clipboard -----------------------------------------------------------------------------------

void ThsMapSurface::CopyToClipboard()
{
    Word format = 0;
    HANDLE data = nullptr;
    HPALETTE palette = nullptr;
    GetBitmap()->SaveToClipboardFormat(format, data, palette);
    if (data == nullptr)
        return;
    if (!OpenClipboard(HandleAllocated() ? FHandle : nullptr)) {
        DeleteObject(HGDIOBJ(data));
        return;
    }
    EmptyClipboard();
    SetClipboardData(format, data);
    CloseClipboard();
}

// ---- keys ----------------------------------------------------------------------------------------

void ThsMapSurface::KeyDown(Word& key, TShiftState shift)
{
    const Word code = key;
    const bool ctrl = shift.Contains(ssCtrl);
    key = 0;
    TWMScroll scroll{};
    switch (code) {
    case VK_BACK:
        UndoView();
        break;
    case VK_SPACE:
        ShowAllMap();
        break;
    case VK_PRIOR:
    case VK_NEXT:
        scroll.ScrollCode = SmallInt(code == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN);
        ScrollByCode(scroll, /*horizontal=*/false);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        scroll.ScrollCode = SmallInt(code == VK_LEFT ? SB_LINEUP : SB_LINEDOWN);
        ScrollByCode(scroll, /*horizontal=*/true);
        break;
    case VK_UP:
    case VK_DOWN:
        scroll.ScrollCode = SmallInt(code == VK_UP ? SB_LINEUP : SB_LINEDOWN);
        ScrollByCode(scroll, /*horizontal=*/false);
        break;
    case 'C':
    case 'X':
    case VK_INSERT:
    case VK_DELETE:
        if (ctrl)
            CopyToClipboard();
        break;
    case 'Z':
        if (ctrl)
            UndoView();
        break;
    // The plus and minus of the main row zoom as the keypad's do: most keyboards of laptops
    // have no keypad, and "+" there is Shift with the "=" key.
    case VK_ADD:
    case VK_OEM_PLUS:
        ScaleMap(GetCenter(), 1, ctrl ? 4.0f : 2.0f);
        break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        ScaleMap(GetCenter(), 1, ctrl ? 0.25f : 0.5f);
        break;
    default:
        key = code;
        break;
    }
    TCustomPanel::KeyDown(key, shift);
}

// ---- messages ------------------------------------------------------------------------------------

void ThsMapSurface::WMHScroll(TWMScroll& message)
{
    TWinControl::WMHScroll(message);
    if (message.ScrollBar == nullptr && HasBar(true))
        ScrollByCode(message, true);
}

void ThsMapSurface::WMVScroll(TWMScroll& message)
{
    TWinControl::WMVScroll(message);
    if (message.ScrollBar == nullptr && HasBar(false))
        ScrollByCode(message, false);
}

void ThsMapSurface::CNHScroll(TWMScroll& message)
{
    ScrollByCode(message, true);
}

void ThsMapSurface::CNVScroll(TWMScroll& message)
{
    ScrollByCode(message, false);
}

void ThsMapSurface::WMSize(TWMSize& message)
{
    TWinControl::WMSize(message);
    UpdateScrollBars();
    Invalidate();
}

void ThsMapSurface::WMEraseBkgnd(TWMEraseBkgnd& message)
{
    message.Result = 1; // the bitmap covers the whole client area
}

void ThsMapSurface::CMEnter(TWMNoParams& message)
{
    TWinControl::CMEnter(message);
    TakeFocusIfTabStop();
    Invalidate(); // the focus rectangle
}

void ThsMapSurface::CMExit(TWMNoParams& message)
{
    TWinControl::CMExit(message);
    Invalidate();
}

void ThsMapSurface::WMLButtonDown(TWMMouse& message)
{
    TakeFocusIfTabStop();
    TControl::WMLButtonDown(message);
}

void ThsMapSurface::WMCopy(TMessage& message)
{
    CopyToClipboard();
    message.Result = 0;
}

void ThsMapSurface::WMGetDlgCode(TMessage& message)
{
    // The view scrolls with the arrows; Tab, Enter and Escape it has no use for go on to the form,
    // so that the keyboard can leave the map and Escape closes a dialog that shows one.
    message.Result = DLGC_WANTARROWS;
}

void ThsMapSurface::CMDialogKey(TWMKey& message)
{
    message.Result = 0; // the view takes no dialog key of the form's for itself
}

void ThsMapSurface::EMCanUndo(TMessage& message)
{
    message.Result = FHistory.GetCount() > 0 ? 1 : 0;
}

void ThsMapSurface::EMUndo(TMessage& message)
{
    UndoView();
    message.Result = 1;
}

template <> void ClassDescription<ThsMapSurface>::Describe(TClassTables& t)
{
    t.Message(WM_HSCROLL, &ThsMapSurface::WMHScroll);
    t.Message(WM_VSCROLL, &ThsMapSurface::WMVScroll);
    t.Message(CN_HSCROLL, &ThsMapSurface::CNHScroll);
    t.Message(CN_VSCROLL, &ThsMapSurface::CNVScroll);
    t.Message(WM_SIZE, &ThsMapSurface::WMSize);
    t.Message(WM_ERASEBKGND, &ThsMapSurface::WMEraseBkgnd);
    t.Message(CM_ENTER, &ThsMapSurface::CMEnter);
    t.Message(CM_EXIT, &ThsMapSurface::CMExit);
    t.Message(WM_LBUTTONDOWN, &ThsMapSurface::WMLButtonDown);
    t.Message(WM_COPY, &ThsMapSurface::WMCopy);
    t.Message(WM_GETDLGCODE, &ThsMapSurface::WMGetDlgCode);
    t.Message(CM_DIALOGKEY, &ThsMapSurface::CMDialogKey);
    t.Message(EM_CANUNDO, &ThsMapSurface::EMCanUndo);
    t.Message(EM_UNDO, &ThsMapSurface::EMUndo);
    t.Property("ScrollBars", &ThsMapSurface::GetScrollBars, &ThsMapSurface::SetScrollBars, ScrollStyleInfo)
        .Default(ssBoth);
    t.Property("ProgressBar", &ThsMapSurface::GetProgressBar, &ThsMapSurface::SetProgressBar);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnChange", &ThsMapSurface::OnChange);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnMouseWheelDown", &TControl::OnMouseWheelDown);
    t.Field("OnMouseWheelUp", &TControl::OnMouseWheelUp);
}
