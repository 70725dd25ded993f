/*
 * Builds the popup menu for the bar link under the cursor and carries out its commands.
 * FillLinkPopup works out which actions the current selection has in common, and adds one command,
 * sub-menu or edit for each of them. A command stores its action and a value in its Tag, which
 * LinkPopupCommandClick splits again to change the popup link before handing the action to the
 * design controller for the rest of the selection. The name edit has its own handler, because it
 * reacts to text and not to a click. Nothing is kept here between calls: the popup link, the
 * selection and the popup itself are asked from the design controller each time.
 */
#include "controls/bars/bar_link_context_menu.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_sub_items.h"
#include "platform/forms/message_box.h"
#include "platform/forms/shortcuts.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

// The numbers serve twice: as the high word of a command's Tag and as the bit position in the set
// of supported actions. kActionPosition is 6, so its bit is 1 << 6 = 64 and its tags start at 6 <<
// 16. FillLinkPopup also walks them upwards, so the order here is the order of the menu; inserting
// a value moves the bits of those after it.
enum : int
{
    kActionReset,
    kActionDelete,
    kActionDeleteItem,
    kActionDeleteLink,
    kActionName,
    kActionPaintStyle,
    kActionPosition,
    kActionViewLevels,
    kActionButtonGroup,
    kActionBeginGroup,
    kActionVisible,
    kActionMostRecentlyUsed,
    kActionCount
};

// The index is the paint style itself: it is compared with GetPaintStyle when the menu is filled
// and cast back to TdxBarPaintStyle on a click. The three name tables below are tied to their
// enumerations in the same way, so entries must not be reordered on their own.
constexpr std::array<std::string_view, 4> kPaintStyleCaptions{
    "&Обычный вид"_cpv, "&Только текст (всегда)"_cpv, "То&лько текст (в меню)"_cpv, "&Значок и текст"_cpv};
constexpr std::array<std::string_view, 3> kPositionNames{"ipBeginsNewRow", "ipBeginsNewColumn", "ipContinuesRow"};
constexpr std::array<std::string_view, 4> kViewLevelNames{"ivlLargeIconWithText", "ivlSmallIconWithText",
                                                          "ivlSmallIcon", "ivlControlOnly"};
constexpr std::array<std::string_view, 3> kButtonGroupNames{"bgpNone", "bgpStart", "bgpMember"};
constexpr std::string_view kBlankName = "Имя команды не может быть пустым. Введите имя."_cpv;

TdxBarDesignController* Controller()
{
    return GetBarDesignController();
}

// Adds one button command with LinkPopupCommandClick as its handler. A groupIndex of 0 means no
// group and leaves the button's own index alone; down is the check state at the time the menu is
// built, so it goes stale unless the menu is filled again or the button is updated.
TdxBarButton* AddCheckCommand(TdxBarItemLinks* links, std::string_view caption, int action, int value,
                              int groupIndex, bool enabled, bool down, TdxBarButtonStyle style, bool beginGroup)
{
    TdxBarItemLink* link = Controller()->AddPopupCommand(links, ClassOf<TdxBarButton>(), beginGroup,
                                                         LinkMenuCommandTag(action, value),
                                                         TNotifyEvent(&LinkPopupCommandClick), AnsiString(caption));
    auto* button = static_cast<TdxBarButton*>(link->GetItem());
    button->SetButtonStyle(style);
    if (groupIndex != 0)
        button->SetGroupIndex(groupIndex);
    button->SetDown(down);
    button->SetEnabled(enabled);
    return button;
}

// Adds a sub-menu and returns it so that the caller can fill its links. Its tag of 0 equals that
// of the reset command with value 0; no handler is attached, so opening the sub-menu can't be
// taken for a reset.
TdxBarSubItem* AddSubMenu(TdxBarItemLinks* links, std::string_view caption, bool enabled, bool beginGroup)
{
    TdxBarItemLink* link =
        Controller()->AddPopupCommand(links, ClassOf<TdxBarSubItem>(), beginGroup, 0, nullptr, AnsiString(caption));
    auto* subItem = static_cast<TdxBarSubItem*>(link->GetItem());
    subItem->GetItemLinks()->SetInternal(true);
    subItem->SetEnabled(enabled);
    return subItem;
}

// Adds the edit that holds the link's caption. Unlike the other commands it gets no click handler,
// since LinkPopupNameEditChanged listens to its changes instead.
void AddNameEdit(TdxBarItemLinks* links, std::string_view caption, TdxBarItemLink* popupLink)
{
    TdxBarItemLink* link = Controller()->AddPopupCommand(links, ClassOf<TdxBarEdit>(), true,
                                                         LinkMenuCommandTag(kActionName, 0), nullptr,
                                                         AnsiString(caption));
    auto* edit = static_cast<TdxBarEdit*>(link->GetItem());
    edit->SetText(popupLink->GetCaption());
    // Attached after SetText, so that putting in the current caption is not reported as a change
    // made by the user.
    edit->OnChange = TNotifyEvent(&LinkPopupNameEditChanged);
}

// The objects a command applies to: the designer's selection, else the controller's object.
std::vector<IdxBarSelectableItem*> SelectedObjects(TdxBarManager* manager)
{
    // The sources are tried in order of rank and a later one counts only while the result is still
    // empty: the designer's selection, then the controller's selected object, then the popup link.
    // A null manager skips the first. The result is empty only if none of them yields an object.
    std::vector<IdxBarSelectableItem*> result;
    if (manager != nullptr) {
        std::vector<TObject*> selection;
        manager->FilterSelectableObjects(selection);
        for (TObject* object : selection)
            if (IdxBarSelectableItem* selectable = AsBarSelectableItem(object))
                result.push_back(selectable);
    }
    if (result.empty() && Controller()->SelectedObject() != nullptr)
        result.push_back(Controller()->SelectedObject());
    if (result.empty() && Controller()->PopupLink() != nullptr)
        result.push_back(Controller()->PopupLink());
    return result;
}

// The links of the popup link's collection among the selected objects, in collection order.
std::vector<TdxBarItemLink*> SelectedLinksOfCollection(TdxBarItemLink* popupLink)
{
    std::vector<TdxBarItemLink*> result;
    TdxBarItemLinks* links = popupLink->GetLinks();
    std::vector<IdxBarSelectableItem*> selected = SelectedObjects(popupLink->GetBarManager());
    // The outer loop runs over the collection, not the selection, which gives the order of the
    // links on the bar however they were selected. The Group command depends on it, because the
    // first link of the result becomes the start of the group.
    for (Integer i = 0; i < links->Count(); ++i) {
        TdxBarItemLink* link = links->GetLink(i);
        for (IdxBarSelectableItem* object : selected)
            if (object->GetInstance() == link) {
                result.push_back(link);
                break;
            }
    }
    // Falling back to the popup link keeps the result from being empty, so callers may use front()
    // without a check.
    if (result.empty())
        result.push_back(popupLink);
    return result;
}

// Sets the check marks of the view-level commands again after a click. It finds the sibling
// commands through the clicked one, as the sub-menu is not remembered anywhere, and does nothing
// if the command has no link.
void RefreshViewLevelChecks(TdxBarItem* command, TdxBarItemLink* popupLink)
{
    // The sub-menu that holds the command: the one whose links contain one of the command's links.
    TdxBarItemLink* commandLink = command->GetLink(0);
    TdxBarItemLinks* links = commandLink != nullptr ? commandLink->GetLinks() : nullptr;
    if (links == nullptr)
        return;
    const TdxBarItemViewLevels levels = popupLink->GetViewLevels();
    for (Integer i = 0; i < links->Count(); ++i) {
        auto* button = dynamic_cast<TdxBarButton*>(links->GetLink(i)->GetItem());
        // The high word of the tag tells the view-level commands from others that may stand in the
        // same links.
        if (button == nullptr || (button->Tag() >> 16) != kActionViewLevels)
            continue;
        const int value = button->Tag() & 0xFFFF;
        // Higher values belong to the commands for all levels and for a single level. They are
        // plain commands without a check, so they are passed over.
        if (value <= ivlControlOnly)
            button->SetDown(levels.Contains(TdxBarItemViewLevel(value)));
    }
}

}  // namespace

// Fills the given links with the commands for the controller's popup link. Without a popup link or
// a manager the menu is left as it is. The set of actions is narrowed in three steps: what the
// selected object supports, what the whole design selection has in common, and what the bar
// window's helper permits.
void FillLinkPopup(TdxBarItemLinks* links)
{
    TdxBarDesignController* controller = Controller();
    TdxBarItemLink* link = controller->PopupLink();
    TdxBarManager* manager = links->GetBarManager();
    if (link == nullptr || manager == nullptr)
        return;
    TCustomdxBarControl* window = controller->PopupBarControl();
    // The helper is chosen by the class of the bar window the popup was opened on, so different
    // kinds of bar can forbid different actions. Without a window the helper of the base class is
    // used.
    TCustomdxBarControlDesignHelper* helper =
        controller->GetDesignHelper(window != nullptr ? window->ClassType() : ClassOf<TCustomdxBarControl>());
    const bool designing = manager->IsDesigning();
    links->BeginUpdate();
    try {
        std::vector<TObject*> designSelection;
        manager->FilterSelectableObjects(designSelection);
        // The item editors add their own commands ahead of the standard ones, and only when
        // exactly one object is selected in the designer.
        if (designing && designSelection.size() == 1) {
            std::vector<TClass> editors;
            helper->GetItemEditorClasses(editors);
            for (TClass editor : editors)
                ClassInstanceAs<TdxBarControlEditor>(editor)->AddCommands(links);
        }
        // With no selected object the link itself supplies the starting set, so the set does not
        // depend on a selection being present.
        IdxBarSelectableItem* selected = controller->SelectedObject() != nullptr ? controller->SelectedObject() : link;
        TdxBarCustomizingActions actions = selected->GetSupportedActions();
        // Intersecting the sets leaves the actions that every selectable object supports. If one
        // object supports bits 1 and 9 and another only bit 9, Delete goes and Begin group stays.
        if (designing)
            for (TObject* object : designSelection)
                if (IdxBarSelectableItem* selectable = AsBarSelectableItem(object))
                    actions &= selectable->GetSupportedActions();
        helper->RemoveForbiddenActions(actions);

        TdxBarItem* item = link->GetItem();
        for (int action = 0; action < kActionCount; ++action) {
            if ((actions & (1u << action)) == 0)
                continue;
            switch (action) {
            case kActionReset:
                AddCheckCommand(links, "&Сбросить"_cpv, action, 0, 0, true, false, bsDefault, true);
                break;
            case kActionDelete: {
                bool canDelete = false;
                // One deletable object is enough to enable the command; once it is found, the rest
                // are no longer asked.
                for (IdxBarSelectableItem* object : SelectedObjects(manager))
                    canDelete = canDelete || object->CanDeleteSelection(false);
                AddCheckCommand(links, "&Удалить"_cpv, action, 0, 0, canDelete, false, bsDefault, true)
                    ->SetShortCut(TShortCut(46));
                break;
            }
            case kActionDeleteItem:
                AddCheckCommand(links, "Удалить команду"_cpv, action, 0, 0,
                                item != nullptr && item->CanDeleteSelection(true), false, bsDefault, false)
                    ->SetShortCut(TShortCut(scCtrl | 46));
                break;
            case kActionDeleteLink:
                AddCheckCommand(links, designing ? "Удалить ссылку"_cpv : "&Удалить"_cpv, action, 0, 0, true, false, bsDefault,
                                false);
                break;
            case kActionName: AddNameEdit(links, designing ? "&Надпись:"_cpv : "&Имя:"_cpv, link); break;
            case kActionPaintStyle: {
                const bool canChange = item != nullptr && item->CanChangePaintStyle();
                // The four styles share one group index and begin their own section at the first
                // entry. They are disabled, not left out, when the item can't change its paint
                // style.
                for (int style = 0; style < 4; ++style)
                    AddCheckCommand(links, kPaintStyleCaptions[std::size_t(style)], action, style,
                                    kPaintStyleGroupIndex, canChange, link->GetPaintStyle() == style, bsChecked,
                                    style == 0);
                break;
            }
            case kActionPosition: {
                TdxBarSubItem* sub = AddSubMenu(links, "&Положение"_cpv, true, true);
                for (int value = 0; value < 3; ++value)
                    AddCheckCommand(sub->GetItemLinks(), kPositionNames[std::size_t(value)], action, value, 0, true,
                                    link->GetPosition() == value, bsChecked, false);
                break;
            }
            case kActionViewLevels: {
                TdxBarSubItem* sub = AddSubMenu(links, "&Уровни показа"_cpv, true, false);
                std::vector<TdxBarButton*> commands;
                // Values in this sub-menu fall into three ranges that LinkPopupCommandClick tells
                // apart: 0 to 3 switch one level, 4 selects all levels, and 5 to 8 select just the
                // level numbered value - 5.
                for (int value = 0; value < 4; ++value)
                    commands.push_back(AddCheckCommand(
                        sub->GetItemLinks(), kViewLevelNames[std::size_t(value)], action, value, 0, true,
                        link->GetViewLevels().Contains(TdxBarItemViewLevel(value)), bsChecked, false));
                commands.push_back(AddCheckCommand(sub->GetItemLinks(), "Все"_cpv, action, 4, 0, true, false, bsDefault,
                                                   true));
                for (int value = 0; value < 4; ++value)
                    commands.push_back(AddCheckCommand(
                        sub->GetItemLinks(), AnsiString(kViewLevelNames[std::size_t(value)]) + " (только)"_cp, action,
                        5 + value, 0, true, false, bsDefault, value == 0));
                // The menu stays open while levels are switched.
                for (TdxBarButton* command : commands)
                    command->FCloseSubMenuOnClick = false;
                break;
            }
            case kActionButtonGroup: {
                TdxBarSubItem* sub = AddSubMenu(links, "Гр&уппа кнопок"_cpv, true, false);
                for (int value = 0; value < 3; ++value)
                    AddCheckCommand(sub->GetItemLinks(), kButtonGroupNames[std::size_t(value)], action, value, 0,
                                    true, link->GetButtonGroup() == value, bsChecked, false);
                // Values 3 and 4 continue after the three group positions; the handler treats them
                // as group and ungroup for the selected links and not as a position.
                AddCheckCommand(sub->GetItemLinks(), "Сгруппировать"_cpv, action, 3, 0, true, false, bsDefault, true);
                AddCheckCommand(sub->GetItemLinks(), "Разгруппировать"_cpv, action, 4, 0, true, false, bsDefault, false);
                break;
            }
            case kActionBeginGroup:
                // The first link of a collection has nothing before it to be separated from, so
                // the command is disabled at index 0.
                AddCheckCommand(links, "Начать &группу"_cpv, action, 0, 0, link->Index() > 0, link->GetBeginGroup(),
                                bsChecked, true);
                break;
            case kActionVisible:
                // Begins a section itself only if the Begin group command, which would have opened
                // that section just above, is not in the menu.
                AddCheckCommand(links, "&Видимая"_cpv, action, 0, 0, true, link->GetVisible(), bsChecked,
                                (actions & (1u << kActionBeginGroup)) == 0);
                break;
            case kActionMostRecentlyUsed:
                AddCheckCommand(links, "&Недавно использованная"_cpv, action, 0, 0, true, link->GetMostRecentlyUsed(),
                                bsChecked, false);
                break;
            default: break;
            }
        }
    } catch (...) {
        // The update bracket must be closed on this path too, or the links would stay locked after
        // an editor or a command raised.
        links->EndUpdate();
        throw;
    }
    links->EndUpdate();
}

// Splits the Tag and applies the command to the popup link. Cases that break go on to
// ApplyActionToSelection, which handles the rest of the selection; cases that return have dealt
// with the selection already. For example, tag 458758 is (7 << 16) + 6: action 7 is the view
// levels, and value 6 leaves only level 1.
void LinkPopupCommandClick(TObject* sender)
{
    auto* command = dynamic_cast<TdxBarItem*>(sender);
    TdxBarDesignController* controller = Controller();
    TdxBarItemLink* link = controller->PopupLink();
    if (command == nullptr || link == nullptr)
        return;
    const int action = command->Tag() >> 16;
    const int value = command->Tag() & 0xFFFF;
    switch (action) {
    case kActionReset: link->SetUserDefine({}); break;
    case kActionDelete: controller->DeleteSelection(false, false); return;
    case kActionDeleteItem: controller->DeleteSelection(true, false); return;
    case kActionDeleteLink: controller->DeletePopupLink(); return;
    case kActionPaintStyle: link->SetUserPaintStyle(TdxBarPaintStyle(value)); break;
    case kActionPosition: link->SetPosition(TdxBarItemPosition(value)); break;
    case kActionViewLevels: {
        // The set is changed in a local copy and stored once, so the link goes straight from the
        // old set to the new one.
        TdxBarItemViewLevels levels = link->GetViewLevels();
        if (value <= 3) {
            const auto level = TdxBarItemViewLevel(value);
            if (levels.Contains(level))
                levels.Exclude(level);
            else
                levels.Include(level);
        } else if (value == 4) {
            levels = kAllViewLevels;
        } else if (value <= 8) {
            levels = TdxBarItemViewLevels{TdxBarItemViewLevel(value - 5)};
        }
        link->SetViewLevels(levels);
        // The menu stays open after these commands, so its check marks have to follow the new set
        // at once.
        RefreshViewLevelChecks(command, link);
        break;
    }
    case kActionButtonGroup: {
        if (value <= 2) {
            link->SetButtonGroup(TdxBarButtonGroupPosition(value));
            controller->ApplyActionToSelection(action);
            return;
        }
        // Grouping works on the selected links that share the popup link's collection; selected
        // objects elsewhere are not touched.
        TdxBarItemLinks* links = link->GetLinks();
        const std::vector<TdxBarItemLink*> grouped = SelectedLinksOfCollection(link);
        links->BeginUpdate();
        for (TdxBarItemLink* member : grouped)
            member->SetButtonGroup(value == 3 ? bgpMember : bgpNone);
        // The members are all marked first, then the first is turned into the start: three links
        // become bgpStart, bgpMember, bgpMember. Ungrouping needs no such second step.
        if (value == 3)
            grouped.front()->SetButtonGroup(bgpStart);
        links->EndUpdate();
        // This branch has changed every member itself and bypasses ApplyActionToSelection, so it
        // reports the modification on its own.
        controller->NotifyModified();
        return;
    }
    // The three switches invert the popup link's own state. ApplyActionToSelection runs after
    // that, when the link already holds the new value.
    case kActionBeginGroup: link->SetBeginGroup(!link->GetBeginGroup()); break;
    case kActionVisible: link->SetVisible(!link->GetVisible()); break;
    case kActionMostRecentlyUsed: link->SetMostRecentlyUsed(!link->GetMostRecentlyUsed()); break;
    default: return;
    }
    controller->ApplyActionToSelection(action);
}

// Takes over the text of the name edit. In the designer the item gets the caption and the action
// is applied to the selection; while a user customizes, only the popup link's user caption changes
// and the item keeps its own.
void LinkPopupNameEditChanged(TObject* sender)
{
    auto* edit = dynamic_cast<TdxBarWindowItem*>(sender);
    TdxBarDesignController* controller = Controller();
    TdxBarItemLink* link = controller->PopupLink();
    if (edit == nullptr || link == nullptr)
        return;
    const AnsiString text = edit->GetText();
    if (text.empty()) {
        // The menu chain is hidden before the message box is shown. The empty text is then dropped
        // and the old caption stays.
        if (TdxBarCustomizingPopup* popup = controller->Popup())
            HideMenuChain(popup->GetBarControl());
        BarMessageBox(AnsiString(kBlankName), MB_OK | MB_ICONERROR);
        return;
    }
    TdxBarManager* manager = link->GetBarManager();
    if (manager != nullptr && manager->IsDesigning()) {
        if (link->GetItem() != nullptr)
            link->GetItem()->SetCaption(text);
        controller->ApplyActionToSelection(kActionName);
    } else {
        link->SetUserCaption(text);
    }
}
