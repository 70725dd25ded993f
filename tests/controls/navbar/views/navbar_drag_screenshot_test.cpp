/*
 * Drags one link inside a navigation bar with native mouse messages and checks the drop mark, the
 * drop index and the resulting order of links. Every mouse step pumps messages until idle, so the
 * bar has reacted before the test looks at it. The number of drop-colour pixels counted before the
 * drag is the baseline for the counts during and after it. RegionBar is set in the test body, so
 * the helpers work only after the form has been loaded.
 */
#include "tests/controls/navbar/views/navbar_views_test_support.h"

#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/blits.h"
#include "tests/controls/foundation/foundation_test_support.h"

namespace
{

// The region dialog's bar in the task pane view, with dragging allowed.
class NavBarDragPictureTest : public NavBarViewsTest
{
protected:
    TPoint Screen(const TPoint& client) { return form_test_driver::ScreenPointOf(RegionBar, client); }
    void Mouse(NativeMouseAction action, const TPoint& client)
    {
        PostNativeMouse(action, Screen(client));
        test_driver::PumpUntilIdle();
    }
    // X comes from the middle of the caption and Y from the middle of the whole link. dy moves the
    // point down from there, so a small positive value lands in the lower half.
    TPoint LinkPoint(Integer link, Integer dy)
    {
        TdxNavBarLinkViewInfo* info = RegionBar->ViewInfo()->LinkViewInfoOf(District()->Links(link));
        const TRect caption = info->CaptionRect();
        return TPoint{(caption.Left + caption.Right) / 2, (info->Rect().Top + info->Rect().Bottom) / 2 + dy};
    }
    TdxNavBarGroup* District() { return RegionBar->GetGroups()->Items(1); }
    // Pixels of the off-screen picture in the drop-target colour.
    int DropTargetPixels()
    {
        // The pixels are read from the off-screen bitmap, so the repaint has to finish first or
        // the count would describe an earlier picture.
        RegionBar->Repaint();
        test_driver::PumpUntilIdle();
        const COLORREF colour = ColorToRGB(RegionBar->ViewInfo()->DropTargetLinkBackColor());
        TCanvas* canvas = RegionBar->OffscreenBitmap()->GetCanvas();
        int count = 0;
        for (int y = 0; y < RegionBar->GetHeight(); ++y)
            for (int x = 0; x < RegionBar->GetWidth(); ++x)
                count += ColorToRGB(canvas->GetPixels(x, y)) == colour;
        return count;
    }
    void Screenshot(const std::string& name)
    {
        TBitmap picture;
        picture.SetPixelFormat(pf24bit);
        picture.SetSize(Host->GetClientWidth(), Host->GetClientHeight());
        HDC dc = GetDC(Host->GetHandle());
        BitBlt(picture.GetCanvas()->GetHandle(), 0, 0, picture.GetWidth(), picture.GetHeight(), dc, 0, 0, SRCCOPY);
        ReleaseDC(Host->GetHandle(), dc);
        SaveScreenshot(picture, name);
    }
    TdxNavBar* RegionBar = nullptr;
};

}  // namespace

TEST_F(NavBarDragPictureTest, ALinkDraggedLowerInItsGroupShowsWhereItWouldLand)
{
    SetTestFontForAllFaces(false);
    RegionBar = Load(kRegionForm);
    RegionBar->SetDragDropFlags(kAllDragDropFlags);
    Host->Show();
    test_driver::PumpUntilIdle();
    SendMessage(Application()->Handle(), WM_ACTIVATEAPP, 1, 0);
    const int before = DropTargetPixels();

    // Ленинградская область (link 5) dragged to the lower half of Новгородская область (link 7).
    const TPoint from = LinkPoint(5, 0);
    Mouse(NativeMouseAction::Press, from);
    Mouse(NativeMouseAction::Move, TPoint{from.X + 5, from.Y});
    const TPoint to = LinkPoint(7, 3);
    Mouse(NativeMouseAction::Move, to);
    ASSERT_EQ(RegionBar->DropIndex(), 8);
    EXPECT_GT(DropTargetPixels(), before + 20) << "the drop arrow between links 7 and 8";
    Host->Repaint();
    test_driver::PumpUntilIdle();
    Screenshot("navbar_drag");

    Mouse(NativeMouseAction::Release, to);
    // The drop index counts the dragged link as still in place. Taking out link 5 moves links 6
    // and 7 down by one, so index 8 becomes position 7.
    EXPECT_EQ(District()->Links(7)->GetItem()->Tag(), 47) << "moved to the drop index less one";
    EXPECT_EQ(DropTargetPixels(), before);
    delete Host;
    Host = nullptr;
}
