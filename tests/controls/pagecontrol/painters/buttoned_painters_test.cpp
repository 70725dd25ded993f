// The two button styles: which tabs look pressed, their colours, and the flat style's etched
// separators within rows and across turned rows.
#include "controls/pagecontrol/painters/buttoned_painters.h"
#include "tests/controls/pagecontrol/painters/painters_test_support.h"

#include <gtest/gtest.h>

namespace
{

// Pixel and query tests for the painters of styles 2 (Buttons) and 3 (FlatButtons). Most of them
// build a page control, put its tabs in the wanted states, take a snapshot and compare single
// pixels, placed relative to each tab's rectangle, with system colours. One test asks the painter
// directly for colours, offsets and sizes. The separator tests also set the painter's HasSeparator
// answer against the rows found in the layout. States have to be set before the snapshot, since
// the bitmap keeps what was drawn at that moment.
enum class TabState
{
    Plain,
    Main,
    MainFocused,
    Selected,
    SelectedAndMain,
    Focused,
    Hot,
    Pressed
};

// The corners of a tab's border: outer top-left, inner top-left, outer bottom-right, and the
// colour inside.
struct Corners
{
    // The tables below fill these by position, so the order of the fields matters.
    TColor TopLeft, InnerTopLeft, BottomRight, Inside;
};

}  // namespace

// Each case sets one tab state, draws the control and probes four pixels of the affected tab. A
// fresh control per case keeps the focus, hot or pressed state of one case out of the next.
TEST_F(PainterTest, ButtonStylesDrawChosenTabsPressedAndFocusedOnesByStyle)
{
    const Corners raised3D{clBtnHighlight, cl3DLight, cl3DDkShadow, clBtnFace};
    const Corners sunken3D{cl3DDkShadow, clBtnShadow, clBtnHighlight, clBtnFace};
    // With all four in the face colour, a plain flat button shows no border at all.
    const Corners flat{clBtnFace, clBtnFace, clBtnFace, clBtnFace};
    const Corners flatSunken{clBtnShadow, cl3DDkShadow, clBtnHighlight, clBtnFace};
    const Corners flatRaised{clBtnHighlight, clBtnFace, clBtnShadow, clBtnFace};
    struct Case
    {
        int Style;
        TabState State;
        Corners Expected;
    };
    // Turns a border into that of the main tab, whose inside is clBtnHighlight. Parts that had the
    // face colour follow the inside, while real edge colours stay. So flatRaised (highlight, face,
    // shadow, face) becomes highlight, highlight, shadow, highlight, and sunken3D changes only its
    // inside.
    const auto main = [](Corners c) {
        c.Inside = clBtnHighlight;
        if (c.InnerTopLeft == clBtnFace)
            c.InnerTopLeft = clBtnHighlight;
        if (c.TopLeft == clBtnFace)
            c.TopLeft = clBtnHighlight;
        if (c.BottomRight == clBtnFace)
            c.BottomRight = clBtnHighlight;
        return c;
    };
    const Case kCases[] = {
        {2, TabState::Plain, raised3D},
        {2, TabState::Main, main(sunken3D)},
        {2, TabState::MainFocused, main(sunken3D)},  // Buttons: the focus keeps it pressed
        {2, TabState::Selected, sunken3D},
        {2, TabState::Focused, sunken3D},
        {2, TabState::Hot, raised3D},
        {2, TabState::Pressed, sunken3D},
        {3, TabState::Plain, flat},
        {3, TabState::Main, main(flatSunken)},
        {3, TabState::MainFocused, main(flatRaised)},  // FlatButtons: raised, not sunken
        {3, TabState::Selected, flatSunken},
        {3, TabState::SelectedAndMain, main(flatSunken)},
        {3, TabState::Focused, flatRaised},
        {3, TabState::Hot, flatRaised},
        {3, TabState::Pressed, flatSunken},
    };
    for (const Case& c : kCases) {
        TcxPageControl* pages = MakePages(c.Style, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp});
        pages->SetActivePageIndex(0);
        // Tab 0 is the active one, so states of a tab that isn't main are set and probed on tab 1;
        // the main cases switch the probe to 0.
        int probe = 1;
        switch (c.State) {
        case TabState::Plain: break;
        case TabState::Main: probe = 0; break;
        case TabState::MainFocused: probe = 0; pages->GetTabs()->SetFocusedTab(0); break;
        case TabState::Selected: pages->GetTabs()->GetTab(1)->SetSelected(true); break;
        case TabState::SelectedAndMain:
            probe = 0;
            pages->GetTabs()->GetTab(0)->SetSelected(true);
            break;
        case TabState::Focused: pages->GetTabs()->SetFocusedTab(1); break;
        case TabState::Hot: pages->GetTabs()->SetHotTab(1); break;
        case TabState::Pressed: pages->SetTabPressed(1); break;
        }
        // Style and state number label a failure: "3/2" is FlatButtons with MainFocused.
        const std::string name = std::to_string(c.Style) + "/" + std::to_string(int(c.State));
        std::unique_ptr<TBitmap> shot = Snapshot(pages);
        const TRect r = pages->GetTabs()->GetTab(probe)->TabRect();
        EXPECT_EQ(PixelAt(shot.get(), r.Left, r.Top), Rgb(c.Expected.TopLeft)) << name;
        EXPECT_EQ(PixelAt(shot.get(), r.Left + 1, r.Top + 1), Rgb(c.Expected.InnerTopLeft)) << name;
        // Right and Bottom lie just outside the rectangle, so the last pixel of the tab is one
        // less in both directions.
        EXPECT_EQ(PixelAt(shot.get(), r.Right - 1, r.Bottom - 1), Rgb(c.Expected.BottomRight)) << name;
        // Three pixels in is past both border lines, yet short of the content offset of 4 that a
        // later test expects of the Buttons style.
        EXPECT_EQ(PixelAt(shot.get(), r.Left + 3, r.Bottom - 4), Rgb(c.Expected.Inside)) << name;
        delete pages;
    }
}

// Tab 0 is pressed as the main tab, tabs 1 and 3 because they are selected, and tab 2 is left as
// the control that must not look pressed.
TEST_F(PainterTest, SeveralSelectedButtonsAreEachDrawnPressed)
{
    for (int style : {2, 3}) {
        TcxPageControl* pages = MakePages(style, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp, "Найденное"_cp},
                                          {10, 10, 600, 150});
        pages->SetActivePageIndex(0);
        pages->GetTabs()->GetTab(1)->SetSelected(true);
        pages->GetTabs()->GetTab(3)->SetSelected(true);
        std::unique_ptr<TBitmap> shot = Snapshot(pages);
        // The outer top-left pixel is enough to tell sunken from not sunken, but its colour
        // differs between the two styles.
        const TColor sunkenTopLeft = style == 2 ? cl3DDkShadow : clBtnShadow;
        for (int i = 0; i < 4; ++i) {
            const TRect r = pages->GetTabs()->GetTab(i)->TabRect();
            ASSERT_TRUE(pages->GetTabs()->GetTab(i)->IsShown()) << style << " tab " << i;
            const bool chosen = i != 2;
            // Comparing the match with the expectation checks both directions at once: tab 2 fails
            // if it does have the sunken colour.
            EXPECT_EQ(PixelAt(shot.get(), r.Left, r.Top) == Rgb(sunkenTopLeft), chosen) << style << " tab " << i;
        }
        delete pages;
    }
}

// Checks the Buttons painter through its own answers, without a bitmap.
TEST_F(PainterTest, ButtonColoursAndContentFollowTheTabState)
{
    TcxPageControl* pages = MakePages(2, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp, "Найденное"_cp});
    pages->SetActivePageIndex(0);
    pages->GetTabs()->GetTab(2)->SetHighlighted(true);
    pages->GetTabs()->GetTab(3)->SetColor(TColor(0xC0F0FF));
    TcxPCCustomPainter* painter = pages->GetPainter();
    EXPECT_EQ(painter->GetTabColor(0), clBtnHighlight);
    EXPECT_EQ(painter->GetTabColor(1), clBtnFace);
    EXPECT_EQ(painter->GetTabColor(2), clHighlight);
    EXPECT_EQ(painter->GetTabColor(3), TColor(0xC0F0FF));
    pages->GetTabs()->GetTab(0)->SetHighlighted(true);
    EXPECT_EQ(painter->GetTabColor(0), clHighlight) << "highlighted wins over the main tab's colour";
    EXPECT_TRUE(painter->AllowsMultiSelect());
    EXPECT_TRUE(painter->ShiftsPressedContent());
    EXPECT_FALSE(painter->TabsJoinPage());
    DistancePair offsets;
    painter->GetTabContentOffsets(1, offsets);
    EXPECT_EQ(offsets.First, 4);
    // The pressed image sits a pixel further in.
    TabMargins plain, pressed;
    painter->GetTabImageMargins(1, plain);
    painter->GetTabImageMargins(0, pressed);
    EXPECT_EQ(pressed.Left, plain.Left + 1);
    // The height is 8 more than the tallest caption, but at least 20: a caption height of 11 gives
    // 20, one of 13 gives 21.
    EXPECT_EQ(painter->CalculateTabNormalHeight(), std::max(20, 8 + painter->GetMaxCaptionHeight()));
    delete pages;
}

// The narrow control wraps five tabs into rows. A tab has a separator to its right unless it ends
// its row.
TEST_F(PainterTest, FlatButtonSeparatorsSitInTheGapWithinARow)
{
    TcxPageControl* pages =
        MakePages(3, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp, "Найденное"_cp, "Избранное"_cp},
                  {10, 10, 260, 200});
    pages->SetMultiLine(true);
    pages->SetActivePageIndex(4);
    auto* painter = dynamic_cast<TcxPCFlatButtonsPainter*>(pages->GetPainter());
    ASSERT_NE(painter, nullptr);
    ASSERT_GE(pages->GetRowCount(), 2);
    std::unique_ptr<TBitmap> shot = Snapshot(pages);
    int withSeparator = 0;
    for (int i = 0; i < 5; ++i) {
        TcxTab* tab = pages->GetTabs()->GetVisibleTab(i);
        // The test for the last index comes first, so that tab 5, which doesn't exist, is never
        // asked for.
        const bool lastOfRow = i == 4 || pages->GetTabs()->GetVisibleTab(i + 1)->DisplayRow != tab->DisplayRow;
        EXPECT_EQ(painter->HasSeparator(i), !lastOfRow) << i;
        const TRect r = tab->TabRect();
        const int x = r.Right + 4;
        // The line is a pixel shorter than the tab at both ends: it runs from Top + 1 to Bottom -
        // 2, and the pixels beyond keep the face colour.
        const COLORREF top = PixelAt(shot.get(), x, r.Top), line = PixelAt(shot.get(), x, r.Top + 1);
        const COLORREF end = PixelAt(shot.get(), x, r.Bottom - 2), past = PixelAt(shot.get(), x, r.Bottom - 1);
        if (lastOfRow) {
            EXPECT_NE(line, Rgb(clBtnShadow)) << i;
            continue;
        }
        ++withSeparator;
        EXPECT_EQ(top, Rgb(clBtnFace)) << i;
        EXPECT_EQ(line, Rgb(clBtnShadow)) << i;
        EXPECT_EQ(end, Rgb(clBtnShadow)) << i;
        EXPECT_EQ(past, Rgb(clBtnFace)) << i;
        // The etched line is two pixels wide, shadow at Right + 4 and highlight at Right + 5, with
        // the face colour on either side.
        EXPECT_EQ(PixelAt(shot.get(), x + 1, r.Top + 1), Rgb(clBtnHighlight)) << i;
        EXPECT_EQ(PixelAt(shot.get(), x - 1, r.Top + 1), Rgb(clBtnFace)) << i;
        EXPECT_EQ(PixelAt(shot.get(), x + 2, r.Top + 1), Rgb(clBtnFace)) << i;
    }
    // Each row has exactly one tab without a separator, its last, so five tabs in two rows give
    // three.
    EXPECT_EQ(withSeparator, 5 - pages->GetRowCount());
    delete pages;
}

// With turned tabs the separator lies below a tab, and only where a tab of the next display row
// starts at the same Left.
TEST_F(PainterTest, FlatButtonSeparatorsOfTurnedRowsJoinTabsStackedAtOnePlace)
{
    TcxPageControl* pages =
        MakePages(3, tpTop, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp, "Найденное"_cp, "Избранное"_cp, "История"_cp, "Поиск"_cp},
                  {10, 10, 120, 400});
    pages->SetMultiLine(true);
    pages->SetRotate(true);

    auto* painter = dynamic_cast<TcxPCFlatButtonsPainter*>(pages->GetPainter());
    ASSERT_NE(painter, nullptr);
    ASSERT_GE(pages->GetRowCount(), 2);
    std::unique_ptr<TBitmap> shot = Snapshot(pages);
    TcxTabs* tabs = pages->GetTabs();
    int stacked = 0;
    for (int i = 0; i < 7; ++i) {
        TcxTab* tab = tabs->GetVisibleTab(i);
        const TRect r = tab->TabRect();
        bool below = false;
        for (int j = 0; j < 7; ++j)
            below = below || (tabs->GetVisibleTab(j)->DisplayRow == tab->DisplayRow + 1 &&
                              tabs->GetVisibleTab(j)->TabRect().Left == r.Left);
        EXPECT_EQ(painter->HasSeparator(i), below) << i;
        if (!below) {
            // A tab with nothing below it must be in the last row; elsewhere it would mean that
            // the rows don't line up.
            EXPECT_EQ(tab->DisplayRow, pages->GetRowCount() - 1) << i;
            continue;
        }
        ++stacked;
        // A horizontal etched line four pixels into the gap below the tab.
        EXPECT_EQ(PixelAt(shot.get(), r.Left + 1, r.Bottom + 4), Rgb(clBtnShadow)) << i;
        EXPECT_EQ(PixelAt(shot.get(), r.Right - 2, r.Bottom + 5), Rgb(clBtnHighlight)) << i;
        EXPECT_NE(PixelAt(shot.get(), r.Left, r.Bottom + 4), Rgb(clBtnShadow)) << i;
    }
    // Three of the seven tabs have one below them; the other four form the last row.
    EXPECT_EQ(stacked, 3);
    // A tab whose place along the row differs from every tab of the next row has none.
    TcxTab* upper = tabs->GetVisibleTab(6);
    // Without a separator to begin with, its absence after the move would prove nothing.
    ASSERT_TRUE(painter->HasSeparator(6));
    // Moving the origin by hand puts the tab out of line with the next row without a new layout.
    // This comes after the pixel checks, which need the real placement.
    upper->Placement.Origin.X += 3;
    EXPECT_FALSE(painter->HasSeparator(6));
    delete pages;
}
