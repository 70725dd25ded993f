// The filter helpers of the check box, the colour combo and the currency editor: each is found
// for its kind, builds a filter editor from a column's settings and offers its operators.
#include "controls/editors/combo_box.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/specialised/check_box.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "controls/editors/specialised/currency_edit.h"
#include "controls/editors/variant_routines.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

#include <initializer_list>
#include <memory>

namespace {

using FilterHelpersTest = SpecialisedFormTest;

// Turns plain operator numbers into the set type the helpers return. The tests compare whole sets,
// so an operator too many fails just as a missing one does.
TcxFilterOperators Operators(std::initializer_list<int> numbers)
{
    TcxFilterOperators operators;
    for (int number : numbers)
        operators.Include(TcxFilterOperatorNumber(number));
    return operators;
}

// The helper registered for the kind, checked to be of the expected class.
template <class Helper> const Helper* HelperOf(TClass propertiesClass)
{
    // A wrong or missing helper is reported here but cannot end the test, since a fatal assertion
    // needs a function returning void. The null result leaves that to the caller's ASSERT_NE.
    const TClass helper = GetFilterEditsController().FindHelper(propertiesClass);
    EXPECT_EQ(helper, ClassOf<Helper>()) << ClassNameOf(propertiesClass);
    return helper == ClassOf<Helper>() ? ClassInstanceAs<Helper>(helper) : nullptr;
}

TEST_F(FilterHelpersTest, ACheckBoxColumnIsFilteredWithAFixedComboOfTheTwoTexts)
{
    TcxCheckBoxProperties column(nullptr);
    column.SetValueChecked("Y");
    column.SetValueUnchecked("N");
    column.SetDisplayChecked("Да"_cp);
    column.SetDisplayUnchecked("Нет"_cp);
    // The handler is set only so that the check of the filter's OnChange below has something that
    // could have been copied.
    column.OnChange = [](TObject*) {};
    const auto* helper = HelperOf<TcxFilterCheckBoxHelper>(ClassOf<TcxCheckBoxProperties>());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetSupportedFilterOperators(&column, nullptr, true), Operators({1, 2, 9, 10}));
    EXPECT_TRUE(helper->UseDisplayValue());

    // The caller owns the editor that is returned. The column is declared earlier and so is
    // destroyed after it.
    std::unique_ptr<TcxCustomEdit> filter(GetFilterEdit(ClassOf<TcxFilterCheckBoxHelper>(), &column));
    auto* combo = dynamic_cast<TcxCustomComboBoxProperties*>(filter->GetActiveProperties());
    ASSERT_NE(combo, nullptr) << filter->ClassName();
    ASSERT_EQ(combo->GetItems()->Count(), 2);
    EXPECT_EQ(combo->GetItems()->Strings(0), "Да"_cp);
    EXPECT_EQ(combo->GetItems()->Strings(1), "Нет"_cp);
    EXPECT_EQ(combo->GetDropDownListStyle(), lsFixedList);
    EXPECT_FALSE(combo->OnChange) << "the column's handlers do not follow into the filter";

    // A value picks its item and reads back as the column's value with its text; grayed is none.
    const struct
    {
        // Set is what goes into the filter, Read and Text are what must come back. The Null row
        // has no item to pick, so it expects Null and an empty text.
        Variant Set;
        Variant Read;
        AnsiString Text;
    } cases[] = {
        {Variant("Y"), Variant("Y"), "Да"_cp}, {Variant("N"), Variant("N"), "Нет"_cp}, {Null(), Null(), ""}};
    for (const auto& c : cases) {
        // One editor serves all the rows, so the Null row comes after "N" and has to clear the
        // item chosen before it.
        helper->SetFilterValue(filter.get(), &column, c.Set);
        // Both outputs start with something no row expects. If GetFilterValue left one of them
        // alone, the row would fail instead of passing by chance.
        AnsiString text = "stale";
        Variant value = Variant(0);
        helper->GetFilterValue(filter.get(), &column, text, value);
        EXPECT_TRUE(VarEqualsSameType(value, c.Read)) << VarToStr(c.Set) << " read " << VarToStr(value);
        EXPECT_EQ(text, c.Text) << VarToStr(c.Set);
    }
}

TEST_F(FilterHelpersTest, AColourColumnIsFilteredWithAFixedListColourComboOfTheSameColours)
{
    TcxColorComboBoxProperties column(nullptr);
    column.SetPrepareList(cxplHTML4);
    // The column's style differs from the lsFixedList expected below, which shows that the filter
    // sets its own style and does not keep the column's.
    column.SetDropDownListStyle(lsEditList);
    const auto* helper = HelperOf<TcxFilterColorComboBoxHelper>(ClassOf<TcxColorComboBoxProperties>());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetSupportedFilterOperators(&column, nullptr, false), Operators({1, 2, 9, 10}));
    EXPECT_EQ(helper->GetSupportedFilterOperators(&column, nullptr, true), Operators({1, 2, 9, 10, 13, 14}));

    std::unique_ptr<TcxCustomEdit> filter(GetFilterEdit(ClassOf<TcxFilterColorComboBoxHelper>(), &column));
    ASSERT_NE(dynamic_cast<TcxColorComboBox*>(filter.get()), nullptr) << filter->ClassName();
    auto* colours = dynamic_cast<TcxCustomColorComboBoxProperties*>(filter->GetActiveProperties());
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->GetDropDownListStyle(), lsFixedList);
    EXPECT_EQ(colours->GetPrepareList(), cxplHTML4);
    // The count shows that the colour list was really filled for cxplHTML4, beyond the setting
    // being copied.
    EXPECT_EQ(colours->GetColorItems()->Count(), 16);
}

TEST_F(FilterHelpersTest, ACurrencyColumnIsFilteredWithoutItsBoundsAndWithAnEmptyNull)
{
    TcxCurrencyEditProperties column(nullptr);
    // Every setting here is one the filter must either drop or keep: the bounds, the refusal of
    // null and the null text go, the three decimal places stay.
    column.SetMinValue(10);
    column.SetMaxValue(100);
    column.SetNullable(false);
    column.SetNullString("пусто"_cp);
    column.SetDecimalPlaces(3);
    const auto* helper = HelperOf<TcxFilterCurrencyEditHelper>(ClassOf<TcxCurrencyEditProperties>());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->GetSupportedFilterOperators(&column, nullptr, false),
              Operators({1, 2, 3, 4, 5, 6, 9, 10}));
    // The last argument widens the set from 1 to 6, 9 and 10 by the four operators 11 to 14. For
    // the colour column it adds only 13 and 14.
    EXPECT_EQ(helper->GetSupportedFilterOperators(&column, nullptr, true),
              Operators({1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14}));

    std::unique_ptr<TcxCustomEdit> filter(GetFilterEdit(ClassOf<TcxFilterCurrencyEditHelper>(), &column));
    auto* amount = dynamic_cast<TcxCustomCurrencyEdit*>(filter.get());
    ASSERT_NE(amount, nullptr) << filter->ClassName();
    auto* settings = dynamic_cast<TcxCustomCurrencyEditProperties*>(filter->GetActiveProperties());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->GetNullable());
    EXPECT_EQ(settings->GetNullString(), "");
    EXPECT_EQ(settings->GetDecimalPlaces(), 3) << "the column's own settings stay";
    EXPECT_TRUE(VarIsNull(settings->TextToEditValue(""))) << "an empty filter text is no value";
    // The column's bounds would clamp these; a filter value may be any amount.
    for (double written : {500.0, -3.5, 0.0}) {
        // With the bounds 10 and 100 still in force, 500 would be too high and both -3.5 and 0 too
        // low, so each amount would come back changed.
        amount->SetValue(written);
        EXPECT_DOUBLE_EQ(amount->GetValue(), written);
    }
}

} // namespace
