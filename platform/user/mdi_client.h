#pragma once

#include "platform/rtl/windows_types.h"

// The multiple-document client: the "MDICLIENT" window a frame holds over its client area, whose
// child windows (WS_CHILD, WS_EX_MDICHILD) are its documents. Exactly one child is active; it is
// on top of its siblings, shows the active caption and has the focus while the frame is active.
// A maximised child fills the client, and the child activated after it is maximised in its turn.
//
// The client answers WM_MDIACTIVATE (wParam: the child), WM_MDIGETACTIVE (lParam: nullptr or a
// BOOL set to whether the active child is maximised), WM_MDIMAXIMIZE and WM_MDIRESTORE (wParam:
// the child), WM_MDINEXT (wParam: the child to start from, nullptr for the active one; lParam
// non-zero goes backwards), WM_MDIDESTROY (wParam: the child) and WM_MDIREFRESHMENU and
// WM_MDISETMENU (the frame keeps the menu it has: both answer nullptr). Each activation change
// sends WM_NCACTIVATE and then WM_MDIACTIVATE (wParam: the child losing, lParam: the child
// gaining) to the child that loses and then to the one that gains.

inline constexpr const char* kMdiClientClassName = "MDICLIENT";

// The creation parameter of a client (CreateWindowEx's lpParam); the window menu is not used.
struct CLIENTCREATESTRUCT
{
    HANDLE hWindowMenu = nullptr;
    UINT idFirstChild = 0;
};

// A child's default procedure: activation by click, focus or showing goes to the client, the
// system commands maximise, restore and next go through it, and a destroyed or hidden active child
// hands the activation to the next child.
LRESULT DefMDIChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A frame's default procedure: the focus goes on to the active child.
LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam);

// The client's procedure, registered as "MDICLIENT" with the other standard classes.
LRESULT MdiClientWindowProc(HWND client, UINT msg, WPARAM wParam, LPARAM lParam);
