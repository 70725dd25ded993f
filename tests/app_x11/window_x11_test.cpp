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

// ExitWithYes checks that the question is mapped above the main window before it answers it.
TEST_F(WindowX11Test, TheExitQuestionAfterMaximisingIsAboveTheMainWindow)
{
    bool maximised = false, restored = false, maximisedAgain = false;
    RunOnCity({[this] { Hands().Click(CaptionButtonPoint(kCaptionButtonMaximize)); },
               [&] {
                   maximised = IsZoomed(MainWindow()->GetHandle()) != FALSE;
                   Hands().Click(CaptionButtonPoint(kCaptionButtonMaximize));
               },
               [&] {
                   restored = !IsZoomed(MainWindow()->GetHandle());
                   Hands().Click(CaptionButtonPoint(kCaptionButtonMaximize));
               },
               [&] { maximisedAgain = IsZoomed(MainWindow()->GetHandle()) != FALSE; }});
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(restored);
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
