// The frame's window menu lists the client's documents: a separator, then "&1 Caption" up to
// "&9 Caption" in the order the documents came, the active one checked; with more documents than
// that, the "more windows" entry follows, whose dialog lists them all. Choosing an entry sends the
// frame WM_COMMAND with the entry's command, which the frame's default procedure turns into the
// document's activation.
#include "platform/user/mdi_client.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/menus.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <string>

namespace mdi_internal
{
std::vector<HWND> VisibleDocumentsInOrder(HWND client)
{
    std::vector<HWND> documents;
    for (HWND document : DocumentsInOrder(client))
        if (IsWindowVisible(document))
            documents.push_back(document);
    return documents;
}

namespace
{
constexpr UINT kMdiMenuMaxListed = 9;

// The entry after the listed documents opens the dialog of them all.
constexpr UINT kMdiMenuMoreWindowsOffset = kMdiMenuMaxListed;

// The documents' entries and the "more windows" entry.
bool IsListCommand(const ClientState& state, UINT id)
{
    return id >= state.IdFirstChild && id - state.IdFirstChild <= kMdiMenuMoreWindowsOffset;
}

// The documents the menu lists, in their numbers' order. An active document past the ninth takes
// the ninth place, so that the checked entry is always in sight.
std::vector<HWND> ListedDocuments(HWND client, HWND active)
{
    std::vector<HWND> listed = VisibleDocumentsInOrder(client);
    if (listed.size() <= kMdiMenuMaxListed)
        return listed;
    const bool activeListed = std::find(listed.begin(), listed.begin() + kMdiMenuMaxListed, active) !=
                              listed.begin() + kMdiMenuMaxListed;
    if (!activeListed && std::find(listed.begin(), listed.end(), active) != listed.end())
        listed[kMdiMenuMaxListed - 1] = active;
    listed.resize(kMdiMenuMaxListed);
    return listed;
}

bool IsSeparatorAt(HMENU menu, int position)
{
    return (GetMenuState(menu, UINT(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}
} // namespace

void ClearWindowMenu(HWND client)
{
    const ClientState* state = StateOf(client);
    if (state == nullptr || state->WindowMenu == nullptr || !IsMenu(state->WindowMenu))
        return;
    const HMENU menu = state->WindowMenu;
    int lowest = -1;
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position)
        if (!IsSeparatorAt(menu, position) && IsListCommand(*state, GetMenuItemID(menu, position))) {
            DeleteMenu(menu, UINT(position), MF_BYPOSITION);
            lowest = position;
        }
    if (lowest > 0 && IsSeparatorAt(menu, lowest - 1))
        DeleteMenu(menu, UINT(lowest - 1), MF_BYPOSITION);
}

void RefreshWindowMenu(HWND client)
{
    ClearWindowMenu(client);
    const ClientState* state = StateOf(client);
    if (state == nullptr || state->IsClosing || state->WindowMenu == nullptr || !IsMenu(state->WindowMenu))
        return;
    const HMENU menu = state->WindowMenu;
    const HWND active = state->Active;
    const UINT first = state->IdFirstChild;
    const std::vector<HWND> listed = ListedDocuments(client, active);
    if (!listed.empty() && GetMenuItemCount(menu) > 0)
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const AnsiString text = "&" + std::to_string(i + 1) + " " +
                                GetWindowTextString(listed[i]);
        AppendMenu(menu, MF_STRING | (listed[i] == active ? MF_CHECKED : MF_UNCHECKED), first + UINT(i),
                   text.c_str());
    }
    if (VisibleDocumentsInOrder(client).size() > kMdiMenuMaxListed)
        AppendMenu(menu, MF_STRING, first + kMdiMenuMoreWindowsOffset, AnsiString(SMdiMoreWindows).c_str());
}

HWND DocumentOfCommand(HWND client, UINT command)
{
    const ClientState* state = StateOf(client);
    if (state == nullptr || state->WindowMenu == nullptr || !IsListCommand(*state, command))
        return nullptr;
    const std::vector<HWND> listed = ListedDocuments(client, state->Active);
    const std::size_t index = command - state->IdFirstChild;
    return index < listed.size() ? listed[index] : nullptr;
}

bool IsMoreWindowsCommand(HWND client, UINT command)
{
    const ClientState* state = StateOf(client);
    return state != nullptr && state->WindowMenu != nullptr && command >= state->IdFirstChild &&
           command - state->IdFirstChild == kMdiMenuMoreWindowsOffset &&
           VisibleDocumentsInOrder(client).size() > kMdiMenuMaxListed;
}

} // namespace mdi_internal
