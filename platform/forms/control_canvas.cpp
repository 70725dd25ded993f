#include "platform/forms/control_canvas.h"

#include "platform/forms/controls_internal.h"
#include "platform/forms/control.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <vector>

namespace
{
// Canvases holding a window DC. Window DCs are borrowed: they go back once the outermost window
// procedure returns (FreeDeviceContexts), so a canvas never keeps one across messages. Made with
// the first such canvas and dropped by FinalizeControls once empty.
std::vector<TControlCanvas*>* gCanvasesWithDC = nullptr;

std::vector<TControlCanvas*>& CanvasesWithDC()
{
    if (gCanvasesWithDC == nullptr)
        gCanvasesWithDC = new std::vector<TControlCanvas*>();
    return *gCanvasesWithDC;
}
}  // namespace

void FreeDeviceContexts()
{
    if (gCanvasesWithDC == nullptr)
        return;
    while (!gCanvasesWithDC->empty())
        gCanvasesWithDC->back()->FreeHandle();
}

void ForgetDeviceContextList()
{
    FreeDeviceContexts();
    delete gCanvasesWithDC;
    gCanvasesWithDC = nullptr;
}

TControlCanvas::~TControlCanvas()
{
    FreeHandle();
}

void TControlCanvas::SetControl(TControl* control)
{
    if (FControl == control)
        return;
    FreeHandle();
    FControl = control;
}

void TControlCanvas::CreateHandle()
{
    if (FControl == nullptr)
        return;
    if (FDeviceContext == nullptr) {
        FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
        CanvasesWithDC().push_back(this);
    }
    SetHandle(FDeviceContext);
    UpdateTextFlags();
}

void TControlCanvas::FreeHandle()
{
    if (FDeviceContext == nullptr)
        return;
    SetHandle(nullptr);
    ReleaseDC(FWindowHandle, FDeviceContext);
    FDeviceContext = nullptr;
    FWindowHandle = nullptr;
    if (gCanvasesWithDC != nullptr)
        std::erase(*gCanvasesWithDC, this);
}

void TControlCanvas::UpdateTextFlags()
{
    if (FControl == nullptr)
        return;
    constexpr Longint kRtlReading = 0x0080;  // ETO_RTLREADING
    Longint flags = GetTextFlags() & ~kRtlReading;
    if (FControl->UseRightToLeftReading())
        flags |= kRtlReading;
    SetTextFlags(flags);
}

IMPLEMENT_CLASS(TControlCanvas)
