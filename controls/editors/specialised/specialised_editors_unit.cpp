/*
 * Brings the units of the specialised editor kinds up and down as one group, guarded by a shared
 * start count. The first start runs the whole list and further starts only add to the count; the
 * last stop runs the finalisers. The editors unit frames the group: it is up before the first kind
 * registers and goes down after the last kind has left.
 */
#include "controls/editors/specialised/specialised_editors_unit.h"

#include "controls/editors/specialised/blob_edit.h"
#include "controls/editors/specialised/calc_edit.h"
#include "controls/editors/specialised/check_box.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "controls/editors/specialised/currency_edit.h"
#include "controls/editors/specialised/date_edit.h"
#include "controls/editors/specialised/hyper_link_edit.h"
#include "controls/editors/specialised/image_edit.h"
#include "controls/editors/specialised/mru_edit.h"
#include "controls/editors/specialised/progress_bar.h"
#include "controls/editors/specialised/radio_group.h"
#include "controls/editors/specialised/repository_items.h"
#include "controls/editors/specialised/rich_edit.h"
#include "controls/editors/specialised/spin_edit.h"
#include "controls/editors/specialised/time_edit.h"
#include "controls/editors/editors_unit.h"
#include "platform/rtl/unit_start_count.h"

namespace
{
// Holds the editors unit: the kinds are listed in its registry, and their properties in its list.
UnitStartCount gSpecialisedEditorsStarts;
} // namespace

void InitializeSpecialisedEditors()
{
    if (!gSpecialisedEditorsStarts.FirstStart())
        return;
    // Comes first, since the kinds below enter themselves in registries the editors unit holds.
    InitializeEditorsUnit();
    InitializeCheckBoxUnit();
    InitializeRichEditUnit();
    InitializeColorComboBoxUnit();
    InitializeSpinEditUnit();
    InitializeTimeEditUnit();
    InitializeDateEditUnit();
    InitializeCurrencyEditUnit();
    InitializeHyperLinkEditUnit();
    InitializeProgressBarUnit();
    InitializeMRUEditUnit();
    InitializeCalcEditUnit();
    InitializeRadioGroupUnit();
    InitializeImageEditUnit();
    InitializeBlobEditUnit();
    InitializeRepositoryItemsUnit();
}

void FinalizeSpecialisedEditors()
{
    // Each start needs its own stop: after two starts, the first stop returns here and the kinds
    // stay registered.
    if (!gSpecialisedEditorsStarts.LastStop())
        return;
    FinalizeBlobEditUnit();
    FinalizeImageEditUnit();
    FinalizeRadioGroupUnit();
    FinalizeCalcEditUnit();
    FinalizeMRUEditUnit();
    FinalizeProgressBarUnit();
    FinalizeHyperLinkEditUnit();
    FinalizeCurrencyEditUnit();
    FinalizeDateEditUnit();
    FinalizeTimeEditUnit();
    FinalizeSpinEditUnit();
    FinalizeColorComboBoxUnit();
    FinalizeRichEditUnit();
    FinalizeCheckBoxUnit();
    // Last, because the finalisers above still take their entries out of its registries.
    FinalizeEditorsUnit();
}
