#pragma once

#include "platform/forms/custom_form.h"

// The tool window a floating control is hosted in (TControl::ManualFloat). It holds that one
// control, filling its client area and showing its text as the caption, takes no other control
// dragged to dock, and goes away once the control has left it.
class TFloatingDockHost : public TCustomForm
{
    DECLARE_CLASS(TFloatingDockHost, TCustomForm)

public:
    explicit TFloatingDockHost(TComponent* owner);

    void GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock) override;
    void DockDrop(TDragDockObject* source, Integer x, Integer y) override;
    bool DoUnDock(TWinControl* newTarget, TControl* client) override;
    void DoRemoveDockClient(TControl* client) override;
};
