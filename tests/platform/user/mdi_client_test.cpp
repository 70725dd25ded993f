// The multiple-document client: activation among its children, maximising that passes to the next
// active child, cycling and what happens when the active child goes.
#include "platform/user/mdi_client.h"

#include "platform/user/messages.h"
#include "platform/user/window_styles.h"
#include "tests/platform/user/window_test_support.h"

#include <string>
#include <vector>

namespace {

// "lose A gain B" for each WM_MDIACTIVATE a document receives, by the documents' names.
std::vector<std::string> gMdiActivations;
std::vector<std::pair<HWND, std::string>> gMdiNames;

std::string MdiName(HWND wnd)
{
    for (const auto& [handle, name] : gMdiNames)
        if (handle == wnd)
            return name;
    return "-";
}

LRESULT DocumentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MDIACTIVATE)
        gMdiActivations.push_back(MdiName(wnd) + ": lose " + MdiName(reinterpret_cast<HWND>(wParam)) + " gain " +
                                  MdiName(reinterpret_cast<HWND>(lParam)));
    return DefMDIChildProc(wnd, msg, wParam, lParam);
}

class MdiClient : public HeadlessWindowTest
{
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = &DocumentProc;
        wc.lpszClassName = "MdiDocument";
        ASSERT_NE(RegisterClass(&wc), 0);
        Frame = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350});
        CLIENTCREATESTRUCT create;
        Client = CreateWindowEx(WS_EX_CLIENTEDGE, kMdiClientClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                0, 0, 300, 200, Frame, nullptr, nullptr, &create);
        ASSERT_NE(Client, nullptr);
        gMdiActivations.clear();
        gMdiNames.clear();
    }
    void TearDown() override
    {
        DestroyWindow(Frame);
        HeadlessWindowTest::TearDown();
    }

    HWND Document(const std::string& name, int x)
    {
        HWND wnd = CreateWindowEx(WS_EX_MDICHILD, "MdiDocument", name.c_str(),
                                  WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, x, 10, 150,
                                  100, Client, nullptr, nullptr, nullptr);
        gMdiNames.emplace_back(wnd, name);
        ShowWindow(wnd, SW_SHOW);
        return wnd;
    }

    HWND Active(BOOL* maximized = nullptr)
    {
        return reinterpret_cast<HWND>(SendMessage(Client, WM_MDIGETACTIVE, 0, LPARAM(maximized)));
    }

    HWND Frame = nullptr;
    HWND Client = nullptr;
};

TEST_F(MdiClient, AShownDocumentBecomesActiveAndOnTop)
{
    HWND first = Document("A", 10);
    HWND second = Document("B", 60);
    BOOL maximized = TRUE;
    EXPECT_EQ(Active(&maximized), second);
    EXPECT_FALSE(maximized);
    EXPECT_EQ(GetWindow(Client, GW_CHILD), second) << "the active document is on top";
    EXPECT_EQ(gMdiActivations, (std::vector<std::string>{"A: lose - gain A", "A: lose A gain B", "B: lose A gain B"}));

    // A click on the document below activates it; activating the active one again sends nothing.
    gMdiActivations.clear();
    SendMessage(first, WM_MOUSEACTIVATE, WPARAM(Frame), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    SendMessage(Client, WM_MDIACTIVATE, WPARAM(first), 0);
    EXPECT_EQ(Active(), first);
    EXPECT_EQ(GetWindow(Client, GW_CHILD), first);
    EXPECT_EQ(gMdiActivations, (std::vector<std::string>{"B: lose B gain A", "A: lose B gain A"}));
}

TEST_F(MdiClient, TheMaximisedStatePassesToTheNextActiveDocument)
{
    HWND first = Document("A", 10);
    HWND second = Document("B", 60);
    SendMessage(second, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), second);
    EXPECT_TRUE(maximized);
    EXPECT_TRUE(IsZoomed(second));
    TRect client;
    GetClientRect(Client, &client);
    TRect frame;
    GetClientRect(second, &frame);
    EXPECT_GE(frame.Width(), client.Width() - 8) << "a maximised document fills the client";

    SendMessage(Client, WM_MDIACTIVATE, WPARAM(first), 0);
    EXPECT_TRUE(IsZoomed(first));
    EXPECT_FALSE(IsZoomed(second));
    SendMessage(Client, WM_MDIRESTORE, WPARAM(first), 0);
    EXPECT_EQ(Active(&maximized), first);
    EXPECT_FALSE(maximized);
}

TEST_F(MdiClient, NextCyclesAndAGoneDocumentHandsOnTheActivation)
{
    HWND a = Document("A", 10);
    HWND b = Document("B", 40);
    HWND c = Document("C", 70);
    ASSERT_EQ(Active(), c);
    struct Step
    {
        LPARAM Backwards;
        HWND Expected;
    };
    for (const Step& step : {Step{0, b}, Step{0, a}, Step{1, b}}) {
        SendMessage(Client, WM_MDINEXT, 0, step.Backwards);
        EXPECT_EQ(Active(), step.Expected) << "backwards " << step.Backwards;
    }

    // The active document hidden, then destroyed: the one on top takes over; the last leaves none.
    ShowWindow(b, SW_HIDE);
    const HWND afterHide = Active();
    EXPECT_TRUE(afterHide == a || afterHide == c);
    EXPECT_NE(afterHide, b);
    SendMessage(Client, WM_MDIDESTROY, WPARAM(afterHide), 0);
    EXPECT_FALSE(IsWindow(afterHide));
    const HWND last = afterHide == a ? c : a;
    EXPECT_EQ(Active(), last);
    DestroyWindow(last);
    EXPECT_EQ(Active(), nullptr);
    DestroyWindow(b);
}

} // namespace
