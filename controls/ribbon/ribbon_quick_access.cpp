/*
 * Implements two property objects of a ribbon, its quick-access toolbar and its application
 * button. Their setters store a value and then have the ribbon update itself, along with the
 * form's non-client area where the caption may change. Links to the bar, menu and screen tip are
 * watched in the ribbon's name, so it is the ribbon that hears when a linked component is
 * destroyed.
 */
#include "controls/ribbon/ribbon_quick_access.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_context_commands.h"
#include "controls/ribbon/ribbon_quick_access_bar.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "platform/classes/watched_reference.h"
#include "platform/forms/bitmap.h"
#include "platform/user/window_api.h"

namespace
{
const TEnumInfo kQuickAccessPositionInfo{{"qtpAboveRibbon", "qtpBelowRibbon"}};
} // namespace

// --- Quick-access toolbar ------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonQuickAccessToolbar>::Describe(TClassTables& t)
{
    using Q = TdxRibbonQuickAccessToolbar;
    t.Property("Position", &Q::GetPosition, &Q::SetPosition, kQuickAccessPositionInfo).Default(qtpAboveRibbon);
    t.Property("Toolbar", &Q::GetToolbar, &Q::SetToolbar);
    t.Property("Visible", &Q::GetVisible, &Q::SetVisible).Default(true);
}
IMPLEMENT_CLASS(TdxRibbonQuickAccessToolbar)

TdxRibbonQuickAccessToolbar::TdxRibbonQuickAccessToolbar(TdxCustomRibbon* ribbon) : FRibbon(ribbon)
{
    FDockControl = CreateDockControl();
}

TdxRibbonQuickAccessToolbar::~TdxRibbonQuickAccessToolbar()
{
    // The bar is released first, because it may still be docked in the control deleted next.
    SetToolbar(nullptr);
    delete FDockControl;
}

TdxBarDockControl* TdxRibbonQuickAccessToolbar::CreateDockControl()
{
    return new TdxRibbonQuickAccessDockControl(FRibbon);
}

void TdxRibbonQuickAccessToolbar::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxRibbonQuickAccessToolbar*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // One ribbon update spans the three setters. The bar itself is taken over, not copied, so it
    // moves to this toolbar's dock control.
    InRibbonUpdate(FRibbon, [&] {
        SetPosition(other->FPosition);
        SetToolbar(other->FToolbar);
        SetVisible(other->FVisible);
    });
}

void TdxRibbonQuickAccessToolbar::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    // Visible alone is not enough: without a toolbar, or on a hidden ribbon, the dock control
    // stays hidden.
    FDockControl->SetVisible(value && FToolbar != nullptr && !FRibbon->IsHidden());
    Changed();
}

void TdxRibbonQuickAccessToolbar::SetPosition(TdxQuickAccessToolbarPosition value)
{
    if (FPosition == value)
        return;
    FPosition = value;
    Changed();
}

void TdxRibbonQuickAccessToolbar::SetToolbar(TdxBar* value)
{
    if (FToolbar == value)
        return;
    // Holds back the ribbon while bars and groups change hands. Both ways out end the update with
    // CancelUpdate, and on success the single Changed() at the end reports the result.
    FRibbon->BeginUpdate();
    try {
        // A bar already being destroyed is just forgotten; releasing it would work on a
        // half-destroyed object.
        if (FToolbar != nullptr && !FToolbar->ComponentState().Contains(csDestroying)) {
            FToolbar->RemoveFreeNotification(FRibbon);
            ReleaseBarFromRibbon(FToolbar);
        }
        FToolbar = value;
        if (value != nullptr) {
            // A toolbar is either a group or the quick-access toolbar: the groups that show it go.
            TdxRibbonTabCollection* tabs = FRibbon->GetTabs();
            for (int i = 0; i < tabs->Count(); ++i) {
                TdxRibbonTabGroups* groups = tabs->Items(i)->GetGroups();
                // Runs backwards, so the remaining indexes stay valid should a group leave the
                // collection on losing its toolbar.
                for (int j = groups->Count() - 1; j >= 0; --j)
                    if (groups->Items(j)->GetToolBar() == value)
                        groups->Items(j)->SetToolBar(nullptr);
            }
            value->FreeNotification(FRibbon);
            MoveBarToDockControl(value, FDockControl);
        } else {
            FDockControl->SetVisible(false);
        }
    } catch (...) {
        FRibbon->CancelUpdate();
        throw;
    }
    FRibbon->CancelUpdate();
    Changed();
}

void TdxRibbonQuickAccessToolbar::UpdateDockControl()
{
    if (!FVisible || !FDockControl->GetVisible())
        return;
    FDockControl->Invalidate();
    // The toolbar's own window lies over the site and paints itself: a new colour scheme must
    // reach it as well, or it keeps the look of the scheme it was painted in.
    if (FDockControl->HandleAllocated())
        RedrawWindow(FDockControl->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TdxRibbonQuickAccessToolbar::Changed()
{
    // The destructor gets here through SetToolbar(nullptr), and a ribbon that is being destroyed
    // must not be laid out again.
    if (FRibbon->IsDestroying())
        return;
    FRibbon->Changed();
    FRibbon->UpdateFormNonClientArea();
}

TdxRibbonPopupMenuItems TdxRibbonQuickAccessToolbar::GetMenuItems() const
{
    TdxRibbonPopupMenuItems items = FRibbon->GetPopupMenuItems();
    // Works on a local copy, so the ribbon's own set of menu items keeps the entry.
    items.Exclude(rpmiQATAddRemoveItem);
    return items;
}

void TdxRibbonQuickAccessToolbar::AddPopupCommands(TdxBarItemLinks* links)
{
    FRibbon->GetContextCommands()->AddRibbonPopupCommands(
        links, GetMenuItems(), TNotifyEvent(this, &TdxRibbonQuickAccessToolbar::PopupMenuClick));
}

void TdxRibbonQuickAccessToolbar::PopupMenuClick(TObject* sender)
{
    FRibbon->GetContextCommands()->PopupMenuItemClick(sender);
}

// --- Application button --------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonApplicationButton>::Describe(TClassTables& t)
{
    using A = TdxRibbonApplicationButton;
    t.Property("Glyph", &A::GetGlyph, &A::SetGlyph);
    t.Property("Menu", &A::GetMenu, &A::SetMenu);
    t.Property("ScreenTip", &A::GetScreenTip, &A::SetScreenTip);
    t.Property("Visible", &A::GetVisible, &A::SetVisible).Default(true);
}
IMPLEMENT_CLASS(TdxRibbonApplicationButton)

TdxRibbonApplicationButton::TdxRibbonApplicationButton(TdxCustomRibbon* ribbon)
    : FGlyph(std::make_unique<TBitmap>()), FRibbon(ribbon)
{
    // Changes to the bitmap reach the ribbon through this event, whether made by SetGlyph or
    // directly on the glyph, which is why SetGlyph does not call Changed itself.
    FGlyph->OnChange = TNotifyEvent(this, &TdxRibbonApplicationButton::GlyphChanged);
}

TdxRibbonApplicationButton::~TdxRibbonApplicationButton()
{
    SetMenu(nullptr);
    SetScreenTip(nullptr);
}

void TdxRibbonApplicationButton::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxRibbonApplicationButton*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    InRibbonUpdate(FRibbon, [&] {
        SetGlyph(other->FGlyph.get());
        SetMenu(other->FMenu);
        SetVisible(other->FVisible);
    });
}

void TdxRibbonApplicationButton::GlyphChanged(TObject*)
{
    FRibbon->Changed();
}

void TdxRibbonApplicationButton::SetGlyph(TBitmap* value)
{
    // Copies the picture into the button's own bitmap; the caller keeps its object, and the
    // pointer GetGlyph returns stays the same.
    FGlyph->Assign(value);
}

void TdxRibbonApplicationButton::SetMenu(TdxBarApplicationMenu* value)
{
    // The ribbon is passed as the watcher, so the notification has to be handled there and not in
    // this object.
    ReplaceWatchedComponent(FMenu, value, FRibbon);
}

void TdxRibbonApplicationButton::SetScreenTip(TComponent* value)
{
    ReplaceWatchedComponent(FScreenTip, value, FRibbon);
}

void TdxRibbonApplicationButton::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    FRibbon->Changed();
    // The helper may be null, and then there is no caption to refresh.
    if (IdxRibbonNonClientHelper* helper = FRibbon->GetFormCaptionHelper())
        helper->UpdateNonClientArea();
}
