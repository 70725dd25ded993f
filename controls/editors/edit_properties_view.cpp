// The operations of the properties that make the editor's view classes.
#include "controls/editors/edit_properties.h"

#include "controls/editors/edit_view_data.h"
#include "controls/editors/edit_view_info.h"

// CreateViewData builds whatever class this answers and holds it as a TcxCustomEditViewData, so
// another answer must derive from that class.
TClass TcxCustomEditProperties::GetViewDataClass() const
{
    return ClassOf<TcxCustomEditViewData>();
}

TClass TcxCustomEditProperties::GetViewInfoClass() const
{
    return ClassOf<TcxCustomEditViewInfo>();
}

std::unique_ptr<TcxCustomEditViewData> TcxCustomEditProperties::CreateViewData(TcxCustomEditStyle* style,
                                                                               bool isInplace, bool isPreview)
{
    std::unique_ptr<TcxCustomEditViewData> viewData =
        TcxCustomEditViewData::CreateOf(GetViewDataClass(), this, style, isInplace);
    // Set once the object exists, so its constructor cannot depend on the preview state.
    viewData->IsPreview = isPreview;
    return viewData;
}

void TcxCustomEditProperties::GetEditSize(TcxCanvas* canvas, const Variant& editValue,
                                          const TcxEditSizeProperties& sizeProperties, TSize& size, bool isInplace)
{
    // Measuring uses the style of a standalone editor with nothing assigned.
    TcxEditStyle style(nullptr, cxsiNormal);
    // The view data receives a pointer to the local style. Being declared after the style, it is
    // destroyed before it; keep this order.
    const std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData(&style, isInplace);
    size = viewData->GetEditSize(canvas, editValue, nullptr, sizeProperties);
}
