/*
 * Saves a form's window placement, active control and further data to an INI file or the registry,
 * and restores them. TFormPlacement puts its own handlers in front of the form's OnShow,
 * OnCloseQuery and OnDestroy: showing loads, a permitted close saves, destruction saves if that
 * has not happened yet. StorePlacement and LoadPlacement open the store, handle the version, call
 * the virtual WriteStoredData or ReadStoredData, which TFormStorage extends with listed properties
 * and named values, and close the store again. Separately, a window hook enforces size limits and
 * PreventResize by changing the answers to window messages.
 */
#include "utilctl/form_placement.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/ini_files.h"
#include "platform/classes/registry.h"
#include "platform/forms/application.h"
#include "platform/forms/menus.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/shell.h"
#include "platform/user/menus.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"
#include "utilctl/props_storage.h"
#include "utilctl/store_routines.h"
#include "utilctl/utility_routines.h"
#include "utilctl/window_hook.h"

// In both tables the names must follow the order of the enumerators, as each position stands for
// an ordinal.
const TEnumInfo PlacementOptionInfo{{"fpState", "fpPosition", "fpActiveControl"}};
const TEnumInfo PlacementRegRootInfo{
    {"prCurrentUser", "prLocalMachine", "prCurrentConfig", "prClassesRoot", "prUsers", "prDynData"}};

namespace
{
constexpr std::string_view kFormVersion = "FormVersion";
constexpr std::string_view kVisible = "Visible";
constexpr std::string_view kActiveControl = "ActiveControl";

// A value outside the enumeration falls back to the current user's root.
HKEY RootKeyOf(TPlacementRegRoot root)
{
    switch (root) {
    case prLocalMachine: return HKEY_LOCAL_MACHINE;
    case prCurrentConfig: return HKEY_CURRENT_CONFIG;
    case prClassesRoot: return HKEY_CLASSES_ROOT;
    case prUsers: return HKEY_USERS;
    case prDynData: return HKEY_DYN_DATA;
    case prCurrentUser:
    default: return HKEY_CURRENT_USER;
    }
}

// Hands the exception being handled to the application, as the automatic save and restore do:
// they must not stop the form's own handlers.
void ReportToApplication(TObject* sender)
{
    // May be called only from a catch block: without an application the bare throw passes the
    // current exception on, and outside a handler it would terminate the program.
    if (TApplication* app = ApplicationOrNull())
        app->HandleException(sender);
    else
        throw;
}

// Finds the store's class at run time, since StoreObject hands out a plain TObject. A null store,
// or one of another class, writes nothing.
void StoreWriteBool(TObject* store, const AnsiString& section, const AnsiString& ident, bool value)
{
    if (auto* registry = dynamic_cast<TRegIniFile*>(store))
        registry->WriteBool(section, ident, value);
    else if (auto* ini = dynamic_cast<TCustomIniFile*>(store))
        ini->WriteBool(section, ident, value);
}

bool IsDestroyingComponent(const TComponent* component)
{
    return component != nullptr && component->ComponentState().Contains(csDestroying);
}
}  // namespace

// ---- TWinMinMaxInfo ----------------------------------------------------------------------------

template <>
void ClassDescription<TWinMinMaxInfo>::Describe(TClassTables& t)
{
    // Zero is the default of each limit and stands for "not set", so a limit of zero cannot be
    // asked for.
    t.Property("MaxPosLeft", &TWinMinMaxInfo::GetMaxPosLeft, &TWinMinMaxInfo::SetMaxPosLeft).Default(0);
    t.Property("MaxPosTop", &TWinMinMaxInfo::GetMaxPosTop, &TWinMinMaxInfo::SetMaxPosTop).Default(0);
    t.Property("MaxSizeHeight", &TWinMinMaxInfo::GetMaxSizeHeight, &TWinMinMaxInfo::SetMaxSizeHeight).Default(0);
    t.Property("MaxSizeWidth", &TWinMinMaxInfo::GetMaxSizeWidth, &TWinMinMaxInfo::SetMaxSizeWidth).Default(0);
    t.Property("MaxTrackHeight", &TWinMinMaxInfo::GetMaxTrackHeight, &TWinMinMaxInfo::SetMaxTrackHeight).Default(0);
    t.Property("MaxTrackWidth", &TWinMinMaxInfo::GetMaxTrackWidth, &TWinMinMaxInfo::SetMaxTrackWidth).Default(0);
    t.Property("MinTrackHeight", &TWinMinMaxInfo::GetMinTrackHeight, &TWinMinMaxInfo::SetMinTrackHeight).Default(0);
    t.Property("MinTrackWidth", &TWinMinMaxInfo::GetMinTrackWidth, &TWinMinMaxInfo::SetMinTrackWidth).Default(0);
}
IMPLEMENT_CLASS(TWinMinMaxInfo)

Integer TWinMinMaxInfo::GetMinMaxInfo(TLimit index) const
{
    switch (index) {
    case liMaxPosLeft: return FMinMaxInfo.ptMaxPosition.X;
    case liMaxPosTop: return FMinMaxInfo.ptMaxPosition.Y;
    case liMaxSizeHeight: return FMinMaxInfo.ptMaxSize.Y;
    case liMaxSizeWidth: return FMinMaxInfo.ptMaxSize.X;
    case liMaxTrackHeight: return FMinMaxInfo.ptMaxTrackSize.Y;
    case liMaxTrackWidth: return FMinMaxInfo.ptMaxTrackSize.X;
    case liMinTrackHeight: return FMinMaxInfo.ptMinTrackSize.Y;
    case liMinTrackWidth: return FMinMaxInfo.ptMinTrackSize.X;
    }
    // Reached only with a value that is no listed TLimit; it then reads as an unset limit.
    return 0;
}

void TWinMinMaxInfo::SetMinMaxInfo(TLimit index, Integer value)
{
    // An unchanged value stops here, so it does not trigger MinMaxChanged, which touches the
    // form's window.
    if (GetMinMaxInfo(index) == value)
        return;
    switch (index) {
    case liMaxPosLeft: FMinMaxInfo.ptMaxPosition.X = value; break;
    case liMaxPosTop: FMinMaxInfo.ptMaxPosition.Y = value; break;
    case liMaxSizeHeight: FMinMaxInfo.ptMaxSize.Y = value; break;
    case liMaxSizeWidth: FMinMaxInfo.ptMaxSize.X = value; break;
    case liMaxTrackHeight: FMinMaxInfo.ptMaxTrackSize.Y = value; break;
    case liMaxTrackWidth: FMinMaxInfo.ptMaxTrackSize.X = value; break;
    case liMinTrackHeight: FMinMaxInfo.ptMinTrackSize.Y = value; break;
    case liMinTrackWidth: FMinMaxInfo.ptMinTrackSize.X = value; break;
    }
    // A set of limits can exist without a placement component; only an owned one has a window to
    // bring up to date.
    if (FOwner != nullptr)
        FOwner->MinMaxChanged();
}

void TWinMinMaxInfo::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TWinMinMaxInfo*>(source)) {
        // The whole structure is copied in one step, so the owner updates its window once instead
        // of once per limit.
        FMinMaxInfo = other->FMinMaxInfo;
        if (FOwner != nullptr)
            FOwner->MinMaxChanged();
        return;
    }
    TPersistent::Assign(source);
}

// Walks the enumerators from liMaxPosLeft to liMinTrackWidth, so these two must stay the first and
// the last; a limit added outside them would not be seen.
bool TWinMinMaxInfo::IsEmpty() const
{
    for (int i = liMaxPosLeft; i <= liMinTrackWidth; ++i)
        if (GetMinMaxInfo(TLimit(i)) != 0)
            return false;
    return true;
}

// ---- TFormPlacement: life cycle -----------------------------------------------------------------

template <>
void ClassDescription<TFormPlacement>::Describe(TClassTables& t)
{
    t.Property("Active", &TFormPlacement::GetActive, &TFormPlacement::SetActive).Default(true);
    // The file name and section are described as raw fields, not through their getters, so the
    // defaults computed at run time stay out of a form description.
    t.Field("IniFileName", &TFormPlacement::FIniFileName);
    t.Field("IniSection", &TFormPlacement::FIniSection);
    t.Property("MinMaxInfo", &TFormPlacement::GetMinMaxInfo, &TFormPlacement::SetMinMaxInfo);
    // A value equal to its default is left out of the form description, so each default has to
    // match what a new object starts with.
    t.Property("Options", &TFormPlacement::GetOptions, &TFormPlacement::SetOptions, PlacementOptionInfo)
        .Default(TPlacementOptions{fpState, fpPosition});
    t.Property("PreventResize", &TFormPlacement::GetPreventResize, &TFormPlacement::SetPreventResize).Default(false);
    t.Property("RegistryRoot", &TFormPlacement::GetRegistryRoot, &TFormPlacement::SetRegistryRoot,
               PlacementRegRootInfo)
        .Default(prCurrentUser);
    t.Property("UseRegistry", &TFormPlacement::GetUseRegistry, &TFormPlacement::SetUseRegistry).Default(false);
    t.Property("Version", &TFormPlacement::GetVersion, &TFormPlacement::SetVersion).Default(0);
    t.Field("OnSavePlacement", &TFormPlacement::OnSavePlacement);
    t.Field("OnRestorePlacement", &TFormPlacement::OnRestorePlacement);
}
IMPLEMENT_CLASS(TFormPlacement)

TFormPlacement::TFormPlacement(TComponent* owner) : TComponent(owner)
{
    // Without a form as owner there is no window whose state or position could be saved; links and
    // the save and restore events still work.
    if (dynamic_cast<TCustomForm*>(owner) == nullptr)
        FOptions = TPlacementOptions{};
    FWinHook = new TRxWindowHook(this);
    FWinHook->AfterMessage = THookMessageEvent(this, &TFormPlacement::HookAfterMessage);
    FWinMinMaxInfo = std::make_unique<TWinMinMaxInfo>(this);
}

TFormPlacement::~TFormPlacement()
{
    CloseStore();
    // UnregisterLink takes the entry out of FLinks, which ends the loop, and clears the link's
    // pointer to this object, which would otherwise dangle.
    while (!FLinks.empty())
        UnregisterLink(FLinks.back());
    // A form being destroyed has already lost its window and its handlers need no giving back;
    // its members may be gone by now.
    if (!IsDesigning() && !IsDestroyingComponent(Form())) {
        DetachHook();
        GiveBackFormEvents();
    }
}

void TFormPlacement::Loaded()
{
    // Taken before the base call, which clears csLoading.
    const bool loading = ComponentState().Contains(csLoading);
    TComponent::Loaded();
    if (IsDesigning())
        return;
    // By now the whole form has been read, so the handlers set aside are the ones from the form
    // description.
    if (loading)
        TakeOverFormEvents();
    // While loading, changes to the limits and to PreventResize leave the hook alone, so it is
    // settled here once.
    UpdateHook();
}

TCustomForm* TFormPlacement::Form() const
{
    return dynamic_cast<TCustomForm*>(Owner());
}

bool TFormPlacement::IsLoading() const
{
    return ComponentState().Contains(csLoading);
}

bool TFormPlacement::IsDesigning() const
{
    return ComponentState().Contains(csDesigning);
}

AnsiString TFormPlacement::GetIniFileName() const
{
    // At design time an empty name is returned as it is, so that a computed default is not taken
    // for a chosen one.
    if (FIniFileName.empty() && !IsDesigning())
        return FUseRegistry ? DefaultRegistryKey() : DefaultIniFileName();
    return FIniFileName;
}

AnsiString TFormPlacement::GetIniSection() const
{
    if (FIniSection.empty() && !IsDesigning())
        return DefaultSectionName(Owner());
    return FIniSection;
}

// ---- TFormPlacement: the store -------------------------------------------------------------------

void TFormPlacement::OpenStore(bool readOnly)
{
    // A store that is already open is kept, in the mode it was first opened with.
    if (FIniFile != nullptr || FRegIniFile != nullptr)
        return;
    if (FUseRegistry) {
        // The key is opened under its own root from the start: reading must create nothing,
        // neither under that root nor under the current user's.
        FRegIniFile = std::make_unique<TRegIniFile>(RootKeyOf(FRegistryRoot), GetIniFileName(),
                                                    readOnly ? KEY_READ : KEY_ALL_ACCESS);
    } else {
        // An INI file has no access mode here, so readOnly plays no part.
        FIniFile = std::make_unique<TIniFile>(GetIniFileName());
    }
}

// Works with nothing open as well, which the destructor relies on.
void TFormPlacement::CloseStore()
{
    FIniFile.reset();
    FRegIniFile.reset();
}

// OpenStore creates only one of the two stores at a time; the result is null when neither is open.
TObject* TFormPlacement::StoreObject() const
{
    if (FRegIniFile != nullptr)
        return FRegIniFile.get();
    return FIniFile.get();
}

// ReadEntry, WriteEntry and EraseEntrySection work on the store that is already open and take the
// section as an argument. Stored values and properties use them while StorePlacement or
// LoadPlacement holds the store open.
AnsiString TFormPlacement::ReadEntry(const AnsiString& section, const AnsiString& ident,
                                     const AnsiString& defaultValue)
{
    return StoreReadString(StoreObject(), section, ident, defaultValue);
}

void TFormPlacement::WriteEntry(const AnsiString& section, const AnsiString& ident, const AnsiString& value)
{
    StoreWriteString(StoreObject(), section, ident, value);
}

void TFormPlacement::EraseEntrySection(const AnsiString& section)
{
    if (FRegIniFile != nullptr)
        FRegIniFile->EraseSection(section);
    else if (FIniFile != nullptr)
        FIniFile->EraseSection(section);
}

// The four section methods go through InStore with the access mode they need, and they work in the
// section that GetIniSection returns.
AnsiString TFormPlacement::ReadSectionEntry(const AnsiString& ident, const AnsiString& defaultValue)
{
    return InStore(/*readOnly=*/true, [&] { return StoreReadString(StoreObject(), GetIniSection(), ident, defaultValue); });
}

void TFormPlacement::WriteSectionEntry(const AnsiString& ident, const AnsiString& value)
{
    InStore(/*readOnly=*/false, [&] { StoreWriteString(StoreObject(), GetIniSection(), ident, value); });
}

Integer TFormPlacement::ReadSectionInteger(const AnsiString& ident, Integer defaultValue)
{
    return InStore(/*readOnly=*/true, [&] { return StoreReadInteger(StoreObject(), GetIniSection(), ident, defaultValue); });
}

void TFormPlacement::WriteSectionInteger(const AnsiString& ident, Integer value)
{
    InStore(/*readOnly=*/false, [&] { StoreWriteInteger(StoreObject(), GetIniSection(), ident, value); });
}

// ---- TFormPlacement: links -----------------------------------------------------------------------

void TFormPlacement::RegisterLink(TIniLink* link)
{
    // A link registered twice is listed once, or it would be saved and loaded twice.
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end())
        FLinks.push_back(link);
    link->FPlacement = this;
}

void TFormPlacement::UnregisterLink(TIniLink* link)
{
    const auto it = std::find(FLinks.begin(), FLinks.end(), link);
    if (it != FLinks.end())
        FLinks.erase(it);
    // The link may have been registered with another placement since then; its pointer to that one
    // must stay.
    if (link->FPlacement == this)
        link->FPlacement = nullptr;
}

void TFormPlacement::BroadcastToLinks(bool save)
{
    // A handler may unregister links; walk a copy and skip the ones that left.
    const std::vector<TIniLink*> links = FLinks;
    for (TIniLink* link : links) {
        if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end())
            continue;
        if (save)
            link->DoSave();
        else
            link->DoLoad();
    }
}

// ---- TFormPlacement: saving and restoring --------------------------------------------------------

void TFormPlacement::StorePlacement()
{
    // An active placement saves only after a restore has been tried; otherwise a form that was
    // never shown would overwrite the stored data with its design values. An inactive one, saved
    // by an explicit call, is not held back.
    if (FActive && !FRestored)
        return;
    OpenStore(/*readOnly=*/false);
    try {
        // LoadPlacement compares this number before it reads anything else.
        StoreWriteInteger(StoreObject(), GetIniSection(), AnsiString(kFormVersion), FVersion);
        WriteStoredData();
        FireSaveEvent();
        // Set only after everything was written, so that FormDestroyHandler makes another attempt
        // when the save at closing failed.
        FSaved = true;
    } catch (...) {
        CloseStore();
        throw;
    }
    CloseStore();
}

void TFormPlacement::LoadPlacement()
{
    // A form that is shown again can change again, so its destruction has to save even if an
    // earlier close already did.
    FSaved = false;
    OpenStore(/*readOnly=*/true);
    try {
        // Data from an older version is ignored: with FVersion 3, a stored 2 or a missing entry
        // (0) is skipped, while 3 or 4 is read. With FVersion 0 even a missing entry passes.
        if (StoreReadInteger(StoreObject(), GetIniSection(), AnsiString(kFormVersion), 0) >= FVersion) {
            ReadStoredData();
            FRestored = true;
            FireRestoreEvent();
            TCustomForm* form = Form();
            if (FOptions.Contains(fpActiveControl) && form != nullptr) {
                const AnsiString name =
                    StoreReadString(StoreObject(), GetIniSection(), AnsiString(kActiveControl), AnsiString());
                // The stored name may belong to a component that is gone, is not a window control
                // or cannot take the focus now; the form then keeps its active control.
                auto* control = dynamic_cast<TWinControl*>(form->FindComponent(name));
                if (!name.empty() && control != nullptr && control->CanFocus())
                    form->SetActiveControl(control);
            }
        }
        // Set even when the stored data was skipped, since the current values are then the ones to
        // save next.
        FRestored = true;
    } catch (...) {
        // A failed restore counts as well; without this, StorePlacement would refuse each later
        // save of an active placement.
        FRestored = true;
        CloseStore();
        throw;
    }
    CloseStore();
    // Comes last, so that it works on the placement as just restored.
    AdjustMaximizedPosition();
}

void TFormPlacement::WriteStoredData()
{
    if (TCustomForm* form = Form()) {
        if (FOptions.Contains(fpState) || FOptions.Contains(fpPosition)) {
            WriteWindowPlacement(*form, StoreObject(), GetIniSection());
            // FDestroying is true only during the save made by FormDestroyHandler, so a save at
            // closing writes false here.
            StoreWriteBool(StoreObject(), GetIniSection(), AnsiString(kVisible), FDestroying);
        }
        // When no control is active, the entry from an earlier save stays as it was.
        if (FOptions.Contains(fpActiveControl) && form->GetActiveControl() != nullptr)
            StoreWriteString(StoreObject(), GetIniSection(), AnsiString(kActiveControl),
                             form->GetActiveControl()->Name());
    }
    // Links take part even when the owner is not a form.
    BroadcastToLinks(/*save=*/true);
}

void TFormPlacement::ReadStoredData()
{
    if (TCustomForm* form = Form())
        ReadWindowPlacement(*form, StoreObject(), GetIniSection(), FOptions.Contains(fpPosition),
                            FOptions.Contains(fpState));
    BroadcastToLinks(/*save=*/false);
}

void TFormPlacement::FireSaveEvent()
{
    if (OnSavePlacement)
        OnSavePlacement(this);
}

void TFormPlacement::FireRestoreEvent()
{
    if (OnRestorePlacement)
        OnRestorePlacement(this);
}

// ---- TFormPlacement: the form's events -----------------------------------------------------------

void TFormPlacement::TakeOverFormEvents()
{
    TCustomForm* form = Form();
    // A second pass would set aside this component's own handlers as the form's, and each event
    // would then call itself without end.
    if (form == nullptr || FEventsTaken)
        return;
    FSaveFormShow = form->OnShow;
    FSaveFormCloseQuery = form->OnCloseQuery;
    FSaveFormDestroy = form->OnDestroy;
    form->OnShow = TNotifyEvent(this, &TFormPlacement::FormShowHandler);
    form->OnCloseQuery = TCloseQueryEvent(this, &TFormPlacement::FormCloseQueryHandler);
    form->OnDestroy = TNotifyEvent(this, &TFormPlacement::FormDestroyHandler);
    FEventsTaken = true;
    if (!FMaximizeHidden)
        FDefMaximize = form->GetBorderIcons().Contains(biMaximize);
    if (FPreventResize)
        ApplyPreventResize();
}

// Undoes TakeOverFormEvents; without it the form would go on calling a component that no longer
// exists.
void TFormPlacement::GiveBackFormEvents()
{
    TCustomForm* form = Form();
    if (form == nullptr || !FEventsTaken)
        return;
    form->OnShow = FSaveFormShow;
    form->OnCloseQuery = FSaveFormCloseQuery;
    form->OnDestroy = FSaveFormDestroy;
    FEventsTaken = false;
}

// Restores first and then calls the form's own handler, which therefore sees the restored
// placement. It also runs after a failed restore, as long as an application takes the error.
void TFormPlacement::FormShowHandler(TObject* sender)
{
    if (FActive) {
        try {
            LoadPlacement();
        } catch (const Exception&) {
            ReportToApplication(this);
        }
    }
    if (FSaveFormShow)
        FSaveFormShow(sender);
}

// The form's own handler decides first: if it refuses, the form stays open and nothing is saved.
// Without a window there is no placement to read, so that case is left out too.
void TFormPlacement::FormCloseQueryHandler(TObject* sender, bool& canClose)
{
    if (FSaveFormCloseQuery)
        FSaveFormCloseQuery(sender, canClose);
    TCustomForm* form = Form();
    if (canClose && FActive && form != nullptr && form->HandleAllocated()) {
        try {
            StorePlacement();
        } catch (const Exception&) {
            ReportToApplication(this);
        }
    }
}

// Covers a form that is destroyed without a saving close. The save comes before the form's own
// handler, which may already free things that are to be saved.
void TFormPlacement::FormDestroyHandler(TObject* sender)
{
    if (FActive && !FSaved) {
        FDestroying = true;
        try {
            StorePlacement();
        } catch (const Exception&) {
            ReportToApplication(this);
        }
        FDestroying = false;
    }
    if (FSaveFormDestroy)
        FSaveFormDestroy(sender);
}

// ---- TFormPlacement: size limits and PreventResize -----------------------------------------------

void TFormPlacement::SetPreventResize(bool value)
{
    // Without a form as owner the property keeps its value.
    if (Form() == nullptr || value == FPreventResize)
        return;
    FPreventResize = value;
    // Has an effect only when the flag was just turned off, since it returns at once while
    // PreventResize is on.
    AdjustMaximizedPosition();
    ApplyPreventResize();
}

void TFormPlacement::MinMaxChanged()
{
    AdjustMaximizedPosition();
    if (TCustomForm* form = Form(); form != nullptr && form->HandleAllocated()) {
        // Let the window apply the new limits at once.
        SetWindowPos(form->GetHandle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // While loading this is left to Loaded, when all properties have been read.
    if (!IsLoading())
        UpdateHook();
}

void TFormPlacement::ApplyPreventResize()
{
    TCustomForm* form = Form();
    if (form == nullptr || IsDesigning())
        return;
    // The icon as designed is remembered once: after PreventResize has taken it away, the form's
    // icons no longer say whether it had one.
    if (FPreventResize && !FMaximizeHidden)
        FDefMaximize = form->GetBorderIcons().Contains(biMaximize);
    // With FActive down the handlers for showing, closing and destroying neither load nor save,
    // should the change of border icons set off one of these events.
    const bool wasActive = FActive;
    FActive = false;
    try {
        TBorderIcons icons = form->GetBorderIcons();
        // For a form designed with the icon FDefMaximize is true: turning PreventResize on removes
        // the icon and sets FMaximizeHidden, turning it off puts the icon back. A form designed
        // without it, or one with a dialog border, does not get one.
        if (FPreventResize || !FDefMaximize || form->GetBorderStyle() == bsDialog)
            icons.Exclude(biMaximize);
        else
            icons.Include(biMaximize);
        FMaximizeHidden = FPreventResize && FDefMaximize;
        form->SetBorderIcons(icons);
    } catch (...) {
        FActive = wasActive;
        throw;
    }
    FActive = wasActive;
    if (!IsLoading())
        UpdateHook();
}

// The hook is on only while there is something to enforce. Both conditions can change at run time,
// so each change of a limit or of PreventResize has to end here.
void TFormPlacement::UpdateHook()
{
    if (HasMinMaxLimits() || FPreventResize)
        AttachHook();
    else
        DetachHook();
}

void TFormPlacement::AttachHook()
{
    TCustomForm* form = Form();
    if (form == nullptr || IsDesigning() || FWinHook == nullptr)
        return;
    // The control is set before the hook is switched on, and DetachHook goes the opposite way, so
    // an active hook has a form to work on.
    FWinHook->SetWinControl(form);
    FWinHook->SetActive(true);
}

void TFormPlacement::DetachHook()
{
    if (FWinHook == nullptr)
        return;
    FWinHook->SetActive(false);
    FWinHook->SetWinControl(nullptr);
}

// Works in two modes. PreventResize takes precedence and leaves the single limits out of account;
// without it only WM_GETMINMAXINFO matters, and the limits are filled into its structure.
void TFormPlacement::HookAfterMessage(TObject*, TMessage& msg, bool&)
{
    TCustomForm* form = Form();
    if (form == nullptr)
        return;
    if (FPreventResize) {
        switch (msg.Msg) {
        case WM_GETMINMAXINFO:
            // Smallest and largest size both become the current one, so a form of 400 x 300 can
            // only be 400 x 300. A window that is not visible is left free, so its size can still
            // be set before it appears.
            if (form->HandleAllocated() && IsWindowVisible(form->GetHandle())) {
                auto* info = reinterpret_cast<MINMAXINFO*>(msg.LParam);
                info->ptMinTrackSize = TPoint{form->GetWidth(), form->GetHeight()};
                info->ptMaxTrackSize = TPoint{form->GetWidth(), form->GetHeight()};
            }
            msg.Result = 1;
            break;
        case WM_NCHITTEST:
            // HTLEFT to HTBOTTOMRIGHT are the consecutive codes 10 to 17 of the sizing borders and
            // corners; answering HTNOWHERE keeps a drag there from starting a resize.
            if (msg.Result >= HTLEFT && msg.Result <= HTBOTTOMRIGHT)
                msg.Result = HTNOWHERE;
            break;
        case WM_INITMENUPOPUP:
            // The high word is nonzero only for the window menu; other popup menus are left alone.
            if (HIWORD(msg.LParam) != 0) {
                const auto menu = reinterpret_cast<HMENU>(msg.WParam);
                EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
                EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
                msg.Result = 1;
            }
            break;
        default:
            break;
        }
        return;
    }
    if (msg.Msg != WM_GETMINMAXINFO)
        return;
    auto* info = reinterpret_cast<MINMAXINFO*>(msg.LParam);
    if (HasMinMaxLimits()) {
        const TWinMinMaxInfo& limits = *FWinMinMaxInfo;
        auto apply = [](Integer limit, LONG& field) {
            // Zero means not set, and the value already in the field stays. With a minimum width
            // of 200 and no other limit, just ptMinTrackSize.X changes.
            if (limit != 0)
                field = limit;
        };
        apply(limits.GetMinTrackWidth(), info->ptMinTrackSize.X);
        apply(limits.GetMinTrackHeight(), info->ptMinTrackSize.Y);
        apply(limits.GetMaxTrackWidth(), info->ptMaxTrackSize.X);
        apply(limits.GetMaxTrackHeight(), info->ptMaxTrackSize.Y);
        apply(limits.GetMaxSizeWidth(), info->ptMaxSize.X);
        apply(limits.GetMaxSizeHeight(), info->ptMaxSize.Y);
        apply(limits.GetMaxPosLeft(), info->ptMaxPosition.X);
        apply(limits.GetMaxPosTop(), info->ptMaxPosition.Y);
    } else {
        // Comes into play when the message arrives while the hook is still on although the last
        // limit was just cleared.
        info->ptMaxPosition = TPoint{0, 0};
    }
    msg.Result = 1;
}

void TFormPlacement::AdjustMaximizedPosition()
{
    TCustomForm* form = Form();
    // With limits or PreventResize on, HookAfterMessage governs the sizes and the maximized
    // position, so the placement is not touched here.
    if (form == nullptr || !form->HandleAllocated() || IsLoading() || FPreventResize || HasMinMaxLimits())
        return;
    const HWND wnd = form->GetHandle();
    WINDOWPLACEMENT placement{};
    // The placement calls expect the structure's size in this field.
    placement.length = sizeof(WINDOWPLACEMENT);
    if (!GetWindowPlacement(wnd, &placement))
        return;
    // SetWindowPlacement also applies showCmd; for a hidden window it must be SW_HIDE, or this
    // correction would show the form.
    if (!IsWindowVisible(wnd))
        placement.showCmd = SW_HIDE;
    int cx = 0;
    int cy = 0;
    switch (form->GetBorderStyle()) {
    case bsSingle:
    case bsToolWindow:
        cx = GetSystemMetrics(SM_CXBORDER);
        cy = GetSystemMetrics(SM_CYBORDER);
        break;
    case bsSizeable:
    case bsSizeToolWin:
        cx = GetSystemMetrics(SM_CXFRAME);
        cy = GetSystemMetrics(SM_CYFRAME);
        break;
    case bsDialog:
        cx = GetSystemMetrics(SM_CXDLGFRAME);
        cy = GetSystemMetrics(SM_CYDLGFRAME);
        break;
    default:
        break;
    }
    // The maximized window starts outside the screen by the thickness of its frame, so the frame
    // is out of sight: a frame of 4 gives (-4, -4), a form without a border (0, 0).
    placement.ptMaxPosition = TPoint{-cx, -cy};
    SetWindowPlacement(wnd, &placement);
}

// ---- TStoredValue ------------------------------------------------------------------------------

template <>
void ClassDescription<TStoredValue>::Describe(TClassTables& t)
{
    t.Property("Name", &TStoredValue::GetName, &TStoredValue::SetName);
    t.Property("Value", &TStoredValue::GetValue, &TStoredValue::SetValue).Stored(&TStoredValue::IsValueStored);
    t.Property("KeyString", &TStoredValue::GetKeyString, &TStoredValue::SetKeyString);
    t.Field("OnSave", &TStoredValue::OnSave);
    t.Field("OnRestore", &TStoredValue::OnRestore);
}
IMPLEMENT_CLASS(TStoredValue)

TStoredValue::TStoredValue(TCollection* collection) : TCollectionItem(collection) {}

// Keeps an unset value out of the form description; an empty string counts as a value and is
// stored.
bool TStoredValue::IsValueStored() const
{
    return !VarIsEmpty(FValue);
}

void TStoredValue::SetName(const AnsiString& value)
{
    if (value == FName)
        return;
    // Names are compared without regard to case and must be unique, because each one is an entry
    // name in the store. Several empty names are allowed, and an item may change the case of its
    // own name, as the item found is then itself.
    if (auto* values = dynamic_cast<TStoredValues*>(Collection())) {
        const Integer index = values->IndexOfName(value);
        if (!value.empty() && index >= 0 && values->Items(index) != this)
            throw EStringListError(AnsiString(SDuplicateString));
    }
    FName = value;
    Changed(false);
}

AnsiString TStoredValue::GetDisplayName()
{
    return FName.empty() ? TCollectionItem::GetDisplayName() : FName;
}

void TStoredValue::SetDisplayName(const AnsiString& value)
{
    SetName(value);
}

void TStoredValue::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TStoredValue*>(source)) {
        if (VarIsEmpty(other->FValue))
            Clear();
        else
            FValue = other->FValue;
        // The check for duplicates applies here too: assigning from another named item of the same
        // collection throws.
        SetName(other->FName);
        FKeyString = other->FKeyString;
        return;
    }
    TCollectionItem::Assign(source);
}

// Null when the item is in no TStoredValues or that collection has no storage; WriteValue and
// ReadValue then do nothing.
TFormStorage* TStoredValue::Storage() const
{
    auto* values = dynamic_cast<TStoredValues*>(Collection());
    return values != nullptr ? values->Storage() : nullptr;
}

void TStoredValue::WriteValue()
{
    TFormStorage* storage = Storage();
    if (storage == nullptr)
        return;
    // OnSave gets a copy, so a handler can change what is written without altering FValue.
    Variant value = FValue;
    if (OnSave)
        OnSave(this, value);
    AnsiString text = VarToStr(value);
    // Scrambling comes after OnSave, so the handler works with the plain value; ReadValue goes the
    // opposite way and unscrambles before OnRestore.
    if (!FKeyString.empty())
        text = ScrambleText(FKeyString, text);
    storage->WriteEntry(storage->GetIniSection(), FName, text);
}

void TStoredValue::ReadValue()
{
    TFormStorage* storage = Storage();
    if (storage == nullptr)
        return;
    AnsiString defaultText = VarToStr(FValue);
    // The default is scrambled as well, because whatever ReadEntry returns is unscrambled below; a
    // plain default would come out garbled.
    if (!FKeyString.empty())
        defaultText = ScrambleText(FKeyString, defaultText);
    AnsiString text = storage->ReadEntry(storage->GetIniSection(), FName, defaultText);
    if (!FKeyString.empty())
        text = UnscrambleText(FKeyString, text);
    // The value comes back as text, whatever type it had when it was saved; an OnRestore handler
    // can convert it before it is kept.
    Variant value(text);
    if (OnRestore)
        OnRestore(this, value);
    FValue = value;
}

// ---- TStoredValues -----------------------------------------------------------------------------

IMPLEMENT_CLASS(TStoredValues)

TStoredValues::TStoredValues(TPersistent* owner) : TOwnedCollection(owner, ClassOf<TStoredValue>()) {}

TStoredValue* TStoredValues::Items(Integer index) const
{
    // The cast holds because the constructor fixes TStoredValue as the item class.
    return static_cast<TStoredValue*>(TCollection::Items(index));
}

// The search ignores case, as the uniqueness check in SetName requires, and gives -1 when nothing
// matches.
Integer TStoredValues::IndexOfName(const AnsiString& name) const
{
    for (Integer i = 0; i < Count(); ++i)
        if (SameText(Items(i)->GetName(), name))
            return i;
    return -1;
}

TStoredValue* TStoredValues::FindByName(const AnsiString& name) const
{
    const Integer index = IndexOfName(name);
    return index >= 0 ? Items(index) : nullptr;
}

// An unknown name gives an empty Variant, which cannot be told from an item that has no value.
Variant TStoredValues::GetValue(const AnsiString& name) const
{
    const TStoredValue* item = FindByName(name);
    return item != nullptr ? item->GetValue() : Variant();
}

void TStoredValues::SetValue(const AnsiString& name, const Variant& value)
{
    TStoredValue* item = FindByName(name);
    // An unknown name adds an item, which from then on is saved and restored with the rest.
    if (item == nullptr) {
        item = static_cast<TStoredValue*>(Add());
        item->SetName(name);
    }
    item->SetValue(value);
}

void TStoredValues::WriteAll()
{
    for (Integer i = 0; i < Count(); ++i)
        Items(i)->WriteValue();
}

void TStoredValues::ReadAll()
{
    for (Integer i = 0; i < Count(); ++i)
        Items(i)->ReadValue();
}

// ---- TFormStorage ------------------------------------------------------------------------------

template <>
void ClassDescription<TFormStorage>::Describe(TClassTables& t)
{
    t.Property("StoredProps", &TFormStorage::GetStoredProps, &TFormStorage::SetStoredProps);
    t.Property("StoredValues", &TFormStorage::GetStoredValues, &TFormStorage::SetStoredValues);
}
IMPLEMENT_CLASS(TFormStorage)

TFormStorage::TFormStorage(TComponent* owner)
    : TFormPlacement(owner), FStoredProps(std::make_unique<TStringList>()),
      FStoredValues(std::make_unique<TStoredValues>(this))
{
    // The items reach the store through this pointer; without it their WriteValue and ReadValue
    // would do nothing.
    FStoredValues->SetStorage(this);
}

TFormStorage::~TFormStorage() = default;

void TFormStorage::SetStoredProps(TStrings* value)
{
    if (value == nullptr || value == FStoredProps.get())
        return;
    FStoredProps->SetStrings(*value);
    // The copied list may refer to other components than before, so they have to be watched from
    // now on.
    SetNotification();
}

void TFormStorage::SetStoredValues(TStoredValues* value)
{
    if (value != nullptr && value != FStoredValues.get())
        FStoredValues->Assign(value);
}

// The list's objects can be pointers to components. FreeNotification makes each of them announce
// its end, so that Notification can drop the entry before the pointer goes stale.
void TFormStorage::SetNotification()
{
    for (Integer i = FStoredProps->Count() - 1; i >= 0; --i)
        if (auto* component = dynamic_cast<TComponent*>(FStoredProps->Objects(i)))
            component->FreeNotification(this);
}

void TFormStorage::Loaded()
{
    TFormPlacement::Loaded();
    if (!IsDesigning()) {
        // The list is matched with the owner's components only now, when the whole form has been
        // read.
        ResolveStoredProps(Owner(), *FStoredProps, /*fromForm=*/true);
        SetNotification();
    }
}

void TFormStorage::WriteState(TWriter& writer)
{
    // Has to come first, since the base class then writes the list as it stands.
    ResolveStoredProps(Owner(), *FStoredProps, /*fromForm=*/false);
    TFormPlacement::WriteState(writer);
}

void TFormStorage::Notification(TComponent* component, TOperation operation)
{
    TFormPlacement::Notification(component, operation);
    if (operation != opRemove || component == nullptr || ComponentState().Contains(csDestroying) ||
        FStoredProps == nullptr)
        return;
    // Runs from the end, so that a deletion does not shift entries still to be checked; one
    // component can have several entries.
    for (Integer i = FStoredProps->Count() - 1; i >= 0; --i)
        if (FStoredProps->Objects(i) == component)
            FStoredProps->Delete(i);
}

// Adds the listed properties and the named values after the placement and the links. All of it
// goes into the store that StorePlacement has open, and ReadStoredData keeps the same order.
void TFormStorage::WriteStoredData()
{
    TFormPlacement::WriteStoredData();
    WriteProperties();
    FStoredValues->WriteAll();
}

void TFormStorage::ReadStoredData()
{
    TFormPlacement::ReadStoredData();
    FRestored = true;
    ReadProperties();
    // Unlike ReadProperties, this lets an exception out, so a failing OnRestore handler ends the
    // restore through LoadPlacement's error path.
    FStoredValues->ReadAll();
}

// The storage object gets callbacks instead of a store, which lead into WriteEntry and
// EraseEntrySection and so into the store already open. They capture this, and the object holding
// them lives only for this call.
void TFormStorage::WriteProperties()
{
    TPropsStorage storage;
    storage.Section = GetIniSection();
    storage.OnWriteString = [this](const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
        WriteEntry(section, ident, value);
    };
    storage.OnEraseSection = [this](const AnsiString& section) { EraseEntrySection(section); };
    storage.StoreComponentProps(Owner(), *FStoredProps);
}

void TFormStorage::ReadProperties()
{
    TPropsStorage storage;
    storage.Section = GetIniSection();
    storage.OnReadString = [this](const AnsiString& section, const AnsiString& ident,
                                  const AnsiString& defaultValue) { return ReadEntry(section, ident, defaultValue); };
    try {
        storage.LoadComponentProps(Owner(), *FStoredProps);
    } catch (const Exception&) {
        // Restoring the stored properties is best effort: a failure keeps the form as designed.
    }
}

// ---- registration ------------------------------------------------------------------------------

void RegisterPlacementClasses()
{
    // Keep this list equal to the one in UnregisterPlacementClasses, or a class would stay
    // registered.
    RegisterClasses({ClassOf<TRxWindowHook>(), ClassOf<TFormPlacement>(), ClassOf<TFormStorage>()});
}

void UnregisterPlacementClasses()
{
    UnRegisterClasses({ClassOf<TRxWindowHook>(), ClassOf<TFormPlacement>(), ClassOf<TFormStorage>()});
}
