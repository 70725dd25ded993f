#pragma once

#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The clipboard: an in-process store of blocks by format. Data handed to SetClipboardData belongs
// to the clipboard from then on and is freed when replaced or emptied: global blocks
// (platform/rtl/global_memory.h) for every format except CF_BITMAP, whose handle is a bitmap.
// A display backend that shares the clipboard with other programs plugs in a bridge.

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_SYLK = 4;
inline constexpr UINT CF_DIF = 5;
inline constexpr UINT CF_TIFF = 6;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_PALETTE = 9;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_ENHMETAFILE = 14;
inline constexpr UINT CF_HDROP = 15;
inline constexpr UINT CF_LOCALE = 16;
inline constexpr UINT CF_DIBV5 = 17;
inline constexpr UINT CF_PRIVATEFIRST = 0x0200;
inline constexpr UINT CF_PRIVATELAST = 0x02FF;

// Registered formats take numbers from this range.
inline constexpr UINT kFirstRegisteredClipboardFormat = 0xC000;
inline constexpr UINT kLastRegisteredClipboardFormat = 0xFFFF;

inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// METAFILEPICT: what callers put in a CF_METAFILEPICT block. The metafile handle is a placeholder
// (no caller reads it back as a picture).
struct METAFILEPICT
{
    LONG mm = 0;
    LONG xExt = 0;
    LONG yExt = 0;
    HANDLE hMF = nullptr;
};

// Opens for the window (nullptr: for the task). FALSE with ERROR_ACCESS_DENIED while another
// window has it open; opening again from the same window succeeds.
BOOL OpenClipboard(HWND newOwner);
// FALSE with ERROR_CLIPBOARD_NOT_OPEN when not open. After a change, the bridge is told.
BOOL CloseClipboard();
// Needs the clipboard open. Frees every block, sends WM_DESTROYCLIPBOARD to the previous owner,
// and makes the window that opened the clipboard its owner.
BOOL EmptyClipboard();
// Needs the clipboard open; answers data, or nullptr (ERROR_CLIPBOARD_NOT_OPEN, or
// ERROR_INVALID_PARAMETER for format 0 or a handle that is not a live block of the right kind).
// A null data asks for delayed rendering: the owner gets WM_RENDERFORMAT when someone asks.
HANDLE SetClipboardData(UINT format, HANDLE data);
// Needs the clipboard open. CF_UNICODETEXT is made from CF_TEXT and CF_TEXT from CF_UNICODETEXT
// when only the other is present; the made block belongs to the clipboard as well.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The next format after `format` (0 starts) in the order they were set, then the made ones; 0 at
// the end with ERROR_SUCCESS, or with ERROR_CLIPBOARD_NOT_OPEN when the clipboard is not open.
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

// Puts text (CP1251) on the clipboard as CF_TEXT for the window, in place of what was there:
// what a control's copy command does. FALSE when the clipboard cannot be opened.
BOOL SetClipboardText(HWND owner, std::string_view text);

// The same number for the same name, ignoring ASCII case; 0 for an empty name.
UINT RegisterClipboardFormat(const char* name);
UINT RegisterClipboardFormatA(const char* name);
// Copies the registered name (NUL-terminated, cut to maxCount - 1) and answers its length; 0 for
// a standard or unknown format.
int GetClipboardFormatName(UINT format, char* buffer, int maxCount);
int GetClipboardFormatNameA(UINT format, char* buffer, int maxCount);

// The bridge to the desktop's clipboard. ClipboardChanged runs on CloseClipboard after a change,
// with the text as UTF-8 when the clipboard holds text. ReceiveForeignClipboardText replaces the
// content with text another program offered; the clipboard then has no owner window.
class ClipboardBridge
{
public:
    virtual ~ClipboardBridge() = default;
    virtual void ClipboardChanged(const std::optional<std::string>& utf8Text) = 0;
    // Runs just before ClipboardChanged, with the clipboard's bitmap as a PNG file's bytes when it
    // holds one.
    virtual void ClipboardPictureChanged(const std::optional<std::vector<std::uint8_t>>&) {}
};
void SetClipboardBridge(ClipboardBridge* bridge);
void ReceiveForeignClipboardText(const std::string& utf8Text);

// Closes, frees every block and forgets registered formats, for tests and shut-down.
void ResetClipboard();
