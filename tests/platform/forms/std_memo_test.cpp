/*
 * Tests a memo whose Lines list and text are two views of the same content: edits through one are
 * checked through the other, and typed text is read back through the list. The fixture places one
 * memo on FRoot for each test. The last test builds its own memo instead, because it needs one
 * that has no window while its lines are added.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_memo.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"

namespace
{
class StdMemo : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        FMemo = new TMemo(FRoot);
        FMemo->SetParent(FRoot);
        FMemo->SetBounds(10, 10, 200, 100);
    }
    // Copies the list into a vector so that a test can compare all lines, and their number, in one
    // expectation.
    std::vector<AnsiString> Lines() const
    {
        std::vector<AnsiString> out;
        for (Integer i = 0; i < FMemo->GetLines()->Count(); ++i)
            out.push_back(FMemo->GetLines()->Strings(i));
        return out;
    }
    TMemo* FMemo = nullptr;
};

TEST_F(StdMemo, LinesEditTheMemoTextInPlace)
{
    TStrings* lines = FMemo->GetLines();
    EXPECT_EQ(lines->Count(), 0);
    lines->Add("first");
    lines->Add("third");
    lines->Insert(1, "second");
    EXPECT_EQ(FMemo->GetText(), "first\r\nsecond\r\nthird");
    // Put replaces third with last, and Delete then removes first, which leaves second and last.
    lines->Put(2, "last");
    lines->Delete(0);
    EXPECT_EQ(Lines(), (std::vector<AnsiString>{"second", "last"}));
    // A trailing line break ends the last line rather than starting an empty one.
    FMemo->SetText("a\r\nb\r\n");
    EXPECT_EQ(Lines(), (std::vector<AnsiString>{"a", "b"}));
    lines->Clear();
    EXPECT_EQ(FMemo->GetText(), "");
}

TEST_F(StdMemo, BlankLinesAddedOneByOneStay)
{
    TStrings* lines = FMemo->GetLines();
    // The final blank line is the hard case: as a trailing break only ends the line before it, an
    // added empty line needs a break of its own to be counted.
    for (const char* line : {"", "first", "", "", "fifth", ""})
        lines->Add(line);
    EXPECT_EQ(Lines(), (std::vector<AnsiString>{"", "first", "", "", "fifth", ""}));
    lines->Delete(5);
    // With the sixth line gone, the text ends right after fifth, without a trailing break.
    EXPECT_EQ(FMemo->GetText(), "\r\nfirst\r\n\r\n\r\nfifth");
}

TEST_F(StdMemo, LineIndexOutsideTheListIsAnError)
{
    FMemo->GetLines()->Add("only");
    // With one line the only valid index is 0. The failed calls must also leave the text as it
    // was, which the last check confirms.
    EXPECT_THROW(FMemo->GetLines()->Strings(1), EStringListError);
    EXPECT_THROW(FMemo->GetLines()->Delete(-1), EStringListError);
    EXPECT_THROW(FMemo->GetLines()->Insert(3, "x"), EStringListError);
    EXPECT_EQ(FMemo->GetText(), "only");
}

TEST_F(StdMemo, TypedLinesAppearInLines)
{
    FMemo->SetFocus();
    test_driver::TypeText("one");
    test_driver::PressKey(VK_RETURN);
    test_driver::TypeText("two");
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Lines(), (std::vector<AnsiString>{"one", "two"}));
    EXPECT_TRUE(FMemo->GetModified());
}

TEST_F(StdMemo, DialogCodeFollowsWantTabsAndWantReturns)
{
    struct Case
    {
        bool WantTabs;
        bool WantReturns;
    };
    // The tab flag is compared in all four combinations. DLGC_WANTALLKEYS is checked only when
    // returns are not wanted, since it would claim the Return key for the memo.
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        FMemo->SetWantTabs(c.WantTabs);
        FMemo->SetWantReturns(c.WantReturns);
        const LRESULT code = SendMessage(FMemo->GetHandle(), WM_GETDLGCODE, 0, 0);
        EXPECT_EQ((code & DLGC_WANTTAB) != 0, c.WantTabs);
        if (!c.WantReturns) {
            EXPECT_EQ(code & DLGC_WANTALLKEYS, 0);
        }
    }
}

TEST_F(StdMemo, LinesSetBeforeTheWindowExistsAreShownByIt)
{
    auto* memo = new TMemo(FRoot);
    memo->GetLines()->Add("alpha");
    memo->GetLines()->Add("beta");
    memo->SetParent(FRoot);
    EXPECT_EQ(test_driver::ReadText(memo->GetHandle()), "alpha\r\nbeta");
    // A break after beta would make the window count three lines.
    EXPECT_EQ(SendMessage(memo->GetHandle(), EM_GETLINECOUNT, 0, 0), 2);
}
}  // namespace
