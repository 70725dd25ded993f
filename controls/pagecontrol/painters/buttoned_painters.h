#pragma once

#include "controls/pagecontrol/painters/standard_painter.h"

// Tabs drawn as push buttons. Several tabs may be selected at once, and a button under the
// pressed mouse shows its content moved by a pixel; the tab is chosen when the mouse is released.
class TcxPCButtonedPainter : public TcxPCStandardPainter
{
    DECLARE_CLASS(TcxPCButtonedPainter, TcxPCStandardPainter)

public:
    using TcxPCStandardPainter::TcxPCStandardPainter;

    TColor GetTabColor(int visibleIndex) override;
    void GetTabContentOffsets(int visibleIndex, DistancePair& offsets) override;
    void GetTabContentOffsetsNarrow(int visibleIndex, DistancePair& offsets) override
    {
        GetTabContentOffsets(visibleIndex, offsets);
    }
    void GetFrameMargins(TabMargins& margins) override;
    void GetNavigatorGlyphOffset(TcxPCNavigatorButton kind, TPoint& offset) override
    {
        GetFixedNavigatorGlyphOffset(kind, offset);
    }
    int GetNavigatorEdgeOffset() override { return 0; }
    int GetNavigatorSideOffset() override { return 0; }
    // Pressed, selected or the main tab, unless the keyboard focus is on it.
    bool IsTabPressed(int visibleIndex) override;

protected:
    // Pressed, selected or the main tab, whatever the keyboard focus.
    bool IsTabChosen(int visibleIndex);
};

// Raised 3D buttons, sunken while chosen or focused.
class TcxPCButtonsPainter : public TcxPCButtonedPainter
{
    DECLARE_CLASS(TcxPCButtonsPainter, TcxPCButtonedPainter)

public:
    using TcxPCButtonedPainter::TcxPCButtonedPainter;

    TcxPCStyleID GetStyleID() override { return 2; }
    AnsiString GetStyleName() override { return "Buttons"; }
    TcxPCStandardStyle GetStandardStyle() override { return tsButtons; }
    bool HasLookAndFeel(TcxLookAndFeel*) override { return false; }
    bool IsTabPressed(int visibleIndex) override;
    void DrawTabBody(int visibleIndex) override;
};

// Flat buttons set apart by an etched line, raised under the mouse or the keyboard focus and
// sunken while chosen.
class TcxPCFlatButtonsPainter : public TcxPCButtonedPainter
{
    DECLARE_CLASS(TcxPCFlatButtonsPainter, TcxPCButtonedPainter)

public:
    using TcxPCButtonedPainter::TcxPCButtonedPainter;

    TcxPCStyleID GetStyleID() override { return 3; }
    AnsiString GetStyleName() override { return "FlatButtons"; }
    TcxPCStandardStyle GetStandardStyle() override { return tsFlatButtons; }
    bool HasLookAndFeel(TcxLookAndFeel*) override { return false; }
    void DrawTab(int visibleIndex) override;
    void DrawTabBody(int visibleIndex) override;

    // Whether an etched line follows the tab in the gap after it.
    bool HasSeparator(int visibleIndex);
    // The gap after the tab that holds its separator.
    TRect SeparatorGap(int visibleIndex);
    virtual void DrawTabSeparator(int visibleIndex);
};
