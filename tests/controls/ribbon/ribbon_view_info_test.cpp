/*
 * Tests the ribbon's geometry: header widths and scrolling in the tab row, the application, help
 * and MDI buttons, the groups area, and the hit codes that map points back to these parts. Some
 * tests lay out a free-standing row with given caption widths, so that the numbers do not depend
 * on text measurement; the others change the ribbon or its form and read the resulting rectangles
 * from ViewInfo. Changes that the view info does not hear of by itself are followed by Changed or
 * a new Layout before the rectangles are read.
 */
#include "tests/controls/ribbon/ribbon_fixture.h"
#include "tests/controls/ribbon/ribbon_mdi_frame.h"

#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/ribbon/ribbon_controller.h"

#include <memory>

namespace
{
class RibbonGeometry : public RibbonTest
{
protected:
    // A ribbon whose tab font is the program's Tahoma of height -11: a 24-pixel tab row.
    void NewTahomaRibbon(int width = 600, int height = 400)
    {
        // The default size stays well above 300 by 250, below which the ribbon hides itself and
        // has no layout to measure.
        NewRibbonForm(width, height);
        TFont tahoma;
        tahoma.SetName("Tahoma");
        tahoma.SetHeight(-11);
        Ribbon->GetFonts()->SetTabHeader(&tahoma);
    }
    // A row of headers measured as captions of the given widths (first three characters: 20).
    std::unique_ptr<TdxRibbonTabsViewInfo> Row(std::initializer_list<int> captionWidths)
    {
        // This row is separate from the one the ribbon lays out, although its headers stand for
        // tabs added to the ribbon. Each header is moved into the row, which owns it from then on,
        // and the caller owns the row.
        auto row = std::make_unique<TdxRibbonTabsViewInfo>(ViewInfo());
        for (int width : captionWidths) {
            auto header = std::make_unique<TdxRibbonTabViewInfo>(AddTab("T"));
            header->SetMeasuredWidths(width, 20);
            row->Add(std::move(header));
        }
        return row;
    }
    static std::vector<int> Widths(const TdxRibbonTabsViewInfo& row)
    {
        std::vector<int> out;
        for (int i = 0; i < row.Count(); ++i)
            out.push_back(row.Items(i)->GetBounds().Width());
        return out;
    }
};

struct RowCase
{
    // The widths are those expected from left to right, and the alpha of the separators runs from
    // 0, not drawn, to 255, opaque.
    int RowWidth;
    std::vector<int> Widths;
    int Alpha;
};

TEST_F(RibbonGeometry, HeadersAreOptimalThenShrunkWithFadingSeparators)
{
    NewTahomaRibbon();
    // An optimal header is its caption plus 27, so captions of 40, 60 and 80 need 67 + 87 + 107 =
    // 261. Each header can give up 17 before its text suffers, 51 in all, and the separators fade
    // in with the part used: 254 is 7 short, and 255 * 7 / 51 = 35. At 180 a further 30 must go:
    // 90 shrinks to 70, then both 70s to 65, while the header of 50 is untouched.
    const RowCase cases[] = {
        {300, {67, 87, 107}, 0},
        {261, {67, 87, 107}, 0},
        {254, {65, 85, 104}, 35},                // 7 pixels short: 2 each, the last one more
        {210, {50, 70, 90}, 255},                // the whole budget of 17 a header
        {180, {50, 65, 65}, 255},                // the rest comes off the widest first
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.RowWidth);
        auto row = Row({40, 60, 80});
        row->Layout(Rect(10, 30, 10 + c.RowWidth, 54));
        EXPECT_EQ(Widths(*row), c.Widths);
        EXPECT_EQ(row->GetSeparatorAlpha(), c.Alpha);
        EXPECT_FALSE(row->IsScrolling());
        EXPECT_EQ(row->Items(0)->GetBounds().Left, 10);
        EXPECT_EQ(row->Items(1)->GetBounds().Left, row->Items(0)->GetBounds().Right);
        // Separators show only once they have some alpha; the last header has none.
        const bool separators = c.Alpha > 0;
        EXPECT_EQ(!IsRectEmpty(row->Items(0)->GetSeparatorBounds()), separators);
        EXPECT_TRUE(IsRectEmpty(row->Items(2)->GetSeparatorBounds()));
    }
}

TEST_F(RibbonGeometry, AHeaderKeepsItsTextInsetAndItsSeparatorAtItsRightEdge)
{
    NewTahomaRibbon();
    auto row = Row({40, 60, 80});
    // The row of 254 is 7 pixels too narrow, so the first header is 65 wide and has a separator to
    // measure.
    row->Layout(Rect(0, 30, 254, 54));
    const TdxRibbonTabViewInfo* first = row->Items(0);
    // The text keeps 5 pixels free on the left and right of the header's 0 to 65, and 4 above and
    // below within 30 to 54. The separator is the header's last pixel column and stops one pixel
    // above its bottom.
    EXPECT_EQ(first->GetTextBounds(), Rect(5, 34, 60, 50));
    EXPECT_EQ(first->GetSeparatorBounds(), Rect(64, 30, 65, 53));
}

TEST_F(RibbonGeometry, ANarrowRowScrollsWithOnlyTheRightButtonAtFirst)
{
    NewTahomaRibbon();
    auto row = Row({40, 60, 80});  // minimum widths 30 each
    row->Layout(Rect(0, 0, 60, 24));
    ASSERT_TRUE(row->IsScrolling());
    // Each header is at its minimum, yet together they need 31 + 31 + 30 = 92 in a row of 60,
    // which gives the largest scroll offset of 92 - 60 = 32.
    EXPECT_EQ(Widths(*row), (std::vector<int>{31, 31, 30}));
    EXPECT_EQ(row->GetMaxScrollOffset(), 32);
    EXPECT_EQ(row->GetScrollOffset(), 0);
    EXPECT_FALSE(row->IsLeftButtonShown());
    EXPECT_TRUE(row->IsRightButtonShown());
    EXPECT_EQ(row->GetRightButtonBounds(), Rect(47, 0, 60, 24));  // 24 div 2 + 1 wide
    EXPECT_EQ(row->GetHeadersArea(), Rect(0, 0, 47, 24));
    struct Case
    {
        int Offset;
        bool Left, Right;
    };
    // An offset out of range is clamped, so 99 acts as 32 and -5 as 0. A button is shown only
    // where there is something to scroll to: neither the left one at 0 nor the right one at 32.
    for (const Case& c : {Case{10, true, true}, Case{32, true, false}, Case{99, true, false}, Case{-5, false, true}}) {
        SCOPED_TRACE(c.Offset);
        row->SetScrollOffset(c.Offset);
        // The row must be laid out again after the offset is set, for the header bounds and the
        // buttons to be read at the new position.
        row->Layout(Rect(0, 0, 60, 24));
        EXPECT_EQ(row->GetScrollOffset(), std::clamp(c.Offset, 0, 32));
        EXPECT_EQ(row->IsLeftButtonShown(), c.Left);
        EXPECT_EQ(row->IsRightButtonShown(), c.Right);
        EXPECT_EQ(row->Items(0)->GetBounds().Left, -row->GetScrollOffset());
    }
}

TEST_F(RibbonGeometry, ActivatingAHiddenTabScrollsItInBesideTheButton)
{
    NewTahomaRibbon(320, 400);
    for (int i = 0; i < 14; ++i)
        AddTab("Расширенный поиск"_cp);
    TdxRibbonTabsViewInfo* row = ViewInfo()->GetTabsViewInfo();
    ASSERT_TRUE(row->IsScrolling());
    // The button's width comes from the row height: 24 div 2 + 1 = 13.
    const int button = row->GetScrollButtonWidth();
    EXPECT_EQ(button, 13);
    TdxRibbonTab* middle = Ribbon->GetTabs()->Items(11);
    // Makes sure the tab really starts out of view; otherwise the scrolling below would prove
    // nothing.
    EXPECT_GT(middle->GetViewInfo()->GetBounds().Right, row->GetBounds().Right);
    Ribbon->SetActiveTab(middle);
    // Two tabs still follow this one, so the right button stays and the header ends beside it. The
    // last tab needs no right button, and so ends at the row's own edge with the offset at its
    // maximum.
    EXPECT_EQ(middle->GetViewInfo()->GetBounds().Right, row->GetBounds().Right - button);
    TdxRibbonTab* last = Ribbon->GetTabs()->Items(13);
    Ribbon->SetActiveTab(last);
    EXPECT_EQ(last->GetViewInfo()->GetBounds().Right, row->GetBounds().Right);
    EXPECT_EQ(row->GetScrollOffset(), row->GetMaxScrollOffset());
    TdxRibbonTab* first = Ribbon->GetTabs()->Items(0);
    Ribbon->SetActiveTab(first);
    EXPECT_EQ(row->GetScrollOffset(), 0);
}

TEST_F(RibbonGeometry, TheMainWindowsTabRowIs24PixelsHigh)
{
    LoadMainWindow();
    EXPECT_EQ(ViewInfo()->GetTabsHeight(), 24);
    TdxRibbonTabsViewInfo* row = ViewInfo()->GetTabsViewInfo();
    ASSERT_EQ(row->Count(), 7);
    EXPECT_EQ(row->GetBounds().Height(), 24);
    EXPECT_FALSE(row->IsScrolling());
    // The groups area lies under the tab row, overlapping it by one pixel.
    EXPECT_EQ(ViewInfo()->GetGroupsSiteBounds().Top, row->GetBounds().Bottom - 1);
    // With no quick access strip below it, the ribbon ends where the groups area ends.
    EXPECT_EQ(Ribbon->GetHeight(), ViewInfo()->GetGroupsSiteBounds().Bottom);
}

TEST_F(RibbonGeometry, AFormSmallerThan300By250HidesTheRibbon)
{
    struct Case
    {
        int Width, Height;
        bool Hidden;
    };
    // Either side being too small is enough to hide the ribbon, and the limits themselves still
    // show it: 299 or 249 hides it, 300 by 250 does not.
    const Case cases[] = {{299, 400, true}, {400, 249, true}, {300, 250, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width * 1000 + c.Height);
        LoadMainWindow();
        Form->SetBounds(0, 0, c.Width, c.Height);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(Ribbon->IsHidden(), c.Hidden);
        // A hidden ribbon gives up its height altogether, and its toolbar and group dock controls
        // are hidden with it.
        EXPECT_EQ(Ribbon->GetHeight() == 0, c.Hidden);
        EXPECT_EQ(Ribbon->GetQuickAccessToolbar()->GetDockControl()->GetVisible(), !c.Hidden);
        EXPECT_EQ(Ribbon->GetActiveTab()->GetGroupsDockControl()->GetVisible(), !c.Hidden);
        // Widening to 300 by 250 shows it all again.
        Form->SetBounds(0, 0, 300, 250);
        EXPECT_FALSE(Ribbon->IsHidden());
        EXPECT_GT(Ribbon->GetHeight(), 0);
        EXPECT_TRUE(Ribbon->GetActiveTab()->GetGroupsDockControl()->GetVisible());
        // Each case loads a main window of its own, so the form is deleted before the next one.
        delete Form;
        Form = nullptr;
    }
}

TEST_F(RibbonGeometry, TheApplicationButtonNeedsTheCaptionOrAQuickAccessStripAbove)
{
    NewTahomaRibbon();
    AddTab("Tab");
    EXPECT_FALSE(ViewInfo()->IsApplicationButtonShown());
    EXPECT_TRUE(IsRectEmpty(ViewInfo()->GetApplicationButtonRect()));
    EXPECT_EQ(ViewInfo()->CreateApplicationButtonRegion(), nullptr);
    TdxBar* quick = NewBar("barQuick");
    // A toolbar above the tabs makes room for the button: an area 50 square with the button inset
    // by 4 on each side. The tabs then start at 50, and go back to 8 when the strip moves below
    // the ribbon and the button disappears.
    Ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
    EXPECT_TRUE(ViewInfo()->IsApplicationButtonShown());
    EXPECT_EQ(ViewInfo()->GetApplicationButtonAreaRect(), Rect(0, 0, 50, 50));
    EXPECT_EQ(ViewInfo()->GetApplicationButtonRect(), Rect(4, 4, 46, 46));
    EXPECT_EQ(ViewInfo()->GetTabsBounds().Left, 50);
    HRGN region = ViewInfo()->CreateApplicationButtonRegion();
    EXPECT_NE(region, nullptr);
    // The region is a GDI object made for the caller, who must delete it. With no button shown the
    // call returns null, and there is nothing to delete.
    DeleteObject(region);
    Ribbon->GetQuickAccessToolbar()->SetPosition(qtpBelowRibbon);
    EXPECT_FALSE(ViewInfo()->IsApplicationButtonShown());
    EXPECT_EQ(ViewInfo()->GetTabsBounds().Left, 8);
    // Below the ribbon the strip spans the ribbon under the groups.
    EXPECT_EQ(ViewInfo()->GetQuickAccessToolbarRect().Top, ViewInfo()->GetGroupsSiteBounds().Bottom);
    EXPECT_EQ(Ribbon->GetHeight(), ViewInfo()->GetQuickAccessToolbarRect().Bottom);
}

TEST_F(RibbonGeometry, TheCardWindowsRibbonShowsNoTabsGroupsOrButton)
{
    NewTahomaRibbon();
    Ribbon->SetShowTabHeaders(false);
    Ribbon->SetShowTabGroups(false);
    EXPECT_FALSE(ViewInfo()->AreTabsShown());
    EXPECT_FALSE(ViewInfo()->AreGroupsShown());
    EXPECT_FALSE(ViewInfo()->IsApplicationButtonShown());
    EXPECT_EQ(ViewInfo()->GetTabsHeight(), 0);
    EXPECT_EQ(Ribbon->GetHeight(), 1);  // no caption of its own without the ribbon form
    EXPECT_FALSE(Ribbon->GetGroupsDockControlSite()->GetVisible());
    // The ribbon is one pixel high here, so the point at y = 0 is still inside it and hits no
    // part.
    EXPECT_EQ(ViewInfo()->HitTest(10, 0).Part, rhpNone);
}

TEST_F(RibbonGeometry, HitCodesNameThePartUnderThePoint)
{
    NewTahomaRibbon(320, 400);
    for (int i = 0; i < 14; ++i)
        AddTab("Расширенный поиск"_cp);
    // The quick access toolbar brings up the application button, and activating a tab near the end
    // scrolls the row so that both scroll buttons are there to be hit.
    Ribbon->GetQuickAccessToolbar()->SetToolbar(NewBar("barQuick"));
    Ribbon->SetActiveTab(Ribbon->GetTabs()->Items(11));
    TdxRibbonTabsViewInfo* row = ViewInfo()->GetTabsViewInfo();
    ASSERT_TRUE(row->IsLeftButtonShown() && row->IsRightButtonShown());
    const TRect left = row->GetLeftButtonBounds();
    const TRect right = row->GetRightButtonBounds();
    const TRect active = Ribbon->GetActiveTab()->GetViewInfo()->GetBounds();
    // A tab is expected only for a hit on a header; for the other parts it must be null.
    struct Case
    {
        TPoint P;
        TdxRibbonHitPart Part;
        TdxRibbonTab* Tab;
    };
    const Case cases[] = {
        {{left.Left + 1, left.Top + 1}, rhpTabScrollLeft, nullptr},
        {{right.Right - 1, right.Bottom - 1}, rhpTabScrollRight, nullptr},
        {{active.Left + 2, active.Top + 5}, rhpTab, Ribbon->GetActiveTab()},
        {{20, 20}, rhpApplicationButton, nullptr},
        {{1, 1}, rhpNone, nullptr},  // in the button's area but off the button
        {{200, Ribbon->GetHeight() - 2}, rhpNone, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.P.X * 1000 + c.P.Y);
        const TdxRibbonHitInfo hit = ViewInfo()->HitTest(c.P.X, c.P.Y);
        EXPECT_EQ(hit.Part, c.Part);
        EXPECT_EQ(hit.Tab, c.Tab);
    }
    EXPECT_EQ(Ribbon->GetTabAtPos(active.Left + 2, active.Top + 5), Ribbon->GetActiveTab());
}

TEST_F(RibbonGeometry, HelpAndMDIButtonsEndTheTabRow)
{
    NewTahomaRibbon();
    AddTab("Tab");
    Ribbon->OnHelpButtonClick = TdxRibbonEvent([](TObject*) {});
    // The help button exists only while the event has a handler, and Changed brings the layout up
    // to date with it.
    Ribbon->Changed();
    const TRect help = ViewInfo()->GetHelpButtonBounds();
    EXPECT_EQ(help.Width(), 22);
    EXPECT_EQ(help.Right, Ribbon->GetClientBounds().Right);
    // The tab row gives way to the help button and ends one pixel before it.
    EXPECT_EQ(ViewInfo()->GetTabsBounds().Right, help.Left - 1);
    EXPECT_EQ(ViewInfo()->HitTest(help.Left + 1, help.Top + 1).Part, rhpHelpButton);

    // The main form's document maximised, without a minimise command.
    RibbonTestMDIFrame frame;
    auto* document = new TForm(frame.Frame);
    document->SetBorderIcons(TBorderIcons{biSystemMenu, biMaximize});
    frame.ShowMaximised(document);
    Ribbon->Changed();
    const TRect close = ViewInfo()->GetMDIButtonBounds(2);
    // From the right edge inwards come close (2), restore (1) and minimise (0), with the help
    // button now moved to the left of them.
    EXPECT_EQ(close.Right, Ribbon->GetClientBounds().Right);
    EXPECT_EQ(ViewInfo()->GetMDIButtonBounds(1).Right, close.Left);
    EXPECT_EQ(ViewInfo()->GetHelpButtonBounds().Right, ViewInfo()->GetMDIButtonBounds(0).Left);
    for (int i = 0; i < 3; ++i) {
        const TRect r = ViewInfo()->GetMDIButtonBounds(i);
        // The cast relies on the three MDI hit parts having consecutive values, in the same order
        // as the button indexes.
        EXPECT_EQ(ViewInfo()->HitTest(r.Left + 1, r.Top + 1).Part, TdxRibbonHitPart(rhpMDIMinimize + i));
    }
    // A command the child's system menu greys disables its button; restoring is always allowed.
    EXPECT_EQ(ViewInfo()->GetMDIButtonEnabledState(0), 3);
    EXPECT_EQ(ViewInfo()->GetMDIButtonEnabledState(1), 0);
    EXPECT_EQ(ViewInfo()->GetMDIButtonEnabledState(2), 0);
    // Once the document is no longer maximised the MDI buttons lose their rectangles, after
    // Changed has refreshed the layout.
    document->SetWindowState(wsNormal);
    Ribbon->Changed();
    EXPECT_TRUE(IsRectEmpty(ViewInfo()->GetMDIButtonBounds(0))) << "restored, it needs no buttons";
}

TEST_F(RibbonGeometry, HeaderStatesFollowHotAndActive)
{
    NewTahomaRibbon();
    TdxRibbonTab* a = AddTab("A");
    TdxRibbonTab* b = AddTab("B");
    struct Case
    {
        TdxRibbonTab* Hot;
        bool Groups;
        int StateA, StateB;
    };
    // The state adds 2 for the active tab while the groups are shown and 1 for the hot tab, so
    // active and hot gives 3. With the groups hidden the active tab looks like the others: 1 when
    // hot, otherwise 0. Tab A is the active one throughout.
    const Case cases[] = {
        {nullptr, true, 2, 0}, {a, true, 3, 0}, {b, true, 2, 1}, {a, false, 1, 0}, {nullptr, false, 0, 0},
    };
    for (const Case& c : cases) {
        Ribbon->SetShowTabGroups(c.Groups);
        Ribbon->SetHotObject(c.Hot);
        EXPECT_EQ(a->GetViewInfo()->GetState(), c.StateA);
        EXPECT_EQ(b->GetViewInfo()->GetState(), c.StateB);
    }
}
} // namespace
