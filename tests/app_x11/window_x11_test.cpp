// The main window's own states under X11 with no window manager: maximised, then the exit
// question; minimised from the window menu, then still answering the user.
#include "tests/app_x11/x11_program_test.h"

#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_form_caption.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "platform/user/window_api.h"

namespace
{
using WindowX11Test = X11ProgramTest;

// With no window manager to keep the stacking, a restack of the maximised window once left the
// exit question beneath it.
TEST_F(WindowX11Test, TheExitQuestionAfterMaximisingIsAboveTheMainWindow)
{
    const auto caption = [this](int button) { return [this, button] { Hands().Click(CaptionButtonPoint(button)); }; };
    const auto zoomed = [](bool& state) { return [&state] { state = IsZoomed(MainWindow()->GetHandle()) != FALSE; }; };
    bool maximised = false, restored = true, maximisedAgain = false;
    EXPECT_EQ(RunOnX11({ClickRegion("nbiNorvel"), caption(kCaptionButtonMaximize), zoomed(maximised),
                        caption(kCaptionButtonMaximize), zoomed(restored), caption(kCaptionButtonMaximize),
                        zoomed(maximisedAgain), caption(kCaptionButtonClose), AnswerExitQuestionYes()}),
              0);
    // A user quicker than the program: the exit asked for while the maximising is under way.
    EXPECT_EQ(RunOnX11({ClickRegion("nbiNorvel"),
                        [this] {
                            Hands().Click(CaptionButtonPoint(kCaptionButtonMaximize));
                            Hands().Key(XK_F4, xtest::kAlt);
                        },
                        AnswerExitQuestionYes()}),
              0);
    EXPECT_TRUE(maximised);
    EXPECT_FALSE(restored);
    EXPECT_TRUE(maximisedAgain);
}

TEST_F(WindowX11Test, MinimisedFromTheWindowMenuTheWindowStillTakesClicksAndKeys)
{
    AnsiString tabAfter;
    RunOnCity({[this] { Hands().Click(CaptionPoint(), xtest::Button::Right); },
               [this] { Hands().Type("с"); },  // the window menu's "Свернуть"
               [this] { Hands().Click(TabPoint("Избранное"_cp)); },
               [&] {
                   TdxRibbonTab* tab = Find<TdxRibbon>("Ribbon")->GetActiveTab();
                   tabAfter = tab ? tab->GetCaption() : AnsiString();
               }});
    EXPECT_EQ(tabAfter, "Избранное"_cp) << "a click on a tab of the window picks it";
}
} // namespace
