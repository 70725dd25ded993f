/*
 * Keeps the list of registered painter classes and finds one by style id or look-and-feel, putting
 * each question to the object that PainterClassInfo gives for a class. Registration order matters:
 * the look-and-feel searches run from the newest class to the oldest, while the id search and the
 * last-resort default start at the oldest.
 */
#include "controls/pagecontrol/painters_factory.h"

#include "controls/pagecontrol/pc_strings.h"
#include "controls/pagecontrol/tab_control.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// The registered classes in registration order; exists while at least one class is registered.
std::unique_ptr<std::vector<TcxPCPainterClass>>& Registry()
{
    // A function-local static is set up on the first call, so classes can register during static
    // initialisation whatever order the units start in.
    static std::unique_ptr<std::vector<TcxPCPainterClass>> registry;
    return registry;
}

}  // namespace

void TcxPCPaintersFactory::RegisterPainterClass(TcxPCPainterClass painterClass)
{
    auto& registry = Registry();
    if (registry == nullptr)
        registry = std::make_unique<std::vector<TcxPCPainterClass>>();
    // A class registered twice keeps its first position, so one unregistration removes it
    // completely.
    if (std::find(registry->begin(), registry->end(), painterClass) == registry->end())
        registry->push_back(painterClass);
}

void TcxPCPaintersFactory::UnregisterPainterClass(TcxPCPainterClass painterClass)
{
    auto& registry = Registry();
    if (registry == nullptr)
        return;
    registry->erase(std::remove(registry->begin(), registry->end(), painterClass), registry->end());
    if (registry->empty())
        registry.reset();
}

int TcxPCPaintersFactory::Count() { return Registry() == nullptr ? 0 : int(Registry()->size()); }

// Needs an existing registry; an index outside 0 to Count() - 1 makes at() throw
// std::out_of_range.
TcxPCPainterClass TcxPCPaintersFactory::PainterClass(int index) { return Registry()->at(index); }

bool TcxPCPaintersFactory::Exists() { return Registry() != nullptr; }

TcxPCPainterClass TcxPCPaintersFactory::GetPainterClass(TcxPCStyleID styleID)
{
    for (int i = 0; i < Count(); ++i)
        if (PainterClassInfo(PainterClass(i))->GetStyleID() == styleID)
            return PainterClass(i);
    return nullptr;
}

TcxPCStyleID TcxPCPaintersFactory::GetStyleByLookAndFeel(TcxLookAndFeel* lookAndFeel)
{
    // If the classes at 1 and 3 both accept the look-and-feel, 3 wins, so a later registration
    // overrides an earlier one.
    for (int i = Count() - 1; i >= 0; --i) {
        TcxPCCustomPainter* info = PainterClassInfo(PainterClass(i));
        if (info->HasLookAndFeel(lookAndFeel))
            return info->GetStyleID();
    }
    return -1;
}

TcxPCStyleID TcxPCPaintersFactory::GetDefaultStyleID(TcxLookAndFeel* lookAndFeel)
{
    // The fallback at the end reads class 0, so an empty registry must be ruled out first.
    if (Count() == 0)
        RaisePCError("TcxPCPaintersFactory", "GetDefaultStyleID", scxPCNoRegisteredStyles);
    for (int i = Count() - 1; i >= 0; --i) {
        TcxPCCustomPainter* info = PainterClassInfo(PainterClass(i));
        if (info->IsNativeStyleFor(lookAndFeel))
            return info->GetStyleID();
    }
    return PainterClassInfo(PainterClass(0))->GetStyleID();
}

TcxPCCustomPainter* TcxPCPaintersFactory::GetPainterInstance(TcxPCPainterClass painterClass,
                                                             TcxCustomTabControl* control)
{
    if (painterClass == nullptr)
        RaisePCError("TcxPCPaintersFactory", "GetPainterInstance", scxPCPainterClassError);
    // The cast gives nullptr if the created object is not a TcxPCCustomPainter.
    return dynamic_cast<TcxPCCustomPainter*>(CreateObject(painterClass, control));
}

void TcxPCPaintersFactory::FreePainter(TcxPCCustomPainter* painter) { delete painter; }
