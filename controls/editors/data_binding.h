#pragma once

#include "platform/classes/persistent.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/variant.h"

class TComponent;

// The handlers a binding fires: the sender (the binding) and the argument the caller gave.
using TcxDataBindingEvent = TDelegate<void(TObject* sender, TObject* argument)>;

// The base of the objects that link a control to a data source. Nothing in this program is bound
// to data: the base has no data, is writable unless made read-only, and its operations do nothing
// or fire the optional handlers. A data-aware binding would override them.
class TcxCustomDataBinding : public TPersistent
{
    DECLARE_CLASS(TcxCustomDataBinding, TPersistent)

public:
    // The virtual constructor: the owning control and the component that provides the data.
    TcxCustomDataBinding(TPersistent* owner, TComponent* dataComponent);

    virtual void DataChange(TObject* sender, TObject* argument);
    virtual void DataSetChange(TObject* sender, TObject* argument);
    virtual TObject* GetDataField() const { return nullptr; }
    virtual bool GetReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool value) { FReadOnly = value; }
    virtual void UpdateData(TObject* sender, TObject* argument);
    virtual void Reset() {}
    // The control may change its data unless the binding is read-only.
    virtual bool CanModify() const { return !GetReadOnly(); }
    virtual bool IsDataSourceLive() const { return false; }
    virtual void GetStoredValue(Variant& value) const { value = Null(); }
    virtual bool IsDataAvailable() const { return true; }
    virtual TObject* GetDataSource() const { return nullptr; }
    virtual void SetStoredValue(const Variant&) {}
    virtual bool CanPostEditorValue() const { return CanModify(); }
    virtual void UpdateDisplayValue() {}
    virtual Integer GetRecordIndex() const { return 0; }
    virtual void UpdateNotConnectedDBEditDisplayValue() {}

    TPersistent* GetOwner() override { return FOwner; }
    TComponent* DataComponent() const { return FDataComponent; }

    TcxDataBindingEvent OnDataChange;
    TcxDataBindingEvent OnDataSetChange;
    TcxDataBindingEvent OnUpdateData;

private:
    TComponent* FDataComponent;  // link: the owner keeps it alive
    TPersistent* FOwner;         // link: the control that owns the binding
    bool FReadOnly = false;
};

// The binding of the controls that show a value without a data source.
class TcxDataBinding : public TcxCustomDataBinding
{
    DECLARE_CLASS(TcxDataBinding, TcxCustomDataBinding)

public:
    using TcxCustomDataBinding::TcxCustomDataBinding;
};
