/*
 * Checks what the ribbon's painter draws and in which order. Most tests give the ribbon a
 * recording skin, paint into a bitmap and compare the recorded operations, rectangles and states
 * with the view info. Where the result shows only in pixels, as with text alignment and glyph
 * transparency, the bitmap itself is read. The remaining test calls the painter's text-shortening
 * function directly with a device context.
 */
#include "controls/ribbon/ribbon_painter.h"

#include "controls/foundation/canvas.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/clipping.h"
#include "tests/controls/ribbon/recording_ribbon_skin.h"
#include "tests/controls/ribbon/ribbon_view_test_support.h"

namespace {

// The ribbon is handed the address of Recorder, which therefore has to live for as long as the
// ribbon may paint with it.
class RibbonPaintTest : public RibbonViewTest
{
protected:
    // Paints the ribbon through a skin that records, and answers what it was asked to draw.
    std::vector<SkinCall> RecordPaint()
    {
        Ribbon->SetSkin(&Recorder);
        // Cleared after the skin is set, so that the list holds only the calls made by the Paint
        // below.
        Recorder.Calls.clear();
        CanvasBitmap bitmap(Ribbon->GetWidth(), Ribbon->GetHeight());
        Ribbon->GetRibbonPainter()->Paint(bitmap.Canvas.get());
        return Recorder.Calls;
    }
    // Keeps the operation names alone, for tests that compare the drawing order before they look
    // at rectangles and states.
    static std::vector<std::string> Ops(const std::vector<SkinCall>& calls)
    {
        std::vector<std::string> ops;
        for (const SkinCall& call : calls)
            ops.push_back(call.Op);
        return ops;
    }

    RecordingRibbonSkin Recorder;
};

// Tabs are drawn in order and the groups area follows them. The first tab is the active one and is
// drawn in state 2, the second in state 0.
TEST_F(RibbonPaintTest, TabsThenGroupsAreaWithTheActiveTabInItsState)
{
    NewRibbon({"Один"_cp, "Два"_cp, "Три"_cp});
    const std::vector<SkinCall> calls = RecordPaint();
    ASSERT_EQ(Ops(calls), (std::vector<std::string>{"DrawTab", "DrawTab", "DrawTab", "DrawTabGroupsArea"}));
    EXPECT_EQ(calls[0].State, 2);
    EXPECT_EQ(calls[1].State, 0);
    EXPECT_EQ(calls[0].Rect, TabBounds(0));
    EXPECT_EQ(calls[2].Rect, TabBounds(2));
    EXPECT_EQ(calls[3].Rect, ViewInfo()->GetGroupsSiteBounds());
}

TEST_F(RibbonPaintTest, MinimisedRibbonDrawsTheBottomLineFirstAndNoGroupsArea)
{
    NewRibbon({"Один"_cp, "Два"_cp});
    Ribbon->SetShowTabGroups(false);
    // Lets the change to the minimised layout finish before its rectangles are read.
    test_driver::PumpUntilIdle();
    const std::vector<SkinCall> calls = RecordPaint();
    ASSERT_EQ(Ops(calls), (std::vector<std::string>{"DrawRibbonBottomLine", "DrawTab", "DrawTab"}));
    // The line covers the bottom 2 pixels over the full width: at a height of 26 it runs from 24
    // to 26.
    EXPECT_EQ(calls[0].Rect, (TRect{0, Ribbon->GetHeight() - 2, Ribbon->GetWidth(), Ribbon->GetHeight()}));
    // The active tab of a minimised ribbon looks like any other.
    EXPECT_EQ(calls[1].State, 0);
}

TEST_F(RibbonPaintTest, RibbonFormDrawsTheApplicationButtonLastAndTheCaptionThroughThePainter)
{
    NewRibbon({"Один"_cp}, 1106, 750, true);
    std::vector<SkinCall> calls = RecordPaint();
    // Last the button, then its glyph: without a glyph and without a form or application icon,
    // the skin's default glyph inside the button.
    ASSERT_GE(calls.size(), 2u);
    const TRect button = ViewInfo()->GetApplicationButtonRect();
    // The button is next to last and its glyph last. The glyph's rectangle is the button's less 9
    // pixels on every side, so a button 42 pixels high leaves 24.
    EXPECT_EQ(calls[calls.size() - 2], (SkinCall{"DrawApplicationButton", button, 0}));
    EXPECT_EQ(calls.back(),
              (SkinCall{"DrawDefaultGlyph", {button.Left + 9, button.Top + 9, button.Right - 9, button.Bottom - 9}, -1}));

    // Emptied so that the indexes below count from the start of the caption's own drawing.
    Recorder.Calls.clear();
    CanvasBitmap caption(Ribbon->GetWidth(), Ribbon->GetCaptionHeight());
    Ribbon->DrawRibbonFormCaption(caption.Canvas.get(), {0, 0, Ribbon->GetWidth(), Ribbon->GetCaptionHeight()}, "",
                                  true, false);
    ASSERT_GE(Recorder.Calls.size(), 2u);
    EXPECT_EQ(Recorder.Calls[0].Op, "DrawFormCaption active");
    EXPECT_EQ(Recorder.Calls[1].Op, "DrawApplicationButton");
}

// Which skin drawing a pixel of the real skin came from is not knowable, so the clip exclusions
// are pinned by probing the clip at each skin call.
TEST_F(RibbonPaintTest, PaintedHeadersAndScrollButtonsAreTakenOutOfTheClip)
{
    NewRibbon(ScrollingTabCaptions(), 420);
    TdxRibbonTabsViewInfo* tabs = ViewInfo()->GetTabsViewInfo();
    ASSERT_TRUE(tabs->IsScrolling());
    ASSERT_TRUE(tabs->IsRightButtonShown());
    const TRect header = tabs->Items(0)->GetBounds();
    const TRect button = tabs->GetRightButtonBounds();
    std::vector<std::pair<std::string, bool>> seen;
    // Stores, for each skin call, whether either probe point can still be painted: one on the
    // lower edge of the first header, one just inside the scroll button. The value is false only
    // when both are out of the clip.
    Recorder.Probe = [&](HDC dc, const std::string& op) {
        seen.push_back({op, PtVisible(dc, header.Left + 2, header.Bottom - 1) != 0 ||
                                PtVisible(dc, button.Left + 1, button.Top + 1) != 0});
    };
    RecordPaint();
    // The probe refers to locals of this test, so it is taken off before they go.
    Recorder.Probe = nullptr;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().first, "DrawTabGroupsArea");
    EXPECT_FALSE(seen.back().second) << "the groups area would paint over the active header's lower edge";
}

TEST_F(RibbonPaintTest, SqueezedHeadersAreLeftAlignedAndOptimalOnesCentred)
{
    // At 1106 pixels the captions have their full room and are centred; at 300 they are squeezed,
    // the separators reach alpha 255 and the text starts at the left edge.
    for (const auto& [width, leftAligned] : std::vector<std::pair<int, bool>>{{1106, false}, {300, true}}) {
        NewRibbon({"Рубрикатор"_cp, "Карта"_cp, "Расширенный поиск"_cp, "Найденное"_cp}, width, 750, true);
        TdxRibbonTabsViewInfo* tabs = ViewInfo()->GetTabsViewInfo();
        ASSERT_EQ(tabs->GetSeparatorAlpha() == 255, leftAligned) << width;
        TdxRibbonTabViewInfo* tab = tabs->Items(2);
        CanvasBitmap bitmap(Ribbon->GetWidth(), Ribbon->GetHeight());
        Ribbon->GetRibbonPainter()->DrawTab(bitmap.Canvas.get(), tab);
        // The first column of ink inside the text bounds: at the left edge or well inside.
        const TRect text = tab->GetTextBounds();
        // The top left corner of the text area serves as the background colour.
        const TColor paper = bitmap.At(text.Left, text.Top);
        int firstInk = -1;
        // Scans column by column from the left. A pixel counts as ink when it differs both from
        // the corner and from the top of its own column, so a background that merely changes from
        // left to right is not taken for text.
        for (int x = text.Left; x < text.Right && firstInk < 0; ++x)
            for (int y = text.Top; y < text.Bottom; ++y)
                if (bitmap.At(x, y) != paper && bitmap.At(x, y) != bitmap.At(x, text.Top)) {
                    firstInk = x;
                    break;
                }
        ASSERT_GE(firstInk, 0) << width;
        // Left-aligned ink may start up to 2 pixels in; centred ink must start more than 6 pixels
        // in. The gap between the limits keeps the two cases apart.
        if (leftAligned)
            EXPECT_LE(firstInk - text.Left, 2) << width;
        else
            EXPECT_GT(firstInk - text.Left, 6) << width;
        // Each width gets a form of its own, so this one goes before the next round.
        delete Form;
        Form = nullptr;
    }
}

TEST_F(RibbonPaintTest, EllipsisTextIsCutOnACopyWithRoomForTheDots)
{
    CanvasBitmap bitmap(10, 10);
    bitmap.UseTestFont(-11);
    const HDC dc = bitmap.DC();
    const AnsiString line = "Документ - CD. Ормилан. 2010"_cp;
    const AnsiString before = line;
    struct Case
    {
        AnsiString Text;
        int Width;
        bool Cut;
    };
    // The caption is cut at 40 pixels and left whole at 2000. "ab" in 3 pixels shows that the dots
    // are kept even where hardly any room is left.
    for (const Case& c : std::vector<Case>{{line, 40, true}, {line, 2000, false}, {"ab", 3, true}}) {
        const AnsiString cut = TdxRibbonPainter::GetEllipsisText(dc, c.Text, c.Width);
        if (c.Cut) {
            ASSERT_GE(cut.size(), 3u) << c.Width;
            EXPECT_EQ(cut.substr(cut.size() - 3), "...") << c.Width;
        } else
            EXPECT_EQ(cut, c.Text);
    }
    EXPECT_EQ(line, before) << "the caption itself was written";
    EXPECT_EQ(TdxRibbonPainter::GetEllipsisText(dc, "", 100), "");
    // A width of zero or less gives an empty text, without the dots.
    EXPECT_EQ(TdxRibbonPainter::GetEllipsisText(dc, line, 0), "");
    EXPECT_EQ(TdxRibbonPainter::GetEllipsisText(dc, line, -5), "");
}

TEST_F(RibbonPaintTest, ApplicationButtonGlyphs)
{
    NewRibbon({"Один"_cp}, 1106, 750, true);
    const TRect button = ViewInfo()->GetApplicationButtonRect();
    // The glyph's area, 9 pixels in from each edge of the button. Its centre and its top left
    // corner are the points probed below.
    const TRect inner{button.Left + 9, button.Top + 9, button.Right - 9, button.Bottom - 9};
    const int cx = (inner.Left + inner.Right) / 2, cy = (inner.Top + inner.Bottom) / 2;
    Ribbon->SetSkin(&Recorder);

    // A 32-bit glyph blends with its alpha: a transparent corner leaves the paper.
    TBitmap glyph32;
    glyph32.SetPixelFormat(pf32bit);
    glyph32.SetSize(16, 16);
    for (int y = 0; y < 16; ++y) {
        auto* row = static_cast<std::uint32_t*>(glyph32.ScanLine(y));
        for (int x = 0; x < 16; ++x)
            row[x] = x < 4 && y < 4 ? 0 : 0xFFFF0000u;  // premultiplied opaque red
    }
    {
        CanvasBitmap bitmap(Ribbon->GetWidth(), 80, clWhite);
        Ribbon->GetRibbonPainter()->DrawApplicationButtonGlyph(bitmap.Canvas.get(), button, &glyph32);
        EXPECT_EQ(bitmap.At(cx, cy), clRed);
        EXPECT_EQ(bitmap.At(inner.Left, inner.Top), clWhite);
    }
    // A 24-bit glyph leaves out its transparent colour (the bottom-left pixel's).
    TBitmap glyph24;
    glyph24.SetPixelFormat(pf24bit);
    glyph24.SetSize(16, 16);
    // Lime fills the whole glyph, including the bottom left pixel that decides the transparent
    // colour. The blue square from 4 to 12 covers the centre, so the centre probe finds blue and
    // the lime margin leaves the paper white.
    glyph24.GetCanvas()->GetBrush()->SetColor(clLime);
    glyph24.GetCanvas()->FillRect({0, 0, 16, 16});
    glyph24.GetCanvas()->GetBrush()->SetColor(clBlue);
    glyph24.GetCanvas()->FillRect({4, 4, 12, 12});
    {
        CanvasBitmap bitmap(Ribbon->GetWidth(), 80, clWhite);
        Ribbon->GetRibbonPainter()->DrawApplicationButtonGlyph(bitmap.Canvas.get(), button, &glyph24);
        EXPECT_EQ(bitmap.At(cx, cy), clBlue);
        EXPECT_EQ(bitmap.At(inner.Left + 1, inner.Top + 1), clWhite);
    }
}

} // namespace
