/*
 * Lends one shared canvas to whichever DC is being painted, with a stack of bindings so that
 * paints can nest. Begin and end calls must pair up, because an end undoes only the newest
 * binding.
 */
#include "controls/bars/bar_canvas.h"

#include "platform/forms/canvas.h"
#include "platform/gdi/device_context.h"

namespace
{
TdxBarCanvas* gBarCanvas = nullptr;
} // namespace

TdxBarCanvas::TdxBarCanvas() : TcxCanvas(nullptr), FOwnCanvas(std::make_unique<TCanvas>())
{
    SetWrapped(FOwnCanvas.get());
}

TdxBarCanvas::~TdxBarCanvas()
{
    // Open bindings are unwound while the owned canvas still exists to take its old handles back.
    while (IsPainting())
        EndPaint();
}

void TdxBarCanvas::BeginPaint(HDC dc)
{
    Binding binding;
    if (IsPainting()) {
        PushState();
        binding.StateSaved = true;
        binding.PreviousHandle = GetCanvas()->GetHandle();
    }
    binding.DC = dc;
    binding.SavedDC = SaveDC(dc);
    FStates.push_back(binding);
    GetCanvas()->SetHandle(dc);
    TakeObjectsFromDC(dc);
    ++FDepth;
}

void TdxBarCanvas::EndPaint()
{
    if (!IsPainting())
        return;
    --FDepth;
    const Binding binding = FStates.back();
    FStates.pop_back();
    // The outermost binding stored a null handle, so the canvas detaches; a nested one returns to
    // the outer DC.
    GetCanvas()->SetHandle(binding.PreviousHandle);
    RestoreDC(binding.DC, binding.SavedDC);
    if (binding.StateSaved)
        PopState();
}

TdxBarCanvas* GetBarCanvas()
{
    if (gBarCanvas == nullptr)
        gBarCanvas = new TdxBarCanvas;
    return gBarCanvas;
}

void FreeBarCanvas()
{
    delete gBarCanvas;
    gBarCanvas = nullptr;
}
