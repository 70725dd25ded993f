/*
 * Makes component names by trying candidates one after another until no other component of the
 * owner has that name. Each try builds the whole name afresh from the same parts and changes only
 * the number.
 */
#include "controls/foundation/unique_name.h"

#include "controls/foundation/cx_routines.h"
#include "platform/classes/component.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/int_text.h"

namespace
{

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

AnsiString BuildComponentName(TComponent* parentComponent, TComponent* component, const AnsiString& baseName,
                              const AnsiString& prefix, Integer number)
{
    AnsiString name = baseName;
    RemoveNonIdentifierChars(name);
    // A base name such as "2nd" cannot start an identifier, so the class name goes in front: class
    // "TdxBarButton" with prefix "Tdx" gives "BarButton2nd".
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
        const AnsiString className = component->ClassName();
        if (!prefix.empty() && StartsWithIgnoringCase(className, prefix)) {
            name = className.substr(prefix.size()) + name;
        } else {
            name = className + name;
            if (name[0] == 'T')
                name.erase(0, 1);
        }
    }
    if (parentComponent != nullptr)
        name = parentComponent->Name() + name;
    if (number > 0)
        name += IntToStr(number);
    return name;
}

bool IsNameUnused(TComponent* owner, TComponent* component, const AnsiString& name)
{
    if (owner == nullptr)
        return true;
    for (Integer i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* other = owner->Components(i);
        // The component itself is skipped, so it can keep the name it already has.
        if (other != component && SameText(other->Name(), name))
            return false;
    }
    return true;
}

}  // namespace

AnsiString CreateUniqueName(TComponent* owner, TComponent* parentComponent, TComponent* component,
                            const AnsiString& baseName, const AnsiString& prefix)
{
    // Number 0 adds no digits, so base name "Item" is tried as "Item", "Item1", "Item2" and so on.
    for (Integer number = baseName.empty() ? 1 : 0;; ++number) {
        AnsiString candidate = BuildComponentName(parentComponent, component, baseName, prefix, number);
        if (IsNameUnused(owner, component, candidate))
            return candidate;
    }
}
