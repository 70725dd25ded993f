#pragma once

#include "platform/rtl/windows_types.h"

class TCustomForm;
class TdxBarManager;
struct TdxBarMDIChildState;

// The active document as the bars see it, taken from a frame's multiple-document client: after a
// message that may change which child is active or whether it is maximised, the main menu bar's
// child state (TdxBarControl::ActiveMDIChild: the window, maximised, its system menu and the
// commands it lacks) is read from the client, and every bar manager of the frame merges the
// active child's bars by it (CheckActiveMDIChild).
void FollowMDIClientMessage(HWND wnd, UINT message);

// The active document of the application's main form and its state, as the main menu bar and the
// ribbon's MDI buttons show it; an empty state when the main form has no client.
TdxBarMDIChildState ReadMainFormActiveMDIChild();

// The active document of the application's main form (WM_MDIGETACTIVE to its client); nullptr when
// the main form has no client.
HWND GetActiveMDIChildHandle();

// The form a manager's bars belong to, walking from its owner's window up through the parents of
// child windows: with stopAtMDIChild the first document form on the way (not designing), else the
// outermost form reached.
TCustomForm* FindBarOwnerForm(TdxBarManager* manager, bool stopAtMDIChild);
