#pragma once

// Shared between the multiple-document client's own files only.

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

#include <vector>

namespace mdi_internal
{

struct ClientState
{
    HWND Active = nullptr;
    bool IsClosing = false;         // the client is being destroyed: its children go without handing on
    HWND Leaving = nullptr;         // a document being destroyed, no longer counted
    HMENU WindowMenu = nullptr;     // the frame's menu that lists the documents, nullptr for none
    UINT IdFirstChild = 0;          // the command of the window menu's first document
    std::vector<HWND> Documents;    // every document in the order the client first saw it
    bool ShowsDocumentTitle = false;  // the frame's caption names a maximised document
    AnsiString FrameTitle;          // the frame's own caption while it names a document
    bool CanScroll = false;         // made with WS_HSCROLL or WS_VSCROLL: shows bars as documents need
    bool IsScrolling = false;       // the documents or the bars are being moved: no recalculation
    bool IsScrollPending = false;   // a WM_MDICALCCHILDSCROLL is in the queue
};

ClientState* StateOf(HWND client);
bool IsChildOf(HWND client, HWND child);
// The client's visible documents, topmost first.
std::vector<HWND> VisibleChildrenOf(HWND client);
// The documents in the order the client first saw them (oldest first), the gone ones dropped.
const std::vector<HWND>& DocumentsInOrder(HWND client);
// The visible ones among them.
std::vector<HWND> VisibleDocumentsInOrder(HWND client);

// The frame shows what changed: the window menu's list and the caption of a maximised document.
void RefreshWindowMenu(HWND client);
// Takes the list of documents out of the current window menu (before the menu is replaced).
void ClearWindowMenu(HWND client);
void RefreshFrameTitle(HWND client);
inline void DocumentsChanged(HWND client)
{
    RefreshWindowMenu(client);
    RefreshFrameTitle(client);
}

// The window menu's document with this command, nullptr when the command names none.
HWND DocumentOfCommand(HWND client, UINT command);
// The window menu's "more windows" entry, listed after the ninth document.
bool IsMoreWindowsCommand(HWND client, UINT command);
// The dialog listing every visible document, the active one selected: answers the one chosen, or
// nullptr when the user cancels.
HWND ChooseDocumentFromList(HWND client);
// The frame's caption set through its default procedure: kept as its own when a document's name
// follows it. False when the client does not name a document now.
bool SetFrameTitle(HWND client, const char* text);

// Arranging (WM_MDITILE, WM_MDICASCADE, WM_MDIICONARRANGE); true when a document was moved.
bool TileChildren(HWND client, UINT how);
bool CascadeChildren(HWND client, UINT how);
bool ArrangeIcons(HWND client);
// A document just minimised takes the first free place in the row of icons.
void PlaceIcon(HWND client, HWND child);

// The client's scroll bars: worked out now, or once the queue gets there (many changes, one
// recalculation); a scroll request (WM_HSCROLL, WM_VSCROLL) moves the documents.
void RecalculateScrollBars(HWND client);
void PostScrollRecalculation(HWND client);
void ScrollDocuments(HWND client, int bar, WORD request, int thumb);

} // namespace mdi_internal
