/*
 * Tests the combo box properties without a form: setters and their change notifications, copying,
 * access by published name, and the registration and filter helper of the combo box unit. The
 * fixture counts notifications, and the tests compare that count to tell an accepted, ignored or
 * grouped change apart. Unit registration is shared state, so the test that initializes the unit
 * also finalizes it.
 */
#include "controls/editors/combo_box.h"

#include "controls/editors/edit_kinds.h"
#include "platform/classes/type_info.h"
#include "platform/rtl/string_list.h"
#include "tests/controls/editors/custom_edit_test_support.h"

#include <gtest/gtest.h>

namespace
{

class ComboBoxPropertiesTest : public ::testing::Test
{
protected:
    TcxComboBoxProperties Properties{nullptr};
    int Changes = 0;
    void SetUp() override
    {
        // Connected before each test body runs, so the count starts at 0 and covers what the test
        // itself does.
        Properties.OnPropertiesChanged = [this](TObject*) { ++Changes; };
    }
};

TEST_F(ComboBoxPropertiesTest, DropDownRowsBelowOneAreIgnored)
{
    // 12 and 1 are accepted and make two notifications in all; a count of 2 at the end also proves
    // that the rejected 0 and -3 raised none.
    Properties.SetDropDownRows(12);
    EXPECT_EQ(Changes, 1);
    for (Integer rejected : {0, -3}) {
        Properties.SetDropDownRows(rejected);
        EXPECT_EQ(Properties.GetDropDownRows(), 12);
    }
    Properties.SetDropDownRows(1);
    EXPECT_EQ(Properties.GetDropDownRows(), 1);
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Properties.GetLookupListRowCount(), 1);
}

TEST_F(ComboBoxPropertiesTest, ListStylesChooseTheEditingStyleAndWhetherAClickOpens)
{
    struct Case
    {
        TcxEditDropDownListStyle Style;
        TextEditingStyle Editing;
        bool OpensOnClick;
    } cases[] = {
        {lsEditList, TextEditingStyle::FreeText, false},
        {lsEditFixedList, TextEditingStyle::ListText, false},
        {lsFixedList, TextEditingStyle::FixedList, true},
    };
    for (const Case& c : cases) {
        // The styles are set one after another on the same object, so each case also checks that
        // nothing of the previous style is left over.
        Properties.SetDropDownListStyle(c.Style);
        EXPECT_EQ(Properties.GetEditingStyle(), c.Editing);
        EXPECT_EQ(Properties.OpensPopupOnClick(), c.OpensOnClick);
    }
}

TEST_F(ComboBoxPropertiesTest, PublishedNamesReachTheDropDownSettings)
{
    EXPECT_TRUE(Properties.GetDropDownAutoWidth());
    // The drop-down names and the popup names reach the same settings, so a value written through
    // one is read back through the other.
    Properties.SetDropDownAutoWidth(false);
    EXPECT_FALSE(Properties.GetPopupAutoSize());
    EXPECT_EQ(Changes, 0);  // the width is worked out at each opening
    Properties.SetDropDownSizeable(true);
    EXPECT_TRUE(Properties.GetPopupSizeable());
    Properties.SetDropDownWidth(250);
    EXPECT_EQ(Properties.GetPopupWidth(), 250);
    // The item goes in through one getter and is counted through the other, which shows that the
    // lookup list sees the combo's items.
    Properties.GetItems()->Add("Омск"_cp);
    EXPECT_EQ(Properties.GetLookupItems()->Count(), 1);
    Properties.SetSorted(true);
    EXPECT_TRUE(Properties.GetLookupItemsSorted());
}

TEST_F(ComboBoxPropertiesTest, AssignCopiesTheComboSettingsInOneChange)
{
    // The source has no notification handler, so its own setters do not touch the count.
    TcxComboBoxProperties source(nullptr);
    source.SetDropDownListStyle(lsFixedList);
    source.SetDropDownRows(3);
    source.SetItemHeight(20);
    source.SetRevertable(true);
    source.SetDropDownSizeable(true);
    source.GetItems()->Add("Томск"_cp);
    int drawn = 0;
    // Counts into a local variable, so calling the copied handler later proves that it is the
    // source's own.
    source.OnDrawItem = [&drawn](TcxCustomComboBox*, TcxCanvas*, Integer, const TRect&, TOwnerDrawState) { ++drawn; };
    source.OnMeasureItem = [](TcxCustomComboBox*, Integer, TcxCanvas*, Integer& height) { height = 7; };

    Properties.Assign(&source);
    // Several settings differ, yet the listener hears of them once, after the copy has been
    // grouped into a single change.
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Properties.GetDropDownListStyle(), lsFixedList);
    EXPECT_EQ(Properties.GetDropDownRows(), 3);
    EXPECT_EQ(Properties.GetItemHeight(), 20);
    EXPECT_TRUE(Properties.GetRevertable());
    EXPECT_TRUE(Properties.GetDropDownSizeable());
    EXPECT_EQ(Properties.GetItems()->Strings(0), "Томск"_cp);
    ASSERT_TRUE(Properties.OnDrawItem);
    // Null arguments are fine for this direct call, because the handler ignores all of them.
    Properties.OnDrawItem(nullptr, nullptr, 0, TRect{}, TOwnerDrawState{});
    EXPECT_EQ(drawn, 1);
    Integer height = 0;
    ASSERT_TRUE(Properties.OnMeasureItem);
    Properties.OnMeasureItem(nullptr, 0, nullptr, height);
    EXPECT_EQ(height, 7);
}

TEST(ComboBoxUnit, RegistersTheKindAndItsFilterHelperUntilItEnds)
{
    InitializeComboBoxUnit();
    // The registry is searched by the properties class, not by the editor class, and answers -1
    // when there is no entry.
    const Integer index = GetEditorKindRegistry().IndexOfClass(ClassOf<TcxComboBoxProperties>());
    ASSERT_NE(index, -1);
    EXPECT_EQ(GetEditorKindRegistry().GetDescription(index), "ComboBox");
    EXPECT_EQ(GetFilterEditsController().FindHelper(ClassOf<TcxComboBoxProperties>()),
              ClassOf<TcxFilterComboBoxHelper>());
    FinalizeComboBoxUnit();
    EXPECT_EQ(GetEditorKindRegistry().IndexOfClass(ClassOf<TcxComboBoxProperties>()), -1);
}

TEST(ComboBoxUnit, TheFilterHelperPreparesAPlainEditableList)
{
    TcxComboBoxProperties properties(nullptr);
    // These settings are moved away from what the helper is expected to leave, so the checks show
    // a real reset: rows go from 3 to 8 and the fixed list becomes an editable one.
    properties.SetDropDownRows(3);
    properties.SetDropDownListStyle(lsFixedList);
    properties.SetRevertable(true);
    properties.SetPopupAlignment(taRightJustify);
    TcxFilterComboBoxHelper helper;
    // The same object serves as both target and source here, so the helper has to reset settings
    // even when there is nothing different to copy.
    helper.InitializeProperties(&properties, &properties, false);
    EXPECT_EQ(properties.GetDropDownRows(), 8);
    EXPECT_EQ(properties.GetDropDownListStyle(), lsEditList);
    EXPECT_FALSE(properties.GetRevertable());
    EXPECT_FALSE(properties.GetImmediateDropDown());
    EXPECT_EQ(properties.GetPopupAlignment(), taLeftJustify);
    EXPECT_EQ(helper.GetFilterEditClass(), ClassOf<TcxComboBox>());
}

TEST(ComboBoxUnit, AFilterComboKeepsTheButtonThatDropsItsList)
{
    // A drop-down editor filters through its list: the helper keeps the editor's buttons.
    TcxComboBoxProperties column(nullptr);
    TcxComboBoxProperties filter(nullptr);
    ASSERT_EQ(column.GetButtons()->Count(), 1);
    const TcxFilterComboBoxHelper helper;
    EXPECT_TRUE(helper.KeepsEditButtons());
    // The helper's own answer is passed on as the flag for keeping buttons; with it set, the
    // filter still has its single button afterwards.
    helper.InitializeProperties(&filter, &column, helper.KeepsEditButtons());
    EXPECT_EQ(filter.GetButtons()->Count(), 1);
    EXPECT_TRUE(TcxFilterDropDownEditHelper().KeepsEditButtons());
    EXPECT_FALSE(TcxFilterMaskEditHelper().KeepsEditButtons());
}

}  // namespace

namespace
{

TEST_F(ComboBoxPropertiesTest, PublishedPropertiesWriteTheSettingsByName)
{
    SetEnumProp(&Properties, "DropDownListStyle", "lsFixedList");
    // Writing by name goes through the same setter, so the rows stay at 8 instead of becoming 0.
    SetOrdProp(&Properties, "DropDownRows", 0);  // ignored, as in code
    SetOrdProp(&Properties, "DropDownWidth", 300);
    SetEnumProp(&Properties, "PopupAlignment", "taRightJustify");
    EXPECT_EQ(Properties.GetDropDownListStyle(), lsFixedList);
    EXPECT_EQ(Properties.GetDropDownRows(), 8);
    EXPECT_EQ(Properties.GetPopupWidth(), 300);
    EXPECT_EQ(Properties.GetPopupAlignment(), taRightJustify);
    const TPropInfo* rows = GetPropInfo(&Properties, "DropDownRows");
    ASSERT_NE(rows, nullptr);
    // Holds because the ignored write left 8 in place, which must match the default declared for
    // the published property.
    EXPECT_TRUE(IsDefaultPropValue(&Properties, *rows));
    // Published names are looked up as text, so a renamed or dropped one shows up here and not at
    // compile time; the failing name is printed.
    for (std::string_view name : {"DropDownAutoWidth", "DropDownSizeable", "Items", "Sorted", "Revertable", "ItemHeight",
                                  "ImmediateDropDown", "IncrementalSearch", "EditMask", "PostPopupValueOnTab"})
        EXPECT_TRUE(IsPublishedProp(&Properties, name)) << name;
}

}  // namespace
