#pragma once

#include "controls/bars/bar_component.h"
#include "controls/bars/bar_merge.h"
#include "controls/bars/bars_fwd.h"
#include "controls/foundation/mouse_tracking.h"
#include "platform/classes/component.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/string_list.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TWinControl;
class TMemIniFile;
class TCustomIniFile;
struct TdxBarDeferredLayout;
class TcxLookAndFeel;
class TdxThemeChangedNotificator;
class TdxBarPopupMenuLinks;

enum TdxBarMenuAnimations : unsigned char
{
    maNone,
    maRandom,
    maUnfold,
    maSlide,
    maFade
};
using TdxBarDockingStyles = TSet<TdxBarDockingStyle>;

using TdxBarEvent = TDelegate<void(TdxBarManager* sender, TdxBar* bar)>;
using TdxBarItemLinkEvent = TDelegate<void(TdxBarManager* sender, TdxBarItemLink* link)>;
using TdxBarClickItemEvent = TDelegate<void(TdxBarManager* sender, TdxBarItem* clickedItem)>;
using TdxBarMergeItemLinkEvent =
    TDelegate<void(TdxBarManager* sender, TdxBarItemLinks* dstItemLinks, TdxBarItemLinks* srcItemLinks,
                   TdxBarItemLink* srcItemLink, TdxBarItemMergeKind& mergeKind, Integer& mergeIndex)>;
// addItems: the child's menu is merged (true) or taken back (false).
using TdxBarMergeEvent = TDelegate<void(TdxBarManager* sender, TdxBarManager* childBarManager, bool addItems)>;
using TdxBarCanDockingEvent =
    TDelegate<void(TdxBar* sender, TdxBarDockingStyle style, TObject* dockControl, bool& canDocking)>;
// A popup was filled: the application may add to or change its links.
using TdxBarShowPopupEvent = TDelegate<void(TdxBarManager* sender, TdxBarItemLinks* popupItemLinks)>;

// The per-form owner of commands (items in categories), toolbars and the state every bar window
// shares: painter, fonts, brushes, customizing mode. One windowed control holds at most one.
// Tells a manager's hot bar window that the cursor has left it.
class TdxBarHotBarTracker final : public IcxMouseTrackingCaller
{
public:
    explicit TdxBarHotBarTracker(TdxBarManager* manager) : FManager(manager) {}
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxMouseTrackingCaller, IInterface>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    void MouseLeave() override;
    // True while the tracking timer tells of the leave: the timer ends itself afterwards.
    bool IsLeaving() const { return FLeaving; }

private:
    TdxBarManager* FManager;
    bool FLeaving = false;
};

class TdxBarManager : public TComponent
{
    DECLARE_CLASS(TdxBarManager, TComponent)

public:
    explicit TdxBarManager(TComponent* owner);
    ~TdxBarManager() override;

    // --- Life ------------------------------------------------------------------------------
    void Loaded() override;
    void BeginUpdate();
    void EndUpdate(bool recalculate = true);
    bool IsUpdating() const { return FUpdateCount > 0; }
    bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
    bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
    bool IsLoading() const { return ComponentState().Contains(csLoading); }
    bool IsInLoadPhase() const { return IsLoading() || FLoadedProcessing; }
    bool IsLoadingItems() const { return FLoadingItems; }
    bool IsCustomizing() const { return FIsCustomizing || IsDesigning(); }
    void SetCustomizing(bool value);
    void NotifyModified();
    void LockModified();
    void UnlockModified(bool notify = true);
    bool IsModifiedPending() const { return FModifiedPending; }
    // Counted by every outer notice that reached the designer (none is attached in the program).
    Integer ModifiedCount() const { return FModifiedCount; }

    // --- Items, categories, groups ---------------------------------------------------------
    Integer GetItemCount() const;
    TdxBarItem* GetItem(Integer index) const;  // nullptr out of range
    TdxBarItem* CreateItem(TClass itemClass);
    TdxBarItem* FindItemByName(std::string_view name) const;
    void MoveItem(Integer curIndex, Integer newIndex);
    Integer GetItemsByCategory(Integer category, std::vector<TdxBarItem*>& list) const;
    Integer GetVisibleItemsByCategory(Integer category, std::vector<TdxBarItem*>& list) const;
    // The items' categories were set past SetCategory (the category list renumbering them), or
    // an item made its child links after joining the list.
    void ItemIndexChanged() { FItemIndex.Valid = false; }
    // In design mode the designer names new components; without an answer the first free number
    // follows the prefix.
    AnsiString GetUniqueItemName(TClass itemClass) const;
    TdxBarManagerCategories* GetCategories() const { return FCategories.get(); }
    void SetCategories(TStrings* value);
    TStrings* GetCategoriesStrings() const;
    TdxBarItemVisible GetCategoryItemsVisible(Integer index) const;
    void SetCategoryItemsVisible(Integer index, TdxBarItemVisible value);
    bool GetCategoryVisible(Integer index) const;
    void SetCategoryVisible(Integer index, bool value);
    Integer GetVisibleCategoryIndex(Integer n) const;
    TdxBarGroup* CreateGroup();
    void AddGroup(TdxBarGroup* group);
    Integer GetGroupCount() const;
    TdxBarGroup* GetGroup(Integer index) const;
    TdxBarComponentList& Items() { return *FItems; }
    TdxBarComponentList& Groups() { return *FGroups; }

    // --- Bars ------------------------------------------------------------------------------
    TdxBars* GetBars() const { return FBars.get(); }
    // While the manager goes with its form, the first item to go frees the links of every bar
    // (once): bar after bar, as they were read, rather than item by item, which reaches thousands
    // of links and their memory in no order.
    void FreeBarLinksAsManagerGoes();
    TdxBar* AddToolbar(bool isMainMenu = false);
    TdxBar* FindBarByName(std::string_view name) const;
    TdxBar* FindBarByCaption(std::string_view caption) const;
    AnsiString GetUniqueBarCaption(std::string_view prefix) const;
    AnsiString GetUniqueBarName(std::string_view prefix) const;
    void ResetBar(TdxBar* bar);
    // Asks for a new caption in the toolbar-name dialog; true when the bar took it.
    bool RenameBarWithDialog(TdxBar* bar);
    // The window of the main menu bar; nil when there is none.
    TdxBarControl* GetMainMenuControl() const;
    // Closes the active bar window and its parent menus.
    static void HideAll();
    bool CanReset() const { return FReadStateCount > 0 && FAllowReset; }
    TdxBar* GetMainMenuBar() const { return FMainMenuBar; }
    // The layout saved at Loaded, complete (see TdxBarDeferredLayout).
    TMemIniFile* GetDefaultLayout() const;

    // --- Stored layout (bar_layout_store.cpp) ------------------------------------------------
    // Nothing happens for an empty path or file name.
    void LoadFromRegistry(const AnsiString& path);
    void SaveToRegistry(const AnsiString& path);
    void LoadFromIniFileName(const AnsiString& fileName);
    void SaveToIniFileName(const AnsiString& fileName);
    // kind: 1 registry, 0 INI text (see bar_layout_store.h).
    void LoadFromIniFile(TCustomIniFile* store, const AnsiString& base, Integer kind);
    void SaveToIniFile(TCustomIniFile* store, const AnsiString& base, Integer kind);
    // The design's layout into the memory copy that bar reset and the usage-data reset read.
    void SaveDefaultLayout();
    // The base of the INI and default layouts: the manager's component path and ".".
    AnsiString GetLayoutBase() const;
    // The stored number of the first bar of the default layout with this caption; -1 when none.
    Integer FindStoredBarIndex(const AnsiString& caption);
    void ResetUsageData();
    void ResetUsageDataWithConfirmation();
    bool IsSavingDefaultLayout() const { return FSavingDefaultLayout; }
    // While the default layout is saved into store: where its sections are kept instead of
    // written; nullptr otherwise.
    TdxBarDeferredLayout* DeferredDefaultLayout(const TCustomIniFile* store) const;
    // While a layout loads: the items it did not know (commands added after it was saved).
    bool IsMissingFromLoadedLayout(const TdxBarItem* item) const;
    bool HasMissingItems() const { return FMissingItems != nullptr && !FMissingItems->empty(); }
    void BeginPendingBars();
    void EndPendingBars();
    void AddPendingBar(TdxBar* bar);
    void RemovePendingBar(TdxBar* bar);
    bool HasPendingBars() const { return FPendingBars != nullptr; }
    bool IsPendingBar(TdxBar* bar) const;
    // Nil: every waiting bar whose explicit site is nil or has its window (the owner's window was
    // made); a site: the waiting bars docked in it (its window was made).
    void ShowPendingBars(TdxDockControl* site = nullptr);

    // --- Appearance (style, painter, colours, fonts) ---------------------------------------
    TdxBarManagerStyle GetStyle() const { return FStyle; }
    void SetStyle(TdxBarManagerStyle value);
    TdxBarManagerStyle GetEffectiveStyle() const;
    TdxBarManagerStyle GetPaintStyle() const;
    TClass GetPainterClass() const;
    TdxBarPainter* GetPainter() const { return FPainter; }
    TClass GetCurrentPainterClass() const;
    void RefreshStyle();
    void RefreshColors();
    // Every dock site and bar window of the manager paints itself again; with frameChanged (a new
    // painter) the sites lay their rows out again and the bar windows measure their frames anew.
    void RepaintBarWindows(bool frameChanged);
    bool UsesRecentItems() const { return GetEffectiveStyle() != bmsStandard; }
    bool ShowRecentItemsFirst() const { return UsesRecentItems() && FMenusShowRecentItemsFirst; }
    bool IsFlatStyle() const { return FStyle == bmsFlat; }
    TColor GetDockColor() const;
    void SetDockColor(TColor value);
    bool IsDockColorStored() const { return !FAutoDockColor; }
    TColor GetFlatBrushColor(Integer index) const;  // 0 border, 1 bar, 2 checked, 3 pressed, 4 selected
    TColor GetFlatSelectedColor() const { return GetFlatBrushColor(4); }
    TColor GetThemedBarColor() const { return FThemedBarColor; }
    // A solid brush of the themed bar colour, for the themed look's bars.
    HBRUSH GetThemedBarBrush() const { return FThemedBarBrush; }
    HBRUSH GetFlatBrush(Integer index) const;
    TFont* GetFont() const { return FFont.get(); }
    bool IsFontStored() const { return !FUseSystemFont; }
    void SetFont(TFont* value);
    TFont* GetBarFont() const { return FBarFont.get(); }
    TFont* GetSmallCaptionFont() const { return FSmallCaptionFont.get(); }
    bool GetUseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool value);
    bool GetScaled() const { return FScaled; }
    void SetScaled(bool value);
    void UpdateSystemFont();
    TdxBarImageOptions* GetImageOptions() const { return FImageOptions.get(); }
    void SetImageOptions(TdxBarImageOptions* value);
    TdxBarBackgrounds* GetBackgrounds() const { return FBackgrounds.get(); }
    void SetBackgrounds(TdxBarBackgrounds* value);
    TcxLookAndFeel* GetLookAndFeel() const { return FLookAndFeel.get(); }
    void SetLookAndFeel(TcxLookAndFeel* value);
    Integer GetGlyphSize() const;
    TdxEventHandlerCollection& FontChangedHandlers() { return FFontChangedHandlers; }
    TdxEventHandlerCollection& AfterLoadLayoutHandlers() { return FAfterLoadHandlers; }
    TdxEventHandlerCollection& AfterSaveLayoutHandlers() { return FAfterSaveHandlers; }
    TdxEventHandlerCollection& MergeHandlers() { return FMergeHandlers; }

    // --- Recent items ----------------------------------------------------------------------
    unsigned char GetMostRecentItemsPercents() const { return FMostRecentItemsPercents; }
    void SetMostRecentItemsPercents(unsigned char value);
    // The initial use count of links and the shortened menus' threshold.
    Integer GetRecentItemsThreshold() const { return FRecentItemsThreshold; }

    // --- Events fired for the other units ---------------------------------------------------
    void DoClickItem(TdxBarItem* item);
    // The bar's NotDocking; for a form-edge site or none the manager's NotDocking, for a placeable
    // site its own acceptance of the bar; then OnDocking may change the answer.
    virtual bool IsDockingAllowed(TdxBar* bar, TdxBarDockingStyle style, TdxDockControl* dockControl = nullptr);
    void DoShowCustomizingPopup(TdxBarItemLinks* links);
    void DoShowToolbarsPopup(TdxBarItemLinks* links);
    void ItemLinkChanged(TdxBarItemLink* link);
    void BarVisibleChanged(TdxBar* bar);
    void BarDockingStyleChanged(TdxBar* bar);
    bool IsOtherManagerCustomizing() const;
    // While a customizing dialog comes or goes: the bar windows of every other manager look
    // unavailable, or normal again.
    void RefreshOtherManagersBarWindows() const;
    // Around the customizing dialog's modal actions and while another manager customizes: the
    // floating bar windows take no input, then the ones disabled here take it again.
    void DisableFloatingBarWindows();
    void EnableFloatingBarWindows();
    TWinControl* GetOwnerControl() const;
    // The form-edge dock site of a docking style, made with the manager on the owner form (again
    // on first use if the form freed it).
    TdxDockControl* GetDockSite(TdxBarDockingStyle style);
    TdxDockControl* FindDockSite(TdxBarDockingStyle style) const;
    void DockSiteDestroyed(TdxDockControl* site);
    // Placeable sites bound to the manager; it tells them when it goes.
    void AddDockControl(TdxDockControl* site);
    void RemoveDockControl(TdxDockControl* site);
    const std::vector<TdxDockControl*>& GetDockControls() const { return FDockControls; }
    // Lays the edge sites out again (after an update or a load).
    void UpdateDockSites();
    // The edge sites and the placeable ones, each once.
    std::vector<TdxDockControl*> AllDockControls() const;
    // --- The designer (a form designer or the customizing dialog's selection; none otherwise) ----
    void SetDesigner(IdxBarDesigner* designer) { FDesigner = designer; }
    IdxBarDesigner* GetDesigner() const { return FDesigner; }
    bool CanDeleteComponent(TComponent* component) const
    {
        return FDesigner == nullptr || FDesigner->CanDeleteComponent(component);
    }
    void GetSelectionList(std::vector<TObject*>& list) const;
    int GetSelectionStatus(TObject* object) const { return FDesigner != nullptr ? FDesigner->GetSelectionStatus(object) : 0; }
    bool IsComponentSelected(TObject* object) const { return GetSelectionStatus(object) == 1; }
    void SelectComponent(TObject* object, int operation) const;
    // The designer's selection, kept to the objects whose status is 1.
    void FilterSelectableObjects(std::vector<TObject*>& list) const;
    // The design controller's selected object when it is a link of this manager.
    TdxBarItemLink* GetSelectedLink() const;
    // Starts, runs and always ends a customizing drag of an item or a link. origin: the screen
    // point where the press began (nil: the cursor now).
    void DoDragItem(TdxBarItem* item, TdxBarItemLink* link, const TPoint* origin = nullptr);
    bool IsDragging() const { return FDragInfo != nullptr; }
    TdxBarDragInfo* GetDragInfo() const { return FDragInfo; }
    // The manager of the form this manager's owner sits in (found from the first windowed control
    // above the owner); nullptr when none.
    TdxBarManager* GetParentBarManager() const;

    // --- Merging (bar_merge.cpp) ----------------------------------------------------------------
    // The call-window-procedure hook's step when an MDI child comes, goes or changes its state.
    void CheckActiveMDIChild();
    // kind: 0 add, 1 remove, 2 maximized state changed.
    void MergeMDIChild(Integer kind, HWND child);
    void UnmergeForCustomizing(TdxBarManager* manager, bool saveForRemerge);
    void RemergeAfterCustomizing();
    void QueueMergeData(TdxBar* bar);
    Integer GetMergeQueueCount() const { return Integer(FMergeQueue.size()); }
    TdxBar* CreateMergeBar();
    void AddSystemMenuItem(HWND child);
    void RemoveSystemMenuItem();
    HWND GetActiveMDIChild() const { return FActiveMDIChild; }
    TdxBarMergeItemLinkEvent OnMergeItemLink;
    TdxBarMergeEvent OnMenuMerge, OnMerge;

    // --- Popup-menu links --------------------------------------------------------------------
    TdxBarPopupMenuLinks* GetPopupMenuLinks() const { return FPopupMenuLinks.get(); }
    void SetPopupMenuLinks(TdxBarPopupMenuLinks* value);

    // --- State of the bar windows ----------------------------------------------------------
    // The object active for the keyboard (a bar window), the bar window under the mouse and the
    // selected item control; the bar windows and controls clear them when they go.
    TObject* KeyboardActiveObject = nullptr;
    TCustomdxBarControl* HotBarControl = nullptr;
    // Makes control the bar window under the mouse: the previous one leaves, and the cursor is
    // watched, so that leaving for another window is noticed though no message says so.
    void SetHotBarControl(TCustomdxBarControl* control);
    // Forgets control when it is the hot one, and stops watching the cursor.
    void ClearHotBarControl(TCustomdxBarControl* control);
    TdxBarItemControl* SelectedItemControl = nullptr;
    // The object whose hint is requested (an item control or another hint source).
    TObject* HintObject = nullptr;
    // The owner window's activation state: bars look active; a modal window kept them active
    // across an application switch; re-entry and cancel-mode guards of the activation handler.
    bool Active = false;
    bool ReactivateOnAppActivation = false;
    bool ActivatingBars = false;
    bool HandlingCancelMode = false;
    // --- Published values ------------------------------------------------------------------
    bool FAllowCallFromAnotherForm = false;
    bool FAllowReset = true;
    bool FAlwaysMerge = false;
    bool FAlwaysSaveText = false;
    bool FCanCustomize = true;
    bool FHideFloatingBarsWhenInactive = true;
    bool GetHideFloatingBarsWhenInactive() const { return FHideFloatingBarsWhenInactive; }
    void SetHideFloatingBarsWhenInactive(bool value);
    bool FShowHelpButton = false;
    bool FShowHintForDisabledItems = true;
    bool FStoreInIniFile = false;
    bool FStoreInRegistry = false;
    bool FSunkenBorder = false;
    bool GetSunkenBorder() const { return FSunkenBorder; }
    void SetSunkenBorder(bool value);
    bool FUseF10ForMenu = true;
    bool FUseFullReset = false;
    Integer FHelpContext = 0;
    AnsiString FIniFileName;
    TdxBarDockingStyles FNotDocking;
    const TdxBarDockingStyles& GetNotDocking() const { return FNotDocking; }
    void SetNotDocking(const TdxBarDockingStyles& value);

    bool GetAutoDockColor() const { return FAutoDockColor; }
    void SetAutoDockColor(bool value);
    bool GetAutoHideEmptyBars() const { return FAutoHideEmptyBars; }
    void SetAutoHideEmptyBars(bool value);
    Integer GetButtonArrowWidth() const { return FButtonArrowWidth; }
    void SetButtonArrowWidth(Integer value);
    Integer GetLargeButtonArrowWidth() const { return FLargeButtonArrowWidth; }
    void SetLargeButtonArrowWidth(Integer value);
    Integer GetWaitForDockingTime() const { return FWaitForDockingTime; }
    void SetWaitForDockingTime(Integer value);
    AnsiString GetRegistryPath() const { return FRegistryPath; }
    void SetRegistryPath(const AnsiString& value);
    bool GetFlatCloseButton() const { return FFlatCloseButton; }
    void SetFlatCloseButton(bool value);
    bool GetShowCloseButton() const { return FShowCloseButton; }
    void SetShowCloseButton(bool value);
    // The Customize dialog's help button follows both at once.
    bool GetShowHelpButton() const { return FShowHelpButton; }
    void SetShowHelpButton(bool value);
    TBitmap* GetHelpButtonGlyph() const { return FHelpButtonGlyph.get(); }
    void SetHelpButtonGlyph(TBitmap* value);
    bool IsHelpButtonGlyphStored() const;
    TdxBarMenuAnimations GetMenuAnimations() const { return FMenuAnimations; }
    void SetMenuAnimations(TdxBarMenuAnimations value);
    bool GetMenusShowRecentItemsFirst() const { return FMenusShowRecentItemsFirst; }
    void SetMenusShowRecentItemsFirst(bool value);
    bool GetShowFullMenusAfterDelay() const { return FShowFullMenusAfterDelay; }
    void SetShowFullMenusAfterDelay(bool value);
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool GetShowShortCutInHint() const { return FShowShortCutInHint; }
    void SetShowShortCutInHint(bool value);

    TdxBarEvent OnBarAdd, OnBarAfterReset, OnBarBeforeReset, OnBarClose, OnBarDelete,
        OnBarDockingStyleChange, OnBarVisibleChange;
    TdxBarItemLinkEvent OnItemLinkAdd, OnItemLinkChange, OnItemLinkDelete;
    TNotifyEvent OnCloseButtonClick, OnHelpButtonClick, OnHideCustomizingForm, OnShowCustomizingForm;
    TdxBarCanDockingEvent OnDocking;
    TdxBarClickItemEvent OnClickItem;
    // The link context menu and the toolbars popup were filled.
    TdxBarShowPopupEvent OnShowCustomizingPopup, OnShowToolbarsPopup;

    // Streaming.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    TComponent* GetChildOwner() override { return Owner(); }
    void SetChildOrder(TComponent* child, Integer order) override;
    void ReadState(TReader& reader) override;
    void SetName(const AnsiString& value) override;

protected:
    void DefineProperties(TFiler& filer) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TdxBar;
    friend class TdxBars;
    void FontChanged(TObject* sender);
    // Works out the bar and caption fonts from the font again; the font stays the system's or
    // the user's as it was.
    void UpdateFonts();
    void ItemsChanged(TObject* sender, TComponent* component, TdxComponentListChangeKind kind);
    void UpdateRecentItemsThreshold();
    void CreatePainter();
    void ReadBars(TReader& reader);
    void ReadDockControlHeights(TReader& reader);
    void WriteDockControlHeights(TWriter& writer);
    void ReadCategoriesItemsVisibles(TReader& reader);
    void WriteCategoriesItemsVisibles(TWriter& writer);
    void ReadCategoriesVisibles(TReader& reader);
    void WriteCategoriesVisibles(TWriter& writer);
    void LookAndFeelChanged(TcxLookAndFeel* sender, unsigned values);
    void SetDockControlsRedraw(bool on);
    void RefreshBarControlsAfterUpdate(bool recalculate);
    void ClearRebuildRequests();
    // The main menu bar's close button changed: its window lays itself out again.
    void CloseButtonChanged();
    // The dock colour changed: every site takes it and repaints.
    void DockColorChanged();
    // A menu or hint option changed: the designer and an open customizing dialog hear of it.
    void OptionChanged();
    Integer MergeDecision(Integer kind, HWND child) const;
    TdxBarManager* FindChildManager(HWND child) const;
    // The attached designer's name for a new component in design mode; empty without one.
    AnsiString DesignerUniqueName(const AnsiString& prefix) const;

    IdxBarDesigner* FDesigner = nullptr;  // link; the designer detaches itself
    TdxBarDragInfo* FDragInfo = nullptr;  // link; set while DoDragItem runs
    bool FConstructed = false;     // false while the owner checks run: the destructor then frees nothing
    Integer FUpdateCount = 0;
    Integer FLockModifiedCount = 0;
    bool FModifiedPending = false;
    Integer FModifiedCount = 0;
    bool FIsCustomizing = false;
    bool FLoadedProcessing = false;
    bool FLoadingItems = false;
    Integer FReadStateCount = 0;

    std::unique_ptr<TdxBarBackgrounds> FBackgrounds;
    TdxBarHotBarTracker FHotBarTracker{this};
    TdxBarPainter* FPainter = nullptr;  // the class's stateless instance, never freed here
    std::unique_ptr<TdxBarComponentList> FItems;
    // The items of each category and the items with child links, in the items' order: worked out
    // when asked after the items, their order or a category changed. Opening the customize
    // dialog asks for a category's commands twice and rebuilds the child lists on the way in and
    // out: walking every command each time cost it a twentieth.
    struct TItemIndex
    {
        bool Valid = false;
        unsigned ItemChanges = 0;
        std::vector<std::vector<TdxBarItem*>> ByCategory;
        std::vector<TdxBarItem*> WithChildLinks;
    };
    mutable TItemIndex FItemIndex;
    const TItemIndex& ItemIndex() const;
    std::unique_ptr<TdxBarManagerCategories> FCategories;
    std::unique_ptr<TdxBarComponentList> FGroups;
    std::unique_ptr<TdxBars> FBars;
    bool FBarLinksFreed = false;
    std::unique_ptr<TdxBarPopupMenuLinks> FPopupMenuLinks;
    std::unique_ptr<std::vector<TdxBar*>> FPendingBars;
    TdxBar* FMainMenuBar = nullptr;     // link; the bar clears it when it goes
    TdxEventHandlerCollection FAfterLoadHandlers, FAfterSaveHandlers, FFontChangedHandlers, FMergeHandlers;
    std::unique_ptr<TFont> FFont, FBarFont, FSmallCaptionFont;
    std::unique_ptr<TBitmap> FHelpButtonGlyph;
    std::unique_ptr<TdxBarImageOptions> FImageOptions;
    std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
    std::unique_ptr<TdxThemeChangedNotificator> FThemeNotificator;
    std::unique_ptr<TMemIniFile> FDefaultLayout;
    // Sections of the default layout not yet written into it; written by the first read.
    mutable std::unique_ptr<TdxBarDeferredLayout> FDeferredDefaultLayout;
    bool FSavingDefaultLayout = false;
    std::vector<std::unique_ptr<TdxBarMergeData>> FMergeQueue;
    HWND FActiveMDIChild = nullptr;
    bool FActiveMDIChildMaximized = false;
    TdxBarItem* FSystemMenuItem = nullptr;  // the child's icon item this manager made, freed with its link
    std::unique_ptr<std::unordered_set<const TdxBarItem*>> FMissingItems;
    HBRUSH FFlatBrushes[5] = {};
    TColor FFlatColors[5] = {};
    TColor FThemedBarColor = 0;
    HBRUSH FThemedBarBrush = nullptr;
    bool FHasOffice11Ref = false;
    bool FUpdatingSystemFont = false;
    // Items by upper-cased name, kept only while Loaded resolves the links of a whole form.
    std::unique_ptr<std::unordered_map<AnsiString, TdxBarItem*>> FItemsByName;

    bool FAutoDockColor = true;
    bool FAutoHideEmptyBars = false;
    Integer FButtonArrowWidth = 11;
    Integer FLargeButtonArrowWidth = 13;
    TColor FDockColor = 0;
    bool FFlatCloseButton = false;
    bool FShowCloseButton = false;
    TdxBarMenuAnimations FMenuAnimations = maNone;
    bool FMenusShowRecentItemsFirst = true;
    unsigned char FMostRecentItemsPercents = 95;
    Integer FRecentItemsThreshold = 20;
    AnsiString FRegistryPath;
    bool FScaled = true;
    bool FShowFullMenusAfterDelay = true;
    bool FShowHint = true;
    bool FShowShortCutInHint = false;
    TdxBarManagerStyle FStyle = bmsEnhanced;
    bool FUseSystemFont = true;
    Integer FWaitForDockingTime = 21;
    Integer FDockControlHeights[4] = {};
    TdxDockControl* FDockSites[4] = {};  // links; the owner form frees them as its children
    std::vector<TdxDockControl*> FDockControls;  // placeable sites, links
    std::vector<HWND> FDisabledFloatingWindows;
};

// Every manager of the process, in registration order.
const std::vector<TdxBarManager*>& BarManagers();
// The manager that serves a component: itself when it is a manager, else the first manager
// owned by it; nullptr when none.
TdxBarManager* FindBarManagerOfOwner(TComponent* component);
