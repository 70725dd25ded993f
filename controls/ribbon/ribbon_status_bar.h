#pragma once

#include "controls/ribbon/ribbon_dock_controls.h"
#include "controls/ribbon/status_bar.h"
#include "controls/ribbon/status_bar_painters.h"

#include <memory>

class TdxBar;
class TdxBarManager;
class TdxCustomRibbonSkin;
class TdxEventHandlerCollection;
class TdxRibbonStatusBar;
class TdxRibbonStatusBarDockControl;

// What the ribbon status bar needs of the ribbon it is linked to: the ribbon's current skin and
// the handlers it calls after every change of its colour scheme. The ribbon control implements
// it; a component that does not is no ribbon to the bar.
class IdxStatusBarRibbon
{
public:
    // nullptr while the ribbon has no skin.
    virtual TdxCustomRibbonSkin* GetStatusBarSkin() = 0;
    virtual TdxEventHandlerCollection& ColorSchemeChangedHandlers() = 0;

protected:
    ~IdxStatusBarRibbon() = default;
};

// What the status bar needs of the window that shows a toolbar in a toolbar panel. The bar
// windows make it through the factory below; the status bar places the window and asks its
// size, nothing more.
class IdxStatusBarToolbarWindow
{
public:
    virtual ~IdxStatusBarToolbarWindow() = default;
    // The window, a child of the dock site.
    virtual TWinControl* GetControl() = 0;
    // The window exists and its manager is neither loading nor being destroyed.
    virtual bool IsReady() = 0;
    // The size the toolbar's items need within maxWidth.
    virtual TSize CalcContentSize(Integer maxWidth) = 0;
    // The window painter's bar border (left, top, right, bottom).
    virtual TRect GetBarBorderRect() = 0;
};
using TdxStatusBarToolbarWindowFactory =
    std::unique_ptr<IdxStatusBarToolbarWindow> (*)(TdxRibbonStatusBarDockControl* site, TdxBar* bar);
// Installed by the bar windows at their start-up; nullptr removes it. Without a factory a toolbar
// panel keeps its toolbar but shows no window.
void SetStatusBarToolbarWindowFactory(TdxStatusBarToolbarWindowFactory factory);

// The small dock site a toolbar panel places over itself; it paints the panel's background so
// the toolbar continues it. The toolbar docks here and is shown by the status toolbar window.
class TdxRibbonStatusBarDockControl : public TdxCustomRibbonDockControl
{
    DECLARE_CLASS(TdxRibbonStatusBarDockControl, TdxCustomRibbonDockControl)

public:
    TdxRibbonStatusBarDockControl(TdxRibbonStatusBar* statusBar, TdxStatusBarPanel* panel);
    ~TdxRibbonStatusBarDockControl() override;

    TdxRibbonStatusBar* GetStatusBar() const { return FStatusBar; }
    TdxStatusBarPanel* GetPanel() const { return FPanel; }
    // The window of the docked toolbar; nullptr when none is shown.
    IdxStatusBarToolbarWindow* GetBarControl() const { return FWindow.get(); }
    // Shows the toolbar (nullptr: none) through the installed window factory.
    void ShowToolbar(TdxBar* bar);
    // Lays the window out again and repaints it.
    void UpdateDock();
    // The height the site takes: the window's border and content, else the bar's height.
    Integer WantedHeight();
    // The panel's bounds in the status bar's client, set by the bar's layout.
    void SetPanelBounds(const TRect& r) { FPanelBounds = r; }
    // Paints what the status bar shows behind the site, its background and the panel's part, at
    // the places the bar paints them; origin is the bar's client point at dc's (0, 0). The site
    // and the toolbar window both paint this way, so the toolbar continues the panel exactly.
    void DrawPanelBackground(HDC dc, TPoint origin);

    // --- Dock site ----------------------------------------------------------------------------
    // The window takes the site; then the status bar lays itself out again.
    void AlignRows() override;
    // The site's size is the status bar's business.
    void UpdateSize() override {}
    // A right click goes to the shown toolbar window, when it takes right clicks at all.
    void ShowToolbarsPopup() override;
    // The skinned painter with a ribbon, the flat one without.
    TdxBarPainter* GetPainter() override;
    TClass GetBarControlClass() override;
    TdxBarControl* CreateBarControl(TdxBar* bar) override;

protected:
    void Paint() override;

private:
    void PlaceWindow();

    TdxRibbonStatusBar* FStatusBar;  // the bar that owns the panel
    TdxStatusBarPanel* FPanel;       // the panel whose style owns this site
    std::unique_ptr<IdxStatusBarToolbarWindow> FWindow;
    std::unique_ptr<TdxBarPainter> FPainter;  // made for FPainterRibbon
    TComponent* FPainterRibbon = nullptr;
    TRect FPanelBounds{};
    bool FAligningStatusBar = false;
};

// A panel that hosts one toolbar of the form's bar manager. Only the ribbon status bar takes it.
class TdxStatusBarToolbarPanelStyle : public TdxStatusBarPanelStyle
{
    DECLARE_CLASS(TdxStatusBarToolbarPanelStyle, TdxStatusBarPanelStyle)

public:
    explicit TdxStatusBarToolbarPanelStyle(TdxStatusBarPanel* panel);
    ~TdxStatusBarToolbarPanelStyle() override;

    void Assign(TPersistent* source) override;
    bool CanDelete() override;
    // A fixed toolbar panel is as wide as its toolbar.
    bool CanSizing() override;
    void Draw(TcxCanvas*, const TRect&, TClass) override {}
    Integer GetMinWidth() override;
    bool IsRibbonStatusBarOnly() const override { return true; }
    void Loaded() override;
    void VisibleChanged() override;
    virtual void UpdateToolbarDock();

    TdxBar* GetToolbar();
    void SetToolbar(TdxBar* value);
    TdxRibbonStatusBarDockControl* GetDockControl() const { return FDockControl; }
    // The manager of the form that holds the bar; raises when there is none.
    TdxBarManager* GetBarManager();
    void ResolveToolbarName();

protected:
    void DefineProperties(TFiler& filer) override;

private:
    friend class TdxRibbonStatusBar;
    void ReadToolbarName(TReader& reader);
    void WriteToolbarName(TWriter& writer);
    TdxRibbonStatusBar* RibbonStatusBar() const;

    TdxRibbonStatusBarDockControl* FDockControl = nullptr;  // owned
    TdxBar* FToolbar = nullptr;  // link; the status bar holds the free notification
    AnsiString FToolbarName;     // read from a form, not yet resolved
};

// The status bar of a ribbon form: painted with the linked ribbon's skin, plain grey without one,
// and able to host toolbars in panels.
class TdxRibbonStatusBar : public TdxCustomStatusBar
{
    DECLARE_CLASS(TdxRibbonStatusBar, TdxCustomStatusBar)

public:
    explicit TdxRibbonStatusBar(TComponent* owner);
    ~TdxRibbonStatusBar() override;

    TComponent* GetRibbon() const { return FRibbon; }
    // A component that is no ribbon (IdxStatusBarRibbon) unlinks the bar.
    void SetRibbon(TComponent* value);
    // The skin of the linked ribbon, or nullptr without a usable one.
    TdxCustomRibbonSkin* GetSkin() const;
    bool HasRibbon() const;

    void AdjustTextColor(TColor& color, bool active) override;
    std::unique_ptr<TdxStatusBarViewInfo> CreateViewInfo() override;
    TClass GetPainterClass() override;
    TdxStatusBarPaintKind GetPaintKind() override { return spkOffice11; }
    bool CanAcceptPanelStyle(TClass) override { return true; }
    void Changed() override;
    virtual void ColorSchemeChanged(TObject* sender, const void* eventArgs);

    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
    void SetParent(TWinControl* parent) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend struct ClassDescription<TdxRibbonStatusBar>;
    IdxStatusBarRibbon* RibbonLink() const;

    TComponent* FRibbon = nullptr;  // link; SetRibbon calls FreeNotification
    std::unique_ptr<TdxBarPainter> FDefaultBarPainter;  // the toolbars' flat look without a ribbon

public:
    TdxBarPainter* GetDefaultBarPainter();
};

// Skin parts with a ribbon; a grey frame and grey separators without one.
class TdxRibbonStatusBarPainter : public TdxStatusBarPainter
{
    DECLARE_CLASS(TdxRibbonStatusBarPainter, TdxStatusBarPainter)

public:
    TRect GetBorders(TdxCustomStatusBar*) override { return {1, 1, 1, 0}; }
    TSize GetSizeGripAreaSize(TdxCustomStatusBar*) override { return {19, 19}; }
    Integer GetSeparatorWidth(TdxCustomStatusBar*) override { return 3; }
    Integer GetTopBorderHeight(TdxCustomStatusBar*) override { return 0; }
    void DrawBorder(TdxCustomStatusBar* bar, TcxCanvas* canvas, TRect& r) override;
    void DrawPanelBorder(TdxCustomStatusBar* bar, TdxStatusBarPanelBevel bevel, TRect& r, TcxCanvas* canvas) override;
    void DrawPanelSeparator(TdxCustomStatusBar* bar, TcxCanvas* canvas, const TRect& r) override;
    void DrawSizeGrip(TdxCustomStatusBar* bar, TcxCanvas* canvas, bool overlapped, TRect r) override;
    TdxStatusBarPanelBevel GetPanelBevel(TdxStatusBarPanel* panel) override;
};

// Places the toolbar panels' dock sites after the panel layout.
class TdxRibbonStatusBarViewInfo : public TdxStatusBarViewInfo
{
public:
    using TdxStatusBarViewInfo::TdxStatusBarViewInfo;
    void Calculate(const TRect& bounds) override;
};

// Owner checks of the ribbon's controls: GDI+ must be there, the owner (nil: the main form) must
// be a form, and the form may hold one control of that class. Answers the owner to use.
TComponent* CheckRibbonOwner(TComponent* owner, TClass cls);

// Registers the ribbon status bar, the container control and the toolbar panel style.
void InitializeRibbonStatusBarUnit();
void FinalizeRibbonStatusBarUnit();
