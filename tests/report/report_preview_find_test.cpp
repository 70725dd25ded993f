#include "platform/forms/std_buttons.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_scroll_bar.h"
#include "platform/user/virtual_keys.h"
#include "report/report_find.h"
#include "report/report_toolbar.h"
#include "report_preview_test_support.h"

namespace
{
// Answers the next find dialog as a user would: checks that the text edit has the focus, types
// over its text, sets the options and presses OK.
void AnswerFindDialog(const AnsiString& text, bool caseSensitive, bool fromBegin, bool* editFocused = nullptr)
{
    test_driver::QueueIdleAction([=] {
        TCustomForm* dialog = form_test_driver::FindForm("frPreviewSearchForm");
        ASSERT_NE(dialog, nullptr);
        auto* edit = dynamic_cast<TEdit*>(form_test_driver::FindControl(dialog, "Edit1"));
        if (editFocused != nullptr)
            *editFocused = dialog->GetActiveControl() == edit;
        edit->SetText(text);
        dynamic_cast<TCheckBox*>(form_test_driver::FindControl(dialog, "CB1"))->SetChecked(caseSensitive);
        dynamic_cast<TRadioButton*>(form_test_driver::FindControl(dialog, fromBegin ? "RB1" : "RB2"))
            ->SetChecked(true);
        form_test_driver::Click(form_test_driver::FindControl(dialog, "OKButton"));
    });
}
}  // namespace

class PreviewFindTest : public PreviewTest
{
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        Names[2] = "Кафе «Кукушкин дом»"_cp;
        Names[7] = "Кукушкин и сыновья"_cp;
        Names[80] = "Ателье Кукушкиной"_cp;
        Preview = OpenPreview();
        ASSERT_NE(Preview, nullptr);
    }
    // The found text's rectangle as a row of the list: its top in page units.
    Integer FoundTopInUnits() const
    {
        const TRect& page = Preview->Layout().PageRects[std::size_t(Preview->CurrentPage() - 1)];
        return Integer((Preview->FoundRect().Top - Preview->OffsetY() - page.Top) / Preview->Scale());
    }

    TfrPreviewForm* Preview = nullptr;
};

TEST_F(PreviewFindTest, FindAndF3WalkThroughEveryOccurrenceInOrder)
{
    bool editFocused = false;
    test_driver::QueueIdleAction([] { EXPECT_TRUE(form_test_driver::Screenshot("report_preview_find_dialog.png")); });
    AnswerFindDialog("кукушкин"_cp, /*caseSensitive=*/false, /*fromBegin=*/true, &editFocused);
    Preview->FindBtn->Click();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(editFocused);
    EXPECT_EQ(Preview->CurrentPage(), 1);
    ASSERT_FALSE(IsRectEmpty(Preview->FoundRect()));
    const Integer first = FoundTopInUnits();

    form_test_driver::PressKey(VK_F3);
    EXPECT_EQ(Preview->CurrentPage(), 1);
    ASSERT_FALSE(IsRectEmpty(Preview->FoundRect()));
    const Integer second = FoundTopInUnits();
    EXPECT_NEAR(second - first, 5 * 18, 2) << "the second occurrence is five lines further down";

    form_test_driver::PressKey(VK_F3);
    EXPECT_EQ(Preview->CurrentPage(), 2);
    ASSERT_FALSE(IsRectEmpty(Preview->FoundRect()));
    // The found row shows inside the view.
    EXPECT_GE(Preview->FoundRect().Top, 0);
    EXPECT_LE(Preview->FoundRect().Bottom, Preview->PBox->GetHeight());

    // Past the last occurrence nothing more is found; the next F3 starts on the current page again.
    form_test_driver::PressKey(VK_F3);
    EXPECT_EQ(Preview->CurrentPage(), 2);
    form_test_driver::PressKey(VK_F3);
    EXPECT_EQ(Preview->CurrentPage(), 2);
    EXPECT_FALSE(IsRectEmpty(Preview->FoundRect()));
}

TEST_F(PreviewFindTest, ACaseSensitiveSearchMatchesOnlyTheSameCase)
{
    AnswerFindDialog("кукушкин"_cp, /*caseSensitive=*/true, /*fromBegin=*/true);
    Preview->Find();
    EXPECT_TRUE(IsRectEmpty(Preview->FoundRect()));
    EXPECT_EQ(Preview->CurrentPage(), 1);

    AnswerFindDialog("Кукушкиной"_cp, /*caseSensitive=*/true, /*fromBegin=*/true);
    Preview->Find();
    EXPECT_EQ(Preview->CurrentPage(), 2);
    EXPECT_FALSE(IsRectEmpty(Preview->FoundRect()));
}

TEST_F(PreviewFindTest, FromTheCurrentPageSkipsTheEarlierOnes)
{
    form_test_driver::PressKey(VK_NEXT, test_driver::kCtrl);
    ASSERT_EQ(Preview->CurrentPage(), 2);
    AnswerFindDialog("КУКУШКИН"_cp, /*caseSensitive=*/false, /*fromBegin=*/false);
    Preview->Find();
    EXPECT_EQ(Preview->CurrentPage(), 2);
    EXPECT_FALSE(IsRectEmpty(Preview->FoundRect()));

    test_driver::QueueIdleAction([] {
        form_test_driver::Click(form_test_driver::FindControl("frPreviewSearchForm.CancelButton"));
    });
    Preview->Find();
    EXPECT_EQ(Preview->CurrentPage(), 2) << "a cancelled dialog changes nothing";
}

TEST_F(PreviewFindTest, TheFoundTextIsMarkedWithAnInvertedBand)
{
    AnswerFindDialog("кукушкин"_cp, /*caseSensitive=*/false, /*fromBegin=*/true);
    Preview->Find();
    test_driver::PumpUntilIdle();
    const TRect found = Preview->FoundRect();
    ASSERT_FALSE(IsRectEmpty(found));
    // White paper turns black under the mark, and the mark stays within the found text.
    EXPECT_EQ(form_test_driver::ReadPixel(Preview->PBox, TPoint{found.Right - 1, found.Top}), 0x000000u);
    EXPECT_EQ(form_test_driver::ReadPixel(Preview->PBox, TPoint{found.Right + 3, found.Top}), 0xFFFFFFu);
    EXPECT_TRUE(form_test_driver::Screenshot("report_preview_found.png"));
}
