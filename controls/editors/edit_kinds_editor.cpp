// The unit routines that read an editor control's state.
#include "controls/editors/edit_kinds.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_button_view_info.h"
#include "controls/editors/edit_view_info.h"

// An in-place editor answers from its style. Any other is judged by how its first button is drawn,
// so one without view info or buttons counts as standard.
TcxLookAndFeelKind GetEditLookAndFeelKind(TcxCustomEdit* edit)
{
    if (edit->IsInplace())
        return edit->GetStyle()->GetLookAndFeel()->GetKind();
    TcxCustomEditViewInfo* viewInfo = edit->GetEditViewInfo();
    if (viewInfo == nullptr || viewInfo->ButtonCount() == 0)
        return lfStandard;
    // Several button styles share the flat look; a style not named here counts as standard.
    switch (viewInfo->Button(0).Data.Style) {
    case btsFlat:
    case btsSimple:
    case btsHotFlat:
        return lfFlat;
    case btsUltraFlat:
        return lfUltraFlat;
    case btsOffice11:
        return lfOffice11;
    default:
        return lfStandard;
    }
}
