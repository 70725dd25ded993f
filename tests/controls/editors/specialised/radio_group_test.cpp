/*
 * Checks the radio group editor at three levels: free functions that compute layout, margins and
 * paint states, the properties object that maps values to item indexes, and live groups on a form.
 * The rule tests run tables of cases and need no window. The form tests build a group through a
 * shared fixture, drive it with simulated keys, clicks and messages, and read back the item index,
 * the focused button and a log of events. Later tests stream a group to text and back, paint it in
 * place without child windows, and filter by it through a combo box. Queued messages have to be
 * pumped before state that depends on them is read.
 */
#include "controls/editors/specialised/radio_group.h"

#include "controls/editors/specialised/group_box.h"

#include "controls/editors/edit_kinds.h"
#include "controls/foundation/radio_images.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_edit.h"
#include "platform/gdi/device_context.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/controls/foundation/recording_popup_menu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The plain count is the wanted number of columns held between 1 and the item count, with 1 for no
// items. The balanced count first works out the rows and then takes just the columns those rows
// need. For 4 wanted columns and 9 items there are 3 rows, and 9 items in 3 rows fill 3 columns,
// while the plain count stays at 4.
TEST(ButtonGroupLayout, ColumnsAndRowsOfTheTwoKinds)
{
    struct Case
    {
        int Columns, Count;
        int Balanced, Plain;
    };
    const Case cases[] = {
        {3, 4, 2, 3}, // a button group balances to 2 x 2; a radio group leaves its third column empty
        {0, 3, 1, 1}, {1, 5, 1, 1}, {2, 5, 2, 2}, {5, 4, 4, 4}, {3, 0, 1, 1}, {4, 9, 3, 4}, {-2, 2, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BalancedButtonGroupColumns(c.Columns, c.Count), c.Balanced) << c.Columns << " x " << c.Count;
        EXPECT_EQ(PlainButtonGroupColumns(c.Columns, c.Count), c.Plain) << c.Columns << " x " << c.Count;
    }
    // Rows are the item count divided by the columns, rounded up: 4 items in 3 columns take 2 rows
    // and 5 in 2 take 3. An empty group has 0 rows although its column count is still 1, so code
    // that divides by the rows has to handle that case.
    EXPECT_EQ(ButtonGroupRows(3, 4), 2);
    EXPECT_EQ(ButtonGroupRows(2, 5), 3);
    EXPECT_EQ(ButtonGroupRows(1, 0), 0);
}

TEST(ButtonGroupLayout, CellsFillColumnsTopToBottomAndShareTheRemainder)
{
    // 5 items in 2 columns: column 0 holds items 0-2, column 1 items 3-4. The area is 100 x 62: cells
    // 47 wide (100 - 6 = 94 shared), 20 high, and the 2 pixels left over split 1 above.
    const TcxButtonGroupMetrics metrics{6, -6, 0};
    // The metrics move the cells 6 right and take 6 off the shared width, so the last column still
    // ends at the area's right edge: 10 + 6 + 2 x 47 = 110. The order is by column: item 3 is 3 /
    // 3 = column 1, row 0, hence left 63 and top 21.
    const TRect area{10, 20, 110, 82};
    const char* expected[] = {"(16,21,63,41)", "(16,41,63,61)", "(16,61,63,81)", "(63,21,110,41)", "(63,41,110,61)"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RectText(ButtonGroupCellRect(area, 5, 2, i, metrics)), expected[i]) << i;
    // A gap between columns is taken from the width before it is shared.
    EXPECT_EQ(RectText(ButtonGroupCellRect({0, 0, 100, 10}, 2, 2, 1, {0, 0, 10})), "(55,0,100,10)");
}

// The caption is placed from the glyph's right edge, so the glyph rectangle has to be computed
// first and passed on. Without native drawing the caption starts 5 after the glyph (23 + 5 = 28)
// and stops 1 short of the cell; with native drawing it starts 3 after it, runs to the cell's edge
// and is one pixel taller at the top and bottom.
TEST(ButtonGroupLayout, GlyphAndCaptionOfAHostPaintedButton)
{
    // A 100 x 20 cell with a 13 x 13 glyph: centred across at y 3.
    const TRect cell{10, 20, 110, 40};
    struct Case
    {
        bool PaintCopy, Native;
        const char* Glyph;
        const char* Caption;
    };
    // Painting a copy moves the caption up by one in both styles. The shift of one to the right
    // applies to the non-native glyph alone, and the caption follows because it is measured from
    // the glyph: 24 + 5 = 29. Its right edge stays at 109.
    const Case cases[] = {{false, false, "(10,23,23,36)", "(28,20,109,40)"},
                          {true, false, "(11,23,24,36)", "(29,19,109,39)"},
                          {false, true, "(10,23,23,36)", "(26,19,110,41)"},
                          {true, true, "(10,23,23,36)", "(26,18,110,40)"}};
    for (const Case& c : cases) {
        const TRect glyph = ButtonGroupGlyphRect(cell, {13, 13}, c.PaintCopy, c.Native);
        EXPECT_EQ(RectText(glyph), c.Glyph) << c.PaintCopy << c.Native;
        EXPECT_EQ(RectText(ButtonGroupCaptionRect(cell, glyph, c.PaintCopy, c.Native)), c.Caption)
            << c.PaintCopy << c.Native;
    }
}

// The checks have an order. A disabled button is disabled even while captured with the pointer
// inside, and a button being designed stays normal. A captured button is pressed with the pointer
// inside and falls back to hot when the pointer leaves. Without capture, hot needs the pointer
// inside and an empty shift state, so a left button held down from elsewhere, or Shift alone,
// gives normal.
TEST(RadioButtonRules, PaintStateFollowsCaptureAndPointer)
{
    struct Case
    {
        bool Enabled, Designing, Captured, Inside;
        TShiftState Shift;
        TcxButtonState Expected;
    };
    const Case cases[] = {
        {false, false, true, true, {}, cxbsDisabled},   {true, true, false, true, {}, cxbsNormal},
        {true, false, true, true, {ssLeft}, cxbsPressed}, {true, false, true, false, {ssLeft}, cxbsHot},
        {true, false, false, true, {}, cxbsHot},        {true, false, false, true, {ssLeft}, cxbsNormal},
        {true, false, false, true, {ssShift}, cxbsNormal}, {true, false, false, false, {}, cxbsNormal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RadioButtonPaintState(c.Enabled, c.Designing, c.Captured, c.Inside, c.Shift), c.Expected)
            << c.Enabled << c.Designing << c.Captured << c.Inside;
}

// Margins are read as left, top, right, bottom. For a button inside a group they depend on native
// drawing, and in the two non-native child cases neither word wrap nor alignment changes them. A
// standalone button is raised by one, and word wrap can widen its right margin, from 1 to 6 in the
// plain left-justified case. Native right-justified text keeps 0 with or without wrapping.
TEST(RadioButtonRules, CaptionMarginsByCase)
{
    struct Case
    {
        bool Child, Native, WordWrap;
        TAlignment Alignment;
        const char* Expected;
    };
    const Case cases[] = {
        {true, false, false, taLeftJustify, "(5,0,1,0)"},   {true, false, true, taRightJustify, "(5,0,1,0)"},
        {true, true, false, taRightJustify, "(3,0,0,0)"},   {false, false, false, taLeftJustify, "(2,-1,1,0)"},
        {false, false, false, taRightJustify, "(5,-1,0,0)"}, {false, false, true, taLeftJustify, "(2,-1,6,0)"},
        {false, false, true, taRightJustify, "(5,-1,2,0)"}, {false, true, false, taLeftJustify, "(0,-1,1,0)"},
        {false, true, false, taRightJustify, "(3,-1,0,0)"}, {false, true, true, taLeftJustify, "(0,-1,3,0)"},
        {false, true, true, taRightJustify, "(3,-1,0,0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectText(RadioCaptionMargins(c.Child, c.Native, c.WordWrap, c.Alignment)), c.Expected)
            << c.Child << c.Native << c.WordWrap << int(c.Alignment);
}

TEST(RadioGroupValues, ValueAndIndexBothWays)
{
    // The properties object is used without an owning editor, so the mapping between values and
    // indexes has to work on its own.
    TcxRadioGroupProperties properties(nullptr);
    auto add = [&](const AnsiString& caption, const Variant& value) {
        auto* item = static_cast<TcxRadioGroupItem*>(properties.GetItems()->Add());
        item->SetCaption(caption);
        item->SetValue(value);
    };
    // Null as an item's value means the item has none, and its caption then serves as the value.
    // That is why "A" and "B" can be found by text below.
    add("A", Null());
    add("B", Null());
    add("10", Integer(10));
    add("10", Null()); // never reached: the item before stands for 10 by its value
    properties.SetDefaultCaption("нет"_cp);
    properties.SetDefaultValue(Integer(-1));
    struct Case
    {
        Variant Value;
        int Index;
        AnsiString Display;
    };
    // The match is case-sensitive, so "b" finds nothing. Null is not matched with the items whose
    // own value is Null; it gives -1 like an unknown value, and both then show the default
    // caption.
    const Case cases[] = {
        {Variant(AnsiString("B")), 1, "B"},   {Variant(AnsiString("b")), -1, "нет"_cp},
        {Variant(Integer(10)), 2, "10"},      {Variant(AnsiString("A")), 0, "A"},
        {Null(), -1, "нет"_cp},               {Variant(Integer(11)), -1, "нет"_cp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(properties.GetRadioGroupItemIndex(c.Value), c.Index) << VarToStr(c.Value);
        EXPECT_EQ(Variant(properties.GetDisplayText(c.Value)).AsString(), c.Display) << VarToStr(c.Value);
    }
    EXPECT_EQ(VarToStr(properties.GetEditValueOfIndex(1)), "B") << "a value-less item stands for its caption";
    EXPECT_EQ(properties.GetEditValueOfIndex(2).AsInteger(), 10);
    EXPECT_EQ(properties.GetEditValueOfIndex(-1).AsInteger(), -1) << "nothing chosen is the default value";
    // The text "10" and the number 10 compare as equal because both are shown as "10", although
    // their types differ.
    EXPECT_TRUE(properties.CompareDisplayValues(Variant(AnsiString("10")), Variant(Integer(10))));
    EXPECT_FALSE(properties.CompareDisplayValues(Variant(AnsiString("A")), Variant(AnsiString("B"))));
}

// Fixture for tests with a real form. The event log is shared between the handlers that Build
// installs and the tests, which read it through TakeLog.
class RadioGroupFormTest : public SpecialisedFormTest
{
protected:
    // The form is given as owner as well as parent, so tests keep a plain pointer and do not
    // delete the group. The handlers are attached after the items and columns are set, which keeps
    // that part of the set-up out of the log. A count above 5 repeats the captions from the start.
    TcxRadioGroup* Build(int count = 3, int columns = 1, const AnsiString& caption = "&Тип"_cp)
    {
        auto* group = new TcxRadioGroup(Form);
        group->SetParent(Form);
        group->SetBounds(10, 10, 200, 110);
        group->SetText(caption);
        const AnsiString captions[] = {"Улица"_cp, "Проспект"_cp, "Переулок"_cp, "Площадь"_cp, "Шоссе"_cp};
        for (int i = 0; i < count; ++i)
            AddItem(group, captions[i % 5]);
        group->GetProperties()->SetColumns(columns);
        group->OnClick = [this](TObject*) { Log.push_back("Click"); };
        group->GetProperties()->OnChange = [this](TObject*) { Log.push_back("Change"); };
        ShowForm();
        test_driver::PumpUntilIdle();
        return group;
    }
    static void AddItem(TcxRadioGroup* group, const AnsiString& caption)
    {
        static_cast<TcxRadioGroupItem*>(group->GetProperties()->GetItems()->Add())->SetCaption(caption);
    }
    // Joins the logged names with single spaces and empties the log, so each call reports just
    // what happened since the one before. Calling it and dropping the result clears the log before
    // a step under test.
    std::string TakeLog()
    {
        std::string s;
        for (const std::string& e : Log)
            s += (s.empty() ? "" : " ") + e;
        Log.clear();
        return s;
    }
    std::vector<std::string> Log;
};

// An index past the end becomes the last one (7 becomes 2 with three items) and anything below -1
// becomes -1, which stands for nothing chosen. Events and the modified flag depend on the clamped
// index: setting 1 twice reports the first time and stays silent the second.
TEST_F(RadioGroupFormTest, ItemIndexIsClampedAndReportedOnce)
{
    TcxRadioGroup* group = Build();
    TakeLog();
    struct Case
    {
        int Set, Expected;
    };
    for (const Case& c : {Case{7, 2}, Case{-5, -1}, Case{1, 1}, Case{1, 1}}) {
        const int before = group->GetItemIndex();
        // The flag is cleared before every case, otherwise a change made by an earlier case would
        // still show in the one that changes nothing.
        group->SetModifiedAfterEnter(false);
        group->SetItemIndex(c.Set);
        EXPECT_EQ(group->GetItemIndex(), c.Expected) << c.Set;
        const bool changed = before != c.Expected;
        // The group checks its button without the button reporting back: one click, one change.
        EXPECT_EQ(TakeLog(), changed ? "Click Change" : "") << c.Set;
        EXPECT_EQ(group->GetModifiedAfterEnter(), changed) << c.Set;
    }
    EXPECT_EQ(VarToStr(group->GetEditValue()), "Проспект"_cp);
    EXPECT_TRUE(group->GetRadioButton(1)->GetChecked());
    // Locking holds back OnClick but not OnChange, so code that listens for value changes still
    // hears of an index set while clicks are locked.
    group->LockClick(true);
    group->SetItemIndex(0);
    group->LockClick(false);
    EXPECT_EQ(TakeLog(), "Change") << "locked clicks";
    // A value that matches no item is accepted and leaves nothing chosen; the former choice does
    // not stay behind.
    group->SetEditValue(Variant(AnsiString("nothing of the sort")));
    EXPECT_EQ(group->GetItemIndex(), -1);
}

// Compares button pointers, not just counts, because rebuilding the whole list would give the
// right count too but would lose the focus and state held by the surviving windows.
TEST_F(RadioGroupFormTest, DeletingAnItemFreesOnlyItsButton)
{
    TcxRadioGroup* group = Build(3);
    ASSERT_EQ(group->ButtonCount(), 3);
    TWinControl* first = group->GetButton(0);
    TWinControl* third = group->GetButton(2);
    group->GetProperties()->GetItems()->Delete(1);
    ASSERT_EQ(group->ButtonCount(), 2);
    // After item 1 is deleted, the third button moves down to index 1 as the same object with its
    // own caption.
    EXPECT_EQ(group->GetButton(0), first);
    EXPECT_EQ(group->GetButton(1), third);
    EXPECT_EQ(group->GetButton(1)->GetText(), "Переулок"_cp);
    group->GetProperties()->GetItems()->Add();
    ASSERT_EQ(group->ButtonCount(), 3);
    EXPECT_EQ(group->GetButton(1), third);
    // An item's enabled flag has to reach its button at once, without adding or removing items.
    group->GetProperties()->GetItem(0)->SetEnabled(false);
    EXPECT_FALSE(group->GetButton(0)->GetEnabled());
}

TEST_F(RadioGroupFormTest, TheStylesFontReachesTheButtonsAndTheirPlaces)
{
    TcxRadioGroup* group = Build(2);
    // The position is read before the font grows, since a larger group caption pushes the buttons
    // down and the later check compares against this value.
    const int top = group->GetButton(0)->GetTop();
    TFont* font = group->GetStyle()->GetFont();
    font->SetSize(font->GetSize() * 2);
    font->SetColor(clMaroon);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(group->GetButton(1)->GetFont()->GetSize(), font->GetSize());
    EXPECT_EQ(group->GetButton(1)->GetFont()->GetColor(), clMaroon);
    EXPECT_GT(group->GetButton(0)->GetTop(), top) << "below the taller caption";
}

// With 4 items in 3 columns there are 2 rows, so items 0 and 1 share the first column, 2 and 3 the
// second, and nothing is left for the third.
TEST_F(RadioGroupFormTest, FourItemsInThreeColumnsLeaveTheThirdEmpty)
{
    TcxRadioGroup* group = Build(4, 3);
    std::vector<int> lefts;
    for (int i = 0; i < 4; ++i)
        lefts.push_back(group->GetButton(i)->GetLeft());
    EXPECT_EQ(lefts[0], lefts[1]);
    EXPECT_EQ(lefts[2], lefts[3]);
    EXPECT_LT(lefts[0], lefts[2]);
    // The columns are a third of the width each: the second ends well before the right edge.
    EXPECT_LT(group->GetButton(2)->GetLeft() + group->GetButton(2)->GetWidth(), group->GetWidth() * 3 / 4);
}

TEST_F(RadioGroupFormTest, ArrowsTabSpaceAndClicksChooseItems)
{
    TcxRadioGroup* group = Build(5, 2);
    auto* before = new TEdit(Form);
    before->SetParent(Form);
    before->SetBounds(220, 10, 80, 21);
    // The group was created first, so this edit is moved to the front of the tab order. Tab then
    // goes from it to the group and on to the other edit.
    before->SetTabOrder(0);
    auto* after = new TEdit(Form);
    after->SetParent(Form);
    after->SetBounds(220, 40, 80, 21);
    test_driver::PumpUntilIdle();

    // Nothing chosen: Tab passes the group by.
    before->SetFocus();
    test_driver::PumpUntilIdle();
    form_test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(after->Focused());
    EXPECT_EQ(group->GetItemIndex(), -1);

    // A click chooses; the arrows move inside the columns and choose what they reach.
    form_test_driver::Click(group->GetButton(1));
    EXPECT_EQ(group->GetItemIndex(), 1);
    EXPECT_TRUE(group->GetButton(1)->Focused());
    EXPECT_EQ(TakeLog(), "Click Change");
    struct Step
    {
        WORD Key;
        int Expected;
    };
    // Column 0 holds 0-2, column 1 holds 3-4 (shorter): Down from 4 stays, Right from 2 stays.
    const Step steps[] = {{VK_DOWN, 2}, {VK_DOWN, 2}, {VK_RIGHT, 2}, {VK_UP, 1}, {VK_RIGHT, 4},
                          {VK_DOWN, 4}, {VK_UP, 3},   {VK_LEFT, 0},  {VK_LEFT, 0}};
    for (const Step& s : steps) {
        form_test_driver::PressKey(s.Key);
        EXPECT_EQ(group->GetItemIndex(), s.Expected) << "key " << s.Key;
        // The focus has to move together with the choice, and it must stay on the same button when
        // a key has nowhere to go.
        EXPECT_TRUE(group->GetButton(s.Expected)->Focused()) << "key " << s.Key;
    }
    // Now chosen: Tab reaches the chosen button.
    before->SetFocus();
    test_driver::PumpUntilIdle();
    form_test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(group->GetButton(0)->Focused());

    // Read-only: neither a click nor the space key changes the choice.
    group->GetProperties()->SetReadOnly(true);
    TakeLog();
    test_driver::AdvanceClock(600);
    form_test_driver::Click(group->GetButton(3));
    form_test_driver::PressKey(VK_SPACE);
    EXPECT_EQ(group->GetItemIndex(), 0);
    EXPECT_TRUE(group->GetRadioButton(0)->GetChecked());
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(RadioGroupFormTest, TheFocusEntersAndLeavesTheGroupOnceAcrossItsButtons)
{
    TcxRadioGroup* group = Build(3);
    auto* before = new TEdit(Form);
    before->SetParent(Form);
    before->SetBounds(220, 10, 80, 21);
    before->SetTabOrder(0);
    // An item has to be chosen first, because Tab skips a group in which nothing is chosen.
    group->SetItemIndex(0);
    before->SetFocus();
    test_driver::PumpUntilIdle();
    int changes = 0;
    // The handler is attached after the set-up is pumped, so the count starts at zero just before
    // the Tab that enters the group. The group's focus is that of the frame and its buttons
    // together, and a move between two buttons must not count as leaving and entering again.
    group->OnFocusChanged = [&](TObject*) { ++changes; };
    form_test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(group->GetButton(0)->Focused());
    EXPECT_EQ(changes, 1) << "entered";
    EXPECT_TRUE(group->IsFocused());
    EXPECT_FALSE(group->IsContainerFocused()) << "a button holds the focus, not the frame";
    form_test_driver::PressKey(VK_DOWN);
    EXPECT_TRUE(group->GetButton(1)->Focused());
    EXPECT_EQ(changes, 1) << "from button to button the group keeps the focus";
    before->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(changes, 2) << "left";
    EXPECT_FALSE(group->IsFocused());
}

// The focus starts in another edit, so the accelerator has to bring it into the group. With
// nothing chosen before, the first button takes both the focus and the choice.
TEST_F(RadioGroupFormTest, TheCaptionAcceleratorChoosesTheFirstItem)
{
    TcxRadioGroup* group = Build(3, 1, "&Тип"_cp);
    auto* other = new TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(220, 10, 80, 21);
    other->SetFocus();
    test_driver::PumpUntilIdle();
    // The letter is sent in lower case while the caption marks a capital, so the match ignores
    // case. The cast to unsigned char keeps a byte above 127 from being sign-extended when it is
    // widened to WPARAM. A result of 1 tells the sender that the character was used.
    EXPECT_EQ(SendMessage(group->GetHandle(), CM_DIALOGCHAR, WPARAM(static_cast<unsigned char>("т"_cp[0])), 0), 1);
    EXPECT_TRUE(group->GetButton(0)->Focused());
    EXPECT_EQ(group->GetItemIndex(), 0);
}

TEST_F(RadioGroupFormTest, WhatHappensOnAButtonHappensOnTheGroup)
{
    TcxRadioGroup* group = Build(3);
    std::vector<std::string> seen;
    // Formats a point the same way for the events seen and those expected, so the lists can be
    // compared as text.
    auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    group->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { seen.push_back("down " + at(x, y)); };
    group->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { seen.push_back("up " + at(x, y)); };
    group->OnKeyDown = [&](TObject*, Word& key, TShiftState) { seen.push_back("key " + std::to_string(key)); };
    TWinControl* button = group->GetButton(1);
    // The click is given in the button's own coordinates as (5,4). The group has to report it
    // shifted by the button's position, which is how the expected text below is built.
    test_driver::Click(test_driver::ScreenPointOf(button->GetHandle(), {5, 4}));
    form_test_driver::PressKey(VK_F5);
    const std::string inGroup = at(button->GetLeft() + 5, button->GetTop() + 4);
    // The whole list is compared, so an event that reached the group twice, once from the button
    // and once by itself, would fail as surely as a missing one.
    const std::vector<std::string> expected{"down " + inGroup, "up " + inGroup, "key " + std::to_string(VK_F5)};
    EXPECT_EQ(seen, expected) << "in the group's coordinates";
    EXPECT_EQ(group->GetItemIndex(), 1) << "the button still takes its own click";
    EXPECT_FALSE(button->GetParentShowHint());

    // A host's message focuses a button by index; an index out of range changes nothing.
    for (const WPARAM index : {WPARAM(2), WPARAM(7)})
        SendMessage(group->GetHandle(), kRadioGroupFocusButtonMessage, index, 0);
    // Checked after both messages: index 2 moved the focus, and index 7 must have left it there.
    EXPECT_TRUE(group->GetButton(2)->Focused());

    // Activated by a host's click (given in the parent's coordinates), the button there is pressed.
    TcxCustomEditData* data = nullptr;
    // The sum of the group's and the button's positions gives the point in the form's coordinates,
    // and 2 more in each direction puts it inside the button.
    const TPoint onFirst{group->GetLeft() + group->GetButton(0)->GetLeft() + 2, group->GetTop() + group->GetButton(0)->GetTop() + 2};
    // The first call carries the left button in its shift state and the second an empty one, so
    // together they stand for a press and its release at the same point.
    group->ActivateByMouse(TShiftState{ssLeft}, onFirst.X, onFirst.Y, data);
    group->ActivateByMouse(TShiftState{}, onFirst.X, onFirst.Y, data);
    EXPECT_EQ(group->GetItemIndex(), 0);

    // A group that drags itself is dragged by a press on any of its buttons.
    group->SetDragMode(dmAutomatic);
    EXPECT_EQ(group->GetButton(2)->GetDragMode(), dmAutomatic);
    // The message goes straight to the button's window, so this tests that the button passes the
    // press on as a drag of the group instead of handling it as a click.
    SendMessage(group->GetButton(2)->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({3, 3}));
    EXPECT_TRUE(group->Dragging());
    // Ends the drag without a drop, so that the group is no longer dragging when the choice is
    // checked.
    group->EndDrag(false);
    EXPECT_EQ(group->GetItemIndex(), 0) << "the press dragged; it chose nothing";
}

TEST_F(RadioGroupFormTest, WhatLiesBehindAGroupShowsBehindItsButtons)
{
    auto* host = new TcxGroupBox(Form);
    host->SetParent(Form);
    host->SetBounds(10, 10, 260, 140);
    // The in-place editor has no owning component; the unique pointer frees it. It therefore has
    // to be taken off its parent again before this test ends.
    std::unique_ptr<TcxCustomEdit> inplace(TcxCustomEdit::CreateInplace(ClassOf<TcxRadioGroup>(), nullptr, true));
    auto* group = static_cast<TcxRadioGroup*>(inplace.get());
    group->SetParent(host);
    group->SetBounds(20, 20, 200, 90);
    AddItem(group, "Улица"_cp);
    AddItem(group, "Проспект"_cp);
    group->SetItemIndex(0);
    ShowForm();
    test_driver::PumpUntilIdle();
    TWinControlList order;
    Form->GetTabOrderList(order);
    // The group box is just a frame around other controls and must not be a tab stop itself, while
    // the button nested two levels below it has to be listed exactly once.
    EXPECT_EQ(std::count(order.begin(), order.end(), static_cast<TWinControl*>(host)), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), group->GetButton(0)), 1);


    // A host that paints the group's background paints behind the buttons too, in the group's
    // coordinates.
    std::vector<TPoint> origins;
    // The handler sets the handled flag before it looks at the canvas, so a call without a canvas
    // still gets the answer that the host paints the background, and no drawing is tried.
    group->GetEditViewInfo()->SetOnDrawBackground([&](TcxCustomEditViewInfo*, TcxCanvas* canvas, bool& handled) {
        handled = true;
        if (canvas == nullptr)
            return;
        TPoint origin{};
        // The window origin shows how the canvas was shifted for the button being painted. With
        // the origin at the button's place in the group, a fill of the whole group area from (0,0)
        // covers the right part of the button.
        GetWindowOrgEx(canvas->GetHandle(), &origin);
        origins.push_back(origin);
        canvas->FillRectColor({0, 0, 200, 90}, clLime);
    });
    TWinControl* second = group->GetButton(1);
    second->Invalidate();
    test_driver::PumpUntilIdle();
    // The pixel lies 2 from the right edge and 1 from the top, away from the glyph and the
    // caption, so it shows the background.
    EXPECT_EQ(form_test_driver::ReadPixel(second, {second->GetWidth() - 2, 1}), ColorToRGB(clLime));
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("radio_group_host_background.png")));
    ASSERT_FALSE(origins.empty());
    EXPECT_EQ(origins.back(), (TPoint{second->GetLeft(), second->GetTop()}));
    // The handler refers to a local list, so it is removed as soon as the checks are done and
    // cannot be called by a later paint.
    group->GetEditViewInfo()->SetOnDrawBackground({});
    group->SetParent(nullptr);

    TcxRadioGroup* standalone = Build(2);
    for (const bool transparent : {false, true}) {
        standalone->SetTransparent(transparent);
        test_driver::PumpUntilIdle();
        // The pump before this line clears any pending painting, so the update region read next
        // comes from the move alone. A transparent group shows what lies behind it, which changes
        // with its position, and its buttons must be repainted; an opaque one can move with its
        // picture intact.
        standalone->SetBounds(standalone->GetLeft() + 5, standalone->GetTop(), standalone->GetWidth(),
                              standalone->GetHeight());
        EXPECT_EQ(GetUpdateRect(standalone->GetButton(1)->GetHandle(), nullptr, false) != FALSE, transparent);
        test_driver::PumpUntilIdle();
    }
}

// Receiving the focus by keyboard checks a standalone button and counts as a click. The counter
// makes sure that the focus and the check do not each report one.
TEST_F(RadioGroupFormTest, AStandaloneRadioButtonIsCheckedByTheFocusOnce)
{
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(10, 10, 80, 21);
    auto* button = new TcxRadioButton(Form);
    button->SetParent(Form);
    button->SetBounds(10, 40, 120, 17);
    button->SetText("Только открытые"_cp);
    // Tab stops only at controls that ask for it, and the test depends on Tab reaching this button
    // from the edit.
    button->SetTabStop(true);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    ShowForm();
    edit->SetFocus();
    test_driver::PumpUntilIdle();
    form_test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(button->Focused());
    EXPECT_TRUE(button->GetChecked());
    EXPECT_EQ(clicks, 1);
}

TEST_F(RadioGroupFormTest, ARadioButtonShowsItsOwnPopupMenuAndTakesItsShortcuts)
{
    auto* button = new TcxRadioButton(Form);
    button->SetParent(Form);
    button->SetBounds(10, 40, 140, 17);
    button->SetText("Только открытые"_cp);
    auto* menu = new TRecordingPopupMenu(Form, 'K');
    button->SetPopupMenu(menu);
    int keysSeen = 0;
    button->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++keysSeen; };
    ShowForm();
    button->SetFocus();
    test_driver::PumpUntilIdle();

    const TPoint inside = test_driver::ScreenPointOf(button->GetHandle(), {30, 8});
    test_driver::Click(inside, MouseButton::Right);
    // A position of (-1,-1) is the platform's sign for a menu asked for by keyboard, with no
    // pointer position to use. The menu then opens at the button's top left corner, while the
    // right click before it opens at the pointer.
    SendMessage(button->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(button->GetHandle()),
                PointToLParam({-1, -1}));
    const std::vector<TPoint> expected = {inside, test_driver::ScreenPointOf(button->GetHandle(), {0, 0})};
    EXPECT_EQ(menu->Shown, expected);

    // Ctrl arrives as a key of its own before K, so the button sees one key. A count of 2 would
    // mean that the shortcut was offered to the button's handler as well as to the menu.
    form_test_driver::PressKey('K', test_driver::kCtrl);
    EXPECT_EQ(menu->ShortCuts, 1);
    EXPECT_EQ(keysSeen, 1) << "only Ctrl reaches the button; K went to the menu";

    auto* plain = new TComponent(Form);
    button->SetPopupMenu(plain);
    EXPECT_EQ(button->GetPopupMenu(), nullptr) << "a component that is no menu is taken as none";
    button->SetPopupMenu(menu);
    // The menu is deleted while the button still refers to it, so the button has to drop the
    // reference when told of the deletion, or the right click below would use freed memory.
    delete menu;
    EXPECT_EQ(button->GetPopupMenu(), nullptr) << "a freed menu is forgotten";
    test_driver::Click(inside, MouseButton::Right);  // and nothing is shown

    // A platform popup menu shows at the pointer too; the picture is taken while it is open.
    auto* standard = new TPopupMenu(Form);
    for (const AnsiString& caption : {"&Выбрать"_cp, "&Сбросить выбор"_cp}) {
        auto* item = new TMenuItem(standard);
        item->SetCaption(caption);
        standard->GetItems()->Add(item);
    }
    button->SetPopupMenu(standard);
    bool shot = false;
    // The action is queued before the click because the click does not return while the menu is
    // open. The action runs inside the menu's own message loop, takes the picture and then sends
    // Escape down and up to close the menu, which lets the click return.
    test_driver::QueueIdleAction([&] {
        shot = test_driver::Screenshot(BuildFolderPath("radio_button_popup_menu.png"));
        PostNativeKey(VK_ESCAPE, true);
        PostNativeKey(VK_ESCAPE, false);
    });
    test_driver::Click(inside, MouseButton::Right);
    // Drops an action that did not run, for instance if no menu opened, so it cannot fire later
    // with references to locals that are gone. The flag checked next tells whether it ran.
    test_driver::ClearIdleActions();
    EXPECT_TRUE(shot);
    EXPECT_EQ(standard->GetPopupPoint(), inside);
    EXPECT_EQ(standard->GetPopupComponent(), button);
}

// An empty form class that gives the reader a named root to fill. It has to be registered with the
// class system, which the macros here and below do.
class TRadioGroupRoot : public TForm
{
    DECLARE_CLASS(TRadioGroupRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// The unnamed namespace is closed around this line because a template can be specialised only in a
// namespace that encloses it. The body is empty since the class adds no properties to those of its
// base.
template <> void ClassDescription<TRadioGroupRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TRadioGroupRoot)

namespace {

TEST_F(RadioGroupFormTest, SettingsRoundTripAndTheIndexIsClampedWhenLoadingEnds)
{
    // The reader creates components from the class names in the text, so the group's class has to
    // be registered before reading starts.
    RegisterClasses({ClassOf<TcxRadioGroup>()});
    TRadioGroupRoot root(nullptr);
    // The index stands before the items in this text, so at the time it is read there is nothing
    // to clamp it against. It has to be kept as 7 until loading ends and the three items are
    // known, and then becomes 2.
    ReadComponentText(&root, "object Root: TRadioGroupRoot\n"
                             "  object Kind: TcxRadioGroup\n"
                             "    Caption = 'Kind'\n"
                             "    ItemIndex = 7\n"
                             "    Properties.Columns = 2\n"
                             "    Properties.DefaultValue = 0\n"
                             "    Properties.Items = <\n"
                             "      item\n"
                             "        Caption = 'One'\n"
                             "        Value = 1\n"
                             "      end\n"
                             "      item\n"
                             "        Caption = 'Two'\n"
                             "        Tag = 5\n"
                             "      end\n"
                             "      item\n"
                             "        Caption = 'Three'\n"
                             "        Enabled = False\n"
                             "      end>\n"
                             "  end\n"
                             "end\n");
    auto* group = dynamic_cast<TcxRadioGroup*>(root.FindComponent("Kind"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetProperties()->GetItems()->Count(), 3);
    EXPECT_EQ(group->ButtonCount(), 3);
    EXPECT_EQ(group->GetItemIndex(), 2) << "7 kept while loading, clamped when applied";
    // The third item has no value, so the edit value is its caption. The item is also disabled,
    // which does not stop an index from choosing it.
    EXPECT_EQ(VarToStr(group->GetEditValue()), "Three");

    const AnsiString text = WriteComponentText(&root);
    // Settings that differ from their defaults must be written, including a default value of 0,
    // which is not the same as having none. The two checks for absence make sure that untouched
    // settings stay out of the text.
    EXPECT_NE(text.find("Columns = 2"), AnsiString::npos) << text;
    EXPECT_NE(text.find("Value = 1"), AnsiString::npos) << text;
    EXPECT_NE(text.find("Tag = 5"), AnsiString::npos) << text;
    EXPECT_NE(text.find("Enabled = False"), AnsiString::npos) << text;
    EXPECT_NE(text.find("DefaultValue = 0"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("DefaultCaption"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("WordWrap"), AnsiString::npos) << text;

    // Reading the written text into a fresh root shows that nothing needed was left out: the
    // clamped index, the first item's number and the disabled button all come back.
    TRadioGroupRoot again(nullptr);
    ReadComponentText(&again, text);
    auto* reread = dynamic_cast<TcxRadioGroup*>(again.FindComponent("Kind"));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetItemIndex(), 2);
    EXPECT_EQ(reread->GetProperties()->GetItem(0)->GetValue().AsInteger(), 1);
    EXPECT_FALSE(reread->GetButton(2)->GetEnabled());
}

// With nothing checked a group shows its default value whether it was set by code or read, so what
// a form description stores of it reads back the same.
TEST_F(RadioGroupFormTest, ADefaultValueSetByCodeIsShownAsWhenRead)
{
    RegisterClasses({ClassOf<TcxRadioGroup>()});
    TRadioGroupRoot root(nullptr);
    auto* group = new TcxRadioGroup(&root);
    static_cast<TComponent*>(group)->SetName("Kind");
    group->SetParent(&root);
    for (const char* caption : {"One", "Two"})
        AddItem(group, caption);
    // No index is set here. The default value matches the caption of the second item, so setting
    // it alone has to choose that item.
    group->GetProperties()->SetDefaultValue(Variant(AnsiString("Two")));
    EXPECT_EQ(VarToStr(group->GetEditValue()), "Two");
    EXPECT_EQ(group->GetItemIndex(), 1);

    const AnsiString text = WriteComponentText(&root);
    TRadioGroupRoot again(nullptr);
    ReadComponentText(&again, text);
    auto* reread = dynamic_cast<TcxRadioGroup*>(again.FindComponent("Kind"));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetItemIndex(), 1);
    // Writing the reread group must give the same text again, so repeated loading and saving does
    // not drift.
    EXPECT_EQ(WriteComponentText(&again), text);
}

using RadioGroupPaintTest = RadioGroupFormTest;

TEST_F(RadioGroupPaintTest, ContactSheetOfColumnsStatesAndInplacePainting)
{
    TcxRadioGroup* columns = Build(5, 2, "Тип улицы"_cp);
    columns->SetItemIndex(3);
    auto* disabled = new TcxRadioGroup(Form);
    disabled->SetParent(Form);
    disabled->SetBounds(220, 10, 160, 110);
    disabled->SetText("Недоступно"_cp);
    for (const AnsiString& caption : {"Да"_cp, "Нет"_cp})
        AddItem(disabled, caption);
    disabled->SetItemIndex(1);
    disabled->SetEnabled(false);
    auto* focused = new TcxRadioGroup(Form);
    focused->SetParent(Form);
    focused->SetBounds(10, 130, 250, 80);
    focused->SetText("Фокус"_cp);
    focused->GetStyle()->SetBorderStyle(TcxContainerBorderStyle(ebsUltraFlat));
    for (const AnsiString& caption : {"Слева"_cp, "Справа"_cp, "По центру"_cp})
        AddItem(focused, caption);
    focused->GetProperties()->SetColumns(3);
    Form->SetBounds(0, 0, 420, 330);
    test_driver::PumpUntilIdle();
    focused->SetItemIndex(1);
    // The index is set before the focus, because the group hands the focus to its chosen button,
    // here the middle one.
    focused->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(focused->GetButton(1)->Focused());

    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(400, 320);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect({0, 0, 400, 320});
    // Each group is painted at its own position on the form, so the sheet keeps the form's
    // arrangement and the in-place copy fits below, from y 230.
    for (TcxRadioGroup* g : {columns, disabled, focused})
        g->PaintTo(sheet.GetCanvas()->GetHandle(), g->GetLeft(), g->GetTop());

    // The same items painted in place by a host without child windows.
    TcxCanvas canvas(sheet.GetCanvas());
    TcxCustomRadioGroupViewInfo info;
    const TRect cell{10, 230, 390, 300};
    // The value passed is the caption of the fourth item, so the painted copy has to find index 3
    // from the value. The properties and the style are borrowed from the live group.
    PaintInplace(&canvas, columns->GetProperties(), static_cast<TcxCustomEditStyle*>(columns->GetStyle()), cell,
                 Variant("Площадь"_cp), info);
    ASSERT_EQ(info.GroupButtons.size(), 5u);
    EXPECT_EQ(info.ItemIndex, 3);
    SaveScreenshot(sheet, "radio_groups");

    // The checked button of the in-place copy has its dot: the image differs from an unchecked one.
    TBitmap single;
    single.SetPixelFormat(pf32bit);
    single.SetSize(20, 20);
    TcxCanvas singleCanvas(single.GetCanvas());
    single.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    single.GetCanvas()->FillRect({0, 0, 20, 20});
    // Draws a checked glyph alone on the same background colour, to serve as the reference for the
    // pixel comparison below.
    DrawRadioButtonImage(&singleCanvas, 0, 0, clDefault, info.ButtonKind, cxbsNormal, true, false, false);
    const TSize image = RadioButtonImageSize();
    const TPoint centre{image.cx / 2, image.cy / 2};
    const TcxButtonGroupButtonInfo& chosen = info.GroupButtons[3];
    // The glyph is centred vertically in its cell, so the spare height is halved to find its top.
    // The centre of the glyph is where the dot lies, and its colour must equal that of the
    // reference.
    const int top = chosen.Bounds.Top + (chosen.Bounds.Bottom - chosen.Bounds.Top - image.cy) / 2;
    EXPECT_EQ(sheet.GetCanvas()->GetPixels(chosen.Bounds.Left + centre.X, top + centre.Y),
              single.GetCanvas()->GetPixels(centre.X, centre.Y));
}

TEST(ButtonGroupRules, HostPaintedButtonStates)
{
    struct Case
    {
        const char* Name;
        TcxButtonGroupStateInput Input;
        TcxButtonState State;
    };
    // Builds a state input from the four fields that vary most and leaves the others at their
    // defaults. The next helper takes such an input by value, changes the copy and returns it, so
    // rare fields can be set inside the table.
    auto input = [](bool under, TShiftState shift, bool leftPress = false, bool wasPressed = false) {
        TcxButtonGroupStateInput in;
        in.IsUnderMouse = under;
        in.Shift = shift;
        in.IsLeftPress = leftPress;
        in.WasPressed = wasPressed;
        return in;
    };
    auto with = [](TcxButtonGroupStateInput in, auto change) {
        change(in);
        return in;
    };
    // Hot needs the pointer over the button and an empty shift state. Pressed needs the left
    // button, alone or with the double-click flag, and either a press arriving now or one that
    // began on this button; holding the left button from elsewhere gives normal. A button the host
    // marks as pressed is pressed without the pointer and even while designing, which otherwise
    // suppresses the hot look.
    const Case cases[] = {
        {"away", input(false, {}), cxbsNormal},
        {"hovered", input(true, {}), cxbsHot},
        {"hovered with Shift", input(true, {ssShift}), cxbsNormal},
        {"left press", input(true, {ssLeft}, true), cxbsPressed},
        {"double click", input(true, {ssLeft, ssDouble}, true), cxbsPressed},
        {"held after the press", input(true, {ssLeft}, false, true), cxbsPressed},
        {"held from elsewhere", input(true, {ssLeft}), cxbsNormal},
        {"left press with Ctrl", input(true, {ssLeft, ssCtrl}, true), cxbsNormal},
        {"right press", input(true, {ssRight}), cxbsNormal},
        {"host's pressed button away from the mouse",
         with(input(false, {}), [](TcxButtonGroupStateInput& in) { in.IsHostPressed = true; }), cxbsPressed},
        {"host's pressed button while designing",
         with(input(false, {}), [](TcxButtonGroupStateInput& in) { in.IsHostPressed = in.Designing = true; }),
         cxbsPressed},
        {"hovered while designing", with(input(true, {}), [](TcxButtonGroupStateInput& in) { in.Designing = true; }),
         cxbsNormal},
        {"disabled", with(input(true, {}), [](TcxButtonGroupStateInput& in) { in.Enabled = false; }), cxbsDisabled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ButtonGroupButtonState(c.Input), c.State) << c.Name;
}

// A host paints the group in place and follows the mouse: hot under the pointer, pressed from
// the left press until release, the pressed look staying with the button it started on.
TEST_F(RadioGroupPaintTest, InplaceButtonsFollowTheMouseThroughHotAndPressed)
{
    TcxRadioGroup* group = Build(3, 3, "Тип"_cp);
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(400, 90);
    sheet.GetCanvas()->GetBrush()->SetColor(clWindow);
    sheet.GetCanvas()->FillRect({0, 0, 400, 90});
    TcxCanvas canvas(sheet.GetCanvas());
    auto* properties = group->GetProperties();
    auto* style = static_cast<TcxCustomEditStyle*>(group->GetStyle());
    std::unique_ptr<TcxCustomEditViewData> data = properties->CreateViewData(style, true);
    TcxCustomRadioGroupViewInfo info;
    const TRect row{10, 10, 390, 30};
    // Recalculates into the same view info on purpose: the button that was pressed is remembered
    // there between calls, and the held and dragged cases depend on it. The result has one letter
    // per button, h for hot, p for pressed and a dot for the rest.
    auto calculate = [&](const TPoint& p, int button, TShiftState shift) {
        data->Calculate(&canvas, row, p, button, shift, &info, true);
        std::string states;
        for (const TcxButtonGroupButtonInfo& b : info.GroupButtons)
            states += b.State == cxbsHot ? 'h' : b.State == cxbsPressed ? 'p' : '.';
        return states;
    };
    // This first pass, with the pointer outside, lays the buttons out so that their centres can be
    // taken from the bounds afterwards.
    data->Calculate(&canvas, row, {-1, -1}, 0, {}, &info, false);
    ASSERT_EQ(info.GroupButtons.size(), 3u);
    auto centre = [&](int i) {
        const TRect& r = info.GroupButtons[std::size_t(i)].Bounds;
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    };
    EXPECT_EQ(calculate(centre(0), 0, {}), "h..");
    EXPECT_EQ(calculate(centre(0), 1, {ssLeft}), "p..");
    EXPECT_EQ(calculate(centre(0), 0, {ssLeft}), "p..") << "held";
    // The first button is no longer under the pointer and the second is not where the press began,
    // so neither looks pressed, nor hot while the left button is down.
    EXPECT_EQ(calculate(centre(1), 0, {ssLeft}), "...") << "dragged onto another";
    EXPECT_EQ(calculate(centre(1), 0, {}), ".h.") << "released";

    // Two rows as a host shows them: the pointer over "Проспект", then pressing "Переулок".
    calculate(centre(1), 0, {});
    data->EditValueToDrawValue(&canvas, Variant("Улица"_cp), &info);
    info.PaintOn(&canvas);
    TcxCustomRadioGroupViewInfo pressed;
    // The second row lies 40 below the first, so the pointer is moved by the same amount. It has a
    // view info of its own, which keeps the hover state of the first row out of it.
    data->Calculate(&canvas, {10, 50, 390, 70}, {centre(2).X, centre(2).Y + 40}, 1, {ssLeft}, &pressed, true);
    // The value is put into the view info before painting, since the layout pass is given just the
    // pointer and the area and does not know which item is chosen.
    data->EditValueToDrawValue(&canvas, Variant("Улица"_cp), &pressed);
    pressed.PaintOn(&canvas);
    EXPECT_EQ(pressed.GroupButtons[2].State, cxbsPressed);
    SaveScreenshot(sheet, "radio_group_inplace_states");
}

TEST_F(RadioGroupFormTest, AColumnIsFilteredWithAComboOfTheCaptions)
{
    TcxRadioGroup* group = Build(3);
    group->GetProperties()->SetDefaultCaption("любой"_cp);
    // The helper is looked up by the class of the properties, so a column needs no live radio
    // group to be filtered.
    const TClass helper = GetFilterEditsController().FindHelper(ClassOf<TcxRadioGroupProperties>());
    ASSERT_EQ(helper, ClassOf<TcxFilterRadioGroupHelper>());
    std::unique_ptr<TcxCustomEdit> filter(GetFilterEdit(helper, group->GetProperties()));
    auto* combo = dynamic_cast<TcxCustomComboBoxProperties*>(filter->GetActiveProperties());
    ASSERT_NE(combo, nullptr);
    // The list has the three captions and nothing for the default caption, although one was set
    // above.
    ASSERT_EQ(combo->GetItems()->Count(), 3);
    EXPECT_EQ(combo->GetItems()->Strings(2), "Переулок"_cp);
    // A fixed list lets the user pick one of the captions but not type another text, so a filter
    // cannot hold a value that matches no item.
    EXPECT_EQ(combo->GetDropDownListStyle(), lsFixedList);
    // Setting a value picks its caption; reading it back gives the value and the caption.
    ClassInstanceAs<TcxFilterRadioGroupHelper>(helper)->SetFilterValue(filter.get(), group->GetProperties(),
                                                                         Variant("Проспект"_cp));
    AnsiString text;
    Variant value;
    ClassInstanceAs<TcxFilterRadioGroupHelper>(helper)->GetFilterValue(filter.get(), group->GetProperties(), text,
                                                                         value);
    // These items have no values of their own, so the text and the value read back are both the
    // caption.
    EXPECT_EQ(text, "Проспект"_cp);
    EXPECT_EQ(VarToStr(value), "Проспект"_cp);
}

} // namespace
