/*
 * Lets the user choose which commands the quick-access toolbar shows, through a menu behind the
 * button at the end of the overflow popup. The sub item creates the menu window, its control draws
 * the button with the popup's painter, and AddLinkCheckButtons fills a link list with one check
 * button per toolbar link. A click on such a button writes its check state back to the link it
 * points to and has the bar rebuilt. The start-up calls tie the item classes to their control
 * classes and are counted, so they have to be balanced.
 */
#include "controls/ribbon/ribbon_quick_access_menu.h"

#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_manager.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/canvas.h"
#include "controls/ribbon/ribbon_quick_access_bar.h"
#include "platform/classes/component_list.h"

// --- Sub item -------------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonQuickAccessPopupSubItem>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessPopupSubItem)

TdxBarSubMenuControl* TdxRibbonQuickAccessPopupSubItem::CreateBarControl()
{
    auto* menu = new TdxRibbonQuickAccessPopupSubMenuControl(GetBarManager());
    return menu;
}

bool TdxRibbonQuickAccessPopupSubItem::CanContainItem(TdxBarItem* item, AnsiString& errorText)
{
    return dynamic_cast<TdxBarSeparator*>(item) != nullptr || TdxBarSubItem::CanContainItem(item, errorText);
}

template <> void ClassDescription<TdxRibbonQuickAccessPopupSubMenuControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessPopupSubMenuControl)

// --- Sub item control -----------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonQuickAccessPopupSubItemControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessPopupSubItemControl)

namespace
{
TdxRibbonQuickAccessPainter* QuickAccessPainterOf(TdxBarItemControl* control)
{
    return dynamic_cast<TdxRibbonQuickAccessPainter*>(control->GetPainter());
}
} // namespace

int TdxRibbonQuickAccessPopupSubItemControl::GetWidth()
{
    // Any quick-access painter will do here, while DoPaint needs the popup's own; with another
    // painter the inherited width applies.
    if (TdxRibbonQuickAccessPainter* painter = QuickAccessPainterOf(this))
        return painter->GetMarkButtonWidth();
    return TdxBarSubItemControl::GetWidth();
}

// Dropped down is tested first, so an open button that is also selected gives 4, not 3.
int TdxRibbonQuickAccessPopupSubItemControl::GetButtonState()
{
    if (IsDroppedDown())
        return 4;
    return GetSelected() ? 3 : 0;
}

void TdxRibbonQuickAccessPopupSubItemControl::DoPaint(const TRect& r, int paintType)
{
    auto* painter = dynamic_cast<TdxRibbonQuickAccessPopupPainter*>(GetPainter());
    if (painter == nullptr) {
        TdxBarSubItemControl::DoPaint(r, paintType);
        return;
    }
    painter->DrawSubItemButton(GetCanvas()->GetHandle(), r, GetButtonState());
}

void TdxRibbonQuickAccessPopupSubItemControl::CloseUp(bool hadMenu)
{
    auto* popup = dynamic_cast<TdxRibbonQuickAccessPopupBarControl*>(GetBarControl());
    // The guard is set up before the inherited call because the popup may be gone when that
    // returns; popup may be used afterwards only while Alive() holds.
    TcxObjectLinkGuard alive(popup);
    TdxBarSubItemControl::CloseUp(hadMenu);
    // A popup that only carried the menu closes with it; the mark leaves its pressed state, which
    // gives the keyboard selection back to the mark while navigation is on.
    if (hadMenu && popup != nullptr && alive.Alive() && !popup->IsShownAsStrip())
        popup->ClosePopup();
}

// --- Check buttons --------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonQuickAccessPopupSubItemButton>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessPopupSubItemButton)

void TdxRibbonQuickAccessPopupSubItemButton::Click()
{
    // The inherited click has to come first, because GetDown() is read below as the new check
    // state.
    TdxBarButton::Click();
    if (FLinkData == nullptr)
        return;
    FLinkData->SetVisible(GetDown());
    // The window that shows the links lays them out again (and its site the ribbon).
    if (TdxBarItemLinks* links = FLinkData->GetLinks(); links != nullptr && links->BarControl != nullptr)
        links->BarControl->RebuildBar(false);
}

void AddLinkCheckButtons(TdxBarItemLinks* target, TdxBarItemLinks* links, TComponentList* temporaryItems)
{
    for (int i = 0; i < links->GetPresentLinkCount(); ++i) {
        TdxBarItemLink* link = links->GetPresentLink(i);
        auto* button = static_cast<TdxRibbonQuickAccessPopupSubItemButton*>(
            target->AddNewItem(ClassOf<TdxRibbonQuickAccessPopupSubItemButton>())->GetItem());
        temporaryItems->Add(button);
        // The button keeps a bare pointer, so the link has to outlive it.
        button->SetLinkData(link);
        button->SetButtonStyle(bsChecked);
        // A link that is hidden now starts unchecked, and clicking its button then shows it.
        button->SetDown(link->GetVisible());
        button->SetCaption(link->GetCaption());
    }
}

// --- Start-up -------------------------------------------------------------------------------------

namespace
{
int gStartCount = 0;
} // namespace

void InitializeRibbonQuickAccessMenuUnit()
{
    // With two starts, the first finds 0 and registers, the second finds 1 and returns.
    if (gStartCount++ > 0)
        return;
    RegisterBarItemClass(ClassOf<TdxRibbonQuickAccessPopupSubItem>(),
                         ClassOf<TdxRibbonQuickAccessPopupSubItemControl>(), false);
    RegisterBarItemClass(ClassOf<TdxRibbonQuickAccessPopupSubItemButton>(), ClassOf<TdxBarButtonControl>(), false);
}

void FinalizeRibbonQuickAccessMenuUnit()
{
    // After two starts the first call goes from 2 to 1 and returns, the second reaches 0 and
    // unregisters. A call with the count at 0 is ignored, so the count can't go negative.
    if (gStartCount == 0 || --gStartCount > 0)
        return;
    UnregisterBarItemClass(ClassOf<TdxRibbonQuickAccessPopupSubItemButton>());
    UnregisterBarItemClass(ClassOf<TdxRibbonQuickAccessPopupSubItem>());
}
