#include "controls/bars/bar_customize_list_painters.h"
#include "controls/bars/bar_manager.h"
#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_style.h"
#include "controls/editors/edit_view_data.h"
#include "controls/editors/edit_view_info.h"
#include "controls/foundation/canvas.h"
#include "controls/ribbon/bar_edit_item.h"
#include "platform/forms/graphics_objects.h"

#include <memory>

// The customize dialog's sample of an editor item: an empty editor of the item's kind, with the
// kind's default settings, drawn in the editor box of the command's row.
bool TcxCustomBarEditItem::DrawCustomizingContent(TCanvas* canvas, const TRect& rect, bool selected)
{
    TcxCustomEditProperties* active = GetActiveProperties();
    if (active == nullptr || canvas == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    TdxBarManager* manager = GetBarManager();
    const TdxBarCustomizingFormPainter& formPainter = GetCustomizingFormPainter(manager);
    // Every temporary object is owned here, so they go also when drawing fails.
    std::unique_ptr<TcxCustomEditProperties> sample = active->CreateSampleProperties();
    TcxCustomEditStyle* style =
        PrepareBarEditStyle(sample.get(), manager != nullptr ? manager->GetPaintStyle() : bmsStandard,
                            canvas->GetFont(), selected, canvas->GetFont()->GetColor(), clWindow);
    if (HasBarStyleDropDown())
        style->SetButtonTransparency(ebtHideInactive);
    std::unique_ptr<TcxCustomEditViewData> viewData = sample->CreateViewData(style, true, true);
    TcxCustomEditProperties* sampleProperties = sample.get();
    viewData->OnGetDefaultButtonWidth = TcxEditGetDefaultButtonWidthEvent(
        [sampleProperties, &formPainter](TcxCustomEditViewData*, int index, int& width) {
            TcxEditButtons* buttons = sampleProperties->GetButtons();
            if (buttons->Count() == 1 && index == 0 && buttons->GetItem(0)->GetKind() == bkDown)
                width = formPainter.GetDropDownButtonWidth();
        });
    std::unique_ptr<TcxCustomEditViewInfo> viewInfo(
        static_cast<TcxCustomEditViewInfo*>(CreateObject(sample->GetViewInfoClass())));
    viewInfo->SetOnDrawBackground(
        TcxEditDrawBackgroundEvent([](TcxCustomEditViewInfo* info, TcxCanvas* target, bool& handled) {
            if (target != nullptr)  // nil only asks whether the hook draws
                target->FillRectColor(info->Bounds, clWindow);
            handled = true;
        }));
    TcxCanvas target(canvas);
    viewData->EditValueToDrawValue(&target, Null(), viewInfo.get());
    viewData->Calculate(&target, rect, {-1, -1}, 0, {}, viewInfo.get(), false);
    viewInfo->PaintOn(&target);
    return true;
}
