#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_owner_window.h"
#include "platform/forms/std_edit.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// An edit and a combo on a docked toolbar of the form, and a second form to switch to.
class EditActivationTest : public ToolbarTest
{
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        Find = static_cast<TdxBarEdit*>(Manager->CreateItem(ClassOf<TdxBarEdit>()));
        Find->SetName("Find");
        Find->SetWidth(100);
        City = static_cast<TdxBarCombo*>(Manager->CreateItem(ClassOf<TdxBarCombo>()));
        City->SetName("City");
        City->SetWidth(100);
        Tools = NewBar("Tools");
        Tools->GetItemLinks()->AddItem(NewButton("New"));
        Tools->GetItemLinks()->AddItem(Find);
        Tools->GetItemLinks()->AddItem(City);
        Tools->SetDockingStyle(dsTop);
        Tools->SetVisible(true);
        Other = std::make_unique<TBarsTestForm>(nullptr);
        Other->SetBounds(640, 50, 200, 120);
        OtherEdit = new TEdit(Other.get());
        OtherEdit->SetParent(Other.get());
        Other->Show();
        test_driver::PumpUntilIdle();
        Form->SetFocus();
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        Other.reset();
        ToolbarTest::TearDown();
    }
    TdxBarWinControl* ControlOf(TdxBarItem* item)
    {
        return dynamic_cast<TdxBarWinControl*>(item->GetLink(0)->GetControl());
    }
    void StartEditing(TdxBarItem* item)
    {
        TdxBarWinControl* control = ControlOf(item);
        const TRect box = control->GetParts()[kEditPartBox];
        test_driver::Click(WindowOf(Tools)->ClientToScreen({(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2}));
        ASSERT_TRUE(control->GetFocused());
        ASSERT_EQ(GetFocus(), control->GetEditHandle());
    }
    static LONG_PTR ProcedureOf(HWND wnd) { return GetWindowLongPtr(wnd, GWL_WNDPROC); }

    TdxBar* Tools = nullptr;
    TdxBarEdit* Find = nullptr;
    TdxBarCombo* City = nullptr;
    std::unique_ptr<TBarsTestForm> Other;
    TEdit* OtherEdit = nullptr;
};

// While the toolbar moves, its editors end editing and hold no hooked editor window; when the move
// ends they are hooked again in the window the bar ended in, and editing works there.
TEST_F(EditActivationTest, AMovingToolbarLetsGoOfItsEditorsAndTakesThemBackWhereItEnds)
{
    HWND plain = CreateWindowEx(0, "EDIT", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const LONG_PTR plainProcedure = ProcedureOf(plain);
    DestroyWindow(plain);
    // Whether the item's control has an editor window that its own procedure no longer serves.
    auto hooked = [&](TdxBarItem* item) {
        HWND editor = ControlOf(item) != nullptr ? ControlOf(item)->GetEditHandle() : nullptr;
        return editor != nullptr && ProcedureOf(editor) != plainProcedure;
    };
    ASSERT_TRUE(hooked(Find));
    StartEditing(Find);
    TdxBarControl* window = WindowOf(Tools);

    window->SetMoving(true);
    EXPECT_FALSE(ControlOf(Find)->GetFocused()) << "editing ends with the move";
    EXPECT_FALSE(hooked(Find));
    EXPECT_FALSE(hooked(City));
    window->Redock(dsNone, nullptr);
    EXPECT_FALSE(hooked(Find)) << "nor is one hooked while the bar changes windows";
    window->SetMoving(false);
    test_driver::PumpUntilIdle();

    for (TdxBarItem* item : {static_cast<TdxBarItem*>(Find), static_cast<TdxBarItem*>(City)}) {
        ASSERT_TRUE(hooked(item));
        EXPECT_EQ(GetParent(ControlOf(item)->GetEditHandle()), window->Handle()) << "in the floating window";
    }
    StartEditing(Find);
    test_driver::TypeText("Omsk");
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(Find->GetText(), "Omsk");
}

// Another form taking the activation while an edit of the toolbar is being typed into: editing
// ends, and the focus stays with the other form instead of going back to the bars' form (which
// would take the activation back).
TEST_F(EditActivationTest, AnotherFormTakingTheActivationKeepsTheFocus)
{
    StartEditing(Find);
    Other->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(ControlOf(Find)->GetFocused());
    EXPECT_EQ(GetActiveWindow(), Other->Handle());
    EXPECT_TRUE(GetFocus() == Other->Handle() || IsChild(Other->Handle(), GetFocus()));
}

// The window a combo drops down (here one the program supplies) taking the activation is the
// combo's own: the bars stay active and the combo open. Any other window closes them.
TEST_F(EditActivationTest, TheComboDropDownTakingTheActivationKeepsTheBarsActive)
{
    HWND popup = CreateWindowEx(0, "LISTBOX", "", WS_POPUP, 0, 0, 90, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    City->OnGetDropDownWindow = TdxBarGetDropDownWindowEvent([&](TCustomdxBarCombo*, HWND& w) { w = popup; });
    StartEditing(City);
    test_driver::PressKey(VK_F4);
    ASSERT_TRUE(City->GetDroppedDown());
    TdxBarWinControl* control = ControlOf(City);
    EXPECT_TRUE(control->HasWindow(popup));
    EXPECT_TRUE(control->HasWindow(control->GetEditHandle()));
    EXPECT_FALSE(control->HasWindow(Other->Handle()));

    SendMessage(Form->Handle(), WM_ACTIVATE, WA_INACTIVE, LPARAM(popup));
    EXPECT_TRUE(Manager->Active);
    EXPECT_TRUE(City->GetDroppedDown());
    EXPECT_NE(GetActiveBarControl(), nullptr);

    SendMessage(Form->Handle(), WM_ACTIVATE, WA_INACTIVE, LPARAM(Other->Handle()));
    EXPECT_FALSE(Manager->Active);
    EXPECT_FALSE(City->GetDroppedDown());
    EXPECT_EQ(GetActiveBarControl(), nullptr);
    City->OnGetDropDownWindow = nullptr;
    DestroyWindow(popup);
}

// Whether an editing bar may be closed for a manager: only for its own, or, from an MDI child,
// for the MDI main form's manager while the control is not active.
TEST_F(EditActivationTest, OnlyItsOwnManagerOrTheMDIMainFormsMayCloseAnEditor)
{
    auto* otherManager = new TdxBarManager(Other.get());
    struct Case
    {
        const char* Name;
        TFormStyle OwnStyle, OtherStyle;
        bool Editing;
        bool ByOwnManager, ByOtherManager;
    } cases[] = {
        {"plain forms", fsNormal, fsNormal, false, true, false},
        {"on an MDI child, for the main form", fsMDIChild, fsMDIForm, false, true, true},
        {"on an MDI child, editing", fsMDIChild, fsMDIForm, true, true, false},
        {"on a plain form, for an MDI main form", fsNormal, fsMDIForm, false, true, false},
        {"on an MDI main form, for a child", fsMDIForm, fsMDIChild, false, true, false},
    };
    TdxBarWinControl* control = ControlOf(Find);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->SetFormStyle(c.OwnStyle);
        Other->SetFormStyle(c.OtherStyle);
        if (c.Editing)
            StartEditing(Find);
        EXPECT_EQ(control->CanBeDestroyed(Manager), c.ByOwnManager);
        EXPECT_EQ(control->CanBeDestroyed(otherManager), c.ByOtherManager);
        // Out of editing, then out of the bar's keyboard mode.
        test_driver::PressKey(VK_ESCAPE);
        test_driver::PressKey(VK_ESCAPE);
        test_driver::PumpUntilIdle();
    }
    Form->SetFormStyle(fsNormal);
    Other->SetFormStyle(fsNormal);
    delete otherManager;
}

}  // namespace
