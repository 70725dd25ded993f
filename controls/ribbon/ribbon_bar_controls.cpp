#include "controls/ribbon/ribbon_bar_controls.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/ribbon_context_commands.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_popup_menu.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

IMPLEMENT_CLASS(TdxRibbonCustomBarControl)

// --- Other bar menus --------------------------------------------------------------------------------

bool IsOtherBarMenuActive(TCustomdxBarControl* barControl, bool checkCursor)
{
    TCustomdxBarControl* active = GetActiveBarControl();
    if (active == nullptr)
        return false;
    if (TdxBarItemControl* selected = active->GetSelectedControl(); selected != nullptr && selected->IsDroppedDown()) {
        if (!checkCursor || !active->HandleAllocated())
            return true;
        POINT cursor;
        GetCursorPos(&cursor);
        TRect r = selected->GetItemRect();
        const TPoint origin = active->ClientToScreen({0, 0});
        OffsetRect(r, origin.X, origin.Y);
        if (!PtInRect(r, cursor))
            return true;
    }
    return active != barControl && active->ParentBarControl() != nullptr;
}

// --- The ribbon bar window base ---------------------------------------------------------------------

TdxRibbonCustomBarControl::TdxRibbonCustomBarControl(TComponent* owner, TdxBar* bar) : TdxBarControl(owner, bar) {}

TdxRibbonCustomBarControl::~TdxRibbonCustomBarControl() = default;

TdxCustomRibbon* TdxRibbonCustomBarControl::GetRibbon()
{
    throw EAbstractError(AnsiString(SAbstractError));
}

bool TdxRibbonCustomBarControl::IsCursorInCaption()
{
    if (!HandleAllocated())
        return false;
    POINT cursor;
    GetCursorPos(&cursor);
    TRect window;
    ::GetWindowRect(Handle(), &window);
    // The client area ends where the caption strip begins: the strip is as high as the window
    // below its client bottom.
    const TPoint clientOrigin = ClientToScreen({0, 0});
    const int clientBottom = clientOrigin.Y - window.Top + GetClientHeight();
    TRect strip = window;
    strip.Top = window.Bottom - (window.Height() - clientBottom);
    return PtInRect(strip, cursor);
}

void TdxRibbonCustomBarControl::DoPopupMenuCommand(TdxBarItem* item)
{
    if (TdxCustomRibbon* ribbon = GetRibbon())
        ribbon->GetContextCommands()->PopupMenuItemClick(item);
}

TdxRibbonPopupMenuItems TdxRibbonCustomBarControl::GetPopupMenuItems()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    if (ribbon == nullptr)
        return {};
    TdxRibbonPopupMenuItems items = ribbon->GetPopupMenuItems();
    items.Exclude(rpmiItems);
    TdxRibbonQuickAccessToolbar* qat = ribbon->GetQuickAccessToolbar();
    if (qat == nullptr || !qat->GetVisible())
        items.Exclude(rpmiQATAddRemoveItem);
    return items;
}

TdxRibbonQuickAccessToolbar* TdxRibbonCustomBarControl::GetQuickAccessToolbar()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    return ribbon != nullptr ? ribbon->GetQuickAccessToolbar() : nullptr;
}

TdxBarBehaviorOptions TdxRibbonCustomBarControl::GetBehaviorOptions()
{
    return kRibbonBarBehaviorOptions;
}

TFont* TdxRibbonCustomBarControl::GetFont()
{
    TdxCustomRibbon* ribbon = GetRibbon();
    return ribbon != nullptr ? ribbon->GetFonts()->GetGroup() : TdxBarControl::GetFont();
}

bool TdxRibbonCustomBarControl::IsMouseInactive(bool checkPos)
{
    return TdxBarControl::IsMouseInactive(checkPos) || IsOtherBarMenuActive(this, true);
}

void TdxRibbonCustomBarControl::CreateParams(TCreateParams& params)
{
    TdxBarControl::CreateParams(params);
    // At run time a double click arrives as two clicks.
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr || !manager->IsDesigning())
        params.WindowClass.style &= ~UINT(CS_DBLCLKS);
}

void TdxRibbonCustomBarControl::WndProc(TMessage& message)
{
    if (message.Msg != WM_NCHITTEST) {
        TdxBarControl::WndProc(message);
        return;
    }
    TdxBarControl::WndProc(message);
    // Neither a caption nor a border ever starts a drag: every point answers as client, and a
    // caption remembered inside the client area becomes client too.
    if (message.Result != HTCLIENT) {
        message.Result = HTCLIENT;
        SetHitCode(HTCLIENT);
    } else if (GetHitCode() == HTCAPTION) {
        SetHitCode(HTCLIENT);
    }
}

void TdxRibbonCustomBarControl::DoRightClick(TdxBarItemControl* control)
{
    if (IsCustomizing()) {
        TdxBarControl::DoRightClick(control);
        return;
    }
    TdxBarItemLink* link = GetControlLink(control);
    if (link != nullptr || IsCursorInCaption())
        ShowContextMenu(link);
}

void TdxRibbonCustomBarControl::ItemLinksChanged(TdxBarItemLinks* links)
{
    TdxCustomRibbon* ribbon = GetRibbon();
    if (ribbon == nullptr)
        return;
    ribbon->GetContextCommands()->AddRibbonPopupCommands(links, GetPopupMenuItems(),
                                                         TNotifyEvent(this, &TdxRibbonCustomBarControl::ContextCommandClick),
                                                         FPopupLink, GetBar());
}

void TdxRibbonCustomBarControl::ContextCommandClick(TObject* sender)
{
    TcxObjectLinkGuard alive(this);
    DoPopupMenuCommand(dynamic_cast<TdxBarItem*>(sender));
    if (alive.Alive())
        HideWithParentMenus();
}

void TdxRibbonCustomBarControl::ShowContextMenu(TdxBarItemLink* link)
{
    TdxCustomRibbon* ribbon = GetRibbon();
    if (ribbon == nullptr)
        return;
    FContextMenu.reset();
    auto menu = std::make_unique<TdxRibbonPopupMenu>(nullptr);
    menu->SetBarManager(GetBarManager());
    menu->SetRibbon(ribbon);
    FPopupLink = link;
    try {
        ItemLinksChanged(menu->GetItemLinks());
    } catch (...) {
        FPopupLink = nullptr;
        throw;
    }
    FPopupLink = nullptr;
    if (menu->GetItemLinks()->Count() == 0)
        return;
    FContextMenu = std::move(menu);
    POINT cursor;
    GetCursorPos(&cursor);
    // The menu stays open on its own; this window keeps it until the next one or its own end.
    FContextMenu->PopupFromControl(cursor.X, cursor.Y, 0, 0, true, nullptr, false, nullptr);
}
