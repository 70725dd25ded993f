#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

#include <string_view>

// The multiple-document client: the "MDICLIENT" window a frame holds over its client area, whose
// child windows (WS_CHILD, WS_EX_MDICHILD) are its documents. Exactly one child is active; it is
// on top of its siblings, shows the active caption and has the focus while the frame is active.
// A maximised child fills the client, and the child activated after it is maximised in its turn.
//
// The client answers WM_MDIACTIVATE (wParam: the child), WM_MDIGETACTIVE (lParam: nullptr or a
// BOOL set to whether the active child is maximised), WM_MDIMAXIMIZE and WM_MDIRESTORE (wParam:
// the child), WM_MDINEXT (wParam: the child to start from, nullptr for the active one; lParam
// non-zero goes backwards), WM_MDIDESTROY (wParam: the child), WM_MDITILE (wParam: MDITILE_*
// flags), WM_MDICASCADE (wParam: MDITILE_SKIPDISABLED or 0), WM_MDIICONARRANGE, WM_MDISETMENU
// (wParam: a new frame menu or nullptr, lParam: a new window menu or nullptr; answers the old frame
// menu) and WM_MDIREFRESHMENU (answers the frame menu). Each activation change sends WM_NCACTIVATE
// and then WM_MDIACTIVATE (wParam: the child losing, lParam: the child gaining) to the child that
// loses and then to the one that gains.
//
// The window menu lists the visible children after a separator, "&1 Caption" to "&9 Caption" in
// the order they came, with the commands idFirstChild onwards (the active child checked); the
// frame's default procedure activates the child whose command it receives. An active child past the
// ninth takes the ninth place; with more than nine children the "more windows" entry follows
// (idFirstChild + 9), and the frame's default procedure answers it with a dialog listing them all.
// While the active child is maximised the frame's caption names it: "Frame - [Child]".
//
// A client made with WS_HSCROLL or WS_VSCROLL shows a scroll bar while its children reach beyond its
// area that way (none while a child is maximised); scrolling moves the children.

inline constexpr const char* kMdiClientClassName = "MDICLIENT";
// The window class of the "more windows" dialog.
inline constexpr const char* kMdiChooserClassName = "MDIChooseWindow";

inline constexpr std::string_view SMdiMoreWindows = "&Другие окна..."_cpv;
inline constexpr std::string_view SMdiChooserCaption = "Выбор окна"_cpv;
inline constexpr std::string_view SMdiChooserOk = "OK";
inline constexpr std::string_view SMdiChooserCancel = "Отмена"_cpv;

// WM_MDITILE: side by side (vertical, the default) or one above another (horizontal); WM_MDITILE
// and WM_MDICASCADE may leave disabled children where they are.
inline constexpr UINT MDITILE_VERTICAL = 0x0000;
inline constexpr UINT MDITILE_HORIZONTAL = 0x0001;
inline constexpr UINT MDITILE_SKIPDISABLED = 0x0002;

// The client works its scroll bars out again: posted to itself when a document moves or changes,
// answered by the client's procedure (a subclass may follow it up).
inline constexpr UINT WM_MDICALCCHILDSCROLL = 0x003F;

// The creation parameter of a client (CreateWindowEx's lpParam): the frame's window menu (nullptr
// for none) and the command of its first child's entry.
struct CLIENTCREATESTRUCT
{
    HANDLE hWindowMenu = nullptr;
    UINT idFirstChild = 0;
};

// A child's default procedure: activation by click, focus or showing goes to the client, the
// system commands maximise, restore and next go through it, and a destroyed or hidden active child
// hands the activation to the next child.
LRESULT DefMDIChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A frame's default procedure: the focus goes on to the active child, a window menu's child entry
// activates the child, and a new caption is kept while the frame's caption names a maximised child.
LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam);

// The client's procedure, registered as "MDICLIENT" with the other standard classes, and the "more
// windows" dialog's.
LRESULT MdiClientWindowProc(HWND client, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT MdiChooserWindowProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
