/*
 * Logs each help request in a bounded list, then lets the installed hook answer it. The log, last
 * context and hook are globals without a lock.
 */
#include "platform/user/help.h"

#include <utility>

namespace {
// Only the most recent requests are kept, so a long session cannot grow the log without end.
constexpr std::size_t kMaxLoggedRequests = 256;

std::vector<WinHelpRequest> gRequests;
std::uintptr_t gLastContext = 0;
WinHelpHook gHook;
} // namespace

BOOL WinHelp(HWND wnd, const char* helpFile, UINT command, std::uintptr_t data)
{
    WinHelpRequest request;
    request.Window = wnd;
    if (helpFile != nullptr)
        request.HelpFile = helpFile;
    request.Command = command;
    request.Data = data;
    // Kept apart from the log, so it outlasts the request being dropped.
    if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP)
        gLastContext = data;
    if (gRequests.size() == kMaxLoggedRequests)
        gRequests.erase(gRequests.begin());
    gRequests.push_back(request);
    // The request is logged before the hook runs, and the hook gets the local copy, which stays
    // valid if it clears the log.
    return gHook ? gHook(request) : TRUE;
}

BOOL WinHelpA(HWND wnd, const char* helpFile, UINT command, std::uintptr_t data)
{
    return WinHelp(wnd, helpFile, command, data);
}

void SetWinHelpHook(WinHelpHook hook)
{
    gHook = std::move(hook);
}

const std::vector<WinHelpRequest>& WinHelpRequests()
{
    return gRequests;
}

std::uintptr_t LastHelpContext()
{
    return gLastContext;
}

void ResetWinHelpLog()
{
    // The hook stays installed.
    gRequests.clear();
    gLastContext = 0;
}
