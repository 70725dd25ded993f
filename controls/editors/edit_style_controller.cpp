/*
 * Keeps the one default editor style controller and lets form components edit it. Start-up creates
 * it and also installs it as the containers' default; shut-down undoes both.
 * TcxDefaultEditStyleController holds no styles of its own: its accessors forward to that shared
 * controller, so they need start-up to have run, and a count of live components decides when the
 * shared styles are reset.
 */
#include "controls/editors/edit_style_controller.h"

#include "platform/rtl/class_tables.h"

namespace {

TcxEditStyleController* gDefaultEditStyleController = nullptr; // owned; made and freed by start-up
int gDefaultEditStyleControllerComponents = 0;

TcxEditStyleController& DefaultController()
{
    // The forwarding accessors have no fallback for a missing controller.
    // GetDefaultEditStyleController, by contrast, hands out nullptr.
    Verify(gDefaultEditStyleController != nullptr);
    return *gDefaultEditStyleController;
}

} // namespace

template <> void ClassDescription<TcxEditStyleController>::Describe(TClassTables& t)
{
    using C = TcxEditStyleController;
    t.Property("Style", &C::GetStyle, &C::SetStyle);
    t.Property("StyleDisabled", &C::GetStyleDisabled, &C::SetStyleDisabled);
    t.Property("StyleFocused", &C::GetStyleFocused, &C::SetStyleFocused);
    t.Property("StyleHot", &C::GetStyleHot, &C::SetStyleHot);
    t.Field("OnStyleChanged", &C::OnStyleChanged);
}
IMPLEMENT_CLASS(TcxEditStyleController)

TcxEditStyleController::TcxEditStyleController(TComponent* owner)
    : TcxStyleController(owner, &CreateContainerStyleOf<TcxEditStyle>)
{
}

TcxEditStyle* TcxEditStyleController::GetStateStyle(TcxContainerStateIndex state) const
{
    // The cast relies on the constructor passing the TcxEditStyle factory to the base class.
    return static_cast<TcxEditStyle*>(TcxStyleController::GetStyle(state));
}

TcxEditStyleController* GetDefaultEditStyleController()
{
    return gDefaultEditStyleController;
}

void CreateDefaultEditStyleController()
{
    // A repeated call keeps the existing controller, so pointers already handed out stay valid.
    if (gDefaultEditStyleController != nullptr)
        return;
    gDefaultEditStyleController = new TcxEditStyleController(nullptr);
    SetDefaultStyleController(gDefaultEditStyleController);
}

void FreeDefaultEditStyleController()
{
    // Another controller installed as the containers' default in the meantime is left alone. This
    // must come before the delete, or the default would point to a freed object.
    if (DefaultStyleController() == gDefaultEditStyleController)
        SetDefaultStyleController(nullptr);
    // The global is cleared before the destructor runs, so code called from it gets nullptr rather
    // than a half-destroyed controller.
    delete std::exchange(gDefaultEditStyleController, nullptr);
}

template <> void ClassDescription<TcxDefaultEditStyleController>::Describe(TClassTables& t)
{
    using C = TcxDefaultEditStyleController;
    t.Property("Style", &C::GetStyle, &C::SetStyle);
    t.Property("StyleDisabled", &C::GetStyleDisabled, &C::SetStyleDisabled);
    t.Property("StyleFocused", &C::GetStyleFocused, &C::SetStyleFocused);
    t.Property("StyleHot", &C::GetStyleHot, &C::SetStyleHot);
    // An accessor pair, not a field as in the controller's own description, because the handler
    // lives in the shared controller.
    t.Property("OnStyleChanged", &C::GetOnStyleChanged, &C::SetOnStyleChanged);
}
IMPLEMENT_CLASS(TcxDefaultEditStyleController)

TcxDefaultEditStyleController::TcxDefaultEditStyleController(TComponent* owner) : TComponent(owner)
{
    ++gDefaultEditStyleControllerComponents;
}

TcxDefaultEditStyleController::~TcxDefaultEditStyleController()
{
    // The count drops even if the controller is already gone. Going from 2 to 1 changes nothing;
    // going from 1 to 0 resets the shared styles and handler, which would otherwise outlast the
    // components.
    if (--gDefaultEditStyleControllerComponents == 0 && gDefaultEditStyleController != nullptr) {
        gDefaultEditStyleController->RestoreStyles();
        gDefaultEditStyleController->OnStyleChanged = nullptr;
    }
}

TcxEditStyle* TcxDefaultEditStyleController::GetStyle() const
{
    return DefaultController().GetStyle();
}

void TcxDefaultEditStyleController::SetStyle(TcxEditStyle* value)
{
    DefaultController().SetStyle(value);
}

TcxEditStyle* TcxDefaultEditStyleController::GetStyleDisabled() const
{
    return DefaultController().GetStyleDisabled();
}

void TcxDefaultEditStyleController::SetStyleDisabled(TcxEditStyle* value)
{
    DefaultController().SetStyleDisabled(value);
}

TcxEditStyle* TcxDefaultEditStyleController::GetStyleFocused() const
{
    return DefaultController().GetStyleFocused();
}

void TcxDefaultEditStyleController::SetStyleFocused(TcxEditStyle* value)
{
    DefaultController().SetStyleFocused(value);
}

TcxEditStyle* TcxDefaultEditStyleController::GetStyleHot() const
{
    return DefaultController().GetStyleHot();
}

void TcxDefaultEditStyleController::SetStyleHot(TcxEditStyle* value)
{
    DefaultController().SetStyleHot(value);
}

TNotifyEvent TcxDefaultEditStyleController::GetOnStyleChanged() const
{
    return DefaultController().OnStyleChanged;
}

void TcxDefaultEditStyleController::SetOnStyleChanged(const TNotifyEvent& value)
{
    DefaultController().OnStyleChanged = value;
}
