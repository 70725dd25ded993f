/*
 * Resolves which painter a control draws with from three values, Kind, NativeStyle and SkinName,
 * each either set on the look-and-feel or inherited from its master. The resolved values and
 * painters are cached; setters, relinking and palette changes go through NotifyChanged, which
 * refreshes the cache and then calls the listeners, so a change runs from a master to its
 * descendants. The shared root lives in gRoot between the first InitializeLookAndFeelUnit and the
 * last FinalizeLookAndFeelUnit, and controllers forward to it. Code that edits own values outside
 * SetOwnValue calls RememberState first and NotifyStateDifferences last.
 */
#include "controls/foundation/look_and_feel.h"

#include "controls/foundation/extended_painters.h"
#include "controls/foundation/painter_flat.h"
#include "controls/foundation/painter_office11.h"
#include "controls/foundation/painter_standard.h"
#include "controls/foundation/painter_themed.h"
#include "controls/foundation/painter_ultraflat.h"
#include "controls/foundation/palette_notifier.h"
#include "platform/rtl/class_tables.h"

#include <algorithm>

const TEnumInfo LookAndFeelKindInfo{{"lfFlat", "lfStandard", "lfUltraFlat", "lfOffice11"}};

namespace
{

const TEnumInfo kLookAndFeelValueInfo{{"lfvKind", "lfvNativeStyle", "lfvSkinName"}};

// Still null while the root itself is being constructed.
TcxLookAndFeel* gRoot = nullptr;  // owned by the unit; see InitializeLookAndFeelUnit
int gUnitUsers = 0;

// The root's own defaults, answered when no root exists.
const TcxLookAndFeelData kDefaultState{};

}  // namespace

// For example, lfFlat, false, "A" against lfFlat, true, "B" gives {lfvNativeStyle, lfvSkinName}.
TcxLookAndFeelValues DifferingValues(const TcxLookAndFeelData& a, const TcxLookAndFeelData& b)
{
    TcxLookAndFeelValues values;
    if (a.Kind != b.Kind)
        values.Include(lfvKind);
    if (a.NativeStyle != b.NativeStyle)
        values.Include(lfvNativeStyle);
    if (a.SkinName != b.SkinName)
        values.Include(lfvSkinName);
    return values;
}

template <>
void ClassDescription<TcxLookAndFeel>::Describe(TClassTables& t)
{
    // Stored follows the assigned flag, because reading an inherited value back through its setter
    // would mark it as assigned and cut it off from the master.
    t.Property("Kind", &TcxLookAndFeel::GetKind, &TcxLookAndFeel::SetKind, LookAndFeelKindInfo)
        .Stored(&TcxLookAndFeel::IsKindStored);
    t.Property("NativeStyle", &TcxLookAndFeel::GetNativeStyle, &TcxLookAndFeel::SetNativeStyle)
        .Stored(&TcxLookAndFeel::IsNativeStyleStored);
    t.Property("SkinName", &TcxLookAndFeel::GetSkinName, &TcxLookAndFeel::SetSkinName)
        .Stored(&TcxLookAndFeel::IsSkinNameStored);
    t.Property("AssignedValues", &TcxLookAndFeel::GetAssignedValues, &TcxLookAndFeel::SetAssignedValues,
               kLookAndFeelValueInfo);
}
IMPLEMENT_CLASS(TcxLookAndFeel)

TcxLookAndFeel::TcxLookAndFeel(TPersistent* owner)
    : TcxInterfacedPersistent(owner),
      FPaletteNotifier(std::make_unique<TcxSystemPaletteChangedNotifier>(/*isPrimary=*/false))
{
    FCurrentState = FData;
    FPaletteNotifier->OnSystemPaletteChanged = TNotifyEvent(this, &TcxLookAndFeel::PaletteChanged);
    if (gRoot != nullptr) {
        gRoot->RegisterListener(this);
        // Virtual calls from a constructor reach this class's versions, so a descendant's GetOwn
        // overrides first count at the next UpdateCurrentState.
        FCurrentState = OwnState();
        FSkinPainter = FCurrentState.NativeStyle ? nullptr : GetOwnSkinPainter();
    }
    FPainter = PainterForThemedObjects(0);
}

// The order matters: the skin painter depends on the new NativeStyle, and PainterOfKind reads the
// new Kind and FSkinPainter.
void TcxLookAndFeel::UpdateCurrentState()
{
    FCurrentState = OwnState();
    FSkinPainter = FCurrentState.NativeStyle ? nullptr : GetOwnSkinPainter();
    FPainter = PainterForThemedObjects(0);
}

// An assigned skin name decides alone: if no painter is found for it, the master's skin is not
// tried. Otherwise the master's cached painter is taken, which NotifyChanged refreshes before it
// calls the listeners.
TcxLookAndFeelPainterClass TcxLookAndFeel::GetOwnSkinPainter() const
{
    if (FAssignedValues.Contains(lfvSkinName))
        return FindSkinPainter(FData.SkinName);
    if (FIsRoot)
        return nullptr;
    if (FMaster != nullptr)
        return FMaster->FSkinPainter;
    return gRoot != nullptr ? gRoot->FSkinPainter : nullptr;
}

TcxLookAndFeelPainterClass TcxLookAndFeel::FindSkinPainter(const AnsiString& name) const
{
    TClass painter = nullptr;
    TcxExtendedStylePainters* painters = ExtendedStylePaintersInstance();
    // An unknown name is no error: with nullptr, PainterOfKind falls back to the kind.
    if (name.empty() || painters == nullptr || !painters->GetPainterByName(name, painter))
        return nullptr;
    return painter;
}

TcxLookAndFeelPainterClass TcxLookAndFeel::PainterOfKind() const
{
    if (FSkinPainter != nullptr)
        return FSkinPainter;
    switch (FCurrentState.Kind) {
    case lfFlat:
        return ClassOf<TcxFlatLookAndFeelPainter>();
    case lfStandard:
        return ClassOf<TcxStandardLookAndFeelPainter>();
    case lfOffice11:
        return ClassOf<TcxOffice11LookAndFeelPainter>();
    default:
        return ClassOf<TcxUltraFlatLookAndFeelPainter>();
    }
}

TcxLookAndFeelPainterClass TcxLookAndFeel::PainterForThemedObject(TdxThemedObjectType type) const
{
    if (FCurrentState.NativeStyle && GetThemeHandle(type) != nullptr)
        return ClassOf<TcxWinXPLookAndFeelPainter>();
    return PainterOfKind();
}

// One type whose theme does not open rules out the native painter for the whole set. With types 0,
// as used for FPainter, the loop checks no handle, so NativeStyle and AreVisualStylesAvailable
// decide alone.
TcxLookAndFeelPainterClass TcxLookAndFeel::PainterForThemedObjects(TdxThemedObjectTypes types) const
{
    if (FCurrentState.NativeStyle && AreVisualStylesAvailable(types)) {
        bool allOpen = true;
        for (int type = 0; type < totCount; ++type)
            if ((types & ThemeTypeBit(TdxThemedObjectType(type))) != 0 && GetThemeHandle(TdxThemedObjectType(type)) == nullptr)
                allOpen = false;
        if (allOpen)
            return ClassOf<TcxWinXPLookAndFeelPainter>();
    }
    return PainterOfKind();
}

TcxLookAndFeel::~TcxLookAndFeel()
{
    // The notifier goes first, as its handler is bound to this object.
    FPaletteNotifier.reset();
    // While this is set, UnregisterListener does not erase and NotifyChanged does nothing, so the
    // index loop stays valid as listeners unlink themselves.
    FIsDestroying = true;
    // Listeners unregister while they are told; the list keeps its length meanwhile.
    const std::size_t count = FListeners.size();
    for (std::size_t i = 0; i < count && i < FListeners.size(); ++i)
        FListeners[i]->MasterDestroying(this);
    FIsDestroying = false;
    FListeners.clear();
    if (TcxLookAndFeel* master = GetEffectiveMaster())
        master->UnregisterListener(this);
    if (FIsRoot)
        gRoot = nullptr;
}

// IInterface is a base along two paths, so the cast has to name one or it would be ambiguous. A
// successful query adds its reference through _AddRef, that is, to the owner; a failed one adds
// none.
HRESULT TcxLookAndFeel::QueryInterface(const TGUID& iid, void** object)
{
    if (iid == IcxLookAndFeelChangeListener::IID) {
        *object = static_cast<IcxLookAndFeelChangeListener*>(this);
    } else if (iid == IInterface::IID) {
        *object = static_cast<IInterface*>(static_cast<TcxInterfacedPersistent*>(this));
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    _AddRef();
    return S_OK;
}

// One step up is enough, since the master's FCurrentState is already resolved through its own
// masters.
const TcxLookAndFeelData& TcxLookAndFeel::InheritedState() const
{
    if (FIsRoot)
        return kDefaultState;
    if (FMaster != nullptr)
        return FMaster->FCurrentState;
    return gRoot != nullptr ? gRoot->FCurrentState : kDefaultState;
}

TcxLookAndFeelKind TcxLookAndFeel::GetOwnKind() const
{
    return FAssignedValues.Contains(lfvKind) ? FData.Kind : InheritedState().Kind;
}

bool TcxLookAndFeel::GetOwnNativeStyle() const
{
    return FAssignedValues.Contains(lfvNativeStyle) ? FData.NativeStyle : InheritedState().NativeStyle;
}

AnsiString TcxLookAndFeel::GetOwnSkinName() const
{
    return FAssignedValues.Contains(lfvSkinName) ? FData.SkinName : InheritedState().SkinName;
}

TcxLookAndFeel* TcxLookAndFeel::GetEffectiveMaster() const
{
    if (FIsRoot)
        return nullptr;
    return FMaster != nullptr ? FMaster : gRoot;
}

void TcxLookAndFeel::NotifyChanged(TcxLookAndFeelValues changedValues)
{
    // An empty set ends the walk: a descendant that has assigned every changed value also shields
    // those below it.
    if (changedValues.Count() == 0 || FIsDestroying)
        return;
    // Must precede the loop, because listening look-and-feels read this object's FCurrentState and
    // FSkinPainter to resolve their own.
    UpdateCurrentState();
    // A listener that unregisters itself during the call must not make the next one miss it.
    for (std::size_t i = 0; i < FListeners.size();) {
        const std::size_t count = FListeners.size();
        FListeners[i]->MasterChanged(this, changedValues);
        if (FListeners.size() == count)
            ++i;
    }
    if (OnChanged)
        OnChanged(this, changedValues);
}

void TcxLookAndFeel::NotifyStateDifferences()
{
    // Compares with OwnState because FCurrentState keeps the old values until NotifyChanged
    // refreshes it.
    NotifyChanged(DifferingValues(FRememberedState, OwnState()));
}

template <typename T>
void TcxLookAndFeel::SetOwnValue(TcxLookAndFeelValue which, T TcxLookAndFeelData::*field, const T& value)
{
    // The value becomes assigned even if it equals the inherited one. With lfFlat inherited,
    // SetKind(lfFlat) notifies nobody, but a later change of the master's Kind no longer arrives
    // here.
    const T previous = FCurrentState.*field;
    FAssignedValues.Include(which);
    FData.*field = value;
    if (OwnState().*field != previous)
        NotifyChanged({which});
}

void TcxLookAndFeel::SetKind(TcxLookAndFeelKind value)
{
    SetOwnValue(lfvKind, &TcxLookAndFeelData::Kind, value);
}

void TcxLookAndFeel::SetNativeStyle(bool value)
{
    SetOwnValue(lfvNativeStyle, &TcxLookAndFeelData::NativeStyle, value);
}

void TcxLookAndFeel::SetSkinName(const AnsiString& value)
{
    SetOwnValue(lfvSkinName, &TcxLookAndFeelData::SkinName, value);
}

void TcxLookAndFeel::SetAssignedValues(TcxLookAndFeelValues value)
{
    if (value == FAssignedValues)
        return;
    RememberState();
    // Dropping a flag leaves the value in FData, so including the flag again brings the old own
    // value back.
    FAssignedValues = value;
    NotifyStateDifferences();
}

void TcxLookAndFeel::SetStyleValue(Integer code)
{
    // Marks NativeStyle as assigned for every code. Code 1 gives native off and lfStandard; a code
    // outside 0 to 3, such as 7, only turns native off.
    SetNativeStyle(code == 3);
    if (!GetNativeStyle()) {
        const TcxLookAndFeelKind kinds[] = {lfFlat, lfStandard, lfUltraFlat};
        if (code >= 0 && code <= 2)
            SetKind(kinds[code]);
    }
}

void TcxLookAndFeel::LinkToMaster(TcxLookAndFeel* master)
{
    if (FIsRoot || master == this || master == GetEffectiveMaster())
        return;
    RememberState();
    // The old master has to be left before FMaster changes, because GetEffectiveMaster derives it
    // from FMaster.
    if (TcxLookAndFeel* current = GetEffectiveMaster())
        current->UnregisterListener(this);
    FMaster = master;
    if (TcxLookAndFeel* next = GetEffectiveMaster())
        next->RegisterListener(this);
    NotifyStateDifferences();
}

void TcxLookAndFeel::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxLookAndFeel*>(source);
    if (other == nullptr) {
        TcxInterfacedPersistent::Assign(source);
        return;
    }
    RememberState();
    FData = other->FData;
    FAssignedValues = other->FAssignedValues;
    LinkToMaster(other->GetEffectiveMaster());
    // Needed when LinkToMaster returns early, as with an unchanged master: the copied values would
    // otherwise go unannounced.
    NotifyStateDifferences();
}

void TcxLookAndFeel::RegisterListener(IcxLookAndFeelChangeListener* listener)
{
    if (listener == nullptr)
        return;
    const bool isController = dynamic_cast<TcxLookAndFeelController*>(listener->GetListenerObject()) != nullptr;
    if (isController && !FIsRoot)
        return;  // controllers attach only to the root
    // Besides stopping double calls and double counting, this covers the root's destruction, when
    // its listeners register again without having been erased.
    if (std::find(FListeners.begin(), FListeners.end(), listener) != FListeners.end())
        return;
    if (isController)
        ++FControllerCount;
    FListeners.push_back(listener);
}

void TcxLookAndFeel::UnregisterListener(IcxLookAndFeelChangeListener* listener)
{
    const auto found = std::find(FListeners.begin(), FListeners.end(), listener);
    if (found == FListeners.end())
        return;
    if (!FIsDestroying)
        FListeners.erase(found);
    // With two controllers, the first to leave takes the count from 2 to 1 and the values stay;
    // the second takes it to 0 and they are cleared.
    if (dynamic_cast<TcxLookAndFeelController*>(listener->GetListenerObject()) != nullptr && --FControllerCount == 0)
        ClearAssignedValues();
}

void TcxLookAndFeel::MasterChanged(TcxLookAndFeel*, TcxLookAndFeelValues changedValues)
{
    // Own values hide the master's: if Kind and SkinName changed and Kind is assigned here, only
    // SkinName is passed on.
    NotifyChanged(changedValues - FAssignedValues);
}

void TcxLookAndFeel::MasterDestroying(TcxLookAndFeel*)
{
    LinkToMaster(nullptr);
}

void TcxLookAndFeel::SystemColorsChanged()
{
    // NativeStyle itself need not have changed; naming it makes the set non-empty, so painters are
    // chosen again and listeners called.
    NotifyChanged({lfvNativeStyle});
}

template <>
void ClassDescription<TcxLookAndFeelController>::Describe(TClassTables& t)
{
    // These defaults match the initial values of TcxLookAndFeelData and must stay equal to them,
    // or an omitted value would stand for the wrong one.
    t.Property("Kind", &TcxLookAndFeelController::GetKind, &TcxLookAndFeelController::SetKind, LookAndFeelKindInfo)
        .Default(lfUltraFlat);
    t.Property("NativeStyle", &TcxLookAndFeelController::GetNativeStyle, &TcxLookAndFeelController::SetNativeStyle)
        .Default(false);
    t.Property("SkinName", &TcxLookAndFeelController::GetSkinName, &TcxLookAndFeelController::SetSkinName)
        .Stored(&TcxLookAndFeelController::IsSkinNameStored);
}
IMPLEMENT_CLASS(TcxLookAndFeelController)

TcxLookAndFeelController::TcxLookAndFeelController(TComponent* owner) : TComponent(owner)
{
    if (gRoot != nullptr)
        gRoot->RegisterListener(this);
}

TcxLookAndFeelController::~TcxLookAndFeelController()
{
    // Has to happen in this body: once the base destructor runs, the dynamic_cast in
    // UnregisterListener would no longer find a controller and the count would not drop.
    if (gRoot != nullptr)
        gRoot->UnregisterListener(this);
}

TcxLookAndFeelKind TcxLookAndFeelController::GetKind() const
{
    return gRoot != nullptr ? gRoot->GetKind() : lfUltraFlat;
}

void TcxLookAndFeelController::SetKind(TcxLookAndFeelKind value)
{
    if (gRoot != nullptr)
        gRoot->SetKind(value);
}

bool TcxLookAndFeelController::GetNativeStyle() const
{
    return gRoot != nullptr && gRoot->GetNativeStyle();
}

void TcxLookAndFeelController::SetNativeStyle(bool value)
{
    if (gRoot != nullptr)
        gRoot->SetNativeStyle(value);
}

AnsiString TcxLookAndFeelController::GetSkinName() const
{
    return gRoot != nullptr ? gRoot->GetSkinName() : AnsiString();
}

void TcxLookAndFeelController::SetSkinName(const AnsiString& value)
{
    if (gRoot != nullptr)
        gRoot->SetSkinName(value);
}

TcxLookAndFeel* RootLookAndFeel()
{
    return gRoot;
}

void InitializeLookAndFeelUnit()
{
    if (gUnitUsers++ > 0)
        return;
    // FIsRoot and gRoot are set only after construction, so the constructor does not register the
    // root with itself.
    auto root = std::make_unique<TcxLookAndFeel>(nullptr);
    root->FIsRoot = true;
    gRoot = root.release();
}

void FinalizeLookAndFeelUnit()
{
    // After two Initialize calls, the first Finalize leaves 1 and returns; the second reaches 0
    // and deletes the root.
    if (--gUnitUsers > 0)
        return;
    delete gRoot;  // its destructor clears gRoot
    gRoot = nullptr;
}
