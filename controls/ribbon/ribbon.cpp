/*
 * Implements the ribbon control: it owns the tabs, application button, quick access toolbar,
 * fonts, painter, view info and controller, and ties them to a bar manager, a skin and the owning
 * form. Property setters store a value and end in Changed, which lets the view info calculate the
 * layout, takes the control's height from it and invalidates the window; an update lock holds this
 * back until the last EndUpdate. Keys and mouse go to the controller, and a thread mouse hook
 * brings in wheel turns made over a ribbon. The caption is drawn through a helper that exists
 * while SupportNonClientDrawing is on, and the form must let go of it before it is freed.
 * InitializeRibbonUnit and FinalizeRibbonUnit are counted and must be paired around the use of
 * ribbons.
 */
#include "controls/ribbon/ribbon.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_holding_sites.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_layout_events.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/fading.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/unique_name.h"
#include "controls/ribbon/ribbon_accessibility.h"
#include "controls/ribbon/ribbon_dock_controls.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_bar_painter.h"
#include "controls/ribbon/ribbon_context_commands.h"
#include "controls/ribbon/ribbon_group_popups.h"
#include "controls/ribbon/ribbon_group_button_control.h"
#include "controls/ribbon/ribbon_design_helpers.h"
#include "controls/ribbon/ribbon_quick_access_menu.h"
#include "controls/ribbon/ribbon_status_bar_toolbar.h"
#include "controls/ribbon/ribbon_controller.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_form_caption.h"
#include "controls/ribbon/ribbon_painter.h"
#include "controls/ribbon/ribbon_popup_menu.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "platform/classes/class_cast.h"
#include "platform/classes/watched_reference.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_strings.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/ini_files.h"
#include "platform/forms/application.h"
#include "platform/forms/control_published.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/mouse.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/system_info.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstdlib>

namespace
{
const TEnumInfo kPopupMenuItemInfo{
    {"rpmiItems", "rpmiMoreCommands", "rpmiQATPosition", "rpmiQATAddRemoveItem", "rpmiMinimizeRibbon"}};
// Serves both as the constructor's starting value and as the declared default of PopupMenuItems.
// The two must stay the same, or a form that leaves the property out would load with a different
// set.
const TdxRibbonPopupMenuItems kAllPopupMenuItems{rpmiItems, rpmiMoreCommands, rpmiQATPosition, rpmiQATAddRemoveItem,
                                                 rpmiMinimizeRibbon};
// Lies in the WM_USER range, whose meaning is private to a window class. WndProc handles it before
// the base class sees it.
constexpr UINT WM_RIBBON_SELECT_APP_MENU = WM_USER + 1;

// One hook is shared by the ribbons of the process; nil means it is not installed.
// InstallMouseHook and RemoveMouseHook are the places that change it.
HHOOK gMouseHook = nullptr;
// Counts nested InitializeRibbonUnit calls, so that the first one sets up and the matching last
// FinalizeRibbonUnit tears down.
int gStartCount = 0;


// Closes every open bar menu, innermost first.
void CloseBarMenus()
{
    // Hiding a menu is expected to change the active bar control, which is read afresh in each
    // round. The bound of 64 rounds ends the loop even if a menu stays active after being told to
    // hide.
    for (int guard = 0; guard < 64; ++guard) {
        auto* menu = dynamic_cast<TdxBarSubMenuControl*>(GetActiveBarControl());
        if (menu == nullptr)
            return;
        menu->HideWithParentMenus();
    }
}

bool HookSupported()
{
    OSVERSIONINFO info{};
    // GetVersionEx fails unless the structure's size is filled in first.
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionEx(&info))
        return false;
    return (info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 5) || info.dwMajorVersion >= 6;
}

// Over a ribbon or any child window of it the wheel switches tabs and never reaches the window
// under the cursor; elsewhere it passes on.
LRESULT RibbonMouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    // A negative code must go straight to CallNextHookEx by the rules for hook procedures, so it
    // is tested before lParam is looked at.
    if (code >= 0 && wParam == WM_MOUSEWHEEL && Mouse()->WheelPresent()) {
        const auto* data = reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(lParam);
        // The window under the cursor decides, not the focused one. Passing false makes the lookup
        // climb from that window through its parents instead of searching a form's components.
        TdxCustomRibbon* ribbon = FindRibbonOfWindow(WindowFromPoint(data->pt), false);
        // A minimised ribbon takes the wheel only while its groups popup is open, because
        // AreGroupsVisible counts the popup too. A disabled ribbon lets the message go on.
        if (ribbon != nullptr && ribbon->HandleAllocated() && ribbon->AreGroupsVisible() &&
            IsWindowEnabled(ribbon->Handle()) && GetBarKeyboardState() == 2) {
            BYTE keys[256] = {};
            GetKeyboardState(keys);
            // HIWORD is unsigned, so the cast restores the sign: one notch towards the user
            // arrives as 65416 and becomes -120.
            const auto delta = static_cast<short>(HIWORD(data->mouseData));
            ribbon->WheelFromHook(KeyboardStateToShiftState(keys), delta);
            // A nonzero result from a WH_MOUSE hook discards the message, so the window under the
            // cursor does not scroll as well.
            return 1;
        }
    }
    return CallNextHookEx(gMouseHook, code, wParam, lParam);
}

// CreateWnd calls this for each ribbon window made at run time, and the nil test keeps it to one
// hook. If SetWindowsHookEx fails the handle stays nil and the next ribbon window tries again. No
// module handle is needed because the procedure lies in this process and the hook covers just the
// current thread.
void InstallMouseHook()
{
    if (gMouseHook == nullptr && HookSupported())
        gMouseHook = SetWindowsHookEx(WH_MOUSE, &RibbonMouseHook, nullptr, GetCurrentThreadId());
}

// May be called with no hook installed. Clearing the handle lets a later ribbon window install the
// hook again.
void RemoveMouseHook()
{
    if (gMouseHook != nullptr)
        UnhookWindowsHookEx(gMouseHook);
    gMouseHook = nullptr;
}
} // namespace

// --- Bar moves -------------------------------------------------------------------------------------

void MoveBarToDockControl(TdxBar* bar, TdxDockControl* dockControl)
{
    if (bar == nullptr || bar->GetDockControl() == dockControl)
        return;
    // A bar without a manager counts as not loading, so its visibility is still handled below.
    TdxBarManager* manager = bar->GetBarManager();
    const bool loading = manager != nullptr && manager->IsLoading();
    const bool visible = bar->GetVisible();
    // A visible bar is hidden while its dock control changes and shown again in the new place; a
    // hidden one stays hidden. During loading the visibility is left alone altogether.
    if (!loading && visible)
        bar->SetVisible(false);
    bar->SetDockControl(dockControl);
    if (!loading && visible)
        bar->SetVisible(true);
}

// Turns a docked bar into one without a dock control or docking style, keeping its visibility. The
// old state is read before the bar is hidden, since the last line puts that value back. A bar that
// is being destroyed is left untouched.
void ReleaseBarFromRibbon(TdxBar* bar)
{
    if (bar == nullptr || bar->ComponentState().Contains(csDestroying))
        return;
    const bool visible = bar->GetVisible();
    bar->SetVisible(false);
    bar->SetDockControl(nullptr);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(visible);
}

// --- Class description -----------------------------------------------------------------------------

template <> void ClassDescription<TdxCustomRibbon>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxCustomRibbon)

template <> void ClassDescription<TdxRibbon>::Describe(TClassTables& t)
{
    using R = TdxCustomRibbon;
    // The accessors belong to TdxCustomRibbon, whose own description is empty, so another
    // descendant can choose for itself which of them to publish.
    t.Property("ApplicationButton", &R::GetApplicationButton, &R::SetApplicationButton);
    t.Property("BarManager", &R::GetBarManager, &R::SetBarManager);
    t.Property("ColorSchemeName", &R::GetColorSchemeName, &R::SetColorSchemeName);
    t.Property("DocumentName", &R::GetDocumentName, &R::SetDocumentName);
    t.Property("Fonts", &R::GetFonts, &R::SetFonts);
    t.Property("HelpButtonScreenTip", &R::GetHelpButtonScreenTip, &R::SetHelpButtonScreenTip);
    t.Property("PopupMenuItems", &R::GetPopupMenuItems, &R::SetPopupMenuItems, kPopupMenuItemInfo)
        .Default(kAllPopupMenuItems);
    t.Property("QuickAccessToolbar", &R::GetQuickAccessToolbar, &R::SetQuickAccessToolbar);
    // These defaults have to agree with the constructor, which sets both flags to true; otherwise
    // a value left out of a stored form would come back changed.
    t.Property("ShowTabGroups", &R::GetShowTabGroups, &R::SetShowTabGroups).Default(true);
    t.Property("ShowTabHeaders", &R::GetShowTabHeaders, &R::SetShowTabHeaders).Default(true);
    t.Property("SupportNonClientDrawing", &R::GetSupportNonClientDrawing, &R::SetSupportNonClientDrawing)
        .Default(false);
    // The tabs are written as the ribbon's children.
    t.Property("Tabs", &R::GetTabs, &R::SetTabs).Stored(false);
    PublishControlProperties(t, "DragCursor DragKind DragMode Enabled TabOrder TabStop");
    t.Field("OnApplicationMenuClick", &R::OnApplicationMenuClick);
    t.Field("OnHelpButtonClick", &R::OnHelpButtonClick);
    t.Field("OnMoreCommandsExecute", &R::OnMoreCommandsExecute);
    t.Field("OnTabChanged", &R::OnTabChanged);
    t.Field("OnTabChanging", &R::OnTabChanging);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
}
IMPLEMENT_CLASS(TdxRibbon)

// --- Life ------------------------------------------------------------------------------------------

TdxCustomRibbon::TdxCustomRibbon(TComponent* owner) : TcxControl((CheckRibbonOwner(owner), owner))
{
    // CheckRibbonOwner has already run inside the base class argument, by way of the comma
    // operator. It takes the owner by reference, so the base was given the checked and possibly
    // replaced one.
    FState &= ~StateCreating;
    SetDoubleBuffered(true);
    FPainter = CreatePainter();
    FViewInfo = CreateViewInfo();
    FGroupsDockControlSite = new TdxRibbonGroupsDockControlSite(this);
    FFonts = std::make_unique<TdxRibbonFonts>(this);
    FTabs = std::make_unique<TdxRibbonTabCollection>(this);
    SetAlign(alTop);
    FShowTabGroups = FShowTabHeaders = true;
    FApplicationButton = CreateApplicationButton();
    FQuickAccessToolbar = CreateQuickAccessToolbar();
    FController = CreateController();
    FFader = std::make_unique<TdxFader>();
    FPopupMenuItems = kAllPopupMenuItems;
    FColorSchemeChangedHandlers = std::make_unique<TdxEventHandlerCollection>();
    // Has to follow the creation of the fonts and of the handler list: SetSkin updates the first
    // and calls the second without testing for nil.
    SelectFirstRibbonSkin();
    if (IsDesigning()) {
        // The manager on the ribbon's own owner is preferred, and the first one known to the
        // program is the fallback. With neither, SetBarManager gets nil, equals the current value
        // and returns at once.
        TdxBarManager* manager = FindBarManagerOfOwner(Owner());
        if (manager == nullptr && !BarManagers().empty())
            manager = BarManagers().front();
        SetBarManager(manager);
        // A new ribbon in the designer starts with one tab. ReadState throws it away when the
        // ribbon is being read from a form, and SetName names it otherwise.
        FTabs->Add();
    }
    SetTabStop(false);
}

// The owner check runs before the control exists: it may replace a nil owner by the main form.
void TdxCustomRibbon::CheckRibbonOwner(TComponent*& owner)
{
    const char* className = "TdxRibbon";
    // These checks throw before the base constructor runs, so a refused ribbon leaves no
    // half-built control on the form.
    if (!GdiPlusAvailable())
        throw Exception(Format(sdxRibbonRequiresGdiPlus, {className}));
    // The main form may not exist yet. The owner then stays nil and the form test below rejects
    // it.
    if (owner == nullptr && Application() != nullptr)
        owner = Application()->GetMainForm();
    auto* form = dynamic_cast<TCustomForm*>(owner);
    if (form == nullptr)
        throw Exception(Format(sdxRibbonOwnerMustBeForm, {className}));
    // The new ribbon is not among the form's components yet, so whatever ribbon is found here is a
    // different one.
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (dynamic_cast<TdxCustomRibbon*>(form->Components(i)) != nullptr)
            throw Exception(Format(sdxRibbonOnlyOneOnForm, {className}));
}

// The order matters throughout: each part is freed after the steps that still call it.
// IsDestroying keeps Changed, RefreshAll and SetActiveTab from doing work on the way, so no layout
// runs against parts that are already gone.
TdxCustomRibbon::~TdxCustomRibbon()
{
    // The accessibility helpers of the ribbon and its parts forget their owners first.
    ReleaseBarAccessibilityHelpers(this);
    ReleaseBarAccessibilityHelpers(FApplicationButton.get());
    ReleaseBarAccessibilityHelpers(FTabs.get());
    FTabGroupsPopup.reset();  // gives the groups site back first
    FController.reset();
    FColorSchemeChangedHandlers.reset();
    if (BarManagerAvailable()) {
        FBarManager->AfterLoadLayoutHandlers().Remove(TdxEventHandler(this, &TdxCustomRibbon::AfterLoadLayout));
        FBarManager->AfterSaveLayoutHandlers().Remove(TdxEventHandler(this, &TdxCustomRibbon::AfterSaveLayout));
    }
    // Done while the tabs and the quick access toolbar still exist, because SetBarManager passes
    // the nil on to both of them.
    SetBarManager(nullptr);
    FFader.reset();
    // Frees the caption helper after the form has let go of it. It must come before the quick
    // access toolbar is freed, since UpdateHiddenParts, reached from here, uses that toolbar's
    // dock control.
    SetSupportNonClientDrawing(false);
    FApplicationButton.reset();
    FQuickAccessToolbar.reset();
    // The tabs go while the collection still answers: their groups hand toolbars back through it.
    FTabs->Clear();
    FTabs.reset();
    FActiveTab = nullptr;
    FViewInfo.reset();
    FPainter.reset();
    FFonts.reset();
}

HRESULT TdxCustomRibbon::QueryInterface(const TGUID& iid, void** object)
{
    if (iid == IdxRibbonKeyPreview::IID) {
        *object = static_cast<IdxRibbonKeyPreview*>(this);
        return S_OK;
    }
    if (QueryDrawingInterface(iid, object))
        return S_OK;
    return TcxControl::QueryInterface(iid, object);
}

std::unique_ptr<TdxRibbonApplicationButton> TdxCustomRibbon::CreateApplicationButton()
{
    return std::make_unique<TdxRibbonApplicationButton>(this);
}

std::unique_ptr<TdxRibbonController> TdxCustomRibbon::CreateController()
{
    return std::make_unique<TdxRibbonController>(this);
}

// Returns a bare pointer that SetSupportNonClientDrawing puts into FFormCaptionHelper, which then
// owns it.
TdxRibbonFormCaptionHelper* TdxCustomRibbon::CreateFormCaptionHelper()
{
    return new TdxRibbonFormCaptionHelper(this);
}

IdxRibbonNonClientHelper* TdxCustomRibbon::GetFormCaptionHelper() const
{
    return FFormCaptionHelper.get();
}

std::unique_ptr<TdxRibbonPainter> TdxCustomRibbon::CreatePainter()
{
    return std::make_unique<TdxRibbonPainter>(this);
}

std::unique_ptr<TdxRibbonQuickAccessToolbar> TdxCustomRibbon::CreateQuickAccessToolbar()
{
    return std::make_unique<TdxRibbonQuickAccessToolbar>(this);
}

std::unique_ptr<TdxRibbonViewInfo> TdxCustomRibbon::CreateViewInfo()
{
    return std::make_unique<TdxRibbonViewInfo>(this);
}

TClass TdxCustomRibbon::GetTabClass() const
{
    return ClassOf<TdxRibbonTab>();
}

// --- Skin ------------------------------------------------------------------------------------------

void TdxCustomRibbon::SelectFirstRibbonSkin()
{
    // Takes the first skin in the manager's order that is a ribbon skin and passes over other bar
    // skins. If there is none, the ribbon keeps whatever skin it has, which may be nil.
    TdxBarSkinManager* manager = BarSkinManager();
    for (int i = 0; i < manager->Count(); ++i)
        if (auto* skin = dynamic_cast<TdxCustomRibbonSkin*>(manager->GetSkin(i))) {
            SetColorSchemeName(skin->GetName());
            return;
        }
}

AnsiString TdxCustomRibbon::GetColorSchemeName() const
{
    // Before a skin has been selected the name is empty.
    return FSkin != nullptr ? FSkin->GetName() : AnsiString();
}

void TdxCustomRibbon::SetColorSchemeName(const AnsiString& value)
{
    // An unknown name, or the name of a skin that is not a ribbon skin, is ignored and the current
    // skin stays.
    if (auto* skin = dynamic_cast<TdxCustomRibbonSkin*>(BarSkinManager()->SkinByName(value)))
        SetSkin(skin);
}

void TdxCustomRibbon::SetSkin(TdxCustomRibbonSkin* skin)
{
    // Nil is refused, so a ribbon that has once received a skin is not left without one by this
    // method.
    if (skin == nullptr || skin == FSkin)
        return;
    FSkin = skin;
    // The fonts come first because the layout that Changed starts measures the caption with them.
    // The handlers are told after that, when the ribbon already answers with the new skin.
    FFonts->UpdateFonts();
    Changed();
    RefreshAll();
    NotifyColorSchemeChanged();
    // Paints at once instead of waiting for the next paint message.
    if (HandleAllocated())
        Update();
}

void TdxCustomRibbon::NotifyColorSchemeChanged()
{
    FColorSchemeChangedHandlers->CallHandlers(this, nullptr);
}

// --- Tabs ------------------------------------------------------------------------------------------

void TdxCustomRibbon::SetTabs(TdxRibbonTabCollection* value)
{
    // The ribbon keeps its own collection object and takes over the contents of value, so pointers
    // to FTabs stay valid. The application button, fonts and quick access toolbar are assigned in
    // the same way.
    FTabs->Assign(value);
}

void TdxCustomRibbon::SetActiveTab(TdxRibbonTab* tab)
{
    // Nil is a valid argument and leaves the ribbon without an active tab.
    if (tab == FActiveTab || IsDestroying())
        return;
    // In the designer a tab changes without asking OnTabChanging, while OnTabChanged below is
    // raised there too.
    if (!IsDesigning()) {
        if (BarManagerAvailable())
            CloseBarMenus();
        // Both tabs stop fading before the program is asked, so a refusal also leaves them without
        // a running fade.
        if (FActiveTab != nullptr)
            FFader->StopFading(FActiveTab, true);
        if (tab != nullptr)
            FFader->StopFading(tab, true);
        // A refusal leaves the old tab active. Menus have been closed by then, but neither tab has
        // been activated or deactivated.
        if (!DoTabChanging(tab))
            return;
    }
    // The popup shows the groups of the old tab, so it closes before that tab is deactivated.
    CloseTabGroupsPopup();
    if (FActiveTab != nullptr)
        FActiveTab->Deactivate();
    // Set between Deactivate and Activate, so that the new tab already finds itself as the active
    // one when it is activated.
    FActiveTab = tab;
    if (tab != nullptr)
        tab->Activate();
    Changed();
    DoTabChanged();
}

bool TdxCustomRibbon::DoTabChanging(TdxRibbonTab* newTab)
{
    // Without a handler the change is allowed.
    bool allow = true;
    if (OnTabChanging)
        OnTabChanging(this, newTab, allow);
    return allow;
}

void TdxCustomRibbon::DoTabChanged()
{
    if (OnTabChanged)
        OnTabChanged(this);
}

void TdxCustomRibbon::DoHelpButtonClick()
{
    if (OnHelpButtonClick)
        OnHelpButtonClick(this);
}

void TdxCustomRibbon::DoMoreCommandsExecute()
{
    // "More commands" must always lead somewhere: without a handler of the program's own, the
    // bar manager's customizing mode opens its toolbars' customize dialog.
    if (OnMoreCommandsExecute)
        OnMoreCommandsExecute(this);
    else if (FBarManager != nullptr)
        FBarManager->SetCustomizing(true);
}

TdxRibbonTab* TdxCustomRibbon::GetVisibleTab(int index) const
{
    if (index < 0)
        return nullptr;
    // The index counts visible tabs and is used up by them. With A visible, B hidden and C
    // visible, index 1 drops to 0 at A, skips B because the visibility test fails first, and
    // returns C.
    for (int i = 0; i < FTabs->Count(); ++i)
        if (FTabs->Items(i)->GetVisible() && index-- == 0)
            return FTabs->Items(i);
    return nullptr;
}

int TdxCustomRibbon::GetVisibleTabCount() const
{
    int count = 0;
    for (int i = 0; i < FTabs->Count(); ++i)
        if (FTabs->Items(i)->GetVisible())
            ++count;
    return count;
}

TdxRibbonTab* TdxCustomRibbon::GetTabAtPos(int x, int y) const
{
    // Works on the rectangles of the last layout. Right and bottom edges are outside: a tab from
    // 10 to 60 is hit at 59, while 60 already belongs to its neighbour.
    TdxRibbonTabsViewInfo* tabs = FViewInfo->GetTabsViewInfo();
    for (int i = 0; i < tabs->Count(); ++i) {
        const TRect& r = tabs->Items(i)->GetBounds();
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
            return tabs->Items(i)->GetTab();
    }
    return nullptr;
}

void TdxCustomRibbon::TabAdded(TdxRibbonTab* tab)
{
    // The tab is bound first, because activating it needs the ribbon. The first tab added becomes
    // the active one unless OnTabChanging refuses it.
    tab->BindToRibbon(this);
    if (FActiveTab == nullptr)
        SetActiveTab(tab);
    Changed();
}

void TdxCustomRibbon::TabRemoving(TdxRibbonTab* tab)
{
    tab->BindToRibbon(nullptr);
    if (tab == FActiveTab)
        ActivateNeighbourTab(tab);
    Changed();
}

void TdxCustomRibbon::ActivateNeighbourTab(TdxRibbonTab* tab)
{
    // Set just while a tab that is being destroyed hands over its place, and cleared on the normal
    // way out as well as after an exception, which an OnTabChanging handler may throw.
    FRemovingTab = tab->IsDestroying();
    try {
        TdxRibbonTab* neighbour = FindNeighbourVisibleTab(tab);
        if (neighbour == nullptr && FActiveTab == tab && tab->IsDestroying())
            FActiveTab = nullptr;  // the last tab goes: nothing to ask about
        else
            SetActiveTab(neighbour);
    } catch (...) {
        FRemovingTab = false;
        throw;
    }
    FRemovingTab = false;
}

TdxRibbonTab* TdxCustomRibbon::FindNeighbourVisibleTab(TdxRibbonTab* tab) const
{
    // A tab that has already left the collection has a negative index, so its last known one is
    // used instead. No index at all means no neighbour can be found.
    int index = tab->GetIndex();
    if (index < 0)
        index = tab->GetLastIndex();
    if (index < 0)
        return nullptr;
    // Tabs after the leaving one are preferred. With A, B, C and B gone from index 1, the search
    // starts at C, which has moved there; if B is still in the list it is skipped.
    for (int i = index; i < FTabs->Count(); ++i)
        if (FTabs->Items(i) != tab && FTabs->Items(i)->GetVisible())
            return FTabs->Items(i);
    // Reached when nothing visible follows. If D leaves A, B, C, D from index 3, the count is 3
    // and the search runs down from index 2, which is C. The minimum keeps a stale index inside
    // the list.
    for (int i = std::min(index, FTabs->Count()) - 1; i >= 0; --i)
        if (FTabs->Items(i) != tab && FTabs->Items(i)->GetVisible())
            return FTabs->Items(i);
    return nullptr;
}

// --- Update lock and layout --------------------------------------------------------------------

void TdxCustomRibbon::BeginUpdate()
{
    // Calls nest; each must be matched by one EndUpdate or CancelUpdate, or the ribbon stops
    // laying itself out.
    ++FLockCount;
}

void TdxCustomRibbon::EndUpdate()
{
    // Just the call that brings the count back to 0 lays out and refreshes the frame, so a batch
    // of changes costs one layout.
    if (--FLockCount == 0 && !IsDestroying()) {
        Changed();
        UpdateFormNonClientArea();
    }
}

void TdxCustomRibbon::CancelUpdate()
{
    // Ends a lock without the layout and frame refresh that EndUpdate brings; the caller has to
    // see to these where they are needed.
    --FLockCount;
}

bool TdxCustomRibbon::IsLocked()
{
    // Stricter than the test in Changed: here a missing window alone counts as locked, while
    // Changed still lays out a ribbon that has a parent.
    return FLockCount > 0 || !HandleAllocated() || IsLoading() || IsDestroying();
}

void TdxCustomRibbon::Changed()
{
    // Without its window a ribbon on a form still lays itself out: its height places the controls
    // aligned below it, as in a form read and written back before it is shown.
    if (FLockCount > 0 || IsLoading() || IsDestroying() || (!HandleAllocated() && GetParent() == nullptr))
        return;
    // CanFade allows fades at run time with a window, so that is the case in which one may have to
    // be finished before the layout changes.
    if (!IsDesigning() && HandleAllocated())
        FFader->FinishAll();
    CalculateCaptionHeight();
    FViewInfo->Calculate(GetClientBounds());
    const int height = FViewInfo->GetHeight();
    // Setting the height may lead back here through BoundsChanged. The comparison ends that loop,
    // since the second pass finds the height already right.
    if (height != GetHeight())
        SetHeight(height);
    Invalidate();
}

void TdxCustomRibbon::RefreshAll()
{
    if (IsDestroying() || !HandleAllocated())
        return;
    FQuickAccessToolbar->UpdateDockControl();
    if (FActiveTab != nullptr)
        FActiveTab->RepaintGroups();
    UpdateFormNonClientArea();
    Invalidate();
}

void TdxCustomRibbon::InvalidateArea(const TRect& r)
{
    // FALSE leaves the background unerased.
    if (HandleAllocated())
        ::InvalidateRect(Handle(), &r, FALSE);
}

void TdxCustomRibbon::UpdateFormNonClientArea()
{
    TCustomForm* form = GetRibbonForm();
    if (!FSupportNonClientDrawing || form == nullptr || !form->HandleAllocated())
        return;
    // Size, position and order stay as they are. SWP_FRAMECHANGED alone makes Windows calculate
    // the form's frame again, which it would otherwise do only when the size changes.
    SetWindowPos(form->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    form->Invalidate();
}

void TdxCustomRibbon::UpdateHiddenParts()
{
    TdxBarDockControl* qat = FQuickAccessToolbar->GetDockControl();
    // The toolbar's dock control needs three things to show: a ribbon that is not hidden, a
    // toolbar set to be visible, and a bar assigned to it.
    qat->SetVisible(!FHidden && FQuickAccessToolbar->GetVisible() && FQuickAccessToolbar->GetToolbar() != nullptr);
    if (FActiveTab != nullptr)
        FActiveTab->GetGroupsDockControl()->SetVisible(!FHidden && FShowTabGroups);
    Changed();
    UpdateFormNonClientArea();
}

void TdxCustomRibbon::UpdateFormIntegration()
{
    auto* form = ClassCast<TdxCustomRibbonForm>(GetRibbonForm());
    if (form == nullptr)
        return;
    // Handing over nil makes the form drop a helper it had before.
    form->SetCaptionHelper(FSupportNonClientDrawing ? FFormCaptionHelper.get() : nullptr);
    UpdateHiddenParts();
}

void TdxCustomRibbon::CheckHiddenState()
{
    // Lays out again just when the view info's present answer differs from the state last recorded
    // in FHidden.
    if (FViewInfo->IsRibbonHidden() != FHidden)
        Changed();
}

void TdxCustomRibbon::BoundsChanged()
{
    TcxControl::BoundsChanged();
    Changed();
}

void TdxCustomRibbon::FontChanged()
{
    // The steps run inside one update, so the layout requests they raise end in a single layout
    // when it closes.
    InRibbonUpdate(this, [&] {
        TcxControl::FontChanged();
        FFonts->UpdateFonts();
        if (FActiveTab != nullptr)
            FActiveTab->UpdateGroupsDockControl();
    });
}

bool TdxCustomRibbon::CanResize(Integer& newWidth, Integer& newHeight)
{
    const bool result = TcxControl::CanResize(newWidth, newHeight);
    // Nobody sets the ribbon's height: the layout decides it.
    if (FViewInfo != nullptr)
        newHeight = FViewInfo->GetHeight();
    return result;
}

// --- Properties ------------------------------------------------------------------------------------

void TdxCustomRibbon::SetApplicationButton(TdxRibbonApplicationButton* value)
{
    FApplicationButton->Assign(value);
}

void TdxCustomRibbon::SetFonts(TdxRibbonFonts* value)
{
    FFonts->Assign(value);
}

void TdxCustomRibbon::SetQuickAccessToolbar(TdxRibbonQuickAccessToolbar* value)
{
    FQuickAccessToolbar->Assign(value);
}

void TdxCustomRibbon::SetDocumentName(const AnsiString& value)
{
    if (FDocumentName == value)
        return;
    FDocumentName = value;
    Changed();
    if (auto* form = dynamic_cast<TdxCustomRibbonForm*>(GetRibbonForm()))
        form->UpdateDesktopTitle();
}

void TdxCustomRibbon::SetHelpButtonScreenTip(TComponent* value)
{
    // Notification sets the field back to nil when the screen tip is removed.
    ReplaceWatchedComponent(FHelpButtonScreenTip, value, this);
}

void TdxCustomRibbon::SetShowTabGroups(bool value)
{
    if (FShowTabGroups == value)
        return;
    FShowTabGroups = value;
    // The popup stands in for hidden groups, so it closes whichever way the setting changes.
    CloseTabGroupsPopup();
    if (!value && FActiveTab != nullptr) {
        // A collapsed group's open content goes with the groups it belongs to.
        for (IdxRibbonGroupFitTarget* group : FActiveTab->GetGroupsDockControl()->GetViewInfo()->GetGroups())
            if (auto* window = dynamic_cast<TdxRibbonGroupBarControl*>(group->GetBarControl()))
                window->CloseCollapsedPopup();
        FActiveTab->GetGroupsDockControl()->SetVisible(false);
    }
    Changed();
    // Groups that come back are docked after Changed has laid the ribbon out with room for them.
    if (value && FActiveTab != nullptr) {
        FActiveTab->DockGroupBars();
        FActiveTab->UpdateGroupsDockControl();
    }
}

void TdxCustomRibbon::SetShowTabHeaders(bool value)
{
    if (FShowTabHeaders == value)
        return;
    FShowTabHeaders = value;
    CloseTabGroupsPopup();
    Changed();
}

void TdxCustomRibbon::SetSupportNonClientDrawing(bool value)
{
    if (FSupportNonClientDrawing == value)
        return;
    FSupportNonClientDrawing = value;
    CloseTabGroupsPopup();
    if (value) {
        // The helper must exist before UpdateFormIntegration, which passes it to the form.
        FFormCaptionHelper.reset(CreateFormCaptionHelper());
        UpdateFormIntegration();
        return;
    }
    // The form lets go of the helper before it is freed, also while the form itself is being
    // destroyed: its window still answers messages until it is gone.
    if (auto* form = ClassCast<TdxCustomRibbonForm>(Owner()); form != nullptr && FFormCaptionHelper != nullptr &&
                                                              form->GetCaptionHelper() == FFormCaptionHelper.get())
        form->SetCaptionHelper(nullptr);
    // GetRibbonForm answers nil for a form that is being destroyed, so UpdateFormIntegration would
    // not reach it. That is why the release above goes through Owner, before the helper is freed
    // here.
    FFormCaptionHelper.reset();
    UpdateFormIntegration();
}

// --- Bar manager -----------------------------------------------------------------------------------

bool TdxCustomRibbon::BarManagerAvailable() const
{
    // A manager that is being destroyed counts as absent, so nothing is registered with it or
    // removed from it any more.
    return FBarManager != nullptr && !FBarManager->IsDestroying();
}

void TdxCustomRibbon::LeaveManager()
{
    // Undoes JoinManager and needs a manager that is still alive. A handler added there must be
    // removed here, or the manager would go on calling a ribbon that has left it or been freed.
    FBarManager->FontChangedHandlers().Remove(TdxEventHandler(this, &TdxCustomRibbon::ManagerFontChanged));
    FBarManager->RemoveFreeNotification(this);
    FBarManager->AfterLoadLayoutHandlers().Remove(TdxEventHandler(this, &TdxCustomRibbon::AfterLoadLayout));
    FBarManager->AfterSaveLayoutHandlers().Remove(TdxEventHandler(this, &TdxCustomRibbon::AfterSaveLayout));
}

void TdxCustomRibbon::JoinManager()
{
    FBarManager->FontChangedHandlers().Add(TdxEventHandler(this, &TdxCustomRibbon::ManagerFontChanged));
    FBarManager->FreeNotification(this);
    FFonts->UpdateFonts();
    FBarManager->AfterLoadLayoutHandlers().Add(TdxEventHandler(this, &TdxCustomRibbon::AfterLoadLayout));
    FBarManager->AfterSaveLayoutHandlers().Add(TdxEventHandler(this, &TdxCustomRibbon::AfterSaveLayout));
}

void TdxCustomRibbon::SetBarManager(TdxBarManager* value)
{
    if (FBarManager == value)
        return;
    // Set when the ribbon leaves a living manager for none. That manager is then locked while the
    // tabs and the toolbar leave it, so it updates once at the end.
    TdxBarManager* kept = nullptr;
    if (BarManagerAvailable()) {
        LeaveManager();
        if (value == nullptr)
            kept = FBarManager;
    }
    FBarManager = value;
    // The same object as FBarManager, kept for Notification to compare with the component being
    // removed.
    FBarManagerComponent = value;
    if (BarManagerAvailable())
        JoinManager();
    if (kept != nullptr)
        kept->BeginUpdate();
    try {
        // SetBarManager can run while these parts do not exist, so each is tested.
        if (FTabs != nullptr)
            FTabs->SetBarManager(value);
        if (FQuickAccessToolbar != nullptr)
            FQuickAccessToolbar->GetDockControl()->SetBarManager(value);
    } catch (...) {
        // The lock taken above has to be released here too, or the old manager would stay locked
        // after an exception.
        if (kept != nullptr)
            kept->EndUpdate();
        throw;
    }
    if (kept != nullptr)
        kept->EndUpdate();
    Changed();
}

// The manager is gone (its lists and its dock-control registry with it): forget it without
// calling it.
void TdxCustomRibbon::BarManagerRemoved()
{
    FBarManager = nullptr;
    FBarManagerComponent = nullptr;
    if (FTabs != nullptr)
        FTabs->SetBarManager(nullptr);
    if (FQuickAccessToolbar != nullptr)
        FQuickAccessToolbar->GetDockControl()->SetBarManager(nullptr);
    Changed();
}

void TdxCustomRibbon::ManagerFontChanged(TObject*, const void*)
{
    FontChanged();
}

// --- Layout store ------------------------------------------------------------------------------

AnsiString TdxCustomRibbon::GetLayoutSection(const AnsiString& baseSection) const
{
    // Outermost owner first; an owner without a name ends the chain.
    std::vector<AnsiString> names;
    for (TComponent* owner = Owner(); owner != nullptr && !owner->Name().empty(); owner = owner->Owner())
        names.push_back(owner->Name());
    AnsiString section = baseSection;
    // The names were gathered from the inside out and are joined in reverse. A ribbon "Ribbon1" on
    // "Inner", itself owned by "Outer", with base "Base." gives "Base.Outer_Inner_Ribbon1".
    // Renaming one of these components therefore loses the layout stored under the old name.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        section += *it + "_";
    return section + Name();
}

void TdxCustomRibbon::LoadLayout(TCustomIniFile* iniFile, const AnsiString& baseSection)
{
    const AnsiString section = GetLayoutSection(baseSection);
    // Only the two known positions count; anything else stored reads as above the ribbon.
    const Integer position = iniFile->ReadInteger(section, "QuickAccessToolbarPosition", 0);
    FQuickAccessToolbar->SetPosition(position == 1 ? qtpBelowRibbon : qtpAboveRibbon);
    // A missing entry reads as true, so a ribbon without a stored layout shows its groups.
    SetShowTabGroups(iniFile->ReadBool(section, "ShowTabGroups", true));
}

void TdxCustomRibbon::SaveLayout(TCustomIniFile* iniFile, const AnsiString& baseSection)
{
    const AnsiString section = GetLayoutSection(baseSection);
    // The position is stored as its number, and LoadLayout recognises the place below the ribbon
    // by a 1. The values of the enumerators are thus part of the stored format.
    iniFile->WriteInteger(section, "QuickAccessToolbarPosition", Integer(FQuickAccessToolbar->GetPosition()));
    iniFile->WriteBool(section, "ShowTabGroups", FShowTabGroups);
}

void TdxCustomRibbon::AfterLoadLayout(TObject*, const void* args)
{
    // The event passes its arguments untyped, so the cast relies on the manager's layout events
    // carrying TdxBarLayoutEventArgs. Nil arguments or a missing ini file skip the loading.
    const auto* layout = static_cast<const TdxBarLayoutEventArgs*>(args);
    if (layout != nullptr && layout->IniFile != nullptr)
        LoadLayout(layout->IniFile, layout->BaseSection);
}

void TdxCustomRibbon::AfterSaveLayout(TObject*, const void* args)
{
    const auto* layout = static_cast<const TdxBarLayoutEventArgs*>(args);
    if (layout != nullptr && layout->IniFile != nullptr)
        SaveLayout(layout->IniFile, layout->BaseSection);
}

// --- Free notifications, streaming ---------------------------------------------------------------

void TdxCustomRibbon::Notification(TComponent* component, TOperation operation)
{
    TcxControl::Notification(component, operation);
    if (operation != opRemove)
        return;
    // Tested ahead of IsDestroying, so a manager that goes while the ribbon is being destroyed is
    // still forgotten.
    if (component == FBarManagerComponent) {
        BarManagerRemoved();
        return;
    }
    if (IsDestroying())
        return;
    if (component == FHelpButtonScreenTip)
        FHelpButtonScreenTip = nullptr;
    // Notifications can arrive while the ribbon is still being built, before this part or the
    // quick access toolbar exists.
    if (FApplicationButton != nullptr) {
        if (component == FApplicationButton->FMenu)
            FApplicationButton->FMenu = nullptr;
        if (component == FApplicationButton->FScreenTip)
            FApplicationButton->FScreenTip = nullptr;
    }
    if (FQuickAccessToolbar != nullptr && component == FQuickAccessToolbar->FToolbar)
        FQuickAccessToolbar->SetToolbar(nullptr);
}

void TdxCustomRibbon::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Tabs with another owner are left out, as that owner's own streaming has to write them.
    for (int i = 0; i < FTabs->Count(); ++i)
        if (FTabs->Items(i)->Owner() == root)
            proc(FTabs->Items(i));
}

void TdxCustomRibbon::ReadState(TReader& reader)
{
    // The tab made by the constructor in the designer must not be added to those being read. The
    // flag limits this to the first call: an inherited form is read once per ancestor level, and
    // clearing again would drop the tabs of the earlier level.
    if (!FTabsCleared) {
        FTabs->Clear();
        FTabsCleared = true;
    }
    TcxControl::ReadState(reader);
}

void TdxCustomRibbon::Loaded()
{
    InRibbonUpdate(this, [&] {
        // The manager is passed on again, now that the whole form has been read and its components
        // know each other.
        FTabs->SetBarManager(FBarManager);
        FQuickAccessToolbar->GetDockControl()->SetBarManager(FBarManager);
        TcxControl::Loaded();
        // The toolbar may have been named before the manager was: dock it now that both are known.
        if (TdxBar* toolbar = FQuickAccessToolbar->GetToolbar())
            MoveBarToDockControl(toolbar, FQuickAccessToolbar->GetDockControl());
        if (FActiveTab != nullptr)
            FActiveTab->DockGroupBars();
    });
}

// A ribbon dropped on a form at design time names its first tab after itself.
void TdxCustomRibbon::SetName(const AnsiString& value)
{
    // The base sets the ribbon's name first, because the tab's name is made from it.
    TcxControl::SetName(value);
    // FTabsCleared means the tabs come from a stored form and bring their own names, which must
    // not be overwritten.
    if (!IsDesigning() || FTabsCleared || FTabs->Count() == 0 || Owner() == nullptr)
        return;
    TdxRibbonTab* tab = FTabs->Items(0);
    tab->SetName(CreateUniqueName(Owner(), this, tab, "", "TdxRibbon"));
    tab->SetCaption(tab->Name());
}

void TdxCustomRibbon::SetParent(TWinControl* parent)
{
    // Nil passes, since a control is taken off its form in this way.
    if (parent != nullptr && dynamic_cast<TCustomForm*>(parent) == nullptr)
        throw Exception(Format(sdxRibbonParentMustBeForm, {ClassName()}));
    TcxControl::SetParent(parent);
    // While loading the integration is skipped here.
    if (FSupportNonClientDrawing && !IsLoading() && parent != nullptr)
        UpdateFormIntegration();
}

TCustomForm* TdxCustomRibbon::GetRibbonForm() const
{
    // Answers nil unless the owner is a TdxCustomRibbonForm that is not being destroyed. Callers
    // take nil to mean that there is no form frame to work with.
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    if (form == nullptr || form->ComponentState().Contains(csDestroying) || ClassCast<TdxCustomRibbonForm>(form) == nullptr)
        return nullptr;
    return form;
}

// --- Caption and group measures ------------------------------------------------------------------

int TdxCustomRibbon::CalculateCaptionHeight()
{
    // Without caption drawing the last height is returned unchanged.
    if (!FSupportNonClientDrawing || GetRibbonForm() == nullptr)
        return FCaptionHeight;
    // Grows to the tallest need. With a system caption of 23 and a button size of 22 this gives
    // max(22, 22) + 6 = 28; fonts 12 high ask for 24 and change nothing, while a toolbar in the
    // caption with a row height of 22 raises it to 31.
    int height = std::max(GetSystemMetrics(SM_CYCAPTION) - 1, GetSystemMetrics(SM_CYSIZE)) + 6;
    // Font heights are negative when they give the character height, hence the absolute value.
    // Active and inactive fonts both count, so the caption keeps its height when the form's
    // activation changes.
    height = std::max(height, 2 * std::abs(FFonts->GetFormCaptionFont(true)->GetHeight()));
    height = std::max(height, 2 * std::abs(FFonts->GetFormCaptionFont(false)->GetHeight()));
    if (FViewInfo->IsQuickAccessToolbarInCaption(true) && BarManagerAvailable())
        height = std::max(height, GetGroupRowHeight() + 9);
    FCaptionHeight = height;
    return height;
}

int TdxCustomRibbon::GetGroupRowHeight()
{
    // Without a usable manager an image size of 16 is assumed.
    const int imageSize = BarManagerAvailable() ? FBarManager->GetGlyphSize() : 16;
    // The cast is unchecked: GetGroupsPainter has to return a TdxRibbonBarPainter or a descendant
    // of it.
    return static_cast<TdxRibbonBarPainter*>(GetGroupsPainter())->CalcGroupRowHeight(imageSize, FFonts->GetGroup());
}

int TdxCustomRibbon::GetGroupCaptionHeight()
{
    return static_cast<TdxRibbonBarPainter*>(GetGroupsPainter())->GetGroupCaptionHeight(FFonts->GetGroupHeader());
}

// With a content height of 66 and a caption height of 17 the group is 66 + 2 + 17 + 4 = 89 high.
int TdxCustomRibbon::GetGroupHeight()
{
    // The group part's offsets: top 2 and bottom the caption height + 4.
    return GetGroupContentHeight() + 2 + GetGroupCaptionHeight() + 4;
}

// --- State the controller drives -------------------------------------------------------------------

void TdxCustomRibbon::SetAppButtonState(int state)
{
    if (FAppButtonState == state)
        return;
    FAppButtonState = static_cast<unsigned char>(state);
    // Just the button's rectangle is repainted, and no layout is needed.
    InvalidateArea(FViewInfo->GetApplicationButtonRect());
}

void TdxCustomRibbon::SetHotObject(TObject* object)
{
    if (FHotObject == object)
        return;
    FHotObject = object;
    // The whole tab row is repainted, which covers both the object that was hot and the one that
    // is now.
    InvalidateArea(FViewInfo->GetTabsViewInfo()->GetBounds());
}

bool TdxCustomRibbon::CanFade()
{
    return FFading && !IsLocked() && !IsDesigning();
}

// The minimised ribbon shows its active tab's groups in a popup of its own.
bool TdxCustomRibbon::IsTabGroupsPopupShown() const
{
    // The window object is kept after it closes, so its existence alone does not mean that it is
    // open.
    return FTabGroupsPopup != nullptr && IsPopupWindowOpen(FTabGroupsPopup.get());
}

void TdxCustomRibbon::ShowTabGroupsPopup()
{
    // The popup is for a minimised ribbon with an active tab, and the ribbon needs a window of its
    // own to place it by.
    if (FShowTabGroups || IsTabGroupsPopupShown() || FActiveTab == nullptr || !HandleAllocated())
        return;
    if (FTabGroupsPopup == nullptr)
        FTabGroupsPopup = std::make_unique<TdxRibbonTabGroupsPopupWindow>(this);
    // The popup places itself; its owner bounds say where a press closing it is the tab row's,
    // which then must not open it again.
    FTabGroupsPopup->SetOwnerBounds(GetViewInfo()->GetTabsBounds());
    FTabGroupsPopup->Popup(nullptr);
}

void TdxCustomRibbon::CloseTabGroupsPopup()
{
    if (IsTabGroupsPopupShown())
        FTabGroupsPopup->ClosePopup();
}

bool TdxCustomRibbon::AreGroupsVisible() const
{
    return FShowTabGroups || IsTabGroupsPopupShown();
}

void TdxCustomRibbon::ShowApplicationMenu()
{
    // Keeps a second call from saving the ribbon's own handler as the menu's while the menu is
    // already open.
    if (IsApplicationMenuShown())
        return;
    SetAppButtonState(2);
    bool handled = false;
    if (OnApplicationMenuClick)
        OnApplicationMenuClick(this, handled);
    TdxBarApplicationMenu* menu = FApplicationButton->GetMenu();
    if (handled || menu == nullptr)
        return;  // the button shows pressed until the mouse lets go
    const TRect r = FViewInfo->GetApplicationButtonRect();
    // The menu is aligned two thirds down the button. For a button 42 high that is 28 below its
    // top; MulDiv rounds to the nearest, so a height of 40 gives 27.
    const int alignSize = MulDiv(r.Height(), 2, 3);
    TPoint p{r.Left, r.Top + alignSize};
    if (HandleAllocated())
        p = ClientToScreen(p);
    menu->Painter = GetGroupsPainter();  // drawn in the ribbon's skin
    // The program's handler is put aside while the ribbon's own stands in its place;
    // ApplicationMenuPopup passes the event on to it.
    FSavedMenuOnPopup = menu->OnPopup;
    menu->OnPopup = TNotifyEvent(this, &TdxCustomRibbon::ApplicationMenuPopup);
    FState |= StateAppMenuShown;
    auto restore = [&] {
        FState &= ~StateAppMenuShown;
        // The menu may have been freed or replaced while it was open. Notification then cleared
        // the button's link, and the old pointer must not be used.
        if (FApplicationButton->GetMenu() == menu)
            menu->OnPopup = FSavedMenuOnPopup;
        FSavedMenuOnPopup = TNotifyEvent();
        SetAppButtonState(0);
    };
    try {
        menu->PopupFromControl(p.X, p.Y, 0, alignSize, true, nullptr, true, this);
    } catch (...) {
        // The same clean-up runs after an exception, or the menu would keep the ribbon's handler
        // and the button would stay pressed.
        restore();
        throw;
    }
    restore();
}

void TdxCustomRibbon::ApplicationMenuPopup(TObject* sender)
{
    if (FSavedMenuOnPopup)
        FSavedMenuOnPopup(sender);
}

// --- Keys, mouse, painting -------------------------------------------------------------------------

void TdxCustomRibbon::KeyDown(Word& key, TShiftState shift)
{
    // Ctrl+F1 minimises or restores the ribbon, except while the groups popup is open. Setting the
    // key to 0 marks it as used up.
    if (!IsDesigning() && HandleAllocated() && !IsTabGroupsPopupShown() && key == VK_F1 && shift.Contains(ssCtrl)) {
        SetShowTabGroups(!FShowTabGroups);
        key = 0;
        return;
    }
    // For keys the controller comes first and can change the key before the base class sees it.
    // For the mouse the order is reversed.
    FController->KeyDown(key, shift);
    TcxControl::KeyDown(key, shift);
}

void TdxCustomRibbon::KeyPress(char& key)
{
    FController->KeyPress(key);
    TcxControl::KeyPress(key);
}

void TdxCustomRibbon::KeyUp(Word& key, TShiftState shift)
{
    FController->KeyUp(key, shift);
    TcxControl::KeyUp(key, shift);
}

void TdxCustomRibbon::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseDown(button, shift, x, y);
    FController->MouseDown(button, shift, x, y);
}

void TdxCustomRibbon::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseMove(shift, x, y);
    FController->MouseMove(shift, x, y);
}

void TdxCustomRibbon::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseUp(button, shift, x, y);
    FController->MouseUp(button, shift, x, y);
}

void TdxCustomRibbon::MouseLeave(TControl* control)
{
    TcxControl::MouseLeave(control);
    FController->MouseLeave();
}

void TdxCustomRibbon::CancelMouseOperations()
{
    TcxControl::CancelMouseOperations();
    FController->CancelMode();
}

bool TdxCustomRibbon::DoMouseWheelDown(TShiftState shift, TPoint mousePos)
{
    // The base class is asked first, and the controller gets the wheel just when the base did not
    // handle it.
    return TcxControl::DoMouseWheelDown(shift, mousePos) || FController->MouseWheelDown(shift, mousePos);
}

bool TdxCustomRibbon::DoMouseWheelUp(TShiftState shift, TPoint mousePos)
{
    return TcxControl::DoMouseWheelUp(shift, mousePos) || FController->MouseWheelUp(shift, mousePos);
}

void TdxCustomRibbon::CreateParams(TCreateParams& params)
{
    TcxControl::CreateParams(params);
    // With these styles Windows would repaint the whole window at each change of size; Changed
    // invalidates the ribbon itself when the layout moves.
    params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TdxCustomRibbon::CreateWnd()
{
    TcxControl::CreateWnd();
    if (!IsDesigning())
        InstallMouseHook();
    // Layout requests made while there was neither a window nor a parent were dropped, so the
    // layout is brought up to date here.
    Changed();
}

void TdxCustomRibbon::Paint()
{
    if (IsLoading() || IsDestroying() || ComponentState().Contains(csReading))
        return;
    // The form's caption first, through its helper, which keeps it out of the clip after.
    if (FSupportNonClientDrawing && FFormCaptionHelper != nullptr && GetRibbonForm() != nullptr)
        FFormCaptionHelper->PaintCaption(GetCxCanvas());
    FPainter->Paint(GetCxCanvas());
}

void TdxCustomRibbon::WndProc(TMessage& message)
{
    // A WParam other than 0 carries a device context the caller wants painted into, so such a
    // message goes to the base class without a second buffer.
    if (message.Msg == WM_PAINT && message.WParam == 0 && GetDoubleBuffered() && HandleAllocated()) {
        PaintDoubleBuffered(message);
        return;
    }
    if (message.Msg == WM_RIBBON_SELECT_APP_MENU) {
        // Posted by the keyboard while it opened the application menu: its first command is selected.
        SelectApplicationMenuFirstItem(this);
        return;
    }
    TcxControl::WndProc(message);
}

// Only the update rectangle is buffered: a bitmap of its size, the DC's origin moved onto it.
void TdxCustomRibbon::PaintDoubleBuffered(TMessage& message)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Handle(), &paint);
    const TRect r = paint.rcPaint;
    if (r.Right <= r.Left || r.Bottom <= r.Top) {
        // EndPaint is due even with nothing to draw, as it closes what BeginPaint opened.
        EndPaint(Handle(), &paint);
        return;
    }
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, r.Width(), r.Height());
    HDC memDC = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = SelectObject(memDC, bitmap);
    // For an update rectangle starting at 100, 20, the client point 100, 20 lands on pixel 0, 0 of
    // the bitmap, so the painting code goes on using client coordinates.
    SetWindowOrgEx(memDC, r.Left, r.Top, nullptr);
    auto release = [&] {
        // The bitmap must be out of the DC before it can be deleted.
        SelectObject(memDC, oldBitmap);
        DeleteDC(memDC);
        DeleteObject(bitmap);
        EndPaint(Handle(), &paint);
    };
    try {
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memDC), reinterpret_cast<LPARAM>(memDC));
        TMessage inner = message;
        inner.WParam = reinterpret_cast<WPARAM>(memDC);
        // Called on the base class directly with the memory DC in WParam, so the paint does not
        // come back into this method.
        TcxControl::WndProc(inner);
        // The source position is r.Left, r.Top and not 0, 0, because the memory DC's origin has
        // been moved.
        BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), memDC, r.Left, r.Top, SRCCOPY);
    } catch (...) {
        release();
        throw;
    }
    release();
}

// --- Non-client painter parts the form asks for --------------------------------------------------

void TdxCustomRibbon::RepaintCaptionToolbar(bool)
{
    TdxBarDockControl* dock = FQuickAccessToolbar->GetDockControl();
    // In its other position the toolbar is not part of the caption and needs no repaint with it.
    if (FQuickAccessToolbar->GetVisible() && FQuickAccessToolbar->GetPosition() == qtpAboveRibbon &&
        dock->HandleAllocated())
        dock->Invalidate();
}

void TdxCustomRibbon::SyncDocumentNameWithMDIChild()
{
    // Only an MDI parent shows its maximised child's caption here; any other form's name is the
    // program's own (the main window keeps its search description in it).
    TCustomForm* form = GetRibbonForm();
    if (form == nullptr || form->GetFormStyle() != fsMDIForm)
        return;
    // Stays empty without a maximised child, so the document name is cleared when the child is
    // restored or closed.
    AnsiString name;
    const HWND client = form->GetClientHandle();
    const HWND child = client != nullptr ? reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    if (child != nullptr && IsZoomed(child)) {
        // A longer title is cut to 1023 characters and the closing zero.
        char text[1024] = {};
        GetWindowText(child, text, sizeof text);
        name = text;
    }
    // The form asks at every change of its size: a name that stays spares the layout and the
    // frame's refresh the update's end would bring.
    if (name == FDocumentName)
        return;
    InRibbonUpdate(this, [&] { SetDocumentName(name); });
}

// --- Lookup and start-up ---------------------------------------------------------------------------

TdxCustomRibbon* FindRibbonOfWindow(HWND window, bool formLookup)
{
    if (window == nullptr)
        return nullptr;
    // With formLookup on and a form's window given, the search covers that form's components and
    // its answer is final, nil included. Other windows fall through to the climb below.
    if (formLookup) {
        if (auto* form = dynamic_cast<TCustomForm*>(FindControl(window))) {
            for (int i = 0; i < form->ComponentCount(); ++i)
                if (auto* ribbon = dynamic_cast<TdxCustomRibbon*>(form->Components(i)))
                    return ribbon;
            return nullptr;
        }
    }
    // The window itself is tested first, then its parents. The climb ends at the first window
    // without WS_CHILD, because GetParent would return a popup's owner there and lead into another
    // window tree.
    for (HWND w = window; w != nullptr; w = GetParent(w)) {
        if (auto* ribbon = dynamic_cast<TdxCustomRibbon*>(FindControl(w)))
            return ribbon;
        if ((GetWindowLong(w, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return nullptr;
}

namespace
{
// Used by start-up and shut-down alike, so that a class added here is both registered and taken
// out again.
std::vector<TClass> RibbonClasses()
{
    return {ClassOf<TdxRibbon>(), ClassOf<TdxRibbonTab>(), ClassOf<TdxRibbonPopupMenu>()};
}
} // namespace

void InitializeRibbonUnit()
{
    if (gStartCount++ > 0)
        return;
    // A class already registered under the same name is left in place.
    for (TClass cls : RibbonClasses())
        if (GetClass(cls->Name) == nullptr)
            RegisterClass(cls);
    // A ribbon read from a form names its colour scheme and paints through that skin: the skins
    // are there before any form is.
    RegisterRibbonSkins();
    // The groups' and quick-access toolbars are the ribbon's to place: written, they float.
    RegisterBarHoldingSiteClass(ClassOf<TdxCustomRibbonDockControl>());
    // The quick-access toolbar's customize button and check buttons.
    InitializeRibbonQuickAccessMenuUnit();
    // Group buttons show on the quick-access toolbar through their own control.
    InitializeRibbonGroupButtonUnit();
    // Group and quick-access windows offer their own sets of customizing actions.
    RegisterRibbonDesignHelpers();
    // The toolbar panels of ribbon status bars show their toolbars in status toolbar windows.
    InitializeRibbonStatusBarToolbarUnit();
    // Keyboard navigation and the accessibility tree reach the ribbon's parts through these.
    InstallRibbonAccessibility();
}

void FinalizeRibbonUnit()
{
    // The test for 0 keeps a surplus call from driving the count below zero, which would make a
    // later InitializeRibbonUnit miss its set-up.
    if (gStartCount == 0 || --gStartCount > 0)
        return;
    RemoveRibbonAccessibility();
    // The quick-access toolbar's customize button and check buttons.
    FinalizeRibbonQuickAccessMenuUnit();
    FinalizeRibbonGroupButtonUnit();
    UnregisterRibbonDesignHelpers();
    FinalizeRibbonStatusBarToolbarUnit();
    // Takes out a class just when the one registered under that name is the ribbon's own, so
    // another that got there first stays.
    for (TClass cls : RibbonClasses())
        if (GetClass(cls->Name) == cls)
            UnRegisterClass(cls);
    UnregisterBarHoldingSiteClass(ClassOf<TdxCustomRibbonDockControl>());
    UnregisterRibbonSkins();
    // The wheel hook goes last: nothing of the ribbon is left to hand the wheel to.
    RemoveMouseHook();
}

bool IsRibbonMouseHookInstalled()
{
    return gMouseHook != nullptr;
}

// --- Group windows of the tabs' groups dock controls ---------------------------------------------------

TClass TdxCustomRibbon::GetGroupBarControlClass()
{
    // Has to name the class that CreateGroupBarControl makes, so a descendant that changes one
    // must change the other.
    return ClassOf<TdxRibbonGroupBarControl>();
}

TdxBarControl* TdxCustomRibbon::CreateGroupBarControl(TdxBar* bar)
{
    // The window takes the bar's own manager, and it is tied to this ribbon before it is returned,
    // so the caller does not receive a group window without a ribbon.
    auto* window = new TdxRibbonGroupBarControl(bar->GetBarManager(), bar);
    window->SetRibbon(this);
    return window;
}
