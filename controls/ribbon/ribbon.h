#pragma once

#include "controls/bars/bar_component.h"
#include "controls/foundation/cx_control.h"
#include "controls/bars/bar_skin_interface.h"
#include "controls/ribbon/ribbon_form_interfaces.h"
#include "controls/ribbon/ribbon_skin_table.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"

#include <memory>

class TCustomForm;
class TCustomIniFile;
class TdxBar;
class TdxBarControl;
class TdxBarCustomPopupMenu;
class TdxCustomRibbonForm;
class TdxRibbonFormCaptionHelper;
class TdxBarManager;
class TdxBarPainter;
class TdxRibbonContextCommands;
class TdxCustomRibbonSkin;
class TdxFader;
class TdxRibbonApplicationButton;
class TdxRibbonController;
class TdxRibbonFonts;
class TdxRibbonGroupsDockControlSite;
class TdxRibbonPainter;
class TdxRibbonQuickAccessToolbar;
class TdxRibbonTab;
class TdxRibbonTabGroupsPopupWindow;
class TdxRibbonTabCollection;
class TdxRibbonViewInfo;

enum TdxRibbonPopupMenuItem : unsigned char
{
    rpmiItems = 0,
    rpmiMoreCommands = 1,
    rpmiQATPosition = 2,
    rpmiQATAddRemoveItem = 3,
    rpmiMinimizeRibbon = 4,
};
using TdxRibbonPopupMenuItems = TSet<TdxRibbonPopupMenuItem>;

using TdxRibbonEvent = TDelegate<void(TObject* sender)>;
using TdxRibbonTabChangingEvent = TDelegate<void(TObject* sender, TdxRibbonTab* newTab, bool& allow)>;
using TdxRibbonApplicationMenuClickEvent = TDelegate<void(TObject* sender, bool& handled)>;

// The ribbon: a row of tab headers over the groups of the active tab, a quick-access toolbar and
// the application button, all drawn by the current ribbon skin. With non-client drawing on a
// ribbon form it also draws the form's caption.
class TdxCustomRibbon : public TcxControl,
                        public IdxRibbonKeyPreview,
                        public IdxStatusBarRibbon,
                        public IdxSkin,
                        public IdxRibbonFormNonClientPainter,
                        private IdxRibbonSkinTableHost
{
    DECLARE_CLASS(TdxCustomRibbon, TcxControl)

public:
    explicit TdxCustomRibbon(TComponent* owner);
    ~TdxCustomRibbon() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    // --- Tabs ------------------------------------------------------------------------------
    TdxRibbonTab* GetActiveTab() const { return FActiveTab; }
    void SetActiveTab(TdxRibbonTab* tab);
    TdxRibbonTabCollection* GetTabs() const { return FTabs.get(); }
    void SetTabs(TdxRibbonTabCollection* value);
    // Counting visible tabs in collection order; nullptr out of range.
    TdxRibbonTab* GetVisibleTab(int index) const;
    int GetVisibleTabCount() const;
    TdxRibbonTab* GetTabAtPos(int x, int y) const;
    void TabAdded(TdxRibbonTab* tab);
    void TabRemoving(TdxRibbonTab* tab);
    void ActivateNeighbourTab(TdxRibbonTab* tab);
    TdxRibbonTab* FindNeighbourVisibleTab(TdxRibbonTab* tab) const;
    bool IsRemovingTab() const { return FRemovingTab; }

    // --- Update lock and layout ------------------------------------------------------------
    void BeginUpdate();
    void EndUpdate();
    void CancelUpdate();
    bool IsLocked();
    void Changed();
    void RefreshAll();
    // Invalidates a part of the client area (nothing without a window).
    void InvalidateArea(const TRect& r);
    void UpdateFormNonClientArea();
    void UpdateHiddenParts();
    void UpdateFormIntegration();
    bool IsHidden() const { return FHidden; }
    void SetHidden(bool value) { FHidden = value; }

    // --- Published values --------------------------------------------------------------------
    TdxRibbonApplicationButton* GetApplicationButton() const { return FApplicationButton.get(); }
    void SetApplicationButton(TdxRibbonApplicationButton* value);
    TdxBarManager* GetBarManager() const { return FBarManager; }
    void SetBarManager(TdxBarManager* value);
    bool BarManagerAvailable() const;
    AnsiString GetColorSchemeName() const;
    // Selects a registered ribbon skin by name, case ignored; an unknown name changes nothing.
    void SetColorSchemeName(const AnsiString& value);
    const AnsiString& GetDocumentName() const { return FDocumentName; }
    void SetDocumentName(const AnsiString& value);
    TdxRibbonFonts* GetFonts() const { return FFonts.get(); }
    void SetFonts(TdxRibbonFonts* value);
    TComponent* GetHelpButtonScreenTip() const { return FHelpButtonScreenTip; }
    void SetHelpButtonScreenTip(TComponent* value);
    TdxRibbonPopupMenuItems GetPopupMenuItems() const { return FPopupMenuItems; }
    void SetPopupMenuItems(TdxRibbonPopupMenuItems value) { FPopupMenuItems = value; }
    TdxRibbonQuickAccessToolbar* GetQuickAccessToolbar() const { return FQuickAccessToolbar.get(); }
    void SetQuickAccessToolbar(TdxRibbonQuickAccessToolbar* value);
    bool GetShowTabGroups() const { return FShowTabGroups; }
    void SetShowTabGroups(bool value);
    bool GetShowTabHeaders() const { return FShowTabHeaders; }
    void SetShowTabHeaders(bool value);
    bool GetSupportNonClientDrawing() const { return FSupportNonClientDrawing; }
    void SetSupportNonClientDrawing(bool value);

    TdxRibbonApplicationMenuClickEvent OnApplicationMenuClick;
    TdxRibbonEvent OnHelpButtonClick;
    TdxRibbonEvent OnMoreCommandsExecute;
    TdxRibbonEvent OnTabChanged;
    TdxRibbonTabChangingEvent OnTabChanging;

    // --- Skin --------------------------------------------------------------------------------
    TdxCustomRibbonSkin* GetSkin() const { return FSkin; }
    void SetSkin(TdxCustomRibbonSkin* skin);
    TdxEventHandlerCollection& ColorSchemeChangedHandlers() override { return *FColorSchemeChangedHandlers; }
    void NotifyColorSchemeChanged();
    TdxCustomRibbonSkin* GetStatusBarSkin() override { return FSkin; }

    // --- Parts the controller and painters use ------------------------------------------------
    TdxRibbonViewInfo* GetViewInfo() const { return FViewInfo.get(); }
    TdxRibbonPainter* GetRibbonPainter() const { return FPainter.get(); }
    TdxRibbonController* GetController() const { return FController.get(); }
    TdxRibbonGroupsDockControlSite* GetGroupsDockControlSite() const { return FGroupsDockControlSite; }
    TdxFader* GetFader() const { return FFader.get(); }
    void ShowApplicationMenu();
    bool IsApplicationMenuShown() const { return (FState & StateAppMenuShown) != 0; }
    int GetAppButtonState() const { return FAppButtonState; }
    void SetAppButtonState(int state);
    TObject* GetHotObject() const { return FHotObject; }
    void SetHotObject(TObject* object);
    bool CanFade();
    bool IsTabGroupsPopupShown() const;
    void ShowTabGroupsPopup();
    void CloseTabGroupsPopup();
    bool AreGroupsVisible() const;
    // The owner when it is a ribbon form that is not being destroyed.
    TCustomForm* GetRibbonForm() const;
    IdxRibbonNonClientHelper* GetFormCaptionHelper() const;

    // --- Measures ------------------------------------------------------------------------------
    int CalculateCaptionHeight();
    int GetCaptionHeight() override { return FCaptionHeight; }
    int GetGroupRowHeight();
    int GetGroupCaptionHeight();
    int GetGroupContentHeight() { return 3 * GetGroupRowHeight(); }
    int GetGroupHeight();

    // The process-wide wheel hook hands the wheel over the ribbon or its children here.
    bool WheelFromHook(TShiftState shift, int wheelDelta) { return DoMouseWheel(shift, wheelDelta, TPoint{-1, -1}); }

    // Ctrl+F1 toggles the minimised ribbon at run time.
    void KeyDown(Word& key, TShiftState shift) override;

    // The layout store: the section of this ribbon under a base section.
    AnsiString GetLayoutSection(const AnsiString& baseSection) const;
    void LoadLayout(TCustomIniFile* iniFile, const AnsiString& baseSection);
    void SaveLayout(TCustomIniFile* iniFile, const AnsiString& baseSection);

    void RepaintCaptionToolbar(bool active) override;
    void SyncDocumentNameWithMDIChild() override;
    void CheckHiddenState() override;

    bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
    bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
    bool IsLoading() const { return ComponentState().Contains(csLoading); }

    void Loaded() override;
    void SetName(const AnsiString& value) override;
    void SetParent(TWinControl* parent) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void ReadState(TReader& reader) override;

protected:
    virtual std::unique_ptr<TdxRibbonApplicationButton> CreateApplicationButton();
    virtual std::unique_ptr<TdxRibbonController> CreateController();
    virtual TdxRibbonFormCaptionHelper* CreateFormCaptionHelper();
    virtual std::unique_ptr<TdxRibbonPainter> CreatePainter();
    virtual std::unique_ptr<TdxRibbonQuickAccessToolbar> CreateQuickAccessToolbar();
    virtual std::unique_ptr<TdxRibbonViewInfo> CreateViewInfo();
    virtual void DoHelpButtonClick();
    virtual bool DoTabChanging(TdxRibbonTab* newTab);
    virtual void DoTabChanged();
    virtual void DoMoreCommandsExecute();
    virtual TClass GetTabClass() const;

    void Notification(TComponent* component, TOperation operation) override;
    bool CanResize(Integer& newWidth, Integer& newHeight) override;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    void WndProc(TMessage& message) override;
    bool HasScrollBars() override { return false; }
    bool IsFocusable() override { return false; }
    void BoundsChanged() override;
    void CancelMouseOperations() override;
    bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
    bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;
    void FontChanged() override;
    void KeyPress(char& key) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseLeave(TControl* control) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

private:
    friend class TdxRibbonTabCollection;
    static constexpr unsigned StateCreating = 1;
    static constexpr unsigned StateAppMenuShown = 2;

    void CheckRibbonOwner(TComponent*& owner);
    void SelectFirstRibbonSkin();
    void AfterLoadLayout(TObject* sender, const void* args);
    void AfterSaveLayout(TObject* sender, const void* args);
    void ManagerFontChanged(TObject* sender, const void* args);
    void JoinManager();
    void LeaveManager();
    void BarManagerRemoved();
    void PaintDoubleBuffered(TMessage& message);
    void ApplicationMenuPopup(TObject* sender);

    TdxRibbonTab* FActiveTab = nullptr;
    std::unique_ptr<TdxRibbonApplicationButton> FApplicationButton;
    unsigned char FAppButtonState = 0;
    TdxBarManager* FBarManager = nullptr;
    // The same manager as a component: its removal notice arrives when only that part is left.
    TComponent* FBarManagerComponent = nullptr;
    int FCaptionHeight = 0;
    TdxCustomRibbonSkin* FSkin = nullptr;  // owned by the skin manager
    std::unique_ptr<TdxEventHandlerCollection> FColorSchemeChangedHandlers;
    std::unique_ptr<TdxRibbonController> FController;
    AnsiString FDocumentName;
    std::unique_ptr<TdxFader> FFader;
    bool FFading = false;
    std::unique_ptr<TdxRibbonFonts> FFonts;
    std::unique_ptr<TdxRibbonFormCaptionHelper> FFormCaptionHelper;  // while non-client drawing is on
    TdxRibbonGroupsDockControlSite* FGroupsDockControlSite = nullptr;  // owned through the component tree
    TComponent* FHelpButtonScreenTip = nullptr;
    bool FHidden = false;
    TObject* FHotObject = nullptr;
    unsigned FState = 0;
    int FLockCount = 0;
    bool FRemovingTab = false;
    std::unique_ptr<TdxRibbonPainter> FPainter;
    TdxRibbonPopupMenuItems FPopupMenuItems;
    TNotifyEvent FSavedMenuOnPopup;
    std::unique_ptr<TdxRibbonQuickAccessToolbar> FQuickAccessToolbar;
    bool FShowTabGroups = true;
    bool FShowTabHeaders = true;
    bool FSupportNonClientDrawing = false;
    std::unique_ptr<TdxRibbonTabCollection> FTabs;
    bool FTabsCleared = false;
    std::unique_ptr<TdxRibbonViewInfo> FViewInfo;

    // --- Painting and input ------------------------------------------------------------------
    // The skin interface over the current skin, the ribbon form's non-client painter, and what
    // the controller and the ribbon's menus ask of the ribbon. Bodies in ribbon_skin_table.cpp,
    // ribbon_painter.cpp and ribbon_controller.cpp.
public:
    void DrawPart(HDC dc, const TRect& rect, int partId, int state) override;
    void DrawPartText(HDC dc, const AnsiString& text, const TRect& rect, int partId, int state) override;
    TRect GetPartContentRect(const TRect& rect, int partId) override;
    TRect GetPartBorders(int partId) override;
    TColor GetPartColor(int partId, int state = 0) override;
    int GetPartOffset(int partId) override;

    void DrawRibbonFormCaption(TcxCanvas* canvas, const TRect& rect, const AnsiString& text, bool active,
                               bool zoomed) override;
    void DrawRibbonFormBorders(TcxCanvas* canvas, const TRect& rect, const TRect& borders, bool active) override;
    void DrawRibbonFormBorderIcon(TcxCanvas* canvas, const TRect& rect, int glyphKind, int state) override;
    TColor GetCaptionAreaColor() override;
    HRGN GetApplicationButtonRegion() override;

    // Answers the skin and non-client painter interfaces; false for any other.
    bool QueryDrawingInterface(const TGUID& iid, void** object);
    // The painter of ribbon menus and the bar windows the ribbon hosts: the skinned bar painter
    // when its class is registered, else none (the manager's painter then draws).
    TdxBarPainter* GetGroupsPainter();
    // The controller's and the context commands' ways into the ribbon.
    void HelpButtonClicked() { DoHelpButtonClick(); }
    void MoreCommandsExecute() { DoMoreCommandsExecute(); }
    // The commands of the bar windows' context menus, made on first use.
    TdxRibbonContextCommands* GetContextCommands();

    // --- Group windows of the tabs' groups dock controls ---------------------------------------
    // The class of the window that shows a toolbar as a ribbon group, and the making of one.
    TClass GetGroupBarControlClass();
    TdxBarControl* CreateGroupBarControl(TdxBar* bar);
    // Whether the tab-groups popup was closed by the mouse press being handled (asked once).
    bool TakeTabGroupsPopupCloseByMouse();
    // The first band's text of a screen tip, empty for none.
    static AnsiString GetScreenTipHeader(TComponent* screenTip);

private:
    TdxCustomRibbonSkin* GetSkinForTable() override { return GetSkin(); }
    int GetGroupCaptionHeightForTable() override { return GetGroupCaptionHeight(); }
    TFont* GetGroupHeaderFontForTable() override;
    TdxRibbonQuickAccessPlacement GetQuickAccessPlacement() override;
    void ApplicationMenuHeaderDrawn() override;

    std::unique_ptr<TdxBarPainter> FGroupsPainter;  // made on first use
    std::unique_ptr<TdxRibbonContextCommands> FContextCommands;  // made on first use

    // --- The minimised ribbon's popup of the active tab's groups ----------------------------------
public:
    TdxRibbonTabGroupsPopupWindow* GetTabGroupsPopup() const { return FTabGroupsPopup.get(); }

private:
    std::unique_ptr<TdxRibbonTabGroupsPopupWindow> FTabGroupsPopup;  // made when first shown
};

// The published ribbon.
class TdxRibbon : public TdxCustomRibbon
{
    DECLARE_CLASS(TdxRibbon, TdxCustomRibbon)

public:
    explicit TdxRibbon(TComponent* owner) : TdxCustomRibbon(owner) {}
};

// The ribbon a window belongs to: with formLookup, the first ribbon of a form window's
// components; otherwise the first ribbon met walking from the window up its child chain.
TdxCustomRibbon* FindRibbonOfWindow(HWND window, bool formLookup);

// The ribbon library's start-up: registers the ribbon's classes for form descriptions.
void InitializeRibbonUnit();
// Removes the registrations and the process-wide wheel hook.
void FinalizeRibbonUnit();
// Whether the wheel hook is installed (one for the process).
bool IsRibbonMouseHookInstalled();

// Runs body inside the ribbon's update lock; the lock is dropped also when body raises.
template <typename Body>
void InRibbonUpdate(TdxCustomRibbon* ribbon, Body body)
{
    ribbon->BeginUpdate();
    try {
        body();
    } catch (...) {
        ribbon->EndUpdate();
        throw;
    }
    ribbon->EndUpdate();
}

class TdxDockControl;
// Moves a toolbar into a dock control, hidden during the move unless loading.
void MoveBarToDockControl(TdxBar* bar, TdxDockControl* dockControl);
// Returns a toolbar to the undocked state, keeping its visibility.
void ReleaseBarFromRibbon(TdxBar* bar);
