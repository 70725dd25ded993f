/*
 * Checks the group box from the bare geometry of its caption and frame up to its painted pixels,
 * the room it leaves for children, its styles, its accelerator and its themed look. The layout
 * test calls the rectangle functions directly. The others put a box on the fixture's form, show
 * it, change a setting, let the message queue run empty and then read the box's state or paint it
 * into a bitmap. The themed tests put fake theme functions in place before the box exists, and
 * delete the form before they remove the fake.
 */
#include "controls/editors/specialised/group_box.h"

#include "controls/editors/edit_paint.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/std_edit.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/window_api.h"
#include "platform/user/test_driver.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Captions on the left and right are turned on their side, so the 40 x 13 caption becomes 13 wide
// and 40 tall. It then reaches one pixel past the box: from -1 on the left, and to 186 on the
// right of a box 185 wide.
TEST(GroupBoxLayout, CaptionRectanglesOfTheThirteenAlignments)
{
    struct Case
    {
        TcxCaptionAlignment Alignment;
        int Shadow;
        // Left, top, right and bottom, with the right and bottom edges one past the last pixel:
        // {8, 0, 48, 13} is 40 wide and 13 high.
        TRect Expected;
    };
    // A 185 x 105 box and a caption 40 long and 13 high.
    const Case cases[] = {
        {alTopLeft, 0, {8, 0, 48, 13}},        {alTopCenter, 0, {72, 0, 112, 13}},
        {alTopRight, 0, {137, 0, 177, 13}},    {alBottomLeft, 0, {8, 90, 48, 103}},
        {alBottomCenter, 0, {72, 90, 112, 103}}, {alBottomRight, 0, {137, 90, 177, 103}},
        {alLeftTop, 0, {-1, 8, 12, 48}},       {alLeftCenter, 0, {-1, 33, 12, 73}},
        {alLeftBottom, 0, {-1, 57, 12, 97}},   {alRightTop, 0, {173, 8, 186, 48}},
        {alRightCenter, 0, {173, 32, 186, 72}}, {alRightBottom, 0, {173, 57, 186, 97}},
        {alCenterCenter, 0, {72, 46, 112, 59}},
        // A shadow takes 3 pixels from the box where the caption is measured from the far side.
        {alTopCenter, 3, {71, 0, 111, 13}},    {alTopRight, 3, {134, 0, 174, 13}},
        {alLeftBottom, 3, {-1, 54, 12, 94}},   {alRightBottom, 3, {173, 57, 186, 97}},
        {alCenterCenter, 3, {71, 44, 111, 57}},
    };
    for (const Case& c : cases) {
        // The numbers come from a margin of 8 pixels at the corners. Top right starts at 185 - 8 -
        // 40 = 137, and with a shadow at 182 - 8 - 40 = 134. Centres round down, (185 - 40) / 2 =
        // 72, yet the left centre starts at 33 where the right centre starts at 32. Bottom
        // captions end at 103, two pixels above the box's edge.
        const TRect r = GroupBoxCaptionRect(c.Alignment, 185, 105, 40, 13, c.Shadow);
        EXPECT_EQ(RectText(r), RectText(c.Expected)) << int(c.Alignment) << " shadow " << c.Shadow;
    }
    // The frame gives way by half the caption's height, 13 / 2 = 6, and only on the caption's
    // side: the top moves to 6, the bottom to 105 - 6 = 99, the left to 6 and the right to 185 - 6
    // = 179.
    EXPECT_EQ(RectText(GroupBoxFrameRect(alTopLeft, {0, 0, 185, 105}, 13)), "(0,6,185,105)");
    EXPECT_EQ(RectText(GroupBoxFrameRect(alBottomRight, {0, 0, 185, 105}, 13)), "(0,0,185,99)");
    EXPECT_EQ(RectText(GroupBoxFrameRect(alLeftCenter, {0, 0, 185, 105}, 13)), "(6,0,185,105)");
    EXPECT_EQ(RectText(GroupBoxFrameRect(alRightTop, {0, 0, 185, 105}, 13)), "(0,0,179,105)");
}

class GroupBoxPaintTest : public SpecialisedFormTest
{
protected:
    TcxGroupBox* AddBox(int left, int top, int width, int height, const AnsiString& caption = "Районы"_cp)
    {
        // The form owns the box, so no test deletes it, and the pointer is good only as long as
        // Form lives.
        auto* box = new TcxGroupBox(Form);
        box->SetParent(Form);
        box->SetBounds(left, top, width, height);
        box->SetText(caption);
        return box;
    }
};

TEST_F(GroupBoxPaintTest, ContactSheetOfAlignmentsAndBorderStyles)
{
    const TcxEditBorderStyle borders[] = {ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11};
    constexpr int kCellWidth = 150;
    constexpr int kCellHeight = 90;
    // The box is 10 pixels smaller than its cell each way. Painted 5 pixels in, it keeps a margin
    // of 5 on every side.
    TcxGroupBox* box = AddBox(0, 0, kCellWidth - 10, kCellHeight - 10);
    ShowForm();
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(13 * kCellWidth, 7 * kCellHeight);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    for (int row = 0; row < 7; ++row) {
        box->GetStyle()->SetBorderStyle(TcxContainerBorderStyle(borders[row]));
        for (int a = 0; a < 13; ++a) {
            // The column number is cast straight to an alignment, so the sheet counts on the
            // thirteen alignments being numbered 0 to 12 without a gap.
            box->SetAlignment(TcxCaptionAlignment(a));
            test_driver::PumpUntilIdle();
            // Columns are alignments and rows are border styles. Column 2 of row 1, for example,
            // is painted at 2 * 150 + 5 = 305 and 90 + 5 = 95.
            box->PaintTo(sheet.GetCanvas()->GetHandle(), a * kCellWidth + 5, row * kCellHeight + 5);
        }
    }
    SaveScreenshot(sheet, "group_box_sheet");
    // The caption band is left out of the frame: on a single frame the top line has a gap where a
    // top-left caption stands.
    box->GetStyle()->SetBorderStyle(TcxContainerBorderStyle(ebsSingle));
    // The loops leave the box with the last alignment and border style, so both are set again
    // before the single picture is taken.
    box->SetAlignment(alTopLeft);
    test_driver::PumpUntilIdle();
    TBitmap single;
    single.SetPixelFormat(pf32bit);
    single.SetSize(box->GetWidth(), box->GetHeight());
    box->PaintTo(single.GetCanvas()->GetHandle(), 0, 0);
    // Stays -1 when no line is found in the first 20 rows, and the assertion below then fails as
    // it does for a frame too near the top.
    int frameY = -1;
    // Walks down a column to the right of the caption, at 140 / 2 + 40 = 110, until a pixel
    // differs from the one at row 30, which lies inside the box and gives the plain background.
    for (int y = 0; y < 20 && frameY < 0; ++y)
        if (single.GetCanvas()->GetPixels(box->GetWidth() / 2 + 40, y) != single.GetCanvas()->GetPixels(box->GetWidth() / 2 + 40, 30))
            frameY = y;
    SaveScreenshot(single, "group_box_single");
    ASSERT_GE(frameY, 3) << "the frame runs through the caption's middle, not along the top edge";
    // A top-left caption starts 8 pixels in. Pixel 3 is therefore still on the frame line, while
    // pixel 10 is in the gap that the caption leaves.
    EXPECT_EQ(single.GetCanvas()->GetPixels(3, frameY), single.GetCanvas()->GetPixels(box->GetWidth() / 2 + 40, frameY));
    EXPECT_NE(single.GetCanvas()->GetPixels(10, frameY), single.GetCanvas()->GetPixels(box->GetWidth() / 2 + 40, frameY))
        << "no frame line behind the caption";
}

TEST_F(GroupBoxPaintTest, FrameColoursByBorderStyleAndShadowsByCaptionSide)
{
    TcxGroupBox* box = AddBox(10, 10, 140, 80);
    ShowForm();
    const int w = box->GetWidth();
    const int h = box->GetHeight();
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(w, h);
    // Paints the whole box anew for each pixel asked for, so a check sees the settings made just
    // before it and the picture is left showing the last state. ColorToRGB turns system colours
    // into plain ones, so that both sides of a comparison are of the same sort.
    auto pixelAt = [&](int x, int y) {
        test_driver::PumpUntilIdle();
        box->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
        return ColorToRGB(picture.GetCanvas()->GetPixels(x, y));
    };

    // The left side of the frame, halfway down.
    struct FrameCase
    {
        TcxEditBorderStyle Border;
        bool Enabled, Ctl3D;
        TColor Frame;
    };
    // Disabled boxes fall back to the shadow colour in the ultra-flat and Office 11 styles. The
    // last two rows differ only in Ctl3D, which swaps the 3D frame's shadow colour for the window
    // frame colour.
    const FrameCase frames[] = {{ebsUltraFlat, true, true, GetEditHotBorderColor(false)},
                                {ebsUltraFlat, false, true, clBtnShadow},
                                {ebsOffice11, true, true, GetEditHotBorderColor(true)},
                                {ebsOffice11, false, true, clBtnShadow},
                                {ebsSingle, true, true, box->GetStyle()->GetBorderColor()},
                                {ebs3D, true, true, clBtnShadow},
                                {ebs3D, true, false, clWindowFrame}};
    for (const FrameCase& c : frames) {
        box->GetStyle()->SetBorderStyle(TcxContainerBorderStyle(c.Border));
        box->SetEnabled(c.Enabled);
        box->SetCtl3D(c.Ctl3D);
        // With the caption on top the frame's left side runs along column 0, and halfway down it
        // is clear of the caption.
        EXPECT_EQ(pixelAt(0, h / 2), ColorToRGB(c.Frame)) << int(c.Border) << " enabled " << c.Enabled << " 3D " << c.Ctl3D;
    }
    SaveScreenshot(picture, "group_box_3d_without_ctl3d");
    // The last row left Ctl3D off and the 3D border on. Both are put back, since the shadow checks
    // compare with the single border's colour.
    box->SetCtl3D(true);
    box->GetStyle()->SetBorderStyle(TcxContainerBorderStyle(ebsSingle));

    // With a shadow the frame ends 3 pixels early on the right and at the bottom, and the corner
    // below it is in the shadow colour, but only for captions on the top, the left or the middle.
    box->SetEnabled(true);
    box->GetStyle()->SetShadow(true);
    struct ShadowCase
    {
        TcxCaptionAlignment Alignment;
        bool Shadow;
    };
    const ShadowCase shadows[] = {{alTopLeft, true},     {alTopRight, true},     {alLeftCenter, true},
                                  {alCenterCenter, true}, {alBottomLeft, false}, {alRightTop, false}};
    for (const ShadowCase& c : shadows) {
        box->SetAlignment(c.Alignment);
        // Two pixels in from the corner lies within the 3 pixel strip that a shadow takes, and
        // outside the frame.
        EXPECT_EQ(pixelAt(w - 2, h - 2) == ColorToRGB(clBtnShadow), c.Shadow) << int(c.Alignment);
        // On a box 140 wide with a shadow, the frame's right side is column 136, the last one
        // before the strip. Without a shadow the frame runs further out and this column is inside
        // the box.
        EXPECT_EQ(pixelAt(w - 4, h / 2 + 4) == ColorToRGB(box->GetStyle()->GetBorderColor()), c.Shadow)
            << int(c.Alignment);
    }
    // The last row has a caption side that shows no shadow, so the box is painted once more with
    // one that does before the picture is saved.
    box->SetAlignment(alTopLeft);
    test_driver::PumpUntilIdle();
    box->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
    SaveScreenshot(picture, "group_box_shadow");
}

TEST_F(GroupBoxPaintTest, ChildControlsSitInsideTheFrameClearOfTheCaption)
{
    TcxGroupBox* box = AddBox(10, 10, 185, 105);
    box->GetStyle()->SetBorderStyle(TcxContainerBorderStyle(ebsSingle));
    auto* child = new TcxGroupBox(Form);
    child->SetParent(box);
    // The child fills whatever room the box leaves to its children, so its bounds show that room
    // directly.
    child->SetAlign(alClient);
    ShowForm();
    struct Case
    {
        TcxCaptionAlignment Alignment;
        bool CaptionTop, CaptionBottom, CaptionLeft, CaptionRight;
    };
    const Case cases[] = {{alTopLeft, true, false, false, false},
                          {alBottomCenter, false, true, false, false},
                          {alLeftCenter, false, false, true, false},
                          {alRightBottom, false, false, false, true},
                          {alCenterCenter, false, false, false, false}};
    for (const Case& c : cases) {
        box->SetAlignment(c.Alignment);
        test_driver::PumpUntilIdle();
        // The limit of 10 used below stands between the two possible distances: one pixel of
        // frame, or a whole line of caption and a little more. The bottom and right distances are
        // measured from the box's far edges.
        const TRect r = child->GetBoundsRect();
        // One pixel of frame on the other sides; the caption's side keeps a caption line and 3.
        EXPECT_EQ(r.Top > 10, c.CaptionTop) << int(c.Alignment) << " top " << r.Top;
        EXPECT_EQ(box->GetHeight() - r.Bottom > 10, c.CaptionBottom) << int(c.Alignment);
        EXPECT_EQ(r.Left > 10, c.CaptionLeft) << int(c.Alignment);
        EXPECT_EQ(box->GetWidth() - r.Right > 10, c.CaptionRight) << int(c.Alignment);
        // Holds for every alignment: even without a caption on that side, the child must not cover
        // the frame line.
        EXPECT_GE(r.Left, 1);
        EXPECT_GE(r.Top, 1);
    }
}

TEST_F(GroupBoxPaintTest, TheFrameShowsOnlyItsNormalOrDisabledStyle)
{
    TcxGroupBox* box = AddBox(10, 10, 185, 105);
    // Hot tracking is switched on and the other states get colours of their own, so that the box
    // has a hot and a focused style it could wrongly take up.
    box->GetStyle()->SetHotTrack(true);
    box->GetStyleHot()->SetColor(clRed);
    box->GetStyleFocused()->SetColor(clBlue);
    box->GetStyleDisabled()->SetColor(clGray);
    auto* child = new TcxGroupBox(Form);
    child->SetParent(box);
    child->SetBounds(20, 30, 60, 40);
    ShowForm();
    // The child covers 20 to 80 across and 30 to 70 down. The point 150, 80 is thus over the box
    // itself and not over its child.
    test_driver::MoveMouse(test_driver::ScreenPointOf(box->GetHandle(), {150, 80}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(box->GetActiveStyle(), box->GetStyle()) << "the pointer over it";
    box->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(box->GetActiveStyle(), box->GetStyle()) << "the focus in it";
    box->SetEnabled(false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(box->GetActiveStyle(), box->GetStyleDisabled());
}

TEST_F(GroupBoxPaintTest, ALargerCaptionFontMovesTheChildrenClear)
{
    TcxGroupBox* box = AddBox(10, 10, 185, 105);
    auto* child = new TcxGroupBox(Form);
    child->SetParent(box);
    child->SetAlign(alClient);
    ShowForm();
    test_driver::PumpUntilIdle();
    const int before = child->GetTop();
    // Only the font inside the style is changed and nothing is set on the box, so the box has to
    // notice the change and lay out its children again.
    box->GetStyle()->GetFont()->SetSize(box->GetStyle()->GetFont()->GetSize() * 2);
    test_driver::PumpUntilIdle();
    EXPECT_GT(child->GetTop(), before) << "through the style";
    const int styled = child->GetTop();
    // Halving brings back the starting size, and the child has to move up again: the room for the
    // caption shrinks as well as grows.
    box->GetStyle()->GetFont()->SetSize(box->GetStyle()->GetFont()->GetSize() / 2);
    test_driver::PumpUntilIdle();
    EXPECT_LT(child->GetTop(), styled);
}

TEST_F(GroupBoxPaintTest, TheCaptionsAcceleratorFocusesTheFirstChild)
{
    // Holds the focus at the start, so that a move into the box can be seen, and so can the lack
    // of one.
    auto* outside = new TEdit(Form);
    outside->SetParent(Form);
    outside->SetBounds(200, 10, 80, 21);
    TcxGroupBox* box = AddBox(10, 10, 185, 90, "&Районы"_cp);
    box->GetStyle()->SetBorderStyle(TcxContainerBorderStyle(ebs3D));
    auto* first = new TEdit(Form);
    first->SetParent(box);
    first->SetBounds(10, 25, 150, 21);
    auto* second = new TEdit(Form);
    second->SetParent(box);
    second->SetBounds(10, 55, 150, 21);
    ShowForm();
    outside->SetFocus();
    test_driver::PumpUntilIdle();
    // The letter's byte is above 127. Without the cast a signed char would be widened to a huge
    // WPARAM that matches no character. The letter is also the small form of the caption's
    // capital, so the match must not depend on case.
    const WPARAM accelerator = static_cast<unsigned char>("р"_cp[0]);
    // A letter that is not the accelerator gives 0, meaning not handled, and leaves the focus
    // where it was.
    EXPECT_EQ(SendMessage(box->GetHandle(), CM_DIALOGCHAR, WPARAM(static_cast<unsigned char>("й"_cp[0])), 0), 0);
    EXPECT_TRUE(outside->Focused());
    EXPECT_EQ(SendMessage(box->GetHandle(), CM_DIALOGCHAR, accelerator, 0), 1);
    EXPECT_TRUE(first->Focused());
    // The mark that the box is looking for its first child must be gone once the focus has moved.
    EXPECT_FALSE(box->IsSelectingFirst());
    // Disabled, the box passes the character on.
    outside->SetFocus();
    box->SetEnabled(false);
    EXPECT_EQ(SendMessage(box->GetHandle(), CM_DIALOGCHAR, accelerator, 0), 0);
    EXPECT_TRUE(outside->Focused());
    box->SetEnabled(true);
    test_driver::PumpUntilIdle();

    TBitmap shot;
    shot.SetPixelFormat(pf32bit);
    shot.SetSize(box->GetWidth(), box->GetHeight());
    box->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
    SaveScreenshot(shot, "group_box_accelerator");
}

// The theme's group-box part as a fake draws it: a blue frame, light for the disabled state.
std::vector<std::pair<int, int>> ThemedGroupParts;
// The calls are noted in a list outside any test, because a plain function has no way to capture
// one. State 2 is the disabled state, and the colours are written blue, green, red: 0xA0501E is
// mostly blue.
HRESULT DrawFakeGroupPart(HTHEME, HDC dc, int part, int state, const TRect* rect, const TRect*)
{
    ThemedGroupParts.push_back({part, state});
    HBRUSH frame = CreateSolidBrush(state == 2 ? 0xE0C8B0 : 0xA0501E);
    FrameRect(dc, rect, frame);
    DeleteObject(frame);
    return 0;
}

TEST_F(GroupBoxPaintTest, TheThemedFrameIsTheThemesGroupBoxPart)
{
    // Comes before the box is made, so that the box meets the fake theme from its first paint on.
    InstallFakeThemeDrawing(&DrawFakeGroupPart);

    TcxGroupBox* box = AddBox(10, 10, 160, 80);
    box->GetStyle()->SetBorderStyle(TcxContainerBorderStyle(ebsSingle));
    ShowForm();
    TBitmap shot;
    shot.SetPixelFormat(pf32bit);
    shot.SetSize(340, 90);
    shot.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    shot.GetCanvas()->FillRect({0, 0, 340, 90});
    struct Case
    {
        bool Native;
        TcxLookAndFeelKind Kind;
        bool Enabled;
        std::vector<std::pair<int, int>> Parts;
    };
    // The theme's part is expected with the native style, and also with the Office 11 look while
    // the native style is off. The plain standard look must draw no part at all.
    const Case cases[] = {{false, lfStandard, true, {}},
                          {true, lfStandard, true, {{4, 1}}},
                          {false, lfOffice11, false, {{4, 2}}}};
    int x = 0;
    for (const Case& c : cases) {
        box->GetStyle()->GetLookAndFeel()->SetNativeStyle(c.Native);
        box->GetStyle()->GetLookAndFeel()->SetKind(c.Kind);
        box->SetEnabled(c.Enabled);
        test_driver::PumpUntilIdle();
        // Cleared after the queue has run empty, since the window's own painting may have drawn
        // parts too. Only those of the PaintTo below are to be counted.
        ThemedGroupParts.clear();
        TBitmap one;
        one.SetPixelFormat(pf32bit);
        one.SetSize(160, 80);
        box->PaintTo(one.GetCanvas()->GetHandle(), 0, 0);
        EXPECT_EQ(ThemedGroupParts, c.Parts) << c.Native << " " << int(c.Kind) << " " << c.Enabled;
        // The unthemed case is left out of the picture, so the two others stand at 0 and 170 in a
        // sheet 340 wide.
        if (!c.Parts.empty()) {
            shot.GetCanvas()->Draw(x, 5, &one);
            x += 170;
        }
    }
    SaveScreenshot(shot, "group_box_themed");
    // The form goes first, so that no box is still there to draw when the fake theme is taken
    // away. Clearing the pointer leaves the fixture no dangling form, and the box went with its
    // owner.
    delete Form;
    Form = nullptr;
    FakeTheme::Remove();
}

// The theme's caption colours: dark blue for the normal group box, slate for the disabled one.
constexpr COLORREF kThemeCaptionNormal = 0x8C3C14;
constexpr COLORREF kThemeCaptionDisabled = 0x908070;
// Answers for one part and one property and fails for everything else. A caption in one of the two
// colours thus shows that the box asked for exactly that pair.
HRESULT FakeGroupCaptionColor(HTHEME, int part, int state, int property, COLORREF* color)
{
    if (part != 4 || property != 3803)
        return E_FAIL;
    *color = state == 2 ? kThemeCaptionDisabled : kThemeCaptionNormal;
    return 0;
}

// The squared distance over the three channels. No root is needed because distances are only
// compared, and the largest, 3 * 255 * 255 = 195075, fits an int.
int ColourDistance(COLORREF a, COLORREF b)
{
    auto d = [](int x, int y) { return (x - y) * (x - y); };
    return d(GetRValue(a), GetRValue(b)) + d(GetGValue(a), GetGValue(b)) + d(GetBValue(a), GetBValue(b));
}

// The text's own colour: of the pixels of r, the one farthest from the background (the smoothed
// edges lie between the two).
COLORREF StrongestInk(TBitmap& bitmap, const TRect& r, COLORREF background)
{
    // Starting from the background means that an area with no text in it gives the background
    // back, which is then far from the expected caption colour.
    COLORREF ink = background;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const COLORREF pixel = ColorToRGB(bitmap.GetCanvas()->GetPixels(x, y));
            if (ColourDistance(pixel, background) > ColourDistance(ink, background))
                ink = pixel;
        }
    return ink;
}

// A themed caption takes the theme's text colour for its state; an own-drawn one keeps the
// style's. The caption is drawn into the view info's bitmap, which is what lands on the control.
TEST_F(GroupBoxPaintTest, TheThemedCaptionTakesTheThemesTextColour)
{
    InstallFakeThemeDrawing(&DrawFakeGroupPart, &FakeGroupCaptionColor);

    TcxGroupBox* box = AddBox(10, 10, 160, 80);
    box->GetStyle()->SetBorderStyle(TcxContainerBorderStyle(ebsSingle));
    // Maroon differs from both theme colours, so the caption's colour tells whether the theme or
    // the style supplied it.
    box->GetStyle()->SetTextColor(clMaroon);
    ShowForm();
    struct Case
    {
        bool Native;
        bool Enabled;
        COLORREF Caption;
    };
    const Case cases[] = {{true, true, kThemeCaptionNormal},
                          {true, false, kThemeCaptionDisabled},
                          {false, true, ColorToRGB(clMaroon)}};
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(3 * 170, 90);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    int x = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Native ? "native" : "own") + (c.Enabled ? "" : ", disabled"));
        box->GetStyle()->GetLookAndFeel()->SetNativeStyle(c.Native);
        box->SetEnabled(c.Enabled);
        test_driver::PumpUntilIdle();
        TBitmap one;
        one.SetPixelFormat(pf32bit);
        one.SetSize(160, 80);
        box->PaintTo(one.GetCanvas()->GetHandle(), 0, 0);
        // The view info is read after painting. The box was painted at 0, 0, so its caption
        // rectangle can be used on the picture without a shift.
        auto* info = static_cast<TcxGroupBoxViewInfo*>(box->GetEditViewInfo());
        const TRect caption = info->CaptionRect;
        ASSERT_GT(caption.Width(), 0);
        // Allows about 16 steps in each channel, 3 * 16 * 16 = 768 in all, because thin smoothed
        // text may not reach its full colour anywhere.
        EXPECT_LT(ColourDistance(StrongestInk(one, caption, ColorToRGB(clBtnFace)), c.Caption), 3 * 16 * 16);
        // The bitmap holds the caption as it was copied onto the control.
        ASSERT_NE(info->CaptionBitmap, nullptr);
        EXPECT_EQ(info->CaptionBitmap->GetPixelFormat(), pf32bit);
        // The sizes must agree before the loop below, which uses the rectangle's measures to read
        // pixels from the bitmap.
        ASSERT_EQ(info->CaptionBitmap->GetWidth(), caption.Width());
        ASSERT_EQ(info->CaptionBitmap->GetHeight(), caption.Height());
        // Differences are counted, not checked one by one, so a mismatch gives one failure with a
        // number and not one for each pixel.
        int differing = 0;
        for (int py = 0; py < caption.Height(); ++py)
            for (int px = 0; px < caption.Width(); ++px)
                differing += ColorToRGB(info->CaptionBitmap->GetCanvas()->GetPixels(px, py)) !=
                                     ColorToRGB(one.GetCanvas()->GetPixels(caption.Left + px, caption.Top + py))
                                 ? 1
                                 : 0;
        EXPECT_EQ(differing, 0);
        sheet.GetCanvas()->Draw(x, 5, &one);
        x += 170;
    }
    SaveScreenshot(sheet, "group_box_theme_caption");
    delete Form;
    Form = nullptr;
    FakeTheme::Remove();
}

} // namespace
