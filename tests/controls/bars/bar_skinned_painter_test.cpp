/*
 * Checks a skinned bar painter against a recording skin that logs the parts, states, rectangles
 * and colours asked of it. The fixture owns the skin, the painter and a picture. A test shows a
 * bar, gives it the painter, fills or adjusts draw parameters, draws, and then compares the log or
 * the picture's pixels with worked-out values. The log keeps growing until it is cleared, so a
 * test that draws more than once clears it before each draw it wants to judge alone. State rules
 * are tested apart from drawing, on parameter objects built without a control.
 */
#include "controls/bars/bar_hint_window.h"
#include "controls/bars/bar_painter_skinned.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_hint_window.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/gdi/text_measure.h"
#include "tests/controls/bars/bar_painter_sheet_support.h"
#include "tests/controls/bars/recording_skin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace
{
using Record = TRecordingSkin::Record;

// A toolbar window and a menu window drawn through the skinned painter over the recording skin.
class SkinnedPainterTest : public StyledPainterTest
{
protected:
    // The bar gets the address of the fixture's own painter, which is a member and so still exists
    // while TearDown runs. Tests that use a painter of their own on the stack cannot rely on this
    // and must detach it themselves.
    TStyledBarControl* SkinnedBar(TdxBarDockingStyle docking = dsTop, TRect bounds = {0, 0, 300, 30})
    {
        TStyledBarControl* bar = ShowStyledBar(docking, bounds);
        bar->SetOwnPainter(&Painter);
        return bar;
    }
    // Draw parameters of the control of a button on the bar, as a toolbar would fill them.
    TdxBarButtonLikeControlDrawParams* ParamsOf(TdxBarButton* button)
    {
        // The returned object belongs to the control, not to the caller. Tests let the control
        // fill it, then overwrite the fields their case depends on and hand it to the painter. The
        // loops call this again for each case, so the calculation runs before the overrides and
        // does not undo them.
        TdxBarItemControl* control = ControlOf(button);
        control->CalcDrawParams(true);
        auto* p = dynamic_cast<TdxBarButtonLikeControlDrawParams*>(control->GetDrawParams());
        p->Canvas = &Canvas();
        return p;
    }
    TcxCanvas& Canvas()
    {
        // Made at first use because it wraps the canvas of the picture, which SetUp creates only
        // after the fixture's members have been constructed. Later calls return the same object,
        // so all draw parameters of one test share one canvas.
        if (FCanvas == nullptr)
            FCanvas = std::make_unique<TcxCanvas>(Picture.GetCanvas());
        return *FCanvas;
    }
    // The records of the parts with one of the ids, in drawing order.
    std::vector<std::tuple<int, int, TRect>> PartsAmong(std::initializer_list<int> ids)
    {
        // Leaving out the ids that were not asked for lets a test state the exact list it cares
        // about without listing glyphs or backgrounds drawn in the same call. The order of the log
        // is kept, so comparing the result also checks which part is painted over which.
        std::vector<std::tuple<int, int, TRect>> out;
        for (const Record& r : Skin.PartsDrawn())
            for (int id : ids)
                if (r.Id == id)
                    out.emplace_back(r.Id, r.State, r.Rect);
        return out;
    }
    void SetUp() override
    {
        // The base class is set up first, then the style is chosen and the picture made, so a bar
        // shown by a test already finds both.
        StyledPainterTest::SetUp();
        UseStyle(bmsOffice11);
        NewPicture(400, 300);
    }
    void TearDown() override
    {
        // The canvas refers to the picture's canvas, so it is released before the base class takes
        // its own things down.
        FCanvas.reset();
        StyledPainterTest::TearDown();
    }
    // The order of these members matters: the painter is initialised with the address of the skin,
    // so the skin is declared first. Destruction runs in reverse, which ends the painter before
    // the skin it points to.
    TRecordingSkin Skin;
    TdxBarSkinnedPainter Painter{&Skin};
    std::unique_ptr<TcxCanvas> FCanvas;
};

TEST_F(SkinnedPainterTest, SkinObjectWithoutTheInterfaceLeavesPartsUndrawn)
{
    // This object is a skin by type but does not offer the drawing interface, so GetSkin yields
    // nothing. Both sampled pixels lie inside the areas drawn below: (5, 5) in all three of them,
    // (15, 15) likewise. Either one would change if any call fell back to painting something.
    TPlainSkinObject plain;
    TdxBarSkinnedPainter painter(&plain);
    EXPECT_FALSE(painter.GetSkin());
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 26});
    bar->SetOwnPainter(&painter);
    const COLORREF before = At(5, 5);
    painter.DrawDockedBarBackground(bar, DC(), clNone, nullptr, {0, 0, 200, 26}, {0, 0, 200, 26});
    painter.DrawMark(bar, DC(), {0, 0, 20, 20});
    painter.DrawExpandArrows(bar, DC(), false, {0, 0, 20, 20});
    EXPECT_EQ(At(5, 5), before);
    EXPECT_EQ(At(15, 15), before);
    // The metrics fall back to the Office 2003 look's.
    TRect border, office;
    painter.GetBarBorderRect(Bar, bar, true, border, false);
    TdxBarOffice11Painter().GetBarBorderRect(Bar, bar, true, office, false);
    EXPECT_EQ(border, office);
    // The painter is a local object and ends with this function, so the bar must let go of it
    // here.
    bar->SetOwnPainter(nullptr);
}

TEST_F(SkinnedPainterTest, SkinIsAskedAtEveryUse)
{
    // The same call is made twice with only the skin's borders changed in between. A painter that
    // remembered the first answer would return {3, 18, 3, 3} again instead of {5, 22, 5, 6}. The
    // second painter shows that the skin is held per painter: its mark reaches only its own log.
    TStyledBarControl* bar = SkinnedBar();
    TRect border;
    Painter.GetBarBorderRect(Bar, bar, false, border, false);
    EXPECT_EQ(border, (TRect{3, 18, 3, 3}));
    Skin.Borders = {5, 22, 5, 6};
    Painter.GetBarBorderRect(Bar, bar, false, border, false);
    EXPECT_EQ(border, (TRect{5, 22, 5, 6}));
    Skin.Offset = 7;
    EXPECT_EQ(Painter.GetStyleMetric(), 7);
    TRecordingSkin other;
    TdxBarSkinnedPainter second(&other);
    second.DrawMark(bar, DC(), {0, 0, 10, 10});
    EXPECT_TRUE(other.Drew(skin_part::kMark));
    EXPECT_FALSE(Skin.Drew(skin_part::kMark));
}

// The face state of each part of a button from its draw parameters.
TEST_F(SkinnedPainterTest, ButtonFaceStatesFollowTheRules)
{
    // Read from the rows, the states are 0 plain, 1 disabled, 2 hot, 3 selected, 4 pressed, 5
    // dropped down, 6 down, 7 down while hot or keyboard selected, and 8 selected but disabled.
    // Part 0 is the main face and part 1 the arrow of a split button; part 2 gives 0 even when
    // pressed, down and dropped.
    struct Case
    {
        const char* What;
        bool Customizing, Pressed, Down, DroppedDown, Split, KeyboardSelected, Selected, Enabled;
        int HotPart, Part, Expected;
    };
    // The rows also fix which condition wins. Customizing comes first: pressed, down and dropped
    // together give 6 there, not 4. Otherwise pressed beats down, and down beats hot on the main
    // part, giving 7. On the arrow part hot beats down, giving 2. Keyboard selection turns a whole
    // down button to 7 but leaves the main part of a split one at 6.
    const Case cases[] = {
        {"customizing, down", true, true, true, true, false, false, false, true, 0, 0, 6},
        {"customizing, dropped", true, false, false, true, false, false, false, true, 0, 1, 5},
        {"customizing, plain", true, false, false, false, false, false, true, true, 0, 0, 0},
        {"pressed", false, true, true, false, false, false, true, true, 0, 0, 4},
        {"down, hot main", false, false, true, false, false, false, true, true, 0, 0, 7},
        {"down, keyboard", false, false, true, false, false, true, true, true, kHotPartNone, 0, 7},
        {"down, keyboard, split", false, false, true, false, true, true, true, true, kHotPartNone, 0, 6},
        {"down, not hot", false, false, true, false, false, false, false, true, kHotPartNone, 0, 6},
        {"down, arrow hot", false, false, true, false, true, false, true, true, 1, 0, 6},
        {"dropped, split main", false, false, false, true, true, false, true, true, kHotPartNone, 0, 3},
        {"dropped, plain", false, false, false, true, false, false, true, true, kHotPartNone, 0, 5},
        {"hot", false, false, false, false, false, false, true, true, 0, 0, 2},
        {"keyboard selected", false, false, false, false, false, true, true, true, kHotPartNone, 0, 3},
        {"selected, disabled", false, false, false, false, false, true, true, false, kHotPartNone, 0, 8},
        {"disabled", false, false, false, false, false, false, false, false, kHotPartNone, 0, 1},
        {"normal", false, false, false, false, false, false, false, true, kHotPartNone, 0, 0},
        {"arrow dropped", false, false, false, true, true, false, true, true, 1, 1, 5},
        {"arrow, down, idle", false, false, true, false, true, false, false, true, kHotPartNone, 1, 6},
        {"arrow, down, hot", false, false, true, false, true, false, true, true, 1, 1, 2},
        {"arrow, down, main hot", false, false, true, false, true, false, true, true, 0, 1, 3},
        {"arrow hot", false, false, false, false, true, false, true, true, 1, 1, 2},
        {"other part", false, true, true, true, true, false, true, true, 2, 2, 0},
    };
    // One object without a control serves all rows. Each pass therefore sets all the fields that
    // vary in the table, or a value from the row before would carry over.
    TdxBarButtonLikeControlDrawParams p(nullptr);
    for (const Case& c : cases) {
        p.Customizing = c.Customizing;
        p.Pressed = c.Pressed;
        p.Down = c.Down;
        p.DroppedDown = c.DroppedDown;
        p.IsButton = true;
        p.DropDown = c.Split;
        p.KeyboardSelected = c.KeyboardSelected;
        p.Selected = c.Selected;
        p.Enabled = c.Enabled;
        p.CanSelect = true;
        p.HotPartIndex = c.HotPart;
        EXPECT_EQ(TdxBarSkinnedPainter::GetPartState(&p, c.Part), c.Expected) << c.What;
    }
}

TEST_F(SkinnedPainterTest, GeneralAndSpinStates)
{
    struct Case
    {
        bool CanSelect, Selected, Enabled;
        int HotPart, Part, General, Spin;
    };
    // General and spin states agree except for a selected, enabled control whose hot part is not
    // the one asked about. The general state is then 3 in all cases, but the spin state is 3 only
    // while the hot part is 0; with the other button, no part or the inside hot it is 0. A control
    // that cannot be selected gives 0 even when it is selected and hot.
    const Case cases[] = {
        // The hot part of a selectable control is hot, whatever else holds.
        {true, true, true, 1, 1, 2, 2},
        {false, true, true, 1, 1, 1 - 1, 0},
        {true, true, true, 0, 1, 3, 3},
        // Selected: the spin buttons show it only while the hot part is elsewhere than a button.
        {true, true, true, 2, 1, 3, 0},
        {true, true, true, kHotPartNone, 1, 3, 0},
        {true, true, true, kHotPartInside, 1, 3, 0},
        {true, true, false, 0, 1, 8, 8},
        {true, false, false, 0, 1, 1, 1},
        {true, false, true, 0, 1, 0, 0},
    };
    TdxBarEditLikeControlDrawParams p(nullptr);
    for (const Case& c : cases) {
        p.CanSelect = c.CanSelect;
        p.Selected = c.Selected;
        p.Enabled = c.Enabled;
        p.HotPartIndex = c.HotPart;
        EXPECT_EQ(TdxBarSkinnedPainter::GetGeneralState(&p, c.Part), c.General) << "hot " << c.HotPart;
        EXPECT_EQ(TdxBarSkinnedPainter::GetSpinPartState(&p, c.Part), c.Spin) << "hot " << c.HotPart;
    }
    // A spin button both pressed and hot is dropped down.
    p.Selected = true;
    // CanSelect is still true from the last row of the table, which the hot state needs.
    p.Enabled = true;
    p.HotPartIndex = 2;
    p.PressedSpinPart = 2;
    EXPECT_EQ(TdxBarSkinnedPainter::GetSpinPartState(&p, 2), 5);
    // The other button is neither pressed nor hot, and the hot part is a spin button, so it stays
    // plain although the control is selected.
    EXPECT_EQ(TdxBarSkinnedPainter::GetSpinPartState(&p, 1), 0);
}

TEST_F(SkinnedPainterTest, EditPartStates)
{
    struct Case
    {
        bool Customizing, DroppedDown, Editing;
        int Part, Expected;
    };
    // The box shows 5 when dropped down, else 4 while editing, else 3, and 0 when customizing. The
    // button shares 5 and 3 but answers editing with 2. The extra part does not tell dropped down
    // from editing: both give 2.
    const Case cases[] = {
        {true, true, true, kEditPartBox, 0},       {false, true, true, kEditPartBox, 5},
        {false, false, true, kEditPartBox, 4},     {false, false, false, kEditPartBox, 3},
        {false, true, true, kEditPartButton, 5},   {false, false, true, kEditPartButton, 2},
        {false, false, false, kEditPartButton, 3}, {false, true, false, kEditPartExtra, 2},
        {false, false, true, kEditPartExtra, 2},   {false, false, false, kEditPartExtra, 3},
    };
    TdxBarEditLikeControlDrawParams p(nullptr);
    // Selected stays true for all rows, which is why the resting state is 3 rather than 0.
    p.Selected = true;
    for (const Case& c : cases) {
        p.Customizing = c.Customizing;
        p.DroppedDown = c.DroppedDown;
        p.Focused = c.Editing;
        EXPECT_EQ(Painter.GetEditPartState(&p, c.Part), c.Expected) << "part " << c.Part;
    }
}

// A captioned edit in a menu asks for its caption indent without draw parameters: it is the
// Office 2003 look's, as no menu is at hand to measure.
TEST_F(SkinnedPainterTest, TheEditCaptionIndentNeedsNoDrawParameters)
{
    EXPECT_EQ(Painter.GetEditCaptionIndent(), TdxBarOffice11Painter().GetEditCaptionIndent());
}

TEST_F(SkinnedPainterTest, BarAndMarkStates)
{
    TStyledBarControl* bar = SkinnedBar();
    // Pairs of the bar's mouse-inside value and the part state expected for it. The two numberings
    // differ: 1 maps to 2 and 2 maps to 1, so the value cannot be passed straight through.
    const std::pair<int, int> inside[] = {{0, 0}, {1, 2}, {2, 1}};
    for (auto [mouse, state] : inside) {
        Skin.Records.clear();
        bar->SetMouseInside(mouse);
        Painter.DrawDockedBarBackground(bar, DC(), clNone, nullptr, {}, {0, 0, 300, 30});
        ASSERT_EQ(Skin.PartsDrawn().size(), 1u);
        EXPECT_EQ(Skin.PartsDrawn()[0].Id, skin_part::kBar);
        EXPECT_EQ(Skin.PartsDrawn()[0].State, state) << "mouse inside " << mouse;
    }
    // Back to neutral, so the mark's states below come from MarkState alone. A mark state of 3
    // draws like 0.
    bar->SetMouseInside(0);
    const std::pair<int, int> marks[] = {{0, 0}, {1, 2}, {2, 4}, {3, 0}};
    for (auto [mark, state] : marks) {
        Skin.Records.clear();
        bar->MarkState = mark;
        Painter.DrawMark(bar, DC(), {280, 2, 292, 28});
        ASSERT_EQ(Skin.PartsDrawn().size(), 1u);
        EXPECT_EQ(Skin.PartsDrawn()[0].Id, skin_part::kMark);
        EXPECT_EQ(Skin.PartsDrawn()[0].State, state) << "mark state " << mark;
        EXPECT_EQ(Skin.PartsDrawn()[0].Rect, (TRect{280, 2, 292, 28}));
    }
}

// The part ids of the three kinds of button faces, whole and split.
TEST_F(SkinnedPainterTest, ButtonFacePartsByKind)
{
    TdxBarButton* button = AddButton("B", "B");
    TStyledBarControl* bar = SkinnedBar();
    (void)bar;
    struct Case
    {
        int IconSize, Group;
        bool Split;
        std::vector<int> Expected;
    };
    // A split button draws its main face before its arrow face, as in {5, 4} and {8, 7}. Group 2
    // replaces the small face 3 with 460 and adds the separator 480. At icon size 2 the face stays
    // 6 and only the separator is added.
    const std::vector<Case> cases = {
        {0, 0, false, {3}},       {0, 0, true, {5, 4}},      {1, 0, false, {6}},
        {2, 0, true, {8, 7}},     {0, 2, false, {460, 480}}, {2, 2, false, {6, 480}},
    };
    for (const Case& c : cases) {
        TdxBarButtonLikeControlDrawParams* p = ParamsOf(button);
        p->PaintParts = 0;
        p->IconSize = c.IconSize;
        p->ButtonGroupState = static_cast<unsigned char>(c.Group);
        p->IsButton = true;
        p->DropDown = c.Split;
        p->ArrowWidth = 12;
        Skin.Records.clear();
        Painter.DrawButtonLikeControl(p, {10, 2, 60, 24});
        std::vector<int> faces;
        // The arrow glyphs are skipped because split buttons draw them as well, and only the faces
        // and the group's edges are compared here.
        for (const Record& r : Skin.PartsDrawn())
            if (r.Id != skin_part::kDropDownArrow && r.Id != skin_part::kLargeMenuArrow)
                faces.push_back(r.Id);
        EXPECT_EQ(faces, c.Expected) << "icon size " << c.IconSize << " group " << c.Group << " split " << c.Split;
    }
}

// Grouped buttons share their edges: the first gets the left border, the last the right, a single
// one both, and a split button's halves meet at a divider.
TEST_F(SkinnedPainterTest, GroupedButtonEdges)
{
    TdxBarButton* button = AddButton("B", "B");
    SkinnedBar();
    const TRect r{10, 2, 50, 24};
    using Part = std::tuple<int, int, TRect>;
    struct Case
    {
        int Group;
        bool Split;
        std::vector<Part> Expected;
    };
    // With an arrow width of 12 the split falls at 50 - 12 = 38. The main part ends there and the
    // arrow part starts there, without a gap.
    const TRect main{10, 2, 38, 24}, arrow{38, 2, 50, 24};
    // Group values 1 to 4 stand for first, middle, last and single. A border is two pixels wide
    // and its face gives up one of them: in group 1 the left border covers 10 to 12 while the face
    // starts at 11. On the right the separator 480 takes the last pixel over a full face, whereas
    // the border 490 covers 48 to 50 over a face ending at 49. The divider 500 straddles the
    // split, 37 to 39, and is drawn last.
    const std::vector<Case> cases = {
        // Outside groups: the plain face, no border and no separator.
        {0, false, {{3, 0, r}}},
        {0, true, {{5, 0, main}, {4, 0, arrow}}},
        {1, false, {{460, 0, {11, 2, 50, 24}}, {470, 0, {10, 2, 12, 24}}, {480, 0, {49, 2, 50, 24}}}},
        {2, false, {{460, 0, r}, {480, 0, {49, 2, 50, 24}}}},
        {3, false, {{460, 0, {10, 2, 49, 24}}, {490, 0, {48, 2, 50, 24}}}},
        {4, false, {{460, 0, {11, 2, 49, 24}}, {470, 0, {10, 2, 12, 24}}, {490, 0, {48, 2, 50, 24}}}},
        // Split: the main part never ends the group, the arrow part never starts it.
        {1, true,
         {{460, 0, {11, 2, 38, 24}}, {470, 0, {10, 2, 12, 24}}, {460, 0, arrow}, {480, 0, {49, 2, 50, 24}},
          {500, 0, {37, 2, 39, 24}}}},
        {3, true, {{460, 0, main}, {460, 0, {38, 2, 49, 24}}, {490, 0, {48, 2, 50, 24}}, {500, 0, {37, 2, 39, 24}}}},
        {4, true,
         {{460, 0, {11, 2, 38, 24}}, {470, 0, {10, 2, 12, 24}}, {460, 0, {38, 2, 49, 24}}, {490, 0, {48, 2, 50, 24}},
          {500, 0, {37, 2, 39, 24}}}},
    };
    for (const Case& c : cases) {
        TdxBarButtonLikeControlDrawParams* p = ParamsOf(button);
        p->PaintParts = 0;
        p->IconSize = 0;
        // Not selected and without a hot part, each face has state 0, so the rows differ only in
        // ids and rectangles.
        p->Selected = false;
        p->HotPartIndex = kHotPartNone;
        p->ButtonGroupState = static_cast<unsigned char>(c.Group);
        p->IsButton = true;
        p->DropDown = c.Split;
        p->ArrowWidth = 12;
        Skin.Records.clear();
        Painter.DrawButtonLikeControl(p, r);
        EXPECT_EQ(PartsAmong({3, 4, 5, 460, 470, 480, 490, 500}), c.Expected)
            << "group " << c.Group << " split " << c.Split;
    }
}

TEST_F(SkinnedPainterTest, SeparatorsTakeTheStateOfTheirPart)
{
    TdxBarButton* button = AddButton("B", "B");
    SkinnedBar();
    TdxBarButtonLikeControlDrawParams* p = ParamsOf(button);
    p->PaintParts = 0;
    p->ButtonGroupState = 2;
    p->IsButton = true;
    p->DropDown = true;
    p->ArrowWidth = 12;
    p->Selected = true;
    // Part 1 is the arrow half. Group 2 has no end borders, so besides the two faces only the
    // separator 480 and the divider 500 are drawn. Both are expected in the arrow half's state, 2,
    // and not in the main half's 3.
    p->HotPartIndex = 1;
    Painter.DrawButtonLikeControl(p, {10, 2, 50, 24});
    // The main part is selected (3), the hot arrow part hot (2): the borders stay in state 0.
    EXPECT_EQ(PartsAmong({460, 480, 500}),
              (std::vector<std::tuple<int, int, TRect>>{{460, 3, {10, 2, 38, 24}},
                                                        {460, 2, {38, 2, 50, 24}},
                                                        {480, 2, {49, 2, 50, 24}},
                                                        {500, 2, {37, 2, 39, 24}}}));
}

TEST_F(SkinnedPainterTest, DownItemGetsCheckBackground)
{
    TdxBarButton* button = AddGlyphButton("G", "G");
    TdxBarButton* plain = AddButton("P", "P");
    SkinnedBar();
    // A down item with a glyph gets part 430 and one without gets 440, each one pixel inside the
    // given rectangle: {0, 0, 24, 22} becomes {1, 1, 23, 21}. Disabling changes the state from 0
    // to 1. The four calls use rectangles side by side, and the last one, no longer down, must add
    // nothing to the list.
    TdxBarButtonStates states;
    states.Down = true;
    Painter.DrawGlyphAndText(ControlOf(button), DC(), states, false, 0, {0, 0, 24, 22});
    Painter.DrawGlyphAndText(ControlOf(plain), DC(), states, true, 0, {30, 0, 54, 22});
    states.Enabled = false;
    Painter.DrawGlyphAndText(ControlOf(plain), DC(), states, true, 0, {60, 0, 84, 22});
    states.Down = false;
    Painter.DrawGlyphAndText(ControlOf(plain), DC(), states, true, 0, {90, 0, 114, 22});
    EXPECT_EQ(PartsAmong({430, 440}), (std::vector<std::tuple<int, int, TRect>>{
                                          {430, 0, {1, 1, 23, 21}}, {440, 0, {31, 1, 53, 21}}, {440, 1, {61, 1, 83, 21}}}));
}

TEST_F(SkinnedPainterTest, MenuBackgroundBands)
{
    AddButton("A", "Alpha");
    TStyledBarControl* menu = SkinnedBar(dsTop, {0, 0, 160, 80});
    menu->Kind = kBarKindMenu;
    menu->FTextHeight = 22;
    // The expected rectangles below are built from this width, so its value is pinned once on its
    // own: 25 for a text height of 22. The column covers 0 to 25, the divider 25 to 27, and the
    // item area the rest of the client width.
    const int column = Painter.GetSubMenuGlyphColumnWidth(menu);
    EXPECT_EQ(column, 25);
    const TRect client = menu->GetClientRect();
    Painter.DrawSubMenuBackground(menu, Canvas().GetHandle(), clNone, nullptr, client);
    EXPECT_EQ(PartsAmong({380, 390, 410}),
              (std::vector<std::tuple<int, int, TRect>>{{380, 0, {0, 0, column, client.Bottom}},
                                                        {410, 0, {column, 0, column + 2, client.Bottom}},
                                                        {390, 0, {column + 2, 0, client.Right, client.Bottom}}}));
    // Large items: the column and divider take the item area's part, so no column shows.
    Bar->GetItemLinks()->AssignOption(ioSize, true);
    Skin.Records.clear();
    Painter.DrawSubMenuBackground(menu, Canvas().GetHandle(), clNone, nullptr, client);
    // Large rows are two rows high, and so is the width of their glyph area.
    EXPECT_EQ(PartsAmong({380, 390, 410}),
              (std::vector<std::tuple<int, int, TRect>>{{390, 0, {0, 0, 2 * column, client.Bottom}},
                                                        {390, 0, {2 * column, 0, 2 * column + 2, client.Bottom}},
                                                        {390, 0, {2 * column + 2, 0, client.Right, client.Bottom}}}));
    // The item height is 25, the same as the ordinary column width, even with large items switched
    // on. Only the glyph area above doubles, to 50.
    EXPECT_EQ(Painter.GetSubMenuItemHeight(menu), 2 + column - 2);
}

// A large row draws a large glyph: it stays inside the row with a margin, and the caption starts
// a gap to its right instead of touching it.
TEST_F(SkinnedPainterTest, LargeMenuRowsKeepTheirCaptionClearOfTheGlyph)
{
    TdxBarButton* button = AddButton("B", "Exit");
    TBitmap glyph;
    glyph.SetSize(32, 32);
    // The corner's colour is the glyph's transparent one: a red square inside a blue edge.
    glyph.GetCanvas()->GetBrush()->SetColor(clBlue);
    glyph.GetCanvas()->FillRect({0, 0, 32, 32});
    glyph.GetCanvas()->GetBrush()->SetColor(clRed);
    glyph.GetCanvas()->FillRect({1, 1, 31, 31});
    button->SetLargeGlyph(&glyph);
    TStyledBarControl* menu = SkinnedBar(dsTop, {0, 0, 200, 120});
    menu->Kind = kBarKindMenu;
    menu->FTextHeight = 19;
    Bar->GetItemLinks()->AssignOption(ioSize, true);
    TdxBarButtonLikeControlDrawParams* p = ParamsOf(button);
    p->Orientation = kBarOrientationMenu;
    p->IconSize = 2;
    // The row is 44 pixels high, so the scan below runs along its middle line, y = 22, where it
    // crosses the red square.
    const TRect row{0, 0, 200, 44};
    Painter.DrawButtonLikeControl(p, row);
    // The red square spans 30 of the glyph's 32 columns, so exactly 30 red pixels mean that
    // nothing was cut off or scaled. Had no red been found, both ends would stay -1 and the count
    // would be 1, which stops the test at the assertion.
    int first = -1, last = -1;
    for (int x = row.Left; x < row.Right; ++x)
        if (At(x, 22) == Rgb(clRed)) {
            first = first < 0 ? x : first;
            last = x;
        }
    ASSERT_EQ(last - first + 1, 30) << "the glyph is drawn whole";
    // The blue edge adds one column on each side of the red. The glyph therefore starts at first -
    // 1 and ends just before last + 2, and the margin of 4 and the gap of 6 are measured from
    // those edges.
    EXPECT_GE(first - 1, row.Left + 4) << "a margin before the glyph";
    EXPECT_GE(Painter.GetSubMenuTextIndent(p), last + 2 + 6) << "a gap between the glyph and the caption";
}

TEST_F(SkinnedPainterTest, MenuRowsSelectedAndNot)
{
    TdxBarButton* button = AddButton("A", "Alpha");
    TStyledBarControl* menu = SkinnedBar(dsTop, {0, 0, 160, 80});
    menu->Kind = kBarKindMenu;
    menu->FTextHeight = 22;
    TdxBarButtonLikeControlDrawParams* p = ParamsOf(button);
    p->Orientation = kBarOrientationMenu;
    const TRect row{2, 2, 158, 27};
    struct Case
    {
        bool Selected, Enabled;
        std::vector<std::tuple<int, int, TRect>> Expected;
    };
    // A selected row is a single part 3 over the row itself, in state 3 or, when disabled, 8. An
    // unselected row draws the menu's three background bands instead, placed by the whole 160 by
    // 80 client area and not by the row, so they line up with the background around it.
    const std::vector<Case> cases = {
        {true, true, {{3, 3, row}}},
        {true, false, {{3, 8, row}}},
        {false, true, {{380, 0, {0, 0, 25, 80}}, {410, 0, {25, 0, 27, 80}}, {390, 0, {27, 0, 160, 80}}}},
    };
    for (const Case& c : cases) {
        p->Selected = c.Selected;
        p->Enabled = c.Enabled;
        Skin.Records.clear();
        Painter.DrawButtonLikeControl(p, row);
        EXPECT_EQ(PartsAmong({3, 380, 390, 410}), c.Expected) << "selected " << c.Selected;
    }
}

TEST_F(SkinnedPainterTest, EditsAskTheirColoursByState)
{
    TStyledBarControl* bar = SkinnedBar();
    (void)bar;
    TdxBarEditLikeControlDrawParams p(nullptr);
    p.Canvas = &Canvas();
    p.Selected = true;
    p.Focused = true;
    // Focus gives state 4 while the edit is enabled. Once it is disabled and unfocused but still
    // selected, the state is 8.
    EXPECT_EQ(Painter.GetEditBackgroundColor(&p), TRecordingSkin::ColorOf(skin_color::kEditBackground, 4));
    p.Focused = false;
    p.Enabled = false;
    EXPECT_EQ(Painter.GetEditBackgroundColor(&p), TRecordingSkin::ColorOf(skin_color::kEditBackground, 8));
    EXPECT_FALSE(Painter.EditHasBorder());
    // These answers do not follow the parameters: Selected is true and Focused is false at this
    // point, yet the edit reports itself as not selected and as focused.
    EXPECT_FALSE(Painter.IsEditHot(&p));
    EXPECT_FALSE(Painter.IsEditSelected(&p));
    EXPECT_TRUE(Painter.IsEditFocused(&p));
    // Editor buttons: the part with the button's state, a frame only from hot to down-and-hot.
    for (int state = 0; state <= 8; ++state) {
        Skin.Records.clear();
        Painter.DrawEditorButtonBackground(&p, state, nullptr, {0, 0, 15, 20});
        Painter.DrawEditorButtonContent(&p, state, {0, 0, 15, 20});
        // Background and content are both drawn, and still only one part is logged, so the content
        // call must not draw a part of its own.
        ASSERT_EQ(Skin.PartsDrawn().size(), 1u);
        EXPECT_EQ(Skin.PartsDrawn()[0].Id, skin_part::kEditButton);
        EXPECT_EQ(Skin.PartsDrawn()[0].State, state);
        // The frame is recognised by the painter asking the skin for the frame colour in the
        // button's state, since the frame itself is not a skin part. States 0, 1 and 8, which are
        // plain, disabled and selected but disabled, must not ask for it.
        bool framed = false;
        for (const Record& r : Skin.Records)
            framed = framed || (r.Kind == TRecordingSkin::Call::GetColor && r.Id == skin_color::kEditorButtonFrame &&
                                r.State == state);
        EXPECT_EQ(framed, state >= 2 && state <= 7) << "state " << state;
    }
}

TEST_F(SkinnedPainterTest, SpinButtonRectangles)
{
    // Height 20: deflated to 18, the buttons start at right - 9 x 8 / 5 - 1 = right - 15.
    TRect upper, lower;
    Painter.CalcSpinButtonRect({0, 0, 80, 20}, 1, upper);
    Painter.CalcSpinButtonRect({0, 0, 80, 20}, 2, lower);
    // Deflating by one gives {1, 1, 79, 19}. The left edge is 79 - 15 = 64, and the height of 18
    // is shared as 9 and 9, so the buttons meet at 10.
    EXPECT_EQ(upper, (TRect{64, 1, 79, 10}));
    EXPECT_EQ(lower, (TRect{64, 10, 79, 19}));
    TSize arrow;
    Painter.GetSpinArrowSize(20, arrow);
    EXPECT_EQ(arrow, (TSize{5, 3}));
    TPoint p;
    Painter.CalcSpinButtonPos(nullptr, upper, p, 1);
    // The 5 by 3 arrow is centred in the 15 by 9 button: 64 + (15 - 5) / 2 = 69 and 1 + (9 - 3) /
    // 2 = 4.
    EXPECT_EQ(p, (TPoint{69, 4}));
}

TEST_F(SkinnedPainterTest, MetricsOfTheLook)
{
    // The width indent is left plus right, 3 + 4, and the height indent top plus bottom, 2 + 5.
    Skin.ButtonBorders = {3, 2, 4, 5};
    EXPECT_EQ(Painter.GetButtonWidthIndent(), 7);
    EXPECT_EQ(Painter.GetButtonHeightIndent(), 7);
    // max(A, minimum) + indent, made even when the parities differ (minimum 5 by 4).
    EXPECT_EQ(Painter.AddButtonWidthIndent(16), 16 + 7 + 1);
    // 17 and the minimum 5 are both odd, so no pixel is added; 16 above differs in parity from 5
    // and gets one.
    EXPECT_EQ(Painter.AddButtonWidthIndent(17), 17 + 7);
    EXPECT_EQ(Painter.AddButtonHeightIndent(16), 16 + 7);
    // The parity compared is that of the argument, before it is raised to the minimum. 3 becomes
    // 4, but because 3 is odd and the minimum even, the extra pixel is still added: 4 + 7 + 1 =
    // 12.
    EXPECT_EQ(Painter.AddButtonHeightIndent(3), 4 + 7 + 1);
    EXPECT_EQ(Painter.GetGlyphScale(nullptr, 7), 15);
    EXPECT_EQ(Painter.GetButtonArrowWidth(nullptr), 13);
    EXPECT_EQ(Painter.GetMinItemHeight(), 22);
    EXPECT_EQ(Painter.GetSubMenuSeparatorSize(), 3);
    int size = 0, rest = 0;
    Painter.CalcScrollArrowSize(23, size, rest);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(rest, 2);
    TRect margins;
    Painter.GetApplicationMenuMargins(margins);
    EXPECT_EQ(margins, (TRect{4, 16, 4, 27}));
    Painter.GetItemMargins(margins);
    EXPECT_EQ(margins, (TRect{3, 0, 2, 0}));
    EXPECT_TRUE(Painter.UsesSkin());
}

TEST_F(SkinnedPainterTest, BarSeparatorIsTwoLines)
{
    Painter.DrawBarSeparator(nullptr, DC(), true, nullptr, {0, 0, 10, 6});
    Painter.DrawBarSeparator(nullptr, DC(), false, nullptr, {20, 0, 26, 10});
    // The two lines lie in the middle of the rectangle: rows 2 and 3 of a height of 6. Row 1 must
    // still show the picture's own fill.
    EXPECT_EQ(At(5, 2), RGB(162, 166, 170));
    EXPECT_EQ(At(5, 3), RGB(230, 232, 235));
    EXPECT_EQ(At(5, 1), Rgb(clFuchsia));
    // Across the other direction the colours change places: here the light line comes first, at
    // column 22, and the dark one second, at 23.
    EXPECT_EQ(At(22, 5), RGB(230, 232, 235));
    EXPECT_EQ(At(23, 5), RGB(162, 166, 170));
}

// The arrow of a split button: part 340 of the minimum button size, centred in the arrow part, in
// the arrow part's state.
TEST_F(SkinnedPainterTest, SplitArrowGlyphSitsInTheArrowPart)
{
    TdxBarButton* button = AddButton("B", "B");
    SkinnedBar();
    TdxBarButtonLikeControlDrawParams* p = ParamsOf(button);
    p->PaintParts = 0;
    p->IsButton = true;
    p->DropDown = true;
    p->ArrowWidth = 13;
    // Dropping down a split button gives its arrow part state 5 but its main part state 3, so the
    // 5 expected below shows which half the glyph follows. With a width of 13 the arrow part
    // starts at 50 - 13 = 37, and the glyph at 37 + (13 - 5) / 2 = 41.
    p->DroppedDown = true;
    Painter.DrawButtonLikeControl(p, {10, 2, 50, 24});
    // The arrow part is 37..50 wide, 2..24 high: a 5 by 4 glyph at (41, 11).
    EXPECT_EQ(PartsAmong({340}), (std::vector<std::tuple<int, int, TRect>>{{340, 5, {41, 11, 46, 15}}}));
}

// In a large menu a split item's arrow is part 350 and a divider in colour 420 stands beside it,
// 14 pixels high per minimum item height of the row.
TEST_F(SkinnedPainterTest, LargeMenuSplitItemHasItsDivider)
{
    TdxBarButton* button = AddButton("B", "B");
    TStyledBarControl* menu = SkinnedBar(dsTop, {0, 0, 200, 120});
    menu->Kind = kBarKindMenu;
    menu->FTextHeight = 22;
    Bar->GetItemLinks()->AssignOption(ioSize, true);
    TdxBarButtonLikeControlDrawParams* p = ParamsOf(button);
    p->Orientation = kBarOrientationMenu;
    p->IconSize = 2;
    p->IsButton = true;
    p->DropDown = true;
    p->ArrowWidth = 20;
    Painter.DrawButtonLikeControl(p, {2, 2, 198, 46});
    // The arrow part 178..198 by 2..46: a 4 by 7 glyph (scale 1) centred, a divider at its left of
    // 14 x 2 = 28 pixels (row height 44 is two minimum item heights), rows 10 to 37.
    EXPECT_EQ(PartsAmong({350}), (std::vector<std::tuple<int, int, TRect>>{{350, 0, {186, 20, 190, 27}}}));
    const COLORREF divider = Rgb(TRecordingSkin::ColorOf(skin_color::kLargeItemDivider, 0));
    // The pixels at both ends of the divider and those just beyond them fix its height at 28, from
    // row 2 + (44 - 28) / 2 = 10. Column 179 being free shows that it is one pixel wide.
    EXPECT_EQ(At(178, 10), divider);
    EXPECT_EQ(At(178, 37), divider);
    EXPECT_NE(At(178, 9), divider);
    EXPECT_NE(At(178, 38), divider);
    EXPECT_NE(At(179, 20), divider);
}

// A large caption takes two lines, split at the space that makes the wider line narrowest; a
// drop-down item's second line carries the arrow spacer.
TEST_F(SkinnedPainterTest, LargeCaptionsFitTwoLines)
{
    TdxBarButton* button = AddButton("B", "B");
    SkinnedBar();
    TdxBarButtonLikeControlDrawParams* p = ParamsOf(button);
    p->IconSize = 2;
    p->Orientation = kBarOrientationHorizontal;
    HDC dc = DC();
    // Widths are measured at run time instead of written as numbers, so the expectations hold for
    // whatever font the picture uses.
    auto width = [&](const char* text) {
        TSize size{};
        GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
        return int(size.cx);
    };
    TSize wg{};
    GetTextExtentPoint32(dc, "Wg", 2, &wg);
    struct Case
    {
        const char* Caption;
        bool DropDown;
        int Width;
    };
    // The spacer is made of whole dots that fit into 13 pixels, plus one space. With a dot 4
    // pixels wide that would be 13 / 4 = 3 dots, or 12 pixels, and the space. The integer division
    // is intended, as the remainder is dropped.
    const int spacer = (13 / width(".")) * width(".") + width(" ");
    // "Find in the list" could be split at three spaces; the middle one leaves the shorter of the
    // widest lines. A single word has no space to split at, so a drop-down item's spacer is added
    // to the word's own width.
    const Case cases[] = {
        {"Word", false, width("Word")},
        {"Alpha Beta", false, std::max(width("Alpha"), width("Beta"))},
        {"Find in the list", false, std::max(width("Find in"), width("the list"))},
        {"Alpha Beta", true, std::max(width("Alpha"), width("Beta") + spacer)},
        {"Word", true, width("Word") + spacer},
    };
    for (const Case& c : cases) {
        p->Caption = c.Caption;
        p->DropDown = c.DropDown;
        TRect r;
        Painter.CalcCaptionSize(p, r);
        EXPECT_EQ(r.Width(), c.Width) << c.Caption << " drop-down " << c.DropDown;
        // The height is two lines even for a single word, so large buttons in one row keep the
        // same caption height.
        EXPECT_EQ(r.Height(), 2 * wg.cy) << c.Caption;
    }
}

// A hint near the bottom of the work area goes above the bar.
TEST_F(SkinnedPainterTest, HintPositionKeepsTheHintOnTheWorkArea)
{
    TStyledBarControl* bar = SkinnedBar(dsTop, {0, 0, 300, 30});
    const TPoint origin = bar->ClientToScreen({0, 0});
    const TRect item{10, 2, 40, 24};
    const TPoint cursor{origin.X + 20, origin.Y + 10};
    // Normally the hint is placed 20 pixels below the cursor, at the cursor's horizontal position.
    EXPECT_EQ(Painter.GetHintPosition(bar, item, 40, cursor), (TPoint{cursor.X, cursor.Y + 20}));
    const TRect work = GetWorkArea(cursor);
    // The smallest height that no longer fits: placed 20 below the cursor, such a hint would end
    // one pixel past the work area. It then moves up so that its bottom edge meets the top of the
    // bar, while its horizontal position stays the same.
    const int tall = work.Bottom - cursor.Y - 20 + 1;
    EXPECT_EQ(Painter.GetHintPosition(bar, item, tall, cursor), (TPoint{cursor.X, origin.Y - tall}));
}

// A hint of a skinned bar is the plain hint in the screen-tip look, painted with the skin's part 40.
TEST_F(SkinnedPainterTest, HintsTakeTheScreenTipLookOfTheSkin)
{
    // The caller owns the returned object, so it is held as a TObject at once; the cast pointer
    // below only borrows it.
    std::unique_ptr<TObject> made(Painter.CreateHintViewInfo(Manager, "Карточка организации"_cp, nullptr));
    auto* hint = dynamic_cast<TdxBarCustomHintViewInfo*>(made.get());
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsScreenTip());
    TBitmap bitmap;
    bitmap.SetSize(300, 60);
    hint->Calculate(bitmap.GetCanvas());
    // Whatever the calculation asked of the skin is dropped here, so the first record checked is
    // the first thing painting does.
    Skin.Records.clear();
    hint->Paint(bitmap.GetCanvas());
    ASSERT_FALSE(Skin.Records.empty());
    EXPECT_EQ(Skin.Records.front().Id, 40);
}

// A floating toolbar's caption gives up the width of its close button.
TEST_F(SkinnedPainterTest, FloatingCaptionLosesItsButtonsWidth)
{
    AddButton("A", "Alpha");
    Bar->SetCaption("Tools");
    Bar->SetDockingStyle(dsNone);
    Bar->SetVisible(true);
    // Showing a floating bar is finished by queued messages, so the queue is run empty before the
    // bar's window control is fetched.
    test_driver::PumpUntilIdle();
    auto* toolbar = dynamic_cast<TdxBarControl*>(Bar->GetBarControl());
    ASSERT_NE(toolbar, nullptr);
    toolbar->SetOwnPainter(&Painter);
    const TRect window{0, 0, toolbar->GetWidth(), toolbar->GetHeight()};
    // Each call clears the log, draws the window frame afresh and returns the rectangle of the
    // first text drawn. If no text was drawn it returns an empty rectangle, which fails the
    // comparisons that follow.
    auto captionRect = [&] {
        Skin.Records.clear();
        Painter.DrawBarNonClient(toolbar, DC());
        for (const Record& r : Skin.Records)
            if (r.Kind == TRecordingSkin::Call::DrawPartText)
                return r.Rect;
        return TRect{};
    };
    ASSERT_TRUE(toolbar->HasCloseButton());
    TRect close;
    toolbar->GetCloseButtonRect(close);
    const TRect withButton = captionRect();
    // The caption runs up to the close button's left edge plus the left border width, in
    // coordinates that start at the window's corner.
    EXPECT_EQ(withButton.Right, close.Left + Skin.Borders.Left);
    EXPECT_EQ(withButton.Left, Skin.Borders.Left);
    // The log still holds the drawing made by captionRect, which clears it only at its start. The
    // bar's background must come first and cover the whole window, since the caption is drawn over
    // it.
    EXPECT_EQ(Skin.PartsDrawn().front().Id, skin_part::kBar);
    EXPECT_EQ(Skin.PartsDrawn().front().Rect, window);
    Bar->SetAllowClose(false);
    ASSERT_FALSE(toolbar->HasCloseButton());
    // Without the button the caption reaches to the right border, so the space is given up only
    // while the button exists.
    EXPECT_EQ(captionRect().Right, window.Right - Skin.Borders.Right);
    toolbar->SetOwnPainter(nullptr);
}
} // namespace
