#include "platform/forms/control_canvas.h"

#include "platform/forms/control.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <vector>

namespace
{
// Canvases holding a window DC. Window DCs are borrowed: they go back once the outermost window
// procedure returns (FreeDeviceContexts), so a canvas never keeps one across messages.
std::vector<TControlCanvas*>& CanvasesWithDC()
{
    static std::vector<TControlCanvas*> list;
    return list;
}
}  // namespace

void FreeDeviceContexts()
{
    auto& list = CanvasesWithDC();
    while (!list.empty())
        list.back()->FreeHandle();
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
    std::erase(CanvasesWithDC(), this);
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
