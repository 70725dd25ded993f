#include "controls/bars/bar_office2003_colors.h"
#include "controls/bars/bar_painter_office2003.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/numbers.h"
#include "tests/controls/bars/bar_painter_sheet_support.h"
#include "tests/controls/foundation/fake_theme.h"
#include "platform/user/window_api.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class Office2003PainterTest : public StyledPainterTest
{
protected:
    void SetUp() override
    {
        StyledPainterTest::SetUp();
        UseStyle(bmsOffice11);
    }
    void TearDown() override
    {
        if (FThemed)
            UseScheme(nullptr);
        StyledPainterTest::TearDown();
    }
    // Switches to the colour scheme of a visual style ("NormalColor" blue, "HomeStead" olive,
    // "Metallic" silver) through the fake theme library, or back to none (classic).
    void UseScheme(const char16_t* color)
    {
        if (color != nullptr) {
            FakeTheme::Reset(color);
            FakeTheme::Install();
        } else {
            FakeTheme::Remove();
        }
        FThemed = color != nullptr;
        UpdateOffice11Colors();
    }
    TColor E(int entry) { return BarOffice11Color(entry); }
    bool FThemed = false;
};

TColor Near(TColor color)
{
    return GetNearestDisplayColor(color);
}
} // namespace

TEST_F(Office2003PainterTest, EntriesAreTheSchemeColumnsNotTheSetIndices)
{
    EXPECT_EQ(BarOffice11SetIndex(0), 2);
    EXPECT_EQ(BarOffice11SetIndex(21), 41);
    EXPECT_EQ(BarOffice11SetIndex(-1), -1);
    EXPECT_EQ(BarOffice11SetIndex(kBarOffice11EntryCount), -1);
}

// The four columns of the table: the three schemes' colours and the classic derivation.
TEST_F(Office2003PainterTest, EveryEntryMatchesItsColumnInEachScheme)
{
    struct Entry
    {
        COLORREF Blue, Olive, Silver;
        TColor (*Classic)();
    };
    const Entry entries[kBarOffice11EntryCount] = {
        {RGB(221, 236, 254), RGB(244, 247, 222), RGB(243, 244, 250), [] { return MixColors(clBtnFace, clWindow, 22); }},
        {RGB(129, 169, 226), RGB(183, 198, 145), RGB(153, 151, 181), [] { return MixColors(clBtnFace, clWindow, 96); }},
        {RGB(158, 190, 245), RGB(217, 217, 167), RGB(215, 215, 229), [] { return TColor(clBtnFace); }},
        {RGB(195, 218, 249), RGB(242, 240, 228), RGB(243, 243, 247), [] { return MixColors(clBtnFace, clWindow, 20); }},
        {RGB(0, 53, 145), RGB(96, 119, 107), RGB(118, 116, 146), [] { return TColor(clBtnShadow); }},
        {RGB(117, 166, 241), RGB(176, 194, 140), RGB(179, 178, 200), [] { return MixColors(clBtnShadow, clWindow, 74); }},
        {RGB(255, 193, 118), RGB(255, 193, 118), RGB(255, 193, 118), [] { return Near(MixSystemColors(-15, 29, 86)); }},
        {RGB(255, 248, 211), RGB(255, 248, 211), RGB(255, 248, 211), [] { return Near(MixSystemColors(-15, 29, 86)); }},
        {RGB(255, 221, 152), RGB(255, 221, 152), RGB(255, 221, 152), [] { return Near(MixSystemColors(42, 11, 47)); }},
        {RGB(254, 149, 82), RGB(254, 149, 82), RGB(254, 149, 82), [] { return Near(MixSystemColors(42, 11, 47)); }},
        {RGB(59, 97, 156), RGB(96, 128, 88), RGB(124, 124, 148), [] { return MixColors(clBtnFace, clWindow, 85); }},
        {RGB(123, 164, 224), RGB(181, 196, 143), RGB(147, 145, 176), [] { return TColor(clBtnFace); }},
        {RGB(39, 65, 118), RGB(81, 94, 51), RGB(84, 84, 117), [] { return MixColors(clBtnShadow, clWindow, 76); }},
        {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), [] { return TColor(clWindow); }},
        {RGB(106, 140, 203), RGB(96, 128, 88), RGB(110, 109, 143), [] { return MixColors(clBtnShadow, clWindow, 70); }},
        {RGB(241, 249, 255), RGB(244, 247, 222), RGB(255, 255, 255), [] { return TColor(clWhite); }},
        {RGB(42, 102, 201), RGB(116, 134, 94), RGB(122, 121, 153), [] { return TColor(clBtnShadow); }},
        {RGB(196, 219, 249), RGB(225, 222, 173), RGB(219, 218, 228), [] { return MixColors(clBtnFace, clWindow, 96); }},
        {RGB(0, 45, 150), RGB(117, 141, 94), RGB(124, 124, 148), [] { return TColor(clBtnShadow); }},
        {RGB(246, 246, 246), RGB(244, 244, 238), RGB(253, 250, 255), [] { return TColor(clWindow); }},
        {RGB(255, 238, 194), RGB(255, 238, 194), RGB(255, 238, 194), [] { return Near(MixSystemColors(-2, 30, 72)); }},
        {RGB(0, 0, 128), RGB(63, 93, 56), RGB(75, 75, 111), [] { return TColor(clHighlight); }},
        {RGB(255, 244, 204), RGB(255, 244, 204), RGB(255, 244, 204), [] { return Near(MixSystemColors(-2, 30, 72)); }},
        {RGB(255, 208, 145), RGB(255, 208, 145), RGB(255, 208, 145), [] { return Near(MixSystemColors(-2, 30, 72)); }},
        {RGB(255, 211, 142), RGB(255, 211, 142), RGB(255, 211, 142), [] { return Near(MixSystemColors(14, 44, 40)); }},
        {RGB(254, 145, 78), RGB(254, 145, 78), RGB(254, 145, 78), [] { return Near(MixSystemColors(14, 44, 40)); }},
        {RGB(203, 225, 252), RGB(216, 227, 182), RGB(214, 211, 231), [] { return MixColors(clBtnFace, clWindow, 96); }},
        {RGB(255, 192, 111), RGB(255, 192, 111), RGB(255, 192, 111), [] { return MixSystemColors(41, 11, 48); }},
        {RGB(254, 128, 62), RGB(254, 128, 62), RGB(254, 128, 62), [] { return Near(MixSystemColors(14, 44, 40)); }},
        {RGB(169, 199, 240), RGB(197, 212, 159), RGB(192, 192, 211), [] { return MixColors(clBtnFace, clWindow, 96); }},
        {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), [] { return TColor(clBtnText); }},
        {RGB(141, 141, 141), RGB(141, 141, 141), RGB(141, 141, 141), [] { return TColor(clGrayText); }},
    };
    for (int n = 0; n < kBarOffice11EntryCount; ++n)
        EXPECT_EQ(Rgb(E(n)), Rgb(entries[n].Classic())) << "classic entry " << n;
    const struct
    {
        const char16_t* Name;
        COLORREF Entry::*Column;
    } schemes[] = {{u"NormalColor", &Entry::Blue}, {u"HomeStead", &Entry::Olive}, {u"Metallic", &Entry::Silver}};
    for (const auto& scheme : schemes) {
        UseScheme(scheme.Name);
        ASSERT_TRUE(BarOffice11UsesSchemeColors());
        for (int n = 0; n < kBarOffice11EntryCount; ++n)
            EXPECT_EQ(Rgb(E(n)), entries[n].*scheme.Column) << "entry " << n;
    }
}

TEST_F(Office2003PainterTest, BlueToolbarRunsThroughTheTwoStageMiddle)
{
    UseScheme(u"NormalColor");
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 26});
    NewPicture(200, 26);
    Painter()->DrawDockedBarBackground(bar, DC(), clNone, bar->GetBarBrush(), {0, 0, 200, 26}, {0, 0, 200, 26});
    // Rows 1 to 24 carry the gradient (one row less at each side); the middle is A + (B - A) x 41 / 200.
    const COLORREF a = RGB(221, 236, 254), b = RGB(129, 169, 226);
    auto middle = [](int ca, int cb) { return ca - MulDiv(ca - cb, 41, 200); };
    EXPECT_EQ(At(100, 1), a);
    EXPECT_EQ(At(100, 1 + 12), RGB(middle(221, 129), middle(236, 169), middle(254, 226)));
    EXPECT_EQ(At(100, 13), RGB(202, 222, 248));
    EXPECT_EQ(At(100, 24), b);
    EXPECT_EQ(At(0, 24), b);  // the gradient runs across the bar, the same along it
}

TEST_F(Office2003PainterTest, ButtonFacesTakeTheStateGradients)
{
    AddGlyphButton("Open", "Open");
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 26});
    TdxBarItemControl* control = bar->GetItemLinks()->GetShownLink(0)->GetControl();
    const TRect r{0, 0, 24, 22};
    auto face = [&](bool selected, bool pressed, bool down) {
        NewPicture(24, 22);
        TdxBarButtonStates states;
        states.Selected = selected;
        states.Pressed = pressed;
        states.Down = down;
        Painter()->DrawButtonBorder(control, DC(), states, bar->GetBarBrush(), r);
    };
    UseScheme(u"NormalColor");
    face(true, false, false);
    // Hot: entry 22 at the top to entry 23 at the bottom, framed in entry 21.
    EXPECT_EQ(Rgb(GetGradientColorAt(r, 0, E(22), E(23), false)), RGB(255, 244, 204));
    EXPECT_EQ(Rgb(GetGradientColorAt(r, 21, E(22), E(23), false)), RGB(255, 208, 145));
    EXPECT_EQ(At(10, 1), Rgb(GetGradientColorAt(r, 1, E(22), E(23), false)));
    EXPECT_EQ(At(10, 20), Rgb(GetGradientColorAt(r, 20, E(22), E(23), false)));
    EXPECT_EQ(At(0, 5), RGB(0, 0, 128));
    EXPECT_EQ(At(10, 21), RGB(0, 0, 128));
    // Pressed while hot runs the other way: entry 25 to 24.
    face(true, true, false);
    EXPECT_EQ(At(10, 1), Rgb(GetGradientColorAt(r, 1, E(25), E(24), false)));

    // Without visual styles entries 24 and 25 are one colour: a checked button is filled with entry 27.
    UseScheme(nullptr);
    ASSERT_EQ(Rgb(E(24)), Rgb(E(25)));
    face(false, false, true);
    EXPECT_EQ(At(10, 10), Rgb(E(27)));
    EXPECT_EQ(At(10, 1), Rgb(E(27)));
    EXPECT_EQ(At(0, 10), Rgb(E(21)));
}

TEST_F(Office2003PainterTest, DockGradientFollowsTheDockAlignment)
{
    UseScheme(u"NormalColor");
    auto* dock = new TStyledBarControl(Manager);
    dock->SetParent(Form);
    const TRect whole{0, 0, 100, 20};
    struct Case
    {
        TAlign Align;
        COLORREF Left, Right;
    } cases[] = {{alLeft, RGB(158, 190, 245), RGB(158, 190, 245)},
                 {alRight, RGB(195, 218, 249), RGB(195, 218, 249)},
                 {alTop, RGB(158, 190, 245), RGB(195, 218, 249)},
                 {alBottom, RGB(158, 190, 245), RGB(195, 218, 249)}};
    for (const Case& c : cases) {
        dock->SetAlign(c.Align);
        NewPicture(100, 20);
        Painter()->FillDockBackground(dock, DC(), clNone, nullptr, whole, whole);
        EXPECT_EQ(At(0, 10), c.Left) << int(c.Align);
        EXPECT_EQ(At(99, 10), c.Right) << int(c.Align);
        EXPECT_EQ(At(0, 0), At(0, 19)) << "the same down the dock";
    }
    delete dock;
}

// The outline of a docked bordered toolbar: the dock shows at the ends and corners, blended pixels
// round the corners, a dark bottom line.
TEST_F(Office2003PainterTest, ToolbarEndsAndCornerPixels)
{
    UseScheme(u"NormalColor");
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 60, 26});
    NewPicture(60, 26);
    Painter()->DrawBarNonClientArea(bar, DC(), bar->GetBarBrush(), {0, 0, 60, 26});
    const TRect dockRect = Form->GetClientRect();
    auto dock = [&](int x) { return Rgb(GetGradientColorAt(dockRect, x, E(2), E(3), true)); };
    auto half = [](COLORREF a, TColor b) { return Rgb(MixColors(TColor(a), b, 50)); };
    const COLORREF bar1 = At(30, 1), bar2 = At(30, 2);
    // The left margin and the top row are dock, the four outer corners too.
    for (int y : {0, 5, 25})
        EXPECT_EQ(At(0, y), dock(0)) << y;
    EXPECT_EQ(At(1, 12), dock(1));
    EXPECT_EQ(At(59, 0), dock(59));
    EXPECT_EQ(At(59, 25), dock(59));
    EXPECT_EQ(At(2, 1), dock(2));
    // Start corners.
    EXPECT_EQ(At(2, 2), half(dock(2), TColor(bar2)));
    EXPECT_EQ(At(3, 1), half(dock(3), TColor(bar1)));
    EXPECT_EQ(At(3, 23), Rgb(E(11)));
    EXPECT_EQ(At(2, 23), half(dock(2), E(11)));
    EXPECT_EQ(At(3, 24), half(dock(3), E(11)));
    EXPECT_EQ(At(2, 24), dock(2));
    EXPECT_EQ(At(3, 25), dock(3));
    // The bottom line and the far end without mark.
    EXPECT_EQ(At(4, 25), Rgb(E(10)));
    EXPECT_EQ(At(56, 25), Rgb(E(10)));
    EXPECT_EQ(At(58, 2), Rgb(E(11)));
    EXPECT_EQ(At(58, 1), half(dock(58), E(11)));
    EXPECT_EQ(At(59, 1), dock(59));
    EXPECT_EQ(At(58, 24), Rgb(E(10)));
    EXPECT_EQ(At(58, 25), half(dock(58), E(10)));
    // The body is the bar's own gradient: light at the top, dark at the bottom.
    EXPECT_EQ(bar1, RGB(221, 236, 254));
    EXPECT_EQ(At(30, 24), RGB(129, 169, 226));
    // The finger's dots: dark entry 12 over light entry 13, every 4 pixels from (5, 5).
    EXPECT_EQ(At(5, 5), Rgb(E(12)));
    EXPECT_EQ(At(7, 7), Rgb(E(13)));
    EXPECT_EQ(At(5, 9), Rgb(E(12)));
}

TEST_F(Office2003PainterTest, MainMenuBarHasNoOutline)
{
    UseScheme(u"NormalColor");
    class TMainMenuBar : public TStyledBarControl
    {
    public:
        using TStyledBarControl::TStyledBarControl;
        bool IsMainMenu() override { return true; }
    };
    delete Window;
    auto* bar = new TMainMenuBar(Manager);
    Window = bar;
    bar->SetParent(Form);
    bar->SetBounds(0, 0, 60, 26);
    bar->SetDockingStyle(dsTop);
    bar->HandleNeeded();
    NewPicture(60, 26);
    Painter()->DrawBarNonClientArea(bar, DC(), bar->GetBarBrush(), {0, 0, 60, 26});
    const TRect dockRect = Form->GetClientRect();
    for (int x : {0, 3, 30, 59})
        for (int y : {0, 1, 24, 25})
            EXPECT_EQ(At(x, y), Rgb(GetGradientColorAt(dockRect, x, E(2), E(3), true))) << x << "," << y;
}

TEST_F(Office2003PainterTest, DotGripCellsAndTheirStartShift)
{
    ShowStyledBar(dsTop, {0, 0, 60, 26});
    auto* painter = static_cast<TdxBarOffice11Painter*>(Painter());
    const std::vector<std::pair<char, TColor>> keys = {{'D', E(12)}, {'L', E(13)}};
    // A column of 16: cells from the top; of 18: moved down by half of the remainder 2, that is 1.
    NewPicture(3, 16);
    painter->DrawDotGrip(Window, DC(), true, {0, 0, 3, 16});
    std::string column;
    for (int y = 0; y < 5; ++y)
        column += Row(0, 3, y, keys) + "|";
    EXPECT_EQ(column, "DD.|DDL|.LL|...|DD.|");
    NewPicture(3, 18);
    painter->DrawDotGrip(Window, DC(), true, {0, 0, 3, 18});
    EXPECT_EQ(Row(0, 3, 0, keys), "...");
    EXPECT_EQ(Row(0, 3, 1, keys), "DD.");
    // A row (the detach caption of a menu).
    NewPicture(9, 3);
    painter->DrawDotGrip(Window, DC(), false, {0, 0, 9, 3});
    EXPECT_EQ(Row(0, 9, 0, keys), ".DD..DD..");
}

TEST_F(Office2003PainterTest, MarkCustomizeGlyphIsDrawnTwiceOffsetByOne)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 100, 26});
    NewPicture(13, 26);
    // A bordered bar: X = R.Right - 6, Y = R.Bottom - 8.
    Painter()->DrawMark(bar, DC(), {0, 0, 13, 26});
    const std::vector<std::pair<char, TColor>> keys = {{'#', BarOffice11GlyphBlack()}, {'o', BarOffice11GlyphWhite()}};
    std::string rows;
    for (int y = 17; y <= 24; ++y)
        rows += Row(6, 13, y, keys) + "\n";
    EXPECT_EQ(rows, ".......\n"
                    ".#####.\n"
                    "..ooooo\n"
                    ".......\n"
                    ".#####.\n"
                    "..###oo\n"
                    "...#oo.\n"
                    "....o..\n");
}

// A bar that shows fewer links than it could adds two small chevrons to its mark, each in white
// one pixel down and right under black: pointing right on a horizontal bar, down on a vertical
// one, where the customize glyph turns too.
TEST_F(Office2003PainterTest, MarkHiddenItemsChevronsAndTheTurnedGlyph)
{
    for (const char* name : {"One", "Two", "Three"})
        AddButton(name, name);
    const std::vector<std::pair<char, TColor>> keys = {{'D', BarOffice11GlyphBlack()}, {'L', BarOffice11GlyphWhite()}};
    struct Case
    {
        TdxBarDockingStyle Docking;
        TRect Mark;
        int X0, X1, Y0;
        std::vector<std::string> Rows;
    } cases[] = {
        {dsTop, {0, 0, 13, 26}, 6, 13, 3, {"D...D..", ".D...D.", "D.L.D.L", ".L...L."}},
        {dsLeft, {0, 0, 26, 13}, 3, 7, 6, {"D.D.", ".D.L", "..L.", "....", "D.D.", ".D.L", "..L."}},
        {dsLeft, {0, 0, 26, 13}, 17, 25, 7, {".D..D...", ".DL.DD..", ".DL.DDD.", ".DL.DDLL", ".DL.DLL.", "..L..L.."}},
    };
    for (const Case& c : cases) {
        TStyledBarControl* bar = ShowStyledBar(c.Docking, c.Docking == dsTop ? TRect{0, 0, 100, 26} : TRect{0, 0, 26, 100});
        bar->GetItemLinks()->SetRecentLinkCount(1);
        ASSERT_LT(bar->GetItemLinks()->GetShownLinkCount(), bar->GetItemLinks()->GetShowableLinkCount());
        NewPicture(c.Mark.Right, c.Mark.Bottom);
        Painter()->DrawMark(bar, DC(), c.Mark);
        std::vector<std::string> rows;
        for (int y = c.Y0; y < c.Y0 + int(c.Rows.size()); ++y)
            rows.push_back(Row(c.X0, c.X1, y, keys));
        EXPECT_EQ(rows, c.Rows) << int(c.Docking) << " from " << c.X0 << "," << c.Y0;
    }
}

TEST_F(Office2003PainterTest, SeparatorIsADarkAndALightLineShortenedAtTheEnds)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 100, 26});
    NewPicture(6, 20);
    Painter()->DrawBarSeparator(bar, DC(), false, bar->GetBarBrush(), {0, 0, 6, 20});
    const std::vector<std::pair<char, TColor>> keys = {{'d', E(14)}, {'l', E(15)}};
    std::string columns;
    for (int y : {2, 3, 4, 15, 16, 17})
        columns += Row(0, 6, y, keys) + "|";
    EXPECT_EQ(columns, "......|..d...|..dl..|..dl..|...l..|......|");
    NewPicture(20, 6);
    Painter()->DrawBarSeparator(bar, DC(), true, bar->GetBarBrush(), {0, 0, 20, 6});
    EXPECT_EQ(Row(0, 20, 2, keys), "...ddddddddddddd....");
    EXPECT_EQ(Row(0, 20, 3, keys), "....lllllllllllll...");
}

TEST_F(Office2003PainterTest, MenuMetricsAndColours)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 100, 26});
    TdxBarPainter* p = Painter();
    EXPECT_EQ(p->GetSubMenuGlyphColumnWidth(bar), bar->GetTextHeight() + 5);
    TRect r{0, 0, 100, 100};
    p->DeflateSubMenuRect(bar, r);
    EXPECT_EQ(r, (TRect{2, 4, 98, 96}));
    EXPECT_EQ(p->GetFingerIndent(), 3);
    EXPECT_EQ(p->GetGlyphScale(bar, 7), 13);
    TRect border;
    p->GetSingleBorderRect(nullptr, dsTop, border);
    EXPECT_EQ(border, (TRect{2, 2, 2, 2}));
    EXPECT_EQ(p->GetBarBrush(bar), BarOffice11Brush(19));
    EXPECT_EQ(p->GetHotBrush(bar), BarOffice11Brush(20));
    EXPECT_EQ(Rgb(static_cast<TdxBarOffice11Painter*>(p)->GetMenuSeparatorColor()), Rgb(E(14)));
}

// The glyph column of a real menu: text height + 5 wide, a two-stage gradient from entry 0 at its
// left to entry 1 at its right, the same down every row and between them; the menu's own colour
// starts right after it and runs along the top and bottom inside the outline. A checked row keeps
// the column round its frame, a hot row covers it with its own frame and fill.
TEST_F(Office2003PainterTest, MenuGlyphColumn)
{
    UseScheme(u"NormalColor");
    BarHookHandlers().ManagerMessage = nullptr;
    TdxBarPopupMenu* popup = NewRealPopup();
    AddMenuButton(popup, "Plain", "Обычный"_cp);
    TdxBarButton* checked = AddMenuButton(popup, "Checked", "Отмеченный"_cp);
    checked->SetButtonStyle(bsChecked);
    checked->SetDown(true);
    AddMenuButton(popup, "Hot", "Под мышью"_cp);
    AddMenuButton(popup, "Last", "Последний"_cp);
    TdxBarSubMenuControl* menu = OpenRealPopup(popup, 200, 100);
    ASSERT_NE(menu, nullptr);
    TdxBarItemLinks* links = popup->GetItemLinks();
    menu->SetSelectedControl(links->GetLink(2)->GetControl());
    test_driver::PumpUntilIdle();
    auto at = [&](int x, int y) { return test_driver::ReadPixel(menu->ClientToScreen({x, y})); };
    auto rowOf = [&](int index) { return links->GetLink(index)->GetItemRect(); };

    const int width = menu->GetTextHeight() + 5;
    ASSERT_EQ(Painter()->GetSubMenuGlyphColumnWidth(menu), width);
    const TRect plain = rowOf(0), tick = rowOf(1), hot = rowOf(2), last = rowOf(3);
    const int y = (plain.Top + plain.Bottom) / 2;
    auto middle = [](int a, int b) { return a - MulDiv(a - b, 41, 200); };
    EXPECT_EQ(at(0, y), RGB(221, 236, 254));
    EXPECT_EQ(at(width / 2, y), RGB(middle(221, 129), middle(236, 169), middle(254, 226)));
    EXPECT_EQ(at(width - 1, y), RGB(129, 169, 226));
    EXPECT_EQ(at(width, y), Rgb(E(19)));
    // Straight down from the first row's top to the last row's bottom; the menu's colour above
    // and below.
    const int lastY = last.Bottom - 1;
    for (int x : {1, width / 2, width - 1}) {
        EXPECT_EQ(at(x, plain.Top), at(x, y)) << x;
        EXPECT_EQ(at(x, tick.Top), at(x, y)) << "the checked row's ring, " << x;
        EXPECT_EQ(at(x, lastY), at(x, y)) << x;
        EXPECT_EQ(at(x, plain.Top - 1), Rgb(E(19))) << x;
        EXPECT_EQ(at(x, last.Bottom), Rgb(E(19))) << x;
    }
    // The checked row: its frame sits inside the column, one pixel in from the row, and ends on
    // the column's last pixel.
    const int tickY = (tick.Top + tick.Bottom) / 2;
    EXPECT_EQ(at(tick.Left, tickY), at(tick.Left, y)) << "the ring shows the column";
    EXPECT_EQ(at(tick.Left + 1, tickY), Rgb(E(18)));
    EXPECT_EQ(at(width - 1, tickY), Rgb(E(18)));
    EXPECT_EQ(at(width, tickY), Rgb(E(19)));
    EXPECT_EQ(at(tick.Left + 2, tick.Top + 2), Rgb(E(27)));
    // The hot row: the selection frame from the row's left edge, the hot fill over the column.
    const int hotY = (hot.Top + hot.Bottom) / 2;
    EXPECT_EQ(at(hot.Left - 1, hotY), at(hot.Left - 1, y)) << "left of the row the column goes on";
    EXPECT_EQ(at(hot.Left, hotY), Rgb(E(21)));
    for (int x : {hot.Left + 1, width / 2, width - 1, width + 1})
        EXPECT_EQ(at(x, hotY), Rgb(E(20))) << x;
    EXPECT_EQ(at(width / 2, hot.Top), Rgb(E(21)));
    EXPECT_EQ(at(width / 2, hot.Top - 1), at(width / 2, y)) << "the column resumes above";
    EXPECT_EQ(at(width / 2, hot.Bottom), at(width / 2, y)) << "and below";
    menu->Close();
    test_driver::PumpUntilIdle();
}

// The expand button of a shortened menu: its chevrons lie centred on the menu's own colour, the
// glyph's background left out.
TEST_F(Office2003PainterTest, ExpandButtonChevronsOnTheMenuColour)
{
    BarHookHandlers().ManagerMessage = nullptr;
    TdxBarPopupMenu* popup = NewRealPopup();
    for (const char* name : {"Cut", "Copy", "Special"})
        AddMenuButton(popup, name, name);
    popup->GetItemLinks()->GetLink(2)->SetMostRecentlyUsed(false);
    for (const char16_t* scheme : {static_cast<const char16_t*>(nullptr), u"NormalColor"}) {
        UseScheme(scheme);
        TdxBarSubMenuControl* menu = OpenRealPopup(popup, 200, 100);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsMarkVisible());
        TRect button;
        menu->GetSizingRect(button);
        int left = button.Right, right = button.Left - 1, top = button.Bottom, bottom = button.Top - 1, marks = 0, keyed = 0;
        for (int y = button.Top; y < button.Bottom; ++y)
            for (int x = button.Left; x < button.Right; ++x) {
                const COLORREF c = test_driver::ReadPixel(menu->ClientToScreen({x, y}));
                keyed += c == Rgb(clFuchsia) ? 1 : 0;
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    ++marks;
                }
            }
        EXPECT_EQ(keyed, 0) << "the glyph's background shows";
        EXPECT_GE(marks, 12) << "two dark chevrons";
        EXPECT_LE(std::abs((top + bottom + 1) - (button.Top + button.Bottom)), 1) << "centred " << top << "-" << bottom << " in " << button.Top << "-" << button.Bottom;
        EXPECT_LE(std::abs((left + right + 1) - (button.Left + button.Right)), 1) << "centred";
        menu->Close();
        test_driver::PumpUntilIdle();
    }
}

// The reference sheet of the look, in the classic and the blue scheme.
TEST_F(Office2003PainterTest, ContactSheets)
{
    DrawSheet("bars_office2003_sheet");
    UseScheme(u"NormalColor");
    DrawSheet("bars_office2003_blue_sheet");
    EXPECT_EQ(Rgb(E(0)), RGB(221, 236, 254));
}

// A bar's gradient copied from the kept strip leaves every byte of the target as filling it band by
// band does: both directions, lengths across the bar of two pixels and more, spans along it longer
// than the strip, under no clip, a rectangle and a region with a hole, the strip made again when
// the length or colours change and taken up again when they come back.
TEST_F(Office2003PainterTest, TheBarGradientFromItsStripIsTheBandedFill)
{
    struct Case
    {
        bool Vertical;
        TRect Area;
        TColor Color1, Color2;
    } cases[] = {
        {false, {3, 1, 300, 27}, TColor(0xFEECDD), TColor(0xE2A981)},
        {false, {0, 0, 600, 27}, TColor(0xFEECDD), TColor(0xE2A981)},
        {false, {5, 2, 40, 4}, TColor(0x102030), TColor(0xF0E0D0)},
        {false, {5, 2, 40, 3}, TColor(0x102030), TColor(0xF0E0D0)},
        {true, {2, 4, 28, 500}, TColor(0xFEECDD), TColor(0xE2A981)},
        {false, {3, 1, 300, 27}, TColor(0xFEECDD), TColor(0xE2A981)},
        {false, {3, 1, 300, 27}, TColor(0x00FF00), TColor(0x0000FF)},
    };
    constexpr int kWidth = 640, kHeight = 520;
    HDC screen = GetDC(nullptr);
    auto draw = [&](const Case& c, int clip, bool fromStrip) {
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        HGDIOBJ previous = SelectObject(dc, bitmap);
        // A target the strip is copied to, not one it falls back to filling.
        BITMAP format{};
        EXPECT_TRUE(GetObject(bitmap, sizeof(format), &format) != 0 && format.bmBitsPixel == 32);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
        const TRect all{0, 0, kWidth, kHeight};
        FillRectSolid(dc, all, TColor(0x123456));
        if (clip == 1) {
            IntersectClipRect(dc, 20, 0, 250, 400);
        } else if (clip == 2) {
            IntersectClipRect(dc, 1, 1, 450, 450);
            ExcludeClipRect(dc, 30, 2, 70, 20);
        }
        if (fromStrip)
            FillBarOffice11TwoStageGradient(dc, c.Area, c.Color1, c.Color2, c.Vertical);
        else
            FillTwoStageGradientRect(dc, c.Area, c.Color1, c.Color2, c.Vertical);
        SelectObject(dc, previous);
        DeleteDC(dc);
        std::vector<unsigned char> bits(std::size_t(kWidth) * kHeight * 4);
        EXPECT_EQ(GetBitmapBits(bitmap, LONG(bits.size()), bits.data()), LONG(bits.size()));
        DeleteObject(bitmap);
        return bits;
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (int clip = 0; clip < 3; ++clip) {
            SCOPED_TRACE(testing::Message() << "case " << i << ", clip " << clip);
            ASSERT_EQ(draw(cases[i], clip, true), draw(cases[i], clip, false));
        }
    }
    ReleaseDC(nullptr, screen);
}
