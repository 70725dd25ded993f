/*
 * Passes each notification of a binding straight on to the handler assigned for it, with sender
 * and argument unchanged. Handlers are optional, so each is tested before the call and an
 * unassigned one is skipped.
 */
#include "controls/editors/data_binding.h"

IMPLEMENT_CLASS(TcxCustomDataBinding)
IMPLEMENT_CLASS(TcxDataBinding)

TcxCustomDataBinding::TcxCustomDataBinding(TPersistent* owner, TComponent* dataComponent)
    : FDataComponent(dataComponent), FOwner(owner)
{
}

void TcxCustomDataBinding::DataChange(TObject* sender, TObject* argument)
{
    if (OnDataChange)
        OnDataChange(sender, argument);
}

void TcxCustomDataBinding::DataSetChange(TObject* sender, TObject* argument)
{
    if (OnDataSetChange)
        OnDataSetChange(sender, argument);
}

void TcxCustomDataBinding::UpdateData(TObject* sender, TObject* argument)
{
    if (OnUpdateData)
        OnUpdateData(sender, argument);
}
