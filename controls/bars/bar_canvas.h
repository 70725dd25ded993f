#pragma once

#include "controls/foundation/canvas.h"
#include "platform/rtl/windows_types.h"

#include <memory>
#include <vector>

// The one canvas every painter of the bar library binds to the DC it draws on. Bindings nest:
// each BeginPaint saves the DC's state and, when it interrupts an outer binding, the wrapper's
// font, brush and pen, so that the matching EndPaint leaves the outer DC as it was.
class TdxBarCanvas : public TcxCanvas
{
public:
    TdxBarCanvas();
    ~TdxBarCanvas() override;

    void BeginPaint(HDC dc);
    void BeginPaintOnCanvas(TcxCanvas* canvas) { BeginPaint(canvas->GetHandle()); }
    // Nothing when not painting.
    void EndPaint();
    bool IsPainting() const { return FDepth > 0; }
    int Depth() const { return FDepth; }

private:
    struct Binding
    {
        HDC PreviousHandle = nullptr;
        HDC DC = nullptr;
        int SavedDC = 0;
        bool StateSaved = false;
    };
    std::unique_ptr<TCanvas> FOwnCanvas;
    std::vector<Binding> FStates;
    int FDepth = 0;
};

// Created on first use; freed by the library's shutdown.
TdxBarCanvas* GetBarCanvas();
void FreeBarCanvas();

// Binds the shared canvas to a DC for the length of a scope, also when drawing throws.
class TdxBarCanvasBinding
{
public:
    explicit TdxBarCanvasBinding(HDC dc) : FCanvas(GetBarCanvas()) { FCanvas->BeginPaint(dc); }
    ~TdxBarCanvasBinding() { FCanvas->EndPaint(); }
    TdxBarCanvasBinding(const TdxBarCanvasBinding&) = delete;
    TdxBarCanvasBinding& operator=(const TdxBarCanvasBinding&) = delete;
    TdxBarCanvas* operator->() const { return FCanvas; }
    TdxBarCanvas* Get() const { return FCanvas; }

private:
    TdxBarCanvas* FCanvas;
};
