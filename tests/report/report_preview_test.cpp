/*
 * Drives the preview window as a user would, with keys, mouse, wheel, menus and dialogs, and
 * checks what it shows, scrolls, saves and prints. OpenPreview shows the fixture's List report;
 * while the window is open it holds the prepared pages, and closing it hands them back. Answers to
 * dialogs and message boxes are queued before the call that opens them, because they are needed
 * while that call is still running. The zoom and the window's place outlive a window, so some
 * tests open several in a row.
 */
#include "platform/classes/registry.h"
#include "platform/forms/application.h"
#include "platform/forms/menus.h"
#include "platform/forms/message_box.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/forms/print_dialogs.h"
#include "platform/forms/printer.h"
#include "platform/forms/std_label.h"
#include "platform/forms/screen.h"
#include "platform/forms/std_scroll_bar.h"
#include "platform/forms/std_shapes.h"
#include "platform/gdi/png_dump.h"
#include "platform/user/help.h"
#include "platform/user/virtual_keys.h"
#include "report/report_locale.h"
#include "report/report_toolbar.h"
#include "report_preview_test_support.h"

#include <algorithm>
#include <fstream>

TEST_F(PreviewTest, PageWidthScreenshotShowsTheListCentredWithItsShadow)
{
    List->InitialZoom = pzPageWidth;
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(List->EMFPages().Count(), 0) << "the window holds the pages while it is open";
    ASSERT_GE(preview->PageCount(), 2);
    EXPECT_EQ(preview->ZoomMode(), PreviewZoomMode::PageWidth);
    const TRect& first = preview->Layout().PageRects[0];
    EXPECT_EQ(first.Left, 10);
    // Page width leaves a gap of 10 pixels on either side, so the right edge follows the width of
    // the box.
    EXPECT_EQ(first.Right, preview->PBox->GetWidth() - 10);
    EXPECT_TRUE(form_test_driver::Screenshot("report_preview_page_width.png"));
    // The page is white inside its black frame, the ground around it grey.
    EXPECT_EQ(form_test_driver::ReadPixel(preview->PBox, TPoint{first.Left + 3, first.Top + 3}), 0xFFFFFFu);
    EXPECT_EQ(form_test_driver::ReadPixel(preview->PBox, TPoint{first.Left, first.Top + 3}), 0u);
    EXPECT_EQ(form_test_driver::ReadPixel(preview->PBox, TPoint{first.Left - 5, first.Top + 3}), 0x808080u);
    preview->Close();
    // Lets the work that Close leaves pending finish before the report is asked for its pages.
    test_driver::PumpUntilIdle();
    EXPECT_GE(List->EMFPages().Count(), 2) << "closing hands the pages back";
}

namespace
{
// Writes the tool bar as a user sees it, four times enlarged, for a look at the glyphs.
bool SaveToolbarEnlarged(TfrPreviewForm* preview, const std::string& path)
{
    constexpr Integer kZoom = 4;
    // Only the part with the buttons, plus a small edge, rather than the full width of the tool
    // bar.
    const Integer width = preview->Panel1->GetWidth() + 4;
    const Integer height = preview->ToolbarPanel->GetHeight();
    TBitmap enlarged;
    enlarged.SetSize(width * kZoom, height * kZoom);
    TCanvas* canvas = enlarged.GetCanvas();
    for (Integer y = 0; y < height; ++y) {
        for (Integer x = 0; x < width; ++x) {
            canvas->GetBrush()->SetColor(TColor(form_test_driver::ReadPixel(preview->ToolbarPanel, TPoint{x, y})));
            canvas->FillRect(TRect{x * kZoom, y * kZoom, (x + 1) * kZoom, (y + 1) * kZoom});
        }
    }
    return SaveSurfaceAsPng(enlarged.GetHandle(), path);
}
}  // namespace

TEST_F(PreviewTest, ToolbarScreenshotEnlarged)
{
    // Adds the page setup button to those the report already shows, so that its glyph is in the
    // picture too.
    List->PreviewButtons.Include(pbPageSetup);
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(SaveToolbarEnlarged(preview, "report_preview_toolbar_x4.png"));
}

// A long report (a map drawn at print size, many pages) keeps the preview from opening for a
// while: meanwhile the pointer shows that the program works, and it comes back with the preview.
TEST_F(PreviewTest, WhileTheReportBuildsThePointerShowsTheProgramAtWork)
{
    std::vector<TCursor> whileBuilding;
    // The fixture's handler is kept and called from the new one, so the report still gets its
    // values while the cursor is noted at each request.
    auto getValue = List->OnGetValue;
    List->OnGetValue = [&](const AnsiString& name, Variant& value) {
        whileBuilding.push_back(Screen()->GetCursor());
        getValue(name, value);
    };
    const TCursor before = Screen()->GetCursor();
    List->ShowReport();
    ASSERT_NE(form_test_driver::FindForm("frPreviewForm"), nullptr);
    // Needed before the next check, since all_of is true for an empty list.
    ASSERT_FALSE(whileBuilding.empty());
    EXPECT_TRUE(std::all_of(whileBuilding.begin(), whileBuilding.end(), [](TCursor c) { return c == crHourGlass; }));
    EXPECT_EQ(Screen()->GetCursor(), before);
}

// A page is read when it is first drawn; a page holding a large picture (a map at print size)
// left the new window blank while its first paint read it. The pages that show first are read
// before the window shows, the others still only when they come into view.
TEST_F(PreviewTest, ThePagesThatShowFirstAreReadBeforeTheWindowShows)
{
    // Preparing and showing are separate steps here, so that the pages can be counted before the
    // window takes them.
    ASSERT_TRUE(List->PrepareReport());
    const Integer pages = List->EMFPages().Count();
    ASSERT_GE(pages, 3);
    List->ShowPreparedReport();
    auto* preview = dynamic_cast<TfrPreviewForm*>(form_test_driver::FindForm("frPreviewForm"));
    ASSERT_NE(preview, nullptr);
    const TRect box{0, 0, preview->PBox->GetWidth(), preview->PBox->GetHeight()};
    // PageObject is set once a page has been read. The view is still at its start, so a page shows
    // exactly when its rectangle meets the box. Messages are not pumped first, so that a later
    // paint does not do the reading in place of the opening.
    for (Integer i = 0; i < pages; ++i) {
        TRect common{};
        const bool shows = IntersectRect(common, preview->Layout().PageRects[std::size_t(i)], box);
        EXPECT_EQ(preview->Pages()->Entry(i).PageObject != nullptr, shows) << "page " << i + 1;
    }
    // These two fix the ends: the first page must be among those read, and the last must lie out
    // of view, or the loop might have seen only one kind.
    EXPECT_NE(preview->Pages()->Entry(0).PageObject, nullptr);
    EXPECT_EQ(preview->Pages()->Entry(pages - 1).PageObject, nullptr);
}

TEST_F(PreviewTest, AZoomChoiceCarriesToTheNextPreviewUnlessTheReportSetsItsOwn)
{
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->ZoomBtn->GetText(), "100%");
    preview->ZoomTo(25);
    EXPECT_DOUBLE_EQ(preview->Scale(), 0.25);
    EXPECT_EQ(preview->ZoomBtn->GetText(), "25%");
    // At a quarter size the pages stand side by side; a new zoom keeps the current one of them.
    EXPECT_EQ(preview->Layout().PageRects[1].Top, preview->Layout().PageRects[0].Top);
    form_test_driver::PressKey(VK_NEXT, test_driver::kCtrl);
    EXPECT_EQ(preview->CurrentPage(), 2);
    preview->ZoomTo(10);
    EXPECT_EQ(preview->CurrentPage(), 2);
    // Sets 25 again, because the last zoom chosen, not the 10 tried in between, goes to the next
    // window.
    preview->ZoomTo(25);
    preview->Close();
    test_driver::PumpUntilIdle();

    preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_DOUBLE_EQ(preview->Scale(), 0.25);
    // Looks for the ticked menu item, whose Tag holds the percentage; the menu of a new window
    // must follow the zoom carried over.
    TMenuItem* checked = nullptr;
    for (Integer i = 0; i < preview->ProcMenu->GetItems()->Count(); ++i)
        if (preview->ProcMenu->GetItems()->Items(i)->GetChecked())
            checked = preview->ProcMenu->GetItems()->Items(i);
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->Tag(), 25);
    preview->Close();
    test_driver::PumpUntilIdle();

    // From here the report names its own zoom, which wins over the 25% left by the earlier window.
    List->InitialZoom = pzOnePage;
    preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->ZoomMode(), PreviewZoomMode::WholePage);
    const TRect& page = preview->Layout().PageRects[0];
    // The page fills the height less a gap of 10 above and below; one pixel is allowed for
    // rounding.
    EXPECT_NEAR(page.Height(), preview->PBox->GetHeight() - 20, 1);
    EXPECT_EQ(page.Left, (preview->PBox->GetWidth() - page.Width()) / 2);
    EXPECT_TRUE(form_test_driver::Screenshot("report_preview_whole_page.png"));
}

TEST_F(PreviewTest, KeysScrollAndTurnPages)
{
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const Integer pages = preview->PageCount();
    ASSERT_GE(pages, 3);
    // Both helpers read the window anew at each call, since the position changes with every key. A
    // page's top counts from 10 above it, so that the gap shows when the page is turned to.
    auto position = [&] { return preview->VScrollBar->GetPosition(); };
    auto pageTop = [&](Integer page) { return preview->Layout().PageRects[std::size_t(page - 1)].Top - 10; };
    using test_driver::kCtrl;

    form_test_driver::PressKey(VK_DOWN);
    // An arrow key moves 10 and a page key 200, so the steps go 10, 210 and back to 200.
    EXPECT_EQ(position(), 10);
    form_test_driver::PressKey(VK_NEXT);
    EXPECT_EQ(position(), 210);
    form_test_driver::PressKey(VK_UP);
    EXPECT_EQ(position(), 200);
    form_test_driver::PressKey(VK_HOME);
    EXPECT_EQ(position(), 200) << "Home without Ctrl does nothing";
    form_test_driver::PressKey(VK_NEXT, kCtrl);
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_EQ(position(), pageTop(2));
    form_test_driver::PressKey(VK_END, kCtrl);
    EXPECT_EQ(preview->CurrentPage(), pages);
    // The last page may be too short to reach the top of the view; the bar then stops at the end
    // of its range, yet the last page still counts as the current one.
    EXPECT_EQ(position(), std::min(pageTop(pages), preview->Layout().VertRange));
    EXPECT_EQ(form_test_driver::ReadCaption(preview->Label1),
              "Page " + std::to_string(pages) + "/" + std::to_string(pages));
    form_test_driver::PressKey(VK_PRIOR, kCtrl);
    EXPECT_EQ(preview->CurrentPage(), pages - 1);
    form_test_driver::PressKey(VK_HOME, kCtrl);
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_EQ(position(), 0);

    form_test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(form_test_driver::FindForm("frPreviewForm"), nullptr);
    EXPECT_EQ(List->EMFPages().Count(), pages);
}

// The page label's place was made for "Page 1/9": a longer word of the program's language and a
// page count of two digits must still show whole, with the horizontal bar moved aside, not over it.
TEST_F(PreviewTest, ThePageLabelShowsWholeInALongerLanguage)
{
    ReportLocale().OnLocalize = [](Integer id) { return id == 55004 ? AnsiString("Страница отчёта"_cp) : AnsiString(); };
    // The locale is shared by the whole program, so the handler must go even when an ASSERT leaves
    // the test early; a destructor takes care of that.
    struct LocaleBack
    {
        ~LocaleBack() { ReportLocale().OnLocalize = nullptr; }
    } localeBack;
    // Enough names for ten pages or more, so that the page count has two digits.
    Names = SampleNames(600);
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_GE(preview->PageCount(), 10);
    TCanvas* canvas = preview->GetCanvas();
    // Text is measured with the canvas's font, so it has to be the label's font for the widths to
    // compare.
    canvas->GetFont()->Assign(preview->Label1->GetFont());
    const AnsiString count = std::to_string(preview->PageCount());
    // The last page gives the longest label, as its number has as many digits as the count. Room
    // for this width is required on the first page too, so that turning pages does not move the
    // bar.
    const Integer widest = canvas->TextWidth("Страница отчёта "_cp + count + "/" + count);
    for (Integer page : {1, preview->PageCount()}) {
        form_test_driver::PressKey(page == 1 ? VK_HOME : VK_END, test_driver::kCtrl);
        const AnsiString text = form_test_driver::ReadCaption(preview->Label1);
        EXPECT_EQ(text, "Страница отчёта "_cp + std::to_string(page) + "/" + count);
        EXPECT_GE(preview->Label1->GetWidth(), canvas->TextWidth(text)) << text;
        EXPECT_GE(preview->Bevel1->GetWidth(), preview->Label1->GetLeft() + widest) << "the bevel holds the label";
        EXPECT_GE(preview->HScrollBar->GetLeft(), preview->Bevel1->GetWidth()) << "the bar leaves the label alone";
        EXPECT_EQ(preview->HScrollBar->GetLeft() + preview->HScrollBar->GetWidth(),
                  preview->BPanel->GetWidth() - preview->RPanel->GetWidth())
            << "the bar still reaches the vertical bar";
    }
}

TEST_F(PreviewTest, TheWheelScrollsBySmallSteps)
{
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const TPoint over = form_test_driver::ScreenPointOf(preview->PBox);
    test_driver::Wheel(over, -3);
    // Three notches down make 30, one step of 10 each, and one notch up takes 10 back. The offset
    // is the position with its sign turned, as the pages move up when the view goes down.
    EXPECT_EQ(preview->VScrollBar->GetPosition(), 30);
    test_driver::Wheel(over, 1);
    EXPECT_EQ(preview->VScrollBar->GetPosition(), 20);
    EXPECT_EQ(preview->OffsetY(), -20);
}

TEST_F(PreviewTest, PageSetupConfirmedUnchangedKeepsEveryMargin)
{
    const Integer margins[4] = {20, 25, 33, 41};
    // None of these is a round number of millimetres, so a loss in the conversion to the dialog's
    // hundredths and back would show.
    std::copy(std::begin(margins), std::end(margins), List->Pages().Page(0).Margins);
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->PageSetupBtn->SetVisible(true);
    SetNextDialogAnswer([](TCommonDialog&) { return true; });
    preview->PageSetup();
    // Shows that the dialog really opened and took its answer; the margins would also be unchanged
    // if it had never come up.
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(List->Pages().Page(0).Margins[i], margins[i]) << "margin " << i;
    ASSERT_GE(preview->PageCount(), 2) << "the rebuilt pages show again";
    EXPECT_EQ(preview->CurrentPage(), 1);

    SetNextDialogAnswer(AnswerPageSetup(TRect{2000, 1000, 1500, 1000}));  // hundredths of a millimetre
    preview->PageSetup();
    // 500 hundredths of a millimetre are 18 units: 2000 gives 72, 1000 gives 36 and 1500 gives 54,
    // in the order left, top, right, bottom.
    const Integer expected[4] = {72, 36, 54, 36};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(List->Pages().Page(0).Margins[i], expected[i]) << "margin " << i;
        EXPECT_EQ(preview->Pages()->Entry(0).Margins[i], expected[i]) << "prepared margin " << i;
    }

    // A cancelled dialog must leave the 72 set a moment ago, not go back to the first margins.
    SetNextDialogAnswer(AnswerCancel());
    preview->PageSetup();
    EXPECT_EQ(List->Pages().Page(0).Margins[0], 72);
}

// Landscape chosen in the page setup turns the pages: they are built again wider than high, and
// portrait chosen afterwards turns them back. The report is on the virtual printer, as a template
// made without a printer is: the pages go to the printer chosen in the dialog.
TEST_F(PreviewTest, PageSetupTurnsThePagesToTheChosenOrientation)
{
    List->PrinterName = "\x01";
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // Copied, not referenced, because page setup builds the pages anew and a reference would not
    // survive that.
    const PageGeometry portrait = preview->Pages()->Entry(0).Geometry;
    ASSERT_LT(portrait.PaperWidth, portrait.PaperHeight);
    for (const short orientation : {DMORIENT_LANDSCAPE, DMORIENT_PORTRAIT}) {
        SetNextDialogAnswer([orientation](TCommonDialog& dialog) {
            auto& setup = dynamic_cast<TPageSetupDialog&>(dialog);
            setup.Settings().dmOrientation = orientation;
            // The dialog's paper size has to follow the orientation just set, as it would when a
            // user picks it.
            setup.UpdatePageSize();
            return true;
        });
        preview->PageSetup();
        // Guards the next line: without a page there is no entry 0 to read.
        ASSERT_GE(preview->PageCount(), 1);
        const PageGeometry turned = preview->Pages()->Entry(0).Geometry;
        if (orientation == DMORIENT_LANDSCAPE) {
            EXPECT_EQ(turned.PaperWidth, portrait.PaperHeight) << "landscape";
            EXPECT_EQ(turned.PaperHeight, portrait.PaperWidth) << "landscape";
        } else {
            EXPECT_EQ(turned.PaperWidth, portrait.PaperWidth) << "portrait again";
            EXPECT_EQ(turned.PaperHeight, portrait.PaperHeight) << "portrait again";
        }
    }
}

// A title band that fits the portrait page but is taller than a landscape one: choosing landscape
// fails the build, which says so; the report then keeps its portrait pages, in the preview and
// for the next print, instead of an empty preview whose page setup no longer opens.
TEST_F(PreviewTest, PaperTheTemplateCannotBeLaidOnLeavesThePagesAsTheyWere)
{
    // On paper of about 760 x 1074 units, 800 fits the height of a portrait page but not that of a
    // landscape one.
    dynamic_cast<TfrBandView*>(List->FindObject("Title"))->Height = 800;
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const Integer pages = preview->PageCount();
    const PageGeometry portrait = preview->Pages()->Entry(0).Geometry;
    SetNextDialogAnswer([](TCommonDialog& dialog) {
        auto& setup = dynamic_cast<TPageSetupDialog&>(dialog);
        setup.Settings().dmOrientation = DMORIENT_LANDSCAPE;
        setup.UpdatePageSize();
        return true;
    });
    QueueMessageBoxAnswer(mrOk);
    preview->PageSetup();
    // Exactly one box: bringing the old pages back must not fail or report a second time.
    ASSERT_EQ(ShownMessageBoxes().size(), 1u) << "the failed build is told of";
    EXPECT_EQ(preview->PageCount(), pages);
    ASSERT_GE(preview->PageCount(), 1);
    EXPECT_EQ(preview->Pages()->Entry(0).Geometry.PaperWidth, portrait.PaperWidth);
    EXPECT_EQ(List->Pages().Page(0).Paper.Orientation, Byte(0)) << "the template keeps its own paper";
    preview->Close();
    test_driver::PumpUntilIdle();
    // The report builds again after the window has closed, which it could not do had the landscape
    // paper stayed in the template. The unchanged number of boxes shows that this went without a
    // message.
    EXPECT_TRUE(List->PrepareReport()) << List->LastMessage();
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
}

TEST_F(PreviewTest, RemovePageAsksFirst)
{
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const Integer pages = preview->PageCount();
    EXPECT_TRUE(preview->RemovePageItem->GetEnabled());
    EXPECT_FALSE(preview->RemovePageItem->GetVisible()) << "no designer: the page items stay hidden";
    QueueMessageBoxAnswer(mrNo);
    preview->RemovePageItem->Click();
    EXPECT_EQ(preview->PageCount(), pages);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].Text, "Remove the current page from the report?");
    EXPECT_EQ(ShownMessageBoxes()[0].Caption, "Remove page");
    // Every removal asks again, so each round queues one answer.
    while (preview->PageCount() > 1) {
        QueueMessageBoxAnswer(mrYes);
        preview->RemovePage();
    }
    EXPECT_FALSE(preview->RemovePageItem->GetEnabled());
    // No answer is queued for this call, because no question may come up; comparing the number of
    // boxes shows that none did.
    const std::size_t asked = ShownMessageBoxes().size();
    preview->RemovePage();
    EXPECT_EQ(ShownMessageBoxes().size(), asked) << "the last page is not offered for removal";
    EXPECT_EQ(preview->PageCount(), 1);
}

// A stored place from a damaged file or a larger screen must not open the modal preview where the
// user cannot reach it: it opens whole on the work area (800 x 600 here).
TEST_F(PreviewTest, AStoredPlaceOffTheScreenOpensOnIt)
{
    struct Case
    {
        Integer x, y, width, height;
        TRect expected;
    };
    // The size is first cut to the work area, then the place is moved until the window fits. For x
    // 2147483647 and y 5000 with 500 x 400 that gives 800 - 500 = 300 and 600 - 400 = 200. Such an
    // x plus a width would also overflow an Integer.
    const Case cases[] = {
        {40, 30, 500, 400, {40, 30, 540, 430}},
        {-2147483647, -2147483647, 500, 400, {0, 0, 500, 400}},
        {2147483647, 5000, 500, 400, {300, 200, 800, 600}},
        {100, 100, 2147483647, 2147483647, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        {
            TRegIniFile store("Software\\Dorlan");
            store.WriteInteger("Form\\TfrPreviewForm", "XPosition", c.x);
            store.WriteInteger("Form\\TfrPreviewForm", "YPosition", c.y);
            store.WriteInteger("Form\\TfrPreviewForm", "Width", c.width);
            store.WriteInteger("Form\\TfrPreviewForm", "Height", c.height);
            // A maximized window would fill the area whatever the stored place, so the cases need
            // this off.
            store.WriteBool("Form\\TfrPreviewForm", "Maximized", false);
        }
        TfrPreviewForm* preview = OpenPreview();
        ASSERT_NE(preview, nullptr);
        const TRect area = Screen()->WorkAreaRect();
        ASSERT_EQ(area, (TRect{0, 0, 800, 600}));
        EXPECT_EQ(preview->GetBoundsRect(), c.expected) << c.x << "," << c.y << " " << c.width << "x" << c.height;
        preview->Close();
        test_driver::PumpUntilIdle();
    }
    // A size too small to use keeps the form's own, still on the screen.
    {
        // Only the size is replaced; the other values remain as the last window left them.
        TRegIniFile store("Software\\Dorlan");
        store.WriteInteger("Form\\TfrPreviewForm", "Width", -5);
        store.WriteInteger("Form\\TfrPreviewForm", "Height", 0);
    }
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const TRect bounds = preview->GetBoundsRect();
    // The form's own size is not spelled out here, so the checks only ask for a usable size that
    // lies within the screen.
    EXPECT_GE(bounds.Width(), 100);
    EXPECT_GE(bounds.Height(), 100);
    EXPECT_GE(bounds.Left, 0);
    EXPECT_LE(bounds.Right, 800);
    EXPECT_LE(bounds.Bottom, 600);
    preview->Close();
    test_driver::PumpUntilIdle();
}

TEST_F(PreviewTest, TheWindowReopensWhereAndHowItWasClosed)
{
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // With no place stored by an earlier window the preview opens maximized.
    EXPECT_EQ(preview->GetWindowState(), wsMaximized);
    preview->SetWindowState(wsNormal);
    preview->SetBounds(40, 30, 500, 400);
    preview->Close();
    test_driver::PumpUntilIdle();
    TRegIniFile store("Software\\Dorlan");
    // The defaults given here, 0 and true, differ from what is expected, so a value that was never
    // written fails the check.
    EXPECT_EQ(store.ReadInteger("Form\\TfrPreviewForm", "XPosition", 0), 40);
    EXPECT_EQ(store.ReadInteger("Form\\TfrPreviewForm", "Height", 0), 400);
    EXPECT_FALSE(store.ReadBool("Form\\TfrPreviewForm", "Maximized", true));

    preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetWindowState(), wsNormal);
    // The rectangle holds edges, not sizes: 40 + 500 = 540 and 30 + 400 = 430.
    EXPECT_EQ(preview->GetBoundsRect(), (TRect{40, 30, 540, 430}));
    // The other direction: closing maximized must be remembered as well, over the normal state
    // stored before.
    preview->SetWindowState(wsMaximized);
    preview->Close();
    test_driver::PumpUntilIdle();

    preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetWindowState(), wsMaximized);
}

TEST_F(PreviewTest, AModalPreviewReturnsWhenClosedAndHandsThePagesBack)
{
    List->ModalPreview = true;
    ASSERT_TRUE(List->PrepareReport());
    const Integer pages = List->EMFPages().Count();
    bool wasShown = false;
    // ShowPreparedReport does not return while the modal window is open, so the window has to be
    // checked and closed by an action that runs inside its message loop. The flag carries the
    // result out of it.
    test_driver::QueueIdleAction([&] {
        auto* preview = dynamic_cast<TfrPreviewForm*>(form_test_driver::FindForm("frPreviewForm"));
        wasShown = preview != nullptr && preview->FormState().Contains(fsModal);
        if (preview != nullptr)
            preview->ExitBtn->Click();
    });
    List->ShowPreparedReport();
    EXPECT_TRUE(wasShown);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(form_test_driver::FindForm("frPreviewForm"), nullptr);
    EXPECT_EQ(List->EMFPages().Count(), pages);
}

TEST_F(PreviewTest, SavedPagesLoadBackFromTheirFile)
{
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const Integer pages = preview->PageCount();
    // Taken straight from the pages shown, to compare with what comes back from the file.
    const std::string saved = preview->Pages()->SaveToBytes(List->PrinterName);
    // The name given ends in .txt, yet the pages are read back below from preview_saved.frp:
    // saving puts its own extension in place of the one typed.
    SetNextDialogAnswer(AnswerFileDialog("preview_saved.txt"));
    preview->SaveReport();
    EXPECT_EQ(preview->PageCount(), pages) << "the window keeps showing its pages";
    std::remove("preview_saved.txt");

    // Moves off the first page, so that the return to page 1 shows that the file was really
    // loaded.
    form_test_driver::PressKey(VK_END, test_driver::kCtrl);
    ASSERT_EQ(preview->CurrentPage(), pages);
    SetNextDialogAnswer(AnswerFileDialog("preview_saved.frp"));
    preview->LoadReport();
    EXPECT_EQ(preview->CurrentPage(), 1) << "a loaded report shows from its first page";
    ASSERT_EQ(preview->PageCount(), pages);
    EXPECT_EQ(preview->Pages()->SaveToBytes(List->PrinterName), saved);
    std::remove("preview_saved.frp");
}

TEST_F(PreviewTest, DraggingThePageScrollsTheView)
{
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // Starts 200 down, which leaves room to drag both ways.
    form_test_driver::PressKey(VK_NEXT);
    ASSERT_EQ(preview->VScrollBar->GetPosition(), 200);
    form_test_driver::Drag(preview->PBox, TPoint{300, 300}, TPoint{300, 240});
    // The pointer went up by 60, so the position grows from 200 to 260; the next drag goes down by
    // 100 and ends at 160.
    EXPECT_EQ(preview->VScrollBar->GetPosition(), 260) << "the page follows the pointer up";
    form_test_driver::Drag(preview->PBox, TPoint{300, 240}, TPoint{300, 340});
    EXPECT_EQ(preview->VScrollBar->GetPosition(), 160);
}

TEST_F(PreviewTest, PrintGoesThroughThePrintDialogAndHandsThePagesBackToTheView)
{
    // Printing goes to a PDF file in the temporary folder.
    Printer()->SetOutputFileName(AnsiString(testing::TempDir()) + "report_preview_print.pdf");
    Names.resize(60);  // two pages: printing is slow
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const Integer pages = preview->PageCount();
    bool reportHeldPages = false;
    // Runs when the report prints: by then the window must have handed its pages back, since the
    // report prints from its own set.
    List->OnPrintReport = [&] { reportHeldPages = List->EMFPages().Count() == pages; };
    // Page 2 becomes the current one, to tell a print of the current page from a print of the
    // first.
    form_test_driver::PressKey(VK_NEXT, test_driver::kCtrl);
    // The print dialog is modal, so its choice and its OK are queued before the button that opens
    // it is clicked.
    test_driver::QueueIdleAction([] {
        form_test_driver::Click(form_test_driver::FindControl("frPrintForm.RB2"));
        form_test_driver::Click(form_test_driver::FindControl("frPrintForm.OKButton"));
    });
    preview->PrintBtn->Click();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(reportHeldPages) << "the report prints its own pages";
    EXPECT_EQ(Printer()->GetPageNumber(), 1) << "only the current page";
    // After the job the pages are in the window again, and it still stands on the page it showed
    // before.
    EXPECT_EQ(preview->PageCount(), pages);
    EXPECT_EQ(preview->CurrentPage(), 2);

    List->ShowPrintDialog = false;
    form_test_driver::PressKey('P', test_driver::kCtrl);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Printer()->GetPageNumber(), pages) << "without the dialog every page prints";
    EXPECT_FALSE(Printer()->Printing());

    // Without the progress window (the program's reports) only the pointer says that the job runs.
    List->ShowProgress = false;
    // Starts as the default cursor, so the check fails if the print handler never runs.
    TCursor whilePrinting = crDefault;
    List->OnPrintReport = [&] { whilePrinting = Screen()->GetCursor(); };
    const TCursor before = Screen()->GetCursor();
    form_test_driver::PressKey('P', test_driver::kCtrl);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Printer()->GetPageNumber(), pages);
    EXPECT_EQ(whilePrinting, crHourGlass);
    EXPECT_EQ(Screen()->GetCursor(), before) << "the pointer comes back when the job has ended";
    // Removes the PDF that the last job left.
    std::remove(Printer()->LastOutputFile().c_str());
}

TEST_F(PreviewTest, AClickOnAPrintedObjectGoesToTheReport)
{
    AnsiString clicked;
    List->OnObjectClick = [&](TfrView* view) { clicked = view->Memo.Text(); };
    List->OnMouseOverObject = [](TfrView*, TCursor& cursor) { cursor = crHandPoint; };
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const TRect page = preview->Layout().PageRects[0];
    // The layout's rectangles do not include scrolling, so they serve as places in the box only
    // while the offset is zero.
    ASSERT_EQ(preview->OffsetY(), 0);
    const TPoint onTitle{page.Left + 100, page.Top + 30};
    const TPoint inMargin{page.Left + 5, page.Top + 30};

    test_driver::MoveMouse(form_test_driver::ScreenPointOf(preview->PBox, onTitle));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(preview->PBox->GetCursor(), crHandPoint);
    form_test_driver::Click(preview->PBox);  // the middle of the box: a line of the list
    ASSERT_FALSE(clicked.empty());
    EXPECT_TRUE(clicked[0] >= '1' && clicked[0] <= '9') << "a numbered line: " << clicked;
    // The same place that the pointer moved over above, now clicked: the title must come, not the
    // list line that the click before it left in the variable.
    test_driver::Click(form_test_driver::ScreenPointOf(preview->PBox, onTitle));
    test_driver::PumpUntilIdle();
    EXPECT_NE(clicked.find("Найденные организации"_cp), AnsiString::npos);

    // Without this the text of the title would still be there, and a click that hits nothing could
    // not be told from one that does.
    clicked.clear();
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(preview->PBox, inMargin));
    test_driver::PumpUntilIdle();
    // Nothing printed lies there, so the handler does not run and the hand from the title has to
    // be taken back.
    EXPECT_EQ(preview->PBox->GetCursor(), crDefault);
    test_driver::Click(form_test_driver::ScreenPointOf(preview->PBox, inMargin));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(clicked.empty());
}

TEST_F(PreviewTest, SpaceOpensTheZoomMenuWhoseItemsSetTheZoom)
{
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // Down twice reaches the second item, 150%.
    test_driver::QueueIdleAction([] {
        EXPECT_TRUE(form_test_driver::Screenshot("report_preview_zoom_menu.png"));
        // Each key is posted as a press and a release, and the open menu takes them one after
        // another.
        for (WORD key : {WORD(VK_DOWN), WORD(VK_DOWN), WORD(VK_RETURN)}) {
            PostNativeKey(key, true);
            PostNativeKey(key, false);
        }
    });
    form_test_driver::PressKey(VK_SPACE);
    test_driver::PumpUntilIdle();
    EXPECT_DOUBLE_EQ(preview->Scale(), 1.5);
    EXPECT_EQ(preview->ZoomBtn->GetText(), "150%");
    // The choice is also kept outside the window, which is how the next preview gets it.
    EXPECT_EQ(PreviewZoom().Scale, 1.5);
    EXPECT_EQ(preview->OffsetX(), 0);
}

TEST_F(PreviewTest, TheToolbarShowsTheButtonsTheReportAsksFor)
{
    List->PreviewButtons = TfrPreviewButtons{pbZoom, pbPrint, pbExit, pbPageSetup};
    List->GrayedButtons = true;
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    struct Case
    {
        TControl* Control;
        bool Visible;
    };
    // A separator goes with its button: the one for zoom shows with it, and the one for find is
    // hidden along with it.
    const Case cases[] = {{preview->ZoomBtn, true},       {preview->ZoomSeparator, true},
                          {preview->LoadBtn, false},      {preview->SaveBtn, false},
                          {preview->PrintBtn, true},      {preview->PageSetupBtn, true},
                          {preview->FindBtn, false},      {preview->FindSeparator, false},
                          {preview->ExitBtn, true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.Control->GetVisible(), c.Visible) << c.Control->Name();
    EXPECT_TRUE(preview->PrintBtn->GetGrayedInactive());
    EXPECT_TRUE(preview->PrintBtn->IsGreyed());
    EXPECT_EQ(preview->PrintBtn->GetHint(), "Print report");
    EXPECT_TRUE(SaveToolbarEnlarged(preview, "report_preview_toolbar_greyed_x4.png"));

    form_test_driver::Click(preview->PgDown);
    EXPECT_EQ(preview->CurrentPage(), 2);
    form_test_driver::Click(preview->PgUp);
    // The second click finds the first page already current and must stay there.
    form_test_driver::Click(preview->PgUp);
    EXPECT_EQ(preview->CurrentPage(), 1);
}

TEST_F(PreviewTest, AReportWithoutPreparedPagesShowsNoPreview)
{
    // The report was never prepared, so there is nothing to show and no window may open.
    List->ShowPreparedReport();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(form_test_driver::FindForm("frPreviewForm"), nullptr);
}

// A file that does not read is told of and leaves the pages shown; a prepared report without
// pages empties the view, whose commands then do nothing.
TEST_F(PreviewTest, ADamagedFileLeavesThePagesAndAnEmptyOneAViewThatIgnoresItsCommands)
{
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const Integer pages = preview->PageCount();
    {
        std::ofstream file("preview_damaged.frp", std::ios::binary);
        file << "\x18\x00garbage";
    }
    QueueMessageBoxAnswer(mrOk);
    SetNextDialogAnswer(AnswerFileDialog("preview_damaged.frp"));
    preview->LoadReport();
    std::remove("preview_damaged.frp");
    ASSERT_FALSE(ShownMessageBoxes().empty());
    EXPECT_EQ(ShownMessageBoxes().back().Text, "Unsupported FRF format");
    // The bad file must be refused before the pages on view are given up.
    EXPECT_EQ(preview->PageCount(), pages) << "the pages shown stay";

    (new TfrReport(Owner))->SavePreparedReport("preview_empty.frp");
    SetNextDialogAnswer(AnswerFileDialog("preview_empty.frp"));
    preview->LoadReport();
    std::remove("preview_empty.frp");
    EXPECT_EQ(preview->PageCount(), 0);
    form_test_driver::PressKey(VK_END, test_driver::kCtrl);
    form_test_driver::PressKey(VK_F3);
    // No answer is queued for a search dialog or a question, so both calls must return without
    // opening one.
    preview->Find();
    preview->RemovePage();
    // With no pages left the current page still reads 1, not 0.
    EXPECT_EQ(preview->CurrentPage(), 1);
    // White paper would show here if a page were still drawn; the bare ground has the colour of a
    // button face.
    EXPECT_EQ(form_test_driver::ReadPixel(preview->PBox, TPoint{20, 20}), ColorToRGB(clBtnFace));
}

TEST_F(PreviewTest, TheHelpButtonExplainsTheNextControlClicked)
{
    std::vector<std::pair<Word, Integer>> asked;
    // Stands in for the help system: it notes each request and sets callHelp to false, so that no
    // help window opens.
    Application()->OnHelp = [&](Word command, Integer data, bool& callHelp) {
        asked.emplace_back(command, data);
        callHelp = false;
        return true;
    };
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->HelpBtn->GetVisible());
    form_test_driver::Click(preview->HelpBtn);
    EXPECT_TRUE(preview->HelpBtn->GetDown());
    // The help pointer belongs to the whole screen while the window waits for the next click, and
    // that click must bring the default one back.
    EXPECT_EQ(Screen()->GetCursor(), crHelp);
    form_test_driver::Click(preview->PBox);
    EXPECT_FALSE(preview->HelpBtn->GetDown());
    EXPECT_EQ(Screen()->GetCursor(), crDefault);
    ASSERT_EQ(asked.size(), 1u);
    // A click on the page box asks for 207 and one on the zoom button for 200, so each request
    // follows the control that was clicked.
    EXPECT_EQ(asked[0], (std::pair<Word, Integer>{HELP_CONTEXTPOPUP, 207}));
    EXPECT_EQ(preview->VScrollBar->GetPosition(), 0) << "the click only asked for help";

    form_test_driver::Click(preview->HelpBtn);
    form_test_driver::Click(preview->ZoomBtn);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].second, 200);
    EXPECT_EQ(form_test_driver::FindForm("frPreviewForm"), preview) << "no zoom menu, no other command";

    // A second click on the help button itself ends the wait without asking.
    form_test_driver::Click(preview->HelpBtn);
    form_test_driver::Click(preview->HelpBtn);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(preview->HelpBtn->GetDown());
    // The handler writes to a local list and the application outlives this test, so it must be
    // taken off before the list is gone.
    Application()->OnHelp = nullptr;
}
