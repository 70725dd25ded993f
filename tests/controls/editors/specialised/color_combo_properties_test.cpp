/*
 * Checks the colour combo box's properties object: how a prepared list and custom colours merge
 * into one item list, how recent colours sit in front of it, how a value becomes a row, a text and
 * a colour, and how the colour search keeps up with edited items. Each test builds its own
 * TcxColorComboBoxProperties, but the steps inside a test build on each other, so their order
 * matters. Colours are written with red in the low byte: 0x00A5FF is red 255, green 165, blue 0.
 * Expected indexes and counts depend on the prepared list chosen beforehand.
 */
#include "controls/editors/specialised/color_combo_properties.h"

#include "controls/editors/specialised/ext_edit_strings.h"
#include "platform/rtl/int_text.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using ColorComboPropertiesTest = SpecialisedFormTest;

// Copies the descriptions in row order, so that positions can be compared by name; an empty list
// gives an empty vector.
std::vector<std::string> Names(const TcxColorComboBoxItems* items)
{
    std::vector<std::string> names;
    for (Integer i = 0; i < items->Count(); ++i)
        names.push_back(items->Item(i)->GetDescription());
    return names;
}

TEST_F(ColorComboPropertiesTest, PreparedListsHoldEachColourOnceWithCustomColoursFirst)
{
    TcxColorComboBoxProperties properties(nullptr);
    // The list is filled before SetPrepareList is ever called.
    EXPECT_EQ(properties.GetColorItems()->Count(), 43);
    EXPECT_EQ(properties.GetDropDownListStyle(), lsFixedList);
    ASSERT_EQ(properties.GetButtons()->Count(), 2);
    // The ellipsis button exists from the start but is hidden, so a button count of 2 does not
    // mean two visible buttons.
    EXPECT_EQ(properties.GetButtons()->GetItem(1)->GetKind(), bkEllipsis);
    EXPECT_FALSE(properties.GetButtons()->GetItem(1)->GetVisible());

    struct Case
    {
        TcxColorPrepareList List;
        Integer Count;
        const char* First;
        const char* TurquoiseBlue; // the name 0xFFFF00 is listed under
    };
    // The X11 tables hold 140 names, but two pairs share a value (Aqua and Cyan, Fuchsia and
    // Magenta) and the list keeps one row per colour: 140 - 2 = 138. The name that comes first in
    // its table wins, hence Aqua in one order and Cyan in the other.
    const Case cases[] = {{cxplHTML4, 16, "Black", "Aqua"},
                          {cxplX11, 138, "AliceBlue", "Aqua"},
                          {cxplX11Ordered, 138, "LightPink", "Cyan"},
                          {cxplNone, 0, nullptr, nullptr}};
    for (const Case& c : cases) {
        properties.SetPrepareList(c.List);
        const TcxColorComboBoxItems* items = properties.GetColorItems();
        EXPECT_EQ(items->Count(), c.Count) << int(c.List);
        // The empty list has no first item to ask for, so this case ends with the count.
        if (c.First == nullptr)
            continue;
        EXPECT_EQ(items->Item(0)->GetDescription(), c.First);
        EXPECT_EQ(items->FindColorItem(TColor(0xFFFF00))->GetDescription(), c.TurquoiseBlue);
    }

    // Custom colours lead in their own order; one already prepared is not repeated.
    properties.SetPrepareList(cxplHTML4);
    properties.GetCustomColors()->AddColor(TColor(0x123456), "Фирменный"_cp);
    properties.GetCustomColors()->AddColor(clRed, "Красный"_cp);
    properties.GetCustomColors()->AddColor(TColor(0x654321), "Второй"_cp);
    const std::vector<std::string> names = Names(properties.GetColorItems());
    // 16 prepared colours plus two new ones; the custom clRed adds no row.
    ASSERT_EQ(names.size(), 18u);
    EXPECT_EQ(names[0], "Фирменный"_cp);
    EXPECT_EQ(names[1], "Второй"_cp);
    // Red has index 5 among the HTML 4 colours, and the two custom rows in front push it to 7.
    EXPECT_EQ(properties.GetColorItems()->IndexOfColor(clRed), 2 + 5) << "the prepared Red stays where it was";
}

TEST_F(ColorComboPropertiesTest, RecentColoursMoveAddTrimAndSurviveARefill)
{
    TcxColorComboBoxProperties properties(nullptr);
    properties.SetPrepareList(cxplX11);
    int added = 0, deleted = 0;
    properties.OnAddedMRUColor = [&added](TObject*) { ++added; };
    properties.OnDeletedMRUColor = [&deleted](TObject*) { ++deleted; };
    struct Step
    {
        TColor Color;
        Integer Result;
    };
    // AddMRUColor tells what it did: 2 for a new recent colour, 1 for one moved to the front, 0
    // for no change. Red is added, then is already first; Orange goes in ahead of it; Red moves
    // back to the front; 0x123456 is not in the X11 list and is turned down.
    const Step steps[] = {{clRed, 2}, {clRed, 0}, {TColor(0x00A5FF), 2}, {clRed, 1}, {TColor(0x123456), 0}};
    for (const Step& s : steps)
        EXPECT_EQ(properties.AddMRUColor(s.Color), s.Result) << std::hex << s.Color;
    // The event counts moves as well as additions: two results of 2 and one of 1 make three calls.
    EXPECT_EQ(added, 3);
    ASSERT_EQ(properties.GetRecentColors()->Count(), 2);
    EXPECT_EQ(properties.GetRecentColors()->Item(0)->GetColor(), clRed);
    EXPECT_EQ(properties.GetRecentColors()->Item(1)->GetDescription(), "Orange");
    // List indexes count the recent colours first.
    EXPECT_EQ(properties.ListCount(), 140);
    EXPECT_EQ(properties.GetColorByIndex(0), clRed);
    EXPECT_EQ(properties.IndexOfColorValue(Variant(Integer(clRed))), 0);
    EXPECT_EQ(properties.IndexOfColorValue(Variant(Integer(0xFFF8F0))), 2) << "AliceBlue after the two recent ones";
    EXPECT_EQ(properties.IndexOfColorValue(Null()), -1);
    // An index past the end gives the default colour, while a value without a row gives index -1.
    EXPECT_EQ(properties.GetColorByIndex(500), properties.GetDefaultColor());

    // Lowering the limit trims the existing recent colours at once, with one event for the one
    // dropped here.
    properties.SetMaxMRUColors(1);
    EXPECT_EQ(properties.GetRecentColors()->Count(), 1);
    EXPECT_EQ(deleted, 1);
    properties.SetMaxMRUColors(0);
    // Orange is in the X11 list and would otherwise give 2, so the 0 comes from the limit alone.
    EXPECT_EQ(properties.AddMRUColor(TColor(0x00A5FF)), 0) << "no recent colours at all";

    // A refill keeps the custom colours and the recent colours that are still listed.
    properties.SetMaxMRUColors(10);
    properties.AddMRUColor(TColor(0x00A5FF));                 // Orange, X11 only
    properties.GetCustomColors()->AddColor(TColor(0x123456), "Своя"_cp);
    properties.AddMRUColor(clBlack);
    int loaded = 0;
    // Attached only after the custom colour was added, so that the count covers the refill by
    // SetPrepareList alone.
    properties.OnListLoaded = [&loaded](TObject*) { ++loaded; };
    properties.SetPrepareList(cxplHTML4);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(properties.GetColorItems()->Item(0)->GetDescription(), "Своя"_cp);
    EXPECT_EQ(properties.GetRecentColors()->IndexOfColor(clBlack), 0);
    EXPECT_EQ(properties.GetRecentColors()->IndexOfColor(TColor(0x00A5FF)), -1) << "Orange is no HTML 4 colour";
    // The result is 3 when a recent colour was removed and 0 when there was none to remove.
    EXPECT_EQ(properties.DeleteMRUColor(clBlack), 3);
    EXPECT_EQ(properties.DeleteMRUColor(clBlack), 0);
}

TEST_F(ColorComboPropertiesTest, TextsOfValuesPerComboStyleAndConvention)
{
    TcxColorComboBoxProperties properties(nullptr);
    properties.SetPrepareList(cxplX11);
    properties.SetNamingConvention(cxncX11);
    struct Case
    {
        TcxColorComboStyle Style;
        Variant Value;
        const char* Text;
        TColor Color;
    };
    // A marker that shows whether GetColorText wrote to its colour argument: a case that expects
    // it back expects the argument to be left alone.
    const TColor unset = TColor(0x0A0B0C);
    // 0x908071 is one off SlateGray (0x908070), so it is in no list. The list-only style then
    // reports no selection, while the edit style spells the value out, red first: 0x71.0x80.0x90
    // is "113.128.144". Text that is no colour, and Null, give the default colour clWindow in the
    // edit style.
    const Case cases[] = {
        {cxccsComboList, Variant(Integer(255)), "Red", unset},
        {cxccsComboEdit, Variant(Integer(255)), "Red", unset},
        {cxccsComboList, Variant(Integer(0x908071)), "Color not selected", unset},
        {cxccsComboEdit, Variant(Integer(0x908071)), "113.128.144", TColor(0x908071)},
        {cxccsComboEdit, Variant(AnsiString("12a")), "Color not selected", clWindow},
        {cxccsComboEdit, Null(), "Color not selected", clWindow},
    };
    for (const Case& c : cases) {
        properties.SetColorComboStyle(c.Style);
        // Reset for each case, since a call may leave it untouched and an earlier result would
        // then show through.
        TColor color = unset;
        EXPECT_EQ(properties.GetColorText(c.Value, color, true), c.Text) << VarToStr(c.Value) << " " << int(c.Style);
        EXPECT_EQ(color, c.Color) << VarToStr(c.Value);
    }
    // The colour shown: the default colour for an unlisted value of a list-only combo.
    properties.SetColorComboStyle(cxccsComboList);
    // Both start with values the first call must change, so the checks cannot pass on leftovers.
    TColor color = clNone;
    bool inList = true;
    AnsiString text;
    properties.GetColorInfo(Variant(Integer(0x908071)), color, inList, text);
    EXPECT_FALSE(inList);
    EXPECT_EQ(color, clWindow);
    EXPECT_EQ(text, SColorComboBoxDefaultDescription);
    properties.GetColorInfo(Variant(Integer(255)), color, inList, text);
    EXPECT_TRUE(inList);
    EXPECT_EQ(color, clRed);

    // Without a naming convention a custom colour shows its own description, empty or not.
    properties.SetNamingConvention(cxncNone);
    // Custom colours lead the list, so this one also becomes item 0.
    properties.GetCustomColors()->AddColor(TColor(0x010203), "");
    EXPECT_EQ(properties.GetColorText(Variant(Integer(0x010203)), color, true), "");
    properties.SetShowDescriptions(false);
    EXPECT_EQ(properties.GetItemDescription(0), "");
}

// An integer value is taken as the colour itself; its decimal text goes through the colour
// parser. Both must find the same row and give the same text and colour, for listed, recent,
// unlisted, system and extreme values.
TEST_F(ColorComboPropertiesTest, IntegerValuesFindWhatTheirTextFinds)
{
    TcxColorComboBoxProperties properties(nullptr);
    properties.SetPrepareList(cxplX11);
    properties.AddMRUColor(TColor(0x00A5FF));
    // Fixed edge values first; the loop below then adds the colour of each listed row.
    std::vector<Integer> values{0, 255, 0x908071, Integer(clNone), Integer(clBtnFace), Integer(clWindow), -1,
                                std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()};
    for (Integer i = 0; i < properties.GetColorItems()->Count(); ++i)
        values.push_back(Integer(properties.GetColorItems()->Item(i)->GetColor()));
    for (TcxColorComboStyle style : {cxccsComboList, cxccsComboEdit})
        for (Integer value : values) {
            properties.SetColorComboStyle(style);
            const Variant number(value);
            const Variant text(IntToStr(value));
            EXPECT_EQ(properties.IndexOfColorValue(number), properties.IndexOfColorValue(text)) << value;
            // Equal starting values matter: where neither call writes the colour, the two must
            // still compare equal.
            TColor fromNumber = clNone, fromText = clNone;
            EXPECT_EQ(properties.GetColorText(number, fromNumber, true), properties.GetColorText(text, fromText, true))
                << value;
            EXPECT_EQ(fromNumber, fromText) << value;
        }
    // Orange also has a row in the main list, but the search meets the recent colours first.
    EXPECT_EQ(properties.IndexOfColorValue(Variant(Integer(0x00A5FF))), 0) << "a recent colour leads";
}

// The search keeps the colours it found apart from the items: after every kind of change, and
// within an update bracket, it must answer what a walk over the items answers.
TEST_F(ColorComboPropertiesTest, ColourSearchFollowsEveryChangeOfTheItems)
{
    TcxColorComboBoxProperties properties(nullptr);
    TcxColorComboBoxItems* items = properties.GetCustomColors();
    // The plain walk reads the items afresh on each call and returns the first match, so it serves
    // as the expected answer without any index being written down by hand.
    const auto walked = [items](TColor color) {
        for (Integer i = 0; i < items->Count(); ++i)
            if (items->Item(i)->GetColor() == color)
                return i;
        return Integer(-1);
    };
    // No probe is present at the start, and clRed only arrives in the bracket step, so the "not
    // found" answer is compared as well as real positions.
    const TColor probes[] = {TColor(0x010101), TColor(0x020202), TColor(0x030303), TColor(0x040404), clRed};
    const auto check = [&](const char* step) {
        for (TColor probe : probes)
            EXPECT_EQ(items->IndexOfColor(probe), walked(probe)) << step << " " << std::hex << probe;
    };
    // The steps run in this order on one collection and rely on each other: "added" and "inserted"
    // make the three items that index 2 needs later, and "deleted" leaves two for the bracket.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"empty", [] {}},
        {"added", [&] { items->AddColor(probes[0], "a"); items->AddColor(probes[1], "b"); }},
        {"inserted", [&] { items->InsertColor(0, probes[2], "c"); }},
        {"recoloured", [&] { items->Item(1)->SetColor(probes[3]); }},
        {"moved", [&] { items->MoveColor(0, 2); }},
        {"index set", [&] { items->Item(2)->SetIndex(0); }},
        {"assigned", [&] { items->Item(0)->Assign(items->Item(1)); items->Item(1)->SetColor(probes[0]); }},
        {"deleted", [&] { items->Delete(0); }},
        {"in a bracket", [&] {
             items->BeginUpdate();
             items->Item(0)->SetColor(clRed);
             // Asking before EndUpdate catches a search that refreshes its kept colours only when
             // the bracket closes.
             check("within the bracket");
             items->AddColor(probes[2], "d");
             check("added within the bracket");
             items->EndUpdate();
         }},
        {"cleared", [&] { items->Clear(); }},
    };
    for (const auto& [name, change] : steps) {
        check(name);  // asked before the change too, so that a kept answer could go stale
        change();
        check(name);
    }
}

} // namespace
