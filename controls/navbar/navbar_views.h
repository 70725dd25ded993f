#pragma once

#include "controls/navbar/navbar_types.h"
#include "platform/rtl/object.h"

#include <memory>
#include <vector>

class TCanvas;
class TBitmap;
class TdxNavBarGroupControl;
class TdxNavBarItemLink;

// What a bar needs of its painter. The painters of the views derive from it and register their
// class with the view registry; the bar creates the one of its View through that class.
class TdxNavBarCustomPainter : public TObject
{
    DECLARE_CLASS(TdxNavBarCustomPainter, TObject)

public:
    using TOwnerType = TdxCustomNavBar;
    explicit TdxNavBarCustomPainter(TdxCustomNavBar* bar);
    ~TdxNavBarCustomPainter() override;

    TdxCustomNavBar* Owner() const { return FOwner; }
    // The layout object; made by the first call, through CreateViewInfo.
    TdxNavBarViewInfo* ViewInfo();

    // The layout classes of the view.
    virtual TdxNavBarViewInfo* CreateViewInfo();
    virtual TdxNavBarGroupViewInfo* CreateGroupViewInfo(TdxNavBarViewInfo* viewInfo, TdxNavBarGroup* group,
                                                       bool captionVisible, bool itemsVisible);
    virtual TdxNavBarLinkViewInfo* CreateLinkViewInfo(TdxNavBarGroupViewInfo* groupViewInfo, TdxNavBarItemLink* link,
                                                     bool captionVisible, bool imageVisible);

    // Paints the whole bar into the off-screen bitmap (the pending work first).
    virtual void DrawControl() = 0;
    // The background of a group's hosted panel, on the panel's canvas.
    virtual void DrawGroupControl(TCanvas* canvas, const TRect& rect, TdxNavBarGroupViewInfo* groupViewInfo) = 0;
    // The hint window's contents.
    virtual void DrawHint() = 0;

    // Lazy painting: the bitmap is sized to the client, the pending work done, then copied.
    void Paint();
    // 0 rebuild, 1 recalculate, 2 redraw: the work the next Paint does.
    virtual void Invalidate(TdxNavBarChangeType kind);
    void InvalidateScrollButtons();
    bool IsLayoutReady() const { return !FRecalcPending; }
    TCanvas* Canvas() const;
    HDC DC() const;
    TCanvas* HintCanvas() const;

    bool RebuildPending() const { return FRebuildPending; }
    bool RecalcPending() const { return FRecalcPending; }
    bool RedrawPending() const { return FRedrawPending; }

private:
    TdxCustomNavBar* FOwner;
    std::unique_ptr<TdxNavBarViewInfo> FInfo;
    bool FRebuildPending = true;
    bool FRecalcPending = true;
    bool FRedrawPending = true;
};

using TdxNavBarPainterClass = TClass;

// The registry of views: id, name and painter class, in registration order.
class TdxNavBarViewsFactory
{
public:
    static TdxNavBarViewsFactory* Instance();
    // Frees the registry (the end of the program, after the views unregistered).
    static void FreeInstance();

    Integer Count() const { return Integer(FItems.size()); }
    Integer IndexOf(Integer id) const;
    Integer IDs(Integer index) const { return FItems[std::size_t(index)].ID; }
    AnsiString Names(Integer index) const { return FItems[std::size_t(index)].Name; }
    // Raises "Cannot find view with ID = %d." for an id not registered.
    TdxNavBarPainterClass PainterClass(Integer id) const;
    // Raises "ID of view = %d is already exists." for an id registered before.
    void Register(Integer id, const AnsiString& name, TdxNavBarPainterClass painterClass);
    void Unregister(Integer id);
    // The registered id nearest to id (the smaller one on a tie); id itself when none is registered.
    Integer NearestID(Integer id) const;

private:
    struct Entry
    {
        Integer ID;
        AnsiString Name;
        TdxNavBarPainterClass PainterClass;
    };
    std::vector<Entry> FItems;
};
