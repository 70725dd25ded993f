#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/classes/persistent.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/enum_set.h"

enum TdxBarItemOption : unsigned char
{
    ioShowDescriptions,
    ioShowShortCuts,
    ioSize
};
using TdxBarItemOptionValues = TSet<TdxBarItemOption>;

enum TdxBarMenuItemSize : unsigned char
{
    misNormal,
    misLarge
};

// The menu options of one links collection as a form stores them: each value is written only
// while it is assigned, and an unassigned one reads as the collection's default.
class TdxBarItemOptions : public TPersistent
{
    DECLARE_CLASS(TdxBarItemOptions, TPersistent)

public:
    explicit TdxBarItemOptions(TdxBarItemLinks* links) : FLinks(links) {}
    TPersistent* GetOwner() override;
    void Assign(TPersistent* source) override;

    TdxBarItemOptionValues GetAssignedValues() const;
    void SetAssignedValues(TdxBarItemOptionValues value);
    bool GetShowDescriptions() const;
    void SetShowDescriptions(bool value);
    bool GetShowShortCuts() const;
    void SetShowShortCuts(bool value);
    TdxBarMenuItemSize GetSize() const;
    void SetSize(TdxBarMenuItemSize value);

    bool IsShowDescriptionsStored() const;
    bool IsShowShortCutsStored() const;
    bool IsSizeStored() const;

private:
    TdxBarItemLinks* FLinks;  // link; the links own their options
};
