#pragma once

#include "platform/rtl/delegate.h"
#include "platform/rtl/object.h"

// Told when the system colours change. Primary notifiers (painter colour caches, the solid brush
// cache) are told before any normal one (look-and-feels), so caches are rebuilt before controls
// repaint. A notifier registers itself for its whole life.
class TcxSystemPaletteChangedNotifier : public TObject
{
public:
    explicit TcxSystemPaletteChangedNotifier(bool isPrimary = false);
    ~TcxSystemPaletteChangedNotifier() override;

    bool IsPrimary() const { return FIsPrimary; }
    // Calls OnSystemPaletteChanged; caches override it.
    virtual void DoChanged();

    TNotifyEvent OnSystemPaletteChanged;

private:
    bool FIsPrimary;
};

// Sends the system-colour change to every notifier as the shared hidden window does on
// WM_SYSCOLORCHANGE (the Office 2003 colours first, then primary, then normal notifiers, each
// list from the last registered to the first).
void NotifySystemPaletteChanged();
// The shared window exists while notifiers exist (for leak checks).
bool IsPaletteListenerAlive();
