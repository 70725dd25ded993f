/*
 * A tool window that hosts one control, stretches it over the client area, refuses dragged
 * controls and disposes of itself when the last one leaves.
 */
#include "platform/forms/floating_dock_host.h"

#include "platform/forms/drag_drop.h"

TFloatingDockHost::TFloatingDockHost(TComponent* owner) : TCustomForm(owner)
{
    SetBorderStyle(bsSizeToolWin);
    SetDockSite(true);
}

void TFloatingDockHost::GetSiteInfo(TControl*, TRect&, TPoint, bool& canDock)
{
    canDock = false;
}

void TFloatingDockHost::DockDrop(TDragDockObject* source, Integer, Integer)
{
    TControl* control = source->GetControl();
    SetCaption(control->GetText());
    control->SetParent(this);
    control->SetAlign(alClient);
}

bool TFloatingDockHost::DoUnDock(TWinControl* newTarget, TControl* client)
{
    if (!TCustomForm::DoUnDock(newTarget, client))
        return false;
    client->SetAlign(alNone);
    return true;
}

void TFloatingDockHost::DoRemoveDockClient(TControl*)
{
    // A host already being destroyed must not release itself again.
    if (DockClientCount() > 0 || ComponentState().Contains(csDestroying))
        return;
    Hide();
    // Release defers the freeing, since this method still runs on the host.
    Release();
}

IMPLEMENT_CLASS(TFloatingDockHost)
