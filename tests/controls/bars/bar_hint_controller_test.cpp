#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_hint_window.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "platform/forms/application.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

namespace
{
// A toolbar of three buttons with hints, driven by the mouse on the virtual clock.
class HintStateTest : public ToolbarTest
{
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        Application()->HintShortCuts = false;
        Bar = NewToolbar("Tools", {"Open", "Save", "Print"});
        Hints = {"Открыть карточку"_cp, "Сохранить"_cp, "Печать"_cp};
        for (int i = 0; i < 3; ++i)
            Button(i)->SetHint(Hints[std::size_t(i)]);
        // The bar spans its row, so an empty stretch follows its buttons.
        Bar->SetWholeRow(true);
        Manager->UpdateDockSites();
        test_driver::PumpUntilIdle();
        TdxBarControl* window = WindowOf(Bar);
        // Short of the mark at the bar's end, which the default look shows.
        const int mark = window->IsMarkVisible() ? window->GetPainter()->GetMarkSize() : 0;
        Empty = test_driver::ScreenPointOf(window->Handle(),
                                           {window->GetClientWidth() - mark - 10, window->GetClientHeight() / 2});
        test_driver::MoveMouse(Empty);
    }
    void TearDown() override
    {
        Application()->HintShortCuts = true;
        ToolbarTest::TearDown();
    }
    TdxBarItem* Button(int index) { return Bar->GetItemLinks()->GetShownLink(index)->GetItem(); }
    TPoint Over(int index)
    {
        const TRect r = Bar->GetItemLinks()->GetShownLink(index)->GetControl()->GetItemRect();
        return test_driver::ScreenPointOf(WindowOf(Bar)->Handle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    // The text of the hint shown now; empty when none is visible.
    AnsiString ShownText()
    {
        if (!IsBarHintVisible())
            return {};
        auto* info = dynamic_cast<TdxBarHintViewInfo*>(BarHintWindow()->GetViewInfo());
        return info != nullptr ? info->GetText() : AnsiString("?");
    }
    // Off the buttons onto the empty end of the bar.
    void Leave() { test_driver::MoveMouse(Empty); }
    TdxBar* Bar = nullptr;
    std::vector<AnsiString> Hints;
    TPoint Empty{};
};

TEST_F(HintStateTest, AHintShowsAfterThePauseAndSwitchesAtOnceToTheNeighbour)
{
    test_driver::MoveMouse(Over(0));
    test_driver::AdvanceClock(999);
    EXPECT_EQ(ShownText(), "");
    test_driver::AdvanceClock(1);
    EXPECT_EQ(ShownText(), Hints[0]);
    EXPECT_TRUE(IsBarHintShownByTimer());
    // Below the button, as the painter places it.
    RECT r;
    GetWindowRect(BarHintWindow()->Handle(), &r);
    EXPECT_EQ(r.Top, Over(0).Y + 20);

    test_driver::MoveMouse(Over(1));
    EXPECT_EQ(ShownText(), Hints[1]);
    test_driver::MoveMouse(Over(2));
    EXPECT_EQ(ShownText(), Hints[2]);
}

TEST_F(HintStateTest, LeavingForAnEmptyPlaceHidesAndTheGracePeriodShortensTheNextPause)
{
    test_driver::MoveMouse(Over(0));
    test_driver::AdvanceClock(1000);
    ASSERT_EQ(ShownText(), Hints[0]);

    // Within 400 ms of leaving, the next button shows at once.
    Leave();
    EXPECT_EQ(ShownText(), "");
    EXPECT_TRUE(IsBarHintGraceRunning());
    test_driver::AdvanceClock(399);
    test_driver::MoveMouse(Over(2));
    EXPECT_EQ(ShownText(), Hints[2]);

    // Later it waits for the pause again: the screen-tip look's 900 ms now.
    Leave();
    test_driver::AdvanceClock(400);
    EXPECT_FALSE(IsBarHintGraceRunning());
    test_driver::MoveMouse(Over(1));
    EXPECT_EQ(ShownText(), "");
    test_driver::AdvanceClock(899);
    EXPECT_EQ(ShownText(), "");
    test_driver::AdvanceClock(1);
    EXPECT_EQ(ShownText(), Hints[1]);
}

TEST_F(HintStateTest, HintsHideAfterTheWindowsHidePause)
{
    struct Case
    {
        bool FixedText;  // a plain hint of a text (10 s) or a button's tip-look hint (200 s)
        DWORD HidePause;
    };
    for (const Case c : {Case{true, 10000}, Case{false, 200000}}) {
        if (c.FixedText) {
            test_driver::MoveMouse(Empty);
            UpdateBarHint(Manager, true, "Готово"_cp, nullptr);
        } else {
            test_driver::MoveMouse(Over(0));
        }
        test_driver::AdvanceClock(1000);
        ASSERT_NE(ShownText(), "") << c.HidePause;
        test_driver::AdvanceClock(c.HidePause - 1);
        EXPECT_NE(ShownText(), "") << c.HidePause;
        test_driver::AdvanceClock(1);
        EXPECT_EQ(ShownText(), "") << c.HidePause;
        EXPECT_FALSE(IsBarHintActive());
        Leave();
        test_driver::AdvanceClock(1000);
    }
}

TEST_F(HintStateTest, DisabledButtonsShowHintsOnlyWhenTheManagerAllowsIt)
{
    Button(1)->SetEnabled(false);
    for (const bool allowed : {false, true}) {
        Manager->FShowHintForDisabledItems = allowed;
        test_driver::MoveMouse(Over(1));
        test_driver::AdvanceClock(1000);
        EXPECT_EQ(ShownText(), allowed ? Hints[1] : AnsiString()) << allowed;
        Leave();
        test_driver::AdvanceClock(1000);
    }
}

TEST_F(HintStateTest, ShortcutsJoinTheHintOnlyWhenAskedFor)
{
    Button(0)->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
    struct Case
    {
        bool Manager, Application;
        bool WithShortCut;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        Manager->SetShowShortCutInHint(c.Manager);
        Application()->HintShortCuts = c.Application;
        test_driver::MoveMouse(Over(0));
        test_driver::AdvanceClock(1000);
        EXPECT_EQ(ShownText(), c.WithShortCut ? Hints[0] + " (Ctrl+O)" : Hints[0]) << c.Manager << c.Application;
        Leave();
        test_driver::AdvanceClock(1000);
    }
}

TEST_F(HintStateTest, NothingShowsWhileCustomizingOrWithHintsOff)
{
    Manager->SetShowHint(false);
    test_driver::MoveMouse(Over(0));
    test_driver::AdvanceClock(2000);
    EXPECT_EQ(ShownText(), "");
    EXPECT_FALSE(IsBarHintTimerRunning());
    Manager->SetShowHint(true);
    Leave();

    Manager->SetCustomizing(true);
    UpdateBarHint(Manager, true, "Готово"_cp, nullptr);
    test_driver::AdvanceClock(2000);
    EXPECT_EQ(ShownText(), "");
    Manager->SetCustomizing(false);
}

TEST_F(HintStateTest, AClickTakesTheHintAwayAndDestroyingTheManagerStopsItsTimer)
{
    test_driver::MoveMouse(Over(0));
    test_driver::AdvanceClock(1000);
    ASSERT_NE(ShownText(), "");
    test_driver::Click(Over(0));
    EXPECT_EQ(ShownText(), "");

    test_driver::MoveMouse(Over(1));
    test_driver::AdvanceClock(500);
    ASSERT_TRUE(IsBarHintTimerRunning());
    delete Manager;
    Manager = nullptr;
    EXPECT_FALSE(IsBarHintTimerRunning());
    EXPECT_FALSE(BarHintWindowExists());
    test_driver::AdvanceClock(2000);
}
// A button whose command hides its bar (a ribbon tab changed by the command hides the groups it
// was on): the mouse resting where the button was shows no hint of it.
TEST_F(HintStateTest, ABarItsButtonHidWhileTheMouseRestsShowsNoHintOfIt)
{
    TWinControl* site = WindowOf(Bar)->GetParent();
    ASSERT_NE(site, nullptr);
    Button(0)->OnClick = TNotifyEvent([&](TObject*) { site->SetVisible(false); });
    test_driver::MoveMouse(Over(0));
    test_driver::AdvanceClock(500);
    test_driver::Click(Over(0));
    test_driver::PumpUntilIdle();
    ASSERT_FALSE(site->GetVisible());
    test_driver::AdvanceClock(2000);
    EXPECT_EQ(ShownText(), "");
    site->SetVisible(true);
    test_driver::PumpUntilIdle();
}

// A button whose command opens a modal window: the hint shown when it was pressed, or one due
// a moment later, must not stand over the window, even with the mouse resting on the button.
TEST_F(HintStateTest, NoHintStandsOverAModalWindowAButtonOpened)
{
    struct Case
    {
        const char* Name;
        DWORD Rested;  // how long the mouse rested on the button before the press
    };
    std::vector<AnsiString> seen;
    const auto openModal = [&] {
        TForm dialog(nullptr);
        dialog.SetBounds(300, 300, 200, 120);
        test_driver::QueueIdleAction([&] {
            seen.push_back(ShownText());
            test_driver::MoveMouse(Over(0));
            test_driver::AdvanceClock(2000);
            seen.push_back(ShownText());
            dialog.SetModalResult(mrOk);
        });
        dialog.ShowModal();
    };
    Button(0)->OnClick = TNotifyEvent([&](TObject*) { openModal(); });
    for (const Case& c : {Case{"shown", 1000}, Case{"due", 500}}) {
        SCOPED_TRACE(c.Name);
        Leave();
        test_driver::AdvanceClock(1000);
        seen.clear();
        test_driver::MoveMouse(Over(0));
        test_driver::AdvanceClock(c.Rested);
        if (c.Rested >= 1000) {
            ASSERT_EQ(ShownText(), Hints[0]);
        }
        test_driver::Click(Over(0));
        test_driver::PumpUntilIdle();
        EXPECT_EQ(seen, (std::vector<AnsiString>{"", ""}));
    }
    // Opened by a key (its shortcut) while the hint shows: the hint goes with the form's input.
    SCOPED_TRACE("by a key");
    Leave();
    test_driver::AdvanceClock(1000);
    seen.clear();
    test_driver::MoveMouse(Over(0));
    test_driver::AdvanceClock(1000);
    ASSERT_EQ(ShownText(), Hints[0]);
    openModal();
    EXPECT_EQ(seen, (std::vector<AnsiString>{"", ""}));
}
} // namespace
