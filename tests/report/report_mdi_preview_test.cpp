// The preview as a document of the application's frame: it opens inside the frame's client in the
// normal state, never modally, and keeps no position of its own.
#include "platform/classes/registry.h"
#include "platform/forms/application.h"
#include "platform/forms/control_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"
#include "report_preview_test_support.h"

namespace
{
class MdiPreviewTest : public PreviewTest
{
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        Frame = new TForm(nullptr);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetCaption("Справочник"_cp);
        Frame->SetBounds(10, 10, 760, 560);
        Application()->SetMainForm(Frame);
        Frame->Show();
        List->Title = "Организации"_cp;
        List->InitialZoom = pzPageWidth;
        List->MDIPreview = true;
        List->ModalPreview = true;  // a document is shown beside the others all the same
    }
    void TearDown() override
    {
        if (TCustomForm* preview = form_test_driver::FindForm("frPreviewForm"))
            preview->Close();
        test_driver::PumpUntilIdle();
        Application()->SetMainForm(nullptr);
        delete Frame;
        PreviewTest::TearDown();
    }

    // Opens the preview; one that wrongly went modal is closed at once, so the test goes on.
    TfrPreviewForm* OpenDocumentPreview()
    {
        test_driver::QueueIdleAction([this] {
            if (TCustomForm* preview = form_test_driver::FindForm("frPreviewForm"))
                if (preview->FormState().Contains(fsModal)) {
                    WentModal = true;
                    preview->Close();
                }
        });
        return OpenPreview();
    }

    TForm* Frame = nullptr;
    bool WentModal = false;
};

TEST_F(MdiPreviewTest, ThePreviewOpensAsADocumentOfTheFrame)
{
    TfrPreviewForm* preview = OpenDocumentPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(WentModal);
    EXPECT_EQ(preview->GetFormStyle(), fsMDIChild);
    EXPECT_EQ(GetParent(preview->Handle()), Frame->GetClientHandle());
    EXPECT_EQ(Frame->GetActiveMDIChild(), preview);
    EXPECT_EQ(preview->GetWindowState(), wsNormal) << "not the maximised state a window of its own starts in";
    EXPECT_GE(preview->PageCount(), 2);
    EXPECT_TRUE(form_test_driver::Screenshot("report_preview_mdi.png"));

    // Maximised, it fills the frame's client and the frame's caption names it.
    SendMessage(Frame->GetClientHandle(), WM_MDIMAXIMIZE, WPARAM(preview->Handle()), 0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Справочник - ["_cp + preview->GetCaption() + "]");
    EXPECT_TRUE(form_test_driver::Screenshot("report_preview_mdi_maximised.png"));

    preview->Close();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(form_test_driver::FindForm("frPreviewForm"), nullptr);
    EXPECT_GE(List->EMFPages().Count(), 2) << "closing hands the pages back";
    EXPECT_EQ(GetWindowTextString(Frame->Handle()), "Справочник"_cp);
    TRegIniFile store("Software\\Dorlan");
    EXPECT_EQ(store.ReadInteger("Form\\TfrPreviewForm", "XPosition", -1), -1) << "a document keeps no position";
}

// Taller than the frame's client, the preview scrolls with the client's bar down to its own bottom
// edge, which then lies exactly on the client's.
TEST_F(MdiPreviewTest, APreviewTallerThanTheClientScrollsToItsBottom)
{
    TfrPreviewForm* preview = OpenDocumentPreview();
    ASSERT_NE(preview, nullptr);
    const HWND client = Frame->GetClientHandle();
    TRect area;
    GetClientRect(client, &area);
    preview->SetBounds(20, 0, area.Width() - 60, area.Height() + 240);
    test_driver::PumpUntilIdle();
    ASSERT_NE(GetWindowLong(client, GWL_STYLE) & WS_VSCROLL, 0) << "the client shows its bar";

    SendMessage(client, WM_VSCROLL, SB_BOTTOM, 0);
    test_driver::PumpUntilIdle();
    GetClientRect(client, &area);
    TRect bounds;
    GetWindowRect(preview->Handle(), &bounds);
    TPoint bottomRight{bounds.Right, bounds.Bottom};
    MapWindowPoints(nullptr, client, &bottomRight, 1);
    EXPECT_EQ(bottomRight.Y, area.Bottom);
    // The frame's bottom line, out of sight before, is drawn anew: one colour along, no page left.
    const COLORREF frameLine = test_driver::ReadPixel({bounds.Left + 8, bounds.Bottom - 1});
    int otherPixels = 0;
    for (int x = bounds.Left + 8; x < bounds.Right - 8; ++x)
        otherPixels += test_driver::ReadPixel({x, bounds.Bottom - 1}) != frameLine ? 1 : 0;
    EXPECT_EQ(otherPixels, 0);
    EXPECT_TRUE(form_test_driver::Screenshot("report_preview_mdi_scrolled.png"));
}

TEST_F(MdiPreviewTest, ADocumentPreviewWithoutAFrameFailsAndKeepsThePages)
{
    Application()->SetMainForm(nullptr);
    ASSERT_TRUE(List->PrepareReport());
    const Integer pages = List->EMFPages().Count();
    try {
        List->ShowPreparedReport();
        ADD_FAILURE() << "a document needs a frame";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.Message(), AnsiString(SNoMDIForm));
    }
    test_driver::PumpUntilIdle();
    EXPECT_EQ(form_test_driver::FindForm("frPreviewForm"), nullptr);
    EXPECT_EQ(List->EMFPages().Count(), pages) << "the pages stay with the report";
}
} // namespace
