#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/object.h"

#include <initializer_list>
#include <string_view>
#include <utility>

class TdxBarButton;
class TdxBarCombo;
class TdxBarCustomizingForm;
class TdxBarItem;
class TdxBarManager;
class TdxBarPopupMenu;

// The editing menus of the Customize dialog's Commands page at design time. The dialog gets a
// small bar manager of its own ("BarManager1") holding a category menu and a command menu, and a
// "... modify" button beside each list's label that opens its menu. Every entry runs one of the
// dialog's commands; the entries' enabled states are read from the dialog as a menu opens. The
// components belong to the dialog, which frees them.
class TdxBarCustomizingDesignMenus : public TObject
{
public:
    explicit TdxBarCustomizingDesignMenus(TdxBarCustomizingForm* form);

    // The menus draw in the customized manager's font, style and look.
    void FollowManager(TdxBarManager* manager);
    // Opens a menu with its top-left corner at a screen point; the call returns at once.
    void PopupCategoriesMenu(const TPoint& screen);
    void PopupCommandsMenu(const TPoint& screen);

    TdxBarManager* GetBarManager() const { return FBarManager; }
    TdxBarPopupMenu* GetCategoriesMenu() const { return FCategoriesMenu; }
    TdxBarPopupMenu* GetCommandsMenu() const { return FCommandsMenu; }

private:
    // One entry: a button of the menu's category, with a shortcut shown beside it (0: none).
    TdxBarButton* NewEntry(const char* name, std::string_view caption, int category, TShortCut shortCut,
                           void (TdxBarCustomizingDesignMenus::*run)(TObject*));
    // The menu's entries, each with whether it begins a group.
    TdxBarPopupMenu* NewMenu(const char* name, std::initializer_list<std::pair<TdxBarItem*, bool>> entries);
    void NewModifyButton(const char* name, const char* placeName, const char* labelName, TdxBarPopupMenu* menu);
    void Popup(TdxBarPopupMenu* menu, const TPoint& screen);
    // The menus' OnPopup: the entries take the dialog's current states.
    void CategoriesMenuPopup(TObject* sender);
    void CommandsMenuPopup(TObject* sender);

    void CategoriesAddClick(TObject* sender);
    void CategoriesInsertClick(TObject* sender);
    void CategoriesRenameClick(TObject* sender);
    void CategoriesVisibleClick(TObject* sender);
    void CategoriesItemsVisibleChange(TObject* sender);
    void CategoriesDeleteClick(TObject* sender);
    void CommandsAddClick(TObject* sender);
    void CommandsDeleteClick(TObject* sender);
    void CommandsClearClick(TObject* sender);
    void CommandsMoveClick(TObject* sender);
    void CommandsSubMenuEditorClick(TObject* sender);

    TdxBarCustomizingForm* FForm;
    TdxBarManager* FBarManager = nullptr;
    TdxBarPopupMenu* FCategoriesMenu = nullptr;
    TdxBarPopupMenu* FCommandsMenu = nullptr;
    TdxBarButton* FCategoriesInsert = nullptr;
    TdxBarButton* FCategoriesRename = nullptr;
    TdxBarButton* FCategoriesVisible = nullptr;
    TdxBarCombo* FCategoriesItemsVisible = nullptr;
    TdxBarButton* FCategoriesDelete = nullptr;
    TdxBarButton* FCommandsAdd = nullptr;
    TdxBarButton* FCommandsDelete = nullptr;
    TdxBarButton* FCommandsClear = nullptr;
    TdxBarButton* FCommandsMoveUp = nullptr;
    TdxBarButton* FCommandsMoveDown = nullptr;
    TdxBarButton* FCommandsSubMenuEditor = nullptr;
    // Set while the menu takes the dialog's states, so that the combo's change is not an edit.
    bool FUpdating = false;
};
