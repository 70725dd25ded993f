/*
 * Gives the forms library its message vocabulary: numbers for messages that controls send each
 * other, numbers for notifications handed back to the child that caused them, and typed records
 * for reading a message's two parameters. A record is laid over a TMessage in place, so a handler
 * reads the packed halves by name and its write to Result reaches whoever sent the message. This
 * works only while the records agree with TMessage byte for byte, which the compile-time checks at
 * the end test for the records they list. MessageAs makes the same reinterpretation by hand when
 * the message arrives as a plain TMessage.
 */
#pragma once

#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"

#include <cstddef>

// Forward declarations are enough because the records hold only pointers to these types. Including
// control.h here instead would be circular, since it includes this header for its handler
// signatures.
class TControl;
class TWinControl;
struct THintInfo;
struct TDragRec;
struct NMHDR;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

// Control messages. Their numbers are stored and compared by callers, so they keep the class
// library's values: CM_BASE plus the message's index.
inline constexpr UINT CM_BASE = 0xB000;
// Add new messages at unused indices and never renumber. CM_HITTEST, index 10, is 0xB00A, and the
// highest index here, 76, gives 0xB04C, well below CN_BASE, so the two ranges do not meet.
inline constexpr UINT CM_ACTIVATE = CM_BASE + 0;
inline constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
inline constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
inline constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
inline constexpr UINT CM_CANCELMODE = CM_BASE + 4;
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
inline constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
inline constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
inline constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
inline constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
inline constexpr UINT CM_HITTEST = CM_BASE + 10;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
inline constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
inline constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
inline constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
inline constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
inline constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
inline constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
inline constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
inline constexpr UINT CM_ENTER = CM_BASE + 26;
inline constexpr UINT CM_EXIT = CM_BASE + 27;
inline constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
inline constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
inline constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
inline constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
inline constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
inline constexpr UINT CM_RELEASE = CM_BASE + 33;
inline constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
inline constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
inline constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
inline constexpr UINT CM_WININICHANGE = CM_BASE + 37;
inline constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
inline constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
inline constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
inline constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
inline constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
inline constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
inline constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
inline constexpr UINT CM_GETDATALINK = CM_BASE + 45;
inline constexpr UINT CM_CHILDKEY = CM_BASE + 46;
inline constexpr UINT CM_DRAG = CM_BASE + 47;
inline constexpr UINT CM_HINTSHOW = CM_BASE + 48;
inline constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
inline constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
inline constexpr UINT CM_RECREATEWND = CM_BASE + 51;
inline constexpr UINT CM_INVALIDATE = CM_BASE + 52;
inline constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
inline constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
inline constexpr UINT CM_CHANGED = CM_BASE + 55;
inline constexpr UINT CM_DOCKCLIENT = CM_BASE + 56;
inline constexpr UINT CM_UNDOCKCLIENT = CM_BASE + 57;
inline constexpr UINT CM_FLOAT = CM_BASE + 58;
inline constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
inline constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
inline constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
inline constexpr UINT CM_ALLCHILDRENFLIPPED = CM_BASE + 62;
inline constexpr UINT CM_ACTIONUPDATE = CM_BASE + 63;
inline constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 64;
inline constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 65;
inline constexpr UINT CM_DOCKNOTIFICATION = CM_BASE + 66;
inline constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
inline constexpr UINT CM_ISSHORTCUT = CM_BASE + 68;
// Index 69 is skipped, so this is 0xB046 and not 0xB045. Closing the gap would shift the values
// after it.
inline constexpr UINT CM_INVALIDATEDOCKHOST = CM_BASE + 70;
inline constexpr UINT CM_SETACTIVECONTROL = CM_BASE + 71;
inline constexpr UINT CM_POPUPHWNDDESTROY = CM_BASE + 72;
inline constexpr UINT CM_CREATEPOPUP = CM_BASE + 73;
inline constexpr UINT CM_DESTROYHANDLE = CM_BASE + 74;
inline constexpr UINT CM_MOUSEACTIVATE = CM_BASE + 75;
inline constexpr UINT CM_CONTROLLISTCHANGING = CM_BASE + 76;

// Notifications reflected back to the child window that sent them: CN_BASE plus the WM_ number.
inline constexpr UINT CN_BASE = 0xBC00;
// Adding the base keeps a reflected notification apart from the original: WM_COMMAND is 0x0111, so
// CN_COMMAND is 0xBD11, and subtracting CN_BASE gives the WM_ number back. System messages lie
// below WM_USER (0x0400), so the sums end at 0xBFFF at the latest, just under 0xC000, where
// RegisterWindowMessage numbers begin.
inline constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
inline constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
inline constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
inline constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
inline constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
inline constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
inline constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
inline constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
inline constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
inline constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
inline constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
inline constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
inline constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
inline constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
inline constexpr UINT CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
inline constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
inline constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
inline constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
inline constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
inline constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
inline constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
inline constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
inline constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

// Message records. Each one is a view of a TMessage: the same size, the number first, the
// parameters' halves where the window manager packs them (little-endian: the low word first) and
// Result last. Handlers in message tables take the view they need; Dispatch passes the TMessage.

struct TWMNoParams
{
    UINT Msg = 0;
    // The parameters are eight bytes wide, which fixes the layout the other records follow: Msg at
    // offset 0, four bytes of alignment, the first parameter at 8, the second at 16 and Result at
    // 24, 32 bytes in all.
    WPARAM Unused0 = 0;
    LPARAM Unused1 = 0;
    LRESULT Result = 0;
};
using TWMCancelMode = TWMNoParams;
using TWMGetDlgCode = TWMNoParams;
using TWMDestroy = TWMNoParams;
using TWMNCDestroy = TWMNoParams;
using TCMEnter = TWMNoParams;
using TCMExit = TWMNoParams;
using TCMGotFocus = TWMNoParams;
using TCMLostFocus = TWMNoParams;

struct TWMSize
{
    UINT Msg = 0;
    WPARAM SizeType = 0;
    // Sizes are unsigned halves, so a width of 40000 reads as 40000; the positions in TWMMove are
    // signed because a window can lie left of or above its origin.
    Word Width = 0;
    Word Height = 0;
    Byte Pad0[4] = {};
    LRESULT Result = 0;
};

struct TWMMove
{
    UINT Msg = 0;
    WPARAM Unused = 0;
    SmallInt XPos = 0;
    SmallInt YPos = 0;
    Byte Pad0[4] = {};
    LRESULT Result = 0;
};

// Mouse messages; the point is in the client coordinates of the window that receives it.
struct TWMMouse
{
    UINT Msg = 0;
    WPARAM Keys = 0;
    // Signed, because a captured mouse can be reported outside the client area: a second parameter
    // of 0x0014FFFB gives XPos -5 and YPos 20, where an unsigned half would give 65531.
    SmallInt XPos = 0;
    SmallInt YPos = 0;
    // Covers the upper half of the second parameter. As a named, zeroed member it gives that half
    // a defined value when a record is built here and then read as a TMessage; plain compiler
    // padding would leave it indeterminate.
    Byte Pad0[4] = {};
    LRESULT Result = 0;

    TPoint Pos() const { return {XPos, YPos}; }
};
using TWMLButtonDown = TWMMouse;
using TWMLButtonUp = TWMMouse;
using TWMLButtonDblClk = TWMMouse;
using TWMRButtonDown = TWMMouse;
using TWMRButtonUp = TWMMouse;
using TWMRButtonDblClk = TWMMouse;
using TWMMButtonDown = TWMMouse;
using TWMMButtonUp = TWMMouse;
using TWMMButtonDblClk = TWMMouse;
using TWMMouseMove = TWMMouse;
using TCMDesignHitTest = TWMMouse;

// WM_MOUSEWHEEL: the point is in screen coordinates.
struct TWMMouseWheel
{
    UINT Msg = 0;
    // A Word needs only two-byte alignment, so without this filler Keys would land at offset 4,
    // beside the number, and not at 8 where the first parameter starts. Records whose first
    // parameter is a WPARAM or a pointer are aligned by the compiler and need no filler.
    Byte MsgFiller[4] = {};  // the message number takes the first half of the first word
    Word Keys = 0;
    // The high half of the first parameter, signed for direction: 0xFF880000 reads as -120, one
    // notch towards the user.
    SmallInt WheelDelta = 0;
    Byte Pad0[4] = {};
    SmallInt XPos = 0;
    SmallInt YPos = 0;
    Byte Pad1[4] = {};
    LRESULT Result = 0;

    TPoint Pos() const { return {XPos, YPos}; }
};

// CM_MOUSEWHEEL: the shift state as the bits of TShiftState, the point in screen coordinates.
struct TCMMouseWheel
{
    UINT Msg = 0;
    Byte MsgFiller[4] = {};  // the message number takes the first half of the first word
    Byte ShiftStateBits = 0;
    // Keeps WheelDelta at the third and fourth bytes of the first parameter, the place it has in
    // TWMMouseWheel, although the shift state takes one byte and not two.
    Byte Unused = 0;
    SmallInt WheelDelta = 0;
    Byte Pad0[4] = {};
    SmallInt XPos = 0;
    SmallInt YPos = 0;
    Byte Pad1[4] = {};
    LRESULT Result = 0;

    TPoint Pos() const { return {XPos, YPos}; }
};

struct TWMKey
{
    UINT Msg = 0;
    Byte MsgFiller[4] = {};  // the message number takes the first half of the first word
    Word CharCode = 0;
    Word Unused = 0;
    Byte Pad0[4] = {};
    // Only the low 32 bits of the second parameter; the repeat count is in its low word and the
    // flag for a key that was already down is bit 30. Pad1 fills the rest.
    Longint KeyData = 0;
    Byte Pad1[4] = {};
    LRESULT Result = 0;
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMChar = TWMKey;
using TWMSysKeyDown = TWMKey;
using TWMSysKeyUp = TWMKey;
using TWMSysChar = TWMKey;
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMWantSpecialKey = TWMKey;

struct TWMPaint
{
    UINT Msg = 0;
    HDC DC = nullptr;
    LPARAM Unused = 0;
    LRESULT Result = 0;
};

struct TWMEraseBkgnd
{
    UINT Msg = 0;
    HDC DC = nullptr;
    LPARAM Unused = 0;
    LRESULT Result = 0;
};

// WM_PRINT and WM_PRINTCLIENT: the DC to paint into and the PRF_ flags.
struct TWMPrint
{
    UINT Msg = 0;
    HDC DC = nullptr;
    LPARAM Flags = 0;
    LRESULT Result = 0;
};
using TWMPrintClient = TWMPrint;

struct TWMSetFocus
{
    UINT Msg = 0;
    // The other window in the change: the one losing the focus for WM_SETFOCUS, the one gaining it
    // for WM_KILLFOCUS. It can be null.
    HWND FocusedWnd = nullptr;
    LPARAM Unused = 0;
    LRESULT Result = 0;
};
using TWMKillFocus = TWMSetFocus;

struct TWMNCHitTest
{
    UINT Msg = 0;
    WPARAM Unused = 0;
    SmallInt XPos = 0;
    SmallInt YPos = 0;
    Byte Pad0[4] = {};
    LRESULT Result = 0;

    TPoint Pos() const { return {XPos, YPos}; }
};
using TCMHitTest = TWMNCHitTest;

struct TWMSetCursor
{
    UINT Msg = 0;
    HWND CursorWnd = nullptr;
    // Signed because some hit-test codes are negative, such as HTTRANSPARENT, which is -1.
    SmallInt HitTest = 0;
    Word MouseMsg = 0;
    Byte Pad0[4] = {};
    LRESULT Result = 0;
};

struct TWMCommand
{
    UINT Msg = 0;
    Byte MsgFiller[4] = {};  // the message number takes the first half of the first word
    Word ItemID = 0;
    Word NotifyCode = 0;
    Byte Pad0[4] = {};
    // Null when the command comes from a menu or an accelerator, so test it before looking up a
    // control.
    HWND Ctl = nullptr;
    LRESULT Result = 0;
};

struct TWMNotify
{
    UINT Msg = 0;
    WPARAM IDCtrl = 0;
    NMHDR* NMHdr = nullptr;
    LRESULT Result = 0;
};

struct TWMScroll
{
    UINT Msg = 0;
    Byte MsgFiller[4] = {};  // the message number takes the first half of the first word
    SmallInt ScrollCode = 0;
    // Holds a position only for the thumb codes, and just 16 bits of it: a position of 40000
    // arrives as -25536. Ask the scroll bar itself when its range goes beyond 32767.
    SmallInt Pos = 0;
    Byte Pad0[4] = {};
    HWND ScrollBar = nullptr;
    LRESULT Result = 0;
};
using TWMHScroll = TWMScroll;
using TWMVScroll = TWMScroll;

struct TWMDrawItem
{
    UINT Msg = 0;
    WPARAM Ctl = 0;
    DRAWITEMSTRUCT* DrawItemStruct = nullptr;
    LRESULT Result = 0;
};

struct TWMMeasureItem
{
    UINT Msg = 0;
    WPARAM IDCtl = 0;
    MEASUREITEMSTRUCT* MeasureItemStruct = nullptr;
    LRESULT Result = 0;
};

struct TWMCtlColor
{
    UINT Msg = 0;
    HDC ChildDC = nullptr;
    HWND ChildWnd = nullptr;
    // A handler answers with the brush handle for the background, cast to LRESULT.
    LRESULT Result = 0;
};

// WM_CONTEXTMENU: screen coordinates, or -1, -1 when the menu was asked for from the keyboard.
struct TWMContextMenu
{
    UINT Msg = 0;
    HWND hWnd = nullptr;
    SmallInt XPos = 0;
    SmallInt YPos = 0;
    Byte Pad0[4] = {};
    LRESULT Result = 0;

    // The signed halves make the keyboard case come out as -1, -1 and not 65535, 65535. Test for
    // it before converting the point to client coordinates.
    TPoint Pos() const { return {XPos, YPos}; }
};

struct TWMWindowPosMsg
{
    UINT Msg = 0;
    WPARAM Unused = 0;
    // For WM_WINDOWPOSCHANGING the structure may be edited, and the window manager uses the edited
    // values; for WM_WINDOWPOSCHANGED it only reports what has happened.
    WINDOWPOS* WindowPos = nullptr;
    LRESULT Result = 0;
};
using TWMWindowPosChanged = TWMWindowPosMsg;
using TWMWindowPosChanging = TWMWindowPosMsg;

struct TWMCreate
{
    UINT Msg = 0;
    WPARAM Unused = 0;
    CREATESTRUCT* CreateStruct = nullptr;
    LRESULT Result = 0;
};
using TWMNCCreate = TWMCreate;

struct TWMSetText
{
    UINT Msg = 0;
    WPARAM Unused = 0;
    const char* Text = nullptr;
    LRESULT Result = 0;
};

struct TWMNCCalcSize
{
    UINT Msg = 0;
    WPARAM CalcValidRects = 0;
    // Points to a full NCCALCSIZE_PARAMS only when CalcValidRects is nonzero. When it is zero the
    // pointer is to a single TRect-sized rectangle, so only the first rectangle may be touched.
    NCCALCSIZE_PARAMS* CalcSize_Params = nullptr;
    LRESULT Result = 0;
};

struct TWMNCPaint
{
    UINT Msg = 0;
    // May hold the value 1, meaning the whole frame, which is not a region handle and must not be
    // passed to region functions.
    HRGN RGN = nullptr;
    LPARAM Unused = 0;
    LRESULT Result = 0;
};

struct TWMActivate
{
    UINT Msg = 0;
    Byte MsgFiller[4] = {};  // the message number takes the first half of the first word
    Word Active = 0;
    Word Minimized = 0;
    Byte Pad0[4] = {};
    HWND ActiveWindow = nullptr;
    LRESULT Result = 0;
};

struct TWMMouseActivate
{
    UINT Msg = 0;
    HWND TopLevel = nullptr;
    SmallInt HitTestCode = 0;
    Word MouseMsg = 0;
    Byte Pad0[4] = {};
    LRESULT Result = 0;
};

struct TWMShowWindow
{
    UINT Msg = 0;
    WPARAM Show = 0;
    LPARAM Status = 0;
    LRESULT Result = 0;
};

struct TWMSysCommand
{
    UINT Msg = 0;
    // The window manager uses the low four bits for itself, so mask before comparing: 0xF012 &
    // 0xFFF0 is 0xF010, SC_MOVE.
    WPARAM CmdType = 0;
    SmallInt XPos = 0;
    SmallInt YPos = 0;
    Byte Pad0[4] = {};
    LRESULT Result = 0;
};

struct TWMTimer
{
    UINT Msg = 0;
    WPARAM TimerID = 0;
    LPARAM TimerProc = 0;
    LRESULT Result = 0;
};

// CM_MOUSEENTER and CM_MOUSELEAVE carry the control the pointer entered or left.
struct TCMMouseEnterLeave
{
    UINT Msg = 0;
    WPARAM Unused = 0;
    TControl* Control = nullptr;
    LRESULT Result = 0;
};

struct TCMHintShow
{
    UINT Msg = 0;
    WPARAM Reserved = 0;
    THintInfo* HintInfo = nullptr;
    LRESULT Result = 0;  // nonzero: do not show the hint
};

struct TCMFocusChanged
{
    UINT Msg = 0;
    WPARAM Unused = 0;
    TWinControl* Sender = nullptr;
    LRESULT Result = 0;
};

struct TCMControlChange
{
    UINT Msg = 0;
    // The control travels in the first parameter here, while the focus, cancel and mouse
    // enter/leave records carry theirs in the second. A sender that swaps them hands the handler a
    // flag as a pointer.
    TControl* Control = nullptr;
    LPARAM Inserting = 0;
    LRESULT Result = 0;
};
using TCMControlListChange = TCMControlChange;

struct TCMChildKey
{
    UINT Msg = 0;
    // The full parameter, unlike the 16-bit CharCode of TWMKey.
    WPARAM CharCode = 0;
    TWinControl* Sender = nullptr;
    LRESULT Result = 0;
};

struct TCMCancelMode
{
    UINT Msg = 0;
    WPARAM Unused = 0;
    TControl* Sender = nullptr;
    LRESULT Result = 0;
};

enum TDragMessage
{
    // Values run from 0 to 5 in this order and travel as plain numbers in TCMDrag.DragMessage.
    dmDragEnter,
    dmDragLeave,
    dmDragMove,
    dmDragDrop,
    dmDragCancel,
    dmFindTarget
};

struct TCMDrag
{
    UINT Msg = 0;
    // Kept as a WPARAM because an enum is normally narrower and would cover only part of the
    // parameter; cast it to compare or switch.
    WPARAM DragMessage = 0;  // a TDragMessage
    TDragRec* DragRec = nullptr;
    LRESULT Result = 0;
};


// A message record can be passed where a TMessage is expected and the other way round.
template <typename T>
constexpr bool IsMessageView = sizeof(T) == sizeof(TMessage) && offsetof(T, Result) == offsetof(TMessage, Result);
// Compares only the total size and the place of Result, so a misplaced parameter can slip through.
// TWMKey without its MsgFiller would still be 32 bytes with Result at 24, yet CharCode would sit
// at offset 4.
static_assert(IsMessageView<TWMNoParams> && IsMessageView<TWMSize> && IsMessageView<TWMMouse> &&
              IsMessageView<TWMMouseWheel> && IsMessageView<TCMMouseWheel> && IsMessageView<TWMKey> &&
              IsMessageView<TWMPaint> && IsMessageView<TWMSetCursor> && IsMessageView<TWMCommand> &&
              IsMessageView<TWMScroll> && IsMessageView<TWMContextMenu> && IsMessageView<TWMActivate> &&
              IsMessageView<TCMDrag> && IsMessageView<TWMMouseActivate>);

// Catches that case by pinning the packed fields to the start of WParam or LParam. A new record
// with halves needs a line here as well as in the check above.
static_assert(offsetof(TWMKey, CharCode) == offsetof(TMessage, WParam) &&
              offsetof(TWMKey, KeyData) == offsetof(TMessage, LParam) &&
              offsetof(TWMMouseWheel, Keys) == offsetof(TMessage, WParam) &&
              offsetof(TWMMouseWheel, XPos) == offsetof(TMessage, LParam) &&
              offsetof(TCMMouseWheel, ShiftStateBits) == offsetof(TMessage, WParam) &&
              offsetof(TWMCommand, ItemID) == offsetof(TMessage, WParam) &&
              offsetof(TWMCommand, Ctl) == offsetof(TMessage, LParam) &&
              offsetof(TWMScroll, ScrollCode) == offsetof(TMessage, WParam) &&
              offsetof(TWMActivate, Active) == offsetof(TMessage, WParam) &&
              offsetof(TWMMouse, XPos) == offsetof(TMessage, LParam) &&
              offsetof(TWMSize, Width) == offsetof(TMessage, LParam));

// The view of a message record as another record type.
template <typename T>
T& MessageAs(TMessage& message)
{
    // Nothing is copied and Msg is not examined: the caller must choose the record that fits the
    // number, and the reference is good only as long as the message itself.
    return *reinterpret_cast<T*>(&message);
}
