#pragma once

#include "platform/classes/persistent.h"
#include "platform/forms/custom_panel.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/delegate.h"

enum TcxEditVertAlignment : Byte
{
    taTopJustify,
    taBottomJustify,
    taVCenter
};

// Where an editor places its text. The horizontal value counts as set only once it was
// assigned; until then the properties supply a default (the data's alignment, for instance).
class TcxEditAlignment : public TPersistent
{
    DECLARE_CLASS(TcxEditAlignment, TPersistent)

public:
    explicit TcxEditAlignment(TPersistent* properties);

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() override { return FOwner; }

    TAlignment GetHorz() const { return FHorz; }
    // Marks the value assigned even when it equals the current one.
    void SetHorz(TAlignment value);
    TcxEditVertAlignment GetVert() const { return FVert; }
    void SetVert(TcxEditVertAlignment value);
    // Forgets the assignment; the value itself stays.
    void Reset();

    bool IsHorzAssigned() const { return FIsHorzAssigned; }
    bool IsHorzStored() const { return FIsHorzAssigned; }
    bool IsVertStored() const { return FVert != taTopJustify; }

    TNotifyEvent OnChanged;

private:
    friend class TcxCustomEditProperties;

    // Shows a default without assigning it.
    void SetHorzUnassigned(TAlignment value) { FHorz = value; }
    void NotifyChanged();

    TAlignment FHorz = taLeftJustify;
    bool FIsHorzAssigned = false;
    TPersistent* FOwner; // link; the properties own the alignment
    TcxEditVertAlignment FVert = taTopJustify;
};

extern const TEnumInfo EditVertAlignmentInfo;
