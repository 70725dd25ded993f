#include "tests/controls/bars/bar_painter_standard_support.h"

#include <gtest/gtest.h>

#include <set>

TEST_F(StandardPainterTest, MetricsOfBothStyles)
{
    TdxBarStandardPainter standard;
    TdxBarEnhancedPainter enhanced;
    struct Case
    {
        const char* Name;
        int Standard, Enhanced, Want, WantEnhanced;
    } cases[] = {
        {"pressed glyph shift", standard.GetPressedGlyphShift(), enhanced.GetPressedGlyphShift(), 1, 1},
        {"down glyph shift", standard.GetDownGlyphShift(nullptr, true), enhanced.GetDownGlyphShift(nullptr, true), 1, 1},
        {"button size extra", standard.GetButtonSizeExtra(), enhanced.GetButtonSizeExtra(), 1, 1},
        {"finger indent", standard.GetFingerIndent(), enhanced.GetFingerIndent(), 2, 1},
        {"finger width", standard.GetFingerWidth(), enhanced.GetFingerWidth(), 9, 6},
        {"begin group indent", standard.SubMenuBeginGroupIndent(), enhanced.SubMenuBeginGroupIndent(), 2, 12},
        {"menu header extra", standard.GetSubMenuHeaderExtra(), enhanced.GetSubMenuHeaderExtra(), 2, 2},
        {"floating extra x", standard.GetFloatingBorderExtraX(), enhanced.GetFloatingBorderExtraX(), 4, 4},
        {"floating extra top", standard.GetFloatingBorderExtraTop(), enhanced.GetFloatingBorderExtraTop(), 2, 2},
        {"floating extra bottom", standard.GetFloatingBorderExtraBottom(), enhanced.GetFloatingBorderExtraBottom(), 1, 1},
        {"empty bar height", standard.GetEmptyBarHeight(), enhanced.GetEmptyBarHeight(), 2, 2},
        {"combo extra", standard.GetComboExtra(), enhanced.GetComboExtra(), 2, 2},
        {"thin bar", standard.IsThinBar({0, 0, 5, 5}), enhanced.IsThinBar({0, 0, 5, 5}), 0, 0},
        {"standard family", standard.IsStandardFamily() && standard.IsStandardFamilyEx(),
         enhanced.IsStandardFamily() && enhanced.IsStandardFamilyEx(), 1, 1},
        {"recent line", standard.ReservesRecentItemsLine(), enhanced.ReservesRecentItemsLine(), 1, 1},
        {"quick customizing", standard.BarAllowQuickCustomizing(nullptr), enhanced.BarAllowQuickCustomizing(nullptr), 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Standard, c.Want) << "standard " << c.Name;
        EXPECT_EQ(c.Enhanced, c.WantEnhanced) << "enhanced " << c.Name;
    }
}

TEST_F(StandardPainterTest, StyleChoosesThePainter)
{
    struct Case
    {
        TdxBarManagerStyle Style;
        TClass Want;
    } cases[] = {
        {bmsStandard, ClassOf<TdxBarStandardPainter>()},
        {bmsEnhanced, ClassOf<TdxBarEnhancedPainter>()},
        // Visual styles are absent: the themed style falls back to the default look.
        {bmsXP, ClassOf<TdxBarEnhancedPainter>()},
    };
    for (const Case& c : cases) {
        Manager->SetStyle(c.Style);
        EXPECT_EQ(Manager->GetPainter()->ClassType(), c.Want) << int(c.Style);
    }
}

using DefaultStyleTest = StyledPainterTest;

TEST_F(DefaultStyleTest, ManagerDrawsTheDefaultLookUnlessToldOtherwise)
{
    EXPECT_EQ(Manager->GetStyle(), bmsEnhanced);
    EXPECT_EQ(Manager->GetPainter()->ClassType(), ClassOf<TdxBarEnhancedPainter>());
}

// Hot buttons are raised, pressed and checked ones sunken; a checked face is dithered unless the
// mouse is over it, when it is plain button face.
TEST_F(StandardPainterTest, ButtonFacesByState)
{
    TStyledBarControl* bar = GlyphBar();
    const COLORREF face = Rgb(clBtnFace), light = Rgb(clBtnHighlight), shadow = Rgb(clBtnShadow);
    struct Case
    {
        const char* Name;
        ButtonState State;
        COLORREF TopLeft, BottomRight;
        bool Dithered;
    } cases[] = {
        {"normal", {}, face, face, false},
        {"hot", {true, false, false, true}, light, shadow, false},
        {"pressed", {true, true, false, true}, shadow, light, false},
        {"checked", {false, false, true, true}, shadow, light, true},
        {"hot checked", {true, false, true, true}, shadow, light, false},
    };
    for (const Case& c : cases) {
        NewPicture(40, 40, clBtnFace);
        const TRect cell{4, 4, 4 + 23, 4 + 22};
        DrawButton(bar, 0, c.State, cell);
        EXPECT_EQ(At(cell.Left, cell.Top), c.TopLeft) << c.Name;
        EXPECT_EQ(At(cell.Left + 22, cell.Top + 21), c.BottomRight) << c.Name;
        // Inside the edge, beside the glyph.
        const std::set<COLORREF> inside = {At(cell.Left + 1, cell.Top + 1), At(cell.Left + 2, cell.Top + 1)};
        if (c.Dithered)
            EXPECT_EQ(inside, (std::set<COLORREF>{light, face})) << c.Name;
        else
            EXPECT_EQ(inside, std::set<COLORREF>{face}) << c.Name;
    }
}

// The tick of a checked menu item without image: silver, two black rows, then a white row with
// short white ends; disabled, a shadow tick lit from below.
TEST_F(StandardPainterTest, CheckMarkStrokes)
{
    TdxBarStandardPainter painter;
    NewPicture(20, 20, clBtnFace);
    painter.DrawCheckMark(nullptr, DC(), 1, 5, 4);
    // The first column of the strokes: x + 1, rows y + 2 + k.
    EXPECT_EQ(At(5, 7), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(At(5, 8), RGB(0, 0, 0));
    EXPECT_EQ(At(5, 9), RGB(0, 0, 0));
    EXPECT_EQ(At(5, 10), RGB(255, 255, 255));
    // The white end strokes: at x + 0 from y + 3 to y + 5, and at x + 8 from y + 1 to y + 3.
    EXPECT_EQ(At(4, 8), RGB(255, 255, 255));
    EXPECT_EQ(At(4, 9), RGB(255, 255, 255));
    EXPECT_EQ(At(12, 6), RGB(255, 255, 255));
    // Scale 2 doubles each band.
    NewPicture(30, 30, clBtnFace);
    painter.DrawCheckMark(nullptr, DC(), 2, 5, 4);
    for (int row : {0, 1})
        EXPECT_EQ(At(6, 9 + row), RGB(0xC0, 0xC0, 0xC0)) << row;
    for (int row : {2, 3, 4, 5})
        EXPECT_EQ(At(6, 9 + row), RGB(0, 0, 0)) << row;
    for (int row : {6, 7})
        EXPECT_EQ(At(6, 9 + row), RGB(255, 255, 255)) << row;
}

TEST_F(StandardPainterTest, DisabledCheckMarkIsEmbossed)
{
    TStyledBarControl* bar = GlyphBar();
    TdxBarItemControl* control = bar->GetItemLinks()->GetShownLink(0)->GetControl();
    control->GetItem()->SetEnabled(false);
    NewPicture(20, 20, clBtnFace);
    Painter()->DrawCheckMark(control, DC(), 1, 5, 4);
    // Two shadow strokes from one row lower: rows y + 3 and y + 4 at x + 1.
    EXPECT_EQ(At(5, 7), Rgb(clBtnFace));
    EXPECT_EQ(At(5, 8), Rgb(clBtnShadow));
    EXPECT_EQ(At(5, 9), Rgb(clBtnShadow));
    // The light line below the right arm: from (x + 4, y + 7) up to the right.
    EXPECT_EQ(At(8, 12), Rgb(clBtnHighlight));
}

// The finger: two grip bars in the classic look, one shortened grip bar in the default look,
// each with a light top-left and a dark bottom-right edge.
TEST_F(StandardPainterTest, FingerGripBars)
{
    TStyledBarControl* bar = GlyphBar();
    bar->MarkVisible = true;
    const std::vector<std::pair<char, TColor>> keys = {{'L', clBtnHighlight}, {'S', clBtnShadow}, {'f', clBtnFace}};
    struct Case
    {
        TdxBarManagerStyle Style;
        const char* Row;
        int FirstRow;  // the first row of the grip bar, below the border
    } cases[] = {
        {bmsStandard, "LfffLfSLfSfff", 2},
        {bmsEnhanced, "LffLfSfff", 3},
    };
    for (const Case& c : cases) {
        UseStyle(c.Style);
        NewPicture(40, 28, clBtnFace);
        Painter()->DrawBarNonClientArea(bar, DC(), bar->GetBarBrush(), {0, 0, 40, 28});
        SelectClipRgn(DC(), nullptr);
        EXPECT_EQ(Row(0, int(std::string(c.Row).size()), 14, keys), c.Row) << int(c.Style);
        // The grip starts at its first row; above it lies the bar's inside.
        EXPECT_EQ(At(c.Style == bmsStandard ? 4 : 3, c.FirstRow), Rgb(clBtnHighlight)) << int(c.Style);
        EXPECT_EQ(At(c.Style == bmsStandard ? 4 : 3, c.FirstRow - 1), Rgb(clBtnFace)) << int(c.Style);
    }
}

TEST_F(StandardPainterTest, MarkAreaAndFloatingBorders)
{
    TStyledBarControl* top = ShowStyledBar(dsTop, {0, 0, 200, 26});
    const TRect client = top->GetClientRect();
    const int w = client.Right, h = client.Bottom;
    TRect r;
    TdxBarStandardPainter standard;
    TdxBarEnhancedPainter enhanced;
    standard.CalcBarInnerRect(top, r);
    EXPECT_EQ(r, (TRect{w - 11, 0, w, 9}));
    enhanced.CalcBarInnerRect(top, r);
    EXPECT_EQ(r, (TRect{w - 11, 0, w, h})) << "the default look's mark spans the bar's height";
    TStyledBarControl* left = ShowStyledBar(dsLeft, {0, 0, 26, 200});
    const TRect lc = left->GetClientRect();
    standard.CalcBarInnerRect(left, r);
    EXPECT_EQ(r, (TRect{lc.Right - 9, lc.Bottom - 11, lc.Right, lc.Bottom}));
    enhanced.CalcBarInnerRect(left, r);
    EXPECT_EQ(r, (TRect{0, lc.Bottom - 11, lc.Right, lc.Bottom}));

    // A floating bar: 4 pixels beyond the frame at both sides, 2 more at the top below the
    // caption, 1 at the bottom.
    TRect border;
    standard.GetBarBorderRect(nullptr, nullptr, false, border, false);
    const int fw = standard.GetFrameWidth(), fh = standard.GetFrameHeight();
    EXPECT_EQ(border, (TRect{fw + 4, fh + standard.GetFloatingCaptionHeight() + 2, fw + 4, fh + 1}));
}

// A floating frame is a raised 3-D edge with two rings of button face inside it.
TEST_F(StandardPainterTest, FloatingFrameEdges)
{
    TStyledBarControl* floating = ShowStyledBar(dsNone, {0, 0, 80, 40});
    NewPicture(80, 40);
    int width = 0;
    Painter()->DrawFloatingFrame(floating, DC(), floating->GetBarBrush(), width, {0, 0, 80, 40});
    EXPECT_EQ(width, Painter()->GetFrameWidth());
    const std::vector<std::pair<char, TColor>> keys = {
        {'f', clBtnFace}, {'L', clBtnHighlight}, {'S', clBtnShadow}, {'D', cl3DDkShadow}, {'l', cl3DLight}};
    // Across the middle row from the left: light outer, light inner, then two face rings.
    EXPECT_EQ(Row(0, 4, 20, keys).substr(2), "ff");
    EXPECT_EQ(Row(76, 80, 20, keys).substr(0, 2), "ff");
    EXPECT_EQ(At(79, 20), Rgb(cl3DDkShadow));
    EXPECT_EQ(At(78, 20), Rgb(clBtnShadow));
}

// The classic look on one sheet: the painter's parts in every state above, real windows below.
TEST_F(StandardPainterTest, ContactSheet)
{
    TBitmap scene;
    TakeRealScene(scene);
    ASSERT_FALSE(HasFatalFailure());
    DrawSheet("bars_standard_sheet", &scene);
}

// A drop-down button with a separate arrow part and its menu open: the arrow part is sunken, the
// hot main part raised.
TEST_F(StandardPainterTest, OpenDropDownSinksOnlyTheArrowPart)
{
    TStyledBarControl* bar = GlyphBar();
    TdxBarItemControl* control = bar->GetItemLinks()->GetShownLink(0)->GetControl();
    static_cast<TdxBarButton*>(control->GetItem())->SetButtonStyle(bsDropDown);
    bar->RebuildBar(true);
    control = bar->GetItemLinks()->GetShownLink(0)->GetControl();
    control->CalcDrawParams(true);
    TcxCanvas canvas(Picture.GetCanvas());
    TdxBarItemControlDrawParams* p = control->GetDrawParams();
    auto* b = dynamic_cast<TdxBarButtonLikeControlDrawParams*>(p);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(p->DropDown);
    TRect cell = control->GetItemRect();
    OffsetRect(cell, 4 - cell.Left, 4 - cell.Top);
    NewPicture(cell.Right + 8, cell.Bottom + 8, clBtnFace);
    p->Canvas = &canvas;
    p->Selected = true;
    p->DroppedDown = true;
    Painter()->DrawButtonLikeControl(p, cell);
    const auto& parts = control->GetParts();
    const int arrow = parts.size() > 1 ? parts[1].Width() : b->ArrowWidth;
    EXPECT_EQ(At(cell.Left, cell.Top), Rgb(clBtnHighlight)) << "the main part is raised";
    EXPECT_EQ(At(cell.Right - arrow, cell.Top), Rgb(clBtnShadow)) << "the arrow part is sunken";
    EXPECT_EQ(At(cell.Right - 1, cell.Bottom - 1), Rgb(clBtnHighlight));
    SaveScreenshot(Picture, "bars_standard_dropdown");
}

// Rarely used items shown after expanding sit in a band: a dark line above the first of them and
// the menu's brush down both sides of each.
TEST_F(StandardPainterTest, RecentItemsBand)
{
    UseStyle(bmsEnhanced);  // the classic style keeps no recent items
    BarHookHandlers().ManagerMessage = nullptr;
    auto* popup = new TdxBarPopupMenu(Form);
    popup->SetUseRecentItems(true);
    for (int i = 0; i < 4; ++i)
        popup->GetItemLinks()->AddItem(NewItem<TdxBarButton>(("R" + std::to_string(i)).c_str(), "Пункт"_cp.c_str()));
    popup->GetItemLinks()->GetLink(2)->SetMostRecentlyUsed(false);
    popup->WaitForCloseUp = false;
    popup->Popup(200, 200);
    test_driver::PumpUntilIdle();
    TdxBarSubMenuControl* menu = popup->GetBarControl();
    ASSERT_NE(menu, nullptr);
    ExpandByKey(menu);
    menu = popup->GetBarControl();
    ASSERT_NE(menu, nullptr);
    TdxBarItemControl* rare = popup->GetItemLinks()->GetLink(2)->GetControl();
    ASSERT_NE(rare, nullptr);
    ASSERT_TRUE(rare->RarelyUsed);
    ASSERT_TRUE(rare->RarelyUsedBoundary);
    menu->SetSelectedControl(nullptr);
    InvalidateRect(menu->Handle(), nullptr, TRUE);
    test_driver::PumpUntilIdle();
    const TRect r = rare->GetItemRect();
    const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(test_driver::ReadPixel(menu->ClientToScreen({midX, r.Top - 1})), Rgb(clBtnShadow));
    const COLORREF band = test_driver::ReadPixel(menu->ClientToScreen({r.Right + 1, midY}));
    EXPECT_EQ(test_driver::ReadPixel(menu->ClientToScreen({r.Left - 1, midY})), band);
    EXPECT_EQ(band, test_driver::ReadPixel(menu->ClientToScreen({r.Right - 3, midY}))) << "the band is the row's brush";
    EXPECT_NE(band, Rgb(clBtnFace)) << "rarely used rows are lighter than the face";
    menu->Close();
    test_driver::PumpUntilIdle();
    delete popup;
}
