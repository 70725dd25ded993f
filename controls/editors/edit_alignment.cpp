/*
 * Holds an editor's horizontal and vertical text alignment and raises OnChanged when a setter,
 * Assign or Reset alters it. The assigned flag decides whether the horizontal value is stored,
 * while the vertical one is stored when it differs from its default.
 */
#include "controls/editors/edit_alignment.h"

const TEnumInfo EditVertAlignmentInfo{{"taTopJustify", "taBottomJustify", "taVCenter"}};

template <> void ClassDescription<TcxEditAlignment>::Describe(TClassTables& t)
{
    using A = TcxEditAlignment;
    t.Property("Horz", &A::GetHorz, &A::SetHorz, AlignmentInfo).Stored(&A::IsHorzStored);
    t.Property("Vert", &A::GetVert, &A::SetVert, EditVertAlignmentInfo).Stored(&A::IsVertStored);
}
IMPLEMENT_CLASS(TcxEditAlignment)

TcxEditAlignment::TcxEditAlignment(TPersistent* properties) : FOwner(properties) {}

void TcxEditAlignment::NotifyChanged()
{
    if (OnChanged)
        OnChanged(this);
}

void TcxEditAlignment::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxEditAlignment*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // The fields are copied directly because SetHorz would mark an unassigned source value as
    // assigned. This also gives one notice instead of two.
    FVert = other->FVert;
    FHorz = other->FHorz;
    FIsHorzAssigned = other->FIsHorzAssigned;
    NotifyChanged();
}

void TcxEditAlignment::SetHorz(TAlignment value)
{
    if (FIsHorzAssigned && FHorz == value)
        return;
    FIsHorzAssigned = true;
    FHorz = value;
    NotifyChanged();
}

void TcxEditAlignment::SetVert(TcxEditVertAlignment value)
{
    if (FVert == value)
        return;
    FVert = value;
    NotifyChanged();
}

void TcxEditAlignment::Reset()
{
    FIsHorzAssigned = false;
    NotifyChanged();
}
