#pragma once

#include "controls/ribbon/ribbon.h"
#include "platform/classes/persistent.h"

#include <memory>

class TBitmap;
class TComponent;
class TdxBar;
class TdxBarApplicationMenu;
class TdxBarDockControl;
class TdxBarItemLinks;
class TdxCustomRibbon;

enum TdxQuickAccessToolbarPosition : unsigned char
{
    qtpAboveRibbon = 0,
    qtpBelowRibbon = 1,
};

// Which toolbar of the bar manager is the ribbon's quick-access toolbar, whether it shows and
// where: above the tab row (or in the form caption) or below the groups.
class TdxRibbonQuickAccessToolbar : public TPersistent
{
    DECLARE_CLASS(TdxRibbonQuickAccessToolbar, TPersistent)

public:
    explicit TdxRibbonQuickAccessToolbar(TdxCustomRibbon* ribbon);
    ~TdxRibbonQuickAccessToolbar() override;

    void Assign(TPersistent* source) override;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }
    TdxBarDockControl* GetDockControl() const { return FDockControl; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    TdxBar* GetToolbar() const { return FToolbar; }
    // Takes the toolbar away from every group that shows it and docks it in the strip.
    void SetToolbar(TdxBar* value);
    TdxQuickAccessToolbarPosition GetPosition() const { return FPosition; }
    void SetPosition(TdxQuickAccessToolbarPosition value);

    virtual void UpdateDockControl();
    void Changed();
    // The ribbon's commands for a menu of the quick-access bar window (adding or removing a
    // command is offered by the window's context menu only).
    TdxRibbonPopupMenuItems GetMenuItems() const;
    void AddPopupCommands(TdxBarItemLinks* links);

protected:
    virtual TdxBarDockControl* CreateDockControl();

private:
    friend class TdxCustomRibbon;
    void PopupMenuClick(TObject* sender);

    TdxBarDockControl* FDockControl = nullptr;  // owned
    TdxCustomRibbon* FRibbon;
    bool FVisible = true;
    TdxBar* FToolbar = nullptr;
    TdxQuickAccessToolbarPosition FPosition = qtpAboveRibbon;
};

// The round button in the ribbon's corner that opens the application menu.
class TdxRibbonApplicationButton : public TPersistent
{
    DECLARE_CLASS(TdxRibbonApplicationButton, TPersistent)

public:
    explicit TdxRibbonApplicationButton(TdxCustomRibbon* ribbon);
    ~TdxRibbonApplicationButton() override;

    void Assign(TPersistent* source) override;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }
    TBitmap* GetGlyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* value);
    // The application menu, drawn with the ribbon's painter while it is open.
    TdxBarApplicationMenu* GetMenu() const { return FMenu; }
    void SetMenu(TdxBarApplicationMenu* value);
    TComponent* GetScreenTip() const { return FScreenTip; }
    void SetScreenTip(TComponent* value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);

private:
    friend class TdxCustomRibbon;
    void GlyphChanged(TObject* sender);

    std::unique_ptr<TBitmap> FGlyph;
    TdxBarApplicationMenu* FMenu = nullptr;
    TdxCustomRibbon* FRibbon;
    TComponent* FScreenTip = nullptr;
    bool FVisible = true;
};
