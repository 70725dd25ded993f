/*
 * Tests the flat bar painter with the manager switched to bmsFlat: the colours derived from the
 * button face, the fixed metrics, the state brushes and the pixels of the drawn parts. Most
 * drawing tests start a picture with NewPicture, let the painter draw on its DC and read the
 * result back through At or Row. The sub-menu test opens a real popup instead and reads the
 * screen. Expected colours mostly come from the manager's flat brushes, so those checks do not
 * depend on one particular system face colour.
 */
#include "controls/bars/bar_painter_flat.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/gdi/system_colors.h"
#include "tests/controls/bars/bar_painter_sheet_support.h"

#include <gtest/gtest.h>

namespace
{
class FlatPainterTest : public StyledPainterTest
{
protected:
    void SetUp() override
    {
        StyledPainterTest::SetUp();
        UseStyle(bmsFlat);
    }
    void TearDown() override
    {
        // The system colours outlive the fixture, so a face set by SetFace would otherwise carry
        // over into later tests.
        ResetSysColors();
        StyledPainterTest::TearDown();
    }
    // The cast is unchecked and holds only while the manager's style is bmsFlat, as SetUp leaves
    // it.
    TdxBarFlatPainter* Flat() { return static_cast<TdxBarFlatPainter*>(Painter()); }
    void SetFace(COLORREF face)
    {
        const int index = COLOR_BTNFACE;
        SetSysColors(1, &index, &face);
        // The flat colours are derived from the face, so they are refreshed before a test reads
        // them.
        Manager->RefreshColors();
    }
};
} // namespace

TEST_F(FlatPainterTest, FlatColoursFollowTheButtonFace)
{
    SetFace(RGB(212, 208, 200));
    // 16 % of the distance to white, rounded: 212 + 6.88, 208 + 7.52, 200 + 8.8.
    EXPECT_EQ(Rgb(Manager->GetFlatBrushColor(1)), RGB(219, 216, 209));
    // Proves that the highlight colour is not simply what brush 2 always returns; otherwise the
    // loop below would show nothing about the extreme faces.
    EXPECT_NE(Rgb(Manager->GetFlatBrushColor(2)), Rgb(clHighlight));
    // A pure white or black face makes all three state mixes the highlight colour.
    for (COLORREF face : {RGB(255, 255, 255), RGB(0, 0, 0)}) {
        SetFace(face);
        for (int brush : {2, 3, 4})
            EXPECT_EQ(Rgb(Manager->GetFlatBrushColor(brush)), Rgb(clHighlight)) << brush << " face " << face;
    }
}

TEST_F(FlatPainterTest, Metrics)
{
    TdxBarPainter* p = Painter();
    // The check sizes cover both sides of the rounding: 10 gives 3, which is below 5 and stays
    // odd; 14 gives 5 and drops to 4; 16 gives 6 and stays; 18 gives 7 and drops to 6.
    struct Case
    {
        const char* Name;
        int Got, Want;
    } cases[] = {
        {"finger indent", p->GetFingerIndent(), 1},
        {"finger width", p->GetFingerWidth(), 6},
        {"separator size", p->GetBarSeparatorSize(), 5},
        {"separator offset", p->GetBarSeparatorOffset(), 2},
        {"begin group indent", p->SubMenuBeginGroupIndent(), 8},
        {"menu separator", p->GetSubMenuSeparatorSize(), 5},
        {"min item height", p->GetMinItemHeight(), 20},
        {"combo extra", p->GetComboExtra(), 2},
        {"edit indent", p->GetEditIndent(), 6},
        {"button size extra", p->GetButtonSizeExtra(), 1},
        {"arrow width", p->GetButtonArrowWidth(Manager), Manager->GetButtonArrowWidth() - 1},
        // Check sizes: (H - 4) div 2, made even from 5 on.
        {"check 10", p->GetCheckSize(10), 3},
        {"check 14", p->GetCheckSize(14), 4},
        {"check 16", p->GetCheckSize(16), 6},
        {"check 18", p->GetCheckSize(18), 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Want) << c.Name;
    TRect borders;
    // Starts at a value other than the expected 0, so the check fails if GetButtonBorders leaves
    // it unwritten.
    int extra = -1;
    p->GetButtonBorders(borders, extra);
    EXPECT_EQ(borders, (TRect{2, 2, 2, 3}));
    EXPECT_EQ(extra, 0);
    // Both calls change their argument in place: the height grows by 2, the width by 9.
    int height = 10, width = 10;
    p->AdjustSubMenuItemHeight(height);
    p->AdjustSubMenuItemWidth(width);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(width, 19);
}

TEST_F(FlatPainterTest, BrushesOfTheStates)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 26});
    TdxBarPainter* p = Painter();
    EXPECT_EQ(p->GetBarBrush(bar), Manager->GetFlatBrush(1));
    EXPECT_EQ(p->GetCheckedBrush(bar), Manager->GetFlatBrush(2));
    EXPECT_EQ(p->GetPressedBrush(bar), Manager->GetFlatBrush(3));
    EXPECT_EQ(p->GetHotBrush(bar), Manager->GetFlatBrush(4));
    EXPECT_EQ(p->GetSubMenuBrush(bar), GetSysColorBrush(COLOR_WINDOW));
    // Only the docking style matters here: the undocked bar has a shadow, the docked one has none.
    EXPECT_TRUE(p->BarHasShadow(ShowStyledBar(dsNone, {0, 0, 100, 26})));
    EXPECT_FALSE(p->BarHasShadow(ShowStyledBar(dsTop, {0, 0, 100, 26})));
}

TEST_F(FlatPainterTest, HotButtonIsFramedInTheHighlightAndFilled)
{
    AddGlyphButton("Open", "Open")->SetPaintStyle(psCaptionGlyph);
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 26});
    TdxBarItemControl* control = bar->GetItemLinks()->GetShownLink(0)->GetControl();
    NewPicture(60, 22);
    TcxCanvas canvas(Picture.GetCanvas());
    control->CalcDrawParams(true);
    TdxBarItemControlDrawParams* params = control->GetDrawParams();
    // Set after CalcDrawParams, so that nothing it fills in can replace the canvas or the hot
    // state.
    params->Canvas = &canvas;
    params->Selected = true;
    Painter()->DrawButtonLikeControl(params, {0, 0, 60, 22});
    // The frame runs round the whole button, the caption part included.
    for (const TPoint& p : {TPoint{0, 0}, TPoint{59, 0}, TPoint{0, 21}, TPoint{59, 21}, TPoint{40, 0}})
        EXPECT_EQ(At(p.X, p.Y), Rgb(clHighlight)) << p.X << "," << p.Y;
    // One point near each end of the button: glyph part and caption part share the hot fill.
    EXPECT_EQ(At(55, 3), Rgb(Manager->GetFlatBrushColor(4)));
    EXPECT_EQ(At(2, 2), Rgb(Manager->GetFlatBrushColor(4)));
}

TEST_F(FlatPainterTest, SeparatorIsOneShadowLine)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 100, 26});
    NewPicture(5, 20);
    Painter()->DrawBarSeparator(bar, DC(), false, bar->GetBarBrush(), {0, 0, 5, 20});
    const std::vector<std::pair<char, TColor>> keys = {{'s', clBtnShadow}};
    // The first and last rows are included because the line must run the full height, without
    // shortened ends.
    for (int y : {0, 10, 19})
        EXPECT_EQ(Row(0, 5, y, keys), "..s..") << y;
}

TEST_F(FlatPainterTest, OpenMenuLeavesTheButtonFrameOpenOnItsSide)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 26});
    // A window below the button, overlapping its bottom line (the drop-down offset of 1).
    auto* menu = new TStyledBarControl(Manager);
    // Bar and menu share the form as parent and the bar sits at its origin, so the bounds can be
    // read in button coordinates: the menu covers x from 10 to 89 and starts at y = 21, the
    // button's last row. Of that row, x = 5 lies outside the menu and x = 20 over it.
    menu->SetParent(Form);
    menu->SetBounds(10, 21, 80, 60);
    menu->HandleNeeded();
    NewPicture(40, 22);
    Flat()->DrawOpenMenuButtonFrame(bar, DC(), menu, nullptr, {0, 0, 40, 22});
    const COLORREF border = Rgb(Manager->GetFlatBrushColor(0));
    EXPECT_EQ(At(20, 0), border);
    EXPECT_EQ(At(0, 10), border);
    EXPECT_EQ(At(39, 10), border);
    EXPECT_EQ(At(5, 21), border);   // left of the menu the line stays
    EXPECT_NE(At(20, 21), border);  // over the menu it is open
    // The clip is restored: later drawing reaches the whole picture.
    FillRectSolid(DC(), {0, 0, 40, 22}, clRed);
    EXPECT_EQ(At(20, 21), Rgb(clRed));
    // The test owns this second window. The checks above are EXPECTs, which do not leave the test,
    // so the delete is reached.
    delete menu;
}

TEST_F(FlatPainterTest, CheckMarkIsTwoStrokesOfTheCheckShape)
{
    TdxBarButton* button = AddGlyphButton("Check", "Check");
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 100, 26});
    TdxBarItemControl* control = bar->GetItemLinks()->GetShownLink(0)->GetControl();
    const std::vector<std::pair<char, TColor>> keys = {{'#', clBlack}, {'s', clBtnShadow}};
    // Each call starts a fresh white picture, so no stroke of an earlier state remains. For X = 1
    // and Y = 2 the first stroke runs from (2, 4) down to (4, 6) and up to (8, 2), with (9, 1)
    // left out; the second is the same one row lower.
    auto draw = [&] {
        NewPicture(12, 10, clWhite);
        Flat()->DrawCheckMark(control, DC(), 1, 2, 1);  // x = 1, y = 2
        std::string rows;
        for (int y = 0; y < 10; ++y)
            rows += Row(0, 12, y, keys) + "\n";
        return rows;
    };
    // (X + 1, Y + 2 + k) to (X + 3, Y + 4 + k) to (X + 8, Y - 1 + k), k = 0 and 1, end points left out.
    EXPECT_EQ(draw(), "............\n"
                      "............\n"
                      "........#...\n"
                      ".......##...\n"
                      "..#...##....\n"
                      "..##.##.....\n"
                      "...###......\n"
                      "....#.......\n"
                      "............\n"
                      "............\n");
    button->SetEnabled(false);
    EXPECT_NE(draw().find('s'), std::string::npos) << "disabled: the shadow colour";
    EXPECT_EQ(draw().find('#'), std::string::npos);
}

// A menu row whose sub-menu is open is a hot row all along: its glyph column gets no frame of
// its own (the open frame belongs to toolbar buttons).
TEST_F(FlatPainterTest, OpenSubMenuRowHasNoGlyphFrame)
{
    BarHookHandlers().ManagerMessage = nullptr;
    TdxBarPopupMenu* popup = NewRealPopup();
    auto* sub = NewItem<TdxBarSubItem>("Export", "Export");
    popup->GetItemLinks()->AddItem(sub);
    sub->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Pdf", "Pdf"));
    TdxBarSubMenuControl* menu = OpenRealPopup(popup, 200, 100);
    ASSERT_NE(menu, nullptr);
    auto* control = dynamic_cast<TdxBarSubItemControl*>(sub->GetLink(0)->GetControl());
    ASSERT_NE(control, nullptr);
    // The right arrow key acts on the selected row, so the selection has to come first; pumping
    // then lets the sub-menu open and paint.
    menu->SetSelectedControl(control);
    SendMessage(menu->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    test_driver::PumpUntilIdle();
    // Without an open sub-menu the pixel checks below would pass on an ordinary hot row and prove
    // nothing.
    ASSERT_NE(control->GetMenu(), nullptr);
    const TRect r = control->GetItemRect();
    auto at = [&](int x, int y) { return test_driver::ReadPixel(menu->ClientToScreen({x, y})); };
    const COLORREF hot = Rgb(Manager->GetFlatBrushColor(4));
    EXPECT_EQ(at(r.Left, r.Top + 3), Rgb(clHighlight)) << "the row's selection frame";
    const int glyphRight = r.Left + Painter()->GetSubMenuGlyphColumnWidth(menu) - 1;
    // These points lie just inside the row's own frame and the column's right edge, where a
    // separate glyph frame would show; all must have the plain hot fill.
    for (const TPoint& p : {TPoint{r.Left + 1, r.Top + 3}, TPoint{r.Left + 5, r.Top + 1}, TPoint{glyphRight - 1, r.Top + 3},
                            TPoint{r.Left + 5, r.Bottom - 2}})
        EXPECT_EQ(at(p.X, p.Y), hot) << p.X << "," << p.Y;
    menu->Close();
    // Lets the messages of closing run before the fixture is torn down.
    test_driver::PumpUntilIdle();
}

TEST_F(FlatPainterTest, ContactSheet)
{
    DrawSheet("bars_flat_sheet");
    SUCCEED();
}
