/*
 * Checks that the format dialog splits a packed format word into its lists and edits, packs it
 * again on OK and leaves it alone on Cancel. ShowModal returns only when the form closes, so the
 * steps are queued before it.
 */
#include "platform/forms/std_edit.h"
#include "platform/forms/std_list_box.h"
#include "report/report_format_form.h"
#include "report_test_support.h"

using form_test_driver::FindControl;

class FormatFormTest : public ReportTest
{
};

TEST_F(FormatFormTest, TheDialogShowsTheWordAndOkBuildsTheEditedOne)
{
    TfrFmtForm form;
    // The category is in bits 24 and up, the kind from bit 16, the decimals from bit 8 and the
    // separator in the low byte, which makes 0x0101022C.
    form.Format = (1 << 24) | (1 << 16) | (2 << 8) | ',';  // number, fixed, 2 decimals, ","
    test_driver::QueueIdleAction([&] {
        EXPECT_EQ(form.CatLB->GetItemIndex(), 1);
        EXPECT_EQ(form.TypeLB->GetItemIndex(), 1);
        EXPECT_EQ(form.TypeLB->GetItems()->Count(), 5);
        EXPECT_EQ(form.DecEdit->GetText(), "2");
        EXPECT_EQ(form.SplEdit->GetText(), ",");
        EXPECT_TRUE(form.DecEdit->GetEnabled());
        EXPECT_FALSE(form.FormatEdit->GetEnabled());
        EXPECT_TRUE(form_test_driver::Screenshot("report_format_form.png"));
        // The custom kind enables the format text; a date category disables the number edits.
        form.TypeLB->SetItemIndex(4);
        // Setting the index from code does not raise a click, so the handler is called by hand.
        form.TypeLB->OnClick(form.TypeLB);
        EXPECT_TRUE(form.FormatEdit->GetEnabled());
        form.CatLB->SetItemIndex(2);
        form.CatLB->OnClick(form.CatLB);
        // A new category puts the kind back to the first entry.
        EXPECT_EQ(form.TypeLB->GetItemIndex(), 0);
        EXPECT_FALSE(form.DecEdit->GetEnabled());
        form.TypeLB->SetItemIndex(4);
        form.TypeLB->OnClick(form.TypeLB);
        form.FormatEdit->SetText("dd/mm/yyyy");
        form_test_driver::Click(form.OKButton());
    });
    ASSERT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.Format, (2 << 24) | (4 << 16) | ',');  // no decimals outside numbers
    EXPECT_EQ(form.FormatStr, "dd/mm/yyyy");
}

TEST_F(FormatFormTest, CancelLeavesTheFormatAsItWas)
{
    TfrFmtForm form;
    form.Format = (4 << 24) | (1 << 16);
    test_driver::QueueIdleAction([&] {
        EXPECT_EQ(form.TypeLB->GetItems()->Count(), 5);  // the four Boolean pairs and the custom kind
        form.CatLB->SetItemIndex(1);
        form.CatLB->OnClick(form.CatLB);
        form_test_driver::Click(form.CancelButton());
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(form.Format, (4 << 24) | (1 << 16));
}
