#pragma once

#include "controls/bars/bar_component.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bars_fwd.h"
#include "platform/rtl/delegate.h"

#include <functional>
#include <memory>
#include <vector>

class TdxBarSubMenuControl;
class TdxBarQuickControl;

// What a kind of bar window offers of the customizing actions, and the adding commands it lists in
// design mode. Used through the class instance only (ClassInstanceAs).
class TCustomdxBarControlDesignHelper : public TObject
{
    DECLARE_CLASS(TCustomdxBarControlDesignHelper, TObject)

public:
    virtual void RemoveForbiddenActions(TdxBarCustomizingActions& actions) { actions &= ~GetForbiddenActions(); }
    // Appends the controller's registered item editors (their classes).
    virtual void GetItemEditorClasses(std::vector<TClass>& list);
    // Paint style, position, view levels, button group, most recently used.
    virtual TdxBarCustomizingActions GetForbiddenActions() { return 0x09E0; }
};

class TdxBarControlDesignHelper : public TCustomdxBarControlDesignHelper
{
    DECLARE_CLASS(TdxBarControlDesignHelper, TCustomdxBarControlDesignHelper)

public:
    // Toolbars show paint styles but keep no recently-used flag.
    TdxBarCustomizingActions GetForbiddenActions() override { return 0x09C0; }
};

class TdxBarSubMenuControlDesignHelper : public TCustomdxBarControlDesignHelper
{
    DECLARE_CLASS(TdxBarSubMenuControlDesignHelper, TCustomdxBarControlDesignHelper)

public:
    void GetItemEditorClasses(std::vector<TClass>& list) override;
    // Menus keep the recently-used flag but have no paint styles.
    TdxBarCustomizingActions GetForbiddenActions() override { return 0x01E0; }
};

class TdxBarApplicationMenuControlDesignHelper : public TdxBarSubMenuControlDesignHelper
{
    DECLARE_CLASS(TdxBarApplicationMenuControlDesignHelper, TdxBarSubMenuControlDesignHelper)

public:
    // The application menu keeps no usage data either.
    TdxBarCustomizingActions GetForbiddenActions() override { return 0x09E0; }
};

// Item editors: the adding commands of design mode. Used through the class instance only.
class TdxBarControlEditor : public TObject
{
    DECLARE_CLASS(TdxBarControlEditor, TObject)

public:
    // The class of the item to create for the clicked command's caption; nil in the base.
    virtual TClass GetItemClass(const AnsiString& caption);
    virtual AnsiString GetCaption() { return {}; }
    // Prepares the command (its click handler and enabled state).
    virtual void InitCommandItem(TdxBarItemLink* link);
    virtual TClass GetCommandItemClass() { return nullptr; }
    virtual void ItemCreated(TdxBarItemLink*, const AnsiString&) {}
    // Adds the editor's command to the links (caption, command class, then InitCommandItem).
    virtual void AddCommands(TdxBarItemLinks* links);

protected:
    // Whether the adding commands work: not inside a frame embedded in a form being designed.
    static bool CommandsEnabled(TdxBarManager* manager);
    void CommandClick(TObject* sender);
};

class TdxAddSubItemEditor : public TdxBarControlEditor
{
    DECLARE_CLASS(TdxAddSubItemEditor, TdxBarControlEditor)

public:
    TClass GetItemClass(const AnsiString& caption) override;
    AnsiString GetCaption() override { return "Добавить &подменю"_cp; }
    TClass GetCommandItemClass() override;
};

class TdxAddButtonEditor : public TdxAddSubItemEditor
{
    DECLARE_CLASS(TdxAddButtonEditor, TdxAddSubItemEditor)

public:
    TClass GetItemClass(const AnsiString& caption) override;
    AnsiString GetCaption() override { return "Добавить &кнопку"_cp; }
};

class TdxAddSeparatorEditor : public TdxAddSubItemEditor
{
    DECLARE_CLASS(TdxAddSeparatorEditor, TdxAddSubItemEditor)

public:
    TClass GetItemClass(const AnsiString& caption) override;
    AnsiString GetCaption() override { return "Добавить &разделитель"_cp; }
};

// "Add item": a sub-menu listing one command per offered item class, captioned with its name.
class TdxItemsEditorEx : public TdxBarControlEditor
{
    DECLARE_CLASS(TdxItemsEditorEx, TdxBarControlEditor)

public:
    TClass GetItemClass(const AnsiString& caption) override;
    AnsiString GetCaption() override { return "Добавить &элемент"_cp; }
    TClass GetCommandItemClass() override;
    void InitCommandItem(TdxBarItemLink* link) override;
    virtual void FillItemClassList(TdxBarItemLinks* links);
};

// The menu a customizing popup shows (the link popup and the toolbars popup): a popup menu that
// draws with a given painter, never waits for its close and tells its owner when it closes.
class TdxBarCustomizingPopup : public TdxBarCustomPopupMenu
{
    DECLARE_CLASS(TdxBarCustomizingPopup, TdxBarCustomPopupMenu)

public:
    explicit TdxBarCustomizingPopup(TComponent* owner) : TdxBarCustomPopupMenu(owner) {}
    void SetPainter(TdxBarPainter* painter) { FPainter = painter; }
    TdxBarSubMenuControl* CreateBarControl() override;
    // Shows the menu with its top-left corner at a screen point.
    void ShowAt(const TPoint& p);

private:
    TdxBarPainter* FPainter = nullptr;
};

class TdxBarToolbarsPopup : public TdxBarCustomizingPopup
{
    DECLARE_CLASS(TdxBarToolbarsPopup, TdxBarCustomizingPopup)

public:
    explicit TdxBarToolbarsPopup(TComponent* owner) : TdxBarCustomizingPopup(owner) {}
};

using TdxBarFillPopupProc = TDelegate<void(TdxBarItemLinks* links)>;

// The customizing dialog as the controller sees it: the dialogs' start-up fills these, as the
// buttons' drop-down menu hook is filled. Without them there is no dialog.
struct TdxBarCustomizingFormHooks
{
    // Whether a customizing dialog is open (for any manager).
    bool (*IsOpen)() = nullptr;
};
TdxBarCustomizingFormHooks& BarCustomizingFormHooks();
bool IsCustomizingFormOpen();

// The one meeting point of customizing mode and design mode: the selected customizing object,
// deletion of the selection, the customizing popups and their temporary command items, and the
// registries of design helpers and item editors.
class TdxBarDesignController : public TObject
{
    DECLARE_CLASS(TdxBarDesignController, TObject)

public:
    TdxBarDesignController();
    ~TdxBarDesignController() override;
    TdxBarDesignController(const TdxBarDesignController&) = delete;
    TdxBarDesignController& operator=(const TdxBarDesignController&) = delete;

    // --- Registries ---------------------------------------------------------------------------
    void RegisterDesignHelper(TClass windowClass, TClass helperClass);
    void UnregisterDesignHelper(TClass windowClass, TClass helperClass = nullptr);
    // The helper of the nearest registered ancestor of the window class; the base helper when none.
    TCustomdxBarControlDesignHelper* GetDesignHelper(TClass windowClass) const;
    void RegisterItemEditor(TClass editorClass);
    void UnregisterItemEditor(TClass editorClass);
    const std::vector<TClass>& ItemEditors() const { return FItemEditors; }

    // --- Temporary items and popup commands ----------------------------------------------------
    TdxBarItemLink* AddPopupCommand(TdxBarItemLinks* links, TClass itemClass, bool beginGroup, Integer tag,
                                    const TNotifyEvent& onClick, const AnsiString& caption);
    // A new item of the class kept until the temporary items are cleared: it belongs to the
    // manager (the one whose links show it) yet stands in none of its lists.
    TdxBarItem* NewTemporaryItem(TClass itemClass, TdxBarManager* manager);
    // Takes the item out of its manager's items (and its owner's components) and keeps it until
    // the temporary items are cleared. list: another list to keep it in (nil for the controller's).
    void AddTemporaryItem(TdxBarItem* item, std::vector<TdxBarItem*>* list = nullptr);
    void ClearTemporaryItems();
    Integer TemporaryItemCount() const { return Integer(FTemporaryItems.size()); }
    // "Настроить..." when the manager may be customized; nil when not added.
    TdxBarItemLink* AddCustomizeCommand(TdxBarItemLinks* links, TClass itemClass, bool beginGroup);
    // Frees the items of the links, first to last, until the links are empty.
    void FreeItemsOfLinks(TdxBarItemLinks* links);
    // Design mode: a new item of the class linked right after the popup link.
    TdxBarItemLink* AddNewItemLink(TClass itemClass);

    // --- Selection ----------------------------------------------------------------------------
    // op: 0 adds, 1 toggles (refreshes), 2 selects only the object.
    void SelectObject(IdxBarSelectableItem* object, int op);
    void RefreshSelection();
    void ObjectDestroyed(IdxBarSelectableItem* object);
    // A manager goes: its popups close and its temporary items are freed.
    void ManagerDestroying(TdxBarManager* manager);
    IdxBarSelectableItem* SelectedObject() const { return FSelectedObject; }
    bool IsSelectedObject(IdxBarSelectableItem* object) const { return object != nullptr && object == FSelectedObject; }
    bool IsPrimarySelection(IdxBarSelectableItem* object) const;
    bool DeleteSelection(bool deleteItems, bool checkWindow);
    void DeletePopupLinkItem();
    void DeletePopupLink();
    void SelectParentOfSelection();
    void ApplyActionToSelection(int action);
    void NotifyModified();
    void NotifyDesigner(TdxBarManager* manager);

    // --- Popups -------------------------------------------------------------------------------
    void ShowCustomizingPopup(TdxBarManager* manager, TdxBarPainter* painter, TdxBarItemLink* link,
                              TCustomdxBarControl* barControl, const TdxBarFillPopupProc& fillProc);
    void ShowLinkPopup(TCustomdxBarControl* barControl, TdxBarItemLink* link);
    void BuildToolbarsPopup(TdxBarItemLinks* links);
    void ShowToolbarsPopup(TdxBarManager* manager, TdxBarPainter* painter);
    void SetPopupTopmost(bool flag);
    bool IsPopupShown() const;
    bool IsPopupLink(TdxBarItemLink* link) const { return link != nullptr && link == FPopupLink; }
    bool HasPopupLink() const { return FPopupLink != nullptr; }
    TdxBarCustomizingPopup* Popup() const { return FPopup; }
    // Closes and frees the open customizing popup, if any.
    void ClosePopup();

    TCustomdxBarControl* PopupBarControl() const { return FPopupBarControl; }
    TdxBarManager* PopupManager() const { return FPopupManager; }
    TdxBarItemLink* PopupLink() const { return FPopupLink; }
    TdxBarItemLinks* PopupLinks() const { return FPopupLinks; }
    // The links new items of the design-time editors join (ShowLinkPopup sets the window's).
    void SetPopupLinks(TdxBarItemLinks* links) { FPopupLinks = links; }

    // The quick-customization popup of a toolbar's mark, shown below the mark's screen rectangle.
    void ShowQuickControl(TdxBarControl* toolbar, const TRect& markRect);
    void CloseQuickControl();
    // The popup's window; nil when none is open.
    TdxBarQuickControl* QuickControl() const;
    bool IsQuickControlOpen() const;
    // The popup hid itself: it is freed at the next chance, not inside its own close.
    void QuickControlClosed(TdxBarQuickControl* control);
    // A toolbar window goes: the popups opened from it (open or closed) go first, as they show
    // the links of its bar.
    void ToolbarWindowGone(TdxBarControl* window);

    // A modal move or drag loop runs: the keyboard hook leaves the keys alone.
    bool IsMouseLoop() const { return FMouseLoop; }
    void SetMouseLoop(bool value);

    // The link popup and the toolbars popup's toggles; public for the popups' commands.
    void ToolbarButtonClick(TObject* sender);
    void CustomizeCommandClick(TObject* sender);

private:
    // Frees the quick-customization popups, open or closed, that shows answers true for.
    void DropQuickControls(const std::function<bool(const TdxBarQuickControl*)>& shows);
    void BarControlGone(TCustomdxBarControl* control);
    void ForgetPopupLink();
    // The popup that closed is freed at the next chance, not inside its own close.
    void PopupClosed(TObject* sender);
    // Fills a new popup; false (and the popup freed) when it stays empty.
    bool FillAndShowPopup(TdxBarCustomizingPopup* popup, TdxBarManager* manager, TdxBarPainter* painter,
                          const std::function<void(TdxBarItemLinks*)>& fill);
    void ShowPopupAtCursor();
    void FreeClosedPopups();
    bool PassesDeleteTest(IdxBarSelectableItem* candidate, const std::vector<TObject*>& selection) const;
    IdxBarSelectableItem* FindObjectToSelectAfterDelete(const std::vector<TObject*>& selection) const;
    void UpdatePopupManager();

    std::vector<std::pair<TClass, TClass>> FDesignHelpers;
    std::vector<TClass> FItemEditors;
    std::vector<TdxBarItem*> FTemporaryItems;  // owned
    IdxBarSelectableItem* FSelectedObject = nullptr;
    TdxBarCustomizingPopup* FPopup = nullptr;  // owned
    std::vector<TdxBarCustomizingPopup*> FClosedPopups;  // owned, freed at the next chance
    TCustomdxBarControl* FPopupBarControl = nullptr;
    TdxBarManager* FPopupManager = nullptr;
    TdxBarItemLink* FPopupLink = nullptr;
    TdxBarItemLinks* FPopupLinks = nullptr;
    TdxBarQuickControl* FQuickControl = nullptr;  // owned
    std::vector<TdxBarQuickControl*> FClosedQuickControls;  // owned, freed at the next chance
    // The objects DeleteSelection is freeing (and the one it selects next): those that go meanwhile
    // are cleared here, so that none is freed twice.
    std::vector<IdxBarSelectableItem*> FDeleting;
    bool FNotifying = false;
    bool FMouseLoop = false;
};

// The one controller, made on first use.
TdxBarDesignController* GetBarDesignController();
// Whether the controller was made (destructors ask before telling it they go).
bool HasBarDesignController();
// Frees the controller (the library's shut-down).
void FreeBarDesignController();
// Registers the library's item editors and design helpers (the library's start-up).
void RegisterBarDesignDefaults();

// The bar a popup command stands for (kept in its link's Data), when the bar is still there.
TdxBar* LiveBarOfCommand(TObject* sender);

// Closes a menu window together with the menus opened from it, innermost first.
void HideMenuChain(TCustomdxBarControl* menu);

// The selectable interface of an object of the bar library (bar, item, link), nil for others.
IdxBarSelectableItem* AsBarSelectableItem(TObject* object);
