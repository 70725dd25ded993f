#pragma once

#include "report/report_view.h"

class TControl;
class TWinControl;

// An object of a dialog page that hosts a platform control. A derived class makes the control
// (SetControl); the object owns it. Between dialogs the control sits on the engine's hidden
// "DialogForm"; a dialog page moves it onto its own form with the object's bounds while the
// dialog runs.
class TfrControl : public TfrView
{
public:
    TfrControl();
    ~TfrControl() override;

    void SetProperty(const AnsiString& name, const Variant& value) override;
    void ListProperties(std::vector<TfrPropRec>& list) override;
    // Paints the control's image at the object's place.
    void Draw(TCanvas* canvas) override;

    TControl* Control() const { return FControl; }
    // Puts the control on parent with the object's bounds; nullptr returns it to the hidden form.
    void PlaceControl(TWinControl* parent);

protected:
    void SetControl(TControl* control);

private:
    TControl* FControl = nullptr;  // owned
};
