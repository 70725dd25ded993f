/*
 * Turns scroll bar, wheel, keyboard and mouse input into scrolling, link following and text
 * selection. Scrolling goes through ScrollTo, which limits the position, stores it in FScroll,
 * shifts the window's pixels and updates the bars. FScroll in turn converts client points into the
 * page points that the view hit-tests. Keys move FFocusedLink along the view's links, and a mouse
 * press lives in FSelecting, FDragged and FPressPoint until its release. Enter on a framed link
 * and a click without a drag both end in FollowLink.
 */
#include "platform/web/web_browser.h"

#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"
#include "platform/web/html_text.h"
#include "platform/web/html_view.h"

#include <algorithm>
#include <cstdlib>

namespace {
// One arrow key, one scroll bar arrow click: a line of body text.
constexpr Integer kLineStep = 20;
// A wheel notch scrolls three lines, as desktop settings usually have it.
constexpr Integer kWheelLines = 3;
// A press that moves fewer pixels than this before the release is a click, not a selection.
constexpr Integer kDragThreshold = 4;
} // namespace

// ---- scrolling -------------------------------------------------------------------------------------

void TWebBrowser::UpdateScrollBars()
{
    if (!HandleAllocated())
        return;
    const TRect client = GetClientRect();
    // The vertical bar is always there, disabled when the page fits, so the layout width does
    // not change as pages come and go; the horizontal one shows only for a page too wide.
    SCROLLINFO vertical{};
    vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    vertical.nMin = 0;
    // nMax is the last pixel, not the count. For a 1000 pixel page in a 400 pixel client, 999 and
    // a page of 400 let the thumb reach 600, the same limit ScrollTo uses.
    vertical.nMax = std::max(0, FView->GetPageHeight() - 1);
    vertical.nPage = UINT(std::max(0, client.Height()));
    vertical.nPos = FScroll.Y;
    SetScrollInfo(FHandle, SB_VERT, &vertical, TRUE);
    SCROLLINFO horizontal{};
    horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    horizontal.nMin = 0;
    // A zero range, without SIF_DISABLENOSCROLL, makes Windows hide the bar.
    horizontal.nMax = FView->GetPageWidth() > client.Width() ? FView->GetPageWidth() - 1 : 0;
    horizontal.nPage = UINT(std::max(0, client.Width()));
    horizontal.nPos = FScroll.X;
    SetScrollInfo(FHandle, SB_HORZ, &horizontal, TRUE);
}

void TWebBrowser::ScrollTo(Integer x, Integer y)
{
    const TRect client = GetClientRect();
    // The inner max keeps the upper bound at 0 or more when the page is smaller than the client;
    // std::clamp requires that it not be below the lower bound.
    x = std::clamp(x, 0, std::max(0, FView->GetPageWidth() - client.Width()));
    y = std::clamp(y, 0, std::max(0, FView->GetPageHeight() - client.Height()));
    // The pixels move opposite to the position: going from 100 to 120 gives 20, and the window's
    // content shifts up by 20.
    const TPoint delta{x - FScroll.X, y - FScroll.Y};
    if (delta.X == 0 && delta.Y == 0)
        return;
    // Stored before the handle check, so a control without a window keeps its position too, and
    // before the pixels move, because painting reads it.
    FScroll = TPoint{x, y};
    if (!HandleAllocated())
        return;
    // The pixels still on screen move; only the strip that comes into view is painted.
    ScrollWindowEx(FHandle, -delta.X, -delta.Y, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    SetScrollPos(FHandle, SB_HORZ, FScroll.X, TRUE);
    SetScrollPos(FHandle, SB_VERT, FScroll.Y, TRUE);
}

void TWebBrowser::ScrollByCode(const TWMScroll& message, bool horizontal)
{
    const TRect client = GetClientRect();
    // A page step leaves one line of the old view in sight: 380 pixels in a 400 pixel client. In a
    // very small client it is still at least one line.
    const Integer page = std::max(kLineStep, (horizontal ? client.Width() : client.Height()) - kLineStep);
    const Integer position = horizontal ? FScroll.X : FScroll.Y;
    Integer target = position;
    switch (Word(message.ScrollCode)) {
    // The horizontal codes have the same values as the vertical ones (SB_LINELEFT equals
    // SB_LINEUP), so one switch serves both bars.
    case SB_LINEUP:
        target = position - kLineStep;
        break;
    case SB_LINEDOWN:
        target = position + kLineStep;
        break;
    case SB_PAGEUP:
        target = position - page;
        break;
    case SB_PAGEDOWN:
        target = position + page;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        // Past the last valid position on purpose; ScrollTo brings it back to the end.
        target = horizontal ? FView->GetPageWidth() : FView->GetPageHeight();
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The message carries 16 bits of position; the bar itself knows all 32.
        SCROLLINFO info{};
        // nTrackPos is the live thumb position during a drag. If the call fails, target keeps the
        // current position and nothing scrolls.
        info.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(FHandle, horizontal ? SB_HORZ : SB_VERT, &info))
            target = info.nTrackPos;
        break;
    }
    // SB_ENDSCROLL, sent when the user lets go of the bar, comes here and moves nothing.
    default:
        return;
    }
    if (horizontal)
        ScrollTo(target, FScroll.Y);
    else
        ScrollTo(FScroll.X, target);
}

void TWebBrowser::WMHScroll(TWMScroll& message)
{
    // A null ScrollBar means the window's own bar; otherwise the message comes from a separate
    // scroll bar control and does not move the page.
    if (message.ScrollBar == nullptr)
        ScrollByCode(message, true);
    message.Result = 0;
}

void TWebBrowser::WMVScroll(TWMScroll& message)
{
    if (message.ScrollBar == nullptr)
        ScrollByCode(message, false);
    message.Result = 0;
}

bool TWebBrowser::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos)
{
    // When the base reports the wheel as handled, the page stays put.
    if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos))
        return true;
    // Turning the wheel away from the user gives a positive delta and scrolls up. One notch of 120
    // makes 60 pixels; multiplying before dividing lets a part notch count, so 30 makes 15.
    ScrollTo(FScroll.X, FScroll.Y - wheelDelta * kWheelLines * kLineStep / WHEEL_DELTA);
    return true;
}

void TWebBrowser::WMGetDlgCode(TWMGetDlgCode& message)
{
    // Without this, a dialog would use the arrow keys to move between its controls. Tab and Enter
    // are decided in CMWantSpecialKey.
    message.Result = DLGC_WANTARROWS;
}

// ---- links from the keyboard -----------------------------------------------------------------------
// Tab walks the page's links as a browser does, each framed with the focus rectangle; Enter
// follows the one framed, as a click on it does. Past the last link (or before the first) Tab
// leaves the browser for the window's next control.

bool TWebBrowser::HasLinkAhead(int step) const
{
    const int count = int(FView->Links().size());
    // With three links and the last one framed, step 1 gives 3 and Tab leaves the browser, while
    // step -1 gives 1 and stays. With none framed, FFocusedLink is -1 and step 1 gives the first
    // link.
    const int next = FFocusedLink + step;
    return count > 0 && next >= 0 && next < count && !(step < 0 && FFocusedLink < 0);
}

TRect TWebBrowser::FocusedLinkRect() const
{
    const std::vector<HtmlLinkBox>& links = FView->Links();
    if (FFocusedLink < 0 || FFocusedLink >= int(links.size()))
        return {};
    TRect box = links[std::size_t(FFocusedLink)].Box;
    // The frame stands one pixel outside the text. Painting and invalidating both use this
    // rectangle, so an old frame is wiped completely.
    InflateRect(box, 1, 1);
    OffsetRect(box, -FScroll.X, -FScroll.Y);
    return box;
}

void TWebBrowser::MoveLinkFocus(int step)
{
    // Done while FFocusedLink and FScroll still describe the old frame; after the step its place
    // could not be worked out.
    if (HandleAllocated()) {
        const TRect old = FocusedLinkRect();
        InvalidateRect(FHandle, &old, FALSE);
    }
    FFocusedLink += step;
    const std::vector<HtmlLinkBox>& links = FView->Links();
    // Stepping off either end leaves no link framed.
    if (FFocusedLink < 0 || FFocusedLink >= int(links.size())) {
        FFocusedLink = -1;
        return;
    }
    const TRect box = links[std::size_t(FFocusedLink)].Box;
    const TRect client = GetClientRect();
    // The page scrolls only when part of the link is out of sight, and then leaves one line before
    // it. A link at 450 to 466 in a 400 pixel client at position 0 scrolls to 430.
    TPoint scroll = FScroll;
    if (box.Top < scroll.Y || box.Bottom > scroll.Y + client.Height())
        scroll.Y = box.Top - kLineStep;
    if (box.Left < scroll.X || box.Right > scroll.X + client.Width())
        scroll.X = box.Left - kLineStep;
    ScrollTo(scroll.X, scroll.Y);
    // Worked out after ScrollTo, since the rectangle depends on FScroll. It is needed even when
    // nothing scrolled, as no other call repaints the link then.
    if (HandleAllocated()) {
        const TRect now = FocusedLinkRect();
        InvalidateRect(FHandle, &now, FALSE);
    }
}

void TWebBrowser::CMWantSpecialKey(TWMKey& message)
{
    message.Result = 0;
    // The 0x8000 bit of GetKeyState means the key is down. A result of 1 claims the key, which
    // KeyDown then acts on; Ctrl+Tab is left to the window.
    if (message.CharCode == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) == 0)
        message.Result = HasLinkAhead((GetKeyState(VK_SHIFT) & 0x8000) != 0 ? -1 : 1) ? 1 : 0;
    else if (message.CharCode == VK_RETURN)
        message.Result = FFocusedLink >= 0 ? 1 : 0;
}

void TWebBrowser::DoEnter()
{
    TCustomControl::DoEnter();
    // Entered by Tab from the control before it, the browser frames its first link at once (its
    // last by Shift+Tab from the one after), so that Tab steps through the window without a stop
    // that shows nothing.
    const bool byTab = (GetKeyState(VK_TAB) & 0x8000) != 0 && (GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
                       (GetKeyState(VK_MENU) & 0x8000) == 0;
    // Focus that came by a click or from the program frames nothing, and a link already framed
    // stays so.
    if (!byTab || FFocusedLink >= 0 || FView->Links().empty())
        return;
    // FFocusedLink is -1 here, so a step of 1 reaches index 0, and a step of the link count
    // reaches the last: with three links, -1 + 3 is 2.
    MoveLinkFocus((GetKeyState(VK_SHIFT) & 0x8000) != 0 ? int(FView->Links().size()) : 1);
}

void TWebBrowser::DoExit()
{
    // Entered again, Tab starts from the first link.
    if (FFocusedLink >= 0 && HandleAllocated()) {
        // Taken before FFocusedLink is reset, after which the rectangle would be empty.
        const TRect old = FocusedLinkRect();
        InvalidateRect(FHandle, &old, FALSE);
    }
    FFocusedLink = -1;
    TCustomControl::DoExit();
}

void TWebBrowser::KeyDown(Word& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    // Hide keeps the title, so small moves over the same link do not bring the tip back after a
    // key press.
    FTitleTip.Hide();
    const TRect client = GetClientRect();
    const Integer page = std::max(kLineStep, client.Height() - kLineStep);
    const bool ctrl = shift.Contains(ssCtrl);
    // The base had the key first; if it comes back as 0, no case matches. A case that breaks marks
    // the key as used by setting it to 0 at the end, and one that returns early passes it on,
    // except Enter, which clears it itself.
    switch (key) {
    case VK_TAB:
        if (ctrl || shift.Contains(ssAlt))
            return;
        MoveLinkFocus(shift.Contains(ssShift) ? -1 : 1);
        break;
    case VK_RETURN: {
        const std::vector<HtmlLinkBox>& links = FView->Links();
        if (FFocusedLink < 0 || FFocusedLink >= int(links.size()))
            return;
        // A copy, because FollowLink may load another page and replace the list this link is in.
        const AnsiString href = links[std::size_t(FFocusedLink)].Href;
        key = 0;
        FollowLink(href, false);
        return;
    }
    case VK_UP:
        ScrollTo(FScroll.X, FScroll.Y - kLineStep);
        break;
    case VK_DOWN:
        ScrollTo(FScroll.X, FScroll.Y + kLineStep);
        break;
    case VK_LEFT:
        ScrollTo(FScroll.X - kLineStep, FScroll.Y);
        break;
    case VK_RIGHT:
        ScrollTo(FScroll.X + kLineStep, FScroll.Y);
        break;
    case VK_PRIOR:
        ScrollTo(FScroll.X, FScroll.Y - page);
        break;
    case VK_NEXT:
    case VK_SPACE:
        ScrollTo(FScroll.X, FScroll.Y + page);
        break;
    case VK_HOME:
        ScrollTo(0, 0);
        break;
    case VK_END:
        // Beyond the end, for ScrollTo to limit to the last screenful.
        ScrollTo(0, FView->GetPageHeight());
        break;
    case 'A':
        if (!ctrl)
            return;
        SelectAll();
        break;
    case 'C':
    case VK_INSERT:
        if (!ctrl)
            return;
        CopyToClipboard();
        break;
    default:
        return;
    }
    key = 0;
}

// ---- the mouse -------------------------------------------------------------------------------------

void TWebBrowser::SetHoverLink(const AnsiString& href)
{
    // MouseMove calls this on each move; the cursor and the status event change only when the link
    // does.
    if (href == FHoverLink)
        return;
    FHoverLink = href;
    SetCursor(href.empty() ? crDefault : crHandPoint);
    if (OnStatusTextChange)
        OnStatusTextChange(this,
                           href.empty() ? AnsiString() : LinkAddress(ResolveAddress(FPageAddress, href)));
}

void TWebBrowser::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    FTitleTip.Hide();
    if (button != mbLeft)
        return;
    if (CanFocus() && !Focused())
        SetFocus();
    // Kept in page pixels, so the start of a selection stays on its text if the page scrolls
    // during the drag. A press at client y 50 with FScroll.Y at 300 is stored as 350.
    FPressPoint = PagePoint(x, y);
    // Means that a left press is pending, not that text is selected; FDragged tells whether it has
    // become a selection.
    FSelecting = true;
    FDragged = false;
    if (FView->HasSelection()) {
        FView->ClearSelection();
        Invalidate();
    }
    InvalidatePageRects(FView->MouseDown(FPressPoint, TPoint{x, y}));
}

void TWebBrowser::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TCustomControl::MouseMove(shift, x, y);
    const TPoint page = PagePoint(x, y);
    // The button state is checked as well, because a release that went elsewhere leaves FSelecting
    // set.
    if (FSelecting && shift.Contains(ssLeft)) {
        // Once set, FDragged lasts until the next press, so dragging out and back to the start is
        // still no click. A move of 3 pixels both ways is a click, 4 pixels either way a
        // selection.
        if (std::abs(page.X - FPressPoint.X) >= kDragThreshold ||
            std::abs(page.Y - FPressPoint.Y) >= kDragThreshold)
            FDragged = true;
        if (FDragged) {
            FView->SelectBetween(FPressPoint, page);
            Invalidate();
        }
    }
    InvalidatePageRects(FView->MouseMove(page, TPoint{x, y}));
    SetHoverLink(FView->LinkAt(page));
    // An empty title while the button is down keeps tips away from a selection. Calling this on
    // each move is fine, as Follow ignores an unchanged title and does not restart the pause.
    FTitleTip.Follow(HandleAllocated() ? FHandle : nullptr, FSelecting ? AnsiString() : FView->TitleAt(page));
}

void TWebBrowser::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    // Also ignores a release whose press was on a page replaced since, because ShowPage clears
    // FSelecting.
    if (button != mbLeft || !FSelecting)
        return;
    FSelecting = false;
    std::vector<TRect> changed;
    // The view gets the release after a drag too, to finish the press it was told about; only the
    // click it reports is then dropped.
    const HtmlLinkClick click = FView->MouseUp(PagePoint(x, y), TPoint{x, y}, changed);
    InvalidatePageRects(changed);
    if (!FDragged && !click.Href.empty())
        FollowLink(click.Href, click.OpensWindow);
}

void TWebBrowser::CMMouseLeave(TCMMouseEnterLeave& message)
{
    TCustomControl::CMMouseLeave(message);
    // A leave that names another control does not concern this one; null is treated as this one.
    if (message.Control != this && message.Control != nullptr)
        return;
    InvalidatePageRects(FView->MouseLeave());
    SetHoverLink({});
    // Unlike Hide, this forgets the title too, so coming back to the same link shows its tip
    // again.
    FTitleTip.Follow(nullptr, {});
}
