// The Tabs style drawn through the visual-style theme, under a fake theme library: when it takes
// the themed path, the parts and states it asks for, tabs drawn as top tabs and turned to their
// side, the pane under the pages and round a sheet's border, the themed navigator buttons and a
// contact sheet to look at.
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/visual_styles.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/png_dump.h"
#include "platform/user/test_driver.h"
#include "tests/controls/pagecontrol/painters/fake_tab_theme.h"
#include "tests/controls/pagecontrol/painters/painters_test_support.h"
#include "tests/controls/pagecontrol/painters/tab_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace
{

using namespace fake_tab_theme;

class ThemedTabsTest : public PainterTest
{
protected:
    void SetUp() override
    {
        PainterTest::SetUp();
        InstallFake();
    }
    void InstallFake() { fake_tab_theme::Install(); }
    void TearDown() override
    {
        PainterTest::TearDown();
        FakeTheme::Remove();
    }

    TcxPageControl* Themed(TcxTabPosition position, std::initializer_list<AnsiString> captions,
                           const TRect& bounds = {10, 10, 330, 150})
    {
        TcxPageControl* pages = MakePages(1, position, captions, bounds);
        pages->GetLookAndFeel()->SetNativeStyle(true);
        return pages;
    }
    static std::vector<DrawnPart> TabParts()
    {
        std::vector<DrawnPart> parts;
        for (const DrawnPart& p : gDrawn)
            if (p.Class == fcTab && p.Part != 9)
                parts.push_back(p);
        return parts;
    }
};

// A page control that keeps the content rectangles each tab's after-draw step gets, on the
// control.
class ContentRecordingPages : public TcxPageControl
{
public:
    using TcxPageControl::TcxPageControl;
    void DrawTabHook(TcxCanvas* canvas, TcxTab* tab, const TabContentRects& rects) override
    {
        Drawn[tab->GetVisibleIndex()] = rects;
        TcxPageControl::DrawTabHook(canvas, tab, rects);
    }
    std::map<int, TabContentRects> Drawn;
};

}  // namespace

TEST_F(ThemedTabsTest, MainTabContentLiesWhereTheClassicPathDrawsIt)
{
    // The themed main tab's bitmap is one pixel larger towards the page; whichever way it turns
    // (every orientation code: the side of the tabs, Rotate and top-to-bottom text), its image and
    // caption land on the control where the classic path draws them.
    struct Case
    {
        TcxTabPosition Position;
        bool Rotate, TopToBottom;
        int Code;
    } cases[] = {
        {tpTop, false, false, 1},  {tpTop, true, false, 2},   {tpTop, true, true, 3},
        {tpLeft, false, false, 4}, {tpLeft, false, true, 5}, {tpLeft, true, false, 6},
        {tpRight, false, false, 7}, {tpRight, false, true, 8}, {tpRight, true, false, 9},
        {tpBottom, false, false, 10}, {tpBottom, true, false, 11}, {tpBottom, true, true, 12},
    };
    TImageList images{nullptr};
    AddConditionPictures(images);
    for (const Case& c : cases) {
        auto* pages = new ContentRecordingPages(Form);
        pages->SetParent(Form);
        pages->SetBoundsRect({10, 10, 250, 200});
        pages->SetStyle(1);
        pages->SetTabPosition(c.Position);
        pages->SetRotate(c.Rotate);
        if (c.TopToBottom)
            pages->SetOptions(pages->GetOptions() + TcxPCOptions{pcoTopToBottomText});
        pages->SetImages(&images);
        for (const char* caption : {"One", "Two", "Three"}) {
            auto* sheet = new TcxTabSheet(Form);
            sheet->SetCaption(caption);
            sheet->SetParent(pages);
            sheet->SetImageIndex(1);
        }
        pages->SetActivePageIndex(1);
        test_driver::PumpUntilIdle();
        TcxTab* main = pages->GetTabs()->GetVisibleTab(1);
        ASSERT_EQ(main->OrientationCode(), c.Code);
        Snapshot(pages);
        const TabContentRects classic = pages->Drawn.at(1);
        const TRect classicTab = main->TabRect();
        pages->GetLookAndFeel()->SetNativeStyle(true);
        test_driver::PumpUntilIdle();
        pages->Drawn.clear();
        Snapshot(pages);
        const TabContentRects themed = pages->Drawn.at(1);
        ASSERT_TRUE(pages->GetPainter()->IsNativePainter());
        const auto edges = [](const TRect& r) { return std::make_tuple(r.Left, r.Top, r.Right, r.Bottom); };
        EXPECT_EQ(edges(main->TabRect()), edges(classicTab)) << "code " << c.Code;
        EXPECT_EQ(edges(themed.TextRect), edges(classic.TextRect)) << "code " << c.Code;
        EXPECT_EQ(edges(themed.ImageRect), edges(classic.ImageRect)) << "code " << c.Code;
        EXPECT_FALSE(IsRectEmpty(themed.TextRect)) << "code " << c.Code;
        EXPECT_FALSE(IsRectEmpty(themed.ImageRect)) << "code " << c.Code;
        pages->SetImages(nullptr);
        delete pages;
    }
}

TEST_F(ThemedTabsTest, ThemedOnlyWithNativeStyleAndAnOpeningTabTheme)
{
    struct Case
    {
        bool NativeStyle, Library, TabKnown, Themed;
    } cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        if (!c.Library)
            FakeTheme::Remove();
        gTabKnown = c.TabKnown;
        CloseAllThemeHandles();
        TcxPageControl* pages = MakePages(1, tpTop, {"One", "Two"});
        pages->GetLookAndFeel()->SetNativeStyle(c.NativeStyle);
        EXPECT_EQ(pages->GetPainter()->IsNativePainter(), c.Themed) << c.NativeStyle << c.Library << c.TabKnown;
        gDrawn.clear();
        std::unique_ptr<TBitmap> shot = Snapshot(pages);
        EXPECT_EQ(!TabParts().empty(), c.Themed);
        // A classic paint shows the raised outline's highlight down the main tab's left side.
        EXPECT_EQ(PixelAt(shot.get(), 0, 8) == Rgb(clBtnHighlight), !c.Themed);
        delete pages;
        if (!c.Library)
            InstallFake();
    }
}

TEST_F(ThemedTabsTest, TabPartsByPlaceInTheRowAndState)
{
    TcxPageControl* pages = Themed(tpTop, {"One", "Two", "Three", "Four"});
    pages->SetHotTrack(true);
    struct Case
    {
        int Main, Hot;
        std::vector<std::pair<int, int>> Parts;  // part and state of each tab
    } cases[] = {
        {1, 2, {{2, 1}, {5, 3}, {1, 2}, {3, 1}}},
        {0, -1, {{6, 3}, {1, 1}, {1, 1}, {3, 1}}},
        // The main tab never takes the right-edge part of a single row.
        {3, 0, {{2, 2}, {1, 1}, {1, 1}, {5, 3}}},
    };
    for (const Case& c : cases) {
        pages->SetActivePageIndex(c.Main);
        pages->GetTabs()->SetHotTab(c.Hot);
        for (int i = 0; i < 4; ++i) {
            int part, state;
            pages->GetPainter()->GetTabThemeParts(i, part, state);
            EXPECT_EQ(std::make_pair(part, state), c.Parts[i]) << "main " << c.Main << " tab " << i;
        }
    }
    // Several rows without RaggedRight: the last of each row takes the right-edge part.
    pages->SetMultiLine(true);
    pages->SetWidth(150);
    test_driver::PumpUntilIdle();
    ASSERT_GT(pages->GetRowCount(), 1);
    for (const LineSpan& span : pages->GetDisplayRowSpans()) {
        int part, state;
        pages->GetPainter()->GetTabThemeParts(span.Last, part, state);
        EXPECT_EQ(part, pages->GetTabs()->GetVisibleTab(span.Last)->IsMainTab() ? 7 : 3);
        pages->GetPainter()->GetTabThemeParts(span.First, part, state);
        EXPECT_EQ(part, pages->GetTabs()->GetVisibleTab(span.First)->IsMainTab() ? 6 : 2);
    }
}

TEST_F(ThemedTabsTest, TabsAreDrawnAsTopTabsAndTurnedToTheirSide)
{
    for (int position = 0; position < 4; ++position) {
        TcxPageControl* pages = Themed(TcxTabPosition(position), {"One", "Two", "Three"}, {10, 10, 250, 200});
        pages->SetActivePageIndex(1);
        std::unique_ptr<TBitmap> shot = Snapshot(pages);
        TcxTab* main = pages->GetTabs()->GetVisibleTab(1);
        const TRect r = main->TabRect();
        // The chosen tab's orange line lies on the side away from the page; the side towards the
        // page is open (no tab line).
        const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
        const TPoint farSide[4] = {{midX, r.Top}, {midX, r.Bottom - 1}, {r.Left, midY}, {r.Right - 1, midY}};
        const TPoint nearSide[4] = {{midX, r.Bottom - 1}, {midX, r.Top}, {r.Right - 1, midY}, {r.Left, midY}};
        EXPECT_EQ(PixelAt(shot.get(), farSide[position].X, farSide[position].Y), Rgb(kTabHotLine)) << position;
        EXPECT_NE(PixelAt(shot.get(), nearSide[position].X, nearSide[position].Y), Rgb(kTabLine)) << position;
        // The pane lies under the pages: the sheet's background is the pane's fill.
        const TRect page = pages->GetDisplayRect();
        EXPECT_EQ(PixelAt(shot.get(), (page.Left + page.Right) / 2, (page.Top + page.Bottom) / 2), Rgb(kPaneFill));
        // Nothing of the paint is kept.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pages->GetTabs()->GetVisibleTab(i)->GetContentBitmap(), nullptr);
        EXPECT_EQ(static_cast<TcxPCTabsPainter*>(pages->GetPainter())->NativeBackground(), nullptr);
        delete pages;
    }
}

TEST_F(ThemedTabsTest, PagesLieInsideThePaneMargins)
{
    // The pane's content margins under the Luna style are one pixel, two on the right and bottom,
    // on the screen whatever the side of the tabs; they take the place of the two-pixel frame.
    for (int position = 0; position < 4; ++position) {
        TcxPageControl* pages = MakePages(1, TcxTabPosition(position), {"One", "Two"});
        const TRect classic = pages->GetDisplayRect();
        pages->GetLookAndFeel()->SetNativeStyle(true);
        const TRect themed = pages->GetDisplayRect();
        EXPECT_EQ(themed.Left - classic.Left, 1 - 2) << position;
        EXPECT_EQ(themed.Top - classic.Top, 1 - 2) << position;
        EXPECT_EQ(themed.Right - classic.Right, 2 - 2) << position;
        EXPECT_EQ(themed.Bottom - classic.Bottom, 2 - 2) << position;
        delete pages;
    }
}

TEST_F(ThemedTabsTest, NavigatorButtonsTakeTheSpinAndWindowParts)
{
    TcxPageControl* pages = Themed(tpTop, {"Первая"_cp, "Вторая"_cp, "Третья"_cp, "Четвёртая"_cp, "Пятая"_cp,
                                           "Шестая"_cp},
                                   {10, 10, 200, 120});
    pages->SetOptions(pages->GetOptions() + TcxPCOptions{pcoGoDialog, pcoCloseButton, pcoAlwaysShowGoDialogButton});
    test_driver::PumpUntilIdle();
    auto* painter = static_cast<TcxPCTabsPainter*>(pages->GetPainter());
    EXPECT_EQ(painter->GetNavigatorButtonHeight(), 17);
    EXPECT_EQ(painter->GetNavigatorButtonWidth(nbGoDialog), 15);
    EXPECT_EQ(painter->GetNavigatorButtonWidth(nbForward), 17);
    gDrawn.clear();
    Snapshot(pages);
    const auto drawn = [](DrawnPart part) { return std::find(gDrawn.begin(), gDrawn.end(), part) != gDrawn.end(); };
    // The first tab is shown, so going back is disabled; the go dialog is the spin's down part.
    EXPECT_TRUE(drawn({fcSpin, 4, 4}));
    EXPECT_TRUE(drawn({fcSpin, 3, 1}));
    EXPECT_TRUE(drawn({fcSpin, 2, 1}));
    EXPECT_TRUE(drawn({fcWindow, 19, 1}));
    // A disabled control shows every button disabled; without a spin theme the arrows are drawn
    // the classic way.
    pages->SetEnabled(false);
    gDrawn.clear();
    Snapshot(pages);
    EXPECT_TRUE(drawn({fcSpin, 3, 4}));
    EXPECT_FALSE(drawn({fcSpin, 3, 1}));
    gSpinKnown = false;
    CloseAllThemeHandles();
    gDrawn.clear();
    Snapshot(pages);
    EXPECT_FALSE(drawn({fcSpin, 3, 4}));
    EXPECT_TRUE(drawn({fcWindow, 19, 4}));
}

TEST_F(ThemedTabsTest, SheetBorderIsThePane)
{
    TcxPageControl* pages = Themed(tpTop, {"One", "Two"}, {10, 10, 250, 160});
    TcxTabSheet* sheet = pages->Pages(0);
    sheet->SetBorderWidth(4);
    Form->Show();
    test_driver::PumpUntilIdle();
    // The client shrinks by the border on every side.
    EXPECT_EQ(sheet->GetClientWidth(), sheet->GetWidth() - 8);
    EXPECT_EQ(sheet->GetClientHeight(), sheet->GetHeight() - 8);
    const TPoint corner = pages->ClientToScreen({sheet->GetLeft() + 1, sheet->GetTop() + 1});
    const TPoint inside = pages->ClientToScreen({sheet->GetLeft() + 10, sheet->GetTop() + 10});
    EXPECT_EQ(test_driver::ReadPixel(corner), Rgb(kPaneFill));
    EXPECT_EQ(test_driver::ReadPixel(inside), Rgb(kPaneFill));
    // Without the theme the border is the window's own (a child has none drawn) and the page
    // background is the classic one.
    pages->GetLookAndFeel()->SetNativeStyle(false);
    sheet->SetBorderWidth(5);
    test_driver::PumpUntilIdle();
    EXPECT_NE(test_driver::ReadPixel(inside), Rgb(kPaneFill));
}

TEST_F(ThemedTabsTest, ContactSheet)
{
    auto sheet = std::make_unique<TBitmap>();
    sheet->SetPixelFormat(pf32bit);
    sheet->SetSize(4 * 260 + 10, 2 * 210 + 20);
    sheet->GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet->GetCanvas()->FillRect({0, 0, sheet->GetWidth(), sheet->GetHeight()});
    const auto place = [&](TcxPageControl* pages, int x, int y) {
        std::unique_ptr<TBitmap> shot = Snapshot(pages);
        BitBlt(sheet->GetCanvas()->GetHandle(), x, y, pages->GetWidth(), pages->GetHeight(),
               shot->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
    };
    for (int p = 0; p < 4; ++p) {
        TcxPageControl* pages = Themed(TcxTabPosition(p),
                                       {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp, "Найденное"_cp, "Избранное"_cp},
                                       {0, 0, 250, 200});
        pages->SetHotTrack(true);
        pages->SetOptions(pages->GetOptions() + TcxPCOptions{pcoGoDialog, pcoCloseButton});
        pages->Pages(3)->SetEnabled(false);
        pages->Pages(4)->SetHighlighted(true);
        pages->SetActivePageIndex(1);
        pages->GetTabs()->SetHotTab(2);
        place(pages, 10 + p * 260, 10);
        if (p == 0) {
            pages->SetMultiLine(true);
            pages->SetWidth(200);
            place(pages, 10, 220);
        } else if (p == 2) {
            pages->SetRotate(true);
            place(pages, 10 + 2 * 260, 220);
        }
    }
    TcxPageControl* disabled = Themed(tpTop, {"Рубрикатор"_cp, "Карта"_cp}, {0, 0, 250, 200});
    disabled->SetEnabled(false);
    place(disabled, 10 + 260, 220);
    TcxPageControl* right = Themed(tpRight, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp}, {0, 0, 250, 200});
    right->SetRotate(true);
    place(right, 10 + 3 * 260, 220);
    EXPECT_TRUE(SaveSurfaceAsPng(sheet->GetCanvas()->GetHandle(), "pagecontrol_tabs_themed.png"));
    // The tab strips of the top and left samples, three times larger, for the joins.
    auto zoom = std::make_unique<TBitmap>();
    zoom->SetPixelFormat(pf32bit);
    zoom->SetSize(3 * 260, 3 * 34 + 3 * 200);
    StretchBlt(zoom->GetCanvas()->GetHandle(), 0, 0, 3 * 260, 3 * 34, sheet->GetCanvas()->GetHandle(), 5, 5, 260, 34,
               SRCCOPY);
    StretchBlt(zoom->GetCanvas()->GetHandle(), 0, 3 * 34, 3 * 60, 3 * 200, sheet->GetCanvas()->GetHandle(), 525, 10, 60,
               200, SRCCOPY);
    EXPECT_TRUE(SaveSurfaceAsPng(zoom->GetCanvas()->GetHandle(), "pagecontrol_tabs_themed_zoom.png"));
}
