// The searches under X11: the quick line by name and by street and house, the extended search
// with a district and a metro station chosen from their drop-down lists, the found list's keys.
#include "tests/app_x11/x11_program_test.h"

#include "app/card_window.h"
#include "app/settlement_picker.h"
#include "app/street_picker.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/editors/edit_list_box.h"
#include "controls/ribbon/bar_edit_item.h"
#include "directory/lookup_lists.h"
#include "directory/org_list.h"
#include "directory/sample_region.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/screen.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/variant.h"
#include "utilctl/rx_draw_grid.h"

#include <chrono>
#include <thread>

namespace
{
class SearchX11Test : public X11ProgramTest
{
protected:
    // A street of the sample city with an organisation at a numbered house on it.
    static std::pair<AnsiString, Integer> StreetAndHouseOfTheSampleCity()
    {
        // As the sample data set writes region 78.
        const SampleRegion city = MakeSampleRegion(SampleProfile{78, 2500, 78});
        for (const SampleOrg& org : city.Orgs)
            for (const SampleNamed& street : city.Streets)
                if (org.House > 0 && street.Code == org.StreetCode)
                    return {street.Name, org.House};
        ADD_FAILURE() << "the sample city has no organisation at a numbered house";
        return {};
    }
    static AnsiString ItemValue(const char* name) { return VarToStr(Find<TcxBarEditItem>(name)->GetEditValue()); }
    static Integer FoundCount() { return OrgList()->GetOrgCount(); }
    static AnsiString LowerNameAt(Integer row)
    {
        TOrgRecord org;
        OrgList()->GetOrg(row - 1, org);
        return AnsiLowerCase(AnsiString(org.Name()));
    }
    static AnsiString LowerAddressAt(Integer row)
    {
        AnsiString address;
        OrgList()->GetAddressText(row - 1, address);
        return AnsiLowerCase(address);
    }
    // The text a dropped list shows in a row: its rows are drawn from the editor's items.
    static AnsiString ListItemText(TCustomListBox* list, Integer index)
    {
        AnsiString text;
        if (auto* shown = dynamic_cast<TcxCustomEditListBox*>(list))
            shown->GetItemText(index, text);
        return text;
    }
    static TRxDrawGrid* FoundList() { return Find<TRxDrawGrid>("dgOrgList"); }
    template <typename Form> static Form* OpenForm()
    {
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (auto* form = dynamic_cast<Form*>(Screen()->Forms(i)))
                return form;
        return nullptr;
    }
    static TPoint CellPoint(Integer col, Integer row)
    {
        const TRect r = FoundList()->CellRect(col, row);
        return PointOf(FoundList(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    // Steps that type a quick search of this kind and run it with Enter.
    std::vector<std::function<void()>> QuickSearch(int typeIndex, const std::string& text)
    {
        return {[this] { Hands().Click(ItemPoint("bcSearchSimpleType")); },
                [this] { Hands().Key(XK_Down, xtest::kAlt); },
                [this, typeIndex] {
                    TCustomListBox* list = DroppedList("bcSearchSimpleType");
                    ASSERT_NE(list, nullptr) << "the search type list did not drop down";
                    Hands().Click(ListItemPoint(list, typeIndex));
                },
                [this] { Hands().Click(ItemPoint("bcSearchSimpleLine")); },
                [this, text] {
                    Hands().Type(text);
                    Hands().Key(XK_Return);
                }};
    }
};

TEST_F(SearchX11Test, TheQuickLineFindsByNameAndByStreetAndHouse)
{
    struct Result
    {
        AnsiString Type;
        Integer Found = 0;
        bool AllMatch = true;
    };
    Result byName, byStreet;
    const auto read = [](Result& result, AnsiString (*text)(Integer), const AnsiString& part) {
        return [&result, text, part] {
            result.Type = ItemValue("bcSearchSimpleType");
            result.Found = FoundCount();
            for (Integer row = 1; row <= result.Found; ++row)
                result.AllMatch = result.AllMatch && text(row).find(part) != AnsiString::npos;
        };
    };
    const auto [street, house] = StreetAndHouseOfTheSampleCity();
    std::vector<std::function<void()>> steps = QuickSearch(0, "аптека");
    steps.push_back(read(byName, LowerNameAt, "аптека"_cp));
    for (auto& step : QuickSearch(3, Cp1251ToUtf8(street) + ", " + std::to_string(house)))
        steps.push_back(std::move(step));
    steps.push_back(read(byStreet, LowerAddressAt, AnsiLowerCase(street.substr(0, street.find_last_not_of('.') + 1))));
    // A type picked from the list by a click keeps the keys: Return runs the quick search by the
    // line's text with that type (it opened the found list's card), and puts the placeholder back.
    AnsiString byPickedType, lineAfter;
    steps.push_back([this] { Hands().Click(ItemArrowPoint("bcSearchSimpleType")); });
    steps.push_back([this] {
        TCustomListBox* list = DroppedList("bcSearchSimpleType");
        ASSERT_NE(list, nullptr) << "the search type list did not drop down on a click on its arrow";
        Hands().Click(ListItemPoint(list, 0));
    });
    steps.push_back([this] { Hands().Key(XK_Return); });
    steps.push_back([&] {
        byPickedType = MainWindow()->GetSearchDescription();
        lineAfter = ItemValue("bcSearchSimpleLine");
    });
    RunOnCity(std::move(steps));
    EXPECT_EQ(byPickedType.compare(0, 10, "название: "_cp), 0) << Cp1251ToUtf8(byPickedType);
    EXPECT_EQ(lineAfter, "быстрый поиск"_cp);
    EXPECT_EQ(byName.Type, "по названию"_cp);
    EXPECT_GT(byName.Found, 0);
    EXPECT_TRUE(byName.AllMatch);
    EXPECT_EQ(byStreet.Type, "по улице и дому"_cp);
    EXPECT_GT(byStreet.Found, 0);
    EXPECT_TRUE(byStreet.AllMatch);
}

// A pick from the district list keeps the keys in the field, by a click as by Return in the list:
// Return then searches the district, where it used to open the found list's current card. The
// metro list has no Return of its own: there Return after a pick opens nothing either.
TEST_F(SearchX11Test, DistrictAndMetroComeFromTheirDropDownListsByMouseAndByAltDown)
{
    AnsiString district, metro, secondDistrict;
    AnsiString expectedDistrict, expectedMetro;
    AnsiString searchedByClick, searchedByKeys, afterMetro;
    bool droppedByArrowKey = false;
    std::vector<HWND> windowsAfterMetro;
    const auto pressReturn = [this] { Hands().Key(XK_Return); };
    RunOnCity({[this] { Hands().Click(CellPoint(1, 1)); },
               [this] { Hands().Click(TabPoint("Расширенный поиск"_cp)); },
               [this] { Hands().Click(ItemArrowPoint("bcSearchDistrict")); },
               [&] {
                   TCustomListBox* list = DroppedList("bcSearchDistrict");
                   ASSERT_NE(list, nullptr) << "the district list did not drop down on a click on its arrow";
                   ASSERT_GT(list->GetItems()->Count(), 2);
                   expectedDistrict = ListItemText(list, 2);
                   Hands().Click(ListItemPoint(list, 2));
               },
               pressReturn,
               [&] {
                   district = ItemValue("bcSearchDistrict");
                   searchedByClick = MainWindow()->GetSearchDescription();
                   Hands().Click(ItemPoint("bcSearchMetroSt"));
               },
               [this] { Hands().Key(XK_Down, xtest::kAlt); },
               [&] {
                   TCustomListBox* list = DroppedList("bcSearchMetroSt");
                   ASSERT_NE(list, nullptr) << "the metro list did not drop down on Alt+Down";
                   ASSERT_GT(list->GetItems()->Count(), 1);
                   expectedMetro = ListItemText(list, 1);
                   Hands().Click(ListItemPoint(list, 1));
               },
               pressReturn,
               [&] {
                   metro = ItemValue("bcSearchMetroSt");
                   afterMetro = MainWindow()->GetSearchDescription();
                   windowsAfterMetro = OpenWindows();
                   Hands().Click(ItemPoint("bcSearchDistrict"));
               },
               [this] { Hands().Key(XK_Down, xtest::kAlt); },
               [&] {
                   droppedByArrowKey = DroppedList("bcSearchDistrict") != nullptr;
                   Hands().Key(XK_Down);
                   Hands().Key(XK_Return);
               },
               pressReturn,
               [&] {
                   secondDistrict = ItemValue("bcSearchDistrict");
                   searchedByKeys = MainWindow()->GetSearchDescription();
               }});
    EXPECT_FALSE(expectedDistrict.empty());
    EXPECT_EQ(district, expectedDistrict);
    EXPECT_EQ(searchedByClick, district) << "Return after a click in the list did not search";
    EXPECT_FALSE(expectedMetro.empty());
    EXPECT_EQ(metro, expectedMetro);
    EXPECT_EQ(afterMetro, district) << "Return in the metro field searches nothing";
    EXPECT_EQ(windowsAfterMetro.size(), 1u) << "Return after the metro pick opened a window";
    EXPECT_TRUE(droppedByArrowKey) << "Alt+Down drops the district list";
    EXPECT_NE(secondDistrict, district) << "Down and Enter in the dropped list choose the next district";
    EXPECT_EQ(searchedByKeys, secondDistrict + ", " + metro) << "Return after a pick by the keys did not search";
}

TEST_F(SearchX11Test, TheFoundListTakesArrowKeysAndIncrementalSearch)
{
    Integer afterClick = 0, afterDown = 0, afterEnd = 0, lastRow = -1, afterHome = 0, afterTyping = 0;
    AnsiString typedPanel, typedName;
    RunOnCity({[this] { Hands().Click(CellPoint(1, 1)); },
               [&] {
                   afterClick = FoundList()->GetRow();
                   Hands().Key(XK_Down);
                   Hands().Key(XK_Down);
               },
               [&] {
                   afterDown = FoundList()->GetRow();
                   Hands().Key(XK_End, xtest::kCtrl);
               },
               [&] {
                   afterEnd = FoundList()->GetRow();
                   lastRow = FoundList()->GetRowCount() - 1;
                   Hands().Key(XK_Home, xtest::kCtrl);
               },
               [&] {
                   afterHome = FoundList()->GetRow();
                   Hands().Type("апт");
               },
               [&] {
                   afterTyping = FoundList()->GetRow();
                   typedPanel = Find<TPanel>("pnIncSearch")->GetCaption();
                   typedName = LowerNameAt(afterTyping);
               }});
    EXPECT_EQ(afterClick, 1);
    EXPECT_EQ(afterDown, 3);
    EXPECT_EQ(afterEnd, lastRow);
    EXPECT_EQ(afterHome, 1);
    EXPECT_EQ(typedPanel, "апт"_cp);
    EXPECT_GT(afterTyping, 1);
    EXPECT_EQ(typedName.compare(0, 3, "апт"_cp), 0) << Cp1251ToUtf8(typedName);
}
// Right after the region is picked the name field has the keys: a name typed at once and Return
// search by it (no control had the keys until one was clicked), and so after a switch to another
// region made while the found list had them. The found list's menu opens from
// the keyboard under the current row, by Shift+F10 and by the menu key, and stays open for its
// own keys: Escape closes it, Down and Return open the card of that row.
TEST_F(SearchX11Test, TheKeysStartInTheNameFieldAndTheFoundListsMenuOpensFromTheKeyboard)
{
    AnsiString searched, searchedAfterSwitch;
    Integer found = 0, row = 0, cardRow = -1;
    bool openAfterShiftF10 = false, closedByEscape = false, openAfterMenuKey = false;
    TPoint menuAt{}, rowBottomLeft{};
    const auto shownMenu = [] {
        auto* menu = Find<TdxBarPopupMenu>("pmOrgList");
        TdxBarSubMenuControl* control = menu->GetBarControl();
        return menu->GetIsPoppedUp() && control != nullptr && control->HandleAllocated() &&
               IsWindowVisible(control->GetHandle());
    };
    RunOnCity({[this] {
                   Hands().Type("аптека");
                   Hands().Key(XK_Return);
               },
               [&] {
                   searched = MainWindow()->GetSearchDescription();
                   found = FoundCount();
                   // No click: the field had the keys from the start-up, and its editing gives them
                   // to the list just filled, not to nothing.
                   Hands().Key(XK_Down);
               },
               [this] { Hands().Key(XK_F10, xtest::kShift); },
               [&] {
                   row = FoundList()->GetRow();
                   openAfterShiftF10 = shownMenu();
                   if (openAfterShiftF10) {
                       const TRect cell = FoundList()->CellRect(1, row);
                       rowBottomLeft = PointOf(FoundList(), {cell.Left, cell.Bottom});
                       menuAt = Find<TdxBarPopupMenu>("pmOrgList")->GetBarControl()->ClientToScreen({0, 0});
                   }
                   Hands().Key(XK_Escape);
               },
               [&] {
                   closedByEscape = !shownMenu();
                   Hands().Key(XK_Menu);
               },
               [&] {
                   openAfterMenuKey = shownMenu();
                   Hands().Key(XK_Down);
                   Hands().Key(XK_Return);
               },
               WaitUntil("the card of the row", [] { return CardWindow() != nullptr && CardWindow()->GetVisible(); }),
               [&] {
                   cardRow = CardWindow()->GetOrgRow();
                   Hands().Key(XK_Escape);
               },
               WaitUntil("the card closed", [] { return !CardWindow()->GetVisible(); }),
               [this] { Hands().Click(ApplicationButtonPoint()); },
               [this] { Hands().Click(ItemPoint("bbRegionSelect")); },
               ClickRegion("nbiNorvel"),
               [this] {
                   Hands().Type("кафе");
                   Hands().Key(XK_Return);
               },
               [&] { searchedAfterSwitch = MainWindow()->GetSearchDescription(); }});
    EXPECT_EQ(searched, "название: *аптека*"_cp) << Cp1251ToUtf8(searched);
    EXPECT_GT(found, 0);
    EXPECT_EQ(row, 2);
    EXPECT_TRUE(openAfterShiftF10) << "Shift+F10 opened no menu, or it closed at once";
    EXPECT_LE(std::abs(menuAt.X - rowBottomLeft.X), 4) << "the menu opens at the current row";
    EXPECT_LE(std::abs(menuAt.Y - rowBottomLeft.Y), 4);
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(openAfterMenuKey) << "the menu key opened no menu, or it closed at once";
    EXPECT_EQ(cardRow, row - 1) << "Down and Return in the menu open the current row's card";
    EXPECT_EQ(searchedAfterSwitch, "название: *кафе*"_cp)
        << "after a region switch from the list the name field has the keys: " << Cp1251ToUtf8(searchedAfterSwitch);
}

// The street picker opens the settlement picker from its "Город" field; when that closes, the keys
// are the street list's again: a street's name typed at once goes to "Улица" and filters the list.
// Return picks the street, and the keys are the search field's again: Return searches the street
// (it did nothing, the picker having taken the focus from the field's editor).
TEST_F(SearchX11Test, AfterTheSettlementPickerTheStreetPickerTakesTheTypedName)
{
    bool streetPickerOpened = false, settlementPickerOpened = false;
    AnsiString settlement, typed, shown, picked, searched;
    Integer listed = 0;
    RunOnCity({[this] { Hands().Click(TabPoint("Расширенный поиск"_cp)); },
               [this] { Hands().Click(ItemArrowPoint("beSearchStreet", 1)); },
               [&] {
                   auto* picker = OpenForm<TfmStreetSelectDlg>();
                   streetPickerOpened = picker != nullptr;
                   ASSERT_TRUE(streetPickerOpened) << "the ellipsis of \"Улица\" opened no street picker";
                   Hands().Click(ItemArrowPoint("beSettlement", 1, picker));
               },
               [&] {
                   settlementPickerOpened = OpenForm<TfmSettlementSelectDlg>() != nullptr;
                   Hands().Key(XK_Return);
               },
               [&] {
                   auto* picker = OpenForm<TfmStreetSelectDlg>();
                   ASSERT_NE(picker, nullptr);
                   ASSERT_EQ(OpenForm<TfmSettlementSelectDlg>(), nullptr) << "Enter chose no settlement";
                   auto* field = dynamic_cast<TcxBarEditItem*>(picker->FindComponent("beSettlement"));
                   ASSERT_NE(field, nullptr);
                   settlement = VarToStr(field->GetEditValue());
                   ASSERT_GT(StreetList()->GetCount(), 0);
                   TStreetRecord street;
                   StreetList()->GetStreet(0, street);
                   typed = AnsiString(street.Name()).substr(0, 3);
                   Hands().Type(Cp1251ToUtf8(typed));
               },
               [&] {
                   auto* picker = OpenForm<TfmStreetSelectDlg>();
                   ASSERT_NE(picker, nullptr);
                   auto* streetField = dynamic_cast<TdxBarEdit*>(picker->FindComponent("beStreet"));
                   ASSERT_NE(streetField, nullptr);
                   shown = streetField->GetText();
                   listed = StreetList()->GetCount();
                   Hands().Key(XK_Return);
               },
               [this] { Hands().Key(XK_Return); },
               [&] {
                   picked = ItemValue("beSearchStreet");
                   searched = MainWindow()->GetSearchDescription();
               }});
    EXPECT_TRUE(streetPickerOpened);
    EXPECT_TRUE(settlementPickerOpened) << "the ellipsis of \"Город\" opened no settlement picker";
    EXPECT_FALSE(settlement.empty());
    EXPECT_EQ(shown, typed) << "the keys did not come back to the street picker's list";
    EXPECT_GT(listed, 0);
    EXPECT_NE(picked.find(typed), AnsiString::npos) << Cp1251ToUtf8(picked);
    EXPECT_EQ(searched, settlement + ", *" + picked + "*") << "Return after the picker did not search";
}

// Typing tools type a letter the keyboard lacks through a spare key code mapped to it for a few
// milliseconds around the press. The program reads both events only once the code is mapped away
// again (its thread is busy with this step, as it may be painting): the letter still lands, and
// its release still lets go of the key, or the next Alt alone would find a key held.
// "Найти" clicked after a name typed into the field: the field hands the keys back to what had
// them before it, here nothing, and Down and letters went nowhere. The list just filled takes them,
// as it does after Return in the field: Down moves to its second row.
TEST_F(SearchX11Test, AfterTheFindButtonTheFoundListHasTheKeys)
{
    Integer found = 0, rowAfterDown = 0;
    bool listFocused = false;
    RunOnCity({[this] { Hands().Click(ItemPoint("beSearchName")); },
               [this] { Hands().Type("аптека"); },
               [this] { Hands().Click(ItemPoint("bbSearchDo")); },
               [this] { Hands().Key(XK_Down); },
               [&] {
                   found = FoundCount();
                   rowAfterDown = FoundList()->GetRow();
                   listFocused = FoundList()->Focused();
               }});
    ASSERT_GT(found, 1);
    EXPECT_TRUE(listFocused) << "the keys went nowhere after the search";
    EXPECT_EQ(rowAfterDown, 2);
}

TEST_F(SearchX11Test, ALetterTypedThroughASpareKeyCodeLandsAndIsLetGoOf)
{
    unsigned spare = 0;
    AnsiString name;
    std::vector<int> held;
    RunOnCity({[this] { Hands().Click(ItemPoint("beSearchName")); },
               [&] {
                   spare = Hands().PressThroughSpareKeycode(XK_Cyrillic_te);
                   ASSERT_NE(spare, 0u) << "the keyboard has no spare key code";
                   // The tool's pause before it maps the code away.
                   std::this_thread::sleep_for(std::chrono::milliseconds(100));
                   Hands().ReleaseSpareKeycode(spare);
               },
               [&] {
                   name = ItemValue("beSearchName");
                   BYTE keys[256]{};
                   GetKeyboardState(keys);
                   for (int key = 0; key < 256; ++key) {
                       if (keys[key] & 0x80)
                           held.push_back(key);
                   }
               }});
    EXPECT_EQ(name, "т"_cp) << Cp1251ToUtf8(name);
    EXPECT_TRUE(held.empty()) << "key " << held.front() << " is still held";
}
} // namespace
