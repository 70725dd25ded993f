/*
 * Runs the settlement and street pickers through real clicks and keys and checks the rows they
 * list, the codes and names they return and the state they leave behind. Each test queues its
 * WhenModal scripts before calling SelectSettlement or SelectStreet, because the call blocks until
 * a script closes the picker. The open pickers narrow the shared SettlementList and StreetList, so
 * the scripts read the rows there and keep them in captured locals for the checks that follow the
 * call.
 */
#include "app/settlement_picker.h"
#include "app/street_picker.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/editors/custom_edit.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_edit_item_control.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/test_driver.h"
#include "tests/app/dialogs_test_support.h"
#include "utilctl/rx_draw_grid.h"

namespace
{
class Pickers : public AppDialogsTest
{
protected:
    // Clicks the item where the user sees it: a link on a bar that is showing now.
    static void ClickItem(TdxBarItem* item)
    {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(ribbon_test_driver::ClickItem(item->Owner(), item->Name())) << item->Name();
    }
    template <typename T>
    static T* Part(TCustomForm* picker, const char* name)
    {
        return dynamic_cast<T*>(picker->FindComponent(name));
    }
    // Serves both pickers: the settlement grid is looked for first, and the street grid only when
    // the form has none.
    static TRxDrawGrid* Grid(TCustomForm* picker)
    {
        TComponent* grid = picker->FindComponent("dgSettlement");
        return dynamic_cast<TRxDrawGrid*>(grid != nullptr ? grid : picker->FindComponent("dgStreets"));
    }
    // The names a settlement picker lists, from the first data row down.
    static std::vector<AnsiString> SettlementRows()
    {
        // Read from the shared list, not from the grid. List row 0 is therefore grid row 1, below
        // the header, and a call made after the picker has closed sees the restored subset instead
        // of the picker's rows.
        std::vector<AnsiString> rows;
        TSettlementRecord record;
        for (Integer row = 0; row < SettlementList()->GetCount(); ++row) {
            SettlementList()->GetSettlement(row, record);
            rows.push_back(AnsiString(record.Name()));
        }
        return rows;
    }
    // The street picker's rows as codes, in list order; as with the settlements, this has to be
    // called while the picker is open.
    static std::vector<Integer> StreetRows()
    {
        std::vector<Integer> codes;
        TStreetRecord record;
        for (Integer row = 0; row < StreetList()->GetCount(); ++row) {
            StreetList()->GetStreet(row, record);
            codes.push_back(record.Code());
        }
        return codes;
    }
    // The row counts as the grid does, with the header as row 0. The point lies 10 pixels into the
    // first column and halfway down the row, and is turned into screen coordinates for the click.
    static void ClickRow(TCustomForm* picker, Integer row)
    {
        TRxDrawGrid* grid = Grid(picker);
        const TRect r = grid->CellRect(0, row);
        test_driver::Click(form_test_driver::ScreenPointOf(grid, {r.Left + 10, (r.Top + r.Bottom) / 2}));
    }
    static void TypeIntoItem(TdxBarItem* item, const AnsiString& text)
    {
        // The click has to come first, because it puts the focus into the item's field and the
        // typed text goes to whatever has the focus.
        ClickItem(item);
        form_test_driver::TypeText(text);
    }
};

TEST_F(Pickers, ASettlementPickerWithoutRegionListsAllRegionsFilteredByTheText)
{
    std::vector<AnsiString> all, typed;
    Integer rowCount = 0;
    WhenModal([&](TCustomForm* picker) {
        all = SettlementRows();
        TypeIntoItem(Part<TdxBarItem>(picker, "beSettlement"), "ск"_cp);
        typed = SettlementRows();
        rowCount = Grid(picker)->GetRowCount();
        SaveScreen("settlement_picker_rows");
        ClickRow(picker, 4);
        ClickItem(Part<TdxBarItem>(picker, "bbOK"));
    });
    // A region of -1 opens the picker on all regions; the choice then fills it in, here with 47.
    Integer region = -1, settlement = -2;
    AnsiString name;
    ASSERT_TRUE(SelectSettlement(region, settlement, "Blue", name));
    EXPECT_EQ(all.size(), 5u);
    EXPECT_EQ(typed, (std::vector<AnsiString>{"Пушкинск"_cp, "Колпинск"_cp, "Выборгск"_cp, "Лужск"_cp}));
    // Four settlements contain the text and the header makes five rows, so row 4, clicked above,
    // is the last of them, Лужск.
    EXPECT_EQ(rowCount, 5);
    EXPECT_EQ(region, 47);
    EXPECT_EQ(settlement, kLuga);
    EXPECT_EQ(name, "Лужск"_cp);
}

TEST_F(Pickers, AGivenNameIsTypedAndFiltersTheRegionsSettlements)
{
    std::vector<AnsiString> rows;
    AnsiString shown;
    WhenModal([&](TCustomForm* picker) {
        rows = SettlementRows();
        shown = Part<TdxBarEdit>(picker, "beSettlement")->GetText();
        ClickItem(Part<TdxBarItem>(picker, "bbOK"));
    });
    Integer region = 78, settlement = kNotFoundCode;
    // The name goes both ways: going in, it filters the list as part of a name, whatever the case
    // of its letters; on OK it comes back as the full name chosen. With one settlement left, OK
    // takes it without a row being clicked.
    AnsiString name = "пуш"_cp;
    ASSERT_TRUE(SelectSettlement(region, settlement, "Silver", name));
    EXPECT_EQ(shown, "пуш"_cp);
    EXPECT_EQ(rows, (std::vector<AnsiString>{"Пушкинск"_cp}));
    EXPECT_EQ(settlement, kPushkin);
    EXPECT_EQ(name, "Пушкинск"_cp);
}

TEST_F(Pickers, ATextNoSettlementContainsEmptiesTheListAndNothingCanBeChosen)
{
    bool okEnabled = true, stillOpen = false;
    Integer rowCount = 0;
    WhenModal([&](TCustomForm* picker) {
        TypeIntoItem(Part<TdxBarItem>(picker, "beSettlement"), "щщ"_cp);
        okEnabled = Part<TdxBarItem>(picker, "bbOK")->GetEnabled();
        rowCount = Grid(picker)->GetRowCount();
        form_test_driver::DoubleClick(Grid(picker));
        // ModalResult is checked as well as the form, since a form that has been told to close
        // stays on screen until its modal loop ends.
        stillOpen = ShownForm("TfmSettlementSelectDlg") != nullptr && picker->GetModalResult() == mrNone;
        ClickItem(Part<TdxBarItem>(picker, "bbCancel"));
    });
    Integer region = 78, settlement = -2;
    AnsiString name;
    EXPECT_FALSE(SelectSettlement(region, settlement, "Blue", name));
    EXPECT_FALSE(okEnabled);
    // The header and one more row: the grid keeps a row below the header even when no settlement
    // is listed.
    EXPECT_EQ(rowCount, 2);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(region, 78);
    EXPECT_EQ(settlement, -2);
}

// Both pickers borrow the shared lists, so what was there before has to come back after OK as well
// as after Cancel.
TEST_F(Pickers, TheListsShowTheirFormerSubsetAfterThePickerCloses)
{
    struct Case
    {
        bool HadSubset;
        bool Confirm;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, true}}) {
        if (c.HadSubset) {
            SettlementList()->SetSubset({3, 1});
            StreetList()->SetSubset({6, 2, 0});
        } else {
            SettlementList()->ClearSubset();
            StreetList()->ClearSubset();
        }
        const TIndexArray settlements = SettlementList()->GetSubset(), streets = StreetList()->GetSubset();
        for (int street = 0; street < 2; ++street) {
            WhenModal([&](TCustomForm* picker) {
                // The prepared subsets hold two settlements and three streets, so another count
                // shows that the picker has put its own rows in place.
                EXPECT_FALSE(street == 0 ? SettlementList()->GetCount() == 2 : StreetList()->GetCount() == 3)
                    << "the picker shows its own rows";
                ClickItem(Part<TdxBarItem>(picker, c.Confirm ? "bbOK" : "bbCancel"));
            });
            Integer region = 78, settlement = kNotFoundCode, code = kNotFoundCode;
            AnsiString name;
            if (street == 0)
                EXPECT_EQ(SelectSettlement(region, settlement, "Blue", name), c.Confirm);
            else
                EXPECT_EQ(SelectStreet(region, settlement, "Blue", name, code), c.Confirm);
        }
        // Asked separately from the subset's contents, so that an unfiltered list must come back
        // unfiltered and not as a subset that happens to look the same.
        EXPECT_EQ(SettlementList()->IsFiltered(), c.HadSubset);
        EXPECT_EQ(StreetList()->IsFiltered(), c.HadSubset);
        EXPECT_EQ(SettlementList()->GetSubset(), settlements);
        EXPECT_EQ(StreetList()->GetSubset(), streets);
    }
}

TEST_F(Pickers, AStreetPickerOpenedWithAStreetPresetsItsRegionSettlementAndName)
{
    Integer regionRow = -1;
    AnsiString settlementShown, streetShown;
    std::vector<Integer> rows;
    WhenModal([&](TCustomForm* picker) {
        regionRow = Part<TdxBarCombo>(picker, "bcRegion")->GetItemIndex();
        settlementShown = VarToStr(Part<TcxBarEditItem>(picker, "beSettlement")->GetEditValue());
        streetShown = Part<TdxBarEdit>(picker, "beStreet")->GetText();
        rows = StreetRows();
        ClickItem(Part<TdxBarItem>(picker, "bbOK"));
    });
    // Only the street code says anything here. Region and settlement go in as -2 and are taken
    // from street 4: region 47, which is item 1 of the combo, and Выборгск.
    Integer region = -2, settlement = -2, code = 4;
    AnsiString name;
    ASSERT_TRUE(SelectStreet(region, settlement, "Blue", name, code));
    EXPECT_EQ(regionRow, 1);
    EXPECT_EQ(settlementShown, "Выборгск"_cp);
    EXPECT_EQ(streetShown, "Морская ул."_cp);
    EXPECT_EQ(rows, (std::vector<Integer>{4}));
    EXPECT_EQ(region, 47);
    EXPECT_EQ(settlement, kVyborg);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(name, "Морская ул."_cp);
}

// A code the lists do not hold (a street of another region's data, say) presets what the other
// codes give instead of failing.
TEST_F(Pickers, UnknownCodesFallBackToTheNextPreset)
{
    struct Case
    {
        Integer Region, Settlement, Street;
        std::vector<Integer> Rows;
    };
    // An unknown street falls back to the settlement, an unknown settlement to the region, and an
    // unknown region to no filter. The 3 streets of region 47 and the 5 of region 78 make up the 8
    // of the last case.
    const Case cases[] = {
        {47, kNotFoundCode, 999, {3, 4, 6}},
        {78, 99999, 999, {1, 2, 5, 7, 8}},
        {12, kNotFoundCode, kNotFoundCode, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        std::vector<Integer> rows;
        WhenModal([&](TCustomForm* picker) {
            rows = StreetRows();
            ClickItem(Part<TdxBarItem>(picker, "bbCancel"));
        });
        Integer region = c.Region, settlement = c.Settlement, code = c.Street;
        AnsiString name;
        EXPECT_FALSE(SelectStreet(region, settlement, "Blue", name, code));
        EXPECT_EQ(rows, c.Rows) << "region " << c.Region << ", settlement " << c.Settlement;
    }
}

TEST_F(Pickers, ChoosingAnotherRegionDropsTheSettlement)
{
    std::vector<Integer> before, after;
    // Starts as a text the field should not show: the expected result is empty, so an empty start
    // would pass even if the script never ran.
    AnsiString settlementShown = "?";
    WhenModal([&](TCustomForm* picker) {
        before = StreetRows();
        Part<TdxBarCombo>(picker, "bcRegion")->SetItemIndex(1);
        after = StreetRows();
        settlementShown = VarToStr(Part<TcxBarEditItem>(picker, "beSettlement")->GetEditValue());
        ClickItem(Part<TdxBarItem>(picker, "bbCancel"));
    });
    Integer region = 78, settlement = kPushkin, code = kNotFoundCode;
    AnsiString name;
    SelectStreet(region, settlement, "Blue", name, code);
    // Streets 2 and 8 are those of kPushkin in region 78. Changing the region to 47 drops that
    // settlement, so all three streets of the new region are listed.
    EXPECT_EQ(before, (std::vector<Integer>{2, 8}));
    EXPECT_EQ(after, (std::vector<Integer>{3, 4, 6}));
    EXPECT_EQ(settlementShown, "");
}

TEST_F(Pickers, EnterChoosesTheSelectedStreetAndTheHeaderSwitchesTheOrderKeepingIt)
{
    std::vector<Integer> reversed, searchedAgain;
    Integer selectedRow = 0, selectedAfterSearch = 0;
    WhenModal([&](TCustomForm* picker) {
        TypeIntoItem(Part<TdxBarItem>(picker, "beStreet"), "ая"_cp);
        // Row 2 is street 2. Reversing the order to 8, 7, 2, 1 puts it on grid row 3, and emptying
        // the field brings in street 5 above it, which moves it to row 4; Return still chooses it.
        ClickRow(picker, 2);
        TRxDrawGrid* grid = Grid(picker);
        const TRect header = grid->CellRect(1, 0);
        test_driver::Click(form_test_driver::ScreenPointOf(grid, {header.Left + 20, (header.Top + header.Bottom) / 2}));
        reversed = StreetRows();
        selectedRow = grid->GetRow();
        // A new search keeps the order the header chose.
        ClickItem(Part<TdxBarItem>(picker, "beStreet"));
        // End puts the caret behind the two letters typed before, so that two Backspaces empty the
        // field.
        form_test_driver::PressKey(VK_END);
        form_test_driver::PressKey(VK_BACK);
        form_test_driver::PressKey(VK_BACK);
        searchedAgain = StreetRows();
        selectedAfterSearch = grid->GetRow();
        SaveScreen("street_picker_rows");
        form_test_driver::PressKey(VK_RETURN);
    });
    Integer region = 78, settlement = kNotFoundCode, code = kNotFoundCode;
    AnsiString name;
    ASSERT_TRUE(SelectStreet(region, settlement, "Blue", name, code));
    EXPECT_EQ(reversed, (std::vector<Integer>{8, 7, 2, 1}));
    EXPECT_EQ(selectedRow, 3) << "the street selected before stays selected";
    EXPECT_EQ(searchedAgain, (std::vector<Integer>{8, 7, 5, 2, 1}));
    EXPECT_EQ(selectedAfterSearch, 4);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(settlement, kPushkin);
    EXPECT_EQ(name, "Лесная ул."_cp);
    // Read after the picker has closed: unlike its filter, the order chosen in the header stays
    // with the list.
    EXPECT_EQ(StreetList()->GetSortKind(), 4);
}

// The street picker opens with the search field's street, often the one picked last time. Letters
// typed then go on with that name while a street still matches, and else start it afresh: a second
// pick is typed as the first one was.
TEST_F(Pickers, LettersTypedGoOnWithTheGivenNameOrStartItAfresh)
{
    struct Case
    {
        AnsiString Given;
        AnsiString Typed;
        AnsiString Shown;
        AnsiString Picked;
    };
    // Лесная ул. followed by М is in no street's name, so the field starts again with М and goes
    // on to Мор. Лес followed by н, а and я still matches Лесная ул. at each step, so the letters
    // are added.
    const Case cases[] = {
        {"Лесная ул."_cp, "Мор"_cp, "Мор"_cp, "Морская ул."_cp},
        {"Лес"_cp, "ная"_cp, "Лесная"_cp, "Лесная ул."_cp},
        {AnsiString(), "Мор"_cp, "Мор"_cp, "Морская ул."_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Cp1251ToUtf8(c.Given + " + " + c.Typed));
        AnsiString shown;
        WhenModal([&](TCustomForm* picker) {
            form_test_driver::TypeText(c.Typed);
            shown = Part<TdxBarEdit>(picker, "beStreet")->GetText();
            // With nothing listed Return would choose nothing and leave the picker open.
            form_test_driver::PressKey(Part<TdxBarItem>(picker, "bbOK")->GetEnabled() ? VK_RETURN : VK_ESCAPE);
        });
        // With no region, settlement or street code given, the name alone presets the field.
        Integer region = kNotFoundCode, settlement = kNotFoundCode, code = kNotFoundCode;
        AnsiString name = c.Given;
        EXPECT_TRUE(SelectStreet(region, settlement, "Blue", name, code));
        EXPECT_EQ(shown, c.Shown) << Cp1251ToUtf8(shown);
        EXPECT_EQ(name, c.Picked) << Cp1251ToUtf8(name);
    }
}

TEST_F(Pickers, TheSettlementButtonsFixTheSettlementThroughItsPickerAndClearIt)
{
    std::vector<Integer> fixed, cleared;
    Integer regionRow = -1;
    // This script runs in the street picker, and its button 0 opens the settlement picker from
    // inside it. That call returns only when the inner picker has closed, so the second script
    // must already be queued before SelectStreet is called.
    WhenModal([&](TCustomForm* picker) {
        static_cast<TfmStreetSelectDlg*>(picker)->ceSettlementPropertiesButtonClick(nullptr, 0);
        fixed = StreetRows();
        regionRow = Part<TdxBarCombo>(picker, "bcRegion")->GetItemIndex();
        // Button 1 takes the settlement off but leaves the region, so the list goes back to the
        // five streets of region 78.
        static_cast<TfmStreetSelectDlg*>(picker)->ceSettlementPropertiesButtonClick(nullptr, 1);
        cleared = StreetRows();
        ClickItem(Part<TdxBarItem>(picker, "bbCancel"));
    });
    WhenModal([&](TCustomForm* settlements) {
        ClickRow(settlements, 2);
        ClickItem(Part<TdxBarItem>(settlements, "bbOK"));
    });
    Integer region = 78, settlement = kNotFoundCode, code = kNotFoundCode;
    AnsiString name;
    SelectStreet(region, settlement, "Blue", name, code);
    EXPECT_EQ(fixed, (std::vector<Integer>{2, 8})) << "the streets of Пушкинск, the region's second settlement";
    EXPECT_EQ(regionRow, 0);
    EXPECT_EQ(cleared, (std::vector<Integer>{1, 2, 5, 7, 8}));
}

// The "X" button is pressed in the field, which opens its editor: what the editor shows goes
// blank with the field, as the list of every settlement's streets says it should.
TEST_F(Pickers, TheClearButtonBlanksTheSettlementTheFieldShows)
{
    AnsiString shownAfter = "?";
    std::vector<Integer> cleared;
    WhenModal([&](TCustomForm* picker) {
        TdxBarItemLink* link = ribbon_test_driver::ShownLink(picker, "beSettlement");
        ASSERT_NE(link, nullptr);
        // The rectangle is in the coordinates of the item's bar, hence the bar's window handle in
        // the click below.
        const TRect r = link->GetItemRect();
        // The "X" button closes the field at its right end.
        test_driver::Click(test_driver::ScreenPointOf(link->GetBarControl()->GetHandle(),
                                                      {r.Right - 7, (r.Top + r.Bottom) / 2}));
        // The click's messages have to be handled before there is an editor to ask for.
        test_driver::PumpUntilIdle();
        auto* control = dynamic_cast<TcxBarEditItemControl*>(
            Part<TcxBarEditItem>(picker, "beSettlement")->GetEditingControl());
        ASSERT_TRUE(control != nullptr && control->GetEditor() != nullptr) << "the click opened no editor";
        // The open editor is asked for its own text, since the item's value could be empty while
        // the editor still showed the old name.
        shownAfter = control->GetEditor()->GetDisplayValue();
        cleared = StreetRows();
        ClickItem(Part<TdxBarItem>(picker, "bbCancel"));
    });
    Integer region = 78, settlement = kPushkin, code = kNotFoundCode;
    AnsiString name;
    SelectStreet(region, settlement, "Blue", name, code);
    EXPECT_EQ(cleared, (std::vector<Integer>{1, 2, 5, 7, 8}));
    EXPECT_EQ(shownAfter, "");
}

// A picker opened from the search panel takes the keys at once: the name typed without a click
// goes to its field and filters the list, the arrows and page keys move in the list, Enter
// chooses and Escape closes it.
TEST_F(Pickers, ANameTypedAtOnceFiltersTheListAndTheFieldsKeysChooseOrCancel)
{
    std::vector<AnsiString> settlementsTyped;
    AnsiString settlementField;
    Integer settlementRow = 0, settlementRowAfterUp = 0;
    WhenModal([&](TCustomForm* picker) {
        form_test_driver::TypeText("скв"_cp);
        // From here the list must follow what remains, ск, which four settlements contain.
        form_test_driver::PressKey(VK_BACK);
        settlementsTyped = SettlementRows();
        settlementField = Part<TdxBarEdit>(picker, "beSettlement")->GetText();
        // From row 1, two steps down and one up end on row 2; the page down after that stops at
        // row 4.
        form_test_driver::PressKey(VK_DOWN);
        form_test_driver::PressKey(VK_DOWN);
        form_test_driver::PressKey(VK_UP);
        settlementRowAfterUp = Grid(picker)->GetRow();
        form_test_driver::PressKey(VK_NEXT);
        settlementRow = Grid(picker)->GetRow();
        form_test_driver::PressKey(VK_RETURN);
    });
    Integer region = -1, settlement = -2;
    AnsiString settlementName;
    EXPECT_TRUE(SelectSettlement(region, settlement, "Blue", settlementName));
    EXPECT_EQ(settlementsTyped, (std::vector<AnsiString>{"Пушкинск"_cp, "Колпинск"_cp, "Выборгск"_cp, "Лужск"_cp}));
    EXPECT_EQ(settlementField, "ск"_cp) << "the field shows what was typed, Backspace included";
    EXPECT_EQ(settlementRowAfterUp, 2);
    EXPECT_EQ(settlementRow, 4) << "a page down stops at the last settlement listed";
    EXPECT_EQ(settlementName, "Лужск"_cp);

    std::vector<Integer> streetsTyped;
    WhenModal([&](TCustomForm*) {
        form_test_driver::TypeText("ая"_cp);
        streetsTyped = StreetRows();
        // One step down from the first row selects the second, which is element 1 of the rows just
        // read.
        form_test_driver::PressKey(VK_DOWN);
        form_test_driver::PressKey(VK_RETURN);
    });
    Integer streetRegion = 78, streetSettlement = kNotFoundCode, code = kNotFoundCode;
    AnsiString streetName;
    EXPECT_TRUE(SelectStreet(streetRegion, streetSettlement, "Blue", streetName, code));
    ASSERT_GE(streetsTyped.size(), 2u);
    EXPECT_EQ(code, streetsTyped[1]);

    // Escape in the field closes the picker, choosing nothing.
    WhenModal([&](TCustomForm*) {
        form_test_driver::TypeText("ая"_cp);
        form_test_driver::PressKey(VK_ESCAPE);
    });
    // A fresh code shows that Escape writes nothing to it; the region and settlement passed along
    // still hold what the picker before gave.
    Integer cancelledCode = kNotFoundCode;
    AnsiString cancelledName;
    EXPECT_FALSE(SelectStreet(streetRegion, streetSettlement, "Blue", cancelledName, cancelledCode));
    EXPECT_EQ(cancelledCode, kNotFoundCode);
}

} // namespace
