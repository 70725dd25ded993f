#pragma once

#include "controls/editors/edit_style.h"
#include "controls/foundation/style_controller.h"

// A style controller whose four styles are editor styles.
class TcxEditStyleController : public TcxStyleController
{
    DECLARE_CLASS(TcxEditStyleController, TcxStyleController)

public:
    explicit TcxEditStyleController(TComponent* owner);

    using TcxStyleController::GetStyle;
    TcxEditStyle* GetStateStyle(TcxContainerStateIndex state) const;
    TcxEditStyle* GetStyle() const { return GetStateStyle(cxsiNormal); }
    TcxEditStyle* GetStyleFocused() const { return GetStateStyle(cxsiFocused); }
    TcxEditStyle* GetStyleDisabled() const { return GetStateStyle(cxsiDisabled); }
    TcxEditStyle* GetStyleHot() const { return GetStateStyle(cxsiHot); }
    // Each setter copies the given style into the controller's own one of that state.
    void SetStyle(TcxEditStyle* value) { GetStyles()->SetStyleNormal(value); }
    void SetStyleFocused(TcxEditStyle* value) { GetStyles()->SetStyleFocused(value); }
    void SetStyleDisabled(TcxEditStyle* value) { GetStyles()->SetStyleDisabled(value); }
    void SetStyleHot(TcxEditStyle* value) { GetStyles()->SetStyleHot(value); }
};

// The controller every editor without one of its own follows (nullptr before start-up and after
// shut-down).
TcxEditStyleController* GetDefaultEditStyleController();
// Start-up: makes the default editor controller, which also becomes the containers' default.
void CreateDefaultEditStyleController();
// Shut-down: clears the containers' default and frees the editor controller.
void FreeDefaultEditStyleController();

// A component that shows the default editor styles on a form: its properties read and write the
// default controller's. When the last such component goes, those styles return to their defaults.
class TcxDefaultEditStyleController : public TComponent
{
    DECLARE_CLASS(TcxDefaultEditStyleController, TComponent)

public:
    explicit TcxDefaultEditStyleController(TComponent* owner);
    ~TcxDefaultEditStyleController() override;

    TcxEditStyle* GetStyle() const;
    void SetStyle(TcxEditStyle* value);
    TcxEditStyle* GetStyleDisabled() const;
    void SetStyleDisabled(TcxEditStyle* value);
    TcxEditStyle* GetStyleFocused() const;
    void SetStyleFocused(TcxEditStyle* value);
    TcxEditStyle* GetStyleHot() const;
    void SetStyleHot(TcxEditStyle* value);
    TNotifyEvent GetOnStyleChanged() const;
    void SetOnStyleChanged(const TNotifyEvent& value);
};
