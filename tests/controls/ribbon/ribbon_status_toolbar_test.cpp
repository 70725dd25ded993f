#include "controls/ribbon/bar_extra_item_controls.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "controls/ribbon/ribbon_status_bar_toolbar.h"
#include "controls/ribbon/status_bar_styles.h"

#include "tests/controls/ribbon/ribbon_quick_access_test_support.h"

namespace
{

// The main window's status bar under its ribbon: a text panel, the toolbar panel showing
// barStatus with the found count, and a text panel 200 wide.
class StatusToolbarTest : public QuickAccessTest
{
protected:
    void SetUp() override
    {
        QuickAccessTest::SetUp();
        InitializeStatusBarUnit();
        InitializeRibbonStatusBarUnit();
        InitializeExtraBarItemsUnit();
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        FinalizeExtraBarItemsUnit();
        FinalizeRibbonStatusBarUnit();
        FinalizeStatusBarUnit();
        QuickAccessTest::TearDown();
    }
    void MainWindow(bool linked = true)
    {
        QuickSearchRibbon(1106, true);
        Ribbon->SetColorSchemeName(Scheme);
        StatusToolbar = NewToolbar("barStatus", "Статус"_cp);
        Count = NewItem<TdxBarStatic>("lOrgCount", "Найдено: 1 274"_cp);
        StatusToolbar->GetItemLinks()->AddItem(Count);
        Bar = new TdxRibbonStatusBar(Form);
        Bar->SetParent(Form);
        Bar->SetAlign(alBottom);
        for (TClass style : {ClassOf<TdxStatusBarTextPanelStyle>(), ClassOf<TdxStatusBarToolbarPanelStyle>(),
                             ClassOf<TdxStatusBarTextPanelStyle>()})
            Bar->GetPanels()->Add()->SetPanelStyleClass(style);
        Bar->GetPanels()->GetItem(0)->SetText("Регион не выбран"_cp);
        Bar->GetPanels()->GetItem(2)->SetWidth(200);
        Bar->GetPanels()->GetItem(2)->SetText("Санкт-Петербург"_cp);
        if (linked)
            Bar->SetRibbon(Ribbon);
        Style()->SetToolbar(StatusToolbar);
        Bar->SetHeight(23);
        test_driver::PumpUntilIdle();
    }
    TdxStatusBarToolbarPanelStyle* Style() const
    {
        return dynamic_cast<TdxStatusBarToolbarPanelStyle*>(Bar->GetPanels()->GetItem(1)->GetPanelStyle());
    }
    TdxRibbonStatusBarBarControl* StatusWindow() const
    {
        return dynamic_cast<TdxRibbonStatusBarBarControl*>(StatusToolbar->GetBarControl());
    }

    AnsiString Scheme = "Blue";
    TdxBar* StatusToolbar = nullptr;
    TdxBarStatic* Count = nullptr;
    TdxRibbonStatusBar* Bar = nullptr;
};

TEST_F(StatusToolbarTest, TheToolbarPanelShowsItsToolbarInAStatusWindow)
{
    MainWindow();
    TdxRibbonStatusBarBarControl* window = StatusWindow();
    ASSERT_NE(window, nullptr);
    TdxRibbonStatusBarDockControl* site = Style()->GetDockControl();
    EXPECT_EQ(window->GetParent(), site);
    EXPECT_EQ(window->GetStatusBar(), Bar);
    EXPECT_EQ(window->GetRibbon(), Ribbon);
    EXPECT_TRUE(window->IsReady());
    EXPECT_FALSE(window->IsMarkVisible());
    EXPECT_EQ(window->GetDefaultGlyph(), nullptr);
    EXPECT_NE(dynamic_cast<TdxRibbonStatusBarBarControlPainter*>(window->GetPainter()), nullptr);
    EXPECT_FALSE(IsRectEmpty(StatusToolbar->GetItemLinks()->GetLink(0)->GetItemRect()));
    // Skinned: the buttons are the glyph and an indent of 4 high, the border 2, 2, 2, 1.
    EXPECT_EQ(window->CalcHorzSize(dsTop), 16 + 4);
    TRect border;
    window->GetPainter()->GetBarBorderRect(StatusToolbar, window, true, border, false);
    EXPECT_EQ(border, (TRect{2, 2, 2, 1}));
    EXPECT_EQ(window->GetWidth(), site->GetWidth());
    // A fixed toolbar panel is its content + 2 wide.
    TdxStatusBarPanel* panel = Bar->GetPanels()->GetItem(1);
    EXPECT_EQ(panel->GetEffectiveWidth(), window->CalcContentSize(std::numeric_limits<int>::max()).cx + 2);
}

// The toolbar shows no edges of its own, and its items stand on the panel's background: with a
// blank static, its panel looks exactly like an empty text panel of the same width, in every
// scheme.
TEST_F(StatusToolbarTest, TheToolbarContinuesThePanelsBackground)
{
    for (const char* scheme : {"Blue", "Black", "Silver"}) {
        SCOPED_TRACE(scheme);
        Scheme = scheme;
        MainWindow();
        Count->SetCaption("          ");
        test_driver::PumpUntilIdle();
        TdxRibbonStatusBarDockControl* site = Style()->GetDockControl();
        ASSERT_NE(StatusWindow(), nullptr);
        const TRect panel{site->GetLeft(), site->GetTop(), site->GetLeft() + site->GetWidth(),
                          Bar->GetHeight()};
        const TPoint bar = Bar->ClientToScreen({0, 0});
        const TRect screen{bar.X, bar.Y, bar.X + Bar->GetWidth(), bar.Y + Bar->GetHeight()};
        TBitmap withToolbar, withText;
        CaptureScreenRect(withToolbar, screen);

        TdxStatusBarPanel* textPanel = Bar->GetPanels()->GetItem(1);
        const int width = textPanel->GetEffectiveWidth();
        textPanel->SetPanelStyleClass(ClassOf<TdxStatusBarTextPanelStyle>());
        textPanel->SetWidth(width);
        textPanel->SetFixed(true);
        test_driver::PumpUntilIdle();
        ASSERT_EQ(textPanel->GetEffectiveWidth(), width);
        CaptureScreenRect(withText, screen);

        int differing = 0;
        for (int y = panel.Top; y < panel.Bottom; ++y)
            for (int x = panel.Left; x < panel.Right; ++x)
                if (withToolbar.GetCanvas()->GetPixels(x, y) != withText.GetCanvas()->GetPixels(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0);
        delete Form;
        Form = nullptr;
    }
}

// A new font changes the toolbar's height, so the skinned status bar repaints; without a ribbon
// it is left alone.
TEST_F(StatusToolbarTest, AFontChangeRepaintsTheSkinnedBarOnly)
{
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked);
        MainWindow(linked);
        ASSERT_FALSE(GetUpdateRect(Bar->Handle(), nullptr, FALSE));
        StatusWindow()->Perform(CM_FONTCHANGED, 0, 0);
        EXPECT_EQ(bool(GetUpdateRect(Bar->Handle(), nullptr, FALSE)), linked);
        delete Form;
        Form = nullptr;
    }
}

TEST_F(StatusToolbarTest, TheBarGrowsWithATallerToolbar)
{
    MainWindow();
    // 20 high content with border 2 + 1: the default 23 stays.
    EXPECT_EQ(Bar->GetHeight(), 23);
    // A 22-pixel content (a taller static) makes it 25. The content is measured within the
    // panel's Width: the panel is given room for the static.
    Count->SetHeight(22);
    Bar->GetPanels()->GetItem(1)->SetWidth(200);
    test_driver::PumpUntilIdle();
    ASSERT_EQ(StatusWindow()->CalcContentSize(200).cy, 22);
    Bar->SetHeight(23);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Bar->GetHeight(), 25);
    // Measured within a Width the static does not fit in, only the bar's own height counts.
    Bar->GetPanels()->GetItem(1)->SetWidth(40);
    Bar->SetHeight(23);
    EXPECT_EQ(Bar->GetHeight(), 23);
}

TEST_F(StatusToolbarTest, TheLastToolbarNeverEntersTheGripStrip)
{
    MainWindow();
    // The toolbar panel last, not fixed: it stretches to the grip strip and no further.
    Bar->GetPanels()->Delete(2);
    Bar->GetPanels()->GetItem(1)->SetFixed(false);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(Bar->IsSizeGripVisible());
    TdxRibbonStatusBarDockControl* site = Style()->GetDockControl();
    EXPECT_EQ(site->GetLeft() + site->GetWidth(), Bar->GetClientBounds().Right - 19);
    EXPECT_EQ(StatusWindow()->GetLeft() + StatusWindow()->GetWidth(), site->GetWidth());
}

TEST_F(StatusToolbarTest, UnlinkingTheRibbonGivesTheFlatToolbar)
{
    MainWindow();
    Bar->SetRibbon(nullptr);
    test_driver::PumpUntilIdle();
    TdxRibbonStatusBarBarControl* window = StatusWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<TdxDefaultRibbonStatusBarBarControlPainter*>(window->GetPainter()), nullptr);
    EXPECT_EQ(window->GetRibbon(), nullptr);
    EXPECT_EQ(window->CalcHorzSize(dsTop), 18);
    TRect border;
    window->GetPainter()->GetBarBorderRect(StatusToolbar, window, true, border, false);
    EXPECT_EQ(border, (TRect{2, 2, 2, 1}));
    Bar->SetRibbon(Ribbon);
    test_driver::PumpUntilIdle();
    EXPECT_NE(dynamic_cast<TdxRibbonStatusBarBarControlPainter*>(StatusWindow()->GetPainter()), nullptr);
}

TEST_F(StatusToolbarTest, BeginGroupLinksTakeASeparator)
{
    MainWindow();
    auto* second = NewItem<TdxBarStatic>("lSecond", "Второй"_cp);
    TdxBarItemLink* link = StatusToolbar->GetItemLinks()->AddItem(second);
    link->SetBeginGroup(true);
    test_driver::PumpUntilIdle();
    TdxBarItemLinks* links = StatusToolbar->GetItemLinks();
    EXPECT_EQ(links->GetLink(1)->GetItemRect().Left, links->GetLink(0)->GetItemRect().Right + 2);
    EXPECT_EQ(StatusWindow()->GetViewInfo()->GetSeparatorCount(), 1);
}

TEST_F(StatusToolbarTest, DeletingTheToolbarEmptiesItsPanel)
{
    MainWindow();
    ASSERT_NE(Style()->GetDockControl()->GetBarControl(), nullptr);
    delete StatusToolbar;
    StatusToolbar = nullptr;
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Style()->GetToolbar(), nullptr);
    EXPECT_EQ(Style()->GetDockControl()->GetBarControl(), nullptr);
    EXPECT_EQ(Bar->GetPanels()->GetItem(1)->GetEffectiveWidth(), 50);
}

TEST_F(StatusToolbarTest, TakingTheToolbarOffThePanelReturnsItUndocked)
{
    MainWindow();
    Style()->SetToolbar(nullptr);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(StatusToolbar->GetDockControl(), nullptr);
    EXPECT_EQ(StatusWindow(), nullptr);
}

} // namespace

namespace
{

// The main window's status bar with its toolbar panel in each scheme and without a ribbon, the
// bottom of the window as the screen shows it, to be looked at.
TEST_F(StatusToolbarTest, Screenshots)
{
    std::vector<std::unique_ptr<TBitmap>> pictures;
    for (const char* scheme : {"Blue", "Black", "Silver", ""}) {
        Scheme = *scheme != 0 ? scheme : "Blue";
        MainWindow(*scheme != 0);
        const TPoint origin = Bar->ClientToScreen({0, 0});
        auto picture = std::make_unique<TBitmap>();
        CaptureScreenRect(*picture, {origin.X, origin.Y - 4, origin.X + 700, origin.Y + Bar->GetHeight()});
        pictures.push_back(std::move(picture));
        delete Form;
        Form = nullptr;
    }
    TBitmap sheet;
    StackPictures(sheet, {pictures[0].get(), pictures[1].get(), pictures[2].get(), pictures[3].get()});
    SaveScreenshot(sheet, "status_bar_toolbar");
}

} // namespace
