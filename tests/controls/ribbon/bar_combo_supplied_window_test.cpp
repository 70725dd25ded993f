/*
 * Checks two hooks through which a program steers the drop-down of a combo: the window it supplies
 * and the keys it lets the drop-down have. The first test puts a date, a tree-view and a lookup
 * combo on one toolbar and takes them in turn through opening, closing and a refused opening, with
 * one popup window shared by all three. The second test asks the date and tree-view combos about
 * keys directly, without a toolbar or an open list. Handlers that capture a pass's locals by
 * reference answer from their current values.
 */
#include "controls/ribbon/bar_date_combo.h"
#include "controls/ribbon/bar_tree_view_combo.h"
#include "platform/user/edit_control.h"
#include "platform/user/list_box_control.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/ribbon/lookup_combo_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The date, tree-view and lookup combos drop down the program's own window when it supplies one,
// as every other combo does, and leave their own window hidden.
TEST_F(LookupCombos, KindsWithTheirOwnWindowDropTheSuppliedOneInstead)
{
    // Make creates the combo and OwnWindow finds its built-in drop-down, so one loop can treat the
    // three kinds alike.
    struct Kind
    {
        const char* Name;
        std::function<TCustomdxBarCombo*()> Make;
        std::function<TWinControl*(TCustomdxBarCombo*)> OwnWindow;
    };
    const Kind kinds[] = {
        {"date",
         [&] {
             auto* combo = NewItem<TdxBarDateCombo>("dcSupplied");
             combo->SetWidth(150);
             return static_cast<TCustomdxBarCombo*>(combo);
         },
         [](TCustomdxBarCombo* c) -> TWinControl* { return static_cast<TdxBarDateCombo*>(c)->GetNavigator(); }},
        {"tree",
         [&] {
             auto* combo = NewItem<TdxBarTreeViewCombo>("tcSupplied");
             combo->SetWidth(150);
             combo->GetItems()->Add(nullptr, "Москва"_cp);
             return static_cast<TCustomdxBarCombo*>(combo);
         },
         [](TCustomdxBarCombo* c) -> TWinControl* { return static_cast<TdxBarTreeViewCombo*>(c)->GetTreeView(); }},
        {"lookup", [&] { return static_cast<TCustomdxBarCombo*>(NewLookup("lcSupplied")); },
         [](TCustomdxBarCombo* c) -> TWinControl* { return static_cast<TdxBarLookupCombo*>(c)->GetGrid(); }},
    };
    // Created without WS_VISIBLE, so when the popup is seen on the screen later, the combo has
    // shown it.
    HWND popup = CreateWindowEx(0, "LISTBOX", "", WS_POPUP, 0, 0, 90, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    TCustomdxBarCombo* combos[3];
    for (int i = 0; i < 3; ++i)
        combos[i] = kinds[i].Make();
    Toolbar({combos[0], combos[1], combos[2]});
    for (int i = 0; i < 3; ++i) {
        const Kind& kind = kinds[i];
        SCOPED_TRACE(kind.Name);
        TCustomdxBarCombo* combo = combos[i];
        // The handler below holds this variable by reference, so setting it to null later changes
        // what the handler supplies without attaching a new one.
        HWND supplied = popup;
        int asked = 0, closeUps = 0;
        combo->OnGetDropDownWindow = TdxBarGetDropDownWindowEvent([&](TCustomdxBarCombo*, HWND& w) {
            ++asked;
            w = supplied;
        });
        combo->OnCloseUp = TNotifyEvent([&](TObject*) { ++closeUps; });
        auto* control = ControlOf<TCustomdxBarComboControl>(combo);
        ASSERT_NE(control, nullptr);

        control->SetDroppedDown(true);
        ASSERT_TRUE(combo->GetDroppedDown());
        // One opening asks the program once.
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(IsWindowVisible(popup));
        TWinControl* own = kind.OwnWindow(combo);
        // The handle is tested first because a built-in window that was never created counts as
        // hidden too.
        EXPECT_FALSE(own->HandleAllocated() && IsWindowVisible(own->Handle()));
        const TPoint anchor = control->DropDownAnchor();
        RECT wr{};
        GetWindowRect(popup, &wr);
        // GetWindowRect answers in screen coordinates, and the popup's top left corner must sit
        // exactly on the anchor the control reports.
        EXPECT_EQ(wr.Left, anchor.X);
        EXPECT_EQ(wr.Top, anchor.Y);

        control->SetDroppedDown(false);
        EXPECT_FALSE(combo->GetDroppedDown());
        EXPECT_FALSE(IsWindowVisible(popup));
        EXPECT_EQ(closeUps, 1);

        // A handler that gives no window keeps the combo closed: its own window does not stand in.
        supplied = nullptr;
        control->SetDroppedDown(true);
        EXPECT_FALSE(combo->GetDroppedDown());
        EXPECT_FALSE(own->HandleAllocated() && IsWindowVisible(own->Handle()));
        // The handler refers to locals of this pass, so it is detached before they go out of
        // scope.
        combo->OnGetDropDownWindow = nullptr;
    }
    // The combos merely show and hide the popup; the test made it and destroys it after the last
    // pass.
    DestroyWindow(popup);
}

// The date and tree-view combos give Enter to their drop-down too (Tab and Esc stay with the
// bar); the program's handler has the last word on their keys, as on the base's.
TEST_F(LookupCombos, TheDateAndTreeCombosAskTheProgramAboutTheirKeys)
{
    auto* date = NewItem<TdxBarDateCombo>("dcKeys");
    auto* tree = NewItem<TdxBarTreeViewCombo>("tcKeys");
    for (TCustomdxBarCombo* combo : std::initializer_list<TCustomdxBarCombo*>{date, tree}) {
        SCOPED_TRACE(combo->Name());
        EXPECT_TRUE(combo->CheckKeyForDropDownWindow(VK_RETURN, {}));
        EXPECT_FALSE(combo->CheckKeyForDropDownWindow(VK_TAB, {}));
        EXPECT_FALSE(combo->CheckKeyForDropDownWindow(VK_ESCAPE, {}));
        std::vector<Word> asked;
        // Attached after the first three questions, so those show the combo's own answers and do
        // not appear in the list of asked keys.
        combo->OnCheckKeyForDropDownWindow =
            TdxBarCheckKeyForDropDownWindowEvent([&](TCustomdxBarCombo* sender, Word key, TShiftState, bool& accept) {
                EXPECT_EQ(sender, combo);
                asked.push_back(key);
                // Turning the answer round shows that the handler is handed the combo's own
                // decision and that its change counts: Enter goes from true to false, Tab from
                // false to true.
                accept = !accept;
            });
        EXPECT_FALSE(combo->CheckKeyForDropDownWindow(VK_RETURN, {}));
        EXPECT_TRUE(combo->CheckKeyForDropDownWindow(VK_TAB, {}));
        EXPECT_EQ(asked, (std::vector<Word>{VK_RETURN, VK_TAB}));
        combo->OnCheckKeyForDropDownWindow = nullptr;
    }
}
} // namespace
