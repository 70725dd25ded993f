#pragma once

#include "controls/bars/bar_toolbar_layout.h"
#include "controls/bars/bars_fwd.h"
#include "platform/forms/custom_control.h"

#include <memory>
#include <vector>

class TBitmap;
class TdxBarControl;

// The docking zone around a site in which a dragged bar docks to it.
inline constexpr int kDockingZoneSize = 23;

// A window along a form's edge (or anywhere on it) that holds docked toolbar windows in rows. The
// rows say which bars sit together (the bars' row model); each bar window keeps the place along
// the row the user gave it (the bar's DockedLeft or DockedTop). The site lays each row out, sizes
// itself to its rows and paints its background and an optional sunken border.
class TdxDockControl : public TCustomControl
{
    DECLARE_CLASS(TdxDockControl, TCustomControl)

public:
    explicit TdxDockControl(TComponent* owner);
    // One of the manager's four edge sites: its rows are the manager's rows of that edge.
    static TdxDockControl* CreateForManager(TdxBarManager* manager, TdxBarDockingStyle style);
    ~TdxDockControl() override;

    TdxBarManager* GetBarManager() const { return FBarManager; }
    TdxBarDockingStyle GetDockingStyle() const;
    bool IsManagerDock() const { return FEdgeStyle != dsNone; }
    bool IsVerticalSite() const;
    bool IsLeadingSite() const;
    TdxDockRows* GetRows() const { return FRows; }
    bool AllowDocking = true;

    // --- Operations ------------------------------------------------------------------------------
    virtual void AlignRows();
    // Lays out the bar windows of a row that starts at rowStart across the site.
    virtual void AlignRow(int rowIndex, int length, int rowStart);
    virtual bool CanDockBar(TdxBar*) { return AllowDocking; }
    virtual int GetRowsSize();
    virtual bool UsesSunkenBorder();
    virtual void UpdateSize();
    virtual TdxBarPainter* GetPainter();
    // The right-click menu of the site outside customizing: the manager's toolbars popup.
    virtual void ShowToolbarsPopup();
    // The class of the bar windows the site holds, and the making of one for a bar.
    virtual TClass GetBarControlClass();
    virtual TdxBarControl* CreateBarControl(TdxBar* bar);

    void UpdateDock();
    // The form the site lies on, else the manager's owner window: a click on the site brings it
    // forward.
    TWinControl* GetHostForm();
    // At idle every visible bar of the manager brings the actions of its commands up to date
    // (only the top edge site is an action client, so this runs once per manager and pass).
    void InitiateAction() override;
    // The manager goes: the site forgets it.
    void BarManagerDestroyed() { FBarManager = nullptr; }
    bool IsAligning() const { return FAligning; }
    int GetRowThickness(int rowIndex);
    void GetRowRect(int rowIndex, TRect& r);
    // Every row's rectangle, in one pass over the rows.
    std::vector<TRect> RowRects();
    int GetRowIndexAtPoint(const TPoint& screen, bool& newRow);
    int GetColIndexAtPoint(int rowIndex, const TPoint& screen);
    // Puts a bar window into the row under a screen point (a new row in the drop strip).
    void InsertBar(TdxBarControl* barControl, const TPoint& screen);
    void GetDockingZone(TRect& r);
    // Where a bar window starting a drag is held across the site (screen coordinate): the line
    // that keeps it in its row, or opens a row of its own where it stands when it is alone in it.
    int GetRowCentreLine(TdxBarControl* barControl);
    // The bar windows of a row that are docked here and visible, in row order.
    std::vector<TdxBarControl*> RowWindows(int rowIndex);

    // --- Background ------------------------------------------------------------------------------
    // The site's own tiled bitmap (empty: none); its changes repaint the site and its bars.
    TBitmap* GetBackgroundBitmap() const { return FBackgroundBitmap.get(); }
    void SetBackgroundBitmap(TBitmap* value);
    // Whether the site paints a background of its own rather than the painter's.
    virtual bool HasOwnBackground();
    // Fills r of dc with the site's background laid out on origin (the site's client rectangle in
    // dc's coordinates, so that the bars docked here continue it): the own bitmap tiled, else the
    // manager's bar bitmap, else the painter's dock background in color.
    virtual void FillBackground(HDC dc, const TRect& r, const TRect& origin, TColor color, HBRUSH brush);

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void WndProc(TMessage& message) override;
    void Paint() override;
    void Resize() override;
    virtual void BackgroundChanged();
    // Brings the host form to the top of the z-order without activating it.
    void RaiseHostForm();
    void EndKeyboardModeOfMovedToolbar();
    // The rectangle of a row starting at start across the site.
    TRect RowRectAt(int start, int thickness);

    TdxBarManager* FBarManager = nullptr;  // link; the manager forgets its sites when they go
    TdxBarDockingStyle FEdgeStyle = dsNone;
    TdxDockRows* FRows = nullptr;  // the manager's rows for an edge site, else the own ones
    std::unique_ptr<TdxDockRows> FOwnRows;
    std::unique_ptr<TBitmap> FBackgroundBitmap;
    bool FAligning = false;
};

// The site a form designer places on a form: it has rows of its own and is 3 pixels high at
// design time while empty (none with AllowZeroSizeInDesignTime), 0 at run time.
class TdxBarDockControl : public TdxDockControl
{
    DECLARE_CLASS(TdxBarDockControl, TdxDockControl)

public:
    explicit TdxBarDockControl(TComponent* owner);
    void SetBarManager(TdxBarManager* manager);
    int GetRowsSize() override;
    bool UsesSunkenBorder() override { return FUseOwnSunkenBorder ? FSunkenBorder : TdxDockControl::UsesSunkenBorder(); }
    bool AllowZeroSizeInDesignTime = false;
    bool FSunkenBorder = false;
    bool FUseOwnSunkenBorder = false;

    // The colour is the manager's dock colour (or the parent's) until the site is given one of
    // its own: setting Color or ParentColor outside loading sets UseOwnColor, and clearing
    // UseOwnColor takes the manager's colour again.
    void SetOwnColor(TColor value);
    void SetOwnParentColor(bool value);
    bool GetUseOwnColor() const { return FUseOwnColor; }
    void SetUseOwnColor(bool value);
    bool IsColorStored() const { return FUseOwnColor && !GetParentColor(); }
    // The manager's dock colour, or the parent's colour without a manager or with its automatic
    // dock colour; nothing while the site has a colour of its own.
    void UpdateColor();
    bool HasOwnBackground() override;
    void FillBackground(HDC dc, const TRect& r, const TRect& origin, TColor color, HBRUSH brush) override;

private:
    bool FUseOwnColor = false;
};
