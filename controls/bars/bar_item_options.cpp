/*
 * Presents the menu options of a link collection as one object with published properties. The
 * getters and setters work on the collection in FLinks, which keeps a value and an assigned mark
 * for each option. Setting a property marks it assigned even when the value equals the default,
 * and the storing checks go by that mark, so a saved form holds just what was assigned.
 */
#include "controls/bars/bar_item_options.h"

#include "controls/bars/bar_item_links.h"

namespace
{
const TEnumInfo kItemOptionInfo{{"ioShowDescriptions", "ioShowShortCuts", "ioSize"}};
const TEnumInfo kMenuItemSizeInfo{{"misNormal", "misLarge"}};
} // namespace

template <> void ClassDescription<TdxBarItemOptions>::Describe(TClassTables& t)
{
    using O = TdxBarItemOptions;
    // Not stored itself: the properties below are written when assigned, and reading them back
    // through their setters restores the marks.
    t.Property("AssignedValues", &O::GetAssignedValues, &O::SetAssignedValues, kItemOptionInfo).Stored(false);
    t.Property("ShowDescriptions", &O::GetShowDescriptions, &O::SetShowDescriptions)
        .Stored(&O::IsShowDescriptionsStored);
    t.Property("ShowShortCuts", &O::GetShowShortCuts, &O::SetShowShortCuts).Stored(&O::IsShowShortCutsStored);
    t.Property("Size", &O::GetSize, &O::SetSize, kMenuItemSizeInfo).Stored(&O::IsSizeStored);
}
IMPLEMENT_CLASS(TdxBarItemOptions)

TPersistent* TdxBarItemOptions::GetOwner()
{
    return FLinks;
}

void TdxBarItemOptions::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxBarItemOptions*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // An option unassigned in the source becomes unassigned here too and follows this collection's
    // defaults again.
    for (TdxBarItemOption option : {ioShowDescriptions, ioShowShortCuts, ioSize})
        FLinks->SetOwnOption(option, other->FLinks->GetOwnOptionValue(option),
                             other->FLinks->HasAssignedOption(option));
}

TdxBarItemOptionValues TdxBarItemOptions::GetAssignedValues() const
{
    TdxBarItemOptionValues values;
    for (TdxBarItemOption option : {ioShowDescriptions, ioShowShortCuts, ioSize})
        if (FLinks->HasAssignedOption(option))
            values.Include(option);
    return values;
}

void TdxBarItemOptions::SetAssignedValues(TdxBarItemOptionValues value)
{
    // Marking an option assigned freezes its present value: a default of true stays true even if
    // the owner's default changes later. An option left out of the set loses its mark.
    for (TdxBarItemOption option : {ioShowDescriptions, ioShowShortCuts, ioSize})
        FLinks->SetOwnOption(option, FLinks->GetOwnOptionValue(option), value.Contains(option));
}

bool TdxBarItemOptions::GetShowDescriptions() const { return FLinks->GetOwnOptionValue(ioShowDescriptions); }
void TdxBarItemOptions::SetShowDescriptions(bool value) { FLinks->AssignOption(ioShowDescriptions, value); }
bool TdxBarItemOptions::GetShowShortCuts() const { return FLinks->GetOwnOptionValue(ioShowShortCuts); }
void TdxBarItemOptions::SetShowShortCuts(bool value) { FLinks->AssignOption(ioShowShortCuts, value); }

TdxBarMenuItemSize TdxBarItemOptions::GetSize() const
{
    // The collection keeps the size as a flag like the other options, true for large.
    return FLinks->GetOwnOptionValue(ioSize) ? misLarge : misNormal;
}

void TdxBarItemOptions::SetSize(TdxBarMenuItemSize value) { FLinks->AssignOption(ioSize, value == misLarge); }

bool TdxBarItemOptions::IsShowDescriptionsStored() const { return FLinks->HasAssignedOption(ioShowDescriptions); }
bool TdxBarItemOptions::IsShowShortCutsStored() const { return FLinks->HasAssignedOption(ioShowShortCuts); }
bool TdxBarItemOptions::IsSizeStored() const { return FLinks->HasAssignedOption(ioSize); }
