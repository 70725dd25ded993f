/*
 * Implements a status bar that paints itself with the skin of a linked ribbon, and a panel style
 * that puts a toolbar of the bar manager into a panel. The style owns a dock site, a child control
 * of the status bar, and the site owns the toolbar window that an installed factory makes. Layout
 * runs from the bar through its view info to the sites, and a site whose rows are aligned anew
 * asks the bar for another layout. The bar follows its ribbon through free notifications and
 * colour scheme events, and falls back to system colours without one.
 */
#include "controls/ribbon/ribbon_status_bar.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_component.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_manager.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/registered_classes.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_status_bar_toolbar.h"
#include "controls/ribbon/status_bar_strings.h"
#include "controls/ribbon/status_bar_styles.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/rtl/collation.h"
#include "platform/forms/application.h"
#include "platform/forms/control_published.h"
#include "platform/forms/image_list.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/custom_panel.h"
#include "platform/rtl/format.h"

#include <algorithm>
#include <limits>

namespace
{
// While this is null a dock site stays without a toolbar window.
TdxStatusBarToolbarWindowFactory gToolbarWindowFactory = nullptr;

// The toolbar style of a panel, or nullptr.
TdxStatusBarToolbarPanelStyle* ToolbarStyleOf(TdxStatusBarPanel* panel)
{
    return dynamic_cast<TdxStatusBarToolbarPanelStyle*>(panel->GetPanelStyle());
}

// SetBounds does not measure the toolbars in these states, when panels and bars may be half read
// or half gone.
bool IsQuiet(TComponent* component)
{
    const auto state = component->ComponentState();
    return state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csDestroying);
}
}  // namespace

// Affects later ShowToolbar calls; windows that already exist stay as they are.
void SetStatusBarToolbarWindowFactory(TdxStatusBarToolbarWindowFactory factory)
{
    gToolbarWindowFactory = factory;
}

bool IsRibbonStatusBarOnlyStyle(TClass styleClass)
{
    return styleClass != nullptr && InheritsFrom(styleClass, ClassOf<TdxStatusBarToolbarPanelStyle>());
}

// Runs before the base constructor gets the owner, so a refusal leaves no half-built component
// behind, and the new one is not yet in the list searched below. The owner returned may differ
// from the one passed in.
TComponent* CheckRibbonOwner(TComponent* owner, TClass cls)
{
    if (!GdiPlusAvailable())
        throw Exception(Format(SdxRibbonNeedsGdiPlus, {cls->Name}));
    if (owner == nullptr && Application() != nullptr)
        owner = Application()->GetMainForm();
    // Also catches a null owner that no main form could replace, because casting null gives null.
    if (dynamic_cast<TCustomForm*>(owner) == nullptr)
        throw Exception(Format(SdxRibbonBadOwner, {cls->Name}));
    // An existing component of a derived class blocks the new one too.
    for (Integer i = 0; i < owner->ComponentCount(); ++i)
        if (owner->Components(i)->InheritsFrom(cls))
            throw Exception(Format(SdxRibbonMoreOne, {cls->Name}));
    return owner;
}

// --- Dock site -----------------------------------------------------------------------------

template <>
void ClassDescription<TdxRibbonStatusBarDockControl>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxRibbonStatusBarDockControl)

TdxRibbonStatusBarDockControl::TdxRibbonStatusBarDockControl(TdxRibbonStatusBar* statusBar, TdxStatusBarPanel* panel)
    : TdxCustomRibbonDockControl(nullptr), FStatusBar(statusBar), FPanel(panel)
{
    // The site is created without an owner, so the panel style that made it has to delete it. The
    // view info places it by hand, hence no docking and no alignment.
    AllowDocking = false;
    SetAlign(alNone);
    SetDoubleBuffered(true);
    SetParent(statusBar);
}

TdxRibbonStatusBarDockControl::~TdxRibbonStatusBarDockControl()
{
    // The window goes first, while the site it was made for is still whole.
    FWindow.reset();
}

void TdxRibbonStatusBarDockControl::ShowToolbar(TdxBar* bar)
{
    // The old window is destroyed before the new one is made, so the site never holds two. A null
    // bar leaves the site empty, and the update below then repaints the bare panel.
    FWindow.reset();
    if (bar != nullptr && gToolbarWindowFactory != nullptr)
        FWindow = gToolbarWindowFactory(this, bar);
    UpdateDock();
}

// The border's Top and Bottom are thicknesses: 2 and 2 around a content of 20 give 24. The content
// is measured at the site's present width, a negative width counting as 0. Without a ready window
// the site is as high as the status bar.
Integer TdxRibbonStatusBarDockControl::WantedHeight()
{
    if (FWindow != nullptr && FWindow->IsReady()) {
        const TRect border = FWindow->GetBarBorderRect();
        return border.Top + border.Bottom + FWindow->CalcContentSize(std::max(0, GetWidth())).cy;
    }
    return FStatusBar->GetHeight();
}

void TdxRibbonStatusBarDockControl::PlaceWindow()
{
    TWinControl* control = FWindow != nullptr ? FWindow->GetControl() : nullptr;
    if (control == nullptr)
        return;
    control->SetBounds(0, 0, GetWidth(), WantedHeight());
    // Recalculated after SetBounds, so that the toolbar's items are laid out for the new size.
    if (auto* window = dynamic_cast<TCustomdxBarControl*>(control)) {
        window->RecalcViewInfo();
        window->Invalidate();
    }
}

void TdxRibbonStatusBarDockControl::UpdateDock()
{
    PlaceWindow();
    Invalidate();
}

// Lets the toolbar window answer as if it had been right-clicked. Without a window both casts
// yield null and nothing happens.
void TdxRibbonStatusBarDockControl::ShowToolbarsPopup()
{
    TWinControl* control = FWindow != nullptr ? FWindow->GetControl() : nullptr;
    auto* window = dynamic_cast<TCustomdxBarControl*>(control);
    if (window != nullptr && window->IsClickMouseEvent(false))
        window->DoRightClick(nullptr);
}

void TdxRibbonStatusBarDockControl::AlignRows()
{
    PlaceWindow();
    // Calculate sets the bounds of this very site, which can lead back here; the flag ends that
    // loop after one round.
    if (FAligningStatusBar || FStatusBar->IsDestroying())
        return;
    FAligningStatusBar = true;
    try {
        FStatusBar->Calculate();
    } catch (...) {
        // If the flag stayed set, one exception would block later layouts started from this site.
        FAligningStatusBar = false;
        throw;
    }
    FAligningStatusBar = false;
    FStatusBar->Invalidate();
}

TdxBarPainter* TdxRibbonStatusBarDockControl::GetPainter()
{
    auto* ribbon = FStatusBar->HasRibbon() ? dynamic_cast<TdxCustomRibbon*>(FStatusBar->GetRibbon()) : nullptr;
    if (ribbon == nullptr) {
        // The cached painter is bound to its ribbon, so it is dropped at the first call that finds
        // no live ribbon, and replaced below when the ribbon is a different one.
        FPainter.reset();
        FPainterRibbon = nullptr;
        return FStatusBar->GetDefaultBarPainter();
    }
    if (FPainter == nullptr || FPainterRibbon != ribbon) {
        FPainter = std::make_unique<TdxRibbonStatusBarBarControlPainter>(ribbon);
        FPainterRibbon = ribbon;
    }
    return FPainter.get();
}

// Has to name the class that CreateBarControl makes.
TClass TdxRibbonStatusBarDockControl::GetBarControlClass()
{
    return ClassOf<TdxRibbonStatusBarBarControl>();
}

TdxBarControl* TdxRibbonStatusBarDockControl::CreateBarControl(TdxBar* bar)
{
    return new TdxRibbonStatusBarBarControl(bar->GetBarManager(), bar);
}

void TdxRibbonStatusBarDockControl::Paint()
{
    DrawPanelBackground(GetCanvas()->GetHandle(), {GetLeft(), GetTop()});
}

// The origin is where the DC's zero point lies in the status bar. Both rectangles are moved back
// by it, so the site's background continues the bar's: for a site at (102, 2) a bar of (0, 0, 600,
// 23) becomes (-102, -2, 498, 21).
void TdxRibbonStatusBarDockControl::DrawPanelBackground(HDC dc, TPoint origin)
{
    TdxCustomRibbonSkin* skin = FStatusBar->GetSkin();
    if (skin == nullptr) {
        FillRectSolid(dc, GetClientRect(), clBtnFace);
        return;
    }
    TRect bar = FStatusBar->GetClientBounds();
    OffsetRect(bar, -origin.X, -origin.Y);
    skin->DrawStatusBarBackground(dc, bar);
    TRect panel = FPanelBounds;
    OffsetRect(panel, -origin.X, -origin.Y);
    skin->DrawStatusBarPanel(dc, panel, FPanel->GetBevel() != dxpbRaised);
}

// --- Toolbar panel style -------------------------------------------------------------------

template <> void ClassDescription<TdxStatusBarToolbarPanelStyle>::Describe(TClassTables& t)
{
    // Written as its name (ToolbarName): a bar is no component a reference could name.
    using S = TdxStatusBarToolbarPanelStyle;
    PublishThrough<S, TdxBar*>(
        t, "Toolbar", [](S& s) { return s.GetToolbar(); }, [](S& s, TdxBar* v) { s.SetToolbar(v); })
        .Stored(false);
}
IMPLEMENT_CLASS(TdxStatusBarToolbarPanelStyle)

TdxStatusBarToolbarPanelStyle::TdxStatusBarToolbarPanelStyle(TdxStatusBarPanel* panel) : TdxStatusBarPanelStyle(panel)
{
    // Another kind of status bar gets no site, hence the null checks on FDockControl in the
    // methods below.
    if (TdxRibbonStatusBar* bar = RibbonStatusBar())
        FDockControl = new TdxRibbonStatusBarDockControl(bar, panel);
}

TdxStatusBarToolbarPanelStyle::~TdxStatusBarToolbarPanelStyle()
{
    // Has to come before the delete, because it closes the toolbar window through the site. It
    // also ends the free notification.
    SetToolbar(nullptr);
    delete FDockControl;
}

TdxRibbonStatusBar* TdxStatusBarToolbarPanelStyle::RibbonStatusBar() const
{
    return dynamic_cast<TdxRibbonStatusBar*>(GetStatusBar());
}

void TdxStatusBarToolbarPanelStyle::Assign(TPersistent* source)
{
    TdxStatusBarPanelStyle::Assign(source);
    auto* style = dynamic_cast<TdxStatusBarToolbarPanelStyle*>(source);
    if (style == nullptr)
        return;
    TdxCustomStatusBar* bar = GetStatusBar();
    // During an update from an ancestor form the source's toolbar belongs to that ancestor, so the
    // bar of the same name is looked up in this form's own manager instead of sharing the pointer.
    if (style->FToolbar != nullptr && bar != nullptr && bar->ComponentState().Contains(csUpdating))
        SetToolbar(GetBarManager()->FindBarByName(style->FToolbar->Name()));
    else
        SetToolbar(style->FToolbar);
}

// A toolbar that came from an ancestor form cannot be removed in the descendant, so its panel has
// to stay as well.
bool TdxStatusBarToolbarPanelStyle::CanDelete()
{
    return FToolbar == nullptr || !FToolbar->ComponentState().Contains(csAncestor);
}

bool TdxStatusBarToolbarPanelStyle::CanSizing()
{
    return GetOwnerPanel() == nullptr || !GetOwnerPanel()->GetFixed();
}

Integer TdxStatusBarToolbarPanelStyle::GetMinWidth()
{
    TdxStatusBarPanel* panel = GetOwnerPanel();
    // The toolbar is measured with the largest integer as the width on offer, so that limit does
    // not cut the result short. A content 118 wide gives 120. Panels that are not fixed, or have
    // no toolbar window, get 50.
    if (panel != nullptr && panel->GetEffectiveFixed() && GetToolbar() != nullptr && FDockControl != nullptr &&
        FDockControl->GetBarControl() != nullptr)
        return FDockControl->GetBarControl()->CalcContentSize(std::numeric_limits<Integer>::max()).cx + 2;
    return 50;
}

void TdxStatusBarToolbarPanelStyle::Loaded()
{
    TdxStatusBarPanelStyle::Loaded();
    // The bar may not exist yet while the form is being read, so ReadToolbarName just keeps the
    // name and the lookup waits until now.
    ResolveToolbarName();
}

// The site is a control of its own and would stay on screen if it were not hidden along with its
// panel.
void TdxStatusBarToolbarPanelStyle::VisibleChanged()
{
    if (FDockControl != nullptr)
        FDockControl->SetVisible(GetOwnerPanel()->GetVisible());
}

void TdxStatusBarToolbarPanelStyle::UpdateToolbarDock()
{
    if (FDockControl != nullptr)
        FDockControl->UpdateDock();
}

// Never returns null: a status bar not owned by a form and a form without a manager both end in
// the exception, so callers use the result unchecked.
TdxBarManager* TdxStatusBarToolbarPanelStyle::GetBarManager()
{
    TdxCustomStatusBar* bar = GetStatusBar();
    TdxBarManager* manager = nullptr;
    if (bar != nullptr && dynamic_cast<TCustomForm*>(bar->Owner()) != nullptr)
        manager = FindBarManagerOfOwner(bar->Owner());
    if (manager == nullptr)
        throw Exception(SdxStatusBarNoBarManager);
    return manager;
}

TdxBar* TdxStatusBarToolbarPanelStyle::GetToolbar()
{
    TdxCustomStatusBar* bar = GetStatusBar();
    // In a status bar that stems from an ancestor form, a name not yet resolved takes precedence
    // over the pointer and is looked up at each call.
    if (!FToolbarName.empty() && bar != nullptr && bar->ComponentState().Contains(csAncestor))
        return GetBarManager()->FindBarByName(FToolbarName);
    return FToolbar;
}

void TdxStatusBarToolbarPanelStyle::ResolveToolbarName()
{
    if (FToolbarName.empty())
        return;
    // The name is cleared before SetToolbar runs, so that a GetToolbar call made during the layout
    // it starts returns the new pointer and does not search by name again.
    const AnsiString name = FToolbarName;
    FToolbarName.clear();
    SetToolbar(GetBarManager()->FindBarByName(name));
}

void TdxStatusBarToolbarPanelStyle::SetToolbar(TdxBar* value)
{
    if (FToolbar == value)
        return;
    TdxCustomStatusBar* bar = GetStatusBar();
    // A toolbar that is already being destroyed is not called any more; the pointer to it is just
    // replaced.
    if (FToolbar != nullptr && !FToolbar->ComponentState().Contains(csDestroying) && bar != nullptr)
        FToolbar->RemoveFreeNotification(bar);
    FToolbar = value;
    // Asks for word of the toolbar's end, on which the status bar's Notification clears this
    // pointer.
    if (FToolbar != nullptr && bar != nullptr)
        FToolbar->FreeNotification(bar);
    if (FDockControl != nullptr)
        FDockControl->ShowToolbar(FToolbar);
    // The toolbar can change the panel's minimum width, so the whole bar is laid out again, unless
    // it is being destroyed.
    if (bar != nullptr && !bar->IsDestroying()) {
        bar->Calculate();
        bar->Invalidate();
    }
}

void TdxStatusBarToolbarPanelStyle::DefineProperties(TFiler& filer)
{
    TdxStatusBarPanelStyle::DefineProperties(filer);
    bool hasData = FToolbar != nullptr;
    if (auto* ancestor = dynamic_cast<TdxStatusBarToolbarPanelStyle*>(filer.Ancestor())) {
        // Two styles match when neither has a toolbar, or both have one and the names agree apart
        // from case: "MainBar" and "mainbar" count as the same, and nothing is written. The null
        // comparison comes first, so both pointers are set when the names are read.
        const bool same = (ancestor->FToolbar == nullptr) == (FToolbar == nullptr) &&
                          (FToolbar == nullptr || SameText(ancestor->FToolbar->Name(), FToolbar->Name()));
        hasData = !same;
    }
    filer.DefineProperty(
        "ToolbarName", [this](TReader& reader) { ReadToolbarName(reader); },
        [this](TWriter& writer) { WriteToolbarName(writer); }, hasData);
}

void TdxStatusBarToolbarPanelStyle::ReadToolbarName(TReader& reader)
{
    FToolbarName = reader.ReadString();
}

void TdxStatusBarToolbarPanelStyle::WriteToolbarName(TWriter& writer)
{
    writer.WriteString(FToolbar != nullptr ? FToolbar->Name() : AnsiString());
}

// --- Ribbon status bar ---------------------------------------------------------------------

template <>
void ClassDescription<TdxRibbonStatusBar>::Describe(TClassTables& t)
{
    using B = TdxRibbonStatusBar;
    using C = TdxCustomStatusBar;
    DescribeStatusBarControlProperties(t, clDefault);
    t.Property("Images", &C::GetImages, &C::SetImages);
    PublishThrough<C, TcxLookAndFeel*>(
        t, "LookAndFeel", [](C& c) { return c.GetLookAndFeel(); },
        [](C& c, TcxLookAndFeel* v) { c.SetLookAndFeel(v); });
    t.Property("Panels", &C::GetPanels, &C::SetPanels);
    t.Property("Ribbon", &B::GetRibbon, &B::SetRibbon);
    // A value equal to its default is not written to the form file, so the default given here has
    // to be the value a new bar starts with.
    t.Property("SizeGrip", &C::GetSizeGrip, &C::SetSizeGrip).Default(true);
    t.Field("OnHint", &C::OnHint);
    t.Property("BorderWidth", &C::GetBorderWidth, &C::SetBorderWidth).Default(0);
}
IMPLEMENT_CLASS(TdxRibbonStatusBar)

TdxRibbonStatusBar::TdxRibbonStatusBar(TComponent* owner)
    : TdxCustomStatusBar(CheckRibbonOwner(owner, ClassOf<TdxRibbonStatusBar>()))
{
    // A virtual call made in the base constructor would not reach this class's CreateViewInfo, so
    // the view info is made here.
    RecreateViewInfo();
    SetDoubleBuffered(true);
    GetFont()->SetColor(clDefault);
    SetColor(clDefault);
    SetHeight(23);
    // In the designer the first ribbon found among the owner's components is linked at once.
    if (IsDesigning() && Owner() != nullptr)
        for (Integer i = 0; i < Owner()->ComponentCount(); ++i)
            if (dynamic_cast<IdxStatusBarRibbon*>(Owner()->Components(i)) != nullptr) {
                SetRibbon(Owner()->Components(i));
                break;
            }
    PaintKindChanged();
}

TdxRibbonStatusBar::~TdxRibbonStatusBar()
{
    // The toolbars leave their panels while the default bar painter still draws them.
    for (Integer i = 0; GetPanels() != nullptr && i < GetPanels()->Count(); ++i)
        if (TdxStatusBarToolbarPanelStyle* style = ToolbarStyleOf(GetPanels()->GetItem(i)))
            style->SetToolbar(nullptr);
    // The handler points to this bar; left in the list, the next scheme change would call a
    // destroyed object.
    if (IdxStatusBarRibbon* link = RibbonLink())
        link->ColorSchemeChangedHandlers().Remove(TdxEventHandler(this, &TdxRibbonStatusBar::ColorSchemeChanged));
}

// Shared by the dock sites while no ribbon is linked; the bar owns it.
TdxBarPainter* TdxRibbonStatusBar::GetDefaultBarPainter()
{
    if (FDefaultBarPainter == nullptr)
        FDefaultBarPainter = std::make_unique<TdxDefaultRibbonStatusBarBarControlPainter>();
    return FDefaultBarPainter.get();
}

IdxStatusBarRibbon* TdxRibbonStatusBar::RibbonLink() const
{
    return dynamic_cast<IdxStatusBarRibbon*>(FRibbon);
}

// A ribbon being destroyed counts as none, so a repaint during its teardown does not ask it for a
// skin.
bool TdxRibbonStatusBar::HasRibbon() const
{
    return FRibbon != nullptr && !FRibbon->ComponentState().Contains(csDestroying);
}

// RibbonLink needs no null check here, because SetRibbon stores nothing that lacks the interface.
TdxCustomRibbonSkin* TdxRibbonStatusBar::GetSkin() const
{
    return HasRibbon() ? RibbonLink()->GetStatusBarSkin() : nullptr;
}

void TdxRibbonStatusBar::SetRibbon(TComponent* value)
{
    // A component without the ribbon interface is treated like null, which unlinks the present
    // ribbon.
    if (dynamic_cast<IdxStatusBarRibbon*>(value) == nullptr)
        value = nullptr;
    if (FRibbon == value)
        return;
    if (FRibbon != nullptr && !FRibbon->ComponentState().Contains(csDestroying)) {
        FRibbon->RemoveFreeNotification(this);
        RibbonLink()->ColorSchemeChangedHandlers().Remove(TdxEventHandler(this, &TdxRibbonStatusBar::ColorSchemeChanged));
    }
    // RibbonLink reads FRibbon, so the old ribbon's handler has to be removed before this line and
    // the new one's added after it.
    FRibbon = value;
    if (FRibbon != nullptr) {
        FRibbon->FreeNotification(this);
        RibbonLink()->ColorSchemeChangedHandlers().Add(TdxEventHandler(this, &TdxRibbonStatusBar::ColorSchemeChanged));
    }
    PaintKindChanged();
}

void TdxRibbonStatusBar::ColorSchemeChanged(TObject*, const void*)
{
    PaintKindChanged();
}

void TdxRibbonStatusBar::AdjustTextColor(TColor& color, bool active)
{
    if (TdxCustomRibbonSkin* skin = GetSkin()) {
        // With a skin the font's own colour plays no part.
        color = skin->GetTextColor(active ? 10 : 11);
        return;
    }
    color = GetFont()->GetColor();
    // The bar's own font keeps the default colour: without a skin that is the window text.
    if (color == clDefault)
        color = clWindowText;
}

std::unique_ptr<TdxStatusBarViewInfo> TdxRibbonStatusBar::CreateViewInfo()
{
    return std::make_unique<TdxRibbonStatusBarViewInfo>(this);
}

TClass TdxRibbonStatusBar::GetPainterClass()
{
    return ClassOf<TdxRibbonStatusBarPainter>();
}

void TdxRibbonStatusBar::Changed()
{
    // The layout comes first, because the sites need their new bounds before the toolbar windows
    // are fitted into them.
    Calculate();
    if (HandleAllocated() && !IsDestroying())
        for (Integer i = 0; i < GetPanels()->Count(); ++i)
            if (TdxStatusBarToolbarPanelStyle* style = ToolbarStyleOf(GetPanels()->GetItem(i)))
                style->UpdateToolbarDock();
    Invalidate();
}

void TdxRibbonStatusBar::SetBounds(Integer left, Integer top, Integer width, Integer height)
{
    if (HandleAllocated() && !IsQuiet(this) && GetPanels() != nullptr) {
        for (Integer i = 0; i < GetPanels()->Count(); ++i) {
            TdxStatusBarPanel* panel = GetPanels()->GetItem(i);
            TdxStatusBarToolbarPanelStyle* style = ToolbarStyleOf(panel);
            if (style == nullptr || style->GetDockControl() == nullptr)
                continue;
            IdxStatusBarToolbarWindow* window = style->GetDockControl()->GetBarControl();
            if (window == nullptr || !window->IsReady())
                continue;
            const TRect border = window->GetBarBorderRect();
            // The requested height is a minimum that the tallest toolbar can raise: borders of 2
            // and 2 around a content of 24 turn 23 into 28, while a request of 40 stays 40.
            height = std::max(height, border.Top + border.Bottom + window->CalcContentSize(panel->GetWidth()).cy);
        }
    }
    TdxCustomStatusBar::SetBounds(left, top, width, height);
}

void TdxRibbonStatusBar::SetParent(TWinControl* parent)
{
    // Null is let through so that the bar can be taken off its form.
    if (parent != nullptr && dynamic_cast<TCustomForm*>(parent) == nullptr)
        throw Exception(Format(SdxRibbonStatusBarBadParent, {ClassName()}));
    TdxCustomStatusBar::SetParent(parent);
}

void TdxRibbonStatusBar::Notification(TComponent* component, TOperation operation)
{
    TdxCustomStatusBar::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == FRibbon) {
        // Cleared before PaintKindChanged, so that whatever it triggers finds no ribbon and no
        // skin.
        FRibbon = nullptr;
        PaintKindChanged();
    }
    // A toolbar tells of its end from its base destructor, where it is no TdxBar any more: compare
    // addresses only.
    for (Integer i = 0; GetPanels() != nullptr && i < GetPanels()->Count(); ++i)
        if (TdxStatusBarToolbarPanelStyle* style = ToolbarStyleOf(GetPanels()->GetItem(i)))
            if (style->FToolbar != nullptr && static_cast<TComponent*>(style->FToolbar) == component)
                style->SetToolbar(nullptr);
}

// --- Painter -------------------------------------------------------------------------------

namespace
{
// Null for other status bars and for one without a live ribbon, which sends the paint methods
// below to their plain branch.
TdxCustomRibbonSkin* SkinOf(TdxCustomStatusBar* bar)
{
    auto* ribbonBar = dynamic_cast<TdxRibbonStatusBar*>(bar);
    return ribbonBar != nullptr ? ribbonBar->GetSkin() : nullptr;
}
}  // namespace

template <>
void ClassDescription<TdxRibbonStatusBarPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TdxRibbonStatusBarPainter)

void TdxRibbonStatusBarPainter::DrawBorder(TdxCustomStatusBar* bar, TcxCanvas* canvas, TRect& r)
{
    if (TdxCustomRibbonSkin* skin = SkinOf(bar)) {
        skin->DrawStatusBarBackground(canvas->GetHandle(), r);
    } else {
        canvas->FrameRect(r, clBtnShadow);
        // The fill stays one pixel inside so that it does not cover the frame.
        canvas->FillRectColor({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, clBtnFace);
    }
    // Panels start inside the insets the layout and the hit test use, so the three agree.
    const TRect borders = GetBorders(bar);
    r.Left += borders.Left;
    r.Top += borders.Top;
    r.Right -= borders.Right;
    r.Bottom -= borders.Bottom;
}

void TdxRibbonStatusBarPainter::DrawPanelBorder(TdxCustomStatusBar* bar, TdxStatusBarPanelBevel bevel, TRect& r,
                                                TcxCanvas* canvas)
{
    // Uses the same bevel rule as the dock site's DrawPanelBackground, so panels with and without
    // a toolbar look alike. Without a skin no border is drawn.
    if (TdxCustomRibbonSkin* skin = SkinOf(bar))
        skin->DrawStatusBarPanel(canvas->GetHandle(), r, bevel != dxpbRaised);
}

void TdxRibbonStatusBarPainter::DrawPanelSeparator(TdxCustomStatusBar* bar, TcxCanvas* canvas, const TRect& r)
{
    if (TdxCustomRibbonSkin* skin = SkinOf(bar))
        skin->DrawStatusBarPanelSeparator(canvas->GetHandle(), r);
    else
        canvas->FillRectColor(r, clBtnShadow);
}

void TdxRibbonStatusBarPainter::DrawSizeGrip(TdxCustomStatusBar* bar, TcxCanvas* canvas, bool overlapped, TRect r)
{
    const TSize area = GetSizeGripAreaSize(bar);
    if (TdxCustomRibbonSkin* skin = SkinOf(bar)) {
        TRect strip{r.Right - area.cx, r.Top, r.Right, r.Bottom};
        skin->DrawStatusBarGripBackground(canvas->GetHandle(), strip);
        InflateRect(r, -2, -2);
        const TSize size = GetSizeGripSize(bar);
        DrawOffice11SizeGrip(canvas->GetHandle(), {r.Right - size.cx, r.Bottom - size.cy, r.Right, r.Bottom});
        // With a right edge of 600 and an area 16 wide the strip is 584 to 600. Unless overlapped
        // is set, the last column stays open to later painting and the excluded part ends at 599.
        if (!overlapped)
            --strip.Right;
        canvas->ExcludeRectFromClip(strip);
        return;
    }
    InflateRect(r, -1, -1);
    const TRect grip{r.Right - area.cx, r.Bottom - area.cy, r.Right, r.Bottom};
    TRect erase = grip;
    // The inset above left out the last column; overlapped adds it back, so a right edge of 599
    // becomes 600 again.
    if (overlapped)
        ++erase.Right;
    canvas->FillRectColor(erase, clBtnFace);
    DrawSizeGripTransparent(canvas->GetHandle(), grip);
    // Taken out of the clip region so that later painting on this canvas cannot cover the grip.
    canvas->ExcludeRectFromClip(erase);
}

TdxStatusBarPanelBevel TdxRibbonStatusBarPainter::GetPanelBevel(TdxStatusBarPanel* panel)
{
    return panel != nullptr ? panel->GetBevel() : dxpbNone;
}

// --- View info -----------------------------------------------------------------------------

void TdxRibbonStatusBarViewInfo::Calculate(const TRect& bounds)
{
    // The base class lays out the panels first; the loop below then fits the dock sites to them.
    TdxStatusBarViewInfo::Calculate(bounds);
    TdxCustomStatusBar* bar = GetOwner();
    const TRect area = bar->PanelAreaBounds();
    const bool grip = bar->GetPanels()->Count() > 0 && bar->IsSizeGripVisible();
    const Integer gripWidth = bar->Painter()->GetSizeGripAreaSize(bar).cx;
    for (Integer i = 0; i < bar->GetPanels()->Count(); ++i) {
        TdxStatusBarToolbarPanelStyle* style = ToolbarStyleOf(bar->GetPanels()->GetItem(i));
        if (style == nullptr || style->GetDockControl() == nullptr)
            continue;
        const TRect r = PanelRect(area, i);
        Integer right = r.Right;
        // A child window would hide the grip, so the site ends where the grip begins. Bounds up to
        // 600 and a grip of 16 cut a panel of 500 to 598 at 584, leaving a site 84 wide. In a bar
        // narrower than the grip the edge stops at 2, and the max below keeps the width from going
        // negative.
        if (grip)
            right = std::max(2, std::min(r.Right, bounds.Right - gripWidth));
        TdxRibbonStatusBarDockControl* site = style->GetDockControl();
        // The site gets the full panel rectangle, not the shortened one, so that the panel
        // background is drawn at its true size.
        site->SetPanelBounds(r);
        site->SetBounds(r.Left, r.Top, std::max(0, right - r.Left), site->WantedHeight());
    }
}

// --- Start-up ------------------------------------------------------------------------------

void InitializeRibbonStatusBarUnit()
{
    // Registered classes can be created by name when a form is read. The toolbar style goes into a
    // list of its own, together with its display text.
    RegisterClasses({ClassOf<TdxRibbonStatusBar>(), ClassOf<TdxStatusBarContainerControl>()});
    GetRegisteredStatusBarPanelStyles().Register(ClassOf<TdxStatusBarToolbarPanelStyle>(),
                                                 AnsiString(SdxToolbarPanelStyle));
}

void FinalizeRibbonStatusBarUnit()
{
    GetRegisteredStatusBarPanelStyles().Unregister(ClassOf<TdxStatusBarToolbarPanelStyle>());
    UnRegisterClasses({ClassOf<TdxRibbonStatusBar>()});
}
