/*
 * Runs the whole program against a private virtual X server and drives it with injected pointer
 * and key events. RunOnX11 fills a queue of steps and hands the program a backend that runs one
 * step each time the program would wait for input, so the steps execute inside the program's own
 * message loop and can read its controls directly. The point helpers turn controls into screen
 * positions to click, while the stacking, focus and screenshot helpers ask the server itself
 * through the injecting connection. The titles the backend records tie a window handle to what the
 * server shows.
 */
#include "tests/app_x11/x11_program_test.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_link.h"
#include "controls/editors/combo_box_list_box.h"
#include "controls/editors/combo_box_lookup_data.h"
#include "controls/editors/dropdown_edit.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_view_info.h"
#include "controls/ribbon/bar_edit_item_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_form_caption.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/screen.h"
#include "platform/forms/std_list_box.h"
#include "platform/rtl/clock.h"
#include "platform/gdi/device_context.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"
#include "platform/user/x11_backend.h"
#include "tests/support/forwarding_backend.h"

#include <cairo.h>

#include "tests/support/x11_outside.h"

#include <csignal>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// A virtual X server of the test program's own, on a free display number, never the user's.
class VirtualServer : public ::testing::Environment
{
public:
    // Forks Xvfb, learns its display number through a pipe and publishes it in DISPLAY, which has
    // to happen before a test opens a connection.
    void SetUp() override
    {
        // A crash of the program ends the test program: what the tests printed before it stays.
        setvbuf(stdout, nullptr, _IONBF, 0);
        // With -displayfd the server picks a free display and writes its number, ended by a
        // newline, once it is ready for clients. Reading the number therefore also waits for the
        // start.
        int numberPipe[2];
        ASSERT_EQ(pipe(numberPipe), 0);
        FServer = fork();
        ASSERT_GE(FServer, 0);
        if (FServer == 0) {
            // The write end stays open across the exec, and its descriptor number is passed as
            // text on the command line.
            close(numberPipe[0]);
            const std::string fd = std::to_string(numberPipe[1]);
            // The server goes with the test program, however that ends, and keeps none of its output.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            // -noreset: the server would reset whenever its last client leaves, between tests.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            // Reached only when Xvfb could not be executed. _exit leaves out the exit handlers and
            // stream buffers copied from the parent; the closing pipe then gives the parent an
            // empty number.
            _exit(127);
        }
        // While the parent held this end too, a dead server would not show as end of file and the
        // read would sit out its whole timeout.
        close(numberPipe[1]);
        std::string number;
        pollfd wait{numberPipe[0], POLLIN, 0};
        char c = 0;
        // Waits up to 20 seconds for each byte. "99" and a newline give the number 99 and DISPLAY
        // ":99"; a timeout or end of file leaves what was read so far.
        while (poll(&wait, 1, 20000) > 0 && read(numberPipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(numberPipe[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start (scripts/setup.sh installs it)";
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }

    void TearDown() override
    {
        // FServer is still -1 when the pipe or the fork failed, and kill with -1 would signal
        // every process the user may signal.
        if (FServer > 0) {
            kill(FServer, SIGTERM);
            waitpid(FServer, nullptr, 0);
        }
    }

private:
    pid_t FServer = -1;
};

// Registered during static initialisation, so it is in place before the tests run. GoogleTest owns
// and deletes the object.
[[maybe_unused]] const auto* const gServer = ::testing::AddGlobalTestEnvironment(new VirtualServer);

// How long the program may sit with nothing left to do before the test gives up on it: a modal
// window the steps cannot reach (mapped behind its owner, or never mapped) leaves it waiting.
constexpr DWORD kStallLimitMs = 20000;

// The X11 backend with the test's steps run where the program's loop would wait. A step runs only
// once the server has delivered what earlier steps injected and the program has handled it all.
class SteppedBackend : public ForwardingBackend
{
public:
    // The hands, the steps and the titles are held by reference: they belong to the fixture, must
    // outlive the backend, and steps added during the run are seen here.
    SteppedBackend(std::unique_ptr<DisplayBackend> inner, xtest::Input& hands,
                   std::deque<std::function<void()>>& steps, std::map<HWND, AnsiString>& titles,
                   std::function<void()> stalled)
        : ForwardingBackend(std::move(inner)), FHands(hands), FSteps(steps), FTitles(titles),
          FStalled(std::move(stalled))
    {
    }

    void CreateNativeWindow(HWND wnd, const NativeWindowParams& params) override
    {
        FTitles[wnd] = params.Title;
        ForwardingBackend::CreateNativeWindow(wnd, params);
    }
    void DestroyNativeWindow(HWND wnd) override
    {
        // A handle may be used again for a later window, which must not inherit this title.
        FTitles.erase(wnd);
        ForwardingBackend::DestroyNativeWindow(wnd);
    }
    void SetNativeTitle(HWND wnd, const AnsiString& title) override
    {
        FTitles[wnd] = title;
        ForwardingBackend::SetNativeTitle(wnd, title);
    }

    // A zero timeout is a mere poll and goes straight through. Any other timeout means the program
    // has nothing to do, which is the moment for a step; the call then returns without waiting,
    // and the program's loop goes round again.
    void PumpNativeInput(DWORD timeoutMs) override
    {
        if (timeoutMs == 0) {
            Inner().PumpNativeInput(0);
            return;
        }
        if (FSteps.empty()) {
            WaitWithoutSteps(timeoutMs);
            return;
        }
        // The step stays at the front of the queue and is tried again at the next wait, after the
        // program has handled what is pending.
        if (!IsQuiet())
            return;
        // Taken off the queue before it runs: a step may add further steps or lead back into this
        // function, and must not find itself at the front again.
        std::function<void()> step = std::move(FSteps.front());
        FSteps.pop_front();
        step();
        FLastStepTime = GetTickCount();
    }

private:
    // Nothing has arrived and nothing is waiting, twice in a row around a round trip of our own:
    // what the program's last requests made the server send has come in between.
    bool IsQuiet()
    {
        for (int look = 0; look < 2; ++look) {
            FHands.Sync();
            Inner().PumpNativeInput(0);
            // The high word tells which kinds of message are in the queue now, the low word only
            // those added since the last call. Timers and repaints count as well as input.
            if (HIWORD(GetQueueStatus(QS_ALLINPUT)) != 0)
                return false;
            usleep(2000);
        }
        return true;
    }

    // Timers keep a running program busy; what counts is how long ago the last step ran.
    void WaitWithoutSteps(DWORD timeoutMs)
    {
        // The cap brings an endless wait back at least once a second, so that the stall check
        // below gets its turn.
        Inner().PumpNativeInput(std::min<DWORD>(timeoutMs, 1000));
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - FLastStepTime > kStallLimitMs) {
            FStalled();
            FLastStepTime = GetTickCount();
        }
    }

    xtest::Input& FHands;
    std::deque<std::function<void()>>& FSteps;
    std::map<HWND, AnsiString>& FTitles;
    std::function<void()> FStalled;
    // Counted from construction, so a run that starts with no steps has a stall limit too.
    DWORD FLastStepTime = GetTickCount();
};

TPoint CentreOfRect(const TRect& r)
{
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

} // namespace

void X11ProgramTest::SetUp()
{
    ProgramTest::SetUp();
    FHands = std::make_unique<xtest::Input>();
    ASSERT_TRUE(FHands->IsOpen()) << "no X server with XTest at " << getenv("DISPLAY");
    FHands->InstallRussianGroup();
    // The last pixel of the 1280x1024 screen the server was started with.
    FHands->MoveTo({1279, 1023});  // out of the way of the windows to come
}

void X11ProgramTest::TearDown()
{
    // The screenshot goes through the connection of FHands, so it is taken before the reset.
    // FHands is null when SetUp stopped before creating it.
    if (HasFailure() && FHands)
        std::printf("screen at the end: %s\n", Screenshot("failure").c_str());
    FHands.reset();
    ProgramTest::TearDown();
}

// Returns the program's exit code, or -1 when the display cannot be opened. A test may call it
// several times, one run of the program after another.
int X11ProgramTest::RunOnX11(std::vector<std::function<void()>> steps)
{
    // Replaces whatever an earlier run left unexecuted.
    FSteps.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    std::unique_ptr<DisplayBackend> x11 = CreateX11Backend();
    if (!x11) {
        ADD_FAILURE() << "the program cannot open the display";
        return -1;
    }
    const auto stalled = [this] {
        ADD_FAILURE() << "the program waits with no step left; screen: " << Screenshot("stalled");
        std::fflush(stdout);
        // The program is still inside its waiting loop, so the test cannot simply return; the
        // process ends here. _Exit does not flush streams, hence the flush before it.
        std::_Exit(1);
    };
    return RunProgram(std::make_unique<SteppedBackend>(std::move(x11), *FHands, FSteps, FNativeTitles, stalled));
}

// Puts the choice of region before the given steps and the confirmed exit after them, so the steps
// start with the region already clicked and need not close the program.
void X11ProgramTest::RunOnCity(std::vector<std::function<void()>> steps)
{
    steps.insert(steps.begin(), ClickRegion("nbiNorvel"));
    steps.push_back(ExitWithYes());
    EXPECT_EQ(RunOnX11(std::move(steps)), 0);
}

// The text is kept as a pointer and must live until the run ends, as a literal does. The time
// limit starts when the step first runs, not when it is built.
std::function<void()> X11ProgramTest::WaitUntil(const char* what, std::function<bool()> condition)
{
    return [this, what, condition] { LookUntil(what, condition, GetTickCount()); };
}

// Each look is a step of its own. A loop in here would hold up the program's message loop, and the
// condition might never come true.
void X11ProgramTest::LookUntil(const char* what, const std::function<bool()>& condition, DWORD start)
{
    constexpr DWORD kWaitLimitMs = 10000;
    if (condition())
        return;
    // Checked after the condition, so one met late still passes. The failure does not stop the
    // run: the following steps still execute.
    if (GetTickCount() - start > kWaitLimitMs) {
        ADD_FAILURE() << "waited in vain until " << what;
        return;
    }
    usleep(10000);
    // Asked again once the program has handled what came meanwhile.
    Then([this, what, condition, start] { LookUntil(what, condition, start); });
}

std::function<void()> X11ProgramTest::ClickRegion(const char* itemName)
{
    return [this, itemName] {
        TCustomForm* dialog = form_test_driver::FindForm("fmFISelectDlg");
        ASSERT_NE(dialog, nullptr) << "the region dialog is not shown";
        // At the first start the dialog comes up with no visible main window, and there is no
        // order to compare.
        if (MainWindow() != nullptr && MainWindow()->GetVisible()) {
            EXPECT_GT(StackIndexOf(dialog->GetHandle()), StackIndexOf(MainWindow()->GetHandle()))
                << "the region dialog is above the main window";
        }
        Hands().Click(NavItemPoint(dialog, itemName));
    };
}

// The key press is only injected here. The question appears once the program has handled it, so
// the answer has to be a later step.
std::function<void()> X11ProgramTest::ExitWithYes()
{
    return [this] {
        ASSERT_NE(MainWindow(), nullptr);
        Hands().Key(XK_F4, xtest::kAlt);
        Then(AnswerExitQuestionYes());
    };
}

std::function<void()> X11ProgramTest::AnswerExitQuestionYes()
{
    return [this] {
        TControl* yes = form_test_driver::FindControl("MessageDialog.Yes");
        ASSERT_NE(yes, nullptr) << "the exit question is not shown";
        // Compares places in the server's own stacking, where a higher index is nearer the user. A
        // question the server does not show gives -1 and fails the check too.
        const int question = StackIndexOf(GetParentForm(yes)->GetHandle());
        const int owner = StackIndexOf(MainWindow()->GetHandle());
        EXPECT_GT(question, owner) << "the exit question is mapped above the main window";
        Hands().Click(CentreOf(yes));
    };
}

// Converts to UTF-8 so that the result can be compared with the titles read from the server; an
// unknown handle gives an empty string.
std::string X11ProgramTest::NativeTitle(HWND wnd) const
{
    auto it = FNativeTitles.find(wnd);
    return it == FNativeTitles.end() ? std::string() : Cp1251ToUtf8(it->second);
}

// Of several modal forms the last in the screen's list wins; nullptr when none is modal.
TCustomForm* X11ProgramTest::InnermostModalForm()
{
    TCustomForm* modal = nullptr;
    for (int i = 0; i < Screen()->FormCount(); ++i)
        if (TCustomForm* form = Screen()->Forms(i); form->FormState().Contains(fsModal))
            modal = form;
    return modal;
}

TPoint X11ProgramTest::CentreOf(TControl* control)
{
    return form_test_driver::ScreenPointOf(control);
}

TPoint X11ProgramTest::PointOf(TControl* control, const TPoint& client)
{
    return form_test_driver::ScreenPointOf(control, client);
}

namespace
{
// The shown link of a bar item of root, with the window of the bar it is on; nullptr when none.
TdxBarItemLink* ShownLink(const char* itemName, TComponent* root, HWND& barWindow, bool mustExist = true)
{
    // barWindow is written only when a link is found. With mustExist false a missing link is a
    // plain answer and not a test failure, which HasShownLink relies on.
    if (TdxBarItemLink* link = ribbon_test_driver::ShownLink(root, itemName)) {
        barWindow = link->GetBarControl()->GetHandle();
        return link;
    }
    if (mustExist)
        ADD_FAILURE() << "no shown link of " << itemName;
    return nullptr;
}
} // namespace

bool X11ProgramTest::HasShownLink(const char* itemName, TComponent* root)
{
    HWND bar = nullptr;
    return ShownLink(itemName, root, bar, false) != nullptr;
}

// A null root means the main window. A missing link records a failure and gives the point 0, 0.
TPoint X11ProgramTest::ItemPoint(const char* itemName, TComponent* root)
{
    HWND bar = nullptr;
    TdxBarItemLink* link = ShownLink(itemName, root ? root : MainWindow(), bar);
    return link ? test_driver::ScreenPointOf(bar, CentreOfRect(link->GetItemRect())) : TPoint{};
}

TPoint X11ProgramTest::ItemArrowPoint(const char* itemName, int fromRight, TComponent* root)
{
    HWND bar = nullptr;
    TdxBarItemLink* link = ShownLink(itemName, root ? root : MainWindow(), bar);
    if (link == nullptr)
        return {};
    const TRect r = link->GetItemRect();
    constexpr int kEditButtonWidth = 17;
    // Aims 7 pixels inside the right edge, then one button width further left for each button
    // skipped. With the right edge at 200, fromRight 0 gives 193 and fromRight 1 gives 176.
    const int x = r.Right - 7 - fromRight * kEditButtonWidth;
    return test_driver::ScreenPointOf(bar, {x, (r.Top + r.Bottom) / 2});
}

TPoint X11ProgramTest::ApplicationButtonPoint()
{
    auto* ribbon = Find<TdxRibbon>("Ribbon");
    return test_driver::ScreenPointOf(ribbon->GetHandle(),
                                      CentreOfRect(ribbon->GetViewInfo()->GetApplicationButtonBounds()));
}

TPoint X11ProgramTest::CaptionButtonPoint(int button, TComponent* form)
{
    auto* ribbon = dynamic_cast<TdxRibbon*>((form ? form : MainWindow())->FindComponent("Ribbon"));
    auto* caption = dynamic_cast<TdxRibbonFormCaptionHelper*>(ribbon->GetFormCaptionHelper());
    if (caption == nullptr) {
        ADD_FAILURE() << "the ribbon draws no caption";
        return {};
    }
    // The caption is drawn by the ribbon, so its button rectangles are in the client coordinates
    // of the ribbon's window.
    return test_driver::ScreenPointOf(ribbon->GetHandle(), CentreOfRect(caption->GetButtonRect(button)));
}

TPoint X11ProgramTest::CaptionPoint()
{
    // Left of the caption buttons, on the caption's height.
    const TPoint minimize = CaptionButtonPoint(kCaptionButtonMinimize);
    return {minimize.X - 200, minimize.Y};
}

TPoint X11ProgramTest::TabPoint(const AnsiString& caption)
{
    auto* ribbon = Find<TdxRibbon>("Ribbon");
    TdxRibbonTabsViewInfo* tabs = ribbon->GetViewInfo()->GetTabsViewInfo();
    for (int i = 0; i < tabs->Count(); ++i) {
        TdxRibbonTabViewInfo* tab = tabs->Items(i);
        // A tab of zero width has no place on the screen to click, so it counts as not shown.
        if (tab->GetTab()->GetCaption() == caption && tab->GetBounds().Width() > 0)
            return test_driver::ScreenPointOf(ribbon->GetHandle(), CentreOfRect(tab->GetBounds()));
    }
    ADD_FAILURE() << "no shown tab " << Cp1251ToUtf8(caption);
    return {};
}

// Looks through the navigation bars among the form's own components and takes the first link whose
// item has this name; the name is the component's, not the caption on screen.
TPoint X11ProgramTest::NavItemPoint(TComponent* form, const char* itemName)
{
    for (Integer c = 0; c < form->ComponentCount(); ++c) {
        auto* bar = dynamic_cast<TdxCustomNavBar*>(form->Components(c));
        if (bar == nullptr)
            continue;
        TdxNavBarViewInfo* view = bar->ViewInfo();
        for (Integer g = 0; g < view->GroupCount(); ++g) {
            TdxNavBarGroupViewInfo* group = view->Groups(g);
            for (Integer l = 0; l < group->LinkCount(); ++l) {
                TdxNavBarLinkViewInfo* link = group->Links(l);
                // A link answers on its picture and its caption, not on the empty rest of its row:
                // the user clicks the name.
                if (link->Item() != nullptr && link->Item()->Name() == itemName)
                    return test_driver::ScreenPointOf(bar->GetHandle(), CentreOfRect(link->CaptionRect()));
            }
        }
    }
    ADD_FAILURE() << "no shown navigation item " << itemName;
    return {};
}

// One item can have links on several bars, each with its own editor; the list of the one dropped
// down now is returned. With none dropped it gives nullptr and adds no failure itself, so it can
// be polled.
TCustomListBox* X11ProgramTest::DroppedList(const char* itemName)
{
    auto* item = Find<TdxBarItem>(itemName);
    for (Integer i = 0; item != nullptr && i < item->GetLinkCount(); ++i) {
        TdxBarItemLink* link = item->GetLink(i);
        auto* control = link ? dynamic_cast<TcxBarEditItemControl*>(link->GetControl()) : nullptr;
        auto* editor = control ? dynamic_cast<TcxCustomDropDownEdit*>(control->GetEditor()) : nullptr;
        if (editor == nullptr || !editor->GetDroppedDown())
            continue;
        if (auto* lookup = dynamic_cast<TcxComboBoxLookupData*>(editor->GetLookupData()))
            return lookup->GetComboListBox();
    }
    return nullptr;
}

TPoint X11ProgramTest::ListItemPoint(TCustomListBox* list, Integer index)
{
    // The part of the row the list shows: a row wider than the list runs on under its edge.
    TRect shown;
    // For a row from 0 to 300 in a list 120 wide the centre is 60; the centre of the whole row,
    // 150, would lie outside the list.
    IntersectRect(shown, list->ItemRect(index), list->GetClientRect());
    return PointOf(list, CentreOfRect(shown));
}

std::vector<HWND> X11ProgramTest::OpenWindows()
{
    std::vector<HWND> shown;
    // The callback is a plain function pointer and cannot capture, so the vector travels through
    // the LPARAM.
    EnumWindows(
        [](HWND wnd, LPARAM list) -> BOOL {
            // Hints come and go with the pointer's rests; they are not windows the user opened.
            if (IsWindowVisible(wnd) && GetClassNameString(wnd).find("Hint") == AnsiString::npos)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// XQueryTree lists the root's children from the bottom of the stack to the top, and that order is
// kept: a later entry lies above an earlier one. Windows that are not viewable are left out.
std::vector<ServerWindow> X11ProgramTest::Stacking()
{
    Display* display = Hands().Connection();
    std::vector<ServerWindow> shown;
    XWindow rootBack = 0;
    XWindow parent = 0;
    XWindow* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &rootBack, &parent, &children, &count))
        return shown;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        shown.push_back({children[i], ReadWindowProperty(display, children[i], netName),
                         Bounds(attributes.x, attributes.y, attributes.width, attributes.height)});
    }
    if (children)
        XFree(children);
    return shown;
}

// With equal titles the lowest window is returned, with no match an empty ServerWindow.
ServerWindow X11ProgramTest::WindowTitled(const std::string& utf8Title)
{
    for (const ServerWindow& window : Stacking())
        if (window.Title == utf8Title)
            return window;
    return {};
}

// The title is the only link used between a handle and a server window, so the window has to have
// a title of its own for the index to be meaningful. Gives -1 when no viewable window matches.
int X11ProgramTest::StackIndexOf(HWND wnd)
{
    const std::string utf8Title = NativeTitle(wnd);
    const std::vector<ServerWindow> shown = Stacking();
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].Title == utf8Title)
            return int(i);
    return -1;
}

unsigned long X11ProgramTest::FocusWindow()
{
    XWindow focus = 0;
    int revert = 0;
    XGetInputFocus(Hands().Connection(), &focus, &revert);
    // PointerRoot means the focus follows the pointer and belongs to no particular window; it is
    // reported as 0, like no focus at all.
    return focus == PointerRoot ? 0 : focus;
}

// Saves the whole root window as a PNG and returns its path, or a note in place of the path when
// the image cannot be read. A second shot of the same name overwrites the first.
std::string X11ProgramTest::Screenshot(const std::string& name)
{
    Display* display = Hands().Connection();
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(width), unsigned(height), AllPlanes,
                              ZPixmap);
    if (!image)
        return "(no screenshot)";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The stride is in bytes, so it is added before the cast to 32-bit pixels. The mask clears the
    // top byte, which this format leaves unused.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(pixels + y * stride)[x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    // Cairo has to be told that the pixels were written directly, behind its drawing calls, before
    // it uses the surface again.
    cairo_surface_mark_dirty(surface);
    XDestroyImage(image);
    const std::string path = TempRoot + name + ".png";
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return path;
}
