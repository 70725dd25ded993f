#pragma once

#include "controls/ribbon/status_bar.h"

// How a status bar looks. Painter classes hold no state: the bar keeps a class and asks its one
// instance (ClassInstanceAs) to measure and draw for it, passing itself every time.
class TdxStatusBarPainter : public TObject
{
    DECLARE_CLASS(TdxStatusBarPainter, TObject)

public:
    // The insets of the panel area (left, top, right, bottom).
    virtual TRect GetBorders(TdxCustomStatusBar* bar);
    virtual TSize GetSizeGripAreaSize(TdxCustomStatusBar* bar);
    virtual TSize GetSizeGripSize(TdxCustomStatusBar* bar);
    virtual Integer GetReservedMetric(TdxCustomStatusBar*) { return 0; }
    virtual Integer GetSeparatorWidth(TdxCustomStatusBar* bar);
    virtual Integer GetTopBorderHeight(TdxCustomStatusBar* bar);
    // Draws the bar's frame; r shrinks to the panel area.
    virtual void DrawBorder(TdxCustomStatusBar* bar, TcxCanvas* canvas, TRect& r);
    virtual void DrawEmptyPanel(TdxCustomStatusBar* bar, TcxCanvas* canvas, TRect r);
    virtual void DrawPanel(TdxCustomStatusBar* bar, TdxStatusBarPanel* panel, TRect r, TcxCanvas* canvas);
    // Draws the border of that bevel; r shrinks by what was drawn.
    virtual void DrawPanelBorder(TdxCustomStatusBar* bar, TdxStatusBarPanelBevel bevel, TRect& r, TcxCanvas* canvas);
    virtual void DrawPanelSeparator(TdxCustomStatusBar* bar, TcxCanvas* canvas, const TRect& r);
    // Draws the grip and takes its area out of the clip so that panels drawn later leave it alone.
    virtual void DrawSizeGrip(TdxCustomStatusBar* bar, TcxCanvas* canvas, bool overlapped, TRect r);
    virtual void DrawTopBorder(TdxCustomStatusBar* bar, TcxCanvas* canvas, const TRect& r);
    virtual void FillPanel(TdxCustomStatusBar* bar, TdxStatusBarPanel* panel, const TRect& r, TcxCanvas* canvas);
    virtual TdxStatusBarPanelBevel GetPanelBevel(TdxStatusBarPanel* panel);
    virtual TColor GetPanelColor(TdxCustomStatusBar* bar, TdxStatusBarPanel* panel);
};

class TdxStatusBarStandardPainter : public TdxStatusBarPainter
{
    DECLARE_CLASS(TdxStatusBarStandardPainter, TdxStatusBarPainter)

public:
    void DrawPanelBorder(TdxCustomStatusBar* bar, TdxStatusBarPanelBevel bevel, TRect& r, TcxCanvas* canvas) override;
    void DrawPanelSeparator(TdxCustomStatusBar* bar, TcxCanvas* canvas, const TRect& r) override;
    void FillPanel(TdxCustomStatusBar* bar, TdxStatusBarPanel* panel, const TRect& r, TcxCanvas* canvas) override;
};

class TdxStatusBarFlatPainter : public TdxStatusBarStandardPainter
{
    DECLARE_CLASS(TdxStatusBarFlatPainter, TdxStatusBarStandardPainter)

public:
    void DrawPanelBorder(TdxCustomStatusBar* bar, TdxStatusBarPanelBevel bevel, TRect& r, TcxCanvas* canvas) override;
};

class TdxStatusBarOffice11Painter : public TdxStatusBarPainter
{
    DECLARE_CLASS(TdxStatusBarOffice11Painter, TdxStatusBarPainter)

public:
    TRect GetBorders(TdxCustomStatusBar* bar) override;
    void DrawBorder(TdxCustomStatusBar* bar, TcxCanvas* canvas, TRect& r) override;
    void DrawPanelBorder(TdxCustomStatusBar* bar, TdxStatusBarPanelBevel bevel, TRect& r, TcxCanvas* canvas) override;
    void DrawPanelSeparator(TdxCustomStatusBar*, TcxCanvas*, const TRect&) override {}
    void DrawSizeGrip(TdxCustomStatusBar* bar, TcxCanvas* canvas, bool overlapped, TRect r) override;
};

// Draws with the status theme class; the bar picks it only while visual styles are available.
class TdxStatusBarXPPainter : public TdxStatusBarPainter
{
    DECLARE_CLASS(TdxStatusBarXPPainter, TdxStatusBarPainter)

public:
    TRect GetBorders(TdxCustomStatusBar* bar) override;
    TSize GetSizeGripAreaSize(TdxCustomStatusBar* bar) override;
    Integer GetSeparatorWidth(TdxCustomStatusBar* bar) override;
    void DrawBorder(TdxCustomStatusBar* bar, TcxCanvas* canvas, TRect& r) override;
    void DrawPanelSeparator(TdxCustomStatusBar* bar, TcxCanvas* canvas, const TRect& r) override;
    void DrawSizeGrip(TdxCustomStatusBar* bar, TcxCanvas* canvas, bool overlapped, TRect r) override;
};

