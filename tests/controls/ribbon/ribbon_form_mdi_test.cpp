// A ribbon form that is an MDI frame: its client has no frame, shows the caption-area colour around
// the documents, lets clicks through to the form and keeps a maximised document over it.
#include "tests/controls/ribbon/ribbon_form_test_support.h"

#include "platform/forms/application.h"
#include "platform/forms/colors.h"
#include "platform/user/mdi_client.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_styles.h"

#include <vector>

namespace
{

// The form's MDICLIENT windows other than its own client.
std::vector<HWND> OtherClients(HWND form, HWND client)
{
    std::vector<HWND> others;
    for (HWND child = GetWindow(form, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (child != client && GetClassNameString(child) == kMdiClientClassName)
            others.push_back(child);
    return others;
}

class RibbonFormMdiTest : public RibbonFormTest
{
protected:
    void ShowRibbonFrame()
    {
        Form = new TLoggingRibbonForm(nullptr);
        Form->SetFormStyle(fsMDIForm);
        Form->SetBounds(50, 50, 400, 300);
        Application()->SetMainForm(Form);
        Ribbon = new TTestRibbonWindow(Form);
        Ribbon->SetParent(Form);
        Form->Show();
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        Application()->SetMainForm(nullptr);
        RibbonFormTest::TearDown();
    }
};

TEST_F(RibbonFormMdiTest, TheClientHasNoFrameAndAnswersForTheForm)
{
    ShowRibbonFrame();
    const HWND client = Form->GetClientHandle();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(GetWindowLong(client, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    TRect window;
    TRect inner;
    GetWindowRect(client, &window);
    GetClientRect(client, &inner);
    EXPECT_EQ(window.Width(), inner.Width()) << "no frame";
    EXPECT_EQ(window.Height(), inner.Height());

    // The extra client that lent its procedure lies out of sight.
    const std::vector<HWND> extra = OtherClients(FormHandle(), client);
    ASSERT_EQ(extra.size(), 1u);
    TRect extraBounds;
    GetWindowRect(extra[0], &extraBounds);
    TPoint extraOrigin{extraBounds.Left, extraBounds.Top};
    MapWindowPoints(nullptr, FormHandle(), &extraOrigin, 1);
    EXPECT_EQ(extraOrigin, (TPoint{-20, -20}));

    const TPoint inside = test_driver::ScreenPointOf(client);
    struct Case
    {
        const char* What;
        UINT Msg;
        LPARAM LParam;
        LRESULT Answer;
    };
    const Case cases[] = {
        {"a click passes to the form", WM_NCHITTEST, MAKELPARAM(inside.X, inside.Y), HTTRANSPARENT},
        {"always active", WM_NCACTIVATE, 0, 1},
        {"no window menu to refresh", WM_MDIREFRESHMENU, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(client, c.Msg, 0, c.LParam), c.Answer) << c.What;

    // Around the documents the client shows the caption area's colour.
    const COLORREF captionArea = ColorToRGB(Ribbon->Helper()->GetCaptionAreaColor());
    InvalidateRect(client, nullptr, TRUE);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(test_driver::ReadPixel(inside), captionArea);
    EXPECT_NE(captionArea, GetSysColor(COLOR_APPWORKSPACE)) << "the client's own colour would not tell";

    // Once the ribbon leaves, the client is the client class's own again.
    delete Ribbon;
    Ribbon = nullptr;
    test_driver::PumpUntilIdle();
    EXPECT_NE(GetWindowLong(Form->GetClientHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_TRUE(OtherClients(FormHandle(), Form->GetClientHandle()).empty());
}

TEST_F(RibbonFormMdiTest, AMaximisedDocumentFillsTheClientExactly)
{
    ShowRibbonFrame();
    auto* document = new TForm(Form);
    document->SetFormStyle(fsMDIChild);
    document->SetBounds(10, 10, 200, 150);
    document->SetCaption("Организации"_cp);
    document->Show();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("ribbon_form_mdi.png"));
    document->SetWindowState(wsMaximized);
    test_driver::PumpUntilIdle();
    TRect area;
    GetClientRect(Form->GetClientHandle(), &area);
    TRect inner;
    GetClientRect(document->GetHandle(), &inner);
    EXPECT_EQ(inner.Width(), area.Width());
    EXPECT_EQ(inner.Height(), area.Height());
}

// The client draws no bars, so they take none of its room: a document reaching past its edge
// gives a range whose page is the whole client and whose end is the document's edge, and
// scrolling to the end puts that edge exactly on the client's.
TEST_F(RibbonFormMdiTest, ScrollRangesEndExactlyAtTheDocumentsEdge)
{
    ShowRibbonFrame();
    const HWND client = Form->GetClientHandle();
    TRect area;
    GetClientRect(client, &area);
    ASSERT_GT(area.Width(), 100);
    ASSERT_GT(area.Height(), 100);
    struct Case
    {
        const char* What;
        int Width;  // beyond the client's width and height
        int Height;
    };
    const Case cases[] = {
        {"taller", -100, 100},
        {"wider", 60, -60},
        {"both", 60, 40},
        {"within", -20, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto* document = new TForm(Form);
        document->SetFormStyle(fsMDIChild);
        document->SetBounds(0, 0, area.Width() + c.Width, area.Height() + c.Height);
        document->Show();
        test_driver::PumpUntilIdle();
        const HWND window = document->GetHandle();
        struct Axis
        {
            int Bar;
            int Reach;   // of the document, from the client's origin
            int Length;  // of the client
        };
        for (const Axis axis : {Axis{SB_HORZ, area.Width() + c.Width, area.Width()},
                                Axis{SB_VERT, area.Height() + c.Height, area.Height()}}) {
            SCOPED_TRACE(axis.Bar == SB_HORZ ? "across" : "down");
            const bool shown = (GetWindowLong(client, GWL_STYLE) & (axis.Bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
            ASSERT_EQ(shown, axis.Reach > axis.Length);
            if (!shown)
                continue;
            SCROLLINFO info;
            info.fMask = SIF_ALL;
            ASSERT_TRUE(GetScrollInfo(client, axis.Bar, &info));
            EXPECT_EQ(info.nMin, 0);
            EXPECT_EQ(info.nMax, axis.Reach - 1);
            EXPECT_EQ(int(info.nPage), axis.Length);
            EXPECT_EQ(info.nPos, 0);

            SendMessage(client, axis.Bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, SB_BOTTOM, 0);
            test_driver::PumpUntilIdle();
            TRect bounds;
            GetWindowRect(window, &bounds);
            TPoint farCorner{bounds.Right, bounds.Bottom};
            MapWindowPoints(nullptr, client, &farCorner, 1);
            EXPECT_EQ(axis.Bar == SB_HORZ ? farCorner.X : farCorner.Y, axis.Length);
            SendMessage(client, axis.Bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, SB_TOP, 0);
            test_driver::PumpUntilIdle();
        }
        delete document;
        test_driver::PumpUntilIdle();
    }
}

} // namespace
