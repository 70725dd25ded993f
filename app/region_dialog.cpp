#include "app/region_dialog.h"

#include "app/readable_text.h"
#include "app/window_pictures.h"

#include "controls/editors/specialised/check_box.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_items.h"
#include "controls/navbar/navbar_styles.h"
#include "controls/ribbon/ribbon.h"
#include "platform/forms/application.h"
#include "platform/forms/std_image.h"

#include <algorithm>
#include <memory>
#include <vector>

void TfmFISelectDlg::nbiClick(TObject* sender)
{
    SelectedItem = dynamic_cast<TdxNavBarItem*>(sender);
    SetModalResult(mrOk);
}

namespace
{

// The regions in the order they are shown: the groups top down, each open group's items.
std::vector<TdxNavBarItem*> ShownItems(TdxNavBar* bar)
{
    std::vector<TdxNavBarItem*> items;
    for (Integer g = 0; g < bar->GetGroups()->Count(); ++g) {
        TdxNavBarGroup* group = bar->GetGroups()->Items(g);
        if (!group->GetVisible() || !group->GetExpanded())
            continue;
        for (Integer i = 0; i < group->LinkCount(); ++i)
            if (TdxNavBarItem* item = group->Links(i)->GetItem(); item != nullptr && item->GetVisible())
                items.push_back(item);
    }
    return items;
}

}  // namespace

// The regions are links, which take no focus: without these keys a user at the keyboard could
// only close the dialog. The arrows mark a region (the first press the first or last one), drawn
// as the mouse's hovering draws it, and Return picks the marked one as a click does.
void TfmFISelectDlg::FormKeyDown(TObject*, Word& key, TShiftState shift)
{
    if (key == VK_ESCAPE) {
        key = 0;
        SetModalResult(mrCancel);
        return;
    }
    if (!shift.Contains(ssAlt) && !shift.Contains(ssCtrl) && TakeRegionKey(key))
        key = 0;
}

// The check box does not want the arrows: they come as dialog keys, which would move the focus
// away from it and never mark a region. They mark one as they do from anywhere else.
void TfmFISelectDlg::CMDialogKey(TCMDialogKey& message)
{
    const bool plain = (GetKeyState(VK_MENU) & 0x8000) == 0 && (GetKeyState(VK_CONTROL) & 0x8000) == 0;
    if (plain && TakeRegionKey(message.CharCode)) {
        message.Result = 1;
        return;
    }
    TdxRibbonForm::CMDialogKey(message);
}

bool TfmFISelectDlg::TakeRegionKey(Word key)
{
    auto* bar = dynamic_cast<TdxNavBar*>(FindComponent("NavBar"));
    if (bar == nullptr)
        return false;
    const std::vector<TdxNavBarItem*> items = ShownItems(bar);
    const auto at = std::find(items.begin(), items.end(), MarkedItem);
    if ((key == VK_UP || key == VK_DOWN) && !items.empty()) {
        const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(items.size()) - 1;
        std::ptrdiff_t next = key == VK_DOWN ? 0 : last;
        if (at != items.end())
            next = std::clamp<std::ptrdiff_t>(at - items.begin() + (key == VK_DOWN ? 1 : -1), 0, last);
        if (MarkStyle == nullptr) {
            MarkStyle = bar->GetStyles()->Add();
            MarkStyle->GetStyle()->SetFont(bar->GetDefaultStyles()->Items(dsItemHotTracked)->GetFont());
        }
        if (at != items.end())
            (*at)->SetStyle(nullptr);
        MarkedItem = items[static_cast<std::size_t>(next)];
        MarkedItem->SetStyle(MarkStyle);
        return true;
    }
    if (key == VK_RETURN && at != items.end()) {
        nbiClick(MarkedItem);
        return true;
    }
    return false;
}

template <>
void ClassDescription<TfmFISelectDlg>::Describe(TClassTables& t)
{
    t.Method("nbiClick", &TfmFISelectDlg::nbiClick);
    t.Method("FormKeyDown", &TfmFISelectDlg::FormKeyDown);
    t.Message(CM_DIALOGKEY, &TfmFISelectDlg::CMDialogKey);
}
IMPLEMENT_CLASS(TfmFISelectDlg)

bool SelectRegion(Integer& code, AnsiString& name, const AnsiString& colorSchemeName, bool& setDefault)
{
    std::unique_ptr<TfmFISelectDlg> dialog(CreateForm<TfmFISelectDlg>(Application()));
    auto* ribbon = dynamic_cast<TdxRibbon*>(dialog->FindComponent("Ribbon"));
    auto* checkBox = dynamic_cast<TcxCheckBox*>(dialog->FindComponent("cbSetDefaultDB"));
    Verify(ribbon != nullptr && checkBox != nullptr);
    // The arrows and Return reach the region links whichever control has the focus.
    dialog->SetKeyPreview(true);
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
