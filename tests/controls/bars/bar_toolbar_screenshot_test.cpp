#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

namespace
{
using ToolbarScreens = ToolbarTest;

// Toolbars as the program shows them in the base look: two on the top edge (the second wraps its
// buttons into rows), one down the left edge and one floating over the form.
TEST_F(ToolbarScreens, DockedWrappedAndFloatingToolbars)
{
    Form->SetCaption("Справочник организаций"_cp);
    NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить"_cp, "Печать"_cp});
    TdxBar* wrapping = NewBar("Рубрики"_cp.c_str());
    for (const AnsiString& text : {"Аптеки"_cp, "Банки"_cp, "Кафе"_cp, "Музеи"_cp, "Театры"_cp, "Школы"_cp, "Гостиницы"_cp,
                                "Библиотеки"_cp})
        wrapping->GetItemLinks()->AddItem(NewButton(text));
    wrapping->GetItemLinks()->GetLink(3)->SetBeginGroup(true);
    wrapping->SetMultiLine(true);
    wrapping->SetWholeRow(true);
    wrapping->SetDockingStyle(dsTop);
    wrapping->SetRow(1);
    wrapping->SetVisible(true);
    NewToolbar("Карта"_cp.c_str(), {"План"_cp, "Слои"_cp, "Метро"_cp}, dsLeft);
    TdxBar* floating = NewBar("Избранное"_cp.c_str());
    for (const AnsiString& text : {"Добавить"_cp, "Удалить"_cp, "Список"_cp})
        floating->GetItemLinks()->AddItem(NewButton(text));
    floating->SetFloatLeft(330);
    floating->SetFloatTop(170);
    floating->SetFloatClientWidth(150);
    floating->SetVisible(true);
    // A narrow form makes the wrapping bar take two rows.
    Form->SetWidth(330);
    test_driver::PumpUntilIdle();

    TdxBarControl* wrapped = WindowOf(wrapping);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GT(wrapped->GetHeight(), WindowOf(Manager->GetBars()->GetBar(0))->GetHeight()) << "the bar wraps";
    EXPECT_EQ(wrapped->GetWidth(), Site(dsTop)->GetClientWidth());
    ASSERT_NE(WindowOf(floating), nullptr);
    EXPECT_EQ(WindowOf(floating)->GetDockingStyle(), dsNone);
    EXPECT_TRUE(test_driver::Screenshot("bars_toolbars.png"));
}
} // namespace
