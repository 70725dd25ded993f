/*
 * Gives the Win32 windowing numbers as typed inline constants, so every source file that includes
 * them shares one definition and none of them is a macro. Three kinds of value sit side by side:
 * bit flags to be ORed and masked, plain selectors to be compared with ==, and handle values that
 * stand in for a window. Composite masks and aliases are built from names declared above them, so
 * a base constant has to stay ahead of whatever uses it. The integer types follow the parameter or
 * field that carries each value, such as DWORD for styles, UINT for flags and WPARAM for message
 * arguments.
 */
#pragma once

#include "platform/rtl/windows_types.h"

// Window, extended-window and class styles, SetWindowPos flags and the other placement and
// redraw constants. Callers compare and combine these numbers directly (for example a docked bar
// is created with 0x46000000), so the values are fixed.

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The top bit of the DWORD. Copied into a signed 32-bit style value it makes that value negative,
// so test it with a mask and not with a > 0 comparison.
inline constexpr DWORD WS_POPUP = 0x80000000;
// The docked bar's 0x46000000 breaks down as WS_CHILD 0x40000000, WS_CLIPSIBLINGS 0x04000000 and
// WS_CLIPCHILDREN 0x02000000.
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, equal to WS_BORDER | WS_DLGFRAME. A nonzero result from style & WS_CAPTION does not
// prove a caption: a window with only WS_BORDER yields 0x00800000. Compare the masked result with
// WS_CAPTION itself.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// This bit and the next reuse the values of WS_GROUP and WS_TABSTOP. The number alone cannot tell
// them apart; the kind of window decides, with dialog controls using the group and tab-stop
// reading and framed windows the box reading.
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Zero, so it adds nothing to an OR and a mask test against it is never true. An overlapped window
// is recognised by having neither WS_POPUP nor WS_CHILD.
inline constexpr DWORD WS_TILED = WS_OVERLAPPED;
inline constexpr DWORD WS_ICONIC = WS_MINIMIZE;
inline constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
// Works out to 0x00CF0000. The low two bits of that F come from the minimize and maximize boxes,
// so they would read as WS_GROUP and WS_TABSTOP on a control.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_TILEDWINDOW = WS_OVERLAPPEDWINDOW;
// Equals 0x80880000. It holds WS_BORDER but not WS_DLGFRAME, so the full WS_CAPTION test fails for
// it.
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
inline constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended window styles.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_MDICHILD = 0x00000040;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD WS_EX_RIGHT = 0x00001000;
// The zero-valued names here (left, left-to-right reading, right scroll bar) mean the opposite bit
// is absent. Clear WS_EX_RIGHT to get this one; ORing it in changes nothing.
inline constexpr DWORD WS_EX_LEFT = 0x00000000;
inline constexpr DWORD WS_EX_RTLREADING = 0x00002000;
inline constexpr DWORD WS_EX_LTRREADING = 0x00000000;
inline constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
inline constexpr DWORD WS_EX_RIGHTSCROLLBAR = 0x00000000;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000;  // a top-level window shows its layered alpha
inline constexpr DWORD WS_EX_NOINHERITLAYOUT = 0x00100000;
inline constexpr DWORD WS_EX_LAYOUTRTL = 0x00400000;
inline constexpr DWORD WS_EX_COMPOSITED = 0x02000000;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
inline constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
// Equals 0x00000188. Being several bits, it needs a compare against the whole mask, since a plain
// topmost window already shares 0x00000008 with it.
inline constexpr DWORD WS_EX_PALETTEWINDOW = WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_CLASSDC = 0x0040;
inline constexpr UINT CS_PARENTDC = 0x0080;
inline constexpr UINT CS_NOCLOSE = 0x0200;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
inline constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;
inline constexpr UINT CS_DROPSHADOW = 0x00020000;  // accepted; no shadow is drawn

// SetWindowPos flags. SWP_NOCLIENTSIZE and SWP_NOCLIENTMOVE appear only in the WINDOWPOS of
// WM_WINDOWPOSCHANGED, where callers test them.
inline constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO... flags switch work off, so a flags value of 0 asks for a move, a resize and a
// reorder together. To refresh only the frame, combine SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER and
// SWP_FRAMECHANGED, which gives 0x0027.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
inline constexpr UINT SWP_NOSENDCHANGING = 0x0400;
inline constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
inline constexpr UINT SWP_NOCLIENTMOVE = 0x1000;
inline constexpr UINT SWP_DEFERERASE = 0x2000;
inline constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;
inline constexpr UINT SWP_STATECHANGED = 0x8000;

// Insert-after values of SetWindowPos. They are not table ids: the window table never hands out
// 0, 1 or the top of the address range.
inline HWND const HWND_TOP = nullptr;
// These are const and not constexpr because reinterpret_cast is not allowed in a constant
// expression. They therefore cannot serve as case labels; compare them with ==.
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(std::uintptr_t(1));
// Built from ~uintptr_t(0) so that it fills the whole pointer width. It equals -1 cast to a handle
// on both 32-bit and 64-bit builds, and the next two are -2 and -3.
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(~std::uintptr_t(0));
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(~std::uintptr_t(0) - 1);
// Used as the parent when creating a message-only window, not as a place in the z-order.
inline HWND const HWND_MESSAGE = reinterpret_cast<HWND>(~std::uintptr_t(0) - 2);
// The same null as HWND_TOP, so only the argument it is passed in tells the two apart.
inline HWND const HWND_DESKTOP = nullptr;
// Exactly 0xFFFF and not sign-extended, so it stays distinct from HWND_TOPMOST. It is a message
// destination, not an insert-after value.
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(std::uintptr_t(0xFFFF));

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0;
// Relations are selectors, not bits: GW_HWNDPREV is 3, which is also GW_HWNDLAST | GW_HWNDNEXT, so
// they must not be combined or masked.
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT GW_ENABLEDPOPUP = 6;

// GetWindowLong slots. Nonnegative indices address the class's extra window bytes.
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_HINSTANCE = -6;
inline constexpr int GWL_HWNDPARENT = -8;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
// One away from GWL_EXSTYLE, which shows that these negatives are slot names and not byte offsets;
// four-byte fields at -20 and -21 would overlap.
inline constexpr int GWL_USERDATA = -21;
// The GWLP_ names carry the same indices as the GWL_ ones, so a switch over slots must list only
// one of each pair or the case labels collide.
inline constexpr int GWLP_WNDPROC = GWL_WNDPROC;
inline constexpr int GWLP_HINSTANCE = GWL_HINSTANCE;
inline constexpr int GWLP_HWNDPARENT = GWL_HWNDPARENT;
inline constexpr int GWLP_ID = GWL_ID;
inline constexpr int GWLP_USERDATA = GWL_USERDATA;

// GetClassLong slots.
inline constexpr int GCL_MENUNAME = -8;
// Class slots reuse numbers from the window slots: -12 is GCL_HCURSOR here but GWL_ID above, and
// -20 is GCL_CBCLSEXTRA but GWL_EXSTYLE. The compiler accepts either name in either call, since
// both are plain int.
inline constexpr int GCL_HBRBACKGROUND = -10;
inline constexpr int GCL_HCURSOR = -12;
inline constexpr int GCL_HICON = -14;
inline constexpr int GCL_HMODULE = -16;
inline constexpr int GCL_CBWNDEXTRA = -18;
inline constexpr int GCL_CBCLSEXTRA = -20;
inline constexpr int GCL_WNDPROC = -24;
inline constexpr int GCL_STYLE = -26;
inline constexpr int GCW_ATOM = -32;
inline constexpr int GCL_HICONSM = -34;
inline constexpr int GCLP_HBRBACKGROUND = GCL_HBRBACKGROUND;
inline constexpr int GCLP_HCURSOR = GCL_HCURSOR;
inline constexpr int GCLP_HICON = GCL_HICON;
inline constexpr int GCLP_WNDPROC = GCL_WNDPROC;
inline constexpr int GCLP_HICONSM = GCL_HICONSM;

// RedrawWindow flags.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
// The cancelling flags from here to RDW_NOERASE are the first three shifted left by three bits, so
// 0x0001 pairs with 0x0008, 0x0002 with 0x0010 and 0x0004 with 0x0020. Having neither bit of a
// pair set is a third case, distinct from the cancelling one.
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT RDW_NOFRAME = 0x0800;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;
// Kinds are exclusive values to compare with ==. Masking misleads, since SIZE_MAXSHOW (3) contains
// the bits of both SIZE_MINIMIZED and SIZE_MAXIMIZED.
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
inline constexpr WPARAM SIZE_MAXSHOW = 3;
inline constexpr WPARAM SIZE_MAXHIDE = 4;

// ScrollWindowEx flags.
inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
// The SW_ prefix is shared with the ShowWindow commands, whose small numbers overlap these, so the
// two sets must not be mixed.
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;
inline constexpr UINT SW_SMOOTHSCROLL = 0x0010;

// GetDCEx flags.
inline constexpr DWORD DCX_WINDOW = 0x00000001;
inline constexpr DWORD DCX_CACHE = 0x00000002;
inline constexpr DWORD DCX_NORESETATTRS = 0x00000004;
inline constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
inline constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
inline constexpr DWORD DCX_PARENTCLIP = 0x00000020;
inline constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
// This and DCX_EXCLUDERGN say how the region passed to GetDCEx is applied: one keeps only the area
// inside it, the other removes that area.
inline constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
inline constexpr DWORD DCX_EXCLUDEUPDATE = 0x00000100;
inline constexpr DWORD DCX_INTERSECTUPDATE = 0x00000200;
inline constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;
inline constexpr DWORD DCX_VALIDATE = 0x00200000;

// Window placement.
inline constexpr UINT WPF_SETMINPOSITION = 0x0001;
inline constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;
inline constexpr UINT WPF_ASYNCWINDOWPLACEMENT = 0x0004;

// ChildWindowFromPointEx skip flags.
inline constexpr UINT CWP_ALL = 0x0000;
// Skip flags add up, so 0x0003 passes over hidden and disabled children alike. CWP_ALL is zero and
// means that nothing is skipped, so it cannot be detected with a mask.
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
inline constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

// CreateWindowEx position and size that let the window manager choose.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
