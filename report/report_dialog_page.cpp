// Dialog pages: a form of controls that a report shows before it builds its pages.
#include "platform/forms/custom_form.h"
#include "platform/forms/screen.h"
#include "report/report_controls.h"
#include "report/report_engine.h"
#include "report/report_page.h"

void TfrPage::RunDialog()
{
    ReportEngine& engine = Engine();
    engine.CurrentPage = this;
    DialogForm = std::make_unique<TForm>(nullptr);
    bool placed = false;
    for (const auto& view : Objects)
        if (auto* control = dynamic_cast<TfrControl*>(view.get()); control != nullptr && control->Control()) {
            control->PlaceControl(DialogForm.get());
            placed = true;
        }
    if (!placed || !Visible) {
        RunScriptLines(Script);
        return;
    }
    TForm& form = *DialogForm;
    form.SetBorderStyle(TFormBorderStyle(BorderStyle));
    form.SetCaption(Caption);
    form.SetColor(Color);
    form.SetBounds(DialogLeft, DialogTop, DialogWidth, DialogHeight);
    form.SetPosition(TPosition(Position));
    // The script is the form's activation: a script that sets MODALRESULT decides without it.
    RunScriptLines(Script);
    if (form.GetModalResult() != mrNone) {
        engine.DialogCancelled = form.GetModalResult() == mrCancel;
        return;
    }
    if (form.ShowModal() == mrCancel)
        engine.DialogCancelled = true;
}

void TfrPage::CloseDialog()
{
    if (!DialogForm)
        return;
    // The screen forgets a focused control of the form as the form closes; the controls leave it
    // first, so that is done here.
    if (Screen() != nullptr && Screen()->ActiveControl() != nullptr &&
        DialogForm->ContainsControl(Screen()->ActiveControl()))
        Screen()->SetActiveControl(nullptr);
    for (const auto& view : Objects)
        if (auto* control = dynamic_cast<TfrControl*>(view.get()))
            control->PlaceControl(nullptr);
    DialogForm.reset();
}
