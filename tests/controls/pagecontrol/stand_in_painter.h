/*
 * Provides tab painters whose geometry follows from a few fixed numbers, so that tests can predict
 * layouts and watch repaints. Layout comes first: CalculateTabsRegion places the navigator buttons
 * and stores their rectangles, which hit testing, invalidation and painting then read. During
 * painting, finished tabs and buttons are taken out of the clip region, so that the background
 * fill at the end leaves them alone. The derived painters change the style id, the look they
 * answer for and a few abilities, but inherit the drawing. Metrics and log are static and shared
 * by all painters, so a test that changes them has to reset them.
 */
#pragma once

#include "controls/foundation/canvas.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/region.h"
#include "controls/foundation/visual_styles.h"
#include "controls/pagecontrol/painters_factory.h"
#include "controls/pagecontrol/tab_control.h"
#include "controls/pagecontrol/tab_painter.h"
#include "platform/rtl/exceptions.h"

#include <map>
#include <string>
#include <vector>

// The metrics of the stand-in painters: fixed sizes, so that layout results can be worked out by
// hand. Tests change them and reset them.
struct StandInMetrics
{
    // Also the size of the navigator buttons across the row, which makes it their width when the
    // tabs stand on the left or right.
    static inline int TabHeight = 20;
    static inline int Gap = 2;            // tab gap and row gap
    static inline int ButtonLength = 16;  // along the row
    static inline int Inset = 2;          // rows start this far inside the control
    // Counted on both sides of the caption: a caption 30 pixels wide gives a tab of 30 + 2 * 6 =
    // 42 pixels without an image.
    static inline int TextPadding = 6;
    static inline std::map<int, int> Widths;  // by list index; others from the caption
    // Calls in the order they came, written as "layout", "tab 1 kind 0" or "button 2 from 0".
    // Tests clear it before the step they want to watch.
    static inline std::vector<std::string> Log;
    // The next tab measured throws, as a handler called during a relayout may.
    static inline bool ThrowOnNextMeasure = false;
    // Static values outlive a single test, so leftovers would shift the layouts of the next one.
    // The defaults are repeated here, and a changed initial value above has to be changed here
    // too.
    static void Reset()
    {
        ThrowOnNextMeasure = false;
        TabHeight = 20;
        Gap = 2;
        ButtonLength = 16;
        Inset = 2;
        TextPadding = 6;
        Widths.clear();
        Log.clear();
    }
};

// A plain painter with fixed metrics that draws simple outlined tabs, real arrow, triangle and
// cross glyphs on its navigator buttons, and a one-pixel frame.
class TStandInPainter : public TcxPCCustomPainter
{
    DECLARE_CLASS(TStandInPainter, TcxPCCustomPainter)

public:
    using TcxPCCustomPainter::TcxPCCustomPainter;

    // The painters here answer 1, 2, 7, 8 and 9; the ids have to stay distinct for a style to name
    // one painter.
    TcxPCStyleID GetStyleID() override { return 1; }
    AnsiString GetStyleName() override { return "StandIn"; }
    bool HasLookAndFeel(TcxLookAndFeel* lookAndFeel) override { return PainterStyle(lookAndFeel) == lfsStandard; }
    bool IsNativeStyleFor(TcxLookAndFeel* lookAndFeel) override { return lookAndFeel->GetNativeStyle(); }

    int CalculateTabNormalHeight() override { return StandInMetrics::TabHeight; }
    int CalculateTabNormalWidth(TcxTab* tab) override
    {
        if (StandInMetrics::ThrowOnNextMeasure) {
            // Cleared before the throw, so exactly one measure fails and a following relayout can
            // succeed.
            StandInMetrics::ThrowOnNextMeasure = false;
            throw Exception("the measure failed");
        }
        // Looked up with find, since operator[] would insert a zero width for a tab that has no
        // entry. A width found here is final: neither padding nor image is added to it.
        const auto it = StandInMetrics::Widths.find(tab->GetListIndex());
        if (it != StandInMetrics::Widths.end())
            return it->second;
        // A caption 40 pixels wide gives 40 + 12 = 52; with a 16-pixel image it becomes 52 + 16 +
        // 3 = 71. The 3 is the same gap that GetImageTextDistance answers, and the two have to
        // stay equal.
        int width = FParentControl->GetTextSize(tab, tab->GetCaption()).cx + 2 * StandInMetrics::TextPadding;
        if (HasImages() && tab->GetImageIndex() >= 0)
            width += GetImageSize().cx + 3;
        return width;
    }
    int GetMinTabNormalWidth(int) override { return 10; }
    // Leaves a mark for each layout pass, which lets a test tell a relayout from a mere repaint.
    void PrepareLayout() override { StandInMetrics::Log.push_back("layout"); }
    void GetTabsDistance(DistancePair& distance) override { distance = {StandInMetrics::Gap, StandInMetrics::Gap}; }
    void GetTabImageMargins(int, TabMargins& margins) override { margins = {0, 2, 0, 2}; }
    void GetTabTextMargins(int, TabMargins& margins) override { margins = {0, 2, 0, 2}; }
    void GetTabImageOnlyOffsets(int, DistancePair& offsets) override { offsets = {4, 4}; }
    void GetTabContentOffsets(int, DistancePair& offsets) override
    {
        offsets = {StandInMetrics::TextPadding, StandInMetrics::TextPadding};
    }
    void GetTabContentOffsetsNarrow(int, DistancePair& offsets) override { offsets = {3, 3}; }
    int GetImageTextDistance(int) override { return 3; }
    int GetFrameWidth() override { return 1; }
    bool IsTabPressed(int visibleIndex) override { return VisibleTab(visibleIndex)->IsMainTab(); }
    TColor GetTabColor(int visibleIndex) override
    {
        // A colour defined for the tab comes before the highlight, and the highlight before the
        // main tab's window colour. clDefault counts as no colour defined.
        const TColor defined = GetTabDefinedColor(visibleIndex);
        if (defined != clDefault)
            return defined;
        TcxTab* tab = VisibleTab(visibleIndex);
        if (tab->GetHighlighted())
            return kSelectionColor;
        return tab->IsMainTab() ? clWindow : clBtnFace;
    }
    void StoreTabContentRects(int visibleIndex, const TRect& imageRect, const TRect& textRect) override
    {
        // Holds one tab at a time: the next call overwrites the rectangles, and VisibleIndex tells
        // whose they are.
        FContentRects.VisibleIndex = visibleIndex;
        FContentRects.ImageRect = imageRect;
        FContentRects.TextRect = textRect;
    }
    void RepaintTab(int visibleIndex, TcxPCTabChangeKind kind) override
    {
        StandInMetrics::Log.push_back("tab " + std::to_string(visibleIndex) + " kind " + std::to_string(kind));
        InvalidateTab(visibleIndex);
    }
    void InvalidateNavigatorButton(TcxPCNavigatorButton button, TcxPCNavigatorButtonState previous) override
    {
        // The previous state is only logged. The new one is asked for in PaintButton, when the
        // invalidated rectangle is drawn.
        StandInMetrics::Log.push_back("button " + std::to_string(button) + " from " + std::to_string(previous));
        InvalidateRect(FButtonRects[button]);
    }

    // The buttons stand at the end of the row that NavigatorPosition names, in the order back,
    // forward, go dialog, close.
    void CalculateTabsRegion(TcxPCNavigatorButtons buttons, TcxPCNavigatorLayout& layout) override
    {
        // Example: a 200 by 100 control with tabs on top, npRightTop, back and forward shown. The
        // buttons need 32 pixels, so the strip runs from 0 to 168; the buttons stand at 168 to 184
        // and 184 to 200, from y 2 to 22. RowSpaceRect is {0, 2, 168, 98} and AvailableLength 168.
        // With npLeftTop the buttons take 0 to 32 and the strip starts at 32.
        const int width = FParentInfo->Width(), height = FParentInfo->Height();
        const TcxTabPosition position = FParentInfo->TabPosition();
        const bool horizontal = position == tpTop || position == tpBottom;
        const TcxPCNavigatorPosition navigator = FParentInfo->NavigatorPosition();
        // The start is the left end of a horizontal row but the top end of a vertical one. So
        // npRightTop means the end for tabs on top and the start for tabs on the left.
        const bool atStart = horizontal ? navigator == npLeftTop || navigator == npLeftBottom
                                        : navigator == npLeftTop || navigator == npRightTop;
        const int length = horizontal ? width : height;
        int buttonsLength = 0;
        for (int i = 0; i < 4; ++i)
            if (buttons.Contains(TcxPCNavigatorButton(i)))
                buttonsLength += StandInMetrics::ButtonLength;
        const int stripStart = atStart ? buttonsLength : 0;
        const int stripEnd = atStart ? length : length - buttonsLength;
        int at = atStart ? 0 : stripEnd;
        const int t = StandInMetrics::TabHeight;
        const bool nearSide = position == tpTop || position == tpLeft;
        // Tabs at the bottom or right are measured back from the far edge: with a height of 100
        // the buttons start at 100 - 2 - 20 = 78 and end at 98, leaving the same inset as on the
        // near side.
        const int crossStart = nearSide ? StandInMetrics::Inset : (horizontal ? height : width) - StandInMetrics::Inset - t;
        for (int i = 0; i < 4; ++i) {
            // Emptied even for a button that is not shown, so that no rectangle of an earlier
            // layout survives.
            FButtonRects[i] = {};
            if (!buttons.Contains(TcxPCNavigatorButton(i)))
                continue;
            const int end = at + StandInMetrics::ButtonLength;
            FButtonRects[i] = horizontal ? TRect{at, crossStart, end, crossStart + t} : TRect{crossStart, at, crossStart + t, end};
            at = end;
        }
        // The strip covers the control's whole extent across the row, while RowSpaceRect below
        // keeps the inset on both sides. Along the row the two are equal.
        layout.TabStripRect = horizontal ? TRect{stripStart, 0, stripEnd, height} : TRect{0, stripStart, width, stripEnd};
        layout.AvailableLength = stripEnd - stripStart;
        const int inset = StandInMetrics::Inset;
        layout.RowSpaceRect = horizontal ? TRect{stripStart, inset, stripEnd, height - inset}
                                         : TRect{inset, stripStart, width - inset, stripEnd};
    }
    bool GetNavigatorButtonAt(int x, int y, TcxPCNavigatorButton& button) override
    {
        // PtInRect leaves out the right and bottom edges, so a point on the border of two
        // neighbours belongs to the later one: x 184 in the layout example hits forward, not back.
        // When nothing is hit, button keeps its old value.
        for (int i = 0; i < 4; ++i)
            if (FParentInfo->ShownButtons().Contains(TcxPCNavigatorButton(i)) &&
                PtInRect(FButtonRects[i], TPoint{x, y})) {
                button = TcxPCNavigatorButton(i);
                return true;
            }
        return false;
    }
    // Gives an empty rectangle when the last layout had no go-dialog button.
    void GetGoDialogButtonBounds(TRect& bounds) override { bounds = FButtonRects[nbGoDialog]; }
    TRect ButtonRect(TcxPCNavigatorButton button) const { return FButtonRects[button]; }

    void PaintNavigatorButtons() override
    {
        for (int i = 0; i < 4; ++i) {
            const auto button = TcxPCNavigatorButton(i);
            if (FParentInfo->ShownButtons().Contains(button))
                PaintButton(button, FButtonRects[i]);
        }
    }
    void PaintTabs() override
    {
        int first, last;
        FParentControl->GetShownRange(first, last);
        // The main tab last, so that it lies over its neighbours.
        for (int i = first; i <= last; ++i)
            if (i != FParentInfo->MainVisibleIndex())
                PaintTab(i);
        const int main = FParentInfo->MainVisibleIndex();
        // A main tab scrolled out of the shown range is skipped, as its neighbours outside the
        // range are.
        if (main >= first && main <= last)
            PaintTab(main);
    }
    void DrawFrameBorder() override { Canvas()->FrameRect(GetPageFrameRect(), clBtnShadow); }
    // What no tab, button or page covered takes the parent's face colour.
    void PaintContent() override
    {
        TcxPCCustomPainter::PaintContent();
        // The fill spans the whole control and would wipe out the drawing if PaintTab and
        // PaintButton had not cut their areas from the clip region. It therefore has to stay
        // behind the inherited call.
        Canvas()->FillRectColor({0, 0, FParentInfo->Width(), FParentInfo->Height()}, clBtnFace);
    }

protected:
    static TcxLookAndFeelStyle PainterStyle(TcxLookAndFeel* lookAndFeel)
    {
        // Asks the painter that the look and feel resolves to for tabs, so the answer is the style
        // in effect.
        return PainterOf(lookAndFeel->PainterForThemedObject(totTab))->GetPainterStyle();
    }

    void PaintTab(int visibleIndex)
    {
        TcxTab* tab = VisibleTab(visibleIndex);
        const TRect r = tab->ShownRect();
        // A tab without a visible part is left before the clip region is saved, which keeps save
        // and restore paired.
        if (IsRectEmpty(r))
            return;
        SaveClipRegion();
        Canvas()->SetClipRegion(GetTabClipRegion(visibleIndex), TcxRegionOperation(GetTabClipOperation(visibleIndex)));
        // A handler that draws the tab replaces content, face and outline together. Clipping and
        // the DoDrawTabEx call below happen in both cases.
        bool byEvent = IsOwnerDrawEnabled() && DrawTabByEvent(visibleIndex);
        if (!byEvent) {
            // The content is drawn before the face that fills the same body, so it stays visible
            // only if it has left the clip region by then. Whoever changes the content drawing has
            // to keep that in mind.
            DrawTabContent(visibleIndex);
            const TRect body = tab->TabRect();
            TColor face = GetTabColor(visibleIndex);
            // The hot colour replaces even a defined or highlight colour, but the main tab keeps
            // its own.
            if (tab->IsHot() && !tab->IsMainTab())
                face = TColor(0xF0E0D0);
            Canvas()->FillRectColor(body, face);
            Canvas()->FrameRect(body, tab->IsMainTab() ? clBtnText : clBtnShadow);
        }
        // Lifts the limit to this tab before the subtraction below; otherwise the tabs drawn next
        // would be confined to this one's region.
        RestoreClipRegion();
        DoDrawTabEx(visibleIndex);
        // Protects the finished tab from whatever is painted later, above all the background fill.
        Canvas()->SetClipRegion(GetTabClipRegion(visibleIndex), roSubtract);
    }
    void PaintButton(TcxPCNavigatorButton button, const TRect& r)
    {
        const TcxPCNavigatorButtonState state = FParentInfo->ButtonState(button);
        TcxCanvas* canvas = Canvas();
        TColor face = clBtnFace;
        if (state == nbsHot)
            face = TColor(0xF0E0D0);
        else if (state == nbsPressed)
            face = clBtnShadow;
        canvas->FillRectColor(r, face);
        canvas->FrameRect(r, state == nbsNormal || state == nbsDisabled ? clBtnShadow : clHighlight);
        const TColor glyph = state == nbsDisabled ? clGrayText : clBtnText;
        const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        canvas->GetBrush()->SetColor(glyph);
        canvas->GetPen()->SetColor(glyph);
        const bool horizontal = FParentInfo->TabPosition() == tpTop || FParentInfo->TabPosition() == tpBottom;
        switch (button) {
        case nbBack:
        case nbForward: {
            // The sign mirrors one triangle for both arrows. For back it is -1, so with cx 8 the
            // base lies at x 10 and the tip at x 6, pointing left. In a vertical row the same sign
            // works on y, and back points up.
            const int d = button == nbBack ? -1 : 1;
            std::vector<TPoint> points = horizontal
                ? std::vector<TPoint>{{cx - 2 * d, cy - 4}, {cx + 2 * d, cy}, {cx - 2 * d, cy + 4}}
                : std::vector<TPoint>{{cx - 4, cy - 2 * d}, {cx, cy + 2 * d}, {cx + 4, cy - 2 * d}};
            canvas->Polygon(points);
            break;
        }
        case nbGoDialog: {
            std::vector<TPoint> points{{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
            canvas->Polygon(points);
            break;
        }
        case nbClose:
            // Both diagonals are drawn twice, one pixel apart, which makes the strokes two pixels
            // wide; the cross reaches from cx - 3 to cx + 4.
            for (int i = -3; i <= 3; ++i) {
                canvas->SetPixel(cx + i, cy + i, glyph);
                canvas->SetPixel(cx + i + 1, cy + i, glyph);
                canvas->SetPixel(cx + i, cy - i, glyph);
                canvas->SetPixel(cx + i + 1, cy - i, glyph);
            }
            break;
        }
        // Has to follow the glyph, because nothing drawn inside the rectangle shows after this.
        canvas->ExcludeRectFromClip(r);
    }

    // Indexed by TcxPCNavigatorButton and written only by CalculateTabsRegion. The contents are
    // valid for the latest layout, with empty entries for buttons that were not shown.
    TRect FButtonRects[4];
};

// A style with several selected tabs, selection on release and focus moved by the arrows.
class TStandInButtonsPainter : public TStandInPainter
{
    DECLARE_CLASS(TStandInButtonsPainter, TStandInPainter)

public:
    using TStandInPainter::TStandInPainter;
    TcxPCStyleID GetStyleID() override { return 2; }
    AnsiString GetStyleName() override { return "StandInButtons"; }
    TcxPCStandardStyle GetStandardStyle() override { return tsButtons; }
    // Claims no look and feel here or below. The inherited answers would make it compete with
    // TStandInPainter for the standard look.
    bool HasLookAndFeel(TcxLookAndFeel*) override { return false; }
    bool IsNativeStyleFor(TcxLookAndFeel*) override { return false; }
    bool AllowsMultiSelect() override { return true; }
    bool ShiftsPressedContent() override { return true; }
    bool TabsJoinPage() override { return false; }
    bool IsTabPressed(int visibleIndex) override
    {
        // Several tabs can be selected at once in this style, so a selected or held tab counts as
        // pressed as well as the main one.
        TcxTab* tab = VisibleTab(visibleIndex);
        return tab->IsMainTab() || tab->IsPressed() || tab->GetSelected();
    }
};

// A style that does not turn its tabs.
class TStandInFlatPainter : public TStandInPainter
{
    DECLARE_CLASS(TStandInFlatPainter, TStandInPainter)

public:
    using TStandInPainter::TStandInPainter;
    TcxPCStyleID GetStyleID() override { return 7; }
    AnsiString GetStyleName() override { return "StandInFlat"; }
    bool AllowRotate() override { return false; }
    // Answers for the flat look instead of the inherited standard one, so these two painters do
    // not claim the same look.
    bool HasLookAndFeel(TcxLookAndFeel* lookAndFeel) override { return PainterStyle(lookAndFeel) == lfsFlat; }
    bool IsNativeStyleFor(TcxLookAndFeel* lookAndFeel) override { return lookAndFeel->GetNativeStyle(); }
};

// The style of the Office 2003 look.
class TStandInOfficePainter : public TStandInPainter
{
    DECLARE_CLASS(TStandInOfficePainter, TStandInPainter)

public:
    using TStandInPainter::TStandInPainter;
    TcxPCStyleID GetStyleID() override { return 8; }
    AnsiString GetStyleName() override { return "StandInOffice"; }
    bool HasLookAndFeel(TcxLookAndFeel* lookAndFeel) override { return PainterStyle(lookAndFeel) == lfsOffice11; }
    // Overrides the inherited answer, which would be true for a look and feel with native style
    // switched on.
    bool IsNativeStyleFor(TcxLookAndFeel*) override { return false; }
};

// A style that draws through the visual-styles theme.
class TStandInNativePainter : public TStandInPainter
{
    DECLARE_CLASS(TStandInNativePainter, TStandInPainter)

public:
    using TStandInPainter::TStandInPainter;
    TcxPCStyleID GetStyleID() override { return 9; }
    AnsiString GetStyleName() override { return "StandInNative"; }
    bool HasLookAndFeel(TcxLookAndFeel*) override { return false; }
    bool IsNativeStyleFor(TcxLookAndFeel*) override { return false; }
    // Only the answer is native: the drawing code remains the one inherited from TStandInPainter,
    // and its fixed metrics still apply.
    bool IsNativePainter() override { return true; }
};

// Pairs with UnregisterStandInPainters. A painter added to this list needs its line there too, or
// it would remain registered afterwards.
inline void RegisterStandInPainters()
{
    TcxPCPaintersFactory::RegisterPainterClass(ClassOf<TStandInPainter>());
    TcxPCPaintersFactory::RegisterPainterClass(ClassOf<TStandInButtonsPainter>());
    TcxPCPaintersFactory::RegisterPainterClass(ClassOf<TStandInFlatPainter>());
    TcxPCPaintersFactory::RegisterPainterClass(ClassOf<TStandInOfficePainter>());
    TcxPCPaintersFactory::RegisterPainterClass(ClassOf<TStandInNativePainter>());
}

// Removes the classes in the reverse order of their registration.
inline void UnregisterStandInPainters()
{
    TcxPCPaintersFactory::UnregisterPainterClass(ClassOf<TStandInNativePainter>());
    TcxPCPaintersFactory::UnregisterPainterClass(ClassOf<TStandInOfficePainter>());
    TcxPCPaintersFactory::UnregisterPainterClass(ClassOf<TStandInFlatPainter>());
    TcxPCPaintersFactory::UnregisterPainterClass(ClassOf<TStandInButtonsPainter>());
    TcxPCPaintersFactory::UnregisterPainterClass(ClassOf<TStandInPainter>());
}
