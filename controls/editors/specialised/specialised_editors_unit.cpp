#include "controls/editors/specialised/specialised_editors_unit.h"

#include "controls/editors/specialised/check_box.h"
#include "controls/editors/specialised/repository_items.h"

void InitializeSpecialisedEditors()
{
    InitializeCheckBoxUnit();
    InitializeRepositoryItemsUnit();
}

void FinalizeSpecialisedEditors()
{
    FinalizeCheckBoxUnit();
}
