/*
 * Keeps one flag per setting that tells whether the setting was assigned on an editor's properties
 * object, and registers those flags as published properties. A setter stores a flag only when it
 * differs and then reports to the owning properties. Assign and RestoreDefaults run several
 * setters between BeginUpdate and EndUpdate, so that the owner can treat them as one change. The
 * text class calls the base version inside its own pair, so these calls nest and must stay
 * balanced.
 */
#include "controls/editors/edit_properties_values.h"

#include "controls/editors/edit_properties.h"
#include "platform/classes/type_info.h"

template <> void ClassDescription<TcxCustomEditPropertiesValues>::Describe(TClassTables& t)
{
    using V = TcxCustomEditPropertiesValues;
    t.Property("ReadOnly", &V::GetReadOnly, &V::SetReadOnly).Default(false);
}
IMPLEMENT_CLASS(TcxCustomEditPropertiesValues)

template <> void ClassDescription<TcxTextEditPropertiesValues>::Describe(TClassTables& t)
{
    using V = TcxTextEditPropertiesValues;
    t.Property("DisplayFormat", &V::GetDisplayFormat, &V::SetDisplayFormat).Stored(&V::IsDisplayFormatStored);
    t.Property("EditFormat", &V::GetEditFormat, &V::SetEditFormat).Stored(&V::IsEditFormatStored);
    t.Property("MaxLength", &V::GetMaxLength, &V::SetMaxLength).Default(false);
    t.Property("MaxValue", &V::GetMaxValue, &V::SetMaxValue).Stored(&V::IsMaxValueStored);
    t.Property("MinValue", &V::GetMinValue, &V::SetMinValue).Stored(&V::IsMinValueStored);
}
IMPLEMENT_CLASS(TcxTextEditPropertiesValues)

TcxCustomEditPropertiesValues::TcxCustomEditPropertiesValues(TPersistent* owner)
    : FProperties(dynamic_cast<TcxCustomEditProperties*>(owner))
{
}

// Null when the constructor was given something other than a properties object; the setters then
// still store flags but have nobody to tell.
TPersistent* TcxCustomEditPropertiesValues::GetOwner()
{
    return FProperties;
}

void TcxCustomEditPropertiesValues::SetFlag(bool& flag, bool value)
{
    if (flag == value)
        return;
    // Stored before the report, so that code run by Changed already reads the new flag.
    flag = value;
    if (FProperties != nullptr)
        FProperties->Changed();
}

void TcxCustomEditPropertiesValues::BeginUpdate()
{
    if (FProperties != nullptr)
        FProperties->BeginUpdate();
}

void TcxCustomEditPropertiesValues::EndUpdate()
{
    if (FProperties != nullptr)
        FProperties->EndUpdate(/*invokeChanged=*/true);
}

void TcxCustomEditPropertiesValues::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomEditPropertiesValues*>(source);
    // The cast gives null both for a null source and for one of another class; the base class
    // handles both.
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    SetMaxValue(other->FMaxValue);
    SetMinValue(other->FMinValue);
    SetReadOnly(other->FReadOnly);
    EndUpdate();
}

void TcxCustomEditPropertiesValues::RestoreDefaults()
{
    BeginUpdate();
    SetMaxValue(false);
    SetMinValue(false);
    SetReadOnly(false);
    EndUpdate();
}

void TcxTextEditPropertiesValues::Assign(TPersistent* source)
{
    BeginUpdate();
    TcxCustomEditPropertiesValues::Assign(source);
    // A source with only the base flags leaves the three text flags as they were.
    if (auto* other = dynamic_cast<TcxTextEditPropertiesValues*>(source)) {
        SetDisplayFormat(other->FDisplayFormat);
        SetEditFormat(other->FEditFormat);
        SetMaxLength(other->FMaxLength);
    }
    EndUpdate();
}

void TcxTextEditPropertiesValues::RestoreDefaults()
{
    BeginUpdate();
    TcxCustomEditPropertiesValues::RestoreDefaults();
    SetDisplayFormat(false);
    SetEditFormat(false);
    SetMaxLength(false);
    EndUpdate();
}

void TcxTextEditPropertiesValues::SetMaxLength(bool value)
{
    if (FMaxLength == value)
        return;
    FMaxLength = value;
    // The hook interface is looked up at run time; properties that do not implement it get the
    // plain Changed.
    if (auto* owner = dynamic_cast<TextEditFormatsOwner*>(Properties()))
        owner->MaxLengthAssignedChanged();
    else if (Properties() != nullptr)
        Properties()->Changed();
}

bool TcxTextEditPropertiesValues::IsFlagStored(bool flag, const char* propertyName, bool ownerValueEmpty) const
{
    // With the MaxValue flag set, a limit of 0 answers true and a limit of 5 answers false. A
    // properties class that does not publish the named property also answers false.
    return flag && ownerValueEmpty && Properties() != nullptr &&
           IsPublishedProp(Properties()->ClassType(), propertyName);
}

bool TcxTextEditPropertiesValues::IsMaxValueStored() const
{
    // The null test comes first because the limit is read through the same pointer.
    return IsFlagStored(GetMaxValue(), "MaxValue", Properties() != nullptr && Properties()->GetMaxValue() == 0);
}

bool TcxTextEditPropertiesValues::IsMinValueStored() const
{
    return IsFlagStored(GetMinValue(), "MinValue", Properties() != nullptr && Properties()->GetMinValue() == 0);
}

bool TcxTextEditPropertiesValues::IsDisplayFormatStored() const
{
    auto* owner = dynamic_cast<TextEditFormatsOwner*>(Properties());
    // Properties without format texts count as having an empty one, which leaves the flag and the
    // published name to decide.
    return IsFlagStored(FDisplayFormat, "DisplayFormat", owner == nullptr || owner->GetDisplayFormatText().empty());
}

bool TcxTextEditPropertiesValues::IsEditFormatStored() const
{
    auto* owner = dynamic_cast<TextEditFormatsOwner*>(Properties());
    return IsFlagStored(FEditFormat, "EditFormat", owner == nullptr || owner->GetEditFormatText().empty());
}
