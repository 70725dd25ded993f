#pragma once

// The program under X11, driven as a user drives it: it runs in this process on a virtual X
// server the test program starts for itself, and every click, wheel step and key is injected
// through the XTest extension, so that it travels through the server (its focus, stacking and
// grabs) and the backend's translation. Steps run one after another whenever the program's loop,
// or a modal loop inside it, has handled all that arrived and would wait. Tests read the program's
// state directly and the server's (stacking, mapped windows, titles, the focus) for what the user
// sees.
#include "tests/app/program_test_support.h"
#include "tests/support/xtest_input.h"

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TComponent;
class TControl;
class TCustomListBox;
class TdxNavBarItem;

// A top-level window as the X server shows it.
struct ServerWindow
{
    unsigned long Id = 0;   // the X window
    std::string Title;      // _NET_WM_NAME, UTF-8
    TRect Bounds{};         // screen coordinates
};

class X11ProgramTest : public ProgramTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program on the X server with these steps; answers its exit code.
    int RunOnX11(std::vector<std::function<void()>> steps);
    // The same, after the region dialog's pick of the sample city and ending with the exit
    // question answered Yes by its button.
    void RunOnCity(std::vector<std::function<void()>> steps);

    xtest::Input& Hands() { return *FHands; }
    // Runs this step next, before the steps queued after the current one.
    void Then(std::function<void()> step) { FSteps.push_front(std::move(step)); }
    // A step that lets the program run (its timers included) until the condition holds, and
    // fails the test when it does not within a few seconds.
    std::function<void()> WaitUntil(const char* what, std::function<bool()> condition);

    // Steps that act as a user.
    std::function<void()> ClickRegion(const char* itemName);
    std::function<void()> ExitWithYes();
    // A step that finds the exit question, checks it above the main window and clicks Yes.
    std::function<void()> AnswerExitQuestionYes();

    // Where the user sees things, in screen coordinates.
    static TPoint CentreOf(TControl* control);
    static TPoint PointOf(TControl* control, const TPoint& client);
    // The centre of the shown link of a bar item of the main window (or of root).
    static TPoint ItemPoint(const char* itemName, TComponent* root = nullptr);
    static bool HasShownLink(const char* itemName, TComponent* root);
    // The drop-down arrow at the right end of a bar edit item's shown link; with fromRight 1 the
    // button to the left of the last one (the ellipsis beside an "X").
    static TPoint ItemArrowPoint(const char* itemName, int fromRight = 0, TComponent* root = nullptr);
    static TPoint ApplicationButtonPoint();
    // The centre of one of the buttons the ribbon draws in a form's caption (the main window's
    // when no form is given).
    static TPoint CaptionButtonPoint(int button, TComponent* form = nullptr);
    // A point of the main window's caption away from its buttons.
    static TPoint CaptionPoint();
    static TPoint TabPoint(const AnsiString& caption);
    static TPoint NavItemPoint(TComponent* form, const char* itemName);
    // The list a bar edit item of the main window has dropped down, nullptr while none is shown.
    static TCustomListBox* DroppedList(const char* itemName);
    static TPoint ListItemPoint(TCustomListBox* list, Integer index);

    // The program's shown top-level windows, hints left out.
    static std::vector<HWND> OpenWindows();
    // What the X server shows: the viewable top-level windows, bottom to top.
    std::vector<ServerWindow> Stacking();
    // The viewable top-level window with this title (UTF-8), or none (Id 0).
    ServerWindow WindowTitled(const std::string& utf8Title);
    // The position of the program's top-level window in Stacking(), by the title it gave the
    // server; -1 when it is not shown.
    int StackIndexOf(HWND wnd);
    // The title the program gave a top-level window's native window, UTF-8.
    std::string NativeTitle(HWND wnd) const;
    // The top-level X window that holds the keyboard focus, 0 for none.
    unsigned long FocusWindow();
    // Writes the screen as a PNG file under the test's temporary folder; answers its path.
    std::string Screenshot(const std::string& name);

    static TfmMain* MainWindow() { return Window(); }
    // The modal form shown last, nullptr when none.
    static TCustomForm* InnermostModalForm();

private:
    void LookUntil(const char* what, const std::function<bool()>& condition, DWORD start);

    std::unique_ptr<xtest::Input> FHands;
    std::deque<std::function<void()>> FSteps;
    std::map<HWND, AnsiString> FNativeTitles;
};
