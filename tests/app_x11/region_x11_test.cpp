// The region dialog at start-up and the region switch from the application menu, under X11.
#include "tests/app_x11/x11_program_test.h"

#include "platform/forms/form_test_driver.h"
#include "platform/user/window_api.h"

namespace
{
using RegionX11Test = X11ProgramTest;

TEST_F(RegionX11Test, APickInTheRegionDialogShowsTheMainWindowOnTop)
{
    int mainIndex = -1;
    size_t shown = 0;
    bool dialogGone = false;
    unsigned long focus = 0;
    RunOnCity({[&] {
        mainIndex = StackIndexOf(MainWindow()->GetHandle());
        shown = Stacking().size();
        dialogGone = form_test_driver::FindForm("fmFISelectDlg") == nullptr;
        focus = FocusWindow();
    }});
    EXPECT_EQ(mainIndex, int(shown) - 1) << "the main window is the top window";
    EXPECT_TRUE(dialogGone);
    EXPECT_NE(focus, 0u) << "the main window has the keyboard";
}

// Most regions of the dialog have no data here: the error box must come up where the user can
// answer it, and the program must go on with the region it had.
TEST_F(RegionX11Test, ASwitchToARegionWithoutDataShowsTheErrorBoxAboveTheMainWindowAndReturnClosesIt)
{
    int boxIndex = -1, mainIndex = -1;
    bool boxHasFocus = false;
    bool boxGoneAfterReturn = false;
    RunOnCity({[this] { Hands().Click(ApplicationButtonPoint()); },
               [this] { Hands().Click(ItemPoint("bbRegionSelect")); },
               ClickRegion("nbiVologda"),
               [&] {
                   TCustomForm* box = form_test_driver::FindForm("MessageDialog");
                   ASSERT_NE(box, nullptr) << "no error box";
                   EXPECT_EQ(box->GetCaption(), "Ошибка"_cp);
                   boxIndex = StackIndexOf(box->GetHandle());
                   mainIndex = StackIndexOf(MainWindow()->GetHandle());
                   boxHasFocus = FocusWindow() == WindowTitled(NativeTitle(box->GetHandle())).Id;
                   Hands().Key(XK_Return);
               },
               [&] { boxGoneAfterReturn = form_test_driver::FindForm("MessageDialog") == nullptr; }});
    EXPECT_GE(boxIndex, 0) << "the error box is mapped";
    EXPECT_GT(boxIndex, mainIndex) << "the error box is above the main window";
    EXPECT_TRUE(boxHasFocus) << "the error box has the keyboard";
    EXPECT_TRUE(boxGoneAfterReturn) << "Return answers the error box";
}
// The whole switch from the keyboard: Alt, Left to the application button, Down opens its menu,
// Return takes "Выбор региона", and the dialog's first two arrows mark the second region.
TEST_F(RegionX11Test, FromTheKeyboardTheApplicationMenuOpensTheRegionDialogWhoseArrowsPickARegion)
{
    bool dialogShown = false;
    const AnsiString wanted = "CD Ормилан. 2010 - Архангельская область"_cp;
    RunOnCity({[this] { Hands().Key(XK_Alt_L); },
               [this] { Hands().Key(XK_Left); },
               [this] { Hands().Key(XK_Down); },
               [this] { Hands().Key(XK_Return); },
               [&] {
                   dialogShown = form_test_driver::FindForm("fmFISelectDlg") != nullptr;
                   Hands().Key(XK_Down);
               },
               [this] { Hands().Key(XK_Down); },
               [this] { Hands().Key(XK_Return); },
               WaitUntil("the picked region loaded", [&] { return MainWindow()->GetCaption() == wanted; })});
    EXPECT_TRUE(dialogShown) << "Return on the menu's first command opens the region dialog";
}
} // namespace
