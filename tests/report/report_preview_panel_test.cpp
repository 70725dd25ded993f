/*
 * Checks the preview that sits as a panel on another form. TfrPreview has a TfrPreviewForm of its
 * own that stays hidden; the window's page panel and tool bar are moved onto the embedded panel,
 * and the report's prepared pages pass to it until Disconnect returns them. The later tests cover
 * lifetime: a report must drop its link when the panel is deleted, directly or with its form, and
 * must not react to a panel it no longer uses.
 */
#include "platform/forms/custom_panel.h"
#include "platform/forms/std_scroll_bar.h"
#include "report/report_preview_panel.h"
#include "report/report_toolbar.h"
#include "report_preview_test_support.h"

#include <memory>
#include <vector>

namespace
{

// A form with a caption strip along its top and the embedded preview below it.
struct HostForm
{
    // Form is already built when this body runs, since member initializers come first. It owns the
    // preview, so Preview is a plain pointer that is no longer valid once the form is gone.
    HostForm()
    {
        Form->SetBounds(0, 0, 640, 480);
        Form->SetText("Список организаций"_cp);
        Preview = new TfrPreview(Form.get());
        Preview->SetParent(Form.get());
        Preview->SetBounds(8, 40, 620, 400);
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TfrPreview* Preview = nullptr;
};

}  // namespace

TEST_F(PreviewTest, AnEmbeddedPreviewShowsThePagesOnItsFormAndScrollsAndTurnsThem)
{
    HostForm host;
    TfrPreview* preview = host.Preview;
    std::vector<Integer> changes;
    preview->OnPageChanged = [&](TfrPreview* sender, Integer page) {
        EXPECT_EQ(sender, preview);
        changes.push_back(page);
    };
    preview->SetShowToolbar(true);
    List->SetPreview(preview);
    host.Form->Show();
    ASSERT_TRUE(List->PrepareReport());
    // The count is taken now because showing the report moves the pages out of it.
    const Integer pages = List->EMFPages().Count();
    ASSERT_GE(pages, 2);
    List->ShowPreparedReport();
    test_driver::PumpUntilIdle();

    TfrPreviewForm* window = preview->Window();
    EXPECT_FALSE(window->GetVisible()) << "no preview window opens";
    EXPECT_EQ(List->EMFPages().Count(), 0) << "the embedded preview holds the pages";
    EXPECT_EQ(window->PageCount(), pages);
    EXPECT_EQ(window->PreviewPanel->GetParent(), preview);
    EXPECT_EQ(window->ToolbarPanel->GetParent(), preview);
    EXPECT_FALSE(window->ExitBtn->GetVisible()) << "closing belongs to a window of its own";
    EXPECT_FALSE(window->HelpBtn->GetVisible());
    EXPECT_TRUE(window->ZoomBtn->GetVisible());
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_TRUE(form_test_driver::Screenshot("report_preview_embedded.png"));
    const TRect first = window->Layout().PageRects[0];
    // Three pixels in from the corner lies past the page's frame, so white there means that the
    // paper was really drawn on the host form.
    EXPECT_EQ(form_test_driver::ReadPixel(window->PBox, TPoint{first.Left + 3, first.Top + 3}), 0xFFFFFFu);

    // The wheel scrolls three small steps a notch, over the pages and over the rest of the form.
    test_driver::Wheel(form_test_driver::ScreenPointOf(window->PBox), -1);
    EXPECT_EQ(window->VScrollBar->GetPosition(), 30);
    // The point (20, 10) lies on the strip above the preview, which starts at y 40. The position
    // still grows by another 30, from 30 to 60.
    test_driver::Wheel(form_test_driver::ScreenPointOf(host.Form.get(), TPoint{20, 10}), -1);
    EXPECT_EQ(window->VScrollBar->GetPosition(), 60);

    window->GoToPage(2);
    EXPECT_EQ(preview->CurrentPage(), 2);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), 2);

    // Undoes both moves: the pages return to the report and the panel to its hidden window.
    preview->Disconnect();
    EXPECT_EQ(List->EMFPages().Count(), pages) << "the pages go back to the report";
    EXPECT_EQ(window->PreviewPanel->GetParent(), window);
}

TEST_F(PreviewTest, AnEmbeddedPreviewShowsTheScrollBarsAndToolBarItIsAskedFor)
{
    HostForm host;
    TfrPreviewForm* window = host.Preview->Window();
    struct Case
    {
        TScrollStyle Style;
        bool Vertical, Horizontal;
    };
    // RPanel carries the vertical bar and BPanel the horizontal one. The styles are set one after
    // another on the same preview, so each must fully replace the one before.
    for (const Case& c : {Case{ssNone, false, false}, Case{ssVertical, true, false}, Case{ssHorizontal, false, true},
                          Case{ssBoth, true, true}}) {
        host.Preview->SetScrollBars(c.Style);
        EXPECT_EQ(window->RPanel->GetVisible(), c.Vertical) << c.Style;
        EXPECT_EQ(window->BPanel->GetVisible(), c.Horizontal) << c.Style;
    }
    // The tool bar is off until asked for and stays with the hidden window; switching it on and
    // off only changes its parent.
    EXPECT_FALSE(host.Preview->GetShowToolbar());
    EXPECT_EQ(window->ToolbarPanel->GetParent(), window);
    host.Preview->SetShowToolbar(true);
    EXPECT_EQ(window->ToolbarPanel->GetParent(), host.Preview);
    host.Preview->SetShowToolbar(false);
    EXPECT_EQ(window->ToolbarPanel->GetParent(), window);
}

TEST_F(PreviewTest, AReportForgetsTheEmbeddedPreviewRemovedFromItsOwner)
{
    auto* preview = new TfrPreview(Owner);
    List->SetPreview(preview);
    // The panel is deleted while its owner lives on, so the report has to learn of it from the
    // panel itself; otherwise it would keep a pointer to freed memory.
    delete preview;
    EXPECT_EQ(List->GetPreview(), nullptr);
}

TEST_F(PreviewTest, AReportForgetsTheEmbeddedPreviewFreedWithAnotherForm)
{
    auto host = std::make_unique<HostForm>();
    List->SetPreview(host->Preview);
    // Here the panel goes as a part of its form, whose life has nothing to do with the report's
    // owner.
    host.reset();
    EXPECT_EQ(List->GetPreview(), nullptr);
    // A report that then shows its pages opens its own window rather than reaching the freed panel.
    ASSERT_TRUE(List->PrepareReport());
    List->ShowPreparedReport();
    test_driver::PumpUntilIdle();
    EXPECT_NE(form_test_driver::FindForm("frPreviewForm"), nullptr);
    EXPECT_EQ(List->EMFPages().Count(), 0) << "the preview window took the pages";
}

TEST_F(PreviewTest, AReportPanelChangedForAnotherNoLongerWatchesTheFirst)
{
    HostForm first, second;
    List->SetPreview(first.Preview);
    List->SetPreview(second.Preview);
    EXPECT_EQ(List->GetPreview(), second.Preview);
    // The first panel's end must not clear the link, which by now belongs to the second.
    delete first.Preview;
    EXPECT_EQ(List->GetPreview(), second.Preview);
}
