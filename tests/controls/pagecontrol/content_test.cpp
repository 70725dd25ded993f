/*
 * Checks where a tab's image and caption are placed, how they are painted, and when rotated
 * pictures and captions are rendered again. Tests that need known tab widths set
 * StandInMetrics::Widths, so that the expected offsets can be worked out by hand. Layout asks the
 * painter for the rectangles without painting, while PaintInto runs the paint handler, after which
 * pixels, renders or caches are examined. Image lists on the stack are detached with
 * SetImages(nullptr) before they go out of scope.
 */
#include "controls/foundation/canvas.h"
#include "controls/pagecontrol/pc_image_list.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/device_context.h"
#include "tests/controls/pagecontrol/tab_control_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

class ContentTest : public TabControlTest
{
protected:
    // Lays out one tab's content with the control's font on its canvas.
    TabContentRects Layout(TTestTabControl* control, int visibleIndex)
    {
        TcxPCCustomPainter* painter = control->GetPainter();
        // The tab's font must be on the canvas before the painter measures, since the caption's
        // width depends on it. The index counts visible tabs; no test here hides one, so it equals
        // the tab's own index.
        control->PrepareTabFont(control->GetTabs()->GetVisibleTab(visibleIndex), control->GetCxCanvas());
        painter->CalculateTabContentRects(visibleIndex);
        // Handed out by value, so a test can hold the rectangles of two tabs although the painter
        // has since worked on another.
        return painter->GetContentRects();
    }
    // The control painted into a bitmap through its own paint handler.
    void PaintInto(TTestTabControl* control, TBitmap& target)
    {
        // The size is set before the canvas handle is taken, so the control draws into a bitmap
        // that holds its whole area.
        target.SetPixelFormat(pf32bit);
        target.SetSize(control->GetWidth(), control->GetHeight());
        // WM_PRINTCLIENT makes the window draw its client area into the device context passed in
        // WPARAM. SendMessage returns after the handler has run, so the pixels can be read at
        // once.
        SendMessage(control->GetHandle(), WM_PRINTCLIENT, WPARAM(target.GetCanvas()->GetHandle()), 0);
    }
    // Pixels within tolerance of the colour on every channel (captions are drawn smoothed).
    static int CountPixels(TBitmap& bitmap, const TRect& r, TColor color, int tolerance = 24)
    {
        // System colours such as clBtnText are resolved to RGB first, because their own values
        // have no channels to compare.
        const COLORREF want = ColorToRGB(color);
        int count = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const COLORREF have = ColorToRGB(bitmap.GetCanvas()->GetPixels(x, y));
                bool near = true;
                // Each of the three bytes must match on its own. With the default tolerance of 24,
                // a wanted 0x80 accepts 0x68 to 0x98.
                for (int shift = 0; shift < 24; shift += 8)
                    near = near && std::abs(int((have >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= tolerance;
                if (near)
                    ++count;
            }
        return count;
    }
};

TEST_F(ContentTest, ACaptionThatDoesNotFitIsCutWithTheNarrowOffsets)
{
    // With 3 pixels kept free on both sides, a width of 50 leaves 44 for the long caption and a
    // width of 12 leaves 6.
    StandInMetrics::Widths[0] = 50;
    StandInMetrics::Widths[1] = 12;
    TTestTabControl* control = MakeControl({"Organisations of the region", "Wide"});
    ShowForm();
    const TRect frame = control->GetTabs()->GetTab(0)->TabRect();
    const TabContentRects cut = Layout(control, 0);
    EXPECT_EQ(cut.TextRect.Left, frame.Left + 3);
    // Just a bound, since text cut after a whole character may end short of the limit.
    EXPECT_LE(cut.TextRect.Right, frame.Right - 3);
    EXPECT_GT(cut.TextRect.Width(), 0);
    const TabContentRects none = Layout(control, 1);
    EXPECT_TRUE(IsRectEmpty(none.TextRect)) << "not one character fits";
    // Painting measures a copy: the caption keeps its text.
    TBitmap painted;
    PaintInto(control, painted);
    EXPECT_EQ(control->GetTabs()->GetTab(0)->GetCaption(), "Organisations of the region");
    EXPECT_EQ(control->GetTabs()->GetTab(1)->GetCaption(), "Wide");
}

TEST_F(ContentTest, ACaptionThatFitsIsCentredWithTheImage)
{
    TImageList images(nullptr);
    AddTabPictures(images);
    StandInMetrics::Widths[0] = 100;
    TTestTabControl* control = MakeControl({"Map", ""});
    control->SetImages(&images);
    ShowForm();
    const TRect frame = control->GetTabs()->GetTab(0)->TabRect();
    const TabContentRects rects = Layout(control, 0);
    const int textWidth = control->GetCxCanvas()->GetTextWidth("Map");
    // The gap of 3, the picture of 16 and the text are centred as one block.
    const int content = 3 + 16 + textWidth;
    // 6 pixels are kept on each side. For a text 21 wide the block is 40, so the image starts at 6
    // + (88 - 40) / 2 = 30.
    EXPECT_EQ(rects.ImageRect.Left, frame.Left + 6 + (100 - 12 - content) / 2);
    EXPECT_EQ(rects.ImageRect.Width(), 16);
    EXPECT_EQ(rects.TextRect.Left, rects.ImageRect.Right + 3);
    EXPECT_EQ(rects.TextRect.Width(), textWidth);
    EXPECT_EQ(rects.ImageRect.Top, frame.Top + 2);

    // A tab with an image and no caption centres the image between the image-only offsets.
    StandInMetrics::Widths[1] = 60;
    // The width was changed behind the control's back, so a new layout is needed before the tab's
    // rectangle is read.
    control->LayoutChanged();
    const TRect second = control->GetTabs()->GetTab(1)->TabRect();
    const TabContentRects imageOnly = Layout(control, 1);
    // 4 + (60 - 8 - 16) / 2 = 22, which leaves 22 pixels on the right of the picture too.
    EXPECT_EQ(imageOnly.ImageRect.Left, second.Left + 4 + (60 - 8 - 16) / 2);
    EXPECT_TRUE(IsRectEmpty(imageOnly.TextRect));
    control->SetImages(nullptr);
}

TEST_F(ContentTest, ACaptionIsMeasuredAgainInAnotherFontOrCharacterSpacing)
{
    // Wide enough for the caption at double size; a cut caption would not have the full text
    // width.
    StandInMetrics::Widths[0] = 200;
    TTestTabControl* control = MakeControl({"Map"});
    ShowForm();
    TcxCanvas* canvas = control->GetCxCanvas();
    const int before = Layout(control, 0).TextRect.Width();
    EXPECT_EQ(before, canvas->GetTextWidth("Map"));
    control->GetFont()->SetSize(control->GetFont()->GetSize() * 2);
    const int larger = Layout(control, 0).TextRect.Width();
    EXPECT_EQ(larger, canvas->GetTextWidth("Map"));
    EXPECT_GT(larger, before) << "not the width kept from the smaller font";
    // The extra spacing belongs to the device context and not to the font, so a width remembered
    // by font alone would be out of date. Three characters at 2 pixels each add 6.
    SetTextCharacterExtra(canvas->GetHandle(), 2);
    EXPECT_EQ(Layout(control, 0).TextRect.Width(), larger + 3 * 2);
    SetTextCharacterExtra(canvas->GetHandle(), 0);
}

TEST_F(ContentTest, RotatedTabsReserveTheImageSpaceWithoutAnImage)
{
    TImageList images(nullptr);
    AddTabPictures(images);
    // Equal captions, so that the picture is the one difference between the two tabs.
    TTestTabControl* control = MakeControl({"Map", "Map"}, 300, 200);
    control->SetImages(&images);
    control->GetTabs()->GetTab(1)->SetImageIndex(-1);
    control->SetRotate(true);
    ShowForm();
    const TabContentRects withImage = Layout(control, 0);
    const TRect first = control->GetTabs()->GetTab(0)->TabRect();
    const TabContentRects without = Layout(control, 1);
    const TRect second = control->GetTabs()->GetTab(1)->TabRect();
    EXPECT_TRUE(IsRectEmpty(without.ImageRect));
    // Vertical text from bottom to top: both captions end the same distance above their tab's bottom.
    EXPECT_EQ(first.Bottom - withImage.ImageRect.Bottom, 6);
    // Each distance is taken from the tab's own bottom, since the tabs lie at different places.
    // Equal distances mean that the second tab leaves the picture's room empty.
    EXPECT_EQ(first.Bottom - withImage.TextRect.Bottom, second.Bottom - without.TextRect.Bottom)
        << "captions start at the same offset";
    control->SetImages(nullptr);
}

TEST_F(ContentTest, ADisabledCaptionIsEmbossed)
{
    // The first tab takes the selection, so the other two differ in being enabled and not in being
    // selected.
    TTestTabControl* control = MakeControl({"Main", "Enabled", "Disabled"}, 300, 80);
    ShowForm();
    control->GetTabs()->GetTab(2)->SetEnabled(false);
    TBitmap painted;
    PaintInto(control, painted);
    const TRect enabledTab = control->GetTabs()->GetTab(1)->TabRect();
    const TRect disabledTab = control->GetTabs()->GetTab(2)->TabRect();
    TRect inner = disabledTab;
    // Leaves out the outermost pixels, where edge lines in the same colours could be counted as
    // caption.
    InflateRect(inner, -1, -1);
    EXPECT_GT(CountPixels(painted, inner, clBtnHighlight), 5);
    EXPECT_GT(CountPixels(painted, inner, clBtnShadow), 10);
    // The wider tolerance makes this check stricter: even a smoothed pixel near the text colour
    // would count.
    EXPECT_EQ(CountPixels(painted, inner, clBtnText, 60), 0);
    TRect enabledInner = enabledTab;
    InflateRect(enabledInner, -1, -1);
    EXPECT_EQ(CountPixels(painted, enabledInner, clBtnHighlight), 0);
    EXPECT_GT(CountPixels(painted, enabledInner, clBtnText, 60), 10);
}

TEST_F(ContentTest, RotatedImagesAreRenderedOnceAndAgainWhenDisabled)
{
    TImageList images(nullptr);
    AddTabPictures(images);
    TTestTabControl* control = MakeControl({"Rubrics", "Map"}, 200, 200);
    control->SetImages(&images);
    control->SetTabPosition(tpLeft);
    ShowForm();
    EXPECT_EQ(control->GetImageList()->GetRotationAngle(), 1);
    EXPECT_EQ(control->GetImageList()->GetRotatedImageSize(), (TSize{16, 16}));
    TBitmap painted;
    PaintInto(control, painted);
    const int rendered = control->GetImageList()->RenderCount();
    // One render for each of the two tabs' pictures. The second painting adds none, and disabling
    // a tab adds one for its disabled look, giving 3.
    EXPECT_EQ(rendered, 2);
    PaintInto(control, painted);
    EXPECT_EQ(control->GetImageList()->RenderCount(), rendered) << "kept";
    control->GetTabs()->GetTab(1)->SetEnabled(false);
    PaintInto(control, painted);
    EXPECT_EQ(control->GetImageList()->RenderCount(), rendered + 1);
    // Vertical captions are cached per tab until the next relayout.
    EXPECT_NE(control->GetTabs()->GetTab(0)->GetRotatedCaptionCache(), nullptr);
    control->LayoutChanged();
    EXPECT_EQ(control->GetTabs()->GetTab(0)->GetRotatedCaptionCache(), nullptr);
    control->SetImages(nullptr);
}

TEST_F(ContentTest, ImageListDrawErrors)
{
    TTestTabControl* control = MakeControl({"A"});
    TBitmap target;
    target.SetSize(20, 20);
    TcxPCImageList* list = control->GetImageList();
    // The index is valid in form, so the missing image list is what is reported.
    EXPECT_EQ(ErrorOf([&] { list->Draw(target.GetCanvas(), 0, 0, 0, true, clWhite); }),
              "TcxPCImageList.Draw: BaseImages is not assigned");
    TImageList images(nullptr);
    AddTabPictures(images);
    control->SetImages(&images);
    // The list holds three pictures, which makes 3 the first index past the end.
    EXPECT_EQ(ErrorOf([&] { list->Draw(target.GetCanvas(), 0, 0, 3, true, clWhite); }),
              "TcxPCImageList.Draw: Index (3) must be between 0 and 2");
    control->SetImages(nullptr);
}

TEST_F(ContentTest, FreeingTheImagesClearsThem)
{
    TTestTabControl* control = MakeControl({"A"});
    // Created on the heap so that it can be destroyed while still assigned.
    auto* images = new TImageList(nullptr);
    AddTabPictures(*images);
    control->SetImages(images);
    EXPECT_EQ(control->GetImages(), images);
    // The control must let go of its pointer here, or a later painting would use a destroyed list.
    delete images;
    EXPECT_EQ(control->GetImages(), nullptr);
}
