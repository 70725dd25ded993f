// The multiple-document client: activation among its children, maximising that passes to the next
// active child, cycling and what happens when the active child goes; tiling, cascading and the
// icons' row; the frame's window menu and its caption while a child is maximised.
#include "platform/user/mdi_client.h"

#include "platform/user/list_box_control.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_styles.h"
#include "tests/platform/user/window_test_support.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// "lose A gain B" for each WM_MDIACTIVATE a document receives, by the documents' names.
std::vector<std::string> gMdiActivations;
// Document appends to this list and SetUp empties it. Destroying a window leaves its entry in
// place, so within one test a name can outlive its document.
std::vector<std::pair<HWND, std::string>> gMdiNames;

// The search goes from the oldest entry and takes the first match. A null handle or a window not
// entered yet gives "-", which is how "nobody" reads in the activation log.
std::string MdiName(HWND wnd)
{
    for (const auto& [handle, name] : gMdiNames)
        if (handle == wnd)
            return name;
    return "-";
}

LRESULT MdiDocumentProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_MDIACTIVATE carries the document losing the activation in wParam and the one gaining it
    // in lParam. Both sides are sent it, so a switch from A to B leaves two lines, one under each
    // name. The message still goes on to DefMDIChildProc, which does the default work of an
    // activation.
    if (msg == WM_MDIACTIVATE)
        gMdiActivations.push_back(MdiName(wnd) + ": lose " + MdiName(reinterpret_cast<HWND>(wParam)) + " gain " +
                                  MdiName(reinterpret_cast<HWND>(lParam)));
    return DefMDIChildProc(wnd, msg, wParam, lParam);
}

// The frame's procedure gets no pointer to the fixture, so it finds the client here. It is null
// while the frame itself is being created, and it must be set again whenever a test replaces the
// client.
HWND gMdiTestClient = nullptr;

LRESULT MdiFrameProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // DefFrameProc needs the client's handle to turn window menu commands into activations and to
    // put a maximised document's name in the caption. The tests that send WM_COMMAND to the frame,
    // or read its text, depend on this link.
    return DefFrameProc(wnd, gMdiTestClient, msg, wParam, lParam);
}

// The client numbers its menu entries from here: the first document listed is 100, the second 101,
// the ninth 108, and the entry that opens the dialog of all documents is 109.
constexpr UINT kMdiFirstDocumentCommand = 100;

// Gives each test a visible frame holding one client and no documents. The tests add documents
// with Document, drive the client by messages, and read the outcome through Active and Place.
class MdiClient : public HeadlessWindowTest
{
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = &MdiDocumentProc;
        wc.lpszClassName = "MdiDocument";
        ASSERT_NE(RegisterClass(&wc), 0);
        WNDCLASS frameClass;
        frameClass.lpfnWndProc = &MdiFrameProc;
        frameClass.lpszClassName = "MdiFrame";
        ASSERT_NE(RegisterClass(&frameClass), 0);
        // The frame comes first because the client needs it as its parent. Until the client
        // exists, the frame's messages reach DefFrameProc with a null client.
        Frame = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {20, 20, 780, 580}, 0, "MdiFrame");
        SetWindowText(Frame, "Frame");
        CLIENTCREATESTRUCT create;
        create.idFirstChild = kMdiFirstDocumentCommand;
        Client = CreateWindowEx(WS_EX_CLIENTEDGE, kMdiClientClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                0, 0, 640, 440, Frame, nullptr, nullptr, &create);
        ASSERT_NE(Client, nullptr);
        // Set before any document exists, so that the frame's handling already knows the client
        // when the first one is shown. The log and the names are then emptied of what an earlier
        // test left.
        gMdiTestClient = Client;
        gMdiActivations.clear();
        gMdiNames.clear();
    }
    void TearDown() override
    {
        // Destroying the frame takes the client and its documents along. The global handle is
        // cleared only afterwards, because the frame's procedure still uses it for the messages
        // sent during destruction.
        DestroyWindow(Frame);
        gMdiTestClient = nullptr;
        HeadlessWindowTest::TearDown();
    }

    // Makes a 150 by 100 document 10 pixels below the client's top, so only x tells new documents
    // apart. It is created without WS_VISIBLE and shown as a separate step.
    HWND Document(const std::string& name, int x)
    {
        HWND wnd = CreateWindowEx(WS_EX_MDICHILD, "MdiDocument", name.c_str(),
                                  WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, x, 10, 150,
                                  100, Client, nullptr, nullptr, nullptr);
        // The name has to be entered before ShowWindow, because showing the document activates it.
        // Entered later, the log would have "-" where the new document's name belongs.
        gMdiNames.emplace_back(wnd, name);
        ShowWindow(wnd, SW_SHOW);
        return wnd;
    }

    // A document's bounds in the client's coordinates.
    TRect Place(HWND document) const
    {
        TRect bounds;
        GetWindowRect(document, &bounds);
        // GetWindowRect answers in screen coordinates. Mapping both corners from the screen (the
        // null window) to the client makes (0, 0) the corner inside the client's edge, the same
        // coordinates SetWindowPos takes for a document.
        TPoint corners[2] = {{bounds.Left, bounds.Top}, {bounds.Right, bounds.Bottom}};
        MapWindowPoints(nullptr, Client, corners, 2);
        return {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
    }

    TRect ClientArea() const
    {
        TRect area;
        GetClientRect(Client, &area);
        return area;
    }

    // Returns null when no document is active. The maximised flag is written through the pointer
    // in lParam, and callers who only want the document leave it null.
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
    // Starts as the opposite of the expected answer, so the check below passes only if the client
    // really writes the flag.
    BOOL maximized = TRUE;
    EXPECT_EQ(Active(&maximized), second);
    EXPECT_FALSE(maximized);
    EXPECT_EQ(GetWindow(Client, GW_CHILD), second) << "the active document is on top";
    // Showing A logs one line, as there was no document to lose the activation. Showing B logs
    // two, and the loser hears of it before the gainer.
    EXPECT_EQ(gMdiActivations, (std::vector<std::string>{"A: lose - gain A", "A: lose A gain B", "B: lose A gain B"}));

    // A click on the document below activates it; activating the active one again sends nothing.
    gMdiActivations.clear();
    // The low word of lParam is the hit-test code and the high word the mouse message, as for a
    // real click in the client area. The explicit activation after it names a document that is
    // already active, so the log must hold the click's two lines and no more.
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
    // The document's window is larger than the client by its own caption and borders, so the
    // client areas are compared here, not the window bounds.
    EXPECT_EQ(frame.Width(), client.Width()) << "a maximised document's client area is the whole client";
    EXPECT_EQ(frame.Height(), client.Height());
    TPoint origin{0, 0};
    MapWindowPoints(second, Client, &origin, 1);
    EXPECT_EQ(origin, (TPoint{0, 0})) << "its caption and frame lie outside, out of sight";

    // No maximise message is sent to the first document. Activation alone must zoom it and bring
    // the second back to its normal size.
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
    // Backwards goes out as the lParam of WM_MDINEXT, with a zero wParam to start from the active
    // document. From C the steps go forward to B, forward to A, then back to B, each starting
    // where the last one ended.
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
    // Either remaining document may take over, so the test accepts both and works out the other
    // one below. Only the hidden document is ruled out.
    const HWND afterHide = Active();
    EXPECT_TRUE(afterHide == a || afterHide == c);
    EXPECT_NE(afterHide, b);
    SendMessage(Client, WM_MDIDESTROY, WPARAM(afterHide), 0);
    EXPECT_FALSE(IsWindow(afterHide));
    const HWND last = afterHide == a ? c : a;
    EXPECT_EQ(Active(), last);
    DestroyWindow(last);
    // B still exists here but is hidden, so a hidden document is not made active even when no
    // other is left.
    EXPECT_EQ(Active(), nullptr);
    DestroyWindow(b);
}

// Tiled documents cover the client exactly, in lines of the expected lengths, the topmost first.
TEST_F(MdiClient, TilingCoversTheClientInLines)
{
    struct Case
    {
        UINT How;
        int Documents;
        std::vector<int> PerLine;  // columns when horizontal, rows when vertical
    };
    // The lengths fit a number of lines equal to the whole part of the square root of the count,
    // with the shorter lines first. Ten documents make 3 lines of 10 / 3 = 3, and the one left
    // over goes to the last: 3, 3, 4. Three documents make a single line.
    const Case cases[] = {
        {MDITILE_HORIZONTAL, 1, {1}},    {MDITILE_HORIZONTAL, 3, {3}},    {MDITILE_VERTICAL, 3, {3}},
        {MDITILE_VERTICAL, 4, {2, 2}},   {MDITILE_VERTICAL, 5, {2, 3}},   {MDITILE_HORIZONTAL, 7, {3, 4}},
        {MDITILE_VERTICAL, 10, {3, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("how " + std::to_string(c.How) + ", " + std::to_string(c.Documents) + " documents");
        std::vector<HWND> documents;
        for (int i = 0; i < c.Documents; ++i)
            documents.push_back(Document("D" + std::to_string(i), 10 + i * 5));
        // The last document created is the active and topmost one. Maximising it first makes the
        // tiling restore it before placing it.
        SendMessage(Client, WM_MDIMAXIMIZE, WPARAM(documents.back()), 0);
        EXPECT_TRUE(SendMessage(Client, WM_MDITILE, c.How, 0));
        EXPECT_FALSE(IsZoomed(documents.back())) << "a maximised document is restored to be tiled";
        EXPECT_EQ(Active(), documents.back());

        const TRect area = ClientArea();
        long covered = 0;
        std::map<int, int> lines;  // a line's start across it, and how many documents it holds
        for (HWND document : documents) {
            const TRect place = Place(document);
            EXPECT_TRUE(place.Left >= 0 && place.Top >= 0 && place.Right <= area.Right && place.Bottom <= area.Bottom)
                << "inside the client";
            covered += long(place.Width()) * place.Height();
            // Documents of one column share their left edge and documents of one row their top
            // edge, so counting equal starts gives the length of each line. The map sorts by
            // start, which yields the lines from left to right or from top to bottom.
            ++lines[c.How == MDITILE_HORIZONTAL ? place.Left : place.Top];
        }
        EXPECT_EQ(covered, long(area.Width()) * area.Height()) << "no gap and no overlap";
        std::vector<int> perLine;
        for (const auto& [start, count] : lines)
            perLine.push_back(count);
        EXPECT_EQ(perLine, c.PerLine);
        EXPECT_EQ(Place(documents.back()).TopLeft(), (TPoint{0, 0})) << "the topmost comes first";
        // Leaves the client empty for the next case, and after the last case for the check that
        // tiling without documents returns false.
        for (HWND document : documents)
            DestroyWindow(document);
    }
    EXPECT_FALSE(SendMessage(Client, WM_MDITILE, MDITILE_VERTICAL, 0)) << "nothing to tile";
}

TEST_F(MdiClient, CascadingStepsDownWithTheActiveDocumentInFront)
{
    HWND a = Document("A", 10);
    HWND b = Document("B", 40);
    HWND c = Document("C", 70);
    // Makes the stacking order differ from the order of creation, so the places below show which
    // of the two the cascade follows.
    SendMessage(Client, WM_MDIACTIVATE, WPARAM(b), 0);
    ASSERT_TRUE(SendMessage(Client, WM_MDICASCADE, 0, 0));
    // One step is the height of a caption plus a sizing border, used both across and down, so each
    // caption stays in sight above the document in front of it.
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // Bottom to top: a, c, b; the active b stays on top, at the furthest step.
    EXPECT_EQ(Place(a).TopLeft(), (TPoint{0, 0}));
    EXPECT_EQ(Place(c).TopLeft(), (TPoint{step, step}));
    EXPECT_EQ(Place(b).TopLeft(), (TPoint{2 * step, 2 * step}));
    EXPECT_EQ(GetWindow(Client, GW_CHILD), b);
    EXPECT_EQ(Active(), b);
    EXPECT_EQ(Place(a).Width(), Place(b).Width());
    EXPECT_EQ(Place(a).Height(), Place(b).Height());
    EXPECT_LE(Place(b).Bottom, ClientArea().Bottom) << "the front one fits in the client";

    // A document of a fixed size keeps it; a disabled one stays put when asked.
    SetWindowLong(a, GWL_STYLE, GetWindowLong(a, GWL_STYLE) & ~LONG(WS_THICKFRAME));
    SetWindowPos(a, nullptr, 5, 5, 90, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    EnableWindow(c, FALSE);
    const TRect disabledPlace = Place(c);
    // C is passed over and takes up no step. A is now the lowest of those cascaded and therefore
    // goes to the origin.
    SendMessage(Client, WM_MDICASCADE, MDITILE_SKIPDISABLED, 0);
    EXPECT_EQ(Place(a).Width(), 90);
    EXPECT_EQ(Place(a).Height(), 60);
    EXPECT_EQ(Place(a).TopLeft(), (TPoint{0, 0})) << "the bottom one of those cascaded";
    EXPECT_EQ(Place(c), disabledPlace);
}

TEST_F(MdiClient, MinimisedDocumentsLineUpAlongTheBottom)
{
    HWND a = Document("A", 10);
    HWND b = Document("B", 40);
    HWND c = Document("C", 70);
    const int iconWidth = GetSystemMetrics(SM_CXMINSPACING);
    const int iconHeight = GetSystemMetrics(SM_CYMINSPACING);
    // The top edge of the icons' row, one icon spacing above the client's bottom. Icons fill it
    // from the left, one horizontal spacing apart, in the order they were minimised.
    const int bottomRow = ClientArea().Bottom - iconHeight;
    ShowWindow(a, SW_MINIMIZE);
    ShowWindow(b, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(a));
    EXPECT_EQ(Place(a).TopLeft(), (TPoint{0, bottomRow}));
    EXPECT_EQ(Place(b).TopLeft(), (TPoint{iconWidth, bottomRow})) << "the next free place";

    // Tiling keeps the row of icons free; arranging brings a moved icon back into the row.
    SendMessage(Client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    // C is the only document not minimised, so tiling gives it the full width and the height down
    // to the row of icons.
    EXPECT_EQ(Place(c), (TRect{0, 0, ClientArea().Right, bottomRow}));
    SetWindowPos(a, nullptr, 100, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Restored before the arranging, so that the row holds A alone and the check below shows that
    // arranging leaves an open document open.
    ShowWindow(b, SW_RESTORE);
    SendMessage(Client, WM_MDIICONARRANGE, 0, 0);
    EXPECT_EQ(Place(a).TopLeft(), (TPoint{0, bottomRow}));
    EXPECT_FALSE(IsIconic(b));
}

// A client made with scroll bars shows one while the documents reach beyond it that way, and
// scrolling moves the documents.
TEST_F(MdiClient, ScrollBarsShowWhileDocumentsReachBeyondTheClient)
{
    // The client from SetUp has no scroll bar styles, so it is replaced by one that has them. The
    // global handle must follow, or the frame would go on using a destroyed window.
    DestroyWindow(Client);
    CLIENTCREATESTRUCT create;
    create.idFirstChild = kMdiFirstDocumentCommand;
    Client = CreateWindowEx(WS_EX_CLIENTEDGE, kMdiClientClassName, "",
                            WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0, 0, 640, 440, Frame,
                            nullptr, nullptr, &create);
    ASSERT_NE(Client, nullptr);
    gMdiTestClient = Client;
    // Pumps the queue before looking, so that an update of the bars still waiting there counts
    // too. The style bits then tell which bars are showing.
    const auto bars = [this] {
        test_driver::PumpUntilIdle();
        const DWORD style = DWORD(GetWindowLong(Client, GWL_STYLE));
        return std::string((style & WS_HSCROLL) != 0 ? "H" : "-") + ((style & WS_VSCROLL) != 0 ? "V" : "-");
    };
    EXPECT_EQ(bars(), "--") << "no documents, no bars";
    // Measured while no bar is showing, so this is the largest area the client offers. The cases
    // below place B by it.
    const TRect full = ClientArea();
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);

    HWND a = Document("A", 10);
    HWND b = Document("B", 60);
    struct Case
    {
        const char* What;
        TRect BPlace;  // where B goes, in the client's coordinates
        std::string Bars;
    };
    // B moves through these places in turn while A stays inside. In the case with both bars, B
    // lies below the bottom, which brings the vertical bar. With a bar 16 wide, B's right edge is
    // 8 short of the full width but 8 past the narrowed one, so the horizontal bar follows.
    const Case cases[] = {
        {"inside", {60, 10, 210, 110}, "--"},
        {"past the bottom", {60, full.Bottom - 50, 210, full.Bottom + 50}, "-V"},
        {"past the right edge", {full.Right - 50, 10, full.Right + 100, 110}, "H-"},
        {"above and left of the origin", {-30, -40, 120, 60}, "HV"},
        // The vertical bar takes the room the document needed across.
        {"right up to the edge, with a bar", {full.Right - 150 - barWidth / 2, full.Bottom, full.Right - barWidth / 2,
                                              full.Bottom + 100}, "HV"},
        {"back inside", {60, 10, 210, 110}, "--"},
    };
    for (const Case& c : cases) {
        SetWindowPos(b, nullptr, c.BPlace.Left, c.BPlace.Top, c.BPlace.Width(), c.BPlace.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(bars(), c.Bars) << c.What;
    }

    // Scrolled, the documents move and the thumb shows where the area lies among them.
    SetWindowPos(b, nullptr, 60, 300, 150, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(bars(), "-V");
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(Client, SB_VERT, &info);
    EXPECT_EQ(info.nMin, 0);
    // B spans 300 to 700 and the range includes its last pixel, hence 699. The minimum stays 0
    // because no document reaches above the area.
    EXPECT_EQ(info.nMax, 699);
    EXPECT_EQ(int(info.nPage), full.Bottom);
    EXPECT_EQ(info.nPos, 0);
    SendMessage(Client, WM_VSCROLL, SB_LINEDOWN, 0);
    // One line is 16 pixels.
    EXPECT_EQ(Place(b).Top, 300 - 16);
    EXPECT_EQ(Place(a).Top, 10 - 16) << "every document moves";
    EXPECT_EQ(bars(), "-V");
    SendMessage(Client, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(Place(b).Bottom, full.Bottom) << "the last document's bottom in sight";
    GetScrollInfo(Client, SB_VERT, &info);
    // The range is counted from the area's present top, so scrolling shifts the range and the
    // position reads 0 again. If the area were 400 high, scrolling to the bottom would move
    // everything up 300 in all, putting A and the minimum at 10 - 300 = -290.
    EXPECT_EQ(info.nMin, Place(a).Top) << "the range reaches up to the topmost document";
    EXPECT_EQ(info.nPos, 0);
    // The position is negative and travels as the low 16 bits. With a minimum of -290 it is -190,
    // sent as 65346, and must be read back as signed. The documents then move down 190, which puts
    // A at -100.
    SendMessage(Client, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(info.nMin + 100)), 0);
    EXPECT_EQ(Place(a).Top, -100) << "the thumb 100 pixels below the top";
    SendMessage(Client, WM_VSCROLL, SB_TOP, 0);
    // The top of the range is now A's own top edge, so the 10 pixels that were above A at the
    // start are not scrolled back to.
    EXPECT_EQ(Place(a).Top, 0) << "the topmost document at the top";
    SendMessage(Client, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(Place(a).Top, 0) << "nothing above the top";

    SendMessage(Client, WM_MDIMAXIMIZE, WPARAM(b), 0);
    EXPECT_EQ(bars(), "--") << "a maximised document fills the client";
    EXPECT_EQ(ClientArea(), full);
    // B returns to its normal bounds, which still reach below the client, so the vertical bar
    // comes back with it.
    SendMessage(Client, WM_MDIRESTORE, WPARAM(b), 0);
    EXPECT_EQ(bars(), "-V");
    DestroyWindow(b);
    EXPECT_EQ(bars(), "--") << "the document beyond gone";
}

// Turns a menu into comparable lines: "-" for a separator, the item's text otherwise, with " *"
// added when it is checked. Items are read by position, because a separator has no useful command
// to find it by.
std::vector<std::string> MdiMenuTexts(HMENU menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        const std::string text = (state & MF_SEPARATOR) != 0 ? "-" : GetMenuStringValue(menu, UINT(i), MF_BYPOSITION);
        texts.push_back(text + ((state & MF_CHECKED) != 0 ? " *" : ""));
    }
    return texts;
}

TEST_F(MdiClient, TheWindowMenuListsTheDocumentsAndActivatesTheChosenOne)
{
    const HMENU windowMenu = CreatePopupMenu();
    // An entry of the menu's own, which the client must keep, putting its list behind a separator.
    // The last part of the test shows an empty menu getting no separator.
    AppendMenu(windowMenu, MF_STRING, 1, "Tile");
    SendMessage(Client, WM_MDISETMENU, 0, LPARAM(windowMenu));
    HWND a = Document("A", 10);
    HWND b = Document("B", 40);
    HWND c = Document("C", 70);
    // The menu was set before the documents were made, so the list has to follow each change. It
    // keeps the order of creation, and only the mark shows which document is active.
    EXPECT_EQ(MdiMenuTexts(windowMenu), (std::vector<std::string>{"Tile", "-", "&1 A", "&2 B", "&3 C *"}));
    EXPECT_EQ(GetMenuItemID(windowMenu, 2), kMdiFirstDocumentCommand);

    // Chosen from the menu: the frame's command activates the document.
    SendMessage(Frame, WM_COMMAND, kMdiFirstDocumentCommand + 1, 0);
    EXPECT_EQ(Active(), b);
    EXPECT_EQ(MdiMenuTexts(windowMenu), (std::vector<std::string>{"Tile", "-", "&1 A", "&2 B *", "&3 C"}));
    // Gone, renamed and hidden documents: the numbers close up.
    DestroyWindow(a);
    SetWindowText(c, "C2");
    EXPECT_EQ(MdiMenuTexts(windowMenu), (std::vector<std::string>{"Tile", "-", "&1 B *", "&2 C2"}));
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(MdiMenuTexts(windowMenu), (std::vector<std::string>{"Tile", "-", "&1 C2 *"}));
    // Command 101 chose B while three documents were listed. With C alone in the list it belongs
    // to no entry, so the activation stays where it is.
    SendMessage(Frame, WM_COMMAND, kMdiFirstDocumentCommand + 1, 0);
    EXPECT_EQ(Active(), c) << "a command past the list names no document";

    // Another window menu takes the list over; the first is left as it was before.
    const HMENU other = CreatePopupMenu();
    SendMessage(Client, WM_MDISETMENU, 0, LPARAM(other));
    EXPECT_EQ(MdiMenuTexts(windowMenu), (std::vector<std::string>{"Tile"}));
    EXPECT_EQ(MdiMenuTexts(other), (std::vector<std::string>{"&1 C2 *"}));
    DestroyMenu(windowMenu);
    DestroyMenu(other);
}

TEST_F(MdiClient, TheWindowMenuListsNineDocumentsAndTheActiveOneThenMoreWindows)
{
    const HMENU windowMenu = CreatePopupMenu();
    SendMessage(Client, WM_MDISETMENU, 0, LPARAM(windowMenu));
    std::vector<HWND> documents;
    for (int i = 1; i <= 9; ++i)
        documents.push_back(Document("D" + std::to_string(i), i * 5));
    EXPECT_EQ(MdiMenuTexts(windowMenu).size(), 9u) << "nine documents need no more";
    // With eleven documents only nine have entries. D11 is active and stands in the ninth place,
    // so D9 and D10 can be reached only through the extra entry.
    documents.push_back(Document("D10", 50));
    documents.push_back(Document("D11", 55));
    const std::string more = "&Другие окна..."_cp;
    EXPECT_EQ(MdiMenuTexts(windowMenu), (std::vector<std::string>{"&1 D1", "&2 D2", "&3 D3", "&4 D4", "&5 D5", "&6 D6",
                                                                   "&7 D7", "&8 D8", "&9 D11 *", more}))
        << "the active document past the ninth takes the ninth place";
    EXPECT_EQ(GetMenuItemID(windowMenu, 9), kMdiFirstDocumentCommand + 9);
    // Command 108 has to follow what the menu shows, which is D11. Counting documents by creation
    // alone would activate D9.
    SendMessage(Frame, WM_COMMAND, kMdiFirstDocumentCommand + 8, 0);
    EXPECT_EQ(Active(), documents[10]) << "the ninth entry names the document it shows";
    // An active document among the first nine needs no place lent to it, so the ninth entry goes
    // back to D9.
    SendMessage(Client, WM_MDIACTIVATE, WPARAM(documents[2]), 0);
    EXPECT_EQ(MdiMenuTexts(windowMenu)[8], "&9 D9");
    EXPECT_EQ(MdiMenuTexts(windowMenu)[2], "&3 D3 *");

    // Down to nine again, the entry goes.
    DestroyWindow(documents[10]);
    // Hiding is enough here: D11 is destroyed and D10 only hidden, which leaves nine documents to
    // list.
    ShowWindow(documents[9], SW_HIDE);
    EXPECT_EQ(MdiMenuTexts(windowMenu).back(), "&9 D9");
    DestroyMenu(windowMenu);
}

// The "more windows" dialog: the list of every document, the active one selected, answered the
// ways a user answers a dialog.
TEST_F(MdiClient, TheMoreWindowsDialogActivatesTheDocumentChosen)
{
    const HMENU windowMenu = CreatePopupMenu();
    SendMessage(Client, WM_MDISETMENU, 0, LPARAM(windowMenu));
    std::vector<HWND> documents;
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) {
        names.push_back("D" + std::to_string(i));
        documents.push_back(Document(names.back(), i * 5));
    }
    ShowWindow(documents[11], SW_MINIMIZE);
    // Sets a known start, entry 3 of the list, whatever minimising the last document did to the
    // activation.
    SendMessage(Client, WM_MDIACTIVATE, WPARAM(documents[3]), 0);

    // One way of answering the dialog. Both Select and Active count from 0, so 9 stands for D10.
    struct Case
    {
        const char* How;
        int Select;  // the list entry the user selects, -1 for none
        std::function<void(HWND dialog, HWND list)> Answer;
        int Active;  // the document active afterwards
    };
    const auto button = [](HWND dialog, const char* text) {
        return test_driver::FindWindowByText(text, dialog);
    };
    // The cases build on each other, since the document active after one is the selection the next
    // dialog must open with. Escape, Cancel and the close box first move the selection elsewhere,
    // so an unchanged active document shows that the choice was dropped.
    const Case cases[] = {
        {"Enter", 9, [](HWND, HWND) { PostNativeKey(VK_RETURN, true); PostNativeKey(VK_RETURN, false); }, 9},
        {"Escape", 1, [](HWND, HWND) { PostNativeKey(VK_ESCAPE, true); PostNativeKey(VK_ESCAPE, false); }, 9},
        {"OK", 10, [&](HWND dialog, HWND) { test_driver::Click(button(dialog, "OK")); }, 10},
        {"Cancel", 2,
         [&](HWND dialog, HWND) { test_driver::Click(button(dialog, AnsiString("Отмена"_cp).c_str())); }, 10},
        {"the close box", 2, [](HWND dialog, HWND) { SendMessage(dialog, WM_CLOSE, 0, 0); }, 10},
        {"a double click", -1,
         [](HWND, HWND list) {
             // The click itself picks the entry, so the case selects none beforehand. Asking the
             // list for the rectangle of entry 4 avoids assuming a row height, and the point is a
             // few pixels inside that row.
             RECT item;
             SendMessage(list, LB_GETITEMRECT, 4, LPARAM(&item));
             test_driver::DoubleClick(test_driver::ScreenPointOf(list, {item.Left + 5, item.Top + 3}));
         },
         4},
        {"an icon chosen", 11, [&](HWND dialog, HWND) { test_driver::Click(button(dialog, "OK")); }, 11},
    };
    int active = 3;
    for (const Case& c : cases) {
        std::vector<std::string> listed;
        // These starting values are ones the checks below refuse, so the case fails if the queued
        // action never gets to run.
        LRESULT selected = LB_ERR;
        bool frameEnabled = true;
        // Must be queued before the command is sent, because that call returns only once the
        // dialog has closed. The action runs while the dialog waits for input, and the locals it
        // captures by reference stay alive until then.
        test_driver::QueueIdleAction([&] {
            const HWND dialog = test_driver::FindWindowByClass(kMdiChooserClassName);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(GetWindowTextString(dialog), AnsiString("Выбор окна"_cp));
            const HWND list = test_driver::FindWindowByClass("LISTBOX", dialog);
            ASSERT_NE(list, nullptr);
            for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
                char text[64] = {};
                SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
                listed.push_back(text);
            }
            selected = SendMessage(list, LB_GETCURSEL, 0, 0);
            // Only noted here and checked after the dialog has gone, when the frame must be
            // enabled again.
            frameEnabled = IsWindowEnabled(Frame) != FALSE;
            EXPECT_EQ(GetFocus(), list) << c.How << ": the list has the focus";
            // The loop variable refers to the array element itself, so comparing addresses finds
            // the first case and takes a single picture.
            if (&c == &cases[0]) {
                EXPECT_TRUE(test_driver::Screenshot("mdi_more_windows.png"));
            }
            if (c.Select >= 0)
                SendMessage(list, LB_SETCURSEL, WPARAM(c.Select), 0);
            c.Answer(dialog, list);
        });
        SendMessage(Frame, WM_COMMAND, kMdiFirstDocumentCommand + 9, 0);
        EXPECT_EQ(listed, names) << c.How << ": every document, in the order they came";
        EXPECT_EQ(selected, active) << c.How << ": the active one selected";
        EXPECT_FALSE(frameEnabled) << c.How << ": the frame waits for the dialog";
        EXPECT_EQ(test_driver::FindWindowByClass(kMdiChooserClassName), nullptr) << c.How;
        EXPECT_TRUE(IsWindowEnabled(Frame)) << c.How;
        // Moved on only after the selection was compared, as the dialog just closed had opened
        // with the earlier document.
        active = c.Active;
        EXPECT_EQ(Active(), documents[std::size_t(active)]) << c.How;
    }
    EXPECT_FALSE(IsIconic(documents[11])) << "an icon chosen comes back restored";
    test_driver::ClearIdleActions();
    DestroyMenu(windowMenu);
}

// While the active document is maximised the frame's caption names it; the frame's own caption
// comes back on restoring, also when it was changed meanwhile.
TEST_F(MdiClient, TheFrameCaptionNamesTheMaximisedDocument)
{
    HWND a = Document("A", 10);
    HWND b = Document("B", 40);
    // One change and the frame's caption expected after it. The steps share the same windows and
    // run in order, so each starts from the state the previous one left.
    struct Step
    {
        const char* What;
        std::function<void()> Action;
        std::string Caption;
    };
    // The caption is the frame's own text followed by the document's name in brackets. Renaming
    // the frame while a document is maximised replaces only the first part, and that new text is
    // what restoring brings back. The last step destroys both documents before the caption is
    // read.
    const Step steps[] = {
        {"not maximised", [] {}, "Frame"},
        {"maximised", [&] { SendMessage(Client, WM_MDIMAXIMIZE, WPARAM(b), 0); }, "Frame - [B]"},
        {"another takes over", [&] { SendMessage(Client, WM_MDIACTIVATE, WPARAM(a), 0); }, "Frame - [A]"},
        {"document renamed", [&] { SetWindowText(a, "A2"); }, "Frame - [A2]"},
        {"frame renamed", [&] { SetWindowText(Frame, "Directory"); }, "Directory - [A2]"},
        {"restored", [&] { SendMessage(Client, WM_MDIRESTORE, WPARAM(a), 0); }, "Directory"},
        {"maximised again", [&] { ShowWindow(b, SW_SHOWMAXIMIZED); }, "Directory - [B]"},
        {"the last ones gone", [&] { DestroyWindow(b); DestroyWindow(a); }, "Directory"},
    };
    for (const Step& step : steps) {
        step.Action();
        EXPECT_EQ(GetWindowTextString(Frame), step.Caption) << step.What;
    }
}

} // namespace
