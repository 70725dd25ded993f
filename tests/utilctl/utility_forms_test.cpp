/*
 * Checks what the utility routines do once the application objects exist: the notice for missing
 * functions appears as a message box, and the screen hands out the hand and drag cursors. The
 * fixture starts the application first and the utility routines second, and ends them in the
 * opposite order.
 */
#include "utilctl/utility_cursors.h"
#include "utilctl/utility_routines.h"
#include "utilctl/utilctl_startup.h"

#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "tests/platform/forms/forms_app_test_support.h"

// With the application objects started, the utility routines use the screen and the message dialog.
class UtilityFormsTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        InitializeUtilityRoutines();
    }
    void TearDown() override
    {
        FinalizeUtilityRoutines();
        FormsAppTest::TearDown();
    }
};

TEST_F(UtilityFormsTest, NotImplementedIsAnsweredInAnInformationDialog)
{
    // A cursor other than the default, so that the reset to crDefault can be seen afterwards.
    Screen()->SetCursor(crHourGlass);
    QueueMessageBoxAnswer(mrOk);
    EXPECT_THROW(ReportNotImplemented(), EAbort);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].Text, "Function not yet implemented");
    EXPECT_EQ(ShownMessageBoxes()[0].Buttons, std::vector<AnsiString>{"ОК"_cp});
    EXPECT_EQ(Screen()->GetCursor(), crDefault);
}

TEST_F(UtilityFormsTest, TheScreenKnowsTheHandAndDragCursors)
{
    ASSERT_NE(UtilityCursorHandle(crHand), nullptr);
    EXPECT_EQ(Screen()->GetCursors(crHand), UtilityCursorHandle(crHand));
    EXPECT_EQ(Screen()->GetCursors(crDragHand), UtilityCursorHandle(crDragHand));
    FinalizeUtilityRoutines();
    // UtilityCursorHandle gives null by now, so this holds when the screen still has some cursor
    // for the number.
    EXPECT_NE(Screen()->GetCursors(crHand), UtilityCursorHandle(crHand)); // back to the default
    InitializeUtilityRoutines();
}
