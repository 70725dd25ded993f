/*
 * Provides a concrete bar window for tests and a fixture that shows it on a form. ShowWindow
 * creates the window and calls ShowWith, which hands over the links and rebuilds the bar;
 * DoRebuildBar then runs Layout, which gives each shown link that has a control its rectangle and
 * records its view info. Several overrides answer from public fields such as Kind and Options, so
 * a test can change the window's behaviour while it exists. Others log what reaches them, such as
 * repaints and right clicks, before passing it on.
 */
#pragma once

#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_painter.h"
#include "controls/foundation/canvas.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "tests/controls/bars/bars_test_support.h"

#include <vector>

// A bar window standing in for a toolbar: it lays its links out in one row (one column when
// vertical) and counts how often it paints a single control.
class TTestBarControl : public TCustomdxBarControl
{
public:
    explicit TTestBarControl(TComponent* owner, bool vertical = false) : TCustomdxBarControl(owner), FVertical(vertical) {}

    TClass GetAccessibilityHelperClass() override { return ClassOf<TObject>(); }
    TBitmap* GetBackgroundBitmap() override { return nullptr; }
    int GetSeparatorSize() override { return GetPainter()->GetBarSeparatorSize(); }
    bool IsMainMenu() override { return false; }
    TClass GetViewInfoClass() override { return ClassOf<TCustomdxBarControlViewInfo>(); }
    void SetMarkState(int value) override { MarkState = value; }
    void UpdateFont() override { UpdateCanvasFont(); }
    void RepaintItem(TdxBarItemControl* control) override
    {
        // Logged before painting, so the list holds the requests in the order they came, with
        // repeats.
        Repainted.push_back(control);
        PaintItemControl(control);
    }
    void DrawBackground(HDC dc, const TRect& r, HBRUSH brush, TColor) override
    {
        TRect rect = r;
        // A null brush stands for the bar's own brush.
        FillRect(dc, &rect, brush != nullptr ? brush : GetBarBrush());
    }
    int GetKind() override { return Kind; }
    int GetPaintType() override { return Kind == kBarKindMenu ? kBarOrientationMenu : TCustomdxBarControl::GetPaintType(); }
    bool IsPopupKind() override { return Kind == kBarKindMenu; }
    bool AllowCustomizing() override { return true; }
    TdxBarBehaviorOptions GetBehaviorOptions() override
    {
        // Zero means that the base class decides, so a test cannot use this field to ask for an
        // empty set of options.
        return Options != 0 ? Options : TCustomdxBarControl::GetBehaviorOptions();
    }
    bool IsInsidePopup() override { return InsidePopup; }
    void DoRightClick(TdxBarItemControl* control) override
    {
        RightClicks.push_back(control);
        TCustomdxBarControl::DoRightClick(control);
    }
    void MouseEnterBar(TShiftState shift, const TPoint& p, TdxBarItemControl* control) override
    {
        ++MouseEnterCount;
        TCustomdxBarControl::MouseEnterBar(shift, p, control);
    }
    // A toolbar becomes active for the keyboard when pressed.
    void MouseDownOnControl(TMouseButton button, TShiftState shift, bool inClient, TdxBarItemControl* control,
                            const TPoint& p) override
    {
        // Activation comes before the inherited handling, which therefore already sees an active
        // bar. Menus, other mouse buttons and customizing skip it.
        if (Kind == kBarKindToolbar && button == mbLeft && !IsCustomizing())
            SetIsActive(true);
        TCustomdxBarControl::MouseDownOnControl(button, shift, inClient, control, p);
    }
    bool IsVerticalDocked() override { return FVertical; }
    bool IsVertical() override { return FVertical; }
    void DoRebuildBar(bool recreate) override
    {
        // The inherited rebuild comes first, because Layout measures the controls it finds on the
        // links.
        TCustomdxBarControl::DoRebuildBar(recreate);
        Layout();
    }
    // Places the shown links one after the other from (2, 2) and records their view infos.
    void Layout()
    {
        // Emptied first, so that a repeated layout does not record the same controls twice.
        GetViewInfo()->Clear();
        if (GetItemLinks() == nullptr)
            return;
        int along = 2;
        for (int i = 0; i < GetItemLinks()->GetShownLinkCount(); ++i) {
            TdxBarItemLink* link = GetItemLinks()->GetShownLink(i);
            TdxBarItemControl* control = link->GetControl();
            // A link without a control takes no room and adds no group gap, as the indent is added
            // only after this check.
            if (control == nullptr)
                continue;
            along += GetBeginGroupIndent(link);
            // On a bar drawn rotated the caption runs along the bar: the extents swap.
            const int length = FVertical ? control->CalcWidth() : control->CalcHeight();
            const int across = FVertical ? control->CalcHeight() : control->CalcWidth();
            const TRect r = FVertical ? TRect{2, along, 2 + across, along + length} : TRect{along, 2, along + length, 2 + across};
            link->SetItemRect(r);
            control->GetViewInfo()->SetBounds(r);
            GetViewInfo()->AddItemControlViewInfo(control->GetViewInfo());
            // The next item starts where this one ends. An item 38 long at 2 ends at 40; the next
            // one starts at 40, or at 46 when it begins a group with a gap of 6.
            along += length;
        }
    }
    // Shows the window on its parent with the links laid out.
    void ShowWith(TdxBarItemLinks* links)
    {
        // The links have to be there first, because Layout returns early without them. The window
        // is made visible only after it has been laid out.
        SetItemLinks(links);
        HandleNeeded();
        RebuildBar(true);
        SetVisible(true);
        test_driver::PumpUntilIdle();
    }
    TPoint ScreenCentreOf(TdxBarItemControl* control)
    {
        const TRect r = control->GetItemRect();
        // Item rectangles are in client coordinates, so the centre is converted for callers that
        // need a point on the screen.
        return ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    using TCustomdxBarControl::SetViewInfo;
    // The messages that went past the bar window's own handling to the default one.
    void DefaultHandler(void* message) override
    {
        DefaultHandled.push_back(static_cast<TMessage*>(message)->Msg);
        TCustomdxBarControl::DefaultHandler(message);
    }
    std::vector<UINT> DefaultHandled;

    int MarkState = 0;
    int MouseEnterCount = 0;
    TdxBarBehaviorOptions Options = 0;
    bool InsidePopup = false;
    std::vector<TdxBarItemControl*> RightClicks;
    int Kind = kBarKindToolbar;
    std::vector<TdxBarItemControl*> Repainted;

private:
    bool FVertical;
};

// A bar manager with one bar whose links a test bar window shows.
class BarControlTest : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        NewManager();
        Bar = NewBar("Tools");
        Form->Show();
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // Goes before the base teardown. A test that has freed the window itself sets the pointer
        // to null, which delete accepts.
        delete Window;
        Window = nullptr;
        BarsTest::TearDown();
    }
    TdxBarButton* AddButton(const char* name, const char* caption)
    {
        auto* button = NewItem<TdxBarButton>(name, caption);
        Bar->GetItemLinks()->AddItem(button);
        return button;
    }
    // The bounds are given as edges, so the default makes a window 380 wide and 30 high. An
    // earlier window is not freed here; a test that shows several in turn deletes each one itself.
    TTestBarControl* ShowWindow(bool vertical = false, TRect bounds = {10, 10, 390, 40})
    {
        Window = new TTestBarControl(Manager, vertical);
        Window->SetParent(Form);
        Window->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        Window->ShowWith(Bar->GetItemLinks());
        return Window;
    }
    // Looks at the item's first link only, and gives null while that link has no control, as for a
    // hidden item.
    TdxBarItemControl* ControlOf(TdxBarItem* item) { return item->GetLink(0)->GetControl(); }

    TdxBar* Bar = nullptr;
    TTestBarControl* Window = nullptr;
};
