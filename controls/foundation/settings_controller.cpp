/*
 * Listens for the system's notice of changed non-client metrics and sends a private message to
 * each registered control that has a window. The listening window comes with the first control and
 * goes with the last. Adding a control creates the shared controller when needed, while removing
 * one does not.
 */
#include "controls/foundation/settings_controller.h"

#include "controls/foundation/message_window.h"
#include "platform/forms/win_control.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

class TcxSettingsController
{
public:
    void AddControl(TWinControl* control)
    {
        // A control is listed once however often it is added, so a single removal is enough.
        if (std::find(FControls.begin(), FControls.end(), control) != FControls.end())
            return;
        FControls.push_back(control);
        if (FWindow == nullptr)
            FWindow = std::make_unique<Window>(*this);
    }
    void RemoveControl(TWinControl* control)
    {
        std::erase(FControls, control);
        if (FControls.empty())
            FWindow.reset();
    }

private:
    class Window : public TcxMessageWindow
    {
    public:
        explicit Window(TcxSettingsController& owner) : FOwner(owner) {}

    protected:
        void WndProc(TMessage& message) override
        {
            // Other setting changes carry a different WParam and go to the base window procedure.
            if (message.Msg == WM_SETTINGCHANGE && message.WParam == SPI_SETNONCLIENTMETRICS) {
                FOwner.NotifyControls();
                message.Result = 0;
                return;
            }
            TcxMessageWindow::WndProc(message);
        }

    private:
        TcxSettingsController& FOwner;
    };

    void NotifyControls()
    {
        for (TWinControl* control : FControls)
            if (control->HandleAllocated())
                SendNotifyMessage(control->GetHandle(), DXM_SYSTEMMETRICS, 0, 0);
    }

    std::vector<TWinControl*> FControls;  // links; each control removes itself as it goes
    // Declared after the list, so it is destroyed before the list its messages walk through.
    std::unique_ptr<Window> FWindow;
};

TcxSettingsController* gController = nullptr;  // owned; freed by FreeSettingsController

TcxSettingsController& Controller()
{
    if (gController == nullptr)
        gController = std::make_unique<TcxSettingsController>().release();
    return *gController;
}

}  // namespace

void AddSettingsControl(TWinControl* control)
{
    Controller().AddControl(control);
}

void RemoveSettingsControl(TWinControl* control)
{
    // A control that goes after the controller was freed finds nothing to do, and no new
    // controller is made for it.
    if (gController != nullptr)
        gController->RemoveControl(control);
}

void FreeSettingsController()
{
    // The global pointer is cleared before the local owner deletes the object at the end of the
    // scope.
    std::unique_ptr<TcxSettingsController> controller(gController);
    gController = nullptr;
}
