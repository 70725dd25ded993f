#pragma once

#include "controls/foundation/interfaced_persistent.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/visual_styles.h"
#include "platform/classes/component.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"

#include <memory>
#include <vector>

class TcxLookAndFeel;
class TcxSystemPaletteChangedNotifier;
struct TEnumInfo;

enum TcxLookAndFeelValue
{
    lfvKind,
    lfvNativeStyle,
    lfvSkinName
};
using TcxLookAndFeelValues = TSet<TcxLookAndFeelValue>;

struct TcxLookAndFeelData
{
    TcxLookAndFeelKind Kind = lfUltraFlat;
    bool NativeStyle = false;
    AnsiString SkinName;
};

// The values in which two look-and-feel states differ.
TcxLookAndFeelValues DifferingValues(const TcxLookAndFeelData& a, const TcxLookAndFeelData& b);

// Told which values of a master look-and-feel changed, and when it goes.
class IcxLookAndFeelChangeListener : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{205538BF-F19E-4285-B11F-B182D9635881}");
    virtual TObject* GetListenerObject() = 0;
    virtual void MasterChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changedValues) = 0;
    virtual void MasterDestroying(TcxLookAndFeel* sender) = 0;

protected:
    ~IcxLookAndFeelChangeListener() = default;
};

using TcxLookAndFeelChangedEvent = TDelegate<void(TcxLookAndFeel* sender, TcxLookAndFeelValues changedValues)>;

// The visual style a control paints in. Only values set explicitly are stored (AssignedValues);
// every other value comes from the master look-and-feel, and the chain of masters ends at the
// application's root look-and-feel, which a TcxLookAndFeelController edits. Changes travel down
// the chain to the listeners of each look-and-feel.
class TcxLookAndFeel : public TcxInterfacedPersistent, public IcxLookAndFeelChangeListener
{
    DECLARE_CLASS(TcxLookAndFeel, TcxInterfacedPersistent)

public:
    explicit TcxLookAndFeel(TPersistent* owner);
    ~TcxLookAndFeel() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return TcxInterfacedPersistent::_AddRef(); }
    Integer _Release() override { return TcxInterfacedPersistent::_Release(); }

    void Assign(TPersistent* source) override;

    TcxLookAndFeelKind GetKind() const { return FCurrentState.Kind; }
    void SetKind(TcxLookAndFeelKind value);
    bool GetNativeStyle() const { return FCurrentState.NativeStyle; }
    void SetNativeStyle(bool value);
    const AnsiString& GetSkinName() const { return FCurrentState.SkinName; }
    void SetSkinName(const AnsiString& value);
    TcxLookAndFeelValues GetAssignedValues() const { return FAssignedValues; }
    void SetAssignedValues(TcxLookAndFeelValues value);
    void ClearAssignedValues() { SetAssignedValues({}); }
    // Sets the look from a caller's four-valued style code: 0 flat, 1 standard, 2 ultra-flat,
    // 3 native (Kind untouched).
    void SetStyleValue(Integer code);

    // The painter controls draw with: the override when set, else the painter chosen for the
    // effective values.
    TcxLookAndFeelPainterClass GetActivePainter() const
    {
        return FPainterOverride != nullptr ? FPainterOverride : FPainter;
    }
    // The native painter when native style is on and the theme opens for the type (for every type
    // of the set), else the skin painter, else the painter of the kind.
    TcxLookAndFeelPainterClass PainterForThemedObject(TdxThemedObjectType type) const;
    TcxLookAndFeelPainterClass PainterForThemedObjects(TdxThemedObjectTypes types) const;
    TcxLookAndFeelPainterClass GetSkinPainter() const { return FSkinPainter; }

    // The master whose values are inherited (nullptr: the root).
    TcxLookAndFeel* GetMasterLookAndFeel() const { return FMaster; }
    void SetMasterLookAndFeel(TcxLookAndFeel* value) { LinkToMaster(value); }
    void LinkToMaster(TcxLookAndFeel* master);
    // None for the root; the linked master; else the root.
    TcxLookAndFeel* GetEffectiveMaster() const;
    bool IsRoot() const { return FIsRoot; }

    void RegisterListener(IcxLookAndFeelChangeListener* listener);
    void UnregisterListener(IcxLookAndFeelChangeListener* listener);
    Integer ListenerCount() const { return Integer(FListeners.size()); }

    // The one direct subscriber (the owning style or control); fired after the listeners.
    TcxLookAndFeelChangedEvent OnChanged;

    // IcxLookAndFeelChangeListener: a look-and-feel listens to its master.
    TObject* GetListenerObject() override { return this; }
    void MasterChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changedValues) override;
    void MasterDestroying(TcxLookAndFeel* sender) override;

protected:
    virtual TcxLookAndFeelKind GetOwnKind() const;
    virtual bool GetOwnNativeStyle() const;
    virtual AnsiString GetOwnSkinName() const;
    virtual TcxLookAndFeelPainterClass GetOwnSkinPainter() const;
    virtual TcxLookAndFeelPainterClass FindSkinPainter(const AnsiString& name) const;
    virtual void SystemColorsChanged();
    void NotifyChanged(TcxLookAndFeelValues changedValues);

private:
    friend struct ClassDescription<TcxLookAndFeel>;
    friend void InitializeLookAndFeelUnit();
    friend class TcxLookAndFeelController;
    TcxLookAndFeelData OwnState() const { return {GetOwnKind(), GetOwnNativeStyle(), GetOwnSkinName()}; }
    const TcxLookAndFeelData& InheritedState() const;
    void UpdateCurrentState();
    TcxLookAndFeelPainterClass PainterOfKind() const;
    void RememberState() { FRememberedState = FCurrentState; }
    void NotifyStateDifferences();
    // Stores an own value as assigned and notifies when the effective value changed.
    template <typename T>
    void SetOwnValue(TcxLookAndFeelValue which, T TcxLookAndFeelData::*field, const T& value);
    bool IsKindStored() const { return FAssignedValues.Contains(lfvKind); }
    bool IsNativeStyleStored() const { return FAssignedValues.Contains(lfvNativeStyle); }
    bool IsSkinNameStored() const { return FAssignedValues.Contains(lfvSkinName); }
    void PaletteChanged(TObject*) { SystemColorsChanged(); }

    TcxLookAndFeelValues FAssignedValues;
    std::vector<IcxLookAndFeelChangeListener*> FListeners;  // links; each unregisters itself
    TcxLookAndFeelData FCurrentState;
    TcxLookAndFeelPainterClass FPainter = nullptr;
    TcxLookAndFeelData FData;  // own values, meaningful where FAssignedValues says
    bool FIsDestroying = false;
    bool FIsRoot = false;
    Integer FControllerCount = 0;  // controllers attached (the root only)
    TcxLookAndFeel* FMaster = nullptr;  // link; the master tells us when it goes
    TcxLookAndFeelPainterClass FPainterOverride = nullptr;
    TcxLookAndFeelPainterClass FSkinPainter = nullptr;
    TcxLookAndFeelData FRememberedState;
    std::unique_ptr<TcxSystemPaletteChangedNotifier> FPaletteNotifier;
};

// Edits the application's root look-and-feel, so that one component restyles every control that
// sets nothing of its own. When the last controller goes the root forgets its values.
class TcxLookAndFeelController : public TComponent, public IcxLookAndFeelChangeListener
{
    DECLARE_CLASS(TcxLookAndFeelController, TComponent)

public:
    explicit TcxLookAndFeelController(TComponent* owner);
    ~TcxLookAndFeelController() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxLookAndFeelChangeListener, IInterface>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    TcxLookAndFeelKind GetKind() const;
    void SetKind(TcxLookAndFeelKind value);
    bool GetNativeStyle() const;
    void SetNativeStyle(bool value);
    AnsiString GetSkinName() const;
    void SetSkinName(const AnsiString& value);

    TObject* GetListenerObject() override { return this; }
    // A designer would be told that the form changed; at run time nothing happens.
    void MasterChanged(TcxLookAndFeel*, TcxLookAndFeelValues) override {}
    void MasterDestroying(TcxLookAndFeel*) override {}

private:
    friend struct ClassDescription<TcxLookAndFeelController>;
    bool IsSkinNameStored() const { return !GetSkinName().empty(); }
};

// The application's root look-and-feel (nullptr outside the unit's life).
TcxLookAndFeel* RootLookAndFeel();
// Counted: the first call creates the root, the matching last Finalize frees it.
void InitializeLookAndFeelUnit();
void FinalizeLookAndFeelUnit();

extern const TEnumInfo LookAndFeelKindInfo;
