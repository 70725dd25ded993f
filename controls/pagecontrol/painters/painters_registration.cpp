/*
 * Registers and unregisters the tab painter classes under a nesting count, together with the
 * shared colours they draw with. The count and the palette listener live in one function-local
 * static, built on first use. The first RegisterTabPainters does the work and the unregistering
 * call that brings the count back to zero undoes it. The count is a plain int without a lock.
 */
#include "controls/pagecontrol/painters/painters_registration.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/palette_notifier.h"
#include "controls/pagecontrol/painters/buttoned_painters.h"
#include "controls/pagecontrol/painters/flat_painters.h"
#include "controls/pagecontrol/painters/office11_painter.h"
#include "controls/pagecontrol/painters/onenote_painter.h"
#include "controls/pagecontrol/painters/tabs_painter.h"
#include "controls/pagecontrol/painters_factory.h"

#include <memory>

namespace
{

// Recopies the painters' cached colours after the Office 2003 colours were recomputed.
class TcxPaletteChangedNotifier : public TcxSystemPaletteChangedNotifier
{
public:
    TcxPaletteChangedNotifier() : TcxSystemPaletteChangedNotifier(true) {}
    void DoChanged() override
    {
        RefreshPainterColors();
        TcxSystemPaletteChangedNotifier::DoChanged();
    }
};

struct Registration
{
    int Count = 0;
    std::unique_ptr<TcxPaletteChangedNotifier> Notifier;
};

Registration& State()
{
    static Registration state;
    return state;
}

TClass PainterClasses[] = {ClassOf<TcxPCTabsPainter>(),       ClassOf<TcxPCButtonsPainter>(),
                           ClassOf<TcxPCFlatButtonsPainter>(), ClassOf<TcxPCExtraFlatPainter>(),
                           ClassOf<TcxPCUltraFlatPainter>(),   ClassOf<TcxPCFlatPainter>(),
                           ClassOf<TcxPCOffice11Painter>(),    ClassOf<TcxPCSlantedPainter>(),
                           ClassOf<TcxPCOneNotePainter>()};

}  // namespace

void RegisterTabPainters()
{
    Registration& state = State();
    if (state.Count++ > 0)
        return;
    // The reference comes first, then the caches are filled from the colours, and only then does
    // the listener start to refresh them.
    AddOffice11ColorsRef();
    RefreshPainterColors();
    state.Notifier = std::make_unique<TcxPaletteChangedNotifier>();
    for (TClass painterClass : PainterClasses)
        TcxPCPaintersFactory::RegisterPainterClass(painterClass);
}

void UnregisterTabPainters()
{
    Registration& state = State();
    // A surplus call stops at the zero test before the decrement, so the count cannot go negative.
    if (state.Count == 0 || --state.Count > 0)
        return;
    for (TClass painterClass : PainterClasses)
        TcxPCPaintersFactory::UnregisterPainterClass(painterClass);
    // The listener goes before the colour reference, so no palette change can start a refresh
    // after the reference is given back.
    state.Notifier.reset();
    RemoveOffice11ColorsRef();
}

int TabPaintersRegistrationCount() { return State().Count; }
