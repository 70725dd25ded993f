#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <functional>
#include <vector>

// Help requests. There is no help viewer: WinHelp records each request (the context id
// especially, which is what callers choose), and a hook installed by a test or by the program can
// answer it instead.

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_SETINDEX = 0x0005;
inline constexpr UINT HELP_SETCONTENTS = 0x0005;
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
inline constexpr UINT HELP_FORCEFILE = 0x0009;
inline constexpr UINT HELP_CONTEXTMENU = 0x000A;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT HELP_WM_HELP = 0x000C;
inline constexpr UINT HELP_SETPOPUP_POS = 0x000D;
inline constexpr UINT HELP_KEY = 0x0101;
inline constexpr UINT HELP_COMMAND = 0x0102;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

struct WinHelpRequest
{
    HWND Window = nullptr;
    AnsiString HelpFile;
    UINT Command = 0;
    std::uintptr_t Data = 0; // the context id for HELP_CONTEXT and HELP_CONTEXTPOPUP
};

// Records the request and answers the hook's answer, or TRUE without a hook.
BOOL WinHelp(HWND wnd, const char* helpFile, UINT command, std::uintptr_t data);
BOOL WinHelpA(HWND wnd, const char* helpFile, UINT command, std::uintptr_t data);

using WinHelpHook = std::function<BOOL(const WinHelpRequest&)>;
void SetWinHelpHook(WinHelpHook hook);

const std::vector<WinHelpRequest>& WinHelpRequests();
// The context id of the latest HELP_CONTEXT or HELP_CONTEXTPOPUP request; 0 when none.
std::uintptr_t LastHelpContext();
void ResetWinHelpLog();
