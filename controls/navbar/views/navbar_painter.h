#pragma once

#include "controls/navbar/navbar_views.h"
#include "controls/navbar/views/navbar_element_painters.h"

// The painter every view derives from: it names the element painter of each element, offers
// every element to the bar's custom-draw events, and draws the whole bar into the off-screen
// bitmap in a fixed order (background, the groups inside the clip, scroll buttons, drop targets).
class TdxNavBarPainter : public TdxNavBarCustomPainter
{
    DECLARE_CLASS(TdxNavBarPainter, TdxNavBarCustomPainter)

public:
    // Hides the bar's own scroll bar: only the views that scroll show it.
    explicit TdxNavBarPainter(TdxCustomNavBar* bar);

    // The element painter classes.
    virtual TClass BackgroundPainterClass() const { return ClassOf<TdxBaseBackgroundPainter>(); }
    virtual TClass ButtonPainterClass() const { return ClassOf<TdxBaseButtonPainter>(); }
    virtual TClass DropTargetGroupPainterClass() const { return ClassOf<TdxBaseDropTargetGroupPainter>(); }
    virtual TClass DropTargetLinkPainterClass() const { return ClassOf<TdxBaseDropTargetLinkPainter>(); }
    virtual TClass GroupBackgroundPainterClass() const { return ClassOf<TdxBaseGroupBackgroundPainter>(); }
    virtual TClass GroupBorderPainterClass() const { return ClassOf<TdxBaseGroupBorderPainter>(); }
    virtual TClass ImagePainterClass() const { return ClassOf<TdxBaseImagePainter>(); }
    virtual TClass ScrollButtonsPainterClass() const { return ClassOf<TdxBaseScrollButtonsPainter>(); }
    virtual TClass SelectionPainterClass() const { return ClassOf<TdxBaseSelectionPainter>(); }
    virtual TClass SignPainterClass() const { return ClassOf<TdxBaseSignPainter>(); }

    void DrawControl() override;
    virtual void DrawBackground();
    virtual void DrawGroup(TdxNavBarGroupViewInfo* group);
    virtual void DrawGroupBackground(TdxNavBarGroupViewInfo* group);
    virtual void DrawGroupBorder(TdxNavBarGroupViewInfo* group);
    virtual void DrawGroupCaption(TdxNavBarGroupViewInfo* group);
    virtual void DrawGroupCaptionButton(TdxNavBarGroupViewInfo* group);
    virtual void DrawGroupCaptionText(TdxNavBarGroupViewInfo* group);
    virtual void DrawGroupCaptionImage(TdxNavBarGroupViewInfo* group);
    virtual void DrawGroupCaptionSign(TdxNavBarGroupViewInfo* group);
    void DrawGroupControl(TCanvas* canvas, const TRect& rect, TdxNavBarGroupViewInfo* group) override;
    virtual void DrawGroupLinks(TdxNavBarGroupViewInfo* group);
    virtual void DrawLink(TdxNavBarLinkViewInfo* link);
    virtual void DrawLinkCaption(TdxNavBarLinkViewInfo* link);
    virtual void DrawLinkImage(TdxNavBarLinkViewInfo* link);
    virtual void DrawLinkSelection(TdxNavBarLinkViewInfo* link);
    virtual void DrawScrollButtons();
    virtual void DrawBottomScrollButton();
    virtual void DrawTopScrollButton();
    virtual void DrawGroupDropTarget();
    virtual void DrawLinkDropTarget();
    void DrawHint() override;
    virtual void DrawGroupHint();
    virtual void DrawLinkHint();
};

// The six points of the insertion arrow between two links (either may be nullptr), or false
// when nothing is drawn: both missing, or an end of the line outside the group's items area.
struct TdxDropArrowPoints
{
    TPoint P[6];
};
bool CalcDropArrowPoints(TdxNavBarViewInfo* info, TdxNavBarGroupViewInfo* group, TdxNavBarLinkViewInfo* previous,
                         TdxNavBarLinkViewInfo* next, TdxDropArrowPoints& points);
