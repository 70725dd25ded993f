// The focus between an editor item of a ribbon group and the editor item of the quick-access
// toolbar in a ribbon form's caption, as the main window has them.
#include "tests/controls/ribbon/main_window_ribbon_builder.h"
#include "tests/controls/ribbon/ribbon_quick_access_test_support.h"

#include "controls/ribbon/ribbon_test_driver.h"
#include "platform/rtl/variant.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
class CaptionEditFocusTest : public QuickAccessTest
{
protected:
    void SetUp() override
    {
        QuickAccessTest::SetUp();
        main_window_ribbon::StartItemUnits();
        NewRibbon({}, 1000, 600, true);
        Ribbon->BeginUpdate();
        main_window_ribbon::Build(Manager, Ribbon);
        Ribbon->EndUpdate();
        Ribbon->SetColorSchemeName("Blue");
        // The caption's quick search line: an editor item, as the main window's.
        Toolbar = NewToolbar("barQuickAccess", "Панель быстрого доступа"_cp);
        Line = NewItem<TcxBarEditItem>("bcSearchSimpleLine", "Строка поиска"_cp);
        Line->SetWidth(156);
        Toolbar->GetItemLinks()->AddItem(Line);
        Ribbon->GetQuickAccessToolbar()->SetToolbar(Toolbar);
        // The group editor of the search tab gets a name to be found by.
        TdxBar* search = Tab(2)->GetGroups()->Items(0)->GetToolBar();
        for (int i = 0; i < search->GetItemLinks()->Count(); ++i)
            if (auto* editor = dynamic_cast<TcxBarEditItem*>(search->GetItemLinks()->GetLink(i)->GetItem());
                editor != nullptr && Name == nullptr) {
                Name = editor;
                Name->SetName("beSearchName");
            }
        Ribbon->SetActiveTab(Tab(2));
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        main_window_ribbon::StopItemUnits();
        QuickAccessTest::TearDown();
    }
    TcxBarEditItem* Line = nullptr;
    TcxBarEditItem* Name = nullptr;
};

// Clicking into the group's editor and then right-clicking the caption's line, by every route a
// user takes, settles the focus: nothing bounces it back and forth, and the line takes typing.
TEST_F(CaptionEditFocusTest, TheFocusSettlesBetweenAGroupEditorAndTheCaptionLine)
{
    ASSERT_NE(Name, nullptr);
    const auto rightClickLine = [this] {
        ASSERT_TRUE(ribbon_test_driver::ClickItem(Form, "bcSearchSimpleLine", MouseButton::Right));
    };
    const auto clickName = [this] { ASSERT_TRUE(ribbon_test_driver::ClickItem(Form, "beSearchName")); };
    const auto key = [](WORD k, unsigned modifiers = test_driver::kNoModifier) {
        return [k, modifiers] { test_driver::PressKey(k, modifiers); };
    };
    struct Route
    {
        const char* Name;
        std::vector<std::function<void()>> Steps;
    };
    const Route routes[] = {
        {"click the name, right-click the line", {clickName, rightClickLine}},
        {"type a name, right-click the line twice",
         {clickName, [] { test_driver::TypeText("ап"_cp); }, rightClickLine, rightClickLine}},
        {"click the name, right-click the line, Escape, Shift+F10",
         {clickName, rightClickLine, key(VK_ESCAPE), key(VK_F10, test_driver::kShift)}},
        {"click the name, the context key, right-click the line", {clickName, key(VK_APPS), rightClickLine}},
        {"click the line, right-click the name, right-click the line",
         {[this] { ASSERT_TRUE(ribbon_test_driver::ClickItem(Form, "bcSearchSimpleLine")); },
          [this] { ASSERT_TRUE(ribbon_test_driver::ClickItem(Form, "beSearchName", MouseButton::Right)); },
          rightClickLine}},
        {"click the name, Tab, right-click the line", {clickName, key(VK_TAB), rightClickLine}},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.Name);
        for (const auto& step : route.Steps) {
            step();
            test_driver::PumpUntilIdle();
        }
        test_driver::PressKey(VK_ESCAPE);
        ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Form, "bcSearchSimpleLine", "кафе"_cp));
        EXPECT_NE(VarToStr(Line->GetCurEditValue()).find("кафе"_cp), AnsiString::npos);
        // The next route starts away from both editors.
        test_driver::PressKey(VK_ESCAPE);
        Line->SetEditValue(Variant(AnsiString()));
        Name->SetEditValue(Variant(AnsiString()));
        test_driver::PumpUntilIdle();
    }
}

// Tab in a group's editor moves the editing to the group's next editor: the letters typed next land
// there, not with the form behind the ribbon; Enter then stores them.
TEST_F(CaptionEditFocusTest, TabMovesTheTypingToTheGroupsNextEditor)
{
    ASSERT_NE(Name, nullptr);
    TcxBarEditItem* next = nullptr;
    TdxBarItemLinks* links = Tab(2)->GetGroups()->Items(0)->GetToolBar()->GetItemLinks();
    for (int i = links->Count() - 1; i >= 0 && links->GetLink(i)->GetItem() != Name; --i)
        if (auto* editor = dynamic_cast<TcxBarEditItem*>(links->GetLink(i)->GetItem()))
            next = editor;
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Form, "beSearchName", "ап"_cp));
    test_driver::PressKey(VK_TAB);
    test_driver::PumpUntilIdle();
    test_driver::TypeText("ул"_cp);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(VarToStr(Name->GetEditValue()), "ап"_cp);
    EXPECT_EQ(VarToStr(next->GetCurEditValue()), "ул"_cp);
    test_driver::PressKey(VK_RETURN);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(VarToStr(next->GetEditValue()), "ул"_cp);
}
} // namespace
