#include "controls/bars/bar_quick_customization.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/message_box.h"
#include "platform/rtl/format.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

template <> void ClassDescription<TdxBarQuickControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarQuickControl)
template <> void ClassDescription<TdxBarQuickPopup>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarQuickPopup)
template <> void ClassDescription<TdxBarQuickAccessItem>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarQuickAccessItem)
template <> void ClassDescription<TdxBarQuickCustItem>::Describe(TClassTables& t)
{
    // The item keeps its menu open from the start, so staying open is what goes unwritten.
    t.Field("CloseSubMenuOnClick", &TdxBarQuickCustItem::FCloseSubMenuOnClick).Default(false);
}
IMPLEMENT_CLASS(TdxBarQuickCustItem)
template <> void ClassDescription<TdxBarQuickCustItemControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarQuickCustItemControl)

namespace {

constexpr UINT_PTR kCloseTimerId = 0x7E6;
constexpr UINT kCloseTimerInterval = 200;
constexpr std::string_view kAddRemoveCaption = "Добавить или удалить кнопки"_cpv;
constexpr std::string_view kResetCaption = "Вернуть панель к исходному состоянию"_cpv;

void ResetToolbarClick(TObject* sender)
{
    TdxBar* bar = LiveBarOfCommand(sender);
    if (bar != nullptr &&
        BarMessageBox(Format(SdxResetToolbar, {bar->GetCaption()}), MB_YESNO | MB_ICONQUESTION) == IDYES)
        bar->Reset();
}

}  // namespace

// --- The popup window ----------------------------------------------------------------------------

TdxBarQuickControl::TdxBarQuickControl(TdxBarManager* manager, TdxBarControl* parentBar, const TRect& markRect)
    : TdxBarSubMenuControl(manager), FParentBar(parentBar), FMarkRect(markRect)
{
}

TdxBarQuickControl::~TdxBarQuickControl()
{
    if (FCloseTimer && HandleAllocated())
        KillTimer(Handle(), kCloseTimerId);
}

TdxBarControl* TdxBarQuickControl::GetParentBar() const
{
    return FParentBar != nullptr && IsLiveBarControl(FParentBar) ? FParentBar : nullptr;
}

void TdxBarQuickControl::MouseLeave()
{
    TdxBarSubMenuControl::MouseLeave();
    StartCloseTimer();
}

void TdxBarQuickControl::StartCloseTimer()
{
    if (!HandleAllocated())
        return;
    SetTimer(Handle(), kCloseTimerId, kCloseTimerInterval, nullptr);
    FCloseTimer = true;
}

void TdxBarQuickControl::CloseTimerFired()
{
    if (FCloseTimer && HandleAllocated())
        KillTimer(Handle(), kCloseTimerId);
    FCloseTimer = false;
    TdxBarManager* manager = GetBarManager();
    TdxBarItemControl* selected = manager != nullptr ? manager->SelectedItemControl : nullptr;
    if (selected == nullptr || selected->GetBarControl() == this)
        return;
    // A menu opened from the popup is its own: the selection inside it keeps the popup.
    for (TCustomdxBarControl* window = selected->GetBarControl(); window != nullptr; window = window->ParentBarControl())
        if (window == this)
            return;
    try {
        HideMenuChain(this);
    } catch (...) {
        // Closing is best effort: the popup is going anyway.
    }
}

void TdxBarQuickControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        // No context menu and no customizing inside the popup.
        message.Result = DefWindowProc(Handle(), message.Msg, message.WParam, message.LParam);
        return;
    case WM_TIMER:
        if (message.WParam == kCloseTimerId) {
            CloseTimerFired();
            return;
        }
        break;
    default: break;
    }
    TdxBarSubMenuControl::WndProc(message);
}

TdxBarControl* TdxBarQuickPopup::GetParentBar() const
{
    return FParentBar != nullptr && IsLiveBarControl(FParentBar) ? FParentBar : nullptr;
}

TdxBarSubMenuControl* TdxBarQuickPopup::CreateBarControl()
{
    auto* menu = new TdxBarQuickControl(GetBarManager(), FParentBar, FMarkRect);
    if (FParentBar != nullptr && IsLiveBarControl(FParentBar))
        menu->SetOwnPainter(FParentBar->GetPainter());
    return menu;
}

// --- Items and controls --------------------------------------------------------------------------

void TdxBarQuickAccessItem::Popup()
{
    if (Toolbar != nullptr && IsLiveBarControl(Toolbar))
        FillQuickCustomizingMenu(Toolbar, GetItemLinks());
    TdxBarSubItem::Popup();
}

TdxBarQuickCustItem::TdxBarQuickCustItem(TComponent* owner) : TdxBarButton(owner)
{
    // The menu stays open while links are shown and hidden.
    FCloseSubMenuOnClick = false;
}

TdxBarItemLink* TdxBarQuickCustItemControl::GetTargetLink() const
{
    TdxBarItemLink* own = GetLink();
    auto* target = own != nullptr ? reinterpret_cast<TdxBarItemLink*>(own->Data) : nullptr;
    if (target == nullptr)
        return nullptr;
    // Only a link still on the toolbar whose popup this is counts.
    auto* quick = dynamic_cast<TdxBarQuickControl*>(GetBarControl());
    TCustomdxBarControl* menu = GetBarControl();
    while (quick == nullptr && menu != nullptr) {
        menu = menu->ParentBarControl();
        quick = dynamic_cast<TdxBarQuickControl*>(menu);
    }
    TdxBarControl* toolbar = quick != nullptr ? quick->GetParentBar() : nullptr;
    TdxBarItemLinks* links = toolbar != nullptr ? toolbar->GetItemLinks() : nullptr;
    return links != nullptr && links->IndexOf(target) >= 0 ? target : nullptr;
}

void TdxBarQuickCustItemControl::CalcDrawParams(bool full)
{
    TdxBarButtonControl::CalcDrawParams(full);
    if (!full)
        return;
    TdxBarItemLink* target = GetTargetLink();
    static_cast<TdxBarButtonLikeControlDrawParams*>(GetDrawParams())->Down = target != nullptr && target->GetVisible();
}

void TdxBarQuickCustItemControl::ControlClick(bool byMouse)
{
    TdxBarItemLink* target = GetTargetLink();
    TcxObjectLinkGuard self(this);
    TdxBarButtonControl::ControlClick(byMouse);
    if (target == nullptr)
        return;
    target->SetVisible(!target->GetVisible());
    // The toolbar lays its links out again without (or with) the link.
    if (TCustomdxBarControl* toolbar = target->GetBarControl(); toolbar != nullptr && IsLiveBarControl(toolbar))
        toolbar->RepaintBar();
    if (self.Alive())
        RepaintItemControl(this);
}

// --- Filling -------------------------------------------------------------------------------------

void FillQuickCustomizingPopup(TdxBarControl* toolbar, TdxBarItemLinks* links)
{
    TdxBar* bar = toolbar->GetBar();
    TdxBarItemLinks* source = toolbar->GetItemLinks();
    if (source != nullptr)
        for (Integer i = 0; i < source->GetShowableLinkCount(); ++i) {
            TdxBarItemLink* link = source->GetShowableLink(i);
            const bool shown = source->ShownIndexOf(link) >= 0;
            const bool cut = link->GetControl() != nullptr && IsRectEmpty(link->GetItemRect());
            if (shown && !cut)
                continue;
            TdxBarItemLink* copy = links->AddLink();
            copy->Assign(link);
            copy->Data = reinterpret_cast<NativeInt>(link);
        }
    if (bar == nullptr || !bar->FAllowQuickCustomizing || !toolbar->GetPainter()->BarAllowQuickCustomizing(toolbar))
        return;
    TdxBarItemLink* entry = GetBarDesignController()->AddPopupCommand(
        links, ClassOf<TdxBarQuickAccessItem>(), true, 0, nullptr, AnsiString(kAddRemoveCaption));
    static_cast<TdxBarQuickAccessItem*>(entry->GetItem())->Toolbar = toolbar;
}

void FillQuickCustomizingMenu(TdxBarControl* toolbar, TdxBarItemLinks* links)
{
    TdxBarDesignController* controller = GetBarDesignController();
    controller->FreeItemsOfLinks(links);
    TdxBar* bar = toolbar->GetBar();
    TdxBarItemLinks* source = toolbar->GetItemLinks();
    TdxBarManager* manager = links->GetBarManager();
    if (source == nullptr || manager == nullptr)
        return;
    links->BeginUpdate();
    auto* checkItem = new TdxBarQuickCustItem(nullptr);
    checkItem->SetBarManager(manager);
    controller->AddTemporaryItem(checkItem);
    for (Integer i = 0; i < source->GetPresentLinkCount(); ++i) {
        TdxBarItemLink* target = source->GetPresentLink(i);
        TdxBarItemControl* control = target->GetControl();
        if (control != nullptr && !control->BelongsToManager())
            continue;
        TdxBarItemLink* entry = links->AddItem(checkItem);
        entry->Data = reinterpret_cast<NativeInt>(target);
        entry->SetUserCaption(target->GetCaption());
    }
    bool resetAdded = false;
    if (bar != nullptr && manager->CanReset() && bar->IsLoadedFromForm() && bar->FAllowReset) {
        TdxBarItemLink* reset = controller->AddPopupCommand(links, ClassOf<TdxBarButton>(), true, 0,
                                                            TNotifyEvent(&ResetToolbarClick), AnsiString(kResetCaption));
        reset->Data = reinterpret_cast<NativeInt>(bar);
        resetAdded = true;
    }
    controller->AddCustomizeCommand(links, ClassOf<TdxBarButton>(), !resetAdded);
    links->EndUpdate();
}

void RegisterQuickCustomizationItems()
{
    TdxBarItemList* registry = GetBarItemList();
    registry->AddItemClass(ClassOf<TdxBarQuickCustItem>(), ClassOf<TdxBarQuickCustItemControl>(), false);
    registry->AddItemClass(ClassOf<TdxBarQuickAccessItem>(), ClassOf<TdxBarSubItemControl>(), false);
}
