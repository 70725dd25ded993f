#pragma once

#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_painter_skinned.h"

#include <memory>

class TBitmap;
class TCustomdxBarControl;
class TdxCustomRibbon;
class TFont;

// What the ribbon bar painter asks of a group window it measures and draws. The ribbon's group
// bar windows implement it; any other bar window is drawn as an ordinary skinned bar.
class IdxRibbonGroupBarControl
{
public:
    virtual ~IdxRibbonGroupBarControl() = default;
    // The group shows as one button for lack of room.
    virtual bool IsGroupCollapsed() = 0;
    // The collapsed group's mark state, 0 to 5.
    virtual int GetGroupMarkState() = 0;
    // Keyboard navigation has selected the group.
    virtual bool IsGroupKeyboardSelected() = 0;
    // The toolbar's glyph, nullptr when it has none.
    virtual TBitmap* GetGroupGlyph() = 0;
    // The bounding rectangle of the group's caption buttons; empty when it has none.
    virtual TRect GetCaptionButtonsBounds() = 0;
    // The group's caption.
    virtual AnsiString GetGroupCaption() = 0;
};

// Ribbon metrics shared by the bar painter and the ribbon's own layout.
namespace ribbon_bar_metrics
{
inline constexpr int kCollapsedGlyphSideMargin = 3;
inline constexpr int kCollapsedGlyphTopMargin = 3;
inline constexpr int kCollapsedGlyphBottomMargin = 4;
inline constexpr int kContentCaptionGap = 1;
inline constexpr int kBelowCaption = 3;
inline constexpr int kCollapsedGroupPart = 1000;
inline constexpr int kCollapsedGlyphFramePart = 1001;
// A collapsed group's mark state (0 to 5) as the state its button is drawn in.
inline constexpr int kCollapsedStateMap[6] = {0, 2, 4, 0, 3, 4};
} // namespace ribbon_bar_metrics

// The painter of every ribbon bar window: a skinned painter over the ribbon's skin that also
// measures group rows and captions and draws collapsed groups as one button.
class TdxRibbonBarPainter : public TdxBarSkinnedPainter
{
    DECLARE_CLASS(TdxRibbonBarPainter, TdxBarSkinnedPainter)

public:
    explicit TdxRibbonBarPainter(TdxCustomRibbon* ribbon);
    ~TdxRibbonBarPainter() override;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }

    // --- Overrides ---------------------------------------------------------------------------------
    void DrawBarControlBackground(TCustomdxBarControl* barControl) override;
    void GetBarBorderRect(TdxBar* bar, TCustomdxBarControl* barControl, bool docked, TRect& r,
                          bool hasScrollArrows) override;
    void CalcBarSizingRect(TCustomdxBarControl* barControl, TRect& r) override;
    void CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r) override;

    // --- Own operations ----------------------------------------------------------------------------
    virtual int GetCollapsedGroupWidth(TCustomdxBarControl* barControl);
    // The text height of "Qq" in the font raised to 8 points when smaller, plus 1.
    virtual int GetGroupCaptionHeight(TFont* font);
    virtual void CalcCollapsedGroupCaptionRect(const TRect& r, TRect& captionRect);
    // The width a group's caption (and its caption buttons) needs.
    virtual int GetGroupMinWidth(TCustomdxBarControl* barControl);

    // The height of one item row: the button height for the image size and "Wg" in the font.
    int CalcGroupRowHeight(int imageSize, TFont* font);
    // The side of the square frame round a collapsed group's glyph, for a group window height.
    int CalcCollapsedGlyphFrameSize(int barHeight);
    // A glyph's size scaled down to fit 16 pixels; 16 x 16 without a glyph.
    static TSize CalcGroupGlyphSize(TBitmap* glyph);
    // The state a collapsed group's button is drawn in.
    static int GetCollapsedGroupState(IdxRibbonGroupBarControl* group);
    // The collapsed button: the part, the caption, the glyph frame and the glyph, into r.
    void DrawCollapsedGroup(TcxCanvas* canvas, TCustomdxBarControl* barControl, IdxRibbonGroupBarControl* group,
                            const TRect& r);
    // The glyph frame of a collapsed button drawn in r (the caption area below it excluded).
    TRect CalcCollapsedGlyphFrameRect(const TRect& r, int barHeight);

    // The group height and caption height the collapsed button's proportions refer to.
    int GetReferenceGroupHeight();
    int GetReferenceCaptionHeight();

private:
    // The group window's answers, or nullptr for any other bar window.
    static IdxRibbonGroupBarControl* AsGroup(TCustomdxBarControl* barControl);
    TRect PartBorders(int partId) const;
    void PrepareDrawParams(TCustomdxBarControl* barControl, IdxRibbonGroupBarControl* group, TcxCanvas* canvas);

    TdxCustomRibbon* FRibbon;  // link; the ribbon owns its painters
    std::unique_ptr<TdxBarButtonLikeControlDrawParams> FDrawParams;
    int FReferenceGroupHeight = 0;
    int FReferenceCaptionHeight = 0;
};
