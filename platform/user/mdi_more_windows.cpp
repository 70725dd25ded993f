// The dialog behind the window menu's "more windows" entry: every visible document of the client
// in a list, the active one selected, and OK and Cancel. It runs modally over the frame: the frame
// is disabled meanwhile; Enter, OK or a double click takes the selected document, Escape, Cancel or
// the close box cancels.
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/button_control.h"
#include "platform/user/list_box_control.h"
#include "platform/user/mdi_client.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <string_view>
#include <vector>

namespace mdi_internal
{
namespace
{
constexpr int kChooserListId = 100;
constexpr int kChooserOkId = 1;      // the ids a dialog's OK and Cancel buttons have
constexpr int kChooserCancelId = 2;

// The dialog's client area and its controls, in pixels.
constexpr int kChooserWidth = 300;
constexpr int kChooserHeight = 230;
constexpr int kChooserMargin = 8;
constexpr int kChooserButtonWidth = 75;
constexpr int kChooserButtonHeight = 25;

// What a running dialog knows; its window holds a pointer to it (GWLP_USERDATA).
struct ChooserRun
{
    std::vector<HWND> Documents;
    HWND List = nullptr;
    WNDPROC ListProc = nullptr;  // the list's own procedure, beneath the dialog's keys
    HWND Chosen = nullptr;
    bool IsDone = false;
};

ChooserRun* RunOf(HWND dialog)
{
    return reinterpret_cast<ChooserRun*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
}

void EndChooser(HWND dialog, bool accept)
{
    ChooserRun* run = RunOf(dialog);
    if (run == nullptr)
        return;
    if (accept) {
        const LRESULT index = SendMessage(run->List, LB_GETCURSEL, 0, 0);
        if (index != LB_ERR && std::size_t(index) < run->Documents.size())
            run->Chosen = run->Documents[std::size_t(index)];
    }
    run->IsDone = true;
}

} // namespace
} // namespace mdi_internal

LRESULT MdiChooserWindowProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace mdi_internal;
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kChooserOkId || (LOWORD(wParam) == kChooserListId && HIWORD(wParam) == LBN_DBLCLK))
            EndChooser(dialog, /*accept=*/true);
        else if (LOWORD(wParam) == kChooserCancelId)
            EndChooser(dialog, /*accept=*/false);
        return 0;
    case WM_CLOSE:
        EndChooser(dialog, /*accept=*/false);
        return 0;
    case WM_ERASEBKGND: {
        RECT area;
        GetClientRect(dialog, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    default:
        return DefWindowProc(dialog, msg, wParam, lParam);
    }
}

namespace mdi_internal
{
namespace
{
// Enter and Escape in the list end the dialog, as a dialog's keys do.
LRESULT ChooserListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND dialog = GetParent(list);
    if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        EndChooser(dialog, /*accept=*/wParam == VK_RETURN);
        return 0;
    }
    const ChooserRun* run = RunOf(dialog);
    return CallWindowProc(run != nullptr ? run->ListProc : &DefWindowProc, list, msg, wParam, lParam);
}

// The dialog's window, centred on the frame, with its list and buttons.
HWND CreateChooser(HWND frame, ChooserRun& run, HWND active)
{
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPCHILDREN;
    constexpr DWORD exStyle = WS_EX_DLGMODALFRAME;
    RECT bounds{0, 0, kChooserWidth, kChooserHeight};
    AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
    RECT frameBounds;
    GetWindowRect(frame, &frameBounds);
    const int width = bounds.Right - bounds.Left;
    const int height = bounds.Bottom - bounds.Top;
    const int left = (frameBounds.Left + frameBounds.Right - width) / 2;
    const int top = (frameBounds.Top + frameBounds.Bottom - height) / 2;
    const AnsiString caption(SMdiChooserCaption);
    const HWND dialog = CreateWindowEx(exStyle, kMdiChooserClassName, caption.c_str(), style, left, top, width,
                                       height, frame, nullptr, nullptr, nullptr);
    if (dialog == nullptr)
        return nullptr;
    SetWindowLongPtr(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&run));

    const int buttonTop = kChooserHeight - kChooserMargin - kChooserButtonHeight;
    run.List = CreateWindowEx(WS_EX_CLIENTEDGE, kListBoxClassName, "",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS |
                                  LBS_NOINTEGRALHEIGHT,
                              kChooserMargin, kChooserMargin, kChooserWidth - 2 * kChooserMargin,
                              buttonTop - 2 * kChooserMargin, dialog, reinterpret_cast<HMENU>(kChooserListId),
                              nullptr, nullptr);
    const struct
    {
        int Id;
        std::string_view Text;
        DWORD Kind;
        int Right;
    } buttons[] = {
        {kChooserOkId, SMdiChooserOk, BS_DEFPUSHBUTTON, kChooserWidth - 2 * kChooserMargin - kChooserButtonWidth},
        {kChooserCancelId, SMdiChooserCancel, BS_PUSHBUTTON, kChooserWidth - kChooserMargin},
    };
    for (const auto& button : buttons)
        CreateWindowEx(0, kButtonClassName, AnsiString(button.Text).c_str(),
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | button.Kind, button.Right - kChooserButtonWidth, buttonTop,
                       kChooserButtonWidth, kChooserButtonHeight, dialog, reinterpret_cast<HMENU>(button.Id),
                       nullptr, nullptr);

    run.ListProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(run.List, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChooserListProc)));
    for (std::size_t i = 0; i < run.Documents.size(); ++i) {
        const AnsiString text = GetWindowTextString(run.Documents[i]);
        SendMessage(run.List, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (run.Documents[i] == active)
            SendMessage(run.List, LB_SETCURSEL, i, 0);
    }
    return dialog;
}

// Runs the dialog's messages until it ends; a WM_QUIT met meanwhile ends it and is posted again
// for the loop outside. The end is checked after every wait too: what ended the dialog may have
// been handled by a loop of its own meanwhile.
void RunChooserLoop(HWND dialog, ChooserRun& run)
{
    while (!run.IsDone && IsWindow(dialog)) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
} // namespace

HWND ChooseDocumentFromList(HWND client)
{
    const HWND frame = GetParent(client);
    const ClientState* state = StateOf(client);
    if (frame == nullptr || state == nullptr)
        return nullptr;
    ChooserRun run;
    run.Documents = VisibleDocumentsInOrder(client);
    const HWND dialog = CreateChooser(frame, run, state->Active);
    if (dialog == nullptr)
        return nullptr;
    const bool frameWasDisabled = EnableWindow(frame, FALSE) != FALSE;
    ShowWindow(dialog, SW_SHOW);
    SetFocus(run.List);
    RunChooserLoop(dialog, run);
    if (!frameWasDisabled)
        EnableWindow(frame, TRUE);
    // The frame takes the activation back before the dialog goes, so that no other window gets it.
    SetActiveWindow(frame);
    DestroyWindow(dialog);
    // The list named what was there when it opened; a document gone meanwhile is not brought back.
    return run.Chosen != nullptr && IsChildOf(client, run.Chosen) ? run.Chosen : nullptr;
}

} // namespace mdi_internal
