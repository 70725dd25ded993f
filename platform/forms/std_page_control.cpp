/*
 * Draws a row of tabs and shows one page at a time below it. A page joins or leaves through
 * SetParent, which calls InsertPage and RemovePage; these keep the control's page list and the
 * page's back pointer in step. Clicks and keys end in SetActivePage, the one route that raises
 * OnChange, and ShowActive then sizes the active page and hides the rest. Drawing and hit testing
 * both take their rectangles from TabRect. FActivePage is either null or a listed page whose tab
 * is visible.
 */
#include "platform/forms/std_page_control.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/control_types.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>

namespace
{
constexpr Integer kTabPadding = 6;  // text to tab edge, each side
// Also the margin left of and above the row, so the grown active tab still starts at 0, 0 inside
// the client area.
constexpr Integer kRaise = 2;       // the active tab stands this much higher and wider
} // namespace

// --- Page ------------------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle.Include(csAcceptsControls);
    // A page stays hidden until ShowActive finds that it is the active one.
    SetVisible(false);
}

TTabSheet::~TTabSheet()
{
    // Leaves the list before the base destructors run, so the control keeps no pointer to a
    // destroyed page. The pointer is already null if the control was destroyed first.
    if (FPageControl != nullptr)
        FPageControl->RemovePage(this);
}

void TTabSheet::SetParent(TWinControl* parent)
{
    // The parent is set before the page is listed, because InsertPage runs ShowActive, which may
    // size, show and raise the page.
    TCustomControl::SetParent(parent);
    auto* control = dynamic_cast<TPageControl*>(parent);
    // An unchanged control is skipped, so a page is not listed twice. On a move the old control
    // lets go first: RemovePage clears the back pointer that InsertPage then sets. A parent of
    // another kind casts to null, and the page is only removed.
    if (control != FPageControl) {
        if (FPageControl != nullptr)
            FPageControl->RemovePage(this);
        if (control != nullptr)
            control->InsertPage(this);
    }
}

void TTabSheet::SetPageControl(TPageControl* value)
{
    SetParent(value);
}

void TTabSheet::SetTabVisible(bool value)
{
    if (FTabVisible == value)
        return;
    FTabVisible = value;
    if (FPageControl != nullptr) {
        // A hidden active page gives way to the first page in list order that has a tab, or to
        // none. OnChange is not raised for this.
        if (!value && FPageControl->FActivePage == this) {
            FPageControl->FActivePage = nullptr;
            for (TTabSheet* page : FPageControl->FPages)
                if (page->FTabVisible) {
                    FPageControl->FActivePage = page;
                    break;
                }
        }
        FPageControl->ShowActive();
        FPageControl->Invalidate();
    }
}

Integer TTabSheet::GetPageIndex() const
{
    if (FPageControl == nullptr)
        return -1;
    const auto& pages = FPageControl->FPages;
    // The search succeeds while the back pointer is set, since InsertPage and RemovePage change
    // list and pointer together.
    return Integer(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(GetClientRect());
}

template <> void ClassDescription<TTabSheet>::Describe(TClassTables& t)
{
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    t.Property("TabVisible", &TTabSheet::GetTabVisible, &TTabSheet::SetTabVisible).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
}
IMPLEMENT_CLASS(TTabSheet)

// --- Page control ----------------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* owner) : TCustomControl(owner)
{
    FControlStyle.Include(csAcceptsControls);
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl()
{
    // The pages may outlive the control; without this their destructors would call RemovePage on a
    // destroyed object.
    for (TTabSheet* page : FPages)
        page->FPageControl = nullptr;
}

TTabSheet* TPageControl::GetPage(Integer index) const
{
    return index >= 0 && index < GetPageCount() ? FPages[std::size_t(index)] : nullptr;
}

void TPageControl::InsertPage(TTabSheet* page)
{
    FPages.push_back(page);
    page->FPageControl = this;
    // The first page with a tab becomes active by itself, without OnChange; later ones leave the
    // active page alone.
    if (FActivePage == nullptr && page->FTabVisible)
        FActivePage = page;
    ShowActive();
    Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page)
{
    // The other pages keep their order, but those behind the removed one move down by one index.
    FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
    page->FPageControl = nullptr;
    if (FActivePage == page) {
        FActivePage = nullptr;
        for (TTabSheet* other : FPages)
            if (other->FTabVisible) {
                FActivePage = other;
                break;
            }
        ShowActive();
    }
    Invalidate();
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    // A page of another control or without a tab is ignored. Null is accepted and leaves no page
    // showing.
    if (page != nullptr && (page->FPageControl != this || !page->FTabVisible))
        return;
    if (page == FActivePage)
        return;
    FActivePage = page;
    ShowActive();
    Invalidate();
    if (OnChange)
        OnChange(this);
}

Integer TPageControl::GetActivePageIndex() const
{
    return FActivePage != nullptr ? FActivePage->GetPageIndex() : -1;
}

void TPageControl::SetActivePageIndex(Integer index)
{
    // GetPage gives null for an index out of range, so -1, or 3 with three pages, clears the
    // active page.
    SetActivePage(GetPage(index));
}

void TPageControl::ShowActive()
{
    TRect client = GetClientRect();
    AdjustClientRect(client);
    for (TTabSheet* page : FPages) {
        if (page == FActivePage) {
            page->SetBounds(client.Left, client.Top, client.Width(), client.Height());
            page->SetVisible(true);
            page->BringToFront();
        } else {
            page->SetVisible(false);
        }
    }
}

void TPageControl::Loaded()
{
    TCustomControl::Loaded();
    // Lays the active page out again with the size and font the control has after loading.
    ShowActive();
}

Integer TPageControl::GetTabHeight()
{
    // The font is set before measuring, since the height must be that of the captions whatever the
    // canvas drew last.
    GetCanvas()->SetFont(GetFont());
    return GetCanvas()->TextHeight("Zg") + 6;
}

void TPageControl::AdjustClientRect(TRect& rect)
{
    // The incoming rectangle is replaced, not narrowed. With a text height of 13 the tabs are 19
    // high, so a 289 by 193 client area gives a top of 19 + 2 + 2 = 23, a left of 2, a right of
    // 287 and a bottom of 191.
    rect = GetClientRect();
    rect.Top += GetTabHeight() + kRaise;
    InflateRect(rect, -2, -2);
    // A control smaller than its tabs and border yields an empty rectangle instead of a negative
    // width or height.
    if (rect.Right < rect.Left)
        rect.Right = rect.Left;
    if (rect.Bottom < rect.Top)
        rect.Bottom = rect.Top;
}

TRect TPageControl::TabRect(Integer index)
{
    TTabSheet* wanted = GetPage(index);
    if (wanted == nullptr || !wanted->FTabVisible)
        return {};
    GetCanvas()->SetFont(GetFont());
    const Integer top = kRaise;
    const Integer bottom = top + GetTabHeight();
    Integer x = kRaise;
    // Tabs lie side by side, so a tab's place depends on the captions before it; pages without a
    // tab take no room. Captions 30 and 40 pixels wide give tabs from 2 to 44 and from 44 to 96.
    // The active tab's extra size is not included: Paint and PageAt add it.
    for (TTabSheet* page : FPages) {
        if (!page->FTabVisible)
            continue;
        const Integer width = GetCanvas()->TextWidth(page->GetText()) + 2 * kTabPadding;
        if (page == wanted)
            return {x, top, x + width, bottom};
        x += width;
    }
    return {};
}

TTabSheet* TPageControl::PageAt(const TPoint& point)
{
    for (Integer i = 0; i < GetPageCount(); ++i) {
        TRect r = TabRect(i);
        // The active tab is drawn larger, so it also answers to clicks just outside its plain
        // rectangle. Where it overlaps a neighbour, the page earlier in the list wins.
        if (FPages[std::size_t(i)] == FActivePage)
            InflateRect(r, kRaise, kRaise);
        if (PtInRect(r, point))
            return FPages[std::size_t(i)];
    }
    return nullptr;
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    if (TTabSheet* page = PageAt({x, y}))
        SetActivePage(page);
}

void TPageControl::KeyDown(Word& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    if (FPages.empty())
        return;
    if (key == VK_TAB && shift.Contains(ssCtrl))
        StepPage(shift.Contains(ssShift) ? -1 : 1, true);
    else if ((key == VK_LEFT || key == VK_RIGHT) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt))
        StepPage(key == VK_LEFT ? -1 : 1, false);
    else
        return;
    // Zero marks the key as used, even when StepPage found no other page to show.
    key = 0;
}

void TPageControl::StepPage(Integer direction, bool wrap)
{
    const Integer count = GetPageCount();
    Integer index = std::max<Integer>(GetActivePageIndex(), 0);
    // At most count - 1 steps are tried, so the search ends before it comes back to its start when
    // no other page has a tab.
    for (Integer tries = 1; tries < count; ++tries) {
        index += direction;
        if (index < 0 || index >= count) {
            if (!wrap)
                return;
            // Adding count first keeps the remainder from being negative: with three pages -1
            // becomes 2, and 3 becomes 0.
            index = (index + count) % count;
        }
        if (FPages[std::size_t(index)]->FTabVisible) {
            SetActivePage(FPages[std::size_t(index)]);
            return;
        }
    }
}

void TPageControl::WndProc(TMessage& message)
{
    // The arrows are the tabs' own, as a dialog's tab control takes them; the frame round the
    // active caption comes and goes with the focus.
    if (message.Msg == WM_GETDLGCODE) {
        message.Result = DLGC_WANTARROWS;
        return;
    }
    TCustomControl::WndProc(message);
    // Runs after the base class has handled the message, and only with a window.
    if ((message.Msg == WM_SETFOCUS || message.Msg == WM_KILLFOCUS) && HandleAllocated())
        Invalidate();
}

void TPageControl::Paint()
{
    TCanvas* canvas = GetCanvas();
    HDC dc = canvas->GetHandle();
    const TRect client = GetClientRect();
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(client);
    // The page frame below the tabs: a raised edge.
    TRect frame = client;
    frame.Top += GetTabHeight() + kRaise;
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    canvas->SetFont(GetFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(clBtnText));
    auto drawTab = [&](Integer index, bool active) {
        TRect tab = TabRect(index);
        if (active) {
            // Two pixels wider on each side and two higher; the extra pixel at the bottom covers
            // the outer line of the page frame, so the tab and its page look joined.
            InflateRect(tab, kRaise, 0);
            tab.Top -= kRaise;
            tab.Bottom += 1;
        }
        canvas->GetBrush()->SetColor(GetColor());
        canvas->FillRect(tab);
        TRect outline = tab;
        // No bottom edge is drawn, which leaves the tab open towards the page.
        DrawEdge(dc, &outline, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        AnsiString text = FPages[std::size_t(index)]->GetText();
        TRect textRect = tab;
        if (active)
            textRect.Top -= 1;
        DrawText(dc, text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (active && Focused()) {
            TRect focus = textRect;
            InflateRect(focus, -3, -3);
            DrawFocusRect(dc, &focus);
        }
    };
    // The active tab is drawn last because it overlaps its neighbours and the frame, and must lie
    // on top of both.
    for (Integer i = 0; i < GetPageCount(); ++i)
        if (FPages[std::size_t(i)] != FActivePage && FPages[std::size_t(i)]->FTabVisible)
            drawTab(i, false);
    if (FActivePage != nullptr)
        drawTab(FActivePage->GetPageIndex(), true);
}

template <> void ClassDescription<TPageControl>::Describe(TClassTables& t)
{
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Field("OnChange", &TPageControl::OnChange);
}
IMPLEMENT_CLASS(TPageControl)
