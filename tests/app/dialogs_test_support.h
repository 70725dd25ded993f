#pragma once

#include "app/app_resources.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_skin.h"
#include "directory/lookup_lists.h"
#include "directory/org_history.h"
#include "directory/region_data.h"
#include "imaging/imaging_startup.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/ribbon/editor_item_units.h"
#include "tests/platform/forms/forms_app_test_support.h"
#include "utilctl/utilctl_startup.h"

#include <filesystem>
#include <functional>
#include <string>

// A headless application with every library the small dialogs stand on started, the program's
// resources registered and a small directory of two regions loaded into the data store's lists:
// region 78 with the city and two towns, region 47 with two towns, and their streets.
class AppDialogsTest : public FormsAppTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs action once the next modal window is on screen (from the modal loop's idle time);
    // the action gets that window.
    void WhenModal(std::function<void(TCustomForm*)> action);
    // The form on screen of a class, nullptr when none.
    static TCustomForm* ShownForm(const char* className);

    // Writes a screenshot of the whole headless screen under <build>/tests/app_screens/ and
    // answers its path.
    static std::string SaveScreen(const std::string& name);

    // The centre of a bar item's first link on its bar window, on the screen.
    static TPoint ItemCentre(TdxBarItem* item);
    static void ClickItem(TdxBarItem* item);

public:
    // Codes of the fixture.
    static constexpr Integer kCity = 24783;
    static constexpr Integer kPushkin = 78010;
    static constexpr Integer kKolpino = 78011;
    static constexpr Integer kVyborg = 47010;
    static constexpr Integer kLuga = 47011;
};
