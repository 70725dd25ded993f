// The focus between the search tab's name editor and the quick search line in the main window's
// caption: right-clicking the line after typing a name once overflowed the stack, the focus
// bouncing between the toolbar window and the form through the editor item's stand-in control.
#include "tests/app/program_test_support.h"

#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "platform/rtl/variant.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"

#include <functional>
#include <vector>

namespace
{
using MainWindowCaptionFocusTest = ProgramTest;

// The routes differ only in how they move the focus between the two editors. The same tail follows
// each of them and shows that the program still answers: Escape, text typed into the caption line,
// the text read back. A focus that bounced without end would never reach that tail.
TEST_F(MainWindowCaptionFocusTest, TheFocusSettlesBetweenTheNameEditorAndTheCaptionLine)
{
    // Builds a step and clicks nothing yet. The item and the button are captured by value because
    // the step runs after this call has returned.
    const auto click = [](const char* item, MouseButton button = MouseButton::Left) {
        return [item, button] { ASSERT_TRUE(ribbon_test_driver::ClickItem(Window(), item, button)); };
    };
    const auto key = [](WORD k, unsigned modifiers = test_driver::kNoModifier) {
        return [k, modifiers] { test_driver::PressKey(k, modifiers); };
    };
    struct Route
    {
        const char* Name;
        std::vector<std::function<void()>> Steps;
    };
    const Route routes[] = {
        {"click the name, right-click the line",
         {click("beSearchName"), click("bcSearchSimpleLine", MouseButton::Right)}},
        {"type a name, right-click the line twice",
         {click("beSearchName"), [] { test_driver::TypeText("ап"_cp); },
          click("bcSearchSimpleLine", MouseButton::Right), click("bcSearchSimpleLine", MouseButton::Right)}},
        {"click the name, right-click the line, Escape, Shift+F10",
         {click("beSearchName"), click("bcSearchSimpleLine", MouseButton::Right), key(VK_ESCAPE),
          key(VK_F10, test_driver::kShift)}},
        {"click the name, the context key, right-click the line",
         {click("beSearchName"), key(VK_APPS), click("bcSearchSimpleLine", MouseButton::Right)}},
        {"click the line, right-click the name, right-click the line",
         {click("bcSearchSimpleLine"), click("beSearchName", MouseButton::Right),
          click("bcSearchSimpleLine", MouseButton::Right)}},
        {"click the name, Tab, right-click the line",
         {click("beSearchName"), key(VK_TAB), click("bcSearchSimpleLine", MouseButton::Right)}},
    };
    // Counts the routes that reached their end. A failed ASSERT directly in the step below leaves
    // that step early, and the count then stays below 6.
    int routesRun = 0;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       // The name editor has to be on screen before a route can click it, so its
                       // tab is picked first.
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
                               // A focus change that was posted as a message takes effect here,
                               // before the next click or key of the route.
                               test_driver::PumpUntilIdle();
                           }
                           test_driver::PressKey(VK_ESCAPE);
                           ASSERT_TRUE(ribbon_test_driver::TypeIntoItem(Window(), "bcSearchSimpleLine", "кафе"_cp));
                           // The typed text only has to be contained in the editor's value; npos
                           // would mean that the keys did not arrive there.
                           EXPECT_NE(VarToStr(line->GetCurEditValue()).find("кафе"_cp), AnsiString::npos);
                           test_driver::PressKey(VK_ESCAPE);
                           // Both editors are emptied so that the next route starts without the
                           // "ап" or "кафе" of this one.
                           line->SetEditValue(Variant(AnsiString()));
                           name->SetEditValue(Variant(AnsiString()));
                           test_driver::PumpUntilIdle();
                           ++routesRun;
                       }
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(routesRun, 6);
}
} // namespace
