#pragma once

#include "controls/foundation/container_style.h"
#include "platform/classes/component.h"

#include <memory>
#include <vector>

// Holds one set of four state styles for many containers: a value assigned here reaches every
// container whose style names this controller and does not assign the value itself. Containers
// that name no controller use the application's default controller.
class TcxStyleController : public TComponent
{
    DECLARE_CLASS(TcxStyleController, TComponent)

public:
    explicit TcxStyleController(TComponent* owner);
    ~TcxStyleController() override;

    void Loaded() override;

    // Lists a normal style that uses this controller; its look-and-feel follows the controller's.
    virtual void AddStyle(TcxContainerStyle* style);
    virtual void RemoveStyle(TcxContainerStyle* style);
    TcxContainerStyle* GetStyle(TcxContainerStateIndex state) const { return FStyles->GetStyle(state); }
    TcxContainerStyle* GetStyleNormal() const { return FStyles->GetStyleNormal(); }
    TcxContainerStyles* GetStyles() const { return FStyles.get(); }
    void RestoreStyles() { FStyles->RestoreDefaults(); }
    // Scales the font the controller assigns, once; a controller that assigns none passes the
    // request on to its own controller.
    void ChangeScale(Integer m, Integer d);
    // The controller of the controller's own normal style; written values are ignored.
    TcxStyleController* GetFakeStyleController() const { return GetStyleNormal()->GetStyleController(); }
    void SetFakeStyleController(TcxStyleController*) {}
    int StyleCount() const { return int(FUsers.size()); }
    bool IsDestroying() const { return FIsDestroying; }

    TNotifyEvent OnStyleChanged;

protected:
    // For controllers whose styles are of a descendant class.
    TcxStyleController(TComponent* owner, TcxContainerStyleClass styleClass);

private:
    friend struct ClassDescription<TcxStyleController>;
    void StyleChanged(TObject* sender);
    void TellStyles();

    bool FIsDestroying = false;
    bool FIsFontScaled = false;
    std::vector<TcxContainerStyle*> FUsers; // links; each style removes itself when it goes
    std::unique_ptr<TcxContainerStyles> FStyles;
};

// The application's default controller (nullptr when none). The editor unit makes it at start-up
// and clears it at shut-down.
TcxStyleController* DefaultStyleController();
void SetDefaultStyleController(TcxStyleController* controller);
