#include "controls/bars/bar_item_link.h"
#include "platform/forms/actions.h"
#include "platform/forms/application.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Commands bound to actions of no action list: only the bars, through the form's top dock site (an
// action client), bring such actions up to date when the program goes idle.
class IdleActionsTest : public ToolbarTest
{
protected:
    struct Bound
    {
        TdxBar* Bar = nullptr;
        TdxBarItem* Command = nullptr;
        TAction* Action = nullptr;
        int Updates = 0;
    };
    // A toolbar whose one command is bound to an action that follows CanPrint and PrintCaption.
    Bound& NewBoundToolbar(const char* caption, TdxBarDockingStyle style)
    {
        auto bound = std::make_unique<Bound>();
        bound->Bar = NewToolbar(caption, {"Print"}, style);
        bound->Command = bound->Bar->GetItemLinks()->GetLink(0)->GetItem();
        bound->Action = new TAction(Form);
        bound->Action->SetCaption("Print");
        Bound* b = bound.get();
        bound->Action->OnUpdate = TNotifyEvent([this, b](TObject*) {
            ++b->Updates;
            b->Action->SetEnabled(CanPrint);
            b->Action->SetCaption(PrintCaption);
        });
        bound->Command->SetAction(bound->Action);
        FBound.push_back(std::move(bound));
        return *FBound.back();
    }
    // The same toolbar docked first at the given side, then floating at (300, 200).
    Bound& NewFloatingBoundToolbar(const char* caption, TdxBarDockingStyle dockedFirst)
    {
        Bound& bound = NewBoundToolbar(caption, dockedFirst);
        bound.Bar->SetFloatLeft(300);
        bound.Bar->SetFloatTop(200);
        bound.Bar->SetDockingStyle(dsNone);
        return bound;
    }
    // One pass of the application's idle processing.
    static void RunIdlePass()
    {
        test_driver::PumpUntilIdle();
        Application()->OnIdle = [](TObject*, bool& done) { done = false; };
        Application()->HandleMessage();
        Application()->OnIdle = nullptr;
        test_driver::PumpUntilIdle();
    }

    bool CanPrint = false;
    AnsiString PrintCaption = "Print";

private:
    std::vector<std::unique_ptr<Bound>> FBound;
};

TEST_F(IdleActionsTest, AnIdlePassUpdatesTheActionsOfTheCommandsOnVisibleBars)
{
    Bound& docked = NewBoundToolbar("File", dsTop);
    Bound& floating = NewFloatingBoundToolbar("Tools", dsTop);
    Bound& hidden = NewBoundToolbar("Spare", dsTop);
    hidden.Bar->SetVisible(false);
    RunIdlePass();
    ASSERT_FALSE(docked.Command->GetEnabled());
    const int dockedWidth = WindowOf(docked.Bar)->GetWidth();

    // The program's state changes: the commands keep the old state until the program goes idle.
    CanPrint = true;
    PrintCaption = "Print all pages";
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(docked.Command->GetEnabled());
    EXPECT_EQ(docked.Command->GetCaption(), "Print");

    RunIdlePass();
    for (Bound* b : {&docked, &floating}) {
        SCOPED_TRACE(b->Bar->GetCaption().c_str());
        EXPECT_TRUE(b->Command->GetEnabled());
        EXPECT_EQ(b->Command->GetCaption(), "Print all pages");
    }
    EXPECT_GT(WindowOf(docked.Bar)->GetWidth(), dockedWidth) << "the toolbar shows the longer caption";
    EXPECT_EQ(hidden.Updates, 0) << "a hidden bar's commands wait";
    EXPECT_TRUE(test_driver::Screenshot("bars_idle_actions.png"));
}

// The top site comes with the manager: bars that never docked there are brought up to date too.
TEST_F(IdleActionsTest, BarsThatNeverDockedAtTheTopAreUpdatedAsWell)
{
    Bound& left = NewBoundToolbar("Left", dsLeft);
    Bound& floating = NewFloatingBoundToolbar("Tools", dsBottom);
    RunIdlePass();
    CanPrint = true;
    RunIdlePass();
    EXPECT_TRUE(left.Command->GetEnabled());
    EXPECT_TRUE(floating.Command->GetEnabled());
    EXPECT_GT(left.Updates, 0);
}
} // namespace
