// One paint of each style, recorded and replayed call by call: every client pixel outside the
// active page is written, each by one part only (button, tab, row, frame, page, background), and
// nothing lands on the page's window.
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/pagecontrol/painters/buttoned_painters.h"
#include "controls/pagecontrol/painters/onenote_painter.h"
#include "tests/controls/pagecontrol/painters/fake_tab_theme.h"
#include "tests/controls/pagecontrol/painters/painters_test_support.h"
#include "tests/platform/gdi/pixel_rows.h"

#include <gtest/gtest.h>

namespace
{

// Names the part that the following drawing calls belong to, as a call of the recording.
void Mark(TcxPCCustomPainter* painter, const char* part)
{
    // The mark goes to whatever DC the painter's canvas holds at that moment. On a DC with no
    // recorder nothing is added, so a marked painter still draws as its base does.
    HDC dc = painter->GetParentInfo()->Canvas()->GetHandle();
    if (DeviceContext* context = FindDC(dc); context != nullptr && context->Recorder() != nullptr)
        context->Recorder()->Add({.Function = "Part", .Text = part});
}

// A painter of class P that marks every part before drawing it.
template <typename P>
class Marked : public P
{
public:
    using P::P;
    // The mark precedes the base call because ReplayParts credits a call to the last mark before
    // it.
    void DrawNavigatorButton(TcxPCNavigatorButton kind, const TRect& r) override
    {
        Mark(this, "button");
        P::DrawNavigatorButton(kind, r);
    }
    void DrawTab(int visibleIndex) override
    {
        Mark(this, "tab");
        P::DrawTab(visibleIndex);
    }
    void PaintFrame() override
    {
        Mark(this, "frame");
        P::PaintFrame();
    }
    void FillPageClientArea() override
    {
        Mark(this, "page");
        P::FillPageClientArea();
    }
    // Here the mark follows the base call. The parts inside have set their own marks by then, and
    // without this one anything Paint draws after the content would be credited to the last of
    // them.
    void PaintContent() override
    {
        P::PaintContent();
        Mark(this, "background");
    }
};

// The flat family also marks its separators and row borders.
template <typename P>
class MarkedRows : public Marked<P>
{
public:
    using Marked<P>::Marked;
    void DrawTabSeparator(const TRect& r) override
    {
        Mark(this, "row");
        Marked<P>::DrawTabSeparator(r);
    }
    void DrawRowBorder(TRect& r, int row) override
    {
        Mark(this, "row");
        Marked<P>::DrawRowBorder(r, row);
    }
};

// Both vectors hold one entry per pixel in row order, so pixel (x, y) is at y * width + x.
struct PartMap
{
    std::vector<int> Owner;   // part number per pixel, -1 for none
    std::vector<bool> Clash;  // written by two parts
};

// Replays each call alone on two canvases of different fill colours: a pixel that differs from
// the fill on either was written by that call.
PartMap ReplayParts(const Recording& recording, int width, int height, std::vector<std::string>& parts)
{
    PartMap map{std::vector<int>(std::size_t(width * height), -1), std::vector<bool>(std::size_t(width * height), false)};
    // Drawing ahead of the first mark gets -1, the value of an untouched pixel, and so shows up as
    // unwritten in CheckParts.
    int current = -1;
    // The two fills differ in every channel. A call that paints exactly 0x010203 leaves the first
    // canvas as it was but still changes the second, so it is noticed.
    PixelCanvas first(width, height, 0x010203), second(width, height, 0xFDFEFC);
    for (const RecordedCall& call : recording.Calls) {
        if (call.Function == "Part") {
            const auto it = std::find(parts.begin(), parts.end(), std::string(call.Text));
            // For a new name the iterator is the end, whose distance from the start is the index
            // the name gets: with two parts known, the third becomes 2. It is taken before
            // push_back, which can invalidate the iterator.
            current = int(it - parts.begin());
            if (it == parts.end())
                parts.push_back(std::string(call.Text));
            continue;
        }
        if (!call.Replay)
            continue;
        // Without a fresh fill the pixels of earlier calls would still differ and be credited to
        // the current part too.
        first.Fill(0x010203);
        second.Fill(0xFDFEFC);
        const Recording single{{call}, recording.Holds};
        PlayRecording(first.DC(), single);
        PlayRecording(second.DC(), single);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (first.Color(x, y) == 0x010203 && second.Color(x, y) == 0xFDFEFC)
                    continue;
                int& owner = map.Owner[std::size_t(y * width + x)];
                // A part may write its own pixel again, as when text goes over a fill. A second
                // part sets the flag, and nothing clears it afterwards, though Owner moves on to
                // the later part.
                if (owner != -1 && owner != current)
                    map.Clash[std::size_t(y * width + x)] = true;
                owner = current;
            }
    }
    return map;
}

// With pageFilled false the page is left to the sheets (a themed style's pane lies under them).
template <typename P>
void CheckParts(TcxPageControl* pages, const char* name, bool pageFilled = true)
{
    using Painter = std::conditional_t<std::is_base_of_v<TcxPCExtraFlatPainter, P>, MarkedRows<P>, Marked<P>>;
    // MarkedRows overrides DrawTabSeparator and DrawRowBorder, so it is used for painters derived
    // from TcxPCExtraFlatPainter; the rest get Marked.
    Painter marked(pages);
    TcxPCStandardPainter* painter = &marked;
    // This painter is not the control's own, so its buttons have to be laid out by hand before
    // Paint.
    painter->CalculateNavigatorButtons(pages->GetShownButtons());
    const int width = pages->GetWidth(), height = pages->GetHeight();
    const TRect sheet = pages->GetActiveSheet()->GetBoundsRect();
    HDC dc = CreateRecordingDC();
    HRGN clip = CreateRectRgn(0, 0, width, height);
    HRGN hole = CreateRectRgn(sheet.Left, sheet.Top, sheet.Right, sheet.Bottom);
    CombineRgn(clip, clip, hole, RGN_DIFF);
    // SelectClipRgn copies the region, which lets both handles go at once while the DC keeps the
    // clip: the control less the active sheet.
    SelectClipRgn(dc, clip);
    DeleteObject(hole);
    DeleteObject(clip);
    TCanvas* canvas = pages->GetCanvas();
    canvas->Lock();
    canvas->SetHandle(dc);
    pages->GetCxCanvas()->PushClipRegion();
    painter->Paint();
    pages->GetCxCanvas()->PopClipRegion();
    // The canvas must let go of the DC before the DC is deleted below.
    canvas->SetHandle(nullptr);
    canvas->Unlock();
    const Recording recording = TakeRecording(dc);
    DeleteDC(dc);

    std::vector<std::string> parts;
    const PartMap map = ReplayParts(recording, width, height, parts);
    int unwritten = 0, clashes = 0, onSheet = 0;
    TPoint firstUnwritten{-1, -1}, firstClash{-1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y * width + x);
            if (PtInRect(sheet, TPoint{x, y})) {
                onSheet += map.Owner[i] != -1;
                continue;
            }
            // The increment runs for each unwritten pixel but yields 0 just for the first, so the
            // count goes on while the position stays at the first one in row order.
            if (map.Owner[i] == -1 && unwritten++ == 0)
                firstUnwritten = {x, y};
            if (map.Clash[i] && clashes++ == 0)
                firstClash = {x, y};
        }
    EXPECT_EQ(unwritten, 0) << name << " first at " << firstUnwritten.X << "," << firstUnwritten.Y;
    EXPECT_EQ(clashes, 0) << name << " first at " << firstClash.X << "," << firstClash.Y;
    EXPECT_EQ(onSheet, 0) << name;
    // Good pixel counts do not prove that these methods ran, so their marks are looked for as
    // well.
    for (const char* part : {"tab", "frame", "page"})
        if (pageFilled || std::string(part) != "page") {
            EXPECT_NE(std::find(parts.begin(), parts.end(), part), parts.end()) << name << " " << part;
        }
}

}  // namespace

TEST_F(PainterTest, EveryPixelComesFromOnePart)
{
    struct Case
    {
        int Style;
        TcxTabPosition Position;
        bool Frame;
    };
    // Styles 8, 9 and 10 run twice, without and with a frame and with the tabs on different sides.
    const Case kCases[] = {{1, tpTop, false},  {5, tpTop, false},    {6, tpBottom, true}, {7, tpLeft, false},
                           {8, tpBottom, false}, {8, tpTop, true},   {2, tpTop, false},   {3, tpBottom, true},
                           {9, tpTop, false},  {9, tpRight, true},   {10, tpTop, false},  {10, tpLeft, true}};
    for (const Case& c : kCases) {
        TcxPageControl* pages = MakePages(c.Style, c.Position,
                                          {"Рубрикатор"_cp, "Карта"_cp, "О справочнике"_cp, "Найденное"_cp,
                                           "Избранное"_cp},
                                          {10, 10, 230, 110});
        pages->SetShowFrame(c.Frame);
        pages->SetActivePageIndex(1);
        // CheckParts does not ask for a button mark, so this makes sure that navigator buttons are
        // there to be drawn.
        ASSERT_FALSE(pages->GetShownButtons().Empty()) << c.Style;
        const std::string name = std::to_string(c.Style) + "/" + std::to_string(c.Position);
        // CheckParts builds the painter from its template argument, so the class has to match the
        // style; the default branch serves style 10.
        switch (c.Style) {
        case 1: CheckParts<TcxPCTabsPainter>(pages, name.c_str()); break;
        case 5: CheckParts<TcxPCExtraFlatPainter>(pages, name.c_str()); break;
        case 6: CheckParts<TcxPCUltraFlatPainter>(pages, name.c_str()); break;
        case 7: CheckParts<TcxPCFlatPainter>(pages, name.c_str()); break;
        case 8: CheckParts<TcxPCOffice11Painter>(pages, name.c_str()); break;
        case 2: CheckParts<TcxPCButtonsPainter>(pages, name.c_str()); break;
        case 3: CheckParts<TcxPCFlatButtonsPainter>(pages, name.c_str()); break;
        case 9: CheckParts<TcxPCSlantedPainter>(pages, name.c_str()); break;
        default: CheckParts<TcxPCOneNotePainter>(pages, name.c_str()); break;
        }
        delete pages;
    }
}

TEST_F(PainterTest, TheThemedTabsStyleWritesEveryPixelOnce)
{
    fake_tab_theme::Install();
    for (const TcxTabPosition position : {tpTop, tpRight}) {
        TcxPageControl* pages = MakePages(1, position,
                                          {"Рубрикатор"_cp, "Карта"_cp, "О справочнике"_cp, "Найденное"_cp,
                                           "Избранное"_cp},
                                          {10, 10, 230, 110});
        pages->GetLookAndFeel()->SetNativeStyle(true);
        pages->SetActivePageIndex(1);
        // Without this a control that fell back to the unthemed drawing would be checked in its
        // place.
        ASSERT_TRUE(pages->GetPainter()->IsNativePainter());
        ASSERT_FALSE(pages->GetShownButtons().Empty());
        CheckParts<TcxPCTabsPainter>(pages, position == tpTop ? "themed top" : "themed right", false);
        delete pages;
    }
    FakeTheme::Remove();
}
