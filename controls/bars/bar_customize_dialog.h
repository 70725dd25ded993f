#pragma once

#include "controls/bars/bar_component.h"
#include "controls/bars/bars_fwd.h"
#include "controls/foundation/component_collection.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/std_list_box.h"
#include "platform/rtl/verify.h"
#include "platform/user/messages.h"

#include <functional>
#include <memory>
#include <vector>

class TdxBarCustomizingDesignMenus;
class TdxBarItem;
class TdxBarGroup;
class TdxBarManager;
class TCheckBox;
class TComboBox;
class TPageControl;
class TTabSheet;

// What stands in for a form designer's selection outside design mode: the bars and commands the
// user picked in the Customize dialog. Selecting an object drops the selected objects of its family
// (bars, or commands), and every object added or removed is told so that it repaints.
class TdxBarRunTimeSelectionController : public IdxBarDesigner
{
public:
    bool CanDeleteComponent(TComponent*) override { return true; }
    const std::vector<TObject*>& GetSelection() const { return FSelection; }
    void GetSelectionList(std::vector<TObject*>& list) override { list.insert(list.end(), FSelection.begin(), FSelection.end()); }
    int GetSelectionStatus(TObject* object) override { return IsComponentSelected(object) ? 1 : 0; }
    bool IsComponentSelected(TObject* object) override;
    // Operations 0 and 2 select the component exclusively; the others are ignored.
    void SelectComponent(TObject* component, int operation) override;
    void SetSelection(const std::vector<TObject*>& list);
    void SelectExclusive(TObject* component);
    // Forgets an object that goes away, without telling it.
    void Forget(TObject* object);

    TNotifyEvent OnSelectionChanged;

private:
    void Add(TObject* object);
    void Remove(TObject* object);
    std::vector<TObject*> FSelection;
    int FUpdateCount = 0;
    bool FChanged = false;
};

// The private messages every list of the dialog handles: refill, take the selection from the
// controller, update the enabled states of the page's buttons.
inline constexpr UINT WM_DXBAR_REFILL = WM_USER + 1;
inline constexpr UINT WM_DXBAR_TAKESELECTION = WM_USER + 2;
inline constexpr UINT WM_DXBAR_UPDATEACTIONS = WM_USER + 3;

// The Customize dialog a manager shows while it is in customizing mode: toolbars switched on and
// off, created, renamed, deleted and reset; commands by category, dragged onto bars and menus; the
// manager's display options. One per process, modeless; the forms holding managers are disabled
// while it is shown.
class TdxBarCustomizingForm : public TForm
{
    DECLARE_CLASS(TdxBarCustomizingForm, TForm)

public:
    explicit TdxBarCustomizingForm(TComponent* owner);
    ~TdxBarCustomizingForm() override;
    // Sets the dialog up for the manager (the constructor of the description-made form is plain).
    void Setup(TdxBarManager* manager);

    TdxBarManager* GetManager() const { return FManager; }
    TdxBarRunTimeSelectionController* GetSelectionController() const { return FController.get(); }
    void RefreshAll();
    void UpdateOptions();
    void UpdateHelpButton();
    // RefreshList: every list refilled and its selection taken; with an object only its entry.
    void RefreshList(TListBox* list, TObject* object = nullptr);
    // The bars shown in the toolbars list (hidden ones are left out at run time).
    TdxBar* BarAt(Integer index) const;
    // Flips a bar's visibility when it can be closed; beeps otherwise.
    void ToggleBarVisible(Integer index);
    // The manager's category index of an entry of the categories list.
    Integer CategoryOfEntry(Integer entry) const;

    // Handlers bound by the description.
    void FormClose(TObject* sender, TCloseAction& action);
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void BHelpClick(TObject* sender);
    void BCloseClick(TObject* sender);
    void lbBarsListClick(TObject* sender);
    void lbBarsListDblClick(TObject* sender);
    void lbBarsListDrawItem(TWinControl* control, Integer index, TRect rect, TOwnerDrawState state);
    void lbBarsListKeyDown(TObject* sender, Word& key, TShiftState shift);
    void lbBarsListMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void aNewToolBarExecute(TObject* sender);
    void aRenameToolBarExecute(TObject* sender);
    void aDeleteToolBarExecute(TObject* sender);
    void aResetToolBarExecute(TObject* sender);
    void lbCategoriesClick(TObject* sender);
    void lbCategoriesMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void lbItemsClick(TObject* sender);
    void lbItemsDrawItem(TWinControl* control, Integer index, TRect rect, TOwnerDrawState state);
    void lbItemsMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void CBLargeIconsClick(TObject* sender);
    void CBHint1Click(TObject* sender);
    void CBHint2Click(TObject* sender);
    void ComboBoxMenuAnimationsClick(TObject* sender);
    void CBMenusShowRecentItemsFirstClick(TObject* sender);
    void CBShowFullMenusAfterDelayClick(TObject* sender);
    void BResetUsageDataClick(TObject* sender);

    // Design mode: categories and commands edited on the Commands page (their menus, keys and the
    // dragging of categories), the all-commands page, the groups page.
    // Mode 0 appends a category, 1 inserts it before the selected one, 2 renames the selected one.
    void EditCategory(int mode);
    void CategoriesDeleteClick(TObject* sender);
    void SetSelectedCategoryVisible(bool visible);
    void SetSelectedCategoryItemsVisible(TdxBarItemVisible value);
    void lbCategoriesKeyDown(TObject* sender, Word& key, TShiftState shift);
    // A category pressed and dragged over another moves to its place.
    void lbCategoriesMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void lbCategoriesMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    // Insert adds a command of the chosen category, Delete deletes the chosen commands, Ctrl+Up
    // and Ctrl+Down move them.
    void lbItemsKeyDown(TObject* sender, Word& key, TShiftState shift);
    void lbItemsMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    // What the category entries may do now: a category is chosen (Insert, Rename, Visible, Items
    // Visible), its settings, and whether it may be deleted (another remains and every command of
    // the list may go).
    struct CategoryActionStates
    {
        bool Chosen = false;
        bool Visible = false;
        TdxBarItemVisible ItemsVisible = ivAlways;
        bool Delete = false;
    };
    CategoryActionStates CategoryActions() const;
    struct CommandActionStates
    {
        bool Add = false;
        bool Delete = false;
        bool Clear = false;
        bool MoveUp = false;
        bool MoveDown = false;
        bool SubMenuEditor = false;
    };
    CommandActionStates CommandActions() const;
    void aAddItemExecute(TObject* sender);
    void aDeleteItemExecute(TObject* sender);
    void aClearItemListExecute(TObject* sender);
    // The sender's Tag is the direction: -1 up, 1 down.
    void aMoveItemExecute(TObject* sender);
    void aSubMenuEditorExecute(TObject* sender);
    // The category being dragged in the categories list; -1 when none.
    Integer GetDragCategoryIndex() const { return FDragCategoryIndex; }
    TdxBarCustomizingDesignMenus* GetDesignMenus() const { return FDesignMenus.get(); }
    template <typename T> T* Part(const char* name) const
    {
        auto* found = dynamic_cast<T*>(FindComponent(name));
        Verify(found != nullptr);
        return found;
    }
    void LAllCommandsClick(TObject* sender);
    void LAllCommandsDrawItem(TWinControl* control, Integer index, TRect rect, TOwnerDrawState state);
    void CBShowCommandsWithShortCutClick(TObject* sender);
    // The three measured column widths of the all-commands list: name, caption, shortcut.
    const Integer* GetAllCommandsColumns() const { return FAllCommandsColumns; }
    void GroupListMeasureItem(TWinControl* control, Integer index, Integer& height);
    void lbGroupsClick(TObject* sender);
    void lbGroupsDrawItem(TWinControl* control, Integer index, TRect rect, TOwnerDrawState state);
    void lbGroupsKeyDown(TObject* sender, Word& key, TShiftState shift);
    void lbGroupItemsClick(TObject* sender);
    void lbGroupItemsDrawItem(TWinControl* control, Integer index, TRect rect, TOwnerDrawState state);
    void lbGroupItemsKeyDown(TObject* sender, Word& key, TShiftState shift);
    void aAddGroupExecute(TObject* sender);
    void aDeleteGroupExecute(TObject* sender);
    void aMoveGroupExecute(TObject* sender);
    void aAddGroupItemExecute(TObject* sender);
    void aDeleteGroupItemExecute(TObject* sender);
    void aMoveGroupItemExecute(TObject* sender);
    // The group whose members the members list shows (the first selected group); nil when none.
    TdxBarGroup* SelectedGroup() const;

protected:
    void CreateParams(TCreateParams& params) override;
    // Opened for a running program, the description's design pages are not made at all.
    void ReadState(TReader& reader) override;
    void WndProc(TMessage& message) override;

private:
    void SetupTexts();
    void SubclassList(TListBox* list);
    void ListWndProc(TListBox* list, TMessage& message);
    void FillList(TListBox* list);
    void TakeSelection(TListBox* list);
    void UpdateActions(TListBox* list);
    void PushSelection(TListBox* list);
    void SelectionChanged(TObject* sender);
    void BarsChanged(TObject* sender, TcxComponentCollectionItem* item, TcxComponentCollectionNotification action);
    void ItemsChanged(TObject* sender, TComponent* component, TdxComponentListChangeKind kind);
    void DeleteSelectedBars();
    TCustomForm* ManagerForm(TdxBarManager* manager) const;
    // A wheel turn (CM_MOUSEWHEEL) over a list while no list has the focus scrolls that list.
    bool ScrollListUnderCursor(const TMessage& message);
    TdxBar* SelectedBar() const;
    void SetOptionChecks(bool largeIcons, bool hint, bool shortcut);

    TdxBarManager* FManager = nullptr;
    std::unique_ptr<TdxBarRunTimeSelectionController> FController;
    std::vector<TListBox*> FLists;
    std::vector<TWndMethod> FSavedProcs;
    std::vector<HWND> FDisabledWindows;
    std::vector<TdxBar*> FShownBars;  // the bars of the toolbars list, entry by entry
    TListBox* FPushingList = nullptr;
    bool FUpdatingOptions = false;
    // The manager's change handlers before the dialog hooked them.
    TcxComponentCollectionChangeEvent FSavedBarsHandler;
    TdxComponentListChangedEvent FSavedItemsHandler;
    TdxComponentListChangedEvent FSavedGroupsHandler;
    bool FHooked = false;
    // Design mode.
    IdxBarDesigner* Designer() const;
    void SetupDesignPages();
    void FillAllCommands(TListBox* list);
    void FillGroupMembers(TListBox* list);
    void DrawGroupRow(TListBox* list, Integer index, const TRect& rect, TOwnerDrawState state);
    void GroupListKeyDown(bool members, Word& key, TShiftState shift);
    void GroupsChanged(TObject* sender, TComponent* component, TdxComponentListChangeKind kind);
    void SetupCommandsDesign();
    // The item index of the categories list as the manager's category; -1 when none.
    Integer ChosenCategory() const;
    // Whether the designer lets every entry of the list (or every chosen one) be deleted.
    bool CanDeleteEntries(TListBox* list, bool chosenOnly) const;
    // New entries may be added unless the manager's form is inherited from another one.
    bool CanAddEntries() const;
    // A left press takes the category to drag, a right one opens the category menu.
    void CategoriesMouseDownInDesign(TMouseButton button, Integer index, const TPoint& at);
    std::unique_ptr<TdxBarCustomizingDesignMenus> FDesignMenus;
    Integer FDragCategoryIndex = -1;
    TPoint FDragCategoryStart{};
    bool FCategoryDragStarted = false;
    Integer FAllCommandsColumns[3] = {0, 0, 0};
    std::vector<TObject*> FSelectedGroupItems;
    // Removes the list's selected objects (by the remove handler, else by freeing them), selects
    // the entry after them (or the nearest before), and tells the manager of the change.
    void DeleteSelected(TListBox* list, bool push, const std::function<void(TObject*)>& remove);
    // The enabled states of a list's delete, move-up and move-down commands.
    void ListActionStates(TListBox* list, bool& canDelete, bool& up, bool& down) const;
    std::vector<TObject*> SelectedObjects(TListBox* list) const;
    // The list's entries, and their order after the move its sender (a button tagged -1 up or 1
    // down) asks for.
    std::vector<TObject*> MovedOrder(TListBox* list, TObject* sender, std::vector<TObject*>& entries) const;
};

// The order of a list after moving its selected entries one place (direction -1 up, +1 down),
// keeping them together in their order: up, the first goes one place up (not above the top) and
// the others follow it; down, the last goes one place down (not below the end) and the others
// come right before it.
std::vector<TObject*> MoveSelectedEntries(const std::vector<TObject*>& entries, const std::vector<bool>& selected,
                                          int direction);

// The open dialog; nullptr when none.
TdxBarCustomizingForm* GetBarCustomizingForm();
// Called by the manager when its customizing mode starts (show) and ends (hide): a second
// manager's request while a dialog is open does nothing.
void ShowCustomizingForm(TdxBarManager* manager, bool show);
// Forward to the open dialog, when there is one.
void RefreshCustomizingForm();
void UpdateCustomizingFormHelpButton();
void UpdateCustomizingFormOptions();
// The dialog shows and hides with the application's form (flags of a window-position change).
void FollowOwnerVisibility(UINT windowPosFlags);
// A window shown (with the command) or hidden as the flags of a window-position change say.
void FollowWindowPosVisibility(HWND wnd, UINT windowPosFlags, int showCommand);
