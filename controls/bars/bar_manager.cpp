/*
 * Implements the component that owns and coordinates the bars, items, categories, groups and dock
 * sites of one windowed control. Changes pass through two counted brackets: BeginUpdate and
 * EndUpdate hold back painting and docking until the outermost one ends, and LockModified and
 * UnlockModified merge modification notices for the designer. Reading a form leaves some values
 * parked; Loaded resolves names, applies those values, saves the result as the default layout and
 * then lays the user's stored layout over it. The managers alive share one list, through which a
 * manager is found by its owner and is kept the only one customizing. Construction and destruction
 * depend on their order, because bars, items and sites call back into the manager.
 */
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_customize_dialog.h"

#include "controls/bars/bar_design_controller.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_layout_store.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_categories.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_name_dialogs.h"
#include "controls/bars/bar_owner_window.h"
#include "controls/bars/bar_popup_menu_links.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/ini_files.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_published.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/image_list.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/int_text.h"
#include "platform/classes/identifiers.h"

#include <algorithm>
#include <utility>

namespace
{
// The bars of an older form description are few; a larger position is damage, not a layout.
constexpr Integer kMaxStreamedBarPosition = 1000;

// A function-local static is built on first use, so the list is ready however early the first
// manager appears. The constructor adds a manager after its owner checks, and the destructor takes
// it out once the bars and items are gone.
std::vector<TdxBarManager*>& ManagerList()
{
    static std::vector<TdxBarManager*> list;  // the managers alive; emptied by their destructors
    return list;
}

const TEnumInfo kAnimationsInfo{{"maNone", "maRandom", "maUnfold", "maSlide", "maFade"}};
const TEnumInfo kStyleInfo{{"bmsStandard", "bmsEnhanced", "bmsFlat", "bmsXP", "bmsOffice11", "bmsUseLookAndFeel"}};
const TEnumInfo kDockingStyleInfo{{"dsNone", "dsLeft", "dsTop", "dsRight", "dsBottom"}};
} // namespace

namespace {
// The image settings as older descriptions name them, on the manager itself: they read and write
// the image options, which are what is written.
void DescribeManagerImageSettings(TClassTables& t)
{
    using M = TdxBarManager;
    using List = TCustomImageList*;
    PublishThrough<M, List>(
        t, "Images", [](M& m) { return m.GetImageOptions()->GetImages(); },
        [](M& m, List v) { m.GetImageOptions()->SetImages(v); })
        .Stored(false);
    PublishThrough<M, List>(
        t, "LargeImages", [](M& m) { return m.GetImageOptions()->GetLargeImages(); },
        [](M& m, List v) { m.GetImageOptions()->SetLargeImages(v); })
        .Stored(false);
    PublishThrough<M, List>(
        t, "HotImages", [](M& m) { return m.GetImageOptions()->GetHotImages(); },
        [](M& m, List v) { m.GetImageOptions()->SetHotImages(v); })
        .Stored(false);
    PublishThrough<M, List>(
        t, "DisabledImages", [](M& m) { return m.GetImageOptions()->GetDisabledImages(); },
        [](M& m, List v) { m.GetImageOptions()->SetDisabledImages(v); })
        .Stored(false);
    PublishThrough<M, List>(
        t, "DisabledLargeImages", [](M& m) { return m.GetImageOptions()->GetDisabledLargeImages(); },
        [](M& m, List v) { m.GetImageOptions()->SetDisabledLargeImages(v); })
        .Stored(false);
    PublishThrough<M, TColor>(
        t, "ImageListBkColor", [](M& m) { return m.GetImageOptions()->ImageListBkColor; },
        [](M& m, TColor v) { m.GetImageOptions()->ImageListBkColor = v; })
        .Stored(false)
        .NamedValues(ColorIdentMap);
    PublishThrough<M, bool>(
        t, "LargeIcons", [](M& m) { return m.GetImageOptions()->GetLargeIcons(); },
        [](M& m, bool v) { m.GetImageOptions()->SetLargeIcons(v); })
        .Stored(false);
    PublishThrough<M, bool>(
        t, "MakeDisabledImagesFaded", [](M& m) { return m.GetImageOptions()->MakeDisabledImagesFaded; },
        [](M& m, bool v) { m.GetImageOptions()->MakeDisabledImagesFaded = v; })
        .Stored(false);
    PublishThrough<M, bool>(
        t, "StretchGlyphs", [](M& m) { return m.GetImageOptions()->StretchGlyphs; },
        [](M& m, bool v) { m.GetImageOptions()->StretchGlyphs = v; })
        .Stored(false);
    PublishThrough<M, bool>(
        t, "UseLargeImagesForLargeIcons",
        [](M& m) { return m.GetImageOptions()->GetUseLargeImagesForLargeIcons(); },
        [](M& m, bool v) { m.GetImageOptions()->SetUseLargeImagesForLargeIcons(v); })
        .Stored(false);
}
} // namespace

// Publishes the properties and events under the names used in form descriptions. A value equal to
// its Default is left out of the description, so the defaults here have to agree with the values a
// new manager starts with. Renaming an entry would break the reading of existing forms.
template <> void ClassDescription<TdxBarManager>::Describe(TClassTables& t)
{
    using M = TdxBarManager;
    t.Field("AllowCallFromAnotherForm", &M::FAllowCallFromAnotherForm).Default(false);
    t.Field("AllowReset", &M::FAllowReset).Default(true);
    t.Field("AlwaysMerge", &M::FAlwaysMerge).Default(false);
    t.Field("AlwaysSaveText", &M::FAlwaysSaveText).Default(false);
    t.Property("AutoDockColor", &M::GetAutoDockColor, &M::SetAutoDockColor).Default(true);
    t.Property("AutoHideEmptyBars", &M::GetAutoHideEmptyBars, &M::SetAutoHideEmptyBars).Default(false);
    t.Property("Backgrounds", &M::GetBackgrounds, &M::SetBackgrounds);
    t.Property("ButtonArrowWidth", &M::GetButtonArrowWidth, &M::SetButtonArrowWidth).Default(11);
    t.Field("CanCustomize", &M::FCanCustomize).Default(true);
    t.Property("Categories", &M::GetCategoriesStrings, &M::SetCategories);
    t.Property("DockColor", &M::GetDockColor, &M::SetDockColor).Stored(&M::IsDockColorStored);
    t.Property("FlatCloseButton", &M::GetFlatCloseButton, &M::SetFlatCloseButton).Default(false);
    t.Property("Font", &M::GetFont, &M::SetFont).Stored(&M::IsFontStored);
    t.Field("HelpContext", &M::FHelpContext).Default(0);
    t.Property("HelpButtonGlyph", &M::GetHelpButtonGlyph, &M::SetHelpButtonGlyph).Stored(&M::IsHelpButtonGlyphStored);
    t.Property("HideFloatingBarsWhenInactive", &M::GetHideFloatingBarsWhenInactive, &M::SetHideFloatingBarsWhenInactive)
        .Default(true);
    t.Property("ImageOptions", &M::GetImageOptions, &M::SetImageOptions);
    DescribeManagerImageSettings(t);
    t.Field("IniFileName", &M::FIniFileName);
    t.Property("LargeButtonArrowWidth", &M::GetLargeButtonArrowWidth, &M::SetLargeButtonArrowWidth).Default(13);
    t.Property("LookAndFeel", &M::GetLookAndFeel, &M::SetLookAndFeel);
    t.Property("MenuAnimations", &M::GetMenuAnimations, &M::SetMenuAnimations, kAnimationsInfo).Default(maNone);
    t.Property("MenusShowRecentItemsFirst", &M::GetMenusShowRecentItemsFirst, &M::SetMenusShowRecentItemsFirst)
        .Default(true);
    t.Property("MostRecentItemsPercents", &M::GetMostRecentItemsPercents, &M::SetMostRecentItemsPercents)
        .Default((unsigned char)95);
    t.Property("NotDocking", &M::GetNotDocking, &M::SetNotDocking, kDockingStyleInfo).Default(TdxBarDockingStyles{});
    t.Property("PopupMenuLinks", &M::GetPopupMenuLinks, &M::SetPopupMenuLinks);
    t.Property("RegistryPath", &M::GetRegistryPath, &M::SetRegistryPath);
    t.Property("Scaled", &M::GetScaled, &M::SetScaled).Default(true);
    t.Property("ShowCloseButton", &M::GetShowCloseButton, &M::SetShowCloseButton).Default(false);
    t.Property("ShowFullMenusAfterDelay", &M::GetShowFullMenusAfterDelay, &M::SetShowFullMenusAfterDelay).Default(true);
    t.Property("ShowHelpButton", &M::GetShowHelpButton, &M::SetShowHelpButton).Default(false);
    t.Property("ShowHint", &M::GetShowHint, &M::SetShowHint).Default(true);
    t.Field("ShowHintForDisabledItems", &M::FShowHintForDisabledItems).Default(true);
    t.Property("ShowShortCutInHint", &M::GetShowShortCutInHint, &M::SetShowShortCutInHint).Default(false);
    t.Field("StoreInIniFile", &M::FStoreInIniFile).Default(false);
    t.Field("StoreInRegistry", &M::FStoreInRegistry).Default(false);
    t.Property("Style", &M::GetStyle, &M::SetStyle, kStyleInfo).Default(bmsEnhanced);
    t.Property("SunkenBorder", &M::GetSunkenBorder, &M::SetSunkenBorder).Default(false);
    t.Field("UseF10ForMenu", &M::FUseF10ForMenu).Default(true);
    t.Field("UseFullReset", &M::FUseFullReset).Default(false);
    t.Property("UseSystemFont", &M::GetUseSystemFont, &M::SetUseSystemFont).Default(true);
    t.Property("WaitForDockingTime", &M::GetWaitForDockingTime, &M::SetWaitForDockingTime).Default(21);
    t.Field("OnBarAdd", &M::OnBarAdd);
    t.Field("OnBarAfterReset", &M::OnBarAfterReset);
    t.Field("OnBarBeforeReset", &M::OnBarBeforeReset);
    t.Field("OnBarClose", &M::OnBarClose);
    t.Field("OnBarDelete", &M::OnBarDelete);
    t.Field("OnBarDockingStyleChange", &M::OnBarDockingStyleChange);
    t.Field("OnBarVisibleChange", &M::OnBarVisibleChange);
    t.Field("OnClickItem", &M::OnClickItem);
    t.Field("OnCloseButtonClick", &M::OnCloseButtonClick);
    t.Field("OnDocking", &M::OnDocking);
    t.Field("OnHelpButtonClick", &M::OnHelpButtonClick);
    t.Field("OnItemLinkAdd", &M::OnItemLinkAdd);
    t.Field("OnItemLinkChange", &M::OnItemLinkChange);
    t.Field("OnItemLinkDelete", &M::OnItemLinkDelete);
    t.Field("OnShowCustomizingPopup", &M::OnShowCustomizingPopup);
    t.Field("OnShowToolbarsPopup", &M::OnShowToolbarsPopup);
}
IMPLEMENT_CLASS(TdxBarManager)

const std::vector<TdxBarManager*>& BarManagers()
{
    return ManagerList();
}

// Accepts a manager or the owner of one and returns that manager, or null if neither matches. Only
// pointers are compared, so the component itself is not looked into. A null argument finds
// nothing, as each manager has an owner.
TdxBarManager* FindBarManagerOfOwner(TComponent* component)
{
    // Every manager is on the list from its construction on, and none owns another (a manager's
    // owner is a windowed control), so one walk finds either; this runs for every message the
    // thread's windows are sent, where a failing cast of the window's control cost more.
    for (TdxBarManager* manager : ManagerList())
        if (manager == component || manager->Owner() == component)
            return manager;
    return nullptr;
}

// --- Construction and destruction -----------------------------------------------------------

TdxBarManager::TdxBarManager(TComponent* owner)
    : TComponent(owner != nullptr ? owner : (ApplicationOrNull() != nullptr ? ApplicationOrNull()->GetMainForm() : nullptr))
{
    // The owner checks run before anything of ours exists: a refused manager frees nothing.
    if (dynamic_cast<TWinControl*>(Owner()) == nullptr)
        throw Exception(AnsiString(SdxBarManagerBadOwner));
    // One owner carries one manager at most. The check runs before this manager joins the list, so
    // it can't meet itself.
    for (TdxBarManager* manager : ManagerList())
        if (manager->Owner() == Owner())
            throw Exception(AnsiString(SdxBarManagerMoreOne));
    ManagerList().push_back(this);
    BarManagerRegistered();  // the first manager installs the thread's bar hooks
    FConstructed = true;

    FBackgrounds = std::make_unique<TdxBarBackgrounds>(this);
    FItems = std::make_unique<TdxBarComponentList>();
    FItems->OnComponentListChanged = TdxComponentListChangedEvent(this, &TdxBarManager::ItemsChanged);
    FCategories = std::make_unique<TdxBarManagerCategories>(this);
    FBars = std::make_unique<TdxBars>(this);
    FPopupMenuLinks = std::make_unique<TdxBarPopupMenuLinks>(this);
    FDockColor = clBtnFace;
    FFont = std::make_unique<TFont>();
    FBarFont = std::make_unique<TFont>();
    FSmallCaptionFont = std::make_unique<TFont>();
    // FFont is the one font watched for changes; FBarFont and FSmallCaptionFont get no handler
    // here.
    FFont->OnChange = TNotifyEvent(this, &TdxBarManager::FontChanged);
    FHelpButtonGlyph = std::make_unique<TBitmap>();
    FHelpButtonGlyph->OnChange = TNotifyEvent([](TObject*) { UpdateCustomizingFormHelpButton(); });
    FGroups = std::make_unique<TdxBarComponentList>();
    FThemeNotificator = std::make_unique<TdxThemeChangedNotificator>();
    FThemeNotificator->OnThemeChanged = TDelegate<void()>([this]() { RefreshStyle(); });
    UpdateRecentItemsThreshold();
    FLookAndFeel = std::make_unique<TcxLookAndFeel>(this);
    // A change of look that arrives while the manager is being destroyed is ignored, because
    // RefreshStyle would work on parts that may be gone.
    FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent([this](TcxLookAndFeel*, TcxLookAndFeelValues) {
        if (!IsDestroying())
            RefreshStyle();
    });
    CreatePainter();
    UpdateSystemFont();
    FontChanged(nullptr);
    FUseSystemFont = true;
    RefreshColors();
    FImageOptions = std::make_unique<TdxBarImageOptions>(this);
    // Holds the layout as designed, which Loaded saves at run time so that bars can be reset to
    // it. In the designer Loaded returns before that step, so no store is made.
    if (!IsDesigning())
        FDefaultLayout = std::make_unique<TMemIniFile>(AnsiString());
    // The form's four edge sites come with the manager, empty and so without size: the top one
    // carries the idle action updates of the bars even before a bar docks there.
    for (TdxBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
        GetDockSite(style);
}

// Passes the tracker's notice on to the hot bar. FLeaving is set for the length of the call: if
// the bar calls ClearHotBarControl from it, the hot bar is cleared but the tracking, which is just
// reporting, is not ended from within.
void TdxBarHotBarTracker::MouseLeave()
{
    TCustomdxBarControl* hot = FManager->HotBarControl;
    if (hot == nullptr)
        return;
    FLeaving = true;
    hot->MouseLeave();
    FLeaving = false;
}

// Makes another bar the hot one. The previous bar is told first, while it is still registered,
// then its tracking ends, and only then is the new bar stored and tracked. A bar without a window
// becomes hot but is not tracked, as there is no window to watch. Null just clears the hot bar.
void TdxBarManager::SetHotBarControl(TCustomdxBarControl* control)
{
    if (HotBarControl == control)
        return;
    if (TCustomdxBarControl* previous = HotBarControl)
        previous->MouseLeave();
    EndMouseTracking(&FHotBarTracker);
    HotBarControl = control;
    if (control != nullptr && control->HandleAllocated())
        BeginMouseTracking(control, control->GetClientRect(), &FHotBarTracker);
}

// Clears the hot bar only if it is still the given one, so a late call from a bar that has been
// replaced does not remove its successor.
void TdxBarManager::ClearHotBarControl(TCustomdxBarControl* control)
{
    if (control == nullptr || HotBarControl != control)
        return;
    HotBarControl = nullptr;
    if (!FHotBarTracker.IsLeaving())
        EndMouseTracking(&FHotBarTracker);
}

// Takes the manager apart from the outside in: dialog and designer links, bar windows, dock sites,
// drawing resources, groups, bars, and items last but for a few lists. Bars go before items
// because their links refer to items. Moving a step needs a look at what the freed objects still
// ask of the manager.
TdxBarManager::~TdxBarManager()
{
    EndMouseTracking(&FHotBarTracker);
    if (!FConstructed)
        return;
    // An open Customize dialog of this manager goes first, while the bars it lists still exist.
    FIsCustomizing = false;
    ShowCustomizingForm(this, false);
    // HasBarDesignController is asked first, so the controller is fetched only if there is one to
    // be told.
    if (HasBarDesignController())
        GetBarDesignController()->ManagerDestroying(this);
    BarManagerHintsDestroying(this);
    // The bars' windows go with the bars; the edge sites, if the form has not freed them, after.
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        if (TdxBarControl* window = FBars->GetBar(i)->GetBarControl()) {
            // The bar is told before its window is deleted, so that it does not go on using the
            // pointer.
            FBars->GetBar(i)->BarControlDestroyed();
            delete window;
        }
    // Walks a copy, because a site that unregisters through RemoveDockControl during the call
    // would change the vector being walked.
    for (TdxDockControl* site : std::vector<TdxDockControl*>(FDockControls))
        site->BarManagerDestroyed();
    for (TdxDockControl*& site : FDockSites)
        if (site != nullptr) {
            // The slot is emptied before the site is deleted, so FindDockSite can't hand out a
            // site that is half destroyed.
            TdxDockControl* going = site;
            site = nullptr;
            delete going;
        }
    FDeferredDefaultLayout.reset();
    FDefaultLayout.reset();
    FImageOptions.reset();
    FLookAndFeel.reset();
    FThemeNotificator.reset();
    FIsCustomizing = false;
    // The brushes are GDI objects and not freed by their handles going out of scope; the manager
    // has to delete those it created.
    for (HBRUSH& brush : FFlatBrushes)
        if (brush != nullptr) {
            DeleteObject(brush);
            brush = nullptr;
        }
    if (FThemedBarBrush != nullptr) {
        DeleteObject(FThemedBarBrush);
        FThemedBarBrush = nullptr;
    }
    // The Office 11 colours are shared and counted by reference. The flag says whether this
    // manager holds a reference, so it gives back no more than it took.
    if (FHasOffice11Ref)
        RemoveOffice11ColorsRef();
    FPopupMenuLinks.reset();
    // A group asks its manager for the groups as it goes, so they go while the list still stands;
    // each leaves the list alive, so the list never reports an object already freed.
    while (FGroups->Count() > 0) {
        TComponent* group = static_cast<TComponent*>(FGroups->Items(FGroups->Count() - 1));
        FGroups->Extract(group);
        delete group;
    }
    FGroups.reset();
    // Without its handler the font can't call FontChanged while it is going.
    FFont->OnChange = nullptr;
    FFont.reset();
    FBarFont.reset();
    FSmallCaptionFont.reset();
    FBars.reset();
    // The items list is made owning and freed, which frees the items.
    FItems->SetOwnsObjects(true);
    FItems.reset();
    auto& list = ManagerList();
    // The manager leaves the list this late so that lookups by owner still find it while its items
    // are freed. Code that walks the list must therefore expect managers without bars, as
    // RefreshOtherManagersBarWindows does.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    BarManagerUnregistered();  // the last manager removes the hooks
    // Categories, pending bars and backgrounds outlive the bars and items, so calls these make
    // back into the manager as they go still find them.
    FCategories.reset();
    FPendingBars.reset();
    FBackgrounds.reset();
}

// --- The designer ------------------------------------------------------------------------------

void TdxBarManager::GetSelectionList(std::vector<TObject*>& list) const
{
    // Cleared first, so that without a designer the caller gets an empty list and not what it
    // passed in.
    list.clear();
    if (FDesigner != nullptr)
        FDesigner->GetSelectionList(list);
}

void TdxBarManager::SelectComponent(TObject* object, int operation) const
{
    if (FDesigner != nullptr)
        FDesigner->SelectComponent(object, operation);
}

// Replaces the list with the designer's selection and keeps the objects for which
// GetSelectionStatus returns 1. At run time, with no designer attached, the result is empty.
void TdxBarManager::FilterSelectableObjects(std::vector<TObject*>& list) const
{
    GetSelectionList(list);
    std::erase_if(list, [this](TObject* object) { return GetSelectionStatus(object) != 1; });
}

// The design controller is shared by the managers, so the selected link may belong to another one.
// It is returned only if it is this manager's; a selected object that is not a link gives null.
TdxBarItemLink* TdxBarManager::GetSelectedLink() const
{
    if (!HasBarDesignController())
        return nullptr;
    IdxBarSelectableItem* selected = GetBarDesignController()->SelectedObject();
    auto* link = selected != nullptr ? dynamic_cast<TdxBarItemLink*>(selected->GetInstance()) : nullptr;
    return link != nullptr && link->GetBarManager() == this ? link : nullptr;
}

TWinControl* TdxBarManager::GetOwnerControl() const
{
    // A manager may sit on a plain component (no window): then it has no owner control.
    return dynamic_cast<TWinControl*>(Owner());
}

// Finds the manager of an enclosing control, for example of the form around a frame. The search
// starts at the owner's parent and not at the owner, which would lead back to this manager. An
// owner without a parent has none.
TdxBarManager* TdxBarManager::GetParentBarManager() const
{
    auto* owner = dynamic_cast<TWinControl*>(Owner());
    TWinControl* above = owner != nullptr ? owner->GetParent() : nullptr;
    TdxBarManager* parent = above != nullptr ? FindBarManagerOfControl(above) : nullptr;
    return parent != this ? parent : nullptr;
}

void TdxBarManager::SetPopupMenuLinks(TdxBarPopupMenuLinks* value)
{
    FPopupMenuLinks->Assign(value);
}

// Looks a site up without creating it, so the result may be null where GetDockSite would make one.
// dsNone has no slot; the others are counted from dsLeft, which puts dsLeft at 0 and dsTop at 1.
TdxDockControl* TdxBarManager::FindDockSite(TdxBarDockingStyle style) const
{
    return style == dsNone ? nullptr : FDockSites[style - dsLeft];
}

// Returns the site at the given edge and creates it on first use. Without an owner control there
// is no parent for the site, so the result is null, as it is for dsNone.
TdxDockControl* TdxBarManager::GetDockSite(TdxBarDockingStyle style)
{
    if (style == dsNone || GetOwnerControl() == nullptr)
        return nullptr;
    // A reference to the slot, so the new site is stored before SetParent runs; a call back into
    // GetDockSite from there finds it and does not create a second one.
    TdxDockControl*& site = FDockSites[style - dsLeft];
    if (site == nullptr) {
        site = TdxDockControl::CreateForManager(this, style);
        site->SetParent(GetOwnerControl());
    }
    return site;
}

void TdxBarManager::AddDockControl(TdxDockControl* site)
{
    if (std::find(FDockControls.begin(), FDockControls.end(), site) == FDockControls.end())
        FDockControls.push_back(site);
}

// Forgets the site and tells each bar, so that no bar keeps a pointer to a dock that is going. The
// edge slots are separate and are cleared by DockSiteDestroyed.
void TdxBarManager::RemoveDockControl(TdxDockControl* site)
{
    std::erase(FDockControls, site);
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        FBars->GetBar(i)->DockControlDestroyed(site);
}

void TdxBarManager::DockSiteDestroyed(TdxDockControl* site)
{
    for (TdxDockControl*& s : FDockSites)
        if (s == site)
            s = nullptr;
}

// Brings the bars' windows up to date, then lets the edge sites arrange them. It does nothing
// during an update, loading or destruction; EndUpdate and Loaded call it when their work is done,
// so a skipped call is made up for.
void TdxBarManager::UpdateDockSites()
{
    if (IsUpdating() || IsDestroying() || IsInLoadPhase())
        return;
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        FBars->GetBar(i)->UpdateBarControl();
    for (TdxDockControl* site : FDockSites)
        if (site != nullptr)
            site->UpdateDock();
}

// --- Update bracket and modification notice ---------------------------------------------------

std::vector<TdxDockControl*> TdxBarManager::AllDockControls() const
{
    // Lists the edge sites first, then the registered ones. A site may be in both places, so the
    // second loop leaves out those already taken; otherwise it would be handled twice.
    std::vector<TdxDockControl*> sites;
    for (TdxDockControl* site : FDockSites)
        if (site != nullptr)
            sites.push_back(site);
    for (TdxDockControl* site : FDockControls)
        if (std::find(sites.begin(), sites.end(), site) == sites.end())
            sites.push_back(site);
    return sites;
}

// Bulk changes inside the bracket repaint the sites once, at its end.
void TdxBarManager::SetDockControlsRedraw(bool on)
{
    for (TdxDockControl* site : AllDockControls())
        if (site->GetVisible() && site->HandleAllocated())
            SendMessage(site->Handle(), WM_SETREDRAW, on ? 1 : 0, 0);
}

// Opens the update bracket. Brackets nest, and just the outermost one turns painting of the dock
// sites off. Each call needs its EndUpdate, on the path of an exception too, or the sites stay
// frozen.
void TdxBarManager::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        SetDockControlsRedraw(false);
}

// Bars whose rebuild waited for the bracket (and floating ones, with recalculate) make their item
// controls again; the rest only refresh their frames and faces.
void TdxBarManager::RefreshBarControlsAfterUpdate(bool recalculate)
{
    for (Integer i = 0; i < FBars->GetCount(); ++i) {
        TdxBarControl* control = FBars->GetBar(i)->GetBarControl();
        if (control == nullptr || !control->HandleAllocated())
            continue;
        // Without recalculate no bar is rebuilt, even if it asked for it. A docked bar is rebuilt
        // only on request, a floating one whenever recalculate is set.
        const bool rebuild =
            recalculate && (control->GetDockingStyle() == dsNone || control->IsRebuildPending());
        if (rebuild) {
            control->RebuildBar(true);
            control->MouseLeave();
        } else {
            // Nothing is moved or resized; SWP_FRAMECHANGED makes Windows calculate the frame
            // again, and Invalidate then covers the client area.
            SetWindowPos(control->Handle(), nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            control->Invalidate();
        }
    }
}

// The requests belong to the bracket that ends: a step that raised must not leave them to the next.
void TdxBarManager::ClearRebuildRequests()
{
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        if (TdxBarControl* control = FBars->GetBar(i)->GetBarControl())
            control->ClearRebuildPending();
}

// Closes the bracket; the outermost call does the work that was held back. With two brackets open
// the first call lowers the count to 1 and returns. A call without an open bracket is ignored and
// does not make the count negative.
void TdxBarManager::EndUpdate(bool recalculate)
{
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    try {
        // Painting is turned on before the bars are refreshed, since a window with WM_SETREDRAW
        // off does not take part in repainting. The count is zero by now, which UpdateDockSites
        // below needs, as it returns during an update.
        SetDockControlsRedraw(true);
        RefreshBarControlsAfterUpdate(recalculate);
        // Empty rows go before the sites are updated, so that the sites are laid out without them.
        for (TdxBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
            FBars->GetDockControl(style)->DeleteEmptyRows();
        UpdateDockSites();
        // The frames of the sites are painted by an explicit message, because invalidating a
        // window covers its client area but not its frame.
        for (TdxDockControl* site : AllDockControls())
            if (site->GetVisible() && site->HandleAllocated())
                SendMessage(site->Handle(), WM_NCPAINT, 1, 0);
    } catch (...) {
        ClearRebuildRequests();
        throw;
    }
    ClearRebuildRequests();
}

// Tells the designer that something changed. Loading and destruction change much that is no edit,
// so they are ignored. Inside a lock the notice is just remembered, and UnlockModified sends one
// for however many came in.
void TdxBarManager::NotifyModified()
{
    if (IsInLoadPhase() || IsDestroying())
        return;
    if (FLockModifiedCount > 0) {
        FModifiedPending = true;
        return;
    }
    // Only a designer hears of modifications; the running program has none attached.
    if (IsDesigning()) {
        ++FModifiedCount;
        GetBarDesignController()->NotifyDesigner(this);
    }
}

// Opens a bracket that holds back modification notices. The outermost call clears the remembered
// one, so a notice dropped by an earlier bracket does not show up in this one.
void TdxBarManager::LockModified()
{
    if (FLockModifiedCount == 0)
        FModifiedPending = false;
    ++FLockModifiedCount;
}

// Sends the remembered notice when the outermost lock ends. With notify false the change is
// dropped without a word to the designer. Calls beyond the number of locks have no effect.
void TdxBarManager::UnlockModified(bool notify)
{
    if (FLockModifiedCount > 0 && --FLockModifiedCount == 0 && notify && FModifiedPending)
        NotifyModified();
}

// Switches customizing on or off. The order matters: merged bars are taken apart first, the flag
// changes, the link lists are rebuilt, bars are merged again when leaving, and only then are the
// dialog and the event told. Setting the current value again does nothing, so the events are not
// repeated.
void TdxBarManager::SetCustomizing(bool value)
{
    if (FIsCustomizing == value)
        return;
    // One manager customizes at a time. A request made while another one does is ignored silently,
    // so a caller that needs to know must read the state afterwards.
    if (value && IsOtherManagerCustomizing())
        return;
    // Merged bars are shown apart while the user customizes, and merged again afterwards.
    if (value)
        UnmergeForCustomizing(nullptr, true);
    FIsCustomizing = value;
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        FBars->GetBar(i)->GetItemLinks()->RebuildLists();
    // A rebuild changes no item nor its links: the index stays valid through the loop.
    for (TdxBarItem* item : ItemIndex().WithChildLinks)
        if (TdxBarItemLinks* links = item->GetChildLinks())
            links->RebuildLists();
    if (!value)
        RemergeAfterCustomizing();
    ShowCustomizingForm(this, value);
    if (value) {
        if (OnShowCustomizingForm)
            OnShowCustomizingForm(this);
    } else if (OnHideCustomizingForm) {
        OnHideCustomizingForm(this);
    }
}

bool TdxBarManager::IsOtherManagerCustomizing() const
{
    for (TdxBarManager* manager : ManagerList())
        if (manager != this && manager->FIsCustomizing)
            return true;
    return false;
}

// Repaints the bars of the other managers, client area and frame both. Hidden bars and those
// without a window are passed over, as there is nothing of them on the screen.
void TdxBarManager::RefreshOtherManagersBarWindows() const
{
    for (TdxBarManager* manager : ManagerList()) {
        if (manager == this || manager->FBars == nullptr)  // none while a manager frees its bars
            continue;
        for (Integer i = 0; i < manager->FBars->GetCount(); ++i) {
            TdxBarControl* window = manager->FBars->GetBar(i)->GetBarControl();
            if (window == nullptr || !window->HandleAllocated() || !window->GetVisible())
                continue;
            window->UpdateDoubleBuffered();
            window->Invalidate();
            SendMessage(window->Handle(), WM_NCPAINT, 1, 0);
        }
    }
}

// Disables the floating bars' windows, which are separate from the form's own window. Only windows
// that were enabled are noted, so one that somebody else had disabled stays disabled after
// EnableFloatingBarWindows. A second call in a row notes nothing twice for the same reason.
void TdxBarManager::DisableFloatingBarWindows()
{
    for (Integer i = 0; i < FBars->GetCount(); ++i) {
        TdxBar* bar = FBars->GetBar(i);
        if (!bar->IsFloating() || !bar->GetBarControl()->HandleAllocated())
            continue;
        HWND window = bar->GetBarControl()->Handle();
        if (IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            FDisabledFloatingWindows.push_back(window);
        }
    }
}

// Enables again what DisableFloatingBarWindows disabled. Handles are kept and not bars, so each is
// checked with IsWindow first: the window may have been destroyed in the meantime.
void TdxBarManager::EnableFloatingBarWindows()
{
    for (HWND window : FDisabledFloatingWindows)
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    FDisabledFloatingWindows.clear();
}

// --- Loading ------------------------------------------------------------------------------------

void TdxBarManager::ReadState(TReader& reader)
{
    ++FReadStateCount;
    TComponent::ReadState(reader);
}

void TdxBarManager::Loaded()
{
    // The inherited call comes first, because it ends the component's loading state.
    // SetCategoryItemsVisible below still parks its value while IsLoading is true and would
    // otherwise not apply it.
    TComponent::Loaded();
    if (IsUpdating())
        return;
    FLoadedProcessing = true;
    // A temporary index that makes FindItemByName quick while the links look up their items. The
    // keys are in upper case because the names of components ignore case.
    FItemsByName = std::make_unique<std::unordered_map<AnsiString, TdxBarItem*>>();
    for (Integer i = GetItemCount() - 1; i >= 0; --i)  // the first of equal names wins
        (*FItemsByName)[AnsiUpperCase(GetItem(i)->Name())] = GetItem(i);
    try {
        for (Integer i = 0; i < GetItemCount(); ++i)
            if (TdxBarItemLinks* links = GetItem(i)->GetChildLinks())
                links->ResolveLoadedItemNames();
        for (Integer i = 0; i < FBars->GetCount(); ++i)
            FBars->GetBar(i)->GetItemLinks()->ResolveLoadedItemNames();
        // Dropped as soon as the names are resolved. It is a snapshot, so items added or renamed
        // later would be missing from it, and FindItemByName trusts it for as long as it exists.
        FItemsByName.reset();
        // Marks the changes that follow as part of loading; BarDockingStyleChanged, for one,
        // raises no event while this is set.
        FLoadingItems = true;
        for (Integer i = 0; i < GetItemCount(); ++i) {
            TdxBarItem* item = GetItem(i);
            // A category read from the form that is not one of ours is no category.
            if (item->FCategory >= FCategories->Count()) {
                item->FCategory = -1;
                // The category was written straight into the field, past the setter, so the cached
                // item index has to be told.
                ItemIndexChanged();
            }
            if (TdxBarItemLinks* links = item->GetChildLinks())
                links->ApplyLoadedRecentData(true);
            item->ApplyLoadedVisible();
        }
        for (Integer i = 0; i < FBars->GetCount(); ++i) {
            TdxBar* bar = FBars->GetBar(i);
            bar->FLoadedFromForm = true;
            bar->GetItemLinks()->ApplyLoadedRecentData(true);
            bar->ApplyPendingValues();
        }
        FLoadingItems = false;
        // As when an update ends: the rows the bars' stored rows left empty go.
        for (TdxBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
            FBars->GetDockControl(style)->DeleteEmptyRows();
        // Category visibility waits until the items have their own loaded visibility, since
        // SetCategoryItemsVisible compares the two. The mark is cleared before the value is
        // applied, so it is not applied again.
        for (Integer i = 0; i < FCategories->Count(); ++i)
            if (TdxBarCategoryData* data = FCategories->GetData(i); data != nullptr && data->HasLoadedItemsVisible) {
                data->HasLoadedItemsVisible = false;
                SetCategoryItemsVisible(i, data->LoadedItemsVisible);
            }
    } catch (...) {
        // The temporary map and both flags must not outlive a failed load: lookups would use the
        // old names, and later changes would pass for loading.
        FItemsByName.reset();
        FLoadingItems = false;
        FLoadedProcessing = false;
        throw;
    }
    FLoadedProcessing = false;
    UpdateDockSites();
    if (IsDesigning())
        return;
    // The design as loaded, for bar reset; then the user's stored layout over it. The bars may
    // still be loading themselves: they take the stored values for real, not as pending ones.
    FLoadingItems = true;
    try {
        // The default layout is taken before the user's layout is read, or a reset would restore
        // the user's changes and not the design. If both stores are on, the ini file is read last
        // and is laid over what came from the registry.
        SaveDefaultLayout();
        if (FStoreInRegistry)
            LoadFromRegistry(FRegistryPath);
        if (FStoreInIniFile)
            LoadFromIniFileName(FIniFileName);
    } catch (...) {
        FLoadingItems = false;
        throw;
    }
    FLoadingItems = false;
}

// --- Items, categories, groups ----------------------------------------------------------------

Integer TdxBarManager::GetItemCount() const
{
    return FItems->Count();
}

// Returns null for an index out of range, so callers may probe without checking the count.
TdxBarItem* TdxBarManager::GetItem(Integer index) const
{
    if (index < 0 || index >= FItems->Count())
        return nullptr;
    return static_cast<TdxBarItem*>(FItems->Items(index));
}

// Makes an item at run time, owned by the manager's owner and not by the manager. It goes into the
// default category, or into the first one if that category has been renamed or removed.
TdxBarItem* TdxBarManager::CreateItem(TClass itemClass)
{
    // Items belong to the form, as those read from its description do.
    auto* item = static_cast<TdxBarItem*>(CreateComponent(itemClass, Owner()));
    item->SetManager(this);
    const Integer defaultIndex = FCategories->IndexOf(SdxDefaultCategory);
    item->SetCategory(defaultIndex >= 0 ? defaultIndex : 0);
    return item;
}

// Looks an item up by name, ignoring case. While Loaded resolves names the map answers, and a name
// missing there is not searched for again; at other times the items are walked. Both ways return
// the first of equal names.
TdxBarItem* TdxBarManager::FindItemByName(std::string_view name) const
{
    if (FItemsByName != nullptr) {
        const auto it = FItemsByName->find(AnsiUpperCase(name));
        return it != FItemsByName->end() ? it->second : nullptr;
    }
    for (Integer i = 0; i < GetItemCount(); ++i)
        if (SameIdentifier(GetItem(i)->Name(), name))
            return GetItem(i);
    return nullptr;
}

void TdxBarManager::MoveItem(Integer curIndex, Integer newIndex)
{
    FItems->Move(curIndex, newIndex);
    NotifyModified();
}

// Returns the items sorted by category, together with those that have child links, and rebuilds
// the lists only when they are out of date. Two things tell: the change count of the items list,
// and Valid for changes in an item itself. The reference is to the cache, so it must not be held
// across changes to items.
const TdxBarManager::TItemIndex& TdxBarManager::ItemIndex() const
{
    TItemIndex& index = FItemIndex;
    if (index.Valid && index.ItemChanges == FItems->Changes())
        return index;
    // The inner lists are emptied but kept, so a rebuild can use their memory again.
    for (auto& items : index.ByCategory)
        items.clear();
    index.WithChildLinks.clear();
    for (Integer i = 0; i < GetItemCount(); ++i) {
        TdxBarItem* item = GetItem(i);
        // An item with a negative category is in no category list, but may still be listed for its
        // child links. The table grows as needed: an item in category 3 makes a table of two
        // entries grow to four.
        if (const Integer category = item->GetCategory(); category >= 0) {
            if (std::size_t(category) >= index.ByCategory.size())
                index.ByCategory.resize(std::size_t(category) + 1);
            index.ByCategory[std::size_t(category)].push_back(item);
        }
        if (item->GetChildLinks() != nullptr)
            index.WithChildLinks.push_back(item);
    }
    index.ItemChanges = FItems->Changes();
    index.Valid = true;
    return index;
}

// Copies the items of a category into list and returns their number. The copy lets callers change
// items while walking them. A category that exists but has no items may lie beyond the end of the
// index, hence the second range check.
Integer TdxBarManager::GetItemsByCategory(Integer category, std::vector<TdxBarItem*>& list) const
{
    list.clear();
    if (category >= 0 && category < FCategories->Count())
        if (const TItemIndex& index = ItemIndex(); std::size_t(category) < index.ByCategory.size())
            list = index.ByCategory[std::size_t(category)];
    return Integer(list.size());
}

// Leaves out items that are never visible or are hidden in the command list, but only at run time;
// in the designer all items of the category stay reachable.
Integer TdxBarManager::GetVisibleItemsByCategory(Integer category, std::vector<TdxBarItem*>& list) const
{
    GetItemsByCategory(category, list);
    if (!IsDesigning())
        std::erase_if(list, [](TdxBarItem* item) {
            return item->GetVisible() == ivNever || item->IsHiddenInCommandList();
        });
    return Integer(list.size());
}

void TdxBarManager::SetShowHelpButton(bool value)
{
    if (FShowHelpButton == value)
        return;
    FShowHelpButton = value;
    UpdateCustomizingFormHelpButton();
}

void TdxBarManager::SetHelpButtonGlyph(TBitmap* value)
{
    FHelpButtonGlyph->Assign(value);
}

bool TdxBarManager::IsHelpButtonGlyphStored() const
{
    return !FHelpButtonGlyph->GetEmpty();
}

// Asks the designer for a free name. The empty result at run time is the sign for callers to count
// up a name themselves.
AnsiString TdxBarManager::DesignerUniqueName(const AnsiString& prefix) const
{
    AnsiString name;
    if (IsDesigning() && FDesigner != nullptr)
        FDesigner->GetUniqueName(prefix, name);
    return name;
}

// Makes a name from the class name without its first letter: TdxBarButton gives dxBarButton1, then
// dxBarButton2. A number is taken if an item or another component of the owner has that name, as
// they share the owner's names.
AnsiString TdxBarManager::GetUniqueItemName(TClass itemClass) const
{
    const AnsiString base = AnsiString(itemClass->Name).substr(1);
    if (AnsiString name = DesignerUniqueName(base); !name.empty())
        return name;
    for (Integer n = 1;; ++n) {
        const AnsiString name = base + IntToStr(n);
        if (FindItemByName(name) == nullptr && (Owner() == nullptr || Owner()->FindComponent(name) == nullptr))
            return name;
    }
}

// Copies the strings into the manager's own list. Null and the list itself are ignored, so
// assigning the property to itself does not disturb the categories.
void TdxBarManager::SetCategories(TStrings* value)
{
    if (value != nullptr && value != FCategories.get())
        FCategories->SetStrings(*value);
}

// An index out of range counts as never visible. A category without data has not been changed yet
// and so has the default, ivAlways.
TdxBarItemVisible TdxBarManager::GetCategoryItemsVisible(Integer index) const
{
    if (index < 0 || index >= FCategories->Count())
        return ivNever;
    const TdxBarCategoryData* data = FCategories->GetData(index);
    return data != nullptr ? data->ItemsVisible : ivAlways;
}

// Sets the visibility of a category and carries it over to its items. The old value is read first,
// because it decides which items follow: going from ivAlways to ivNever, an item set to another
// value by itself is left alone.
void TdxBarManager::SetCategoryItemsVisible(Integer index, TdxBarItemVisible value)
{
    if (index < 0 || index >= FCategories->Count())
        return;
    const TdxBarItemVisible old = GetCategoryItemsVisible(index);
    TdxBarCategoryData* data = FCategories->GetOrCreateData(index);
    // The items may not have been read yet, so the value is parked and Loaded calls again with it.
    if (IsLoading()) {
        data->LoadedItemsVisible = value;
        data->HasLoadedItemsVisible = true;
        return;
    }
    data->ItemsVisible = value;
    if (!IsDesigning()) {
        std::vector<TdxBar*> emptyBefore;
        auto showsNoLinks = [](TdxBar* bar) { return bar->GetItemLinks()->GetShownLinkCount() == 0; };
        // Records which bars showed no links before the change. Later, only a bar that became
        // empty through this change is hidden, not one that was empty already.
        if (FAutoHideEmptyBars)
            for (Integer i = 0; i < FBars->GetCount(); ++i)
                if (showsNoLinks(FBars->GetBar(i)))
                    emptyBefore.push_back(FBars->GetBar(i));
        std::vector<TdxBarItem*> items;
        GetItemsByCategory(index, items);
        BeginUpdate();
        try {
            // Only the items that had the category's old visibility follow it.
            if (value == ivAlways)
                std::reverse(items.begin(), items.end());
            for (TdxBarItem* item : items)
                if (item->GetVisible() == old)
                    item->SetVisible(value);
            if (FAutoHideEmptyBars)
                for (Integer i = 0; i < FBars->GetCount(); ++i) {
                    // A bar hidden here is marked, and showing the category again brings back only
                    // marked bars. A bar the user closed carries no mark and therefore stays
                    // closed. SetVisible comes before the mark in both branches.
                    TdxBar* bar = FBars->GetBar(i);
                    if (value == ivNever && showsNoLinks(bar) &&
                        std::find(emptyBefore.begin(), emptyBefore.end(), bar) == emptyBefore.end() &&
                        bar->GetVisible()) {
                        bar->SetVisible(false);
                        bar->SetAutoHidden(true);
                    } else if (value == ivAlways && !showsNoLinks(bar) && bar->IsAutoHidden()) {
                        bar->SetVisible(true);
                        bar->SetAutoHidden(false);
                    }
                }
        } catch (...) {
            EndUpdate(true);
            throw;
        }
        EndUpdate(true);
    }
    // Compared with the value before the change, so setting the same value again carries it to the
    // items but reports no modification.
    if (value != old)
        NotifyModified();
}

// A category without data is visible; an index out of range is not.
bool TdxBarManager::GetCategoryVisible(Integer index) const
{
    if (index < 0 || index >= FCategories->Count())
        return false;
    const TdxBarCategoryData* data = FCategories->GetData(index);
    return data == nullptr || data->Visible;
}

void TdxBarManager::SetCategoryVisible(Integer index, bool value)
{
    if (index < 0 || index >= FCategories->Count() || GetCategoryVisible(index) == value)
        return;
    FCategories->GetOrCreateData(index)->Visible = value;
    NotifyModified();
}

// Turns a position among the visible categories into a category index. With three categories of
// which the second is hidden, position 1 gives index 2. The count goes down only at visible
// categories, and too large a position gives -1. The designer shows all categories, so there the
// position is the index.
Integer TdxBarManager::GetVisibleCategoryIndex(Integer n) const
{
    if (IsDesigning())
        return n;
    for (Integer i = 0; i < FCategories->Count(); ++i)
        if (GetCategoryVisible(i) && n-- == 0)
            return i;
    return -1;
}

// Makes a group owned by the manager's owner and registers it. The destructor of the manager still
// frees the groups that are in its list.
TdxBarGroup* TdxBarManager::CreateGroup()
{
    auto* group = new TdxBarGroup(Owner());
    AddGroup(group);
    return group;
}

// Registers a group once; a second call with the same group changes nothing. The group learns its
// manager before it appears in the list.
void TdxBarManager::AddGroup(TdxBarGroup* group)
{
    if (FGroups->IndexOf(group) >= 0)
        return;
    group->SetBarManager(this);
    FGroups->Add(group);
}

Integer TdxBarManager::GetGroupCount() const
{
    return FGroups->Count();
}

TdxBarGroup* TdxBarManager::GetGroup(Integer index) const
{
    return index >= 0 && index < FGroups->Count() ? static_cast<TdxBarGroup*>(FGroups->Items(index)) : nullptr;
}

void TdxBarManager::ItemsChanged(TObject*, TComponent*, TdxComponentListChangeKind kind)
{
    if (kind == clckChanged)
        NotifyModified();
}

// --- Bars -------------------------------------------------------------------------------------

TdxBar* TdxBarManager::FindBarByName(std::string_view name) const
{
    // Names are compared exactly, including case, unlike the lookup of items by name.
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        if (FBars->GetBar(i)->Name() == name)
            return FBars->GetBar(i);
    return nullptr;
}

TdxBar* TdxBarManager::FindBarByCaption(std::string_view caption) const
{
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        if (FBars->GetBar(i)->GetCaption() == caption)
            return FBars->GetBar(i);
    return nullptr;
}

// Takes the lowest free number: with 1 and 3 in use after the prefix, the result ends in 2.
// Captions need to differ only among the bars of this manager.
AnsiString TdxBarManager::GetUniqueBarCaption(std::string_view prefix) const
{
    for (Integer n = 1;; ++n) {
        AnsiString caption = AnsiString(prefix) + IntToStr(n);
        if (FindBarByCaption(caption) == nullptr)
            return caption;
    }
}

AnsiString TdxBarManager::GetUniqueBarName(std::string_view prefix) const
{
    // During loading the designer is not asked and the name is counted up here. An empty answer
    // from the designer leads to the same loop.
    if (!IsLoading())
        if (AnsiString name = DesignerUniqueName(AnsiString(prefix)); !name.empty())
            return name;
    for (Integer n = 1;; ++n) {
        AnsiString name = AnsiString(prefix) + IntToStr(n);
        if (FindBarByName(name) == nullptr && (Owner() == nullptr || Owner()->FindComponent(name) == nullptr))
            return name;
    }
}

void TdxBarManager::FreeBarLinksAsManagerGoes()
{
    // The manager's own destructor frees the bars before the items: nothing is left to free.
    if (FBars == nullptr || std::exchange(FBarLinksFreed, true))
        return;
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        if (TdxBarItemLinks* links = FBars->GetBar(i)->GetItemLinks())
            links->ClearAsManagerGoes();
}

// Creates a bar, gives it a floating position beside the owner for later use and docks it at the
// top. The caption is chosen before the bar is added, so the new bar does not take part in the
// search. The owner must be a windowed control, as its bounds are used without a check.
TdxBar* TdxBarManager::AddToolbar(bool isMainMenu)
{
    const AnsiString caption = GetUniqueBarCaption(SdxCustomBarCaption);
    BeginUpdate();
    FBars->BeginUpdate();
    TdxBar* bar = nullptr;
    try {
        bar = FBars->AddBar();
        bar->SetCaption(caption);
        TWinControl* owner = GetOwnerControl();
        const TRect workArea = GetMonitorWorkArea({owner->GetLeft(), owner->GetTop()});
        // The place is 50 to the left of the owner, or to its right if that leaves the work area.
        // An owner at 30 with a width of 800 gives -20, which is left of a work area starting at
        // 0, so the bar goes to 30 + 800 + 10 = 840.
        Integer floatLeft = owner->GetLeft() - 50;
        if (floatLeft < workArea.Left)
            floatLeft = owner->GetLeft() + owner->GetWidth() + 10;
        Integer floatTop = owner->GetTop();
        if (floatTop < workArea.Top)
            floatTop = workArea.Top + 10;
        bar->SetFloatLeft(floatLeft);
        bar->SetFloatTop(floatTop);
        bar->SetDockingStyle(dsTop);
        if (isMainMenu) {
            bar->SetRow(0);
            bar->SetIsMainMenu(true);
            bar->SetVisible(true);
        } else {
            // Rows count from 0, so the row count is the number of the next, still unused row.
            // OneOnRow is held while the bar is shown, to give it that row to itself, and released
            // afterwards so that other bars can join it.
            bar->SetRow(FBars->GetDockControl(dsTop)->RowCount());
            bar->SetOneOnRow(true);
            bar->SetVisible(true);
            bar->SetOneOnRow(false);
        }
    } catch (...) {
        // Both brackets are closed in the reverse of the order in which they were opened. The bar
        // added so far is not removed.
        FBars->EndUpdate();
        EndUpdate();
        throw;
    }
    FBars->EndUpdate();
    EndUpdate();
    return bar;
}

void TdxBarManager::ResetBar(TdxBar* bar)
{
    if (bar != nullptr)
        bar->Reset();
}

// Lets the user edit a copy of the caption. If the dialog is not confirmed, the bar is unchanged
// and the result is false.
bool TdxBarManager::RenameBarWithDialog(TdxBar* bar)
{
    AnsiString caption = bar->GetCaption();
    if (!EditBarOrCategoryName(caption, false, 1, bar, this))
        return false;
    bar->SetCaption(caption);
    return true;
}

TdxBarControl* TdxBarManager::GetMainMenuControl() const
{
    // A hidden bar may keep its window hidden for later: it shows none.
    return FMainMenuBar != nullptr && FMainMenuBar->GetVisible() ? FMainMenuBar->GetBarControl() : nullptr;
}

void TdxBarManager::HideAll()
{
    if (TCustomdxBarControl* active = GetActiveBarControl())
        active->HideWithParentMenus();
}

// Starts collecting bars whose showing has to wait. The list exists only during this time and its
// absence is the off state: AddPendingBar then does nothing and IsPendingBar is false. Starting
// twice keeps the bars collected so far.
void TdxBarManager::BeginPendingBars()
{
    if (FPendingBars == nullptr)
        FPendingBars = std::make_unique<std::vector<TdxBar*>>();
}

void TdxBarManager::EndPendingBars()
{
    FPendingBars.reset();
}

// A bar is listed once, however often it is added.
void TdxBarManager::AddPendingBar(TdxBar* bar)
{
    if (FPendingBars != nullptr && !IsPendingBar(bar))
        FPendingBars->push_back(bar);
}

void TdxBarManager::RemovePendingBar(TdxBar* bar)
{
    if (FPendingBars != nullptr)
        std::erase(*FPendingBars, bar);
}

bool TdxBarManager::IsPendingBar(TdxBar* bar) const
{
    return FPendingBars != nullptr && std::find(FPendingBars->begin(), FPendingBars->end(), bar) != FPendingBars->end();
}

// Shows the waiting bars that have become ready. With a site given, these are the bars docked at
// it; without one, the bars that have no dock control or whose dock control already has a window.
// Bars that are not ready go on waiting for a later call.
void TdxBarManager::ShowPendingBars(TdxDockControl* site)
{
    if (FPendingBars == nullptr)
        return;
    // Showing a bar can take it and others off the list, so a copy is walked, from the last to the
    // first, and each bar is checked against the real list before it is shown.
    const std::vector<TdxBar*> pending = *FPendingBars;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        TdxBar* bar = *it;
        TdxDockControl* own = bar->GetDockControl();
        const bool ready = site == nullptr ? own == nullptr || own->HandleAllocated()
                                           : own == site && bar->GetDockingStyle() != dsNone;
        if (ready && IsPendingBar(bar))
            bar->SetVisible(true);
    }
    // The list may have been dropped during the loop, hence the second null check. Once it is
    // empty, collecting ends.
    if (FPendingBars != nullptr && FPendingBars->empty())
        FPendingBars.reset();
}

// --- Published setters ------------------------------------------------------------------------

void TdxBarManager::SetAutoDockColor(bool value)
{
    if (FAutoDockColor == value)
        return;
    FAutoDockColor = value;
    DockColorChanged();
}

// Each site is repainted, but only those of type TdxBarDockControl have a colour to update first.
void TdxBarManager::DockColorChanged()
{
    for (TdxDockControl* site : AllDockControls()) {
        if (auto* placeable = dynamic_cast<TdxBarDockControl*>(site))
            placeable->UpdateColor();
        site->Invalidate();
    }
}

// In automatic mode the colour is read from the owner at each call, so it follows the owner and
// FDockColor keeps the last colour set explicitly.
TColor TdxBarManager::GetDockColor() const
{
    if (FAutoDockColor && Owner() != nullptr)
        return GetOwnerControl()->GetColor();
    return FDockColor;
}

// Setting a colour also ends the automatic mode. That is why an equal colour is ignored only if
// the mode is already off: otherwise the flag still has to change.
void TdxBarManager::SetDockColor(TColor value)
{
    if (FDockColor == value && !FAutoDockColor)
        return;
    FDockColor = value;
    FAutoDockColor = false;
    DockColorChanged();
}

// Switching the option off clears the marks of automatically hidden bars, so a later change of a
// category's visibility no longer shows them by itself.
void TdxBarManager::SetAutoHideEmptyBars(bool value)
{
    if (FAutoHideEmptyBars == value)
        return;
    FAutoHideEmptyBars = value;
    if (!value)
        for (Integer i = 0; i < FBars->GetCount(); ++i)
            FBars->GetBar(i)->SetAutoHidden(false);
}

// Widths below 2 are ignored and the old width stays; no error is raised. The width enters the
// layout of the bars, so they are laid out again.
void TdxBarManager::SetButtonArrowWidth(Integer value)
{
    if (value < 2 || value == FButtonArrowWidth)
        return;
    FButtonArrowWidth = value;
    RepaintBarWindows(true);
}

void TdxBarManager::SetLargeButtonArrowWidth(Integer value)
{
    if (value < 2 || value == FLargeButtonArrowWidth)
        return;
    FLargeButtonArrowWidth = value;
    RepaintBarWindows(true);
}

void TdxBarManager::SetFlatCloseButton(bool value)
{
    if (FFlatCloseButton == value)
        return;
    FFlatCloseButton = value;
    CloseButtonChanged();
}

void TdxBarManager::SetShowCloseButton(bool value)
{
    if (FShowCloseButton == value)
        return;
    FShowCloseButton = value;
    CloseButtonChanged();
}

void TdxBarManager::CloseButtonChanged()
{
    TdxBarControl* menu = GetMainMenuControl();
    if (menu == nullptr)
        return;
    // The main menu's controls are made again: the selection must not point into the old ones.
    if (SelectedItemControl != nullptr && SelectedItemControl->GetBarControl() == menu)
        SelectedItemControl = nullptr;
    menu->RepaintBar();
}

// The leading :: calls the free function of the same name, which the member would otherwise hide.
void TdxBarManager::SetHideFloatingBarsWhenInactive(bool value)
{
    ::SetHideFloatingBarsWhenInactive(this, value);
}

// The border is part of a site's frame, so Windows has to calculate the frame again before the
// site arranges its bars. A site without a window skips the first step.
void TdxBarManager::SetSunkenBorder(bool value)
{
    if (FSunkenBorder == value)
        return;
    FSunkenBorder = value;
    for (TdxDockControl* site : AllDockControls()) {
        if (site->HandleAllocated())
            SetWindowPos(site->Handle(), nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        site->UpdateDock();
    }
}

void TdxBarManager::SetNotDocking(const TdxBarDockingStyles& value)
{
    if (FNotDocking == value)
        return;
    FNotDocking = value;
    RepaintBarWindows(true);
}

void TdxBarManager::SetWaitForDockingTime(Integer value)
{
    if (value >= 0)
        FWaitForDockingTime = value;
}

// Brings the path into the form with a backslash at both ends: Software\App becomes
// \Software\App\. An empty path stays empty, and a single backslash is not doubled.
void TdxBarManager::SetRegistryPath(const AnsiString& value)
{
    AnsiString path = value;
    if (!path.empty()) {
        if (path.front() != '\\')
            path.insert(path.begin(), '\\');
        if (path.back() != '\\')
            path.push_back('\\');
    }
    FRegistryPath = path;
}

void TdxBarManager::SetMenuAnimations(TdxBarMenuAnimations value)
{
    if (FMenuAnimations != value) {
        FMenuAnimations = value;
        OptionChanged();
    }
}

// Shared end of the option setters: the designer hears of the change, and an open Customize dialog
// shows the new value. The setters call it only for a real change.
void TdxBarManager::OptionChanged()
{
    NotifyModified();
    UpdateCustomizingFormOptions();
}

void TdxBarManager::SetMenusShowRecentItemsFirst(bool value)
{
    if (FMenusShowRecentItemsFirst != value) {
        FMenusShowRecentItemsFirst = value;
        OptionChanged();
    }
}

void TdxBarManager::SetShowFullMenusAfterDelay(bool value)
{
    if (FShowFullMenusAfterDelay != value) {
        FShowFullMenusAfterDelay = value;
        OptionChanged();
    }
}

void TdxBarManager::SetShowHint(bool value)
{
    if (FShowHint != value) {
        FShowHint = value;
        OptionChanged();
    }
}

void TdxBarManager::SetShowShortCutInHint(bool value)
{
    if (FShowShortCutInHint != value) {
        FShowShortCutInHint = value;
        OptionChanged();
    }
}

// Values above 100 are cut to 100, which keeps the remaining share used by
// UpdateRecentItemsThreshold from becoming negative.
void TdxBarManager::SetMostRecentItemsPercents(unsigned char value)
{
    FMostRecentItemsPercents = std::min<unsigned char>(value, 100);
    UpdateRecentItemsThreshold();
}

// Finds the smallest number of items of which the share that is not recent makes at least one
// whole item. At 95 percent the share is 5, and 20 * 5 / 100 is the first result to reach 1, so
// the threshold is 20; at 70 percent it is 4.
void TdxBarManager::UpdateRecentItemsThreshold()
{
    const Integer share = 100 - FMostRecentItemsPercents;
    // With a share of 0 the product below stays 0 and the loop would not end, so this case is
    // settled here with a threshold of 0.
    if (share == 0) {
        FRecentItemsThreshold = 0;
        return;
    }
    Integer n = 1;
    while (n * share / 100 <= 0)
        ++n;
    FRecentItemsThreshold = n;
}

// --- Events -----------------------------------------------------------------------------------

void TdxBarManager::DoClickItem(TdxBarItem* item)
{
    if (OnClickItem)
        OnClickItem(this, item);
}

bool TdxBarManager::IsDockingAllowed(TdxBar* bar, TdxBarDockingStyle style, TdxDockControl* dockControl)
{
    // The bar's own list of forbidden styles comes first and can't be overruled by the manager or
    // the site. The event is raised last, even if the answer is already no.
    bool allowed = !bar->FNotDocking.Contains(style);
    // The manager's list holds for its own edge sites and for floating, where there is no site.
    // Another dock control decides for itself through CanDockBar.
    if (allowed)
        allowed = dockControl == nullptr || dockControl->IsManagerDock() ? !FNotDocking.Contains(style)
                                                                        : dockControl->CanDockBar(bar);
    if (OnDocking)
        OnDocking(bar, style, dockControl, allowed);
    return allowed;
}

void TdxBarManager::DoShowCustomizingPopup(TdxBarItemLinks* links)
{
    if (OnShowCustomizingPopup)
        OnShowCustomizingPopup(this, links);
}

void TdxBarManager::DoShowToolbarsPopup(TdxBarItemLinks* links)
{
    if (OnShowToolbarsPopup)
        OnShowToolbarsPopup(this, links);
}

// Links change in large numbers while a form is read; the event is held back until then, so
// handlers hear of later changes only.
void TdxBarManager::ItemLinkChanged(TdxBarItemLink* link)
{
    if (!IsLoading() && OnItemLinkChange)
        OnItemLinkChange(this, link);
}

void TdxBarManager::BarVisibleChanged(TdxBar* bar)
{
    if (!IsDestroying() && OnBarVisibleChange)
        OnBarVisibleChange(this, bar);
}

// Silent while Loaded applies form values or the stored layout, as these changes are not made by
// the user.
void TdxBarManager::BarDockingStyleChanged(TdxBar* bar)
{
    if (!FLoadingItems && OnBarDockingStyleChange)
        OnBarDockingStyleChange(this, bar);
}

// --- Streaming --------------------------------------------------------------------------------

void TdxBarManager::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Reports bars, then items, then groups. SetChildOrder counts on the bars coming first.
    // Children of another owner are left out, since they are written with that owner.
    for (Integer i = 0; i < FBars->GetCount(); ++i)
        if (FBars->GetBar(i)->Owner() == root)
            proc(FBars->GetBar(i));
    // An item without a name is made at run time (the application menu's list of recent files, a
    // list item's entries): no link of the form could name it, and reading it back would add one.
    for (Integer i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->Owner() == root && GetItem(i)->GetCategory() >= 0 && !GetItem(i)->Name().empty())
            proc(GetItem(i));
    for (Integer i = 0; i < GetGroupCount(); ++i)
        if (GetGroup(i)->Owner() == root)
            proc(GetGroup(i));
}

// The order counts the manager's children with the bars first, so the number of bars is taken off
// to get the item's place: with 3 bars, order 5 is item 2. Results outside the list, and items
// that are not in it, are ignored.
void TdxBarManager::SetChildOrder(TComponent* child, Integer order)
{
    TComponent::SetChildOrder(child, order);
    if (auto* item = dynamic_cast<TdxBarItem*>(child)) {
        const Integer index = order - FBars->GetCount();
        if (index >= 0 && index < GetItemCount() && FItems->IndexOf(item) >= 0)
            FItems->Move(FItems->IndexOf(item), index);
    }
}

// Adds the values that have no published property. Bars has a reader but no writer: the older form
// is still understood, while the bars themselves are written as child components by GetChildren.
void TdxBarManager::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    filer.DefineProperty("Categories.ItemsVisibles", [this](TReader& r) { ReadCategoriesItemsVisibles(r); },
                         [this](TWriter& w) { WriteCategoriesItemsVisibles(w); }, true);
    filer.DefineProperty("Categories.Visibles", [this](TReader& r) { ReadCategoriesVisibles(r); },
                         [this](TWriter& w) { WriteCategoriesVisibles(w); }, true);
    filer.DefineProperty("Bars", [this](TReader& r) { ReadBars(r); }, nullptr, false);
    filer.DefineProperty("DockControlHeights", [this](TReader& r) { ReadDockControlHeights(r); },
                         [this](TWriter& w) { WriteDockControlHeights(w); }, true);
}

// The place in the list is the category index, so the categories must be there already. Surplus
// entries and values outside the enumeration are read but not used, because the reader must still
// reach the end of the list.
void TdxBarManager::ReadCategoriesItemsVisibles(TReader& reader)
{
    reader.ReadListBegin();
    for (Integer i = 0; !reader.EndOfList(); ++i) {
        const Int64 value = reader.ReadInteger();
        if (i < FCategories->Count() && value >= ivNever && value <= ivAlways)
            SetCategoryItemsVisible(i, TdxBarItemVisible(value));
    }
    reader.ReadListEnd();
}

// Writes one value per category, including those with the default, because the reader matches them
// by position and a gap would shift the rest.
void TdxBarManager::WriteCategoriesItemsVisibles(TWriter& writer)
{
    writer.WriteListBegin();
    for (Integer i = 0; i < FCategories->Count(); ++i)
        writer.WriteInteger(GetCategoryItemsVisible(i));
    writer.WriteListEnd();
}

void TdxBarManager::ReadCategoriesVisibles(TReader& reader)
{
    reader.ReadListBegin();
    for (Integer i = 0; !reader.EndOfList(); ++i) {
        const bool value = reader.ReadBoolean();
        if (i < FCategories->Count())
            SetCategoryVisible(i, value);
    }
    reader.ReadListEnd();
}

void TdxBarManager::WriteCategoriesVisibles(TWriter& writer)
{
    writer.WriteListBegin();
    for (Integer i = 0; i < FCategories->Count(); ++i)
        writer.WriteBoolean(GetCategoryVisible(i));
    writer.WriteListEnd();
}

void TdxBarManager::ReadBars(TReader& reader)
{
    // The older form of the bars: a collection whose entries may name their position; each entry
    // is read into the bar at that position, made when missing. The name read goes to the bar's
    // old name.
    if (reader.NextValue() != FormValue::Kind::Collection)
        throw EReadError("Invalid property value");
    const FormValue& value = reader.ReadValue();
    // An entry without an index follows the one before it: after an entry with index 2, the next
    // one goes to position 3. An index also lets an entry return to an earlier bar.
    Integer position = 0;
    for (const FormValue::CollectionItem& entry : value.CollectionItems) {
        if (entry.Index >= 0)
            position = entry.Index;
        // Checked before the loop that adds bars, so a damaged index raises an error and does not
        // create bars by the thousand.
        if (position > kMaxStreamedBarPosition)
            throw EReadError("Invalid property value");
        // Creates the bars up to and including the position, so an entry with index 2 in an empty
        // manager makes three bars.
        while (FBars->GetCount() <= position)
            FBars->AddBar();
        TdxBar* bar = FBars->GetBar(position);
        // Tells the bar that its properties come from the older form, which changes where the name
        // goes. The flag is cleared on failure as well, so it can't affect a later change of name.
        bar->FReadingBarsStream = true;
        try {
            reader.ReadProperties(bar, entry.Properties);
        } catch (...) {
            bar->FReadingBarsStream = false;
            throw;
        }
        bar->FReadingBarsStream = false;
        ++position;
    }
}

// Reads up to four heights. With fewer, the remaining ones keep their values; further entries are
// skipped so that the end of the list is reached.
void TdxBarManager::ReadDockControlHeights(TReader& reader)
{
    reader.ReadListBegin();
    for (Integer i = 0; i < 4 && !reader.EndOfList(); ++i)
        FDockControlHeights[i] = Integer(reader.ReadInteger());
    while (!reader.EndOfList())
        reader.ReadValue();
    reader.ReadListEnd();
}

void TdxBarManager::WriteDockControlHeights(TWriter& writer)
{
    writer.WriteListBegin();
    for (Integer height : FDockControlHeights)
        writer.WriteInteger(height);
    writer.WriteListEnd();
}

void TdxBarManager::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Notices also arrive while the manager is being built or destroyed, when the links or the
    // image options may not exist, so both are checked.
    if (operation == opRemove && FPopupMenuLinks != nullptr)
        FPopupMenuLinks->ComponentRemoved(component);
    if (operation == opRemove && FImageOptions != nullptr)
        if (auto* list = dynamic_cast<TCustomImageList*>(component)) {
            // One image list can serve several of the image properties. The lock merges the
            // notices that clearing them may cause.
            LockModified();
            FImageOptions->ImageListRemoved(list);
            UnlockModified();
        }
}

// Renames the manager and, in the designer, the items named after it. If BarManager1 becomes
// MainBars, the item BarManager1Button2 becomes MainBarsButton2. The manager's own name is set
// first, so a name that is refused there raises before an item is touched.
void TdxBarManager::SetName(const AnsiString& value)
{
    const AnsiString oldName = Name();
    TComponent::SetName(value);
    if (!IsDesigning() || oldName.empty() || Owner() == nullptr)
        return;
    // Only the names made from this manager's name: the old name followed by more characters.
    for (Integer i = 0; i < Owner()->ComponentCount(); ++i) {
        // The owner's components are searched and not the items list, so items of other managers
        // turn up as well and have to be left out.
        auto* item = dynamic_cast<TdxBarItem*>(Owner()->Components(i));
        if (item == nullptr || item->GetBarManager() != this)
            continue;
        const AnsiString& name = item->Name();
        if (name.size() > oldName.size() && SameIdentifier(std::string_view(name).substr(0, oldName.size()), oldName)) {
            try {
                item->SetName(value + name.substr(oldName.size()));
            } catch (const EComponentError&) {
                // A clashing name is left as it was.
            }
        }
    }
}

TStrings* TdxBarManager::GetCategoriesStrings() const
{
    return FCategories.get();
}
