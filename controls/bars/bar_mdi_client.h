#pragma once

#include "platform/rtl/windows_types.h"

// The active document as the bars see it, taken from a frame's multiple-document client: after a
// message that may change which child is active or whether it is maximised, the main menu bar's
// child state (TdxBarControl::ActiveMDIChild: the window, maximised, its system menu and the
// commands it lacks) is read from the client, and every bar manager of the frame merges the
// active child's bars by it (CheckActiveMDIChild).
void FollowMDIClientMessage(HWND wnd, UINT message);
