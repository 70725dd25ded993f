#pragma once

#include "controls/ribbon/ribbon_form_caption.h"
#include "platform/forms/custom_form.h"

#include <array>

// A form whose caption and frame a ribbon draws. Until a ribbon binds its caption helper the form
// is a plain form. Bound, it answers the non-client messages itself: thin side strips (4, 0, 4, 1)
// so the caption lies in the client area where the ribbon paints it, rounded corners, hit codes
// for caption, caption buttons, window menu and sizing edges (the corners follow the rounding),
// and its caption text kept away from the window so nothing else paints a caption over the
// ribbon. Desktop composition does not exist here: the glass paths answer "off".
class TdxCustomRibbonForm : public TForm
{
    DECLARE_CLASS(TdxCustomRibbonForm, TForm)

public:
    explicit TdxCustomRibbonForm(TComponent* owner);
    ~TdxCustomRibbonForm() override;

    // Called by the ribbon when it finds or leaves its form; nullptr unbinds.
    void SetCaptionHelper(TdxRibbonFormCaptionHelper* helper);
    TdxRibbonFormCaptionHelper* GetCaptionHelper() const { return FCaptionHelper; }
    // A helper is bound and the form is not an MDI child.
    bool UseRibbonCaption() const;
    // The caption as the ribbon shows it.
    const AnsiString& GetCaptionText() const { return FCaptionText; }
    // Gives the desktop (its window lists and task bars) the caption the ribbon draws: the
    // ribbon's document name, then the form's caption. The ribbon calls it when its name changes.
    void UpdateDesktopTitle();
    bool IsNonClientActive() const { return FActive; }
    bool IsInSizeMove() const { return FInSizeMove; }

    // Always off: the caption lies in the client area, which must not scroll.
    bool GetAutoScroll() const { return false; }
    void SetAutoScroll(bool) {}

    void Invalidate() override;

    // The caption buttons to show for the border style (biSystemMenu is the close button).
    virtual TBorderIcons GetBorderIconsSet();
    // A caption click for the helper: down or up, button mbLeft or mbRight. True when taken.
    virtual bool ProcessCaptionMouse(bool down, TMouseButton button);
    // A frame form's MDI client while the ribbon draws the caption: no frame of its own, the form's
    // background and paint beneath the documents, clicks through to the form, a maximised document
    // kept exactly over it (ribbon_form_mdi.cpp). Otherwise the client's own procedure.
    LRESULT ClientWndProc(HWND client, UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    void WndProc(TMessage& message) override;
    void CreateWnd() override;
    void KeyDown(Word& key, TShiftState shift) override;
    TRect FrameBordersBeforeWindow() override;

    void CMColorChanged(TMessage& message);
    void WMSize(TMessage& message);
    void WMSetText(TMessage& message);
    void WMGetText(TMessage& message);
    void WMGetTextLength(TMessage& message);
    void WMPaint(TMessage& message);
    void WMEraseBkgnd(TMessage& message);
    void WMShowWindow(TMessage& message);
    void WMCancelMode(TMessage& message);
    void WMGetMinMaxInfo(TMessage& message);
    void WMWindowPosChanged(TMessage& message);
    void WMNCCalcSize(TMessage& message);
    void WMNCHitTest(TMessage& message);
    void WMNCPaint(TMessage& message);
    void WMNCActivate(TMessage& message);
    void WMNCRButtonUp(TMessage& message);
    void WMSysCommand(TMessage& message);
    void WMLButtonDown(TMessage& message);
    void WMLButtonUp(TMessage& message);
    void WMRButtonDown(TMessage& message);
    void WMRButtonUp(TMessage& message);
    void WMCaptureChanged(TMessage& message);
    void WMDwmCompositionChanged(TMessage& message);

private:
    IdxRibbonNonClientHelper* Helper() const { return FCaptionHelper; }
    void GetFrameBorders(TRect& borders);
    int SizingHitTest(const TPoint& windowPoint);
    void UpdateCornerRegions();
    void FreeCornerRegions();
    void PaintNonClient(bool drawCaption, HRGN region);
    void UpdateGlassFrame(bool zoomed);
    void SubclassMDIClient();
    void InvalidateMDIClient();

    AnsiString FCaptionText;
    AnsiString FDesktopTitle; // what the desktop was last given
    std::array<HRGN, 4> FCornerRegions{};
    bool FCornerRegionsStale = false;  // the size changed since they were built
    int FGlassTop = -1;
    bool FActive = false;
    int FFrameWidth = 0;
    int FFrameHeight = 0;
    bool FInSizeMove = false;
    bool FHelperBound = false;
    TdxRibbonFormCaptionHelper* FCaptionHelper = nullptr;
    HWND FMDIClientProcWindow = nullptr;  // an extra client, made to learn the client class's procedure
    WNDPROC FMDIClientDefProc = nullptr;  // that procedure, beneath ClientWndProc
};

// The published ribbon form the application's windows derive from.
class TdxRibbonForm : public TdxCustomRibbonForm
{
    DECLARE_CLASS(TdxRibbonForm, TdxCustomRibbonForm)

public:
    explicit TdxRibbonForm(TComponent* owner) : TdxCustomRibbonForm(owner) {}
};

// The form's bound helper, or nullptr when it is not a ribbon form or has none.
IdxRibbonNonClientHelper* GetRibbonNonClientHelper(TCustomForm* form);

// Registers the ribbon form classes for form descriptions.
void InitializeRibbonFormUnit();
void FinalizeRibbonFormUnit();
