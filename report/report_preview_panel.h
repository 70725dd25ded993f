#pragma once

#include "platform/forms/custom_panel.h"
#include "platform/forms/grids.h"
#include "report/report_fwd.h"

#include <functional>

class TfrPreview;
class TfrPreviewForm;

using TfrPageChangedEvent = std::function<void(TfrPreview* sender, Integer pageNo)>;

// A preview embedded in another window: a panel that owns a hidden preview window and borrows its
// page area (and, when asked, its tool bar). A report whose Preview names it shows its prepared
// pages here instead of opening a window.
class TfrPreview : public TPanel
{
    DECLARE_CLASS(TfrPreview, TPanel)

public:
    explicit TfrPreview(TComponent* owner);
    ~TfrPreview() override;

    // Which of the borrowed scroll bars show: the right panel (vertical bar and page buttons) for
    // ssVertical and ssBoth, the bottom panel (page label and horizontal bar) for ssHorizontal
    // and ssBoth.
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    // Moves the window's tool bar into this panel, or back into the hidden window.
    bool GetShowToolbar() const { return FShowToolbar; }
    void SetShowToolbar(bool value);
    TfrPageChangedEvent OnPageChanged;

    // Takes the report's prepared pages and shows them here from the first page; the parent
    // window's wheel scrolls them, three small steps a notch.
    void Connect(TfrReport* report);
    // Gives the pages back to the report and the page area back to the hidden window.
    void Disconnect();
    Integer CurrentPage() const;
    TfrPreviewForm* Window() const { return FWindow; }

protected:
    void Resize() override;

private:
    void HookParentWheel();
    void UnhookParentWheel();

    TfrPreviewForm* FWindow = nullptr;  // owned as a component
    TScrollStyle FScrollBars = ssBoth;
    bool FShowToolbar = false;
    bool FConnected = false;
    TWinControl* FWheelHost = nullptr;  // the parent whose wheel events scroll the pages
};
