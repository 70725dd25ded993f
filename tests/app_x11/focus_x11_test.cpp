// The focus between the ribbon's edit fields, its buttons and the quick search line under X11,
// where a hand-off between a bar window and the form once bounced until the stack ran out.
#include "tests/app_x11/x11_program_test.h"

#include "controls/ribbon/bar_edit_item.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/variant.h"

namespace
{
using FocusX11Test = X11ProgramTest;

// Plays six routes of clicks, typing and keys over the ribbon's fields in a single run of the
// program. The routes are flattened into one list: a click on the search tab, 22 route steps and
// five probe steps after every route, 53 in all. Each probe leaves one reading of the quick line,
// and the readings are matched to the routes by index once RunOnCity has returned.
TEST_F(FocusX11Test, EditingAFieldClickingItAgainAndLeavingWithEnterOrEscapeKeepsTheProgramAnswering)
{
    struct Route
    {
        const char* Name;
        std::vector<std::function<void()>> Steps;
    };
    const auto click = [this](const char* item, xtest::Button button = xtest::Button::Left) {
        return [this, item, button] { Hands().Click(ItemPoint(item), button); };
    };
    // Only the pointer is captured, so the text must outlive the run, as the string literals
    // passed here do.
    const auto type = [this](const char* text) { return [this, text] { Hands().Type(text); }; };
    const auto key = [this](unsigned long sym) { return [this, sym] { Hands().Key(sym); }; };
    const auto doubleClick = [this](const char* item) { return [this, item] { Hands().DoubleClick(ItemPoint(item)); }; };
    std::vector<Route> routes = {
        {"type a name, click it again, Enter",
         {click("beSearchName"), type("аптека"), click("beSearchName"), key(XK_Return)}},
        {"type a name, click it again, Escape",
         {click("beSearchName"), type("аптека"), click("beSearchName"), key(XK_Escape)}},
        {"type in the quick line, click it again, Enter",
         {click("bcSearchSimpleLine"), type("кафе"), click("bcSearchSimpleLine"), key(XK_Return)}},
        {"type in the quick line, click it again, Escape",
         {click("bcSearchSimpleLine"), type("кафе"), click("bcSearchSimpleLine"), key(XK_Escape)}},
        {"Enter alone after editing the name", {click("beSearchName"), type("ап"), key(XK_Return)}},
        {"double click into Найти, right click on the quick line",
         {doubleClick("bbSearchDo"), click("bcSearchSimpleLine", xtest::Button::Right), key(XK_Escape)}},
    };
    std::vector<std::string> lineAfterRoute;
    std::vector<std::function<void()>> steps = {[this] { Hands().Click(TabPoint("Расширенный поиск"_cp)); }};
    for (Route& route : routes) {
        // The steps are moved out of the route, which leaves only its name usable for the failure
        // message below.
        for (auto& step : route.Steps)
            steps.push_back(std::move(step));
        // The program still answers: the quick line takes a word and shows it.
        steps.push_back([this] { Hands().Key(XK_Escape); });
        steps.push_back(click("bcSearchSimpleLine"));
        steps.push_back(type("сад"));
        // The current edit value is read while the field is still being edited, before Escape ends
        // the editing.
        steps.push_back([&] {
            lineAfterRoute.push_back(
                Cp1251ToUtf8(VarToStr(Find<TcxBarEditItem>("bcSearchSimpleLine")->GetCurEditValue())));
            Hands().Key(XK_Escape);
        });
        // Emptied so that a "сад" left by this route cannot satisfy the next route's check.
        steps.push_back([] { Find<TcxBarEditItem>("bcSearchSimpleLine")->SetEditValue(Variant(AnsiString())); });
    }
    RunOnCity(std::move(steps));
    // The loop below indexes the readings by route, so a run cut short has to stop here.
    ASSERT_EQ(lineAfterRoute.size(), routes.size());
    for (size_t i = 0; i < routes.size(); ++i)
        EXPECT_NE(lineAfterRoute[i].find("сад"), std::string::npos) << routes[i].Name << ": " << lineAfterRoute[i];
}
} // namespace
