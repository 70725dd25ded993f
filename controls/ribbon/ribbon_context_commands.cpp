/*
 * Builds the ribbon's entries in a context menu and carries them out when clicked.
 * AddRibbonPopupCommands remembers the link or group toolbar the menu was opened for, and
 * PopupMenuItemClick later acts on that memory, so filling the menu has to come before the click.
 * The same tests on the quick-access toolbar choose the entry's caption and enabled state and, at
 * the click, what is done.
 */
#include "controls/ribbon/ribbon_context_commands.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/ribbon/ribbon_group_button.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "platform/classes/component_list.h"

namespace {
const AnsiString kMoreCommandsCaption = "Ещё команды..."_cp;
const AnsiString kQATAboveCaption = "Разместить Панель быстрого доступа над Лентой"_cp;
const AnsiString kQATBelowCaption = "Разместить Панель быстрого доступа под Лентой"_cp;
const AnsiString kQATAddCaption = "Добавить на Панель быстрого доступа"_cp;
const AnsiString kQATRemoveCaption = "Удалить из Панели быстрого доступа"_cp;
const AnsiString kMinimizeRibbonCaption = "Свернуть Ленту"_cp;
} // namespace

// The list is created as the owner of its components, so clearing or destroying it frees the
// command buttons.
TdxRibbonContextCommands::TdxRibbonContextCommands(TdxCustomRibbon* ribbon)
    : FRibbon(ribbon), FCommands(std::make_unique<TComponentList>(true))
{
}

TdxRibbonContextCommands::~TdxRibbonContextCommands() = default;

int TdxRibbonContextCommands::Count() const
{
    return FCommands->Count();
}

// Creates a button, hands it to the list before anything else is done with it, and links it into
// the menu. The tag is what PopupMenuItemClick later dispatches on.
TdxBarButton* TdxRibbonContextCommands::AddCommand(TdxBarItemLinks* links, const AnsiString& caption, int tag,
                                                   bool beginGroup, const TNotifyEvent& onClick)
{
    auto* button = new TdxBarButton(FRibbon->GetBarManager());
    FCommands->Add(button);
    button->SetCaption(caption);
    button->SetTag(tag);
    button->OnClick = onClick;
    TdxBarItemLink* link = links->AddItem(button);
    link->SetBeginGroup(beginGroup);
    return button;
}

// Compares links, not items: it is true only when the menu was opened on the toolbar's own link.
// The same item clicked elsewhere in the ribbon does not count.
bool TdxRibbonContextCommands::QATContainsLinkUnderMenu() const
{
    TdxBar* toolbar = FRibbon->GetQuickAccessToolbar()->GetToolbar();
    if (toolbar == nullptr || FLinkUnderMenu == nullptr)
        return false;
    TdxBarItemLinks* links = toolbar->GetItemLinks();
    for (int i = 0; i < links->Count(); ++i)
        if (links->GetLink(i) == FLinkUnderMenu)
            return true;
    return false;
}

bool TdxRibbonContextCommands::CanAddToQAT() const
{
    TdxRibbonQuickAccessToolbar* qat = FRibbon->GetQuickAccessToolbar();
    TdxBar* toolbar = qat->GetToolbar();
    if (!qat->GetVisible() || toolbar == nullptr)
        return false;
    // No link means a group window's menu. The group can be added unless it is the quick-access
    // toolbar itself or already has a group button there.
    if (FLinkUnderMenu == nullptr)
        return FGroupToolbar != nullptr && FGroupToolbar != toolbar &&
               !TdxRibbonQuickAccessGroupButton::HasGroupButtonFor(toolbar, FGroupToolbar);
    TdxBarItemLinks* links = toolbar->GetItemLinks();
    for (int i = 0; i < links->Count(); ++i)
        if (links->GetLink(i)->GetItem() == FLinkUnderMenu->GetItem())
            return false;
    return true;
}

AnsiString TdxRibbonContextCommands::GetQATPositionCaption() const
{
    // The caption names the move the click will make, not the current position.
    return FRibbon->GetQuickAccessToolbar()->GetPosition() == qtpBelowRibbon ? kQATAboveCaption : kQATBelowCaption;
}

void TdxRibbonContextCommands::AddRibbonPopupCommands(TdxBarItemLinks* links, TdxRibbonPopupMenuItems items,
                                                      const TNotifyEvent& onClick, TdxBarItemLink* linkUnderMenu,
                                                      TdxBar* groupToolbar)
{
    // The previous menu's buttons are freed first, before the new link and toolbar are stored for
    // the tests below and for the click.
    FCommands->Clear();
    FLinkUnderMenu = linkUnderMenu;
    FGroupToolbar = groupToolbar;
    if (!items.Contains(rpmiItems))
        links->Clear();
    if (items.Contains(rpmiQATAddRemoveItem)) {
        // The entry offers removal on the toolbar's own link; elsewhere it offers adding, and
        // stays visible but disabled when adding is impossible.
        if (QATContainsLinkUnderMenu())
            AddCommand(links, kQATRemoveCaption, kQATAddRemove, false, onClick);
        else
            AddCommand(links, kQATAddCaption, kQATAddRemove, false, onClick)->SetEnabled(CanAddToQAT());
    }
    // One separator divides what is already in the menu from the next two commands, and the first
    // of them to appear takes it. If both are asked for, the first begins the group and the
    // position command follows without a separator.
    bool separatorWanted = links->Count() > 0;
    if (items.Contains(rpmiMoreCommands)) {
        AddCommand(links, kMoreCommandsCaption, kMoreCommands, separatorWanted, onClick);
        separatorWanted = false;
    }
    if (items.Contains(rpmiQATPosition))
        AddCommand(links, GetQATPositionCaption(), kQATPosition, separatorWanted, onClick);
    if (items.Contains(rpmiMinimizeRibbon)) {
        TdxBarButton* button = AddCommand(links, kMinimizeRibbonCaption, kMinimizeRibbon, true, onClick);
        // The button shows as checked while the ribbon is minimised, that is while the tab groups
        // are hidden.
        if (!FRibbon->GetShowTabGroups()) {
            button->SetButtonStyle(bsChecked);
            button->SetDown(true);
        }
    }
}

void TdxRibbonContextCommands::PopupMenuItemClick(TObject* sender)
{
    auto* command = dynamic_cast<TComponent*>(sender);
    if (command == nullptr)
        return;
    switch (command->Tag()) {
    case kMoreCommands:
        FRibbon->MoreCommandsExecute();
        break;
    case kQATPosition: {
        TdxRibbonQuickAccessToolbar* qat = FRibbon->GetQuickAccessToolbar();
        qat->SetPosition(qat->GetPosition() == qtpBelowRibbon ? qtpAboveRibbon : qtpBelowRibbon);
        break;
    }
    case kQATAddRemove:
        // The choice is made anew from the stored link, by the same test that picked the caption.
        if (QATContainsLinkUnderMenu())
            RemoveLinkFromQAT();
        else
            AddLinkToQAT();
        break;
    case kMinimizeRibbon:
        FRibbon->SetShowTabGroups(!FRibbon->GetShowTabGroups());
        break;
    default:
        break;
    }
}

void TdxRibbonContextCommands::AddLinkToQAT()
{
    TdxBar* toolbar = FRibbon->GetQuickAccessToolbar()->GetToolbar();
    // Checks again at the time of the click, since this method can also be called without a menu
    // having been filled.
    if (toolbar == nullptr || !CanAddToQAT())
        return;
    if (FLinkUnderMenu != nullptr)
        toolbar->GetItemLinks()->AddItem(FLinkUnderMenu->GetItem());
    else
        AddGroupButtonToQAT();
}

void TdxRibbonContextCommands::AddGroupButtonToQAT()
{
    TdxBar* toolbar = FRibbon->GetQuickAccessToolbar()->GetToolbar();
    auto* button = static_cast<TdxRibbonQuickAccessGroupButton*>(
        FRibbon->GetBarManager()->CreateItem(ClassOf<TdxRibbonQuickAccessGroupButton>()));
    try {
        toolbar->GetItemLinks()->AddItem(button);
    } catch (...) {
        // The button is not on the toolbar if linking fails, so it is deleted here before the
        // exception goes on.
        delete button;
        throw;
    }
    // The group is assigned only after the button has been linked to the toolbar.
    button->SetToolbar(FGroupToolbar);
}

void TdxRibbonContextCommands::RemoveLinkFromQAT()
{
    if (QATContainsLinkUnderMenu()) {
        TdxBarItemLink* link = FLinkUnderMenu;
        // Forgotten before the deletion below, so that no later test compares or follows a pointer
        // to a freed link.
        FLinkUnderMenu = nullptr;
        // A group button stands only for its group: removing it deletes the command.
        if (auto* button = dynamic_cast<TdxRibbonQuickAccessGroupButton*>(link->GetItem()))
            delete button;
        else
            delete link;
    }
}
