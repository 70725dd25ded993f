/*
 * Presents the application menu's two columns to accessibility and arrow-key navigation as one
 * tree. The menu window's helper adds the extra pane's dock site after its item controls, and the
 * dock site's helper names the menu as its parent, so the tree can be walked both ways. A move
 * that starts in the pane's bar window is passed up to the menu's helper. Helpers for the two bar
 * windows are made through registered classes, while the dock site's helper comes from a chooser
 * chained in front of the earlier one.
 */
#include "controls/bars/bar_application_menu_accessibility.h"

#include "controls/bars/bar_application_menu.h"

IMPLEMENT_CLASS(TdxBarApplicationMenuControlAccessibilityHelper)
IMPLEMENT_CLASS(TdxExtraMenuDockControlAccessibilityHelper)
IMPLEMENT_CLASS(TdxBarExtraMenuControlAccessibilityHelper)

namespace
{
// The chooser that was in use at installation; it stays nil when there was none.
TdxBarAccessibilityHelperChooser gChooserBeforeApplicationMenu = nullptr;

// The cast is unchecked, so this maker fits only a helper class whose owner is the menu window.
TdxBarAccessibilityHelper* MakeApplicationMenuHelper(TObject* owner, int)
{
    return new TdxBarApplicationMenuControlAccessibilityHelper(static_cast<TdxBarApplicationMenuControl*>(owner));
}

TdxBarAccessibilityHelper* MakeExtraMenuHelper(TObject* owner, int)
{
    return new TdxBarExtraMenuControlAccessibilityHelper(static_cast<TdxBarExtraMenuControl*>(owner));
}

TdxBarAccessibilityHelper* ChooseExtraMenuDockHelper(TObject* owner, int slot)
{
    // Only the owner slot of an extra pane's dock site is answered here; its other slots go down
    // the chain like any other object.
    if (auto* dock = dynamic_cast<TdxExtraMenuDockControl*>(owner); dock != nullptr && slot == kHelperSlotOwner)
        return new TdxExtraMenuDockControlAccessibilityHelper(dock);
    return gChooserBeforeApplicationMenu != nullptr ? gChooserBeforeApplicationMenu(owner, slot) : nullptr;
}
} // namespace

// --- The menu window ---------------------------------------------------------------------------

TdxBarApplicationMenuControlAccessibilityHelper::TdxBarApplicationMenuControlAccessibilityHelper(
    TdxBarApplicationMenuControl* menu)
    : TdxBarSubMenuControlAccessibilityHelper(menu)
{
}

TdxBarApplicationMenuControl* TdxBarApplicationMenuControlAccessibilityHelper::Menu() const
{
    return static_cast<TdxBarApplicationMenuControl*>(BarControl());
}

// Looked up anew on each call, so the answer follows the pane as it comes and goes.
TdxBarAccessibilityHelper* TdxBarApplicationMenuControlAccessibilityHelper::PaneHelper()
{
    TdxBarApplicationMenuControl* menu = Menu();
    return menu != nullptr && menu->HasExtraPane() ? QueryBarAccessibilityHelper(menu->GetExtraPaneDock()) : nullptr;
}

TcxAccessibilityHelper* TdxBarApplicationMenuControlAccessibilityHelper::GetChild(Integer index)
{
    // With 5 item controls, indexes 0 to 4 go to the base class and 5 is the pane; GetChildCount
    // then answers 6, or 5 without a pane.
    if (index == ItemControlCount())
        return PaneHelper();
    return TdxBarSubMenuControlAccessibilityHelper::GetChild(index);
}

Integer TdxBarApplicationMenuControlAccessibilityHelper::GetChildCount()
{
    return ItemControlCount() + (PaneHelper() != nullptr ? 1 : 0);
}

Integer TdxBarApplicationMenuControlAccessibilityHelper::IndexOfChild(TcxAccessibilityHelper* child)
{
    // The nil test matters: without a pane PaneHelper is nil too, and a nil child would be taken
    // for it.
    if (child != nullptr && child == PaneHelper())
        return ItemControlCount();
    return TdxBarSubMenuControlAccessibilityHelper::IndexOfChild(child);
}

// --- The extra pane ----------------------------------------------------------------------------

TdxExtraMenuDockControlAccessibilityHelper::TdxExtraMenuDockControlAccessibilityHelper(TdxExtraMenuDockControl* dock)
    : TdxDockControlAccessibilityHelper(dock)
{
}

TcxAccessibilityHelper* TdxExtraMenuDockControlAccessibilityHelper::GetParentHelper()
{
    TdxDockControl* dock = Dock();
    // A parent of another kind gives nil here instead of a wrong cast.
    auto* menu = dock != nullptr ? dynamic_cast<TdxBarApplicationMenuControl*>(dock->GetParent()) : nullptr;
    return QueryBarAccessibilityHelper(menu);
}

TdxBarExtraMenuControlAccessibilityHelper::TdxBarExtraMenuControlAccessibilityHelper(TdxBarExtraMenuControl* pane)
    : TdxBarControlAccessibilityHelper(pane)
{
}

TCustomdxBarControlAccessibilityHelper* TdxBarExtraMenuControlAccessibilityHelper::OwnerMenuHelper()
{
    auto* pane = static_cast<TdxBarExtraMenuControl*>(BarControl());
    TdxBarApplicationMenuControl* menu = pane != nullptr ? pane->GetOwnerMenu() : nullptr;
    return dynamic_cast<TCustomdxBarControlAccessibilityHelper*>(QueryBarAccessibilityHelper(menu));
}

TdxBarAccessibilityHelper* TdxBarExtraMenuControlAccessibilityHelper::GetNextChildInDirection(
    TdxBarAccessibilityHelper* child, int direction)
{
    // Without a menu helper the move finds no target, and no search is made within the pane alone.
    TCustomdxBarControlAccessibilityHelper* menu = OwnerMenuHelper();
    return menu != nullptr ? menu->GetNextChildInDirection(child, direction) : nullptr;
}

// --- Installation ------------------------------------------------------------------------------

void InstallApplicationMenuAccessibility()
{
    RegisterBarAccessibilityHelperClass(ClassOf<TdxBarApplicationMenuControlAccessibilityHelper>(),
                                        &MakeApplicationMenuHelper);
    RegisterBarAccessibilityHelperClass(ClassOf<TdxBarExtraMenuControlAccessibilityHelper>(), &MakeExtraMenuHelper);
    // Installing again while this chooser is in front would save it as its own predecessor, and
    // the fallback would then call itself without end.
    if (GetBarAccessibilityHelperChooser() == &ChooseExtraMenuDockHelper)
        return;
    gChooserBeforeApplicationMenu = GetBarAccessibilityHelperChooser();
    SetBarAccessibilityHelperChooser(&ChooseExtraMenuDockHelper);
}
