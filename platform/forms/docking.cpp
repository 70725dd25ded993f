// Docking: a control dragged (or moved by code) into a dock site, or floated in a host window of
// its own. The drag itself is the drag manager's (drag_drop.cpp); here are both sides' parts.

#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/control_strings.h"
#include "platform/forms/controls_internal.h"
#include "platform/forms/drag_drop.h"
#include "platform/forms/floating_dock_host.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <vector>

namespace {
// SetDockSite alone adds and removes entries; the drag manager searches this list for a place to
// drop.
std::vector<TWinControl*> gDockSites; // every control whose DockSite is set, in the order set

void EraseDockEntry(std::vector<TControl*>& clients, TControl* client)
{
    clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
}

// The control's rectangle on the screen: a top-level window's bounds are screen coordinates.
TRect DockScreenBounds(TControl* control)
{
    // For a child, the bounds are in the parent's client coordinates, so only the corner is
    // converted and the size carries over.
    const TRect bounds = control->GetBoundsRect();
    if (control->GetParent() == nullptr)
        return bounds;
    const TPoint origin = control->GetParent()->ClientToScreen(bounds.TopLeft());
    return Bounds(origin.X, origin.Y, bounds.Width(), bounds.Height());
}
} // namespace

const std::vector<TWinControl*>& RegisteredDockSites()
{
    return gDockSites;
}

// --- The client's side ------------------------------------------------------------------------

bool TControl::ManualDock(TWinControl* newDockSite, TControl* dropControl, TAlign controlSide)
{
    const TRect screen = DockScreenBounds(this);
    if (newDockSite == nullptr)
        return ManualFloat(screen);
    // The dock object lives on the stack and is valid only until DockInto returns, so a dock
    // handler must not keep the pointer.
    TDragDockObject dock(this);
    dock.SetDockRect(screen);
    dock.SetDropOnControl(dropControl);
    dock.SetDropAlign(controlSide);
    dock.SetFloating(false);
    return DockInto(newDockSite, dock, newDockSite->ScreenToClient(screen.TopLeft()));
}

bool TControl::ManualFloat(const TRect& screenPos)
{
    // Only the corner of screenPos counts in this case; the host keeps its present width and
    // height.
    if (Floating()) {
        // Already floating: its host moves.
        FHostDockSite->SetBounds(screenPos.Left, screenPos.Top, FHostDockSite->GetWidth(),
                                 FHostDockSite->GetHeight());
        return true;
    }
    // The application frees a host still floating when it closes.
    auto* host = new TFloatingDockHost(ApplicationOrNull());
    host->SetBounds(screenPos.Left, screenPos.Top, screenPos.Width(), screenPos.Height());
    // SetBounds places the outer window; the client size is then set so that the frame does not
    // eat into the room for the control.
    host->SetClientSize({screenPos.Width(), screenPos.Height()});
    TDragDockObject dock(this);
    dock.SetDockRect(screenPos);
    bool docked = false;
    try {
        docked = DockInto(host, dock, {0, 0});
    } catch (...) {
        delete host;
        throw;
    }
    // A refusal comes from the previous site's DoUnDock, before the control was moved, so the new
    // host is still empty and can be deleted.
    if (!docked) {
        delete host;
        return false;
    }
    host->Show();
    return true;
}

bool TControl::Floating() const
{
    return dynamic_cast<TFloatingDockHost*>(FHostDockSite) != nullptr;
}

// Moves the control to site and keeps FHostDockSite and the sites' FDockClients lists in step. The
// previous site is asked first, so its refusal leaves parent, bounds and lists untouched. A move
// within the same site needs no permission.
bool TControl::DockInto(TWinControl* site, TDragDockObject& dockObject, const TPoint& client)
{
    TWinControl* previous = FHostDockSite;
    if (previous != nullptr && previous != site && !previous->DoUnDock(site, this))
        return false;
    // During this call, and so in OnDockDrop, the control has its new parent but FHostDockSite and
    // both client lists still show the old state.
    site->DockDrop(&dockObject, client.X, client.Y);
    // The control is already in this site's list; going on would enter it twice.
    if (previous == site)
        return true;
    if (previous != nullptr) {
        // The old tie is cut on both sides before the old site is told, so DoRemoveDockClient no
        // longer finds the control among its clients.
        EraseDockEntry(previous->FDockClients, this);
        FHostDockSite = nullptr;
        previous->DoRemoveDockClient(this);
    }
    FHostDockSite = site;
    site->FDockClients.push_back(this);
    return true;
}

void TControl::DoStartDock(TDragObject*& dragObject)
{
    if (!OnStartDock)
        return;
    auto* dock = dynamic_cast<TDragDockObject*>(dragObject);
    OnStartDock(this, dock);
    // What the handler leaves in dock is written back; null makes the drag manager build its own
    // dock object.
    dragObject = dock;
}

void TControl::DoEndDock(TObject* target, Integer x, Integer y)
{
    if (OnEndDock)
        OnEndDock(this, target, x, y);
}

void TControl::LeaveDockSiteOnDestroy()
{
    TWinControl* site = FHostDockSite;
    if (site == nullptr)
        return;
    EraseDockEntry(site->FDockClients, this);
    FHostDockSite = nullptr;
    // A site that is itself being destroyed still loses the entry, but gets no call.
    if (!site->ComponentState().Contains(csDestroying))
        site->DoRemoveDockClient(this);
}

// --- The site's side --------------------------------------------------------------------------

void TWinControl::SetDockSite(bool value)
{
    // Returning on an equal value keeps a site from being listed twice.
    if (FDockSite == value)
        return;
    FDockSite = value;
    if (value)
        gDockSites.push_back(this);
    else
        gDockSites.erase(std::remove(gDockSites.begin(), gDockSites.end(), this), gDockSites.end());
}

TControl* TWinControl::DockClients(Integer index) const
{
    if (index < 0 || index >= DockClientCount())
        throw EListError(Format(SInvalidControlIndex, {index}));
    return FDockClients[std::size_t(index)];
}

void TWinControl::GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock)
{
    // The window rectangle is in screen coordinates, as is the pointer it is tested against. A
    // handler may change the area or clear canDock; without one, canDock keeps the caller's value.
    GetWindowRect(GetHandle(), &influenceRect);
    if (OnGetSiteInfo)
        OnGetSiteInfo(this, client, influenceRect, mousePos, canDock);
}

void TWinControl::DockOver(TDragDockObject* source, Integer x, Integer y, TDragState state, bool& accept)
{
    // With no handler, accept stays as passed in, and the drag manager passes true.
    if (OnDockOver)
        OnDockOver(this, source, x, y, state, accept);
}

void TWinControl::DockDrop(TDragDockObject* source, Integer x, Integer y)
{
    TControl* control = source->GetControl();
    const TRect rect = source->GetDockRect();
    // The dock rectangle is in screen coordinates. If the client area starts at (100, 50) and the
    // rectangle at (130, 90), the control lands at (30, 40) with the rectangle's size.
    const TPoint topLeft = ScreenToClient(rect.TopLeft());
    control->SetParent(this);
    control->SetBounds(topLeft.X, topLeft.Y, rect.Width(), rect.Height());
    if (OnDockDrop)
        OnDockDrop(this, source, x, y);
}

bool TWinControl::DoUnDock(TWinControl* newTarget, TControl* client)
{
    bool allow = true;
    if (OnUnDock)
        OnUnDock(this, client, newTarget, allow);
    return allow;
}

// Cuts the ties from both ends without asking or notifying anyone: clients no longer name this
// site, and leaving gDockSites keeps later drags from finding it. The clients' parent is not
// changed.
void TWinControl::ForgetDockClients()
{
    for (TControl* client : FDockClients)
        client->FHostDockSite = nullptr;
    FDockClients.clear();
    SetDockSite(false);
}
