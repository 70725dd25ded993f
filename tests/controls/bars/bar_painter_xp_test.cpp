#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_painter_xp.h"
#include "controls/foundation/visual_styles.h"
#include "platform/rtl/hresult.h"
#include "tests/controls/bars/bar_painter_sheet_support.h"
#include "tests/controls/foundation/fake_theme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{
// One theme call as the fake library saw it: the class of the handle, what was asked, the part,
// the state and the rectangle (when there is one).
struct ThemeCall
{
    std::string Class, What;
    int Part = 0, State = 0;
    TRect R{};
    bool operator==(const ThemeCall& o) const
    {
        return Class == o.Class && What == o.What && Part == o.Part && State == o.State && R == o.R;
    }
};

std::ostream& operator<<(std::ostream& out, const ThemeCall& c)
{
    return out << c.Class << " " << c.What << " " << c.Part << "/" << c.State << " (" << c.R.Left << "," << c.R.Top
               << "," << c.R.Right << "," << c.R.Bottom << ")";
}

// A theme library that records every call and answers sizes and margins from small tables.
struct RecordingTheme
{
    static inline std::vector<ThemeCall> Calls;
    static inline std::map<std::intptr_t, std::string> Classes;
    static inline std::intptr_t Next = 100;

    static void Install()
    {
        Calls.clear();
        Classes.clear();
        FakeTheme::Reset(u"NormalColor");
        ThemeTable t = FakeTheme::Table();
        t.OpenThemeData = &Open;
        t.DrawThemeBackground = &Draw;
        t.GetThemePartSize = &Size;
        t.GetThemeBackgroundContentRect = &Content;
        t.GetThemeColor = &Color;
        t.IsThemeBackgroundPartiallyTransparent = &Transparent;
        FinalizeVisualStyles();
        InstallThemeTable(t);
        InitializeVisualStyles();
    }
    // The calls of one kind since the last clear.
    static std::vector<ThemeCall> Of(const std::string& what)
    {
        std::vector<ThemeCall> calls;
        for (const ThemeCall& c : Calls)
            if (c.What == what)
                calls.push_back(c);
        return calls;
    }

private:
    static std::string ClassOf(HTHEME theme) { return Classes[reinterpret_cast<std::intptr_t>(theme)]; }
    static HTHEME Open(HWND, const WideChar* classList)
    {
        std::string name;
        for (const WideChar* p = classList; *p != 0; ++p)
            name += char(*p);
        Classes[Next] = name;
        return reinterpret_cast<HTHEME>(Next++);
    }
    static HRESULT Draw(HTHEME theme, HDC, int part, int state, const TRect* r, const TRect*)
    {
        Calls.push_back({ClassOf(theme), "draw", part, state, *r});
        return S_OK;
    }
    static HRESULT Size(HTHEME theme, HDC, int part, int state, const TRect*, THEMESIZE kind, TSize* size)
    {
        const std::string cls = ClassOf(theme);
        Calls.push_back({cls, kind == TS_MIN ? "min size" : "size", part, state, {}});
        // Sizes a theme of the era answers.
        static const std::map<std::string, TSize> kSizes = {
            {"ToolBar5", {6, 6}}, {"ToolBar6", {6, 6}}, {"Window19", {13, 13}}, {"ComboBox1", {17, 21}},
            {"Rebar1", {5, 20}}, {"Progress3", {8, 13}}, {"Status3", {12, 13}}, {"ScrollBar10", {15, 15}}};
        const auto it = kSizes.find(cls + std::to_string(part));
        *size = it != kSizes.end() ? it->second : TSize{};
        return S_OK;
    }
    static HRESULT Content(HTHEME theme, HDC, int part, int state, const TRect* bounds, TRect* content)
    {
        const std::string cls = ClassOf(theme);
        Calls.push_back({cls, "content", part, state, *bounds});
        // Margins left, top, right, bottom.
        static const std::map<std::string, TRect> kMargins = {
            {"ToolBar3", {0, 3, 0, 4}}, {"Edit1", {2, 2, 2, 2}}, {"Progress1", {3, 3, 3, 3}}, {"Progress2", {3, 3, 3, 3}}};
        const auto it = kMargins.find(cls + std::to_string(part));
        const TRect m = it != kMargins.end() ? it->second : TRect{};
        *content = {bounds->Left + m.Left, bounds->Top + m.Top, bounds->Right - m.Right, bounds->Bottom - m.Bottom};
        return S_OK;
    }
    static HRESULT Color(HTHEME theme, int part, int state, int property, COLORREF*)
    {
        Calls.push_back({ClassOf(theme), "color " + std::to_string(property), part, state, {}});
        return E_FAIL;
    }
    static BOOL Transparent(HTHEME theme, int part, int state)
    {
        Calls.push_back({ClassOf(theme), "transparent", part, state, {}});
        return FALSE;
    }
};

class XPPainterTest : public StyledPainterTest
{
protected:
    void SetUp() override
    {
        RecordingTheme::Install();
        StyledPainterTest::SetUp();
        UseStyle(bmsXP);
    }
    void TearDown() override
    {
        FakeTheme::Remove();
        StyledPainterTest::TearDown();
    }
    TdxBarXPPainter* XP() { return dynamic_cast<TdxBarXPPainter*>(Painter()); }
    TdxBarItemControl* FirstControl()
    {
        if (Window == nullptr) {
            AddGlyphButton("B0", "Кнопка"_cp.c_str());
            ShowStyledBar(dsTop, {0, 0, 200, 28});
        }
        return Window->GetItemLinks()->GetShownLink(0)->GetControl();
    }
    static std::vector<ThemeCall> Draws() { return RecordingTheme::Of("draw"); }
    static void Clear() { RecordingTheme::Calls.clear(); }
};
} // namespace

TEST_F(XPPainterTest, ChosenForTheThemedStyleWhileStylesAreOn)
{
    ASSERT_NE(XP(), nullptr);
    FakeTheme::Remove();
    Manager->SetStyle(bmsStandard);
    Manager->SetStyle(bmsXP);
    EXPECT_EQ(Manager->GetPainter()->ClassType(), ClassOf<TdxBarEnhancedPainter>()) << "without styles, the default look";
}

// The metrics are read from the theme, once for each painter made, in their order.
TEST_F(XPPainterTest, ThemeMetricsReadInOrder)
{
    Clear();
    TdxBarXPPainter painter;
    const std::vector<ThemeCall> want = {
        {"ToolBar", "min size", 5, 1, {}},   {"Window", "size", 19, 1, {}},
        {"ToolBar", "content", 3, 1, {0, 0, 100, 100}}, {"ComboBox", "size", 1, 1, {}},
        {"Edit", "content", 1, 1, {0, 0, 100, 100}},    {"Rebar", "size", 1, 1, {}},
        {"Progress", "content", 1, 0, {0, 0, 100, 100}}, {"Progress", "size", 3, 0, {}},
        {"ToolBar", "size", 6, 1, {}},       {"Status", "size", 3, 0, {}}};
    std::vector<ThemeCall> got = RecordingTheme::Calls;
    // The progress chunk's size and the bar's margins may come in either order.
    std::sort(got.begin() + 6, got.begin() + 8, [](const ThemeCall& a, const ThemeCall& b) { return a.What < b.What; });
    EXPECT_EQ(got, want);
    struct Case
    {
        const char* Name;
        int Got, Want;
    } cases[] = {
        {"separator size", painter.GetBarSeparatorSize(), 6},
        {"separator offset", painter.GetBarSeparatorOffset(), 2},
        {"button height indent", painter.GetButtonHeightIndent(), 7},
        {"button width indent", painter.GetButtonWidthIndent(), 7},
        {"glyph scale is the combo button width", painter.GetGlyphScale(nullptr, 99), 17},
        {"finger offset", painter.GetFingerOffset(), 5},
        {"finger width", painter.GetFingerWidth(), 7},
        {"progress minimum height", painter.GetProgressBarMinHeight(), 13 + 3 + 3},
        {"menu separator", painter.GetSubMenuSeparatorSize(), 6},
        {"separator line", painter.GetSeparatorLineSize(), 6},
        {"drop-down strip: the close button's height + 4 beats the size box's + 3", painter.GetDropDownNCHeight(), 18},
        {"pressed glyph shift", painter.GetPressedGlyphShift(), 1},
        {"ellipsis offset", painter.GetEllipsisDotsOffset(3), 6},
        {"arrow width", painter.GetButtonArrowWidth(Manager), TdxBarPainter().GetButtonArrowWidth(Manager) + 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Want) << c.Name;
    TRect edit;
    painter.GetEditBorderRect(edit);
    EXPECT_EQ(edit, (TRect{2, 2, 2, 2}));
    TSize caption, status;
    painter.GetCaptionButtonSizeXY(caption);
    painter.GetScrollArrowSize(Manager, status);
    EXPECT_EQ(caption, (TSize{13, 13}));
    EXPECT_EQ(status, (TSize{12, 13}));
}

// A toolbar button is the ToolBar theme's button (or split button) in the state of the item.
TEST_F(XPPainterTest, ButtonFacesByState)
{
    TdxBarItemControl* control = FirstControl();
    NewPicture(40, 40);
    const TRect r{2, 2, 25, 24};
    struct Case
    {
        const char* Name;
        TdxBarButtonStates States;
        bool Enabled;
        int Part, State;
    } cases[] = {
        {"normal", {}, true, 1, 1},
        {"hot", {.Selected = true}, true, 1, 2},
        {"pressed", {.Selected = true, .Pressed = true}, true, 1, 3},
        {"checked", {.Down = true}, true, 1, 5},
        {"dropped down", {.DroppedDown = true}, true, 1, 5},
        {"split button part", {.Selected = true, .ArrowPart = true}, true, 3, 2},
        {"split and dropped down", {.DroppedDown = true, .ArrowPart = true}, true, 3, 1},
        {"disabled", {.Selected = true, .Down = true}, false, 1, 4},
    };
    for (const Case& c : cases) {
        control->GetItem()->SetEnabled(c.Enabled);
        Clear();
        Painter()->DrawButtonBorder(control, DC(), c.States, Window->GetBarBrush(), r);
        EXPECT_EQ(Draws(), (std::vector<ThemeCall>{{"ToolBar", "draw", c.Part, c.State, r}})) << c.Name;
    }
}

// A progress bar: the bar part always; the chunk only over the part of the range the position
// covers, with the position held to the range and an empty range showing no chunk at all.
TEST_F(XPPainterTest, ProgressBarChunkFollowsTheClampedPosition)
{
    TdxBarItemControl* control = FirstControl();
    NewPicture(140, 30);
    TcxCanvas canvas(Picture.GetCanvas());
    TdxBarProgressControlDrawParams p(control);
    p.Canvas = &canvas;
    const TRect r{0, 0, 106, 20};  // content 3..103: 100 pixels
    struct Case
    {
        int Min, Max, Position;
        int ChunkRight;  // 0: no chunk
    } cases[] = {
        {0, 100, 40, 43}, {0, 100, 100, 103}, {0, 100, 150, 103}, {0, 100, -5, 0}, {0, 100, 0, 0},
        {20, 20, 20, 0},  {50, 10, 30, 0},    {10, 60, 35, 53},
    };
    for (const Case& c : cases) {
        p.Min = c.Min;
        p.Max = c.Max;
        p.Position = c.Position;
        Clear();
        Painter()->DrawProgressBar(&p, r, clNavy);
        std::vector<ThemeCall> want = {{"Progress", "draw", 1, 0, r}};
        if (c.ChunkRight != 0)
            want.push_back({"Progress", "draw", 3, 0, {3, 3, c.ChunkRight, 17}});
        EXPECT_EQ(Draws(), want) << c.Min << ".." << c.Max << " at " << c.Position;
    }
    // Smooth: the covered part is filled with the colour instead of chunks.
    p.Min = 0;
    p.Max = 100;
    p.Position = 50;
    p.Smooth = true;
    NewPicture(140, 30, clWhite);
    Clear();
    Painter()->DrawProgressBar(&p, r, clNavy);
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_EQ(At(10, 10), Rgb(clNavy));
    EXPECT_EQ(At(52, 10), Rgb(clNavy));
    EXPECT_EQ(At(53, 10), Rgb(clWhite));
}

// An edit on a toolbar shows no theme frame until it is hot; in a menu it always does.
TEST_F(XPPainterTest, EditFrameOnlyWhenHotOrInAMenu)
{
    TdxBarItemControl* control = FirstControl();
    NewPicture(120, 30);
    TcxCanvas canvas(Picture.GetCanvas());
    TdxBarEditLikeControlDrawParams p(control);
    p.Canvas = &canvas;
    struct Case
    {
        const char* Name;
        int Orientation;
        bool Selected, Enabled;
        int State;  // 0: no frame drawn
    } cases[] = {
        {"toolbar", kBarOrientationHorizontal, false, true, 0},
        {"toolbar hot", kBarOrientationHorizontal, true, true, 1},
        {"toolbar disabled", kBarOrientationHorizontal, false, false, 4},
        {"menu", kBarOrientationMenu, false, true, 1},
    };
    for (const Case& c : cases) {
        p.Orientation = c.Orientation;
        p.Selected = c.Selected;
        p.Enabled = c.Enabled;
        TRect r{0, 0, 100, 22};
        Clear();
        Painter()->DrawEditBorder(&p, r);
        EXPECT_EQ(r, (TRect{2, 2, 98, 20})) << c.Name << ": the edit box inside the theme's margins";
        std::vector<ThemeCall> want;
        if (c.State != 0)
            want.push_back({"Edit", "draw", 1, c.State, {0, 0, 100, 22}});
        EXPECT_EQ(Draws(), want) << c.Name;
    }
}

// MDI buttons: disabled, pushed only while the mouse is over the pressed button, hot, normal.
TEST_F(XPPainterTest, MDIAndCloseButtonStates)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 28});
    NewPicture(40, 40);
    const TRect r{2, 2, 18, 16};
    struct Case
    {
        int Kind;
        bool Hot, Pressed;
        int Part, State;
    } cases[] = {{0, false, false, 16, 1}, {1, true, false, 22, 2}, {2, true, true, 20, 3}, {2, false, true, 20, 1}};
    for (const Case& c : cases) {
        Clear();
        Painter()->DrawMDIButton(bar, c.Kind, r, DC(), c.Hot, c.Pressed);
        EXPECT_EQ(Draws(), (std::vector<ThemeCall>{{"Window", "draw", c.Part, c.State, r}})) << c.Kind;
    }
}

TEST_F(XPPainterTest, SeparatorsAndMenuLines)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 28});
    NewPicture(40, 40);
    Clear();
    Painter()->DrawBarSeparator(bar, DC(), false, bar->GetBarBrush(), {2, 2, 8, 24});
    Painter()->DrawBarSeparator(bar, DC(), true, bar->GetBarBrush(), {2, 2, 24, 8});
    TcxCanvas canvas(Picture.GetCanvas());
    Painter()->DrawMenuSeparatorLine(&canvas, {0, 30, 40, 36});
    const std::vector<ThemeCall> want = {{"ToolBar", "draw", 5, 1, {2, 2, 8, 24}},
                                         {"ToolBar", "draw", 6, 1, {2, 2, 24, 8}},
                                         {"ToolBar", "draw", 6, 1, {0, 30, 40, 36}}};
    EXPECT_EQ(Draws(), want);
    TRect s;
    Painter()->CalcSubMenuSeparatorRect(bar, nullptr, s, {4, 50, 90, 70});
    EXPECT_EQ(s, (TRect{4, 50 - bar->GetSeparatorSize(), 90, 50})) << "directly above the item";
}

// The Office 2003 look takes the size grip, the status bar's face and push buttons from the
// themed look while styles are on, and draws its own otherwise.
TEST_F(XPPainterTest, Office2003DelegatesToTheThemedLook)
{
    UseStyle(bmsOffice11);
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 28});
    NewPicture(60, 40);
    Clear();
    Painter()->DrawResizeGrip(bar, DC(), bar->GetBarBrush(), {2, 2, 18, 18});
    Painter()->DrawPushButton(DC(), true, "Да"_cp, {20, 2, 58, 24});
    const std::vector<ThemeCall> want = {{"Status", "draw", 3, 0, {2, 2, 18, 18}},
                                         {"ToolBar", "draw", 1, 3, {20, 2, 58, 24}}};
    EXPECT_EQ(Draws(), want);
    TSize grip;
    Painter()->GetScrollArrowSize(Manager, grip);
    EXPECT_EQ(grip, (TSize{12, 13}));
}

// The rows of a dock site get a light line at their top and a dark one at their bottom, except at
// the site's outer edges; a row of borderless toolbars gets neither.
TEST_F(XPPainterTest, DockRowEdges)
{
    TdxBar* first = NewBar("First");
    TdxBar* second = NewBar("Second");
    int row = 0;
    for (TdxBar* bar : {first, second}) {
        bar->GetItemLinks()->AddItem(NewItem<TdxBarButton>(bar == first ? "One" : "Two", "Кнопка"_cp.c_str()));
        bar->SetDockingStyle(dsTop);
        bar->SetRow(row++);
        bar->SetVisible(true);
    }
    test_driver::PumpUntilIdle();
    TdxDockControl* site = Manager->FindDockSite(dsTop);
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(site->GetRows()->RowCount(), 2);
    TRect r0, r1;
    site->GetRowRect(0, r0);
    site->GetRowRect(1, r1);
    const TRect whole{0, 0, site->GetWidth(), site->GetHeight()};
    auto paint = [&] {
        NewPicture(whole.Right, whole.Bottom);
        Clear();
        Painter()->FillDockBackground(site, DC(), clNone, GetSysColorBrush(COLOR_BTNFACE), whole, whole);
    };
    paint();
    EXPECT_EQ(Draws(), (std::vector<ThemeCall>{{"Rebar", "draw", 0, 1, whole}}));
    const int x = whole.Right / 2;
    EXPECT_EQ(At(x, r0.Top), Rgb(clFuchsia)) << "no light line at the site's top";
    EXPECT_EQ(At(x, r0.Bottom - 1), Rgb(clBtnShadow));
    EXPECT_EQ(At(x, r1.Top), Rgb(clBtnHighlight));
    EXPECT_EQ(At(x, r1.Bottom - 1), Rgb(clFuchsia)) << "no dark line at the last row of a top site";

    second->FBorderStyle = bbsNone;
    paint();
    EXPECT_EQ(At(x, r0.Bottom - 1), Rgb(clBtnShadow));
    EXPECT_EQ(At(x, r1.Top), Rgb(clFuchsia)) << "a row of borderless toolbars keeps the rebar's face";
}

// How far the glyph moves right and down, as the base placement adds the two shifts: one pixel when
// pressed or checked, and still one, not two, when a checked button is pressed.
TEST_F(XPPainterTest, APressedCheckedGlyphMovesOnePixel)
{
    TdxBarItemControl* control = FirstControl();
    struct Case
    {
        const char* Name;
        bool Pressed, Down;
        int Shift;
    } cases[] = {{"normal", false, false, 0}, {"pressed", true, false, 1}, {"checked", false, true, 1},
                 {"pressed and checked", true, true, 1}};
    for (const Case& c : cases) {
        const int shift = (c.Pressed ? Painter()->GetPressedGlyphShift() : 0) +
                          (c.Down ? Painter()->GetDownGlyphShift(control, c.Pressed) : 0);
        EXPECT_EQ(shift, c.Shift) << c.Name;
    }
}

// The drop-down window's grip strip: its close button is pushed while hot and held down, hot when
// either, normal otherwise; a frame without the strip draws no button at all.
TEST_F(XPPainterTest, DropDownCloseButtonStates)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 28});
    NewPicture(220, 40);
    struct Case
    {
        bool Grip, Hot, Down;
        int State;
    } cases[] = {{true, false, false, 1}, {true, true, false, 2}, {true, false, true, 2}, {true, true, true, 3},
                 {false, true, true, 0}};
    for (const Case& c : cases) {
        Clear();
        TRect grip, close;
        Painter()->DrawDropDownWindowFrame(DC(), bar->Handle(), c.Grip, 0, grip, close, c.Hot, c.Down);
        EXPECT_EQ(IsRectEmpty(close), !c.Grip);
        std::vector<int> states;
        for (const ThemeCall& call : Draws())
            if (call.Class == "Window" && call.Part == 19)  // the small close button
                states.push_back(call.State);
        EXPECT_EQ(states, c.State == 0 ? std::vector<int>{} : std::vector<int>{c.State})
            << c.Hot << c.Down << c.Grip;
    }
}
