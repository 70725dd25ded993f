/*
 * Embeds the preview by moving the page area of a hidden preview window into this panel and back.
 * Connecting moves the panels, hands the report to the window and takes over the parent's wheel
 * events; disconnecting returns the pages and the page area. The connected flag decides whether a
 * resize lays the pages out again.
 */
#include "report/report_preview_panel.h"

#include "report/report_preview.h"

TfrPreview::TfrPreview(TComponent* owner) : TPanel(owner)
{
    FWindow = new TfrPreviewForm(this);
    // The handler is looked up at each page change, so it may be set or replaced after
    // construction.
    FWindow->OnPageChanged = [this](Integer page) {
        if (OnPageChanged)
            OnPageChanged(this, page);
    };
    SetText(AnsiString());
    SetBevelInner(bvNone);
    SetBevelOuter(bvLowered);
    SetScrollBars(ssBoth);
}

TfrPreview::~TfrPreview()
{
    // The pages go back while the window still exists, and the parent loses the handlers that hold
    // this panel's pointer.
    Disconnect();
    UnhookParentWheel();
}

void TfrPreview::SetScrollBars(TScrollStyle value)
{
    FScrollBars = value;
    FWindow->RPanel->SetVisible(value == ssVertical || value == ssBoth);
    FWindow->BPanel->SetVisible(value == ssHorizontal || value == ssBoth);
}

void TfrPreview::SetShowToolbar(bool value)
{
    FShowToolbar = value;
    FWindow->ToolbarPanel->SetParent(value ? static_cast<TWinControl*>(this) : FWindow);
}

void TfrPreview::Connect(TfrReport* report)
{
    FWindow->PreviewPanel->SetParent(this);
    if (FShowToolbar)
        FWindow->ToolbarPanel->SetParent(this);
    // The borrowed panels take this panel's size now, so that the pages and the page buttons are
    // laid out for it.
    Realign();
    // Set only after the realign, so a resize before this point does not ask the window for a
    // layout.
    FConnected = true;
    FWindow->ShowEmbedded(report);
    HookParentWheel();
    FWindow->SetWheelFactor(3);
}

void TfrPreview::Disconnect()
{
    if (!FConnected)
        return;
    // Cleared first, so a repeated call returns at once and a resize no longer lays pages out.
    FConnected = false;
    FWindow->ReleaseReport();
    FWindow->PreviewPanel->SetParent(FWindow);
}

Integer TfrPreview::CurrentPage() const
{
    return FWindow->CurrentPage();
}

void TfrPreview::Resize()
{
    TPanel::Resize();
    if (FConnected)
        FWindow->Relayout();
}

void TfrPreview::HookParentWheel()
{
    // Frees the former parent before the present one is taken, as the panel may have moved since.
    UnhookParentWheel();
    TWinControl* host = GetParent();
    if (host == nullptr)
        return;
    FWheelHost = host;
    host->OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool& handled) {
        FWindow->WheelScroll(true);
        handled = true;
    };
    host->OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool& handled) {
        FWindow->WheelScroll(false);
        handled = true;
    };
}

void TfrPreview::UnhookParentWheel()
{
    if (FWheelHost == nullptr)
        return;
    FWheelHost->OnMouseWheelDown = nullptr;
    FWheelHost->OnMouseWheelUp = nullptr;
    FWheelHost = nullptr;
}

IMPLEMENT_CLASS(TfrPreview)
