#include "controls/editors/specialised/specialised_editors_unit.h"

#include "controls/editors/specialised/check_box.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "controls/editors/specialised/currency_edit.h"
#include "controls/editors/specialised/repository_items.h"
#include "controls/editors/specialised/rich_edit.h"
#include "controls/editors/specialised/spin_edit.h"

void InitializeSpecialisedEditors()
{
    InitializeCheckBoxUnit();
    InitializeRichEditUnit();
    InitializeColorComboBoxUnit();
    InitializeSpinEditUnit();
    InitializeCurrencyEditUnit();
    InitializeRepositoryItemsUnit();
}

void FinalizeSpecialisedEditors()
{
    FinalizeCurrencyEditUnit();
    FinalizeSpinEditUnit();
    FinalizeColorComboBoxUnit();
    FinalizeRichEditUnit();
    FinalizeCheckBoxUnit();
}
