/*
 * Checks the drawn edges, focus rectangles, frame controls and check box sheet pixel by pixel.
 * Most tests draw one control on a fresh canvas through EdgePicture or FramePicture, which turn
 * the result into rows of letters by way of kLegend. The expected values are then whole pictures,
 * single rows, or counts of one letter. Differences between two pictures isolate a glyph from the
 * frame around it. Return values, rectangle adjustment and refused arguments are checked on a
 * canvas directly.
 */
#include "platform/gdi/user_drawing.h"

#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Must differ from all the other legend colours: '.' then proves that a pixel was not painted,
// which the transparent corners and the hollow edges rely on.
constexpr COLORREF kPaper = RGB(1, 2, 3);

// Classic 3-D colours by letter: f face (also the light colour), w highlight, s shadow, d dark
// shadow, k text, '.' the paper the test starts from.
// clang-format off
const std::vector<std::pair<COLORREF, char>> kLegend = {
    {kPaper, '.'},          {RGB(212, 208, 200), 'f'}, {RGB(255, 255, 255), 'w'},
    {RGB(128, 128, 128), 's'}, {RGB(64, 64, 64), 'd'},  {RGB(0, 0, 0), 'k'},
};
// clang-format on

std::vector<std::string> EdgePicture(int width, int height, UINT edge, UINT flags, TRect* adjusted = nullptr)
{
    TextCanvas canvas(width, height);
    canvas.Clear(kPaper);
    TRect rect{0, 0, width, height};
    EXPECT_TRUE(DrawEdge(canvas.DC(), &rect, edge, flags));
    // Copied out whatever the flags are, so a caller can also check that the rectangle stayed as
    // it was.
    if (adjusted)
        *adjusted = rect;
    return canvas.Rows(kLegend);
}

// Draws one control over the full canvas. A refused call is reported by EXPECT_TRUE, but the
// picture is still returned, so the caller's own checks run as well.
std::vector<std::string> FramePicture(int width, int height, UINT type, UINT state)
{
    TextCanvas canvas(width, height);
    canvas.Clear(kPaper);
    TRect rect{0, 0, width, height};
    EXPECT_TRUE(DrawFrameControl(canvas.DC(), &rect, type, state));
    return canvas.Rows(kLegend);
}

// Counts one letter over the whole picture. Subtracting the counts of two pictures with the same
// frame leaves just the glyph's pixels.
int Count(const std::vector<std::string>& rows, char letter)
{
    int count = 0;
    for (const std::string& row : rows)
        count += static_cast<int>(std::count(row.begin(), row.end(), letter));
    return count;
}

} // namespace

TEST(DrawEdge, ClassicBordersOwnTheirCorners)
{
    struct Case
    {
        UINT edge, flags;
        int width, height;
        std::vector<std::string> picture;
    };
    // Where opposite sides meet, the bottom and right lines own the shared corners: the first
    // picture has "ffffd" on top and a full "ddddd" below. A side that is not drawn gives up its
    // corner, so with BF_TOP | BF_LEFT the top line is a full "sss", and with BF_BOTTOMRIGHT the
    // inner shadow line starts at column 0. Without BF_MIDDLE the inside keeps the paper.
    const Case cases[] = {
        {EDGE_RAISED, BF_RECT | BF_MIDDLE, 5, 5, {"ffffd", "fwwsd", "fwfsd", "fsssd", "ddddd"}},
        {EDGE_SUNKEN, BF_RECT, 5, 5, {"ssssw", "sddfw", "sd.fw", "sfffw", "wwwww"}},
        {EDGE_ETCHED, BF_RECT, 5, 5, {"ssssw", "swwsw", "sw.sw", "ssssw", "wwwww"}},
        {EDGE_RAISED, BF_RECT | BF_FLAT, 4, 4, {"ssss", "sffs", "sffs", "ssss"}},
        {BDR_RAISEDINNER, BF_RECT | BF_MONO, 3, 3, {"www", "w.w", "www"}},
        {EDGE_RAISED, BF_BOTTOMRIGHT, 4, 4, {"..sd", "..sd", "sssd", "dddd"}},
        {BDR_SUNKENOUTER, BF_TOP | BF_LEFT, 3, 3, {"sss", "s..", "s.."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinRows(EdgePicture(c.width, c.height, c.edge, c.flags)), JoinRows(c.picture))
            << "edge " << c.edge << " flags " << c.flags;
}

TEST(DrawEdge, AdjustMovesTheRectangleInsideTheDrawnSides)
{
    TRect rect;
    EdgePicture(10, 8, EDGE_RAISED, BF_RECT | BF_ADJUST, &rect);
    // EDGE_RAISED is two lines thick, so each side of the 10 by 8 rectangle moves in by 2.
    EXPECT_EQ(rect, (TRect{2, 2, 8, 6}));
    EdgePicture(10, 8, BDR_SUNKENOUTER, BF_LEFT | BF_BOTTOM | BF_ADJUST, &rect);
    // A one-line border moves only the sides that were drawn: Left goes from 0 to 1 and Bottom
    // from 8 to 7, while Top and Right stay.
    EXPECT_EQ(rect, (TRect{1, 0, 10, 7}));
    EdgePicture(10, 8, EDGE_RAISED, BF_RECT, &rect);
    EXPECT_EQ(rect, (TRect{0, 0, 10, 8})) << "without BF_ADJUST the rectangle stays";
    TextCanvas canvas(4, 4);
    // Diagonal edges are refused with FALSE, as is a null rectangle.
    EXPECT_FALSE(DrawEdge(canvas.DC(), &rect, EDGE_RAISED, BF_DIAGONAL | BF_TOP | BF_RIGHT));
    EXPECT_FALSE(DrawEdge(canvas.DC(), nullptr, EDGE_RAISED, BF_RECT));

    HDC recorder = CreateRecordingDC();
    // Set again because the earlier calls wrote their results into the same variable.
    rect = {0, 0, 10, 8};
    EXPECT_TRUE(DrawEdge(recorder, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(rect, (TRect{2, 2, 8, 6})) << "a recording DC adjusts the same";
    const Recording recording = TakeRecording(recorder);
    ASSERT_EQ(recording.Calls.size(), 1u);
    EXPECT_EQ(recording.Calls[0].Function, "DrawEdge");
    // The recording holds the rectangle as it was passed in, although the caller's copy has
    // already been moved to {2, 2, 8, 6}.
    EXPECT_EQ(recording.Calls[0].Rect, (TRect{0, 0, 10, 8}));
    EXPECT_EQ(recording.Calls[0].Values, (std::vector<long>{long(EDGE_SUNKEN), long(BF_RECT | BF_ADJUST)}));
    DeleteDC(recorder);
}

TEST(DrawEdge, UsesTheCurrentSystemColours)
{
    const int index = COLOR_3DDKSHADOW;
    const COLORREF red = RGB(255, 0, 0);
    SetSysColors(1, &index, &red);
    const std::vector<std::string> rows = EdgePicture(3, 3, BDR_RAISEDOUTER, BF_RECT);
    // Put back before the check, because the system colours are shared state and a leftover red
    // would change the pictures of later tests.
    ResetSysColors();
    // Red is not in kLegend, so it reads as '?'. The bottom row belongs wholly to the dark side,
    // corners included.
    EXPECT_EQ(rows[2], "???") << "the dark side took the injected colour";
}

TEST(DrawFocusRect, InvertsAlternatePixelsAndTwiceRestores)
{
    TextCanvas canvas(6, 4);
    const TRect rect{0, 0, 6, 4};
    ASSERT_TRUE(DrawFocusRect(canvas.DC(), &rect));
    // Border pixels with an even x + y are inverted. In row 1 that leaves x = 0 (sum 1) white and
    // turns x = 5 (sum 6) black.
    EXPECT_EQ(JoinRows(canvas.Rows()), JoinRows({"#.#.#.", ".....#", "#.....", ".#.#.#"}));
    DrawFocusRect(canvas.DC(), &rect);
    EXPECT_EQ(JoinRows(canvas.Rows()), JoinRows({"......", "......", "......", "......"}));

    // On any picture, and with the parity taken in device coordinates.
    TextCanvas busy(9, 7);
    // Filled before the viewport origin moves, so here logical and device coordinates are still
    // the same.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            SetPixel(busy.DC(), x, y, RGB(x * 25, y * 30, (x * y) % 256));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            pixels.push_back(busy.Pixel(x, y));
    SetViewportOrgEx(busy.DC(), 1, 0, nullptr);
    const TRect inner{1, 1, 7, 6};
    DrawFocusRect(busy.DC(), &inner);
    // The frame starts at device (2, 1): an odd sum stays, an even one is inverted.
    EXPECT_EQ(busy.Pixel(2, 1), RGB(50, 30, 2));
    // Device (3, 1) has the even sum 4 and is inverted. Its logical position is (2, 1) with the
    // odd sum 3, so parity taken in logical coordinates would fail here.
    EXPECT_EQ(busy.Pixel(3, 1), RGB(255 - 75, 255 - 30, 255 - 3));
    DrawFocusRect(busy.DC(), &inner);
    std::vector<COLORREF> after;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            after.push_back(busy.Pixel(x, y));
    // Inverting is its own undo, so the second call must bring back each pixel, inside and outside
    // the frame.
    EXPECT_EQ(after, pixels);
}

TEST(DrawFrameControl, CheckedAndUncheckedBoxesDifferOnlyInTheTick)
{
    const std::vector<std::string> off = FramePicture(13, 13, DFC_BUTTON, DFCS_BUTTONCHECK);
    const std::vector<std::string> on = FramePicture(13, 13, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    int tick = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            if (off[y][x] == on[y][x])
                continue;
            // Wherever the two boxes differ, the tick must have put black on the white inside; a
            // change to the frame would fail one of these two checks.
            EXPECT_EQ(on[y][x], 'k') << x << "," << y;
            EXPECT_EQ(off[y][x], 'w') << x << "," << y;
            ++tick;
        }
    EXPECT_EQ(tick, 21) << "the tick has 21 pixels";
    EXPECT_EQ(off[0], "ssssssssssssw") << "the light top line yields the top-right corner";
    EXPECT_EQ(off[12], "wwwwwwwwwwwww");
    EXPECT_EQ(off[6], "sdwwwwwwwwwfw");
    const std::vector<std::string> greyed =
        FramePicture(13, 13, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
    EXPECT_EQ(Count(greyed, 'k'), 0);
    EXPECT_EQ(greyed[3][4], 'f') << "an inactive box has the face colour inside";
    // Both boxes have the same shadow pixels in their frame, which cancel out in the subtraction
    // and leave the 21 of the tick.
    EXPECT_EQ(Count(greyed, 's') - Count(off, 's'), 21) << "and a shadow-coloured tick";
}

TEST(DrawFrameControl, RadioButtonsAndTheirMask)
{
    const std::vector<std::string> on = FramePicture(12, 12, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    EXPECT_EQ(on[5][5], 'k');
    EXPECT_EQ(on[0][0], '.') << "corners outside the circle stay";
    EXPECT_EQ(on[0][5], 's') << "the outer ring's upper-left half is the shadow";
    EXPECT_EQ(on[11][6], 'w') << "and its lower-right half the highlight";
    EXPECT_EQ(on[2][2], 'd') << "the inner ring's upper-left half is the dark shadow";
    const std::vector<std::string> off = FramePicture(12, 12, DFC_BUTTON, DFCS_BUTTONRADIO);
    EXPECT_EQ(off[5][5], 'w');
    const std::vector<std::string> mask = FramePicture(12, 12, DFC_BUTTON, DFCS_BUTTONRADIOMASK);
    EXPECT_EQ(mask[5][5], 'k');
    EXPECT_EQ(mask[0][0], 'w');
    // The mask must be black exactly where the button painted something, and the button's
    // untouched pixels show as '.'. A mask that is one pixel off would clip the ring or leave a
    // rim of background.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(mask[y][x] == 'k', on[y][x] != '.') << "the mask covers the image at " << x << "," << y;
}

TEST(DrawFrameControl, ScrollArrowsPointTheirWay)
{
    struct Case
    {
        UINT state;
        std::vector<int> blackRowWidths; // widths of the rows holding arrow pixels, top to bottom
    };
    // Each list adds up to 16 pixels, the number that the inactive arrow is checked against
    // further down.
    const Case cases[] = {
        {DFCS_SCROLLUP, {1, 3, 5, 7}},
        {DFCS_SCROLLDOWN, {7, 5, 3, 1}},
        {DFCS_SCROLLCOMBOBOX, {7, 5, 3, 1}},
        {DFCS_SCROLLLEFT, {1, 2, 3, 4, 3, 2, 1}},
        {DFCS_SCROLLRIGHT, {1, 2, 3, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        // The button around the arrow has no black, so rows without 'k' are skipped and the widths
        // describe the arrow alone.
        const std::vector<std::string> rows = FramePicture(17, 17, DFC_SCROLL, c.state);
        std::vector<int> widths;
        for (const std::string& row : rows)
            if (int n = static_cast<int>(std::count(row.begin(), row.end(), 'k')))
                widths.push_back(n);
        EXPECT_EQ(widths, c.blackRowWidths) << "state " << c.state;
    }
    const std::vector<std::string> up = FramePicture(17, 17, DFC_SCROLL, DFCS_SCROLLUP);
    const std::vector<std::string> pushed = FramePicture(17, 17, DFC_SCROLL, DFCS_SCROLLUP | DFCS_PUSHED);
    // Stops at 16 so that y + 1 and x + 1 stay inside the 17 by 17 picture.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(up[y][x] == 'k', pushed[y + 1][x + 1] == 'k')
                << "pushed arrows move down-right one pixel";
    EXPECT_EQ(pushed[0], std::string(17, 's')) << "a pushed button has a flat shadow frame";
    const std::vector<std::string> inactive = FramePicture(17, 17, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE);
    EXPECT_EQ(Count(inactive, 'k'), 0);
    // The frames cancel out, leaving the arrow's 1 + 3 + 5 + 7 = 16 pixels.
    EXPECT_EQ(Count(inactive, 's') - Count(up, 's'), 16) << "the arrow is drawn in the shadow colour";
}

// The colour depends on the diagonal distance from the corner, repeating every four steps: 0 is
// face, 1 and 2 shadow, 3 highlight. In the top row only x = 11 lies on the grip, at distance 11,
// and 11 mod 4 = 3 makes it 'w'. Pixels beyond that diagonal are plain face colour.
TEST(DrawFrameControl, SizeGripRidgesRunFromTheCorner)
{
    const std::vector<std::string> grip = FramePicture(12, 12, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    // From the corner outwards: a face gap, two shadow diagonals, a highlight, again and again.
    EXPECT_EQ(grip[11], "wssfwssfwssf");
    EXPECT_EQ(grip[10], "fwssfwssfwss");
    EXPECT_EQ(grip[0], "fffffffffffw");
    const std::vector<std::string> right = FramePicture(12, 12, DFC_SCROLL, DFCS_SCROLLSIZEGRIPRIGHT);
    EXPECT_EQ(right[11], "fsswfsswfssw") << "the mirrored grip starts at the bottom-left corner";
}

TEST(DrawFrameControl, CaptionGlyphs)
{
    const std::vector<std::string> close = FramePicture(16, 14, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    // Start values beyond both ends; if no black pixel is found, left stays greater than right and
    // the ASSERT_LE below stops the test.
    int left = 16, right = -1;
    for (const std::string& row : close)
        for (int x = 0; x < 16; ++x)
            if (row[x] == 'k') {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LE(left, right);
    // The column left + right - x mirrors x about the middle of the glyph and stays between left
    // and right, so the index cannot leave the row.
    for (int y = 0; y < 14; ++y)
        for (int x = left; x <= right; ++x)
            EXPECT_EQ(close[y][x] == 'k', close[y][left + right - x] == 'k')
                << "the cross is symmetric at " << x << "," << y;
    const std::vector<std::string> minimise = FramePicture(16, 14, DFC_CAPTION, DFCS_CAPTIONMIN);
    const std::vector<std::string> maximise = FramePicture(16, 14, DFC_CAPTION, DFCS_CAPTIONMAX);
    const std::vector<std::string> restore = FramePicture(16, 14, DFC_CAPTION, DFCS_CAPTIONRESTORE);
    EXPECT_GT(Count(maximise, 'k'), Count(minimise, 'k'));
    EXPECT_NE(JoinRows(restore), JoinRows(maximise));
    EXPECT_EQ(minimise[0], "fffffffffffffffd") << "raised edge";
    EXPECT_EQ(Count(FramePicture(16, 14, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE), 'k'), 0);
}

TEST(DrawFrameControl, PushButtonsAndArguments)
{
    TextCanvas canvas(20, 10);
    TRect rect{0, 0, 20, 10};
    EXPECT_TRUE(DrawFrameControl(canvas.DC(), &rect, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT));
    // The raised edge is two pixels thick, so DFCS_ADJUSTRECT turns 20 by 10 into the 16 by 6
    // inside it.
    EXPECT_EQ(rect, (TRect{2, 2, 18, 8}));
    EXPECT_EQ(canvas.Pixel(19, 9), RGB(64, 64, 64));
    EXPECT_EQ(canvas.Pixel(10, 5), RGB(212, 208, 200));
    // The call above shrank the rectangle, so it is set back to the full canvas to make (0, 0)
    // part of the next button.
    rect = {0, 0, 20, 10};
    DrawFrameControl(canvas.DC(), &rect, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(128, 128, 128)) << "pushed buttons are sunken";
    // An unknown control type is refused, and so is a null rectangle.
    EXPECT_FALSE(DrawFrameControl(canvas.DC(), &rect, 9, 0));
    EXPECT_FALSE(DrawFrameControl(canvas.DC(), nullptr, DFC_BUTTON, 0));
    // The width INT_MAX - INT_MIN is 2^32 - 1 and does not fit a 32-bit int. All three drawing
    // functions must refuse such a rectangle.
    TRect far{INT_MIN, 0, INT_MAX, 10};
    EXPECT_FALSE(DrawFrameControl(canvas.DC(), &far, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_FALSE(DrawEdge(canvas.DC(), &far, EDGE_RAISED, BF_RECT));
    EXPECT_FALSE(DrawFocusRect(canvas.DC(), &far));
    const std::vector<std::string> menuCheck = FramePicture(11, 11, DFC_MENU, DFCS_MENUCHECK);
    EXPECT_EQ(Count(menuCheck, 'k'), 21);
    // 21 black and 100 white pixels make up all 121, so no paper shows through: the glyph is
    // painted with its background.
    EXPECT_EQ(Count(menuCheck, 'w'), 121 - 21) << "menu glyphs are black on white masks";
}

// The 52 by 39 sheet is a grid of 13 by 13 cells, four across and three down. Columns 0 and 2 hold
// unchecked boxes, each with its checked partner one column to the right.
TEST(CheckBoxSheet, CellsDifferFromTheirCheckedNeighboursOnlyInTheTick)
{
    TextCanvas canvas(52, 39);
    HBITMAP sheet = CreateCheckBoxSheet();
    ASSERT_NE(sheet, nullptr);
    BITMAP info{};
    ASSERT_GT(GetObject(sheet, sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, 52);
    EXPECT_EQ(info.bmHeight, 39);
    HDC source = CreateCompatibleDC(nullptr);
    SelectObject(source, sheet);
    for (int row = 0; row < 3; ++row)
        for (int column : {0, 2}) {
            int differing = 0;
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 13; ++x) {
                    // For row 1 and column 2 the unchecked cell starts at (26, 13) and the checked
                    // one at (39, 13).
                    const COLORREF off = GetPixel(source, column * 13 + x, row * 13 + y);
                    const COLORREF on = GetPixel(source, (column + 1) * 13 + x, row * 13 + y);
                    if (off == on)
                        continue;
                    ++differing;
                    // A tick is either black or the grey of the classic shadow colour; any other
                    // difference means the two boxes do not match.
                    EXPECT_TRUE(on == RGB(0, 0, 0) || on == RGB(128, 128, 128)) << row << "," << column;
                }
            // Without this, two identical cells would pass, since the loop would find nothing to
            // compare.
            EXPECT_GT(differing, 0) << "row " << row << " column " << column;
        }
    // Frees the DC first, so the sheet is no longer selected when it is deleted.
    DeleteDC(source);
    DeleteObject(sheet);
}
