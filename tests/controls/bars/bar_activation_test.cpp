#include "controls/bars/bar_customize_dialog.h"
#include "platform/forms/application.h"
#include "platform/user/window_styles.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A form with a toolbar on its top edge and a floating one, half covered by another form of the
// program that the user works in.
class BarActivationTest : public ToolbarTest
{
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        Manager->FHideFloatingBarsWhenInactive = false;
        Docked = NewToolbar("Edit", {"Cut", "Copy"});
        Floating = NewToolbar("Tools", {"Find"});
        Floating->SetVisible(false);
        Floating->SetFloatLeft(130);
        Floating->SetFloatTop(250);
        Floating->SetDockingStyle(dsNone);
        Floating->SetVisible(true);
        for (TdxBar* bar : {Docked, Floating})
            bar->GetItemLinks()->GetLink(0)->GetItem()->OnClick = TNotifyEvent([this](TObject*) { ++Clicks; });
        Other = new TForm(nullptr);
        Other->SetBounds(300, 150, 400, 300);
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        delete Other;
        ToolbarTest::TearDown();
    }
    // The other form comes over the bars' form and takes the activation (a while after the last
    // click, so that the next one is no double click).
    void WorkInOtherForm()
    {
        test_driver::AdvanceClock(1000);
        Other->Show();
        SetActiveWindow(Other->Handle());
        SetWindowPos(Other->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        test_driver::PumpUntilIdle();
        ASSERT_EQ(GetActiveWindow(), Other->Handle());
        ASSERT_TRUE(IsWindowAbove(Other->Handle(), Form->Handle()));
    }
    // The screen point of the middle of a bar's first command.
    TPoint FirstCommandPoint(TdxBar* bar)
    {
        const TRect r = WindowOf(bar)->GetItemLinks()->GetLink(0)->GetControl()->GetItemRect();
        return test_driver::ScreenPointOf(WindowOf(bar)->Handle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }

    TdxBar* Docked = nullptr;
    TdxBar* Floating = nullptr;
    TForm* Other = nullptr;
    int Clicks = 0;
};

// A click on the bars of a form that is not active brings the form up from under the other form,
// but leaves the activation (and with it the focus) where the user works; a command clicked runs.
TEST_F(BarActivationTest, AClickOnTheDockSiteOrADockedToolbarRaisesTheFormWithoutActivatingIt)
{
    struct Case
    {
        const char* Name;
        bool OnCommand;
    };
    for (const Case c : {Case{"the site beside the toolbar", false}, Case{"a command of the toolbar", true}}) {
        SCOPED_TRACE(c.Name);
        WorkInOtherForm();
        TdxDockControl* site = Site(dsTop);
        const TPoint point = c.OnCommand ? FirstCommandPoint(Docked)
                                         : test_driver::ScreenPointOf(site->Handle(), {site->GetClientWidth() - 10, 5});
        Clicks = 0;
        test_driver::Click(point);
        EXPECT_TRUE(IsWindowAbove(Form->Handle(), Other->Handle()));
        EXPECT_EQ(GetActiveWindow(), Other->Handle());
        EXPECT_EQ(Clicks, c.OnCommand ? 1 : 0);
    }
}

// A press on a floating toolbar activates its form, unless floating toolbars hide while the form is
// inactive; the toolbar comes to the front either way and its command runs.
TEST_F(BarActivationTest, APressOnAFloatingToolbarActivatesItsFormUnlessFloatingBarsHideWhenInactive)
{
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hiding when inactive" : "kept when inactive");
        Manager->FHideFloatingBarsWhenInactive = false;
        WorkInOtherForm();
        Manager->FHideFloatingBarsWhenInactive = hide;
        Clicks = 0;
        test_driver::Click(FirstCommandPoint(Floating));
        EXPECT_EQ(GetActiveWindow(), hide ? Other->Handle() : Form->Handle());
        EXPECT_TRUE(IsWindowAbove(WindowOf(Floating)->Handle(), Other->Handle()));
        EXPECT_EQ(Clicks, 1);
    }
}

// A bar window shown active keeps the caption of its form active too; while the user customizes
// the bars the form is left alone.
TEST_F(BarActivationTest, ABarWindowActivatedPaintsItsFormsCaptionActive)
{
    struct Case
    {
        WPARAM Active;
        bool Customizing;
        std::vector<WPARAM> Forwarded;
    };
    const Case cases[] = {{1, false, {1}}, {0, false, {}}, {1, true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.Active << ", customizing " << c.Customizing);
        Manager->SetCustomizing(c.Customizing);
        test_driver::PumpUntilIdle();
        std::vector<WPARAM> seen;
        const TWndMethod original = Form->WindowProc;
        Form->WindowProc = TWndMethod([&seen, original](TMessage& message) {
            if (message.Msg == WM_NCACTIVATE)
                seen.push_back(message.WParam);
            original(message);
        });
        EXPECT_EQ(SendMessage(WindowOf(Floating)->Handle(), WM_NCACTIVATE, c.Active, 0), TRUE);
        Form->WindowProc = original;
        EXPECT_EQ(seen, c.Forwarded);
        Manager->SetCustomizing(false);
        test_driver::PumpUntilIdle();
    }
}

// A bar window never keeps the focus: it goes back to the form, or while the user customizes to the
// customizing dialog, with the floating toolbar left above the dialog and not topmost.
TEST_F(BarActivationTest, TheFocusGivenToABarWindowGoesToTheFormOrTheCustomizingDialog)
{
    HWND floating = WindowOf(Floating)->Handle();
    SetFocus(floating);
    EXPECT_EQ(GetFocus(), Form->Handle());

    Manager->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    TdxBarCustomizingForm* dialog = GetBarCustomizingForm();
    ASSERT_NE(dialog, nullptr);
    SetFocus(Form->Handle());
    SetFocus(floating);
    EXPECT_TRUE(GetFocus() == dialog->Handle() || IsChild(dialog->Handle(), GetFocus()));
    EXPECT_TRUE(IsWindowAbove(floating, dialog->Handle()));
    EXPECT_EQ(GetWindowLong(floating, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    Manager->SetCustomizing(false);
    test_driver::PumpUntilIdle();
}

// While a modal dialog of the program is up, the floating toolbars are disabled with the form: a
// click on one runs nothing. They come back enabled with the form.
TEST_F(BarActivationTest, FloatingToolbarsAreDisabledWhileAModalDialogIsUp)
{
    SetActiveWindow(Form->Handle());
    test_driver::PumpUntilIdle();
    HWND floating = WindowOf(Floating)->Handle();
    auto* dialog = new TForm(nullptr);
    dialog->SetBounds(400, 300, 200, 100);
    bool enabledDuring = true;
    int clicksDuring = -1;
    test_driver::QueueIdleAction([&] {
        enabledDuring = IsWindowEnabled(floating) != FALSE;
        test_driver::Click(FirstCommandPoint(Floating));
        clicksDuring = Clicks;
        dialog->SetModalResult(mrCancel);
    });
    dialog->ShowModal();
    test_driver::ClearIdleActions();
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(clicksDuring, 0);
    EXPECT_TRUE(IsWindowEnabled(floating));
    EXPECT_TRUE(Manager->Active);
    test_driver::Click(FirstCommandPoint(Floating));
    EXPECT_EQ(Clicks, 1);
    delete dialog;
}

// A toolbar the keyboard works in leaves keyboard mode when its site changes size (a toolbar opening
// a row of its own moves the bars under it); a toolbar added beside it keeps the site's size.
TEST_F(BarActivationTest, AResizedDockSiteEndsKeyboardModeInItsToolbars)
{
    struct Case
    {
        const char* Name;
        int Row;
        bool KeyboardModeEnds;
    };
    for (const Case c : {Case{"in the toolbar's row", 0, false}, Case{"in a row of its own", 1, true}}) {
        SCOPED_TRACE(c.Name);
        const int height = Site(dsTop)->GetHeight();
        WindowOf(Docked)->ActivateForKeyboard(nullptr);
        ASSERT_EQ(GetActiveBarControl(), WindowOf(Docked));
        TdxBar* added = NewToolbar("Added", {"Paste"}, dsTop, c.Row, 300);
        ASSERT_EQ(Site(dsTop)->GetHeight() != height, c.KeyboardModeEnds);
        EXPECT_EQ(GetActiveBarControl() == nullptr, c.KeyboardModeEnds);
        WindowOf(Docked)->HideAlone();
        delete added;
        test_driver::PumpUntilIdle();
    }
}
} // namespace
