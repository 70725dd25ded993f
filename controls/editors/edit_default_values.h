/*
 * Declares the questions a properties object can ask about the data behind an editor, and one
 * provider that answers them when there is no data. The interface carries its own IID, so it can
 * be reached through QueryInterface. Identity goes through GetProviderObject, which
 * DetachFromProperties uses to pick out the properties objects that point at the provider being
 * destroyed.
 */
#pragma once

#include "controls/foundation/interfaced_persistent.h"
#include "platform/classes/interfaces.h"
#include "platform/forms/custom_panel.h"

// The channel through which a data binding supplies the defaults of the settings a properties
// object leaves unassigned.
class IcxEditDefaultValuesProvider : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{AE727882-6FDF-4E3A-AB35-E58AB28EFE7B}");

    virtual bool AllowsEditing() = 0;
    // Makes every properties object that uses this provider forget it.
    virtual void DetachFromProperties() = 0;
    virtual TAlignment ProvidedAlignment() = 0;
    virtual Integer ProvidedBlobKind() = 0;
    virtual bool HasEditableData() = 0;
    virtual AnsiString ProvidedDisplayFormat() = 0;
    virtual AnsiString ProvidedEditFormat() = 0;
    virtual AnsiString ProvidedEditMask() = 0;
    virtual Integer ProvidedValueKind() = 0;
    virtual Integer ProvidedMaxLength() = 0;
    virtual double ProvidedMaxValue() = 0;
    virtual double ProvidedMinValue() = 0;
    virtual Integer ProvidedPrecision() = 0;
    virtual bool ProvidedReadOnly() = 0;
    virtual bool RequiresValue() = 0;
    // The object behind the interface. With several bases an interface pointer may hold another
    // address than the object, so providers are compared through this.
    virtual TObject* GetProviderObject() = 0;
    virtual bool IsBoundToData() = 0;
    virtual bool HoldsBlobData() = 0;
    virtual bool HoldsCurrency() = 0;
    virtual bool AllowsDataChange() = 0;
    virtual bool HasDataDisplayFormat(bool flag) = 0;
    virtual bool HasDataEditFormat() = 0;
    virtual bool AcceptsAnyChar() = 0;
    virtual bool AcceptsChar(char ch) = 0;

protected:
    // Protected and not virtual, so code that holds only the interface cannot delete the object
    // through it.
    ~IcxEditDefaultValuesProvider() = default;
};

// The provider of an editor bound to no data: it allows everything and supplies neutral values.
class TcxCustomEditDefaultValuesProvider : public TcxInterfacedPersistent, public IcxEditDefaultValuesProvider
{
    DECLARE_CLASS(TcxCustomEditDefaultValuesProvider, TcxInterfacedPersistent)

public:
    explicit TcxCustomEditDefaultValuesProvider(TPersistent* owner);
    ~TcxCustomEditDefaultValuesProvider() override;

    // Adds this interface to those the base answers for; the pointer handed out carries a
    // reference that the caller has to release.
    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    // Both bases declare the counting methods. One override serves both, so a reference taken
    // through either side lands in the same count.
    Integer _AddRef() override { return TcxInterfacedPersistent::_AddRef(); }
    Integer _Release() override { return TcxInterfacedPersistent::_Release(); }

    bool AllowsEditing() override { return true; }
    void DetachFromProperties() override;
    TAlignment ProvidedAlignment() override { return taLeftJustify; }
    Integer ProvidedBlobKind() override { return 3; }
    bool HasEditableData() override { return true; }
    AnsiString ProvidedDisplayFormat() override { return AnsiString(); }
    AnsiString ProvidedEditFormat() override { return AnsiString(); }
    AnsiString ProvidedEditMask() override { return AnsiString(); }
    Integer ProvidedValueKind() override { return 0; }
    Integer ProvidedMaxLength() override { return 0; }
    double ProvidedMaxValue() override { return 0.0; }
    double ProvidedMinValue() override { return 0.0; }
    Integer ProvidedPrecision() override { return 15; }
    bool ProvidedReadOnly() override { return false; }
    bool RequiresValue() override { return false; }
    // The value that the detach loop compares with its own this.
    TObject* GetProviderObject() override { return this; }
    bool IsBoundToData() override { return false; }
    bool HoldsBlobData() override { return false; }
    bool HoldsCurrency() override { return false; }
    bool AllowsDataChange() override { return true; }
    bool HasDataDisplayFormat(bool) override { return false; }
    bool HasDataEditFormat() override { return false; }
    // The blanket answer is no, yet AcceptsChar below takes each character it is asked about, so a
    // caller that tests characters singly has none refused.
    bool AcceptsAnyChar() override { return false; }
    bool AcceptsChar(char) override { return true; }
};
