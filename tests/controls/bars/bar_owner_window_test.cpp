#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_owner_window.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_shadow.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "platform/forms/application.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/help.h"
#include "platform/user/monitors.h"
#include "platform/user/system_metrics.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace
{
// A button whose control, while Holds is set, will not let its bar window go.
class THoldingButton : public TdxBarButton
{
    DECLARE_CLASS(THoldingButton, TdxBarButton)
public:
    explicit THoldingButton(TComponent* owner) : TdxBarButton(owner) {}
};

class THoldingButtonControl : public TdxBarButtonControl
{
    DECLARE_CLASS(THoldingButtonControl, TdxBarButtonControl)
public:
    explicit THoldingButtonControl(TdxBarItemLink* link) : TdxBarButtonControl(link) {}
    bool CanBeDestroyed(TdxBarManager* manager) override { return !Holds && TdxBarButtonControl::CanBeDestroyed(manager); }
    static inline bool Holds = false;
};
IMPLEMENT_CLASS(THoldingButton)
IMPLEMENT_CLASS(THoldingButtonControl)

// A form with a popup menu and a floating toolbar, and the messages a window
// manager sends when the user switches applications, opens a dialog or moves the taskbar.
class OwnerWindowTest : public ToolbarTest
{
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        Menu = new TdxBarPopupMenu(Form);
        Menu->GetItemLinks()->AddItem(NewButton("Open"));
        Floating = NewToolbar("Tools", {"Cut", "Copy"});
        Floating->SetVisible(false);
        Floating->SetFloatLeft(300);
        Floating->SetFloatTop(300);
        Floating->SetDockingStyle(dsNone);
        Floating->SetVisible(true);
        test_driver::PumpUntilIdle();
        ResetWinHelpLog();
    }
    void TearDown() override
    {
        ResetWorkArea();
        ToolbarTest::TearDown();
    }
    HWND FloatingWindow() { return WindowOf(Floating)->Handle(); }
    bool FloatingShown() { return IsWindowVisible(FloatingWindow()) != FALSE; }
    static bool IsTopmost(HWND wnd) { return (GetWindowLong(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
    static TRect BoundsOf(HWND wnd)
    {
        TRect r;
        GetWindowRect(wnd, &r);
        return r;
    }
    // Opens the popup menu and returns at once, the menu left open.
    void OpenMenu()
    {
        Menu->WaitForCloseUp = false;
        Menu->Popup(200, 200);
        Menu->WaitForCloseUp = true;
    }
    void Send(UINT message, WPARAM wParam, LPARAM lParam) { SendMessage(Form->Handle(), message, wParam, lParam); }
    // Another application takes the activation: the form is deactivated for nothing of ours.
    void SwitchAway()
    {
        Send(WM_ACTIVATE, WA_INACTIVE, 0);
        Send(WM_ACTIVATEAPP, 0, 0);
    }
    void SwitchBack()
    {
        Send(WM_ACTIVATEAPP, 1, 0);
        Send(WM_ACTIVATE, WA_ACTIVE, 0);
    }
    TdxBar* Floating = nullptr;
    TdxBarPopupMenu* Menu = nullptr;
};

TEST_F(OwnerWindowTest, SwitchingApplicationsHidesOrKeepsFloatingBarsAndAlwaysClosesMenus)
{
    for (const bool hide : {true, false}) {
        Manager->FHideFloatingBarsWhenInactive = hide;
        SwitchBack();
        ASSERT_TRUE(FloatingShown());
        OpenMenu();
        ASSERT_NE(GetActiveBarControl(), nullptr) << hide;
        SwitchAway();
        EXPECT_EQ(GetActiveBarControl(), nullptr) << hide;
        EXPECT_EQ(Menu->GetBarControl(), nullptr) << hide;
        EXPECT_FALSE(Manager->Active);
        EXPECT_EQ(FloatingShown(), !hide) << hide;
        // The bar stays visible: only its window went.
        EXPECT_TRUE(Floating->GetVisible());
        SwitchBack();
        EXPECT_TRUE(Manager->Active);
        EXPECT_TRUE(FloatingShown()) << hide;
    }
}

// A floating toolbar hides with its form only when the control selected in it lets go.
TEST_F(OwnerWindowTest, AFloatingToolbarWhoseSelectedControlHoldsOnStaysUpWhenTheApplicationIsLeft)
{
    RegisterBarItemClass(ClassOf<THoldingButton>(), ClassOf<THoldingButtonControl>(), false);
    struct Unregister
    {
        ~Unregister()
        {
            THoldingButtonControl::Holds = false;
            UnregisterBarItemClass(ClassOf<THoldingButton>());
        }
    } unregister;
    Manager->FHideFloatingBarsWhenInactive = true;
    TdxBarItem* holding = NewItem<THoldingButton>("Holding", "Holding");
    Floating->GetItemLinks()->AddItem(holding);
    test_driver::PumpUntilIdle();
    TdxBarControl* window = WindowOf(Floating);
    TdxBarItemControl* control = holding->GetLink(0)->GetControl();
    ASSERT_NE(dynamic_cast<THoldingButtonControl*>(control), nullptr);
    for (const bool holds : {true, false}) {
        THoldingButtonControl::Holds = holds;
        window->SetSelectedControl(control);
        SwitchAway();
        EXPECT_EQ(FloatingShown(), holds) << holds;
        SwitchBack();
        EXPECT_TRUE(FloatingShown()) << holds;
    }
}

TEST_F(OwnerWindowTest, AModalDialogKeepsTheBarsActiveAcrossAnApplicationSwitch)
{
    SwitchBack();
    // As a modal dialog does: the form is disabled before the dialog shows.
    EnableWindow(Form->Handle(), FALSE);
    auto* dialog = new TForm(nullptr);
    dialog->SetBounds(150, 150, 200, 100);
    dialog->Show();
    Send(WM_ACTIVATE, WA_INACTIVE, LPARAM(dialog->Handle()));
    EXPECT_TRUE(Manager->Active);
    EXPECT_TRUE(FloatingShown());

    // The application loses and regains activation while the dialog is up.
    Send(WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(Manager->Active);
    EXPECT_TRUE(Manager->ReactivateOnAppActivation);
    Send(WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(Manager->Active);
    EXPECT_FALSE(Manager->ReactivateOnAppActivation);
    EXPECT_TRUE(FloatingShown());

    EnableWindow(Form->Handle(), TRUE);
    delete dialog;
    Send(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(Manager->Active);
}

TEST_F(OwnerWindowTest, ActivatingAFloatingToolbarOfTheFormKeepsTheBarsActive)
{
    SwitchBack();
    Send(WM_ACTIVATE, WA_INACTIVE, LPARAM(FloatingWindow()));
    EXPECT_TRUE(Manager->Active);
    EXPECT_TRUE(FloatingShown());
}

TEST_F(OwnerWindowTest, MinimisingHidesFloatingBarsAndRestoringShowsThem)
{
    struct Case
    {
        WPARAM Command;
        bool Shown;
    };
    for (const Case c : {Case{SC_MINIMIZE, false}, Case{SC_RESTORE, true}, Case{SC_CLOSE, false}, Case{SC_MAXIMIZE, true}}) {
        Send(WM_SYSCOMMAND, c.Command, 0);
        EXPECT_EQ(FloatingShown(), c.Shown) << c.Command;
    }
}

TEST_F(OwnerWindowTest, AChangedWorkAreaBringsAFloatingBarBackInside)
{
    SetWindowPos(FloatingWindow(), nullptr, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT before;
    GetWindowRect(FloatingWindow(), &before);
    ASSERT_EQ(before.Top, 300);
    const int height = before.Bottom - before.Top;
    const int width = before.Right - before.Left;
    // A taskbar along the bottom that covers the lower part of the bar, and a narrower screen part.
    const TRect area{0, 0, 300 + width / 2, 300 + height / 2};
    ASSERT_TRUE(SetWorkAreaRect(area));
    Send(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    RECT after;
    GetWindowRect(FloatingWindow(), &after);
    EXPECT_EQ(after.Bottom, area.Bottom);
    EXPECT_EQ(after.Right, area.Right);
    EXPECT_EQ(after.Bottom - after.Top, height);
    EXPECT_EQ(after.Right - after.Left, width);

    // A bar without a window moves its float position, inside a modification lock.
    TdxBar* hidden = NewBar("Hidden");
    hidden->SetFloatLeft(-50);
    hidden->SetFloatTop(-20);
    hidden->SetFloatClientWidth(80);
    hidden->SetFloatClientHeight(30);
    KeepFloatingBarsOnWorkArea(Manager);
    EXPECT_EQ(hidden->GetFloatLeft(), 0);
    EXPECT_EQ(hidden->GetFloatTop(), 0);
    // Past the far edges it counts the frame its window will have round the float client size.
    const int frameWidth = width - WindowOf(Floating)->GetClientWidth();
    const int frameHeight = height - WindowOf(Floating)->GetClientHeight();
    ASSERT_GT(frameHeight, frameWidth) << "the caption is part of the frame";
    hidden->SetFloatLeft(area.Right - 40);
    hidden->SetFloatTop(area.Bottom - 20);
    KeepFloatingBarsOnWorkArea(Manager);
    EXPECT_EQ(hidden->GetFloatLeft() + 80 + frameWidth, area.Right);
    EXPECT_EQ(hidden->GetFloatTop() + 30 + frameHeight, area.Bottom);
}

TEST_F(OwnerWindowTest, F1OverACommandAsksForItsHelpContext)
{
    TdxBarItem* cut = Floating->GetItemLinks()->GetShownLink(0)->GetItem();
    TdxBarItem* copy = Floating->GetItemLinks()->GetShownLink(1)->GetItem();
    cut->SetHelpContext(77);
    struct Case
    {
        int Link;
        std::uintptr_t Context;
        UINT Command;
    };
    const Case cases[] = {{0, 77, HELP_CONTEXT}, {1, 0, 0}};
    for (const Case& c : cases) {
        ResetWinHelpLog();
        Application()->HelpFile = "directory.hlp";
        const TRect r = Floating->GetItemLinks()->GetShownLink(c.Link)->GetControl()->GetItemRect();
        HELPINFO info;
        info.iContextType = 1;
        info.hItemHandle = FloatingWindow();
        info.MousePos = test_driver::ScreenPointOf(FloatingWindow(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        Send(WM_HELP, 0, LPARAM(&info));
        EXPECT_EQ(LastHelpContext(), c.Context) << c.Link;
        if (c.Context != 0) {
            ASSERT_FALSE(WinHelpRequests().empty());
            EXPECT_EQ(WinHelpRequests().back().Command, c.Command);
        }
    }
    (void)copy;
    Application()->HelpFile.clear();
}

TEST_F(OwnerWindowTest, F1InAMenuAsksForTheSelectedCommandsHelpOrNothingAndClosesTheMenu)
{
    Application()->HelpFile = "directory.hlp";
    TdxBarItem* open = Menu->GetItemLinks()->GetLink(0)->GetItem();
    for (const Integer context : {Integer(0), Integer(31)}) {
        ResetWinHelpLog();
        open->SetHelpContext(context);
        OpenMenu();
        TCustomdxBarControl* menu = Menu->GetBarControl();
        ASSERT_NE(menu, nullptr);
        menu->SetSelectedControl(Menu->GetItemLinks()->GetLink(0)->GetControl());
        HELPINFO info;
        info.iContextType = 1;
        info.hItemHandle = menu->Handle();
        Send(WM_HELP, 0, LPARAM(&info));
        EXPECT_EQ(LastHelpContext(), std::uintptr_t(context));
        EXPECT_EQ(WinHelpRequests().empty(), context == 0);
        EXPECT_EQ(Menu->GetBarControl(), nullptr) << context;
    }
    Application()->HelpFile.clear();
}

TEST_F(OwnerWindowTest, ASystemColourChangeRecomputesTheBarColours)
{
    const TColor before = Manager->GetFlatBrushColor(1);
    const int index = COLOR_BTNFACE;
    const COLORREF face = RGB(200, 120, 60);
    ASSERT_TRUE(SetSysColors(1, &index, &face));  // the windows hear WM_SYSCOLORCHANGE
    test_driver::PumpUntilIdle();
    EXPECT_NE(Manager->GetFlatBrushColor(1), before);
    ResetSysColors();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Manager->GetFlatBrushColor(1), before);
}

TEST_F(OwnerWindowTest, DestroyingTheFormSavesTheLayoutWhereItIsStored)
{
    std::vector<bool> saved;
    BarOwnerWindowHandlers().SaveLayout = [&](TdxBarManager*, bool toRegistry) { saved.push_back(toRegistry); };
    Manager->FStoreInIniFile = true;
    Manager->FStoreInRegistry = true;
    delete Form;
    Form = nullptr;
    EXPECT_EQ(saved, (std::vector<bool>{true, false}));
    BarOwnerWindowHandlers().SaveLayout = nullptr;
}

TEST_F(OwnerWindowTest, ChangingTheHideOptionReappliesItAtOnce)
{
    SwitchAway();
    Manager->FHideFloatingBarsWhenInactive = true;
    ActivateBars(Manager, false, false, nullptr);
    ASSERT_FALSE(FloatingShown());
    SetHideFloatingBarsWhenInactive(Manager, false);
    EXPECT_TRUE(FloatingShown());
    SetHideFloatingBarsWhenInactive(Manager, true);
    EXPECT_FALSE(FloatingShown());
}

// Deactivating the bars in favour of the customizing dialog keeps the floating toolbars, which the
// user customizes; another form of the program takes them away. (The dialog disables the form,
// so that the form's own deactivation keeps the bars active: the rule guards the direct calls.)
TEST_F(OwnerWindowTest, TheCustomizingDialogTakingTheActivationKeepsTheFloatingBars)
{
    Manager->FHideFloatingBarsWhenInactive = true;
    auto* other = new TForm(nullptr);
    other->SetBounds(150, 150, 200, 100);
    other->Show();
    Manager->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    HWND dialog = BarOwnerWindowHandlers().CustomizingDialogWindow();
    ASSERT_NE(dialog, nullptr);
    for (const HWND taker : {dialog, other->Handle()}) {
        ActivateBars(Manager, true, false, nullptr);
        ASSERT_TRUE(FloatingShown());
        ActivateBars(Manager, false, false, taker);
        EXPECT_EQ(FloatingShown(), taker == dialog);
    }
    Manager->SetCustomizing(false);
    delete other;
}
} // namespace

// A link's customizing popup made topmost takes the floating bar it acts on right behind it;
// dropping topmost takes both down, keeps their order and moves nothing.
TEST_F(OwnerWindowTest, ThePopupTopmostChainFollowsThePopupAndKeepsItsOrderWhenDropped)
{
    TdxBarDesignController* controller = GetBarDesignController();
    Manager->SetCustomizing(true);
    controller->ShowCustomizingPopup(Manager, Manager->GetPainter(), Floating->GetItemLinks()->GetLink(0),
                                     WindowOf(Floating),
                                     TdxBarFillPopupProc([controller](TdxBarItemLinks* links) {
                                         controller->AddPopupCommand(links, ClassOf<TdxBarButton>(), false, 0,
                                                                     nullptr, "One");
                                     }));
    ASSERT_TRUE(controller->IsPopupShown());
    ASSERT_NE(Floating->GetItemLinks()->GetLink(0)->GetControl(), nullptr);
    const HWND popup = controller->Popup()->GetBarControl()->Handle();
    const TRect floatingBounds = BoundsOf(FloatingWindow()), popupBounds = BoundsOf(popup);
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "topmost" : "not topmost");
        controller->SetPopupTopmost(flag);
        EXPECT_EQ(IsTopmost(popup), flag);
        // A window placed right behind a topmost one is topmost too.
        EXPECT_EQ(IsTopmost(FloatingWindow()), flag);
        EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), FloatingWindow());
        EXPECT_EQ(BoundsOf(FloatingWindow()), floatingBounds);
        EXPECT_EQ(BoundsOf(popup), popupBounds);
    }
    controller->ClosePopup();
    controller->ClearTemporaryItems();
    Manager->SetCustomizing(false);
}

// The customizing popup of a link two menus deep (toolbar, its menu, the sub-menu) takes every
// window of that chain behind it, innermost first; dropped, the chain comes down outermost first, so
// the popup and the inner windows stay in front of the outer ones.
TEST_F(OwnerWindowTest, ThePopupTopmostChainRunsThroughEveryParentBarWindow)
{
    auto* file = NewItem<TdxBarSubItem>("ChainFile", "File");
    auto* recent = NewItem<TdxBarSubItem>("ChainRecent", "Recent");
    recent->GetItemLinks()->AddItem(NewButton("First"));
    file->GetItemLinks()->AddItem(NewButton("Open"));
    file->GetItemLinks()->AddItem(recent);
    Floating->SetVisible(false);
    Floating->GetItemLinks()->AddItem(file);
    Floating->SetVisible(true);
    test_driver::PumpUntilIdle();
    TdxBarDesignController* controller = GetBarDesignController();
    Manager->SetCustomizing(true);
    auto* fileControl = dynamic_cast<TdxBarSubItemControl*>(Floating->GetItemLinks()->GetLink(2)->GetControl());
    ASSERT_NE(fileControl, nullptr);
    fileControl->DropDown(true);
    TdxBarSubMenuControl* menu = fileControl->GetMenu();
    ASSERT_NE(menu, nullptr);
    auto* recentControl = dynamic_cast<TdxBarSubItemControl*>(recent->GetLink(0)->GetControl());
    ASSERT_NE(recentControl, nullptr);
    recentControl->DropDown(true);
    TdxBarSubMenuControl* cascade = recentControl->GetMenu();
    ASSERT_NE(cascade, nullptr);
    test_driver::PumpUntilIdle();
    ASSERT_EQ(cascade->ParentBarControl(), menu);
    ASSERT_EQ(menu->ParentBarControl(), WindowOf(Floating));

    // The popup is driven directly: opened through the mouse it would close the menus.
    controller->ShowCustomizingPopup(Manager, Manager->GetPainter(), recent->GetItemLinks()->GetLink(0), cascade,
                                     TdxBarFillPopupProc([controller](TdxBarItemLinks* links) {
                                         controller->AddPopupCommand(links, ClassOf<TdxBarButton>(), false, 0,
                                                                     nullptr, "One");
                                     }));
    ASSERT_TRUE(controller->IsPopupShown());
    ASSERT_NE(cascade->Handle(), nullptr);
    const HWND popup = controller->Popup()->GetBarControl()->Handle();
    const std::vector<HWND> chain{popup, cascade->Handle(), menu->Handle(), FloatingWindow()};
    std::vector<TRect> before;
    for (HWND wnd : chain)
        before.push_back(BoundsOf(wnd));
    const HWND active = GetActiveWindow();
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "topmost" : "not topmost");
        controller->SetPopupTopmost(flag);
        for (size_t i = 0; i < chain.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(IsTopmost(chain[i]), flag);
            EXPECT_EQ(BoundsOf(chain[i]), before[i]);
            if (i + 1 < chain.size()) {
                EXPECT_EQ(GetWindow(chain[i], GW_HWNDNEXT), chain[i + 1]);
            }
        }
        EXPECT_EQ(GetActiveWindow(), active);
    }
    controller->ClosePopup();
    controller->ClearTemporaryItems();
    Manager->SetCustomizing(false);
}

namespace
{
// The bottom-right corner the parts of a shadow reach, in screen coordinates.
TPoint OwnerWindowShadowCorner(TdxBarShadow* shadow)
{
    TPoint corner{INT_MIN, INT_MIN};
    for (int i = 0; i < shadow->GetPartCount(); ++i) {
        const TRect r = shadow->GetPart(i)->GetPartBounds();
        corner = {std::max(corner.X, r.Right), std::max(corner.Y, r.Bottom)};
    }
    return corner;
}
} // namespace

// A floating toolbar casts the shadow its look gives it (the Flat look does; Office 2003 keeps
// shadows for popup windows), takes it along when it moves and hides it with itself; a docked
// toolbar casts none.
TEST_F(OwnerWindowTest, AFloatingToolbarCastsTheShadowOfItsLook)
{
    TdxBar* docked = NewToolbar("Docked", {"One"});
    struct Case
    {
        TdxBarManagerStyle Style;
        bool Shadow;
    };
    for (const Case c : {Case{bmsEnhanced, false}, Case{bmsFlat, true}, Case{bmsOffice11, false}}) {
        SCOPED_TRACE(int(c.Style));
        Manager->SetStyle(c.Style);
        test_driver::PumpUntilIdle();
        TRect bounds = BoundsOf(FloatingWindow());
        SetWindowPos(FloatingWindow(), nullptr, bounds.Left + 10, bounds.Top + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        test_driver::PumpUntilIdle();
        bounds = BoundsOf(FloatingWindow());
        TdxBarShadow* shadow = WindowOf(Floating)->GetShadow();
        EXPECT_EQ(shadow != nullptr && shadow->GetVisible(), c.Shadow);
        if (c.Shadow && shadow != nullptr) {
            const int s = BarShadowThickness();
            EXPECT_EQ(OwnerWindowShadowCorner(shadow), (TPoint{bounds.Right + s, bounds.Bottom + s}));
            Floating->SetVisible(false);
            test_driver::PumpUntilIdle();
            if (TdxBarShadow* hidden = WindowOf(Floating) != nullptr ? WindowOf(Floating)->GetShadow() : nullptr) {
                EXPECT_FALSE(hidden->GetVisible());
            }
            Floating->SetVisible(true);
            test_driver::PumpUntilIdle();
        }
        TdxBarShadow* dockedShadow = WindowOf(docked)->GetShadow();
        EXPECT_FALSE(dockedShadow != nullptr && dockedShadow->GetVisible());
    }
}

// A change of the system colours paints the shadows of floating toolbars in the new colour.
TEST_F(OwnerWindowTest, AColourChangeRepaintsTheShadowOfFloatingToolbars)
{
    Manager->SetStyle(bmsFlat);
    test_driver::PumpUntilIdle();
    TRect bounds = BoundsOf(FloatingWindow());
    SetWindowPos(FloatingWindow(), nullptr, bounds.Left + 10, bounds.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    test_driver::PumpUntilIdle();
    TdxBarShadow* shadow = WindowOf(Floating)->GetShadow();
    ASSERT_TRUE(shadow != nullptr && shadow->GetVisible());
    ASSERT_FALSE(IsBarShadowLayered()) << "the opaque strips paint the shadow colour";
    const TRect part = shadow->GetPart(0)->GetPartBounds();
    const TPoint inside{(part.Left + part.Right) / 2, (part.Top + part.Bottom) / 2};
    EXPECT_EQ(test_driver::ReadPixel(inside), ColorToRGB(clBtnShadow));
    EXPECT_TRUE(test_driver::Screenshot("bars_floating_toolbar_shadow.png"));
    const int index = COLOR_BTNSHADOW;
    const COLORREF red = RGB(200, 0, 0);
    SetSysColors(1, &index, &red);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(test_driver::ReadPixel(inside), red);
    ResetSysColors();
    test_driver::PumpUntilIdle();
}
