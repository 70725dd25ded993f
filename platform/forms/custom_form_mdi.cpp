// A frame form's arranging calls and its window menu, all carried out by its MDI client.
#include "platform/forms/custom_form.h"

#include "platform/forms/menus.h"
#include "platform/user/mdi_client.h"
#include "platform/user/menus.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <vector>

namespace
{
// The window-manager sub-menu that shows item's entries on the menu bar, nullptr when the item is
// hidden, has no entries or is not on that bar.
HMENU ShownSubMenuOf(HMENU bar, const TMenuItem* item)
{
    std::vector<const TMenuItem*> path;
    for (const TMenuItem* at = item; at != nullptr && at->Parent() != nullptr; at = at->Parent())
        path.push_back(at);
    HMENU menu = bar;
    for (auto it = path.rbegin(); it != path.rend() && menu != nullptr; ++it) {
        const TMenuItem* parent = (*it)->Parent();
        if (!(*it)->GetVisible())
            return nullptr;
        // The bar holds the visible entries only.
        int position = 0;
        for (Integer i = 0; i < parent->Count() && parent->Items(i) != *it; ++i)
            position += parent->Items(i)->GetVisible() ? 1 : 0;
        menu = GetSubMenu(menu, position);
    }
    return path.empty() ? nullptr : menu;
}
} // namespace

void TCustomForm::Tile()
{
    if (FFormStyle == fsMDIForm && FClientHandle != nullptr)
        SendMessage(FClientHandle, WM_MDITILE, FTileMode == tbHorizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

void TCustomForm::Cascade()
{
    if (FFormStyle == fsMDIForm && FClientHandle != nullptr)
        SendMessage(FClientHandle, WM_MDICASCADE, 0, 0);
}

void TCustomForm::ArrangeIcons()
{
    if (FFormStyle == fsMDIForm && FClientHandle != nullptr)
        SendMessage(FClientHandle, WM_MDIICONARRANGE, 0, 0);
}

void TCustomForm::Next()
{
    if (FFormStyle == fsMDIForm && FClientHandle != nullptr)
        SendMessage(FClientHandle, WM_MDINEXT, 0, /*backwards=*/0);
}

void TCustomForm::Previous()
{
    if (FFormStyle == fsMDIForm && FClientHandle != nullptr)
        SendMessage(FClientHandle, WM_MDINEXT, 0, /*backwards=*/1);
}

void TCustomForm::SetWindowMenu(TMenuItem* value)
{
    if (value == FWindowMenu)
        return;
    if (FWindowMenu != nullptr)
        FWindowMenu->RemoveFreeNotification(this);
    FWindowMenu = value;
    if (value != nullptr)
        value->FreeNotification(this);
    RefreshMDIMenu();
}

void TCustomForm::RefreshMDIMenu()
{
    if (FFormStyle != fsMDIForm || FClientHandle == nullptr || FHandle == nullptr)
        return;
    const HMENU bar = ::GetMenu(FHandle);
    const bool isOnBar = FWindowMenu != nullptr && bar != nullptr && FMenu != nullptr &&
                         FWindowMenu->GetParentMenu() == FMenu;
    const HMENU windowMenu = isOnBar ? ShownSubMenuOf(bar, FWindowMenu) : nullptr;
    SendMessage(FClientHandle, WM_MDISETMENU, 0, LPARAM(windowMenu));
}
