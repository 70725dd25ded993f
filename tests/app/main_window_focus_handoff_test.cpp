// The focus handed between the ribbon's editor items, their toolbars and the main window: typing
// in "Название" or the caption's quick search line, then clicking the field again and pressing
// Enter or Escape, once sent the focus between a toolbar window and the form until the stack
// overflowed.
#include "tests/app/program_test_support.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_link.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "platform/rtl/variant.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <functional>
#include <vector>

namespace
{
using MainWindowFocusHandOffTest = ProgramTest;

// A double click in the middle of the item where the user sees it.
void DoubleClickItem(TComponent* root, const char* name)
{
    auto* item = dynamic_cast<TdxBarItem*>(root->FindComponent(name));
    ASSERT_NE(item, nullptr);
    for (Integer i = 0; i < item->GetLinkCount(); ++i) {
        TdxBarItemLink* link = item->GetLink(i);
        TCustomdxBarControl* bar = link != nullptr ? link->GetBarControl() : nullptr;
        if (link->GetControl() == nullptr || bar == nullptr || !bar->HandleAllocated() ||
            !IsWindowVisible(bar->GetHandle()) || link->GetItemRect().Width() <= 0)
            continue;
        const TRect& r = link->GetItemRect();
        test_driver::DoubleClick(test_driver::ScreenPointOf(bar->GetHandle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
        return;
    }
    FAIL() << name << " is not on screen";
}

TEST_F(MainWindowFocusHandOffTest, EveryRouteBetweenTheEditorsAndTheirToolbarsSettles)
{
    const auto click = [](const char* item, MouseButton button = MouseButton::Left) {
        return [item, button] { ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), item, button)); };
    };
    const auto key = [](WORD k) { return [k] { test_driver::PressKey(k); }; };
    const auto type = [] { test_driver::TypeText("ап"_cp); };
    struct Route
    {
        const char* Name;
        std::vector<std::function<void()>> Steps;
    };
    const Route routes[] = {
        {"type a name, click it again, Enter", {click("beSearchName"), type, click("beSearchName"), key(VK_RETURN)}},
        {"type a name, click it again, Escape", {click("beSearchName"), type, click("beSearchName"), key(VK_ESCAPE)}},
        {"type in the line, click it again, Enter",
         {click("bcSearchSimpleLine"), type, click("bcSearchSimpleLine"), key(VK_RETURN)}},
        {"type in the line, click it again, Escape",
         {click("bcSearchSimpleLine"), type, click("bcSearchSimpleLine"), key(VK_ESCAPE)}},
        {"type a name, Enter", {click("beSearchName"), type, key(VK_RETURN)}},
        // The list just filled has the keys then (a second Enter would open its card).
        {"type a name, Enter, Down", {click("beSearchName"), type, key(VK_RETURN), key(VK_DOWN)}},
        {"double-click the name, right-click the line",
         {[] { DoubleClickItem(Window(), "beSearchName"); }, click("bcSearchSimpleLine", MouseButton::Right)}},
    };
    int routesRun = 0;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       ASSERT_TRUE(ribbon_test_driver::PickTab(Find<TdxRibbon>("Ribbon"), "Расширенный поиск"_cp));
                       test_driver::PumpUntilIdle();
                       auto* line = Find<TcxBarEditItem>("bcSearchSimpleLine");
                       auto* name = Find<TcxBarEditItem>("beSearchName");
                       ASSERT_NE(line, nullptr);
                       ASSERT_NE(name, nullptr);
                       for (const Route& route : routes) {
                           SCOPED_TRACE(route.Name);
                           for (const auto& step : route.Steps) {
                               step();
                               test_driver::PumpUntilIdle();
                               // The form never names a bar window as its active control: the
                               // bar would pass the focus back to the form as it came.
                               EXPECT_EQ(dynamic_cast<TCustomdxBarControl*>(Window()->GetActiveControl()), nullptr);
                           }
                           test_driver::PressKey(VK_ESCAPE);
                           test_driver::PumpUntilIdle();
                           // The focus lies somewhere in the main window, and the fields still take
                           // typing.
                           EXPECT_NE(GetFocus(), nullptr);
                           ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Window(), "beSearchName", "кафе"_cp));
                           EXPECT_NE(VarToStr(name->GetCurEditValue()).find("кафе"_cp), AnsiString::npos);
                           test_driver::PressKey(VK_ESCAPE);
                           line->SetEditValue(Variant(AnsiString()));
                           name->SetEditValue(Variant(AnsiString()));
                           test_driver::PumpUntilIdle();
                           ++routesRun;
                       }
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(routesRun, 7);
    EXPECT_TRUE(ErrorBoxes.empty());
}
} // namespace
