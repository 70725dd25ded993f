/*
 * Ties a quick-access button to one group toolbar and decides where that button may go. The rules
 * are checked from two sides: CanSetToolbar when an item that is already placed gets a toolbar,
 * and CanBePlacedOn when an item is put on a bar. Both want the toolbar to be a ribbon group with
 * no second button for it on the same bar, and both let everything through while the bar manager
 * loads. Caption and glyph are read through the toolbar, so each change of the link announces
 * both.
 */
#include "controls/ribbon/ribbon_group_button.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_bar_placement.h"
#include "controls/ribbon/ribbon_strings.h"

template <> void ClassDescription<TdxRibbonQuickAccessGroupButton>::Describe(TClassTables& t)
{
    using G = TdxRibbonQuickAccessGroupButton;
    t.Property("Toolbar", &G::GetToolbar, &G::SetToolbar);
}
IMPLEMENT_CLASS(TdxRibbonQuickAccessGroupButton)

TdxRibbonQuickAccessGroupButton::TdxRibbonQuickAccessGroupButton(TComponent* owner) : TdxBarItem(owner) {}

TdxRibbonQuickAccessGroupButton::~TdxRibbonQuickAccessGroupButton()
{
    // Otherwise the toolbar would later notify an item that no longer exists. A toolbar already
    // being destroyed is left alone.
    if (FToolbar != nullptr && !FToolbar->ComponentState().Contains(csDestroying))
        FToolbar->RemoveFreeNotification(this);
}

bool TdxRibbonQuickAccessGroupButton::IsInLoadPhase() const
{
    return GetBarManager() != nullptr && GetBarManager()->IsInLoadPhase();
}

bool TdxRibbonQuickAccessGroupButton::IsToolbarInRibbon(TdxCustomRibbon* ribbon, TdxBar* bar)
{
    // The null test is needed because RibbonOfGroupToolbar may itself give null, and two nulls
    // would pass as a match.
    return ribbon != nullptr && RibbonOfGroupToolbar(bar) == ribbon;
}

bool TdxRibbonQuickAccessGroupButton::HasGroupButtonFor(TdxBar* linksOwner, TdxBar* bar)
{
    if (linksOwner == nullptr || bar == nullptr)
        return false;
    TdxBarItemLinks* links = linksOwner->GetBarControl() != nullptr ? linksOwner->GetBarControl()->GetItemLinks()
                                                                    : linksOwner->GetItemLinks();
    if (links == nullptr)
        return false;
    for (int i = 0; i < links->Count(); ++i) {
        TdxBarItemLink* link = links->GetLink(i);
        // The moving link may be the very button being placed, and counting it would make that
        // button its own duplicate.
        if (link == nullptr || link->Moving)
            continue;
        auto* button = dynamic_cast<TdxRibbonQuickAccessGroupButton*>(link->GetItem());
        if (button != nullptr && button->GetToolbar() == bar)
            return true;
    }
    return false;
}

bool TdxRibbonQuickAccessGroupButton::CanSetToolbar(TdxBar* bar)
{
    // An item without links has no bar to be checked against yet; CanBePlacedOn checks the toolbar
    // when the item is placed. Null is accepted so that the link can be cleared.
    if (IsInLoadPhase() || bar == nullptr || GetLinkCount() == 0)
        return true;
    TdxBarItemLinks* links = GetLink(0)->GetLinks();
    auto* quickAccess = links != nullptr && links->GetLinksOwner() != nullptr
                            ? dynamic_cast<TdxBar*>(links->GetLinksOwner()->GetLinksOwnerObject())
                            : nullptr;
    TdxCustomRibbon* ribbon = RibbonOfQuickAccessToolbar(quickAccess);
    return IsToolbarInRibbon(ribbon, bar) && !HasGroupButtonFor(quickAccess, bar);
}

void TdxRibbonQuickAccessGroupButton::SetToolbar(TdxBar* value)
{
    if (value == FToolbar || !CanSetToolbar(value))
        return;
    if (FToolbar != nullptr && !FToolbar->ComponentState().Contains(csDestroying))
        FToolbar->RemoveFreeNotification(this);
    FToolbar = value;
    if (FToolbar != nullptr)
        FToolbar->FreeNotification(this);
    // The caption, hint and glyph all come from the toolbar.
    CaptionChanged();
    GlyphChanged();
}

void TdxRibbonQuickAccessGroupButton::Notification(TComponent* component, TOperation operation)
{
    TdxBarItem::Notification(component, operation);
    // The pointer is cleared before the change calls, since the caption is read through it.
    if (operation == opRemove && component != nullptr && component == FToolbar) {
        FToolbar = nullptr;
        CaptionChanged();
        GlyphChanged();
    }
}

const AnsiString& TdxRibbonQuickAccessGroupButton::GetCaption() const
{
    // The result is a reference, so the text needs storage that outlives the call; the next call
    // overwrites it.
    FShownCaption = FToolbar != nullptr ? FToolbar->GetCaption() : AnsiString();
    return FShownCaption;
}

bool TdxRibbonQuickAccessGroupButton::CanBePlacedOn(TObject* linksOwner, AnsiString& errorText)
{
    errorText.clear();
    if (IsInLoadPhase())
        return true;
    auto* bar = dynamic_cast<TdxBar*>(linksOwner);
    if (RibbonOfQuickAccessToolbar(bar) == nullptr) {
        errorText = AnsiString(sdxRibbonGroupButtonOnlyOnQuickAccess);
        return false;
    }
    // A button with no toolbar yet may be placed; SetToolbar checks the toolbar later.
    if (FToolbar != nullptr) {
        TdxCustomRibbon* ribbon = RibbonOfGroupToolbar(FToolbar);
        if (ribbon == nullptr || FToolbar->GetBarManager() != GetBarManager()) {
            errorText = AnsiString(sdxRibbonGroupButtonToolbarNotInRibbon);
            return false;
        }
        if (HasGroupButtonFor(bar, FToolbar)) {
            errorText = AnsiString(sdxRibbonGroupButtonAlreadyOnQuickAccess);
            return false;
        }
    }
    return true;
}
