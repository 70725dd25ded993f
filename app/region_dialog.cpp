#include "app/region_dialog.h"

#include "app/readable_text.h"
#include "app/window_pictures.h"

#include "controls/editors/specialised/check_box.h"
#include "controls/navbar/navbar_items.h"
#include "controls/ribbon/ribbon.h"
#include "platform/forms/application.h"
#include "platform/forms/std_image.h"

#include <memory>

void TfmFISelectDlg::nbiClick(TObject* sender)
{
    SelectedItem = dynamic_cast<TdxNavBarItem*>(sender);
    SetModalResult(mrOk);
}

void TfmFISelectDlg::FormKeyDown(TObject*, Word& key, TShiftState)
{
    if (key != VK_ESCAPE)
        return;
    key = 0;
    SetModalResult(mrCancel);
}

template <>
void ClassDescription<TfmFISelectDlg>::Describe(TClassTables& t)
{
    t.Method("nbiClick", &TfmFISelectDlg::nbiClick);
    t.Method("FormKeyDown", &TfmFISelectDlg::FormKeyDown);
}
IMPLEMENT_CLASS(TfmFISelectDlg)

bool SelectRegion(Integer& code, AnsiString& name, const AnsiString& colorSchemeName, bool& setDefault)
{
    std::unique_ptr<TfmFISelectDlg> dialog(CreateForm<TfmFISelectDlg>(Application()));
    auto* ribbon = dynamic_cast<TdxRibbon*>(dialog->FindComponent("Ribbon"));
    auto* checkBox = dynamic_cast<TcxCheckBox*>(dialog->FindComponent("cbSetDefaultDB"));
    Verify(ribbon != nullptr && checkBox != nullptr);
    ribbon->SetColorSchemeName(colorSchemeName);
    // The form is painted in the scheme's caption colour, dark in the Black scheme.
    MakeLabelsReadable(dialog.get(), ribbon->GetCaptionAreaColor());
    LoadPictureResource(dynamic_cast<TImage*>(dialog->FindComponent("Image1")), "REGION_HINT");
    dialog->SelectedItem = nullptr;
    checkBox->SetChecked(setDefault);
    if (dialog->ShowModal() != mrOk || dialog->SelectedItem == nullptr)
        return false;
    code = dialog->SelectedItem->Tag();
    name = dialog->SelectedItem->GetCaption();
    setDefault = checkBox->GetChecked();
    return true;
}
