// The operations of the properties that reach into the editor control.
#include "controls/editors/edit_properties.h"

#include "controls/editors/custom_edit.h"

void TcxCustomEditProperties::SetDefaultValuesProvider(IcxEditDefaultValuesProvider* value)
{
    FDefaultValuesProvider = value;
    if (dynamic_cast<TcxCustomEdit*>(FOwner) != nullptr)
        Changed();
}

TClass TcxCustomEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxCustomEdit>();
}

void TcxCustomEditProperties::DoValidate(Variant& displayValue, TCaption& errorText, TcxCustomEdit* edit,
                                         bool& error)
{
    error = false;
    if (edit == nullptr || !edit->HasValidateHandler())
        return;
    const Variant before = displayValue;
    if (TcxCustomEditProperties* own = edit->GetProperties(); own != nullptr && own->OnValidate)
        own->OnValidate(edit, displayValue, errorText, error);
    if (edit->GetRepositoryItem() != nullptr)
        if (TcxCustomEditProperties* active = edit->GetActiveProperties(); active != nullptr && active->OnValidate)
            active->OnValidate(edit, displayValue, errorText, error);
    // A handler that rejects without offering a corrected text leaves the editor's text.
    if (error && VarToStr(before) == VarToStr(displayValue))
        displayValue = edit->GetDisplayValue();
}
