/*
 * Queues object references whose target cannot be found yet in one list shared by the whole
 * program, and sets them later through SetObjectProp. AddGlobalFixup only queues; nothing is
 * resolved until GlobalFixupReferences runs. Entries hold raw pointers, so RemoveGlobalFixups has
 * to run before a root or holder is destroyed.
 */
#include "platform/classes/global_fixups.h"

#include "platform/classes/component.h"
#include "platform/classes/type_info.h"

#include <algorithm>
#include <vector>

namespace
{
struct GlobalFixup
{
    TComponent* Root;
    TComponent* Holder;
    TObject* Instance;
    const TPropInfo* Info;
    AnsiString Target;  // "Form.Component"
};

std::vector<GlobalFixup>& WaitingFixups()
{
    static std::vector<GlobalFixup> fixups;
    return fixups;
}

TComponent* FindFixupTarget(const AnsiString& target)
{
    // Split at the first dot: "fmMain.BarManager" finds form "fmMain", then its component
    // "BarManager". A target without a dot never resolves.
    const std::size_t dot = target.find('.');
    if (dot == AnsiString::npos)
        return nullptr;
    TComponent* form = FindGlobalComponent(std::string_view(target).substr(0, dot));
    return form != nullptr ? form->FindComponent(std::string_view(target).substr(dot + 1)) : nullptr;
}
} // namespace

void AddGlobalFixup(TComponent* root, TComponent* holder, TObject* instance, const TPropInfo& info,
                    const AnsiString& target)
{
    // Only the address of info is kept, so it must outlive the entry.
    WaitingFixups().push_back(GlobalFixup{root, holder, instance, &info, target});
}

void GlobalFixupReferences()
{
    std::vector<GlobalFixup>& fixups = WaitingFixups();
    // A setter may read another form, which adds and resolves references: each round takes one
    // resolvable reference out of the list before it sets it.
    for (;;) {
        const auto found = std::find_if(fixups.begin(), fixups.end(),
                                        [](const GlobalFixup& fixup) { return FindFixupTarget(fixup.Target) != nullptr; });
        if (found == fixups.end())
            return;
        // Copied because the erase invalidates found, and the setter below may grow the list and
        // move its entries.
        const GlobalFixup fixup = *found;
        fixups.erase(found);
        SetObjectProp(fixup.Instance, *fixup.Info, FindFixupTarget(fixup.Target));
    }
}

void RemoveGlobalFixups(const TComponent* component)
{
    std::vector<GlobalFixup>& fixups = WaitingFixups();
    if (fixups.empty())
        return;
    std::erase_if(fixups, [component](const GlobalFixup& fixup) {
        return fixup.Root == component || fixup.Holder == component;
    });
}

int GlobalFixupCount()
{
    return int(WaitingFixups().size());
}
