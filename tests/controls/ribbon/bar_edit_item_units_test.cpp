// The editor-hosting item starts with the extra items and holds the editor units it needs, so
// whatever order their users start and stop them in, the last stop shuts everything down once.
#include "tests/controls/bars/bars_test_support.h"

#include "controls/bars/bar_item_registry.h"
#include "controls/editors/button_edit.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "platform/forms/screen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
struct UnitOrderCase {
    const char* Name;
    // Steps apart by spaces: a unit's letter with + (start) or - (stop), or ? to check that the
    // item and its editors run. E editors, T text edit, B button edit, S specialised editors,
    // X extra items.
    const char* Steps;
};

void EditItemUnitsStep(char unit, bool start)
{
    switch (unit) {
    case 'E': start ? InitializeEditorsUnit() : FinalizeEditorsUnit(); break;
    case 'T': start ? InitializeTextEditUnit() : FinalizeTextEditUnit(); break;
    case 'B': start ? InitializeButtonEditUnit() : FinalizeButtonEditUnit(); break;
    case 'S': start ? InitializeSpecialisedEditors() : FinalizeSpecialisedEditors(); break;
    case 'X': start ? InitializeExtraBarItemsUnit() : FinalizeExtraBarItemsUnit(); break;
    default: FAIL() << "unknown unit " << unit;
    }
}

bool EditItemRegistered()
{
    return GetBarItemList()->ControlClassOf(ClassOf<TcxBarEditItem>()) != nullptr;
}

bool WheelCursorSet()
{
    return Screen()->GetCursors(crcxEditMouseWheel) != Screen()->DefaultCursor();
}

class EditItemUnitOrders : public BarsTest, public ::testing::WithParamInterface<UnitOrderCase>
{
};

TEST_P(EditItemUnitOrders, LastStopShutsEverythingDownOnce)
{
    std::istringstream steps(GetParam().Steps);
    for (std::string step; steps >> step;) {
        SCOPED_TRACE("step " + step);
        if (step == "?") {
            ASSERT_TRUE(EditItemRegistered());
            EXPECT_TRUE(WheelCursorSet());
            EXPECT_NE(GetEditorKindRegistry().FindByClassName("TcxTextEditProperties"), nullptr);
            // The item's default settings hold editor properties, which the editors unit lists:
            // freed after that list, they would reach into freed memory.
            EXPECT_NE(BarEditItemDefaultRepositoryItem(), nullptr);
            continue;
        }
        ASSERT_EQ(step.size(), 2u);
        EditItemUnitsStep(step[0], step[1] == '+');
    }
    EXPECT_FALSE(EditItemRegistered());
    EXPECT_FALSE(WheelCursorSet());
}

const UnitOrderCase kEditItemUnitOrders[] = {
    {"ProgramOrder", "E+ T+ B+ S+ X+ ? X- S- B- T- E-"},
    {"EditorsStoppedBeforeExtraItems", "X+ E+ T+ B+ S+ ? S- B- T- E- ? X-"},
    {"EditorsStartedFirstStoppedFirst", "E+ T+ B+ S+ X+ ? E- T- B- S- ? X-"},
    {"ExtraItemsAlone", "X+ ? X-"},
    {"ExtraItemsTwiceAroundEditors", "X+ E+ X+ ? X- E- ? X-"},
    {"StopsWithoutStarts", "E- X- S- X+ ? X- X-"},
};

INSTANTIATE_TEST_SUITE_P(Orders, EditItemUnitOrders, ::testing::ValuesIn(kEditItemUnitOrders),
                         [](const auto& info) { return std::string(info.param.Name); });
} // namespace
