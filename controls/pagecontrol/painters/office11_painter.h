#pragma once

#include "controls/pagecontrol/painters/flat_painters.h"

#include <array>
#include <map>
#include <memory>

// The flat layout in the Office 2003 colours of the system's scheme: gradient rows and page, the
// selection-border colour for the frame, the main tab and the buttons, etched separators, and the
// hot and pressed buttons in the scheme's orange gradients. Colours are read at every paint.
class TcxPCOffice11Painter : public TcxPCUltraFlatPainter
{
    DECLARE_CLASS(TcxPCOffice11Painter, TcxPCUltraFlatPainter)

public:
    using TcxPCUltraFlatPainter::TcxPCUltraFlatPainter;
    ~TcxPCOffice11Painter() override;

    virtual TColor GetBorderColor();

    TcxPCStyleID GetStyleID() override { return 8; }
    AnsiString GetStyleName() override { return "Office11"; }
    bool HasLookAndFeel(TcxLookAndFeel* lookAndFeel) override;

    TColor GetControlColor() override { return GetBorderColor(); }
    TColor GetTabColor(int visibleIndex) override;
    bool IsTabTransparent(int visibleIndex) override;
    bool NeedsRedrawOnResize() override { return IsPageGradient(); }
    void GetPageClientMargins(TabMargins& margins) override;
    void AdjustPageClientMargins(TabMargins&) override {}
    int GetRowBorderLineCount() override { return 1; }
    int GetTabsGap() override { return 2; }
    bool IsFrameOffset() override { return IsFrameVisible(); }
    void GetTabSeparatorMargins(TPoint& margins) override;
    void GetMainTabFocusRect(TRect& r) override { TcxPCUltraFlatPainter::GetMainTabFocusRect(r); }
    TColor GetMainRowBandColor() override;
    TColor MainTabLightColor() override { return GetBorderColor(); }
    TColor MainTabDarkColor() override { return GetBorderColor(); }
    void DrawRowBorder(TRect& r, int row) override;
    void DrawTabSeparator(const TRect& r) override;
    void DrawTabSeparators(const std::vector<TRect>& separators) override;
    void FillTabBackground(TcxCanvas* canvas, const TRect& r, int visibleIndex) override;
    void FillPageClientArea() override;
    void DrawFrameBorder() override;
    void PaintFrame() override;
    TColor GetNavigatorGlyphColor(TcxPCNavigatorButtonState state) override;
    void FillNavigatorButton(const TRect& r, TcxPCNavigatorButtonState state) override;
    void DrawNavigatorButtonBorder(TRect& r, TcxPCNavigatorButtonState state) override;
    void PrepareTabTextBitmap(TBitmap* bitmap, const TabContentRects& rects, int visibleIndex) override;
    bool CoversTabTextBitmap() override { return true; }
    bool PaintTabTextBackground(const TRect& r, int visibleIndex) override;
    bool RowFillLiesUnderCaption(int visibleIndex) override;
    bool BodyFillLiesUnderCaption(int visibleIndex) override;

    bool IsGradient();
    bool IsPageGradient();
    // Tab rows lie also on the far side of a frameless page: a border line closes the page there.
    bool HasFarSideLine();
    // The gradient pair of a tab (index -1: the free part of a row).
    void GetTabGradientColors(int visibleIndex, TColor& first, TColor& second);
    // A gradient across the tab row over r, or the 50 % mix without pcoGradient; with part, only
    // the part of it inside part is painted (the bands where the whole gradient has them).
    void FillRowGradient(TcxCanvas* canvas, const TRect& r, TColor first, TColor second, const TRect* part = nullptr);
    // The rectangle a tab's background gradient spans: the main tab's inside, or the row strip.
    TRect TabGradientRect(int visibleIndex);

private:
    // What lies under a caption of that size at textRect, in its bitmap's frame: a solid colour,
    // or the gradient over Strip, which the caption may lie partly outside.
    struct CaptionBackground
    {
        bool IsSolid = false;
        TColor Solid = clNone;
        TRect Strip;
        TColor First = clNone, Second = clNone;
        bool Rotate = false;
        bool Inside = false;
    };
    CaptionBackground CaptionBackgroundOf(const TRect& textRect, TSize size, int visibleIndex);
    // A horizontal, enabled caption inside its tab's rectangular clip and inside fill.
    bool IsPlainCaptionInside(int visibleIndex, const TRect& fill);
    // The gradient of a caption lying inside its strip, kept for the next caption like it.
    TBitmap* CaptionGradient(TSize size, const CaptionBackground& background);

    // The runs of the row's gradient that fill a navigator button, kept by rectangles and
    // colours: the same every paint.
    struct GradientLines
    {
        std::vector<TRect> Runs;
        std::vector<COLORREF> Colors;
    };
    const GradientLines& NavigatorGradientLines(const TRect& row, const TRect& target, TColor first, TColor second);
    std::map<std::array<int, 11>, GradientLines> FNavigatorGradientLines;

    // Caption backgrounds by size, the strip's extent along the gradient, the two colours and the
    // direction: the tabs of a row share one, and a caption bitmap takes it in one copy.
    std::map<std::array<int, 7>, std::unique_ptr<TBitmap>> FCaptionGradients;
};
