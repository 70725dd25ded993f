#include "platform/forms/bitmap.h"
#include "platform/gdi/system_colors.h"
#include "report/report_nonvisual_control.h"
#include "report_page_builders.h"
#include "report_test_support.h"

class NonVisualControlTest : public ReportTest
{
};

TEST_F(NonVisualControlTest, DrawsARaisedTileWithTheComponentIconAtItsPlace)
{
    TfrNonVisualControl object;
    object.SetBounds(10, 6, 100, 100);  // the tile keeps its own size
    TBitmap bitmap;
    bitmap.SetSize(48, 40);
    TCanvas& canvas = *bitmap.GetCanvas();
    canvas.GetBrush()->SetColor(0xFFFFFF);
    canvas.FillRect(TRect{0, 0, 48, 40});
    object.Draw(&canvas);
    SaveSurfaceAsPng(bitmap.GetHandle(), "report_nonvisual_control.png");
    TBitmap enlarged;  // eight times, to judge the icon's pixels by eye
    enlarged.SetSize(48 * 8, 40 * 8);
    enlarged.GetCanvas()->StretchDraw(TRect{0, 0, 48 * 8, 40 * 8}, &bitmap);
    SaveSurfaceAsPng(enlarged.GetHandle(), "report_nonvisual_control_x8.png");

    const auto at = [&](Integer x, Integer y) { return COLORREF(canvas.GetPixels(x, y)); };
    // The raised edge: light on the top and left, darkest on the bottom and right.
    EXPECT_EQ(at(10, 6), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(at(20, 6), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(at(37, 20), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(at(20, 33), GetSysColor(COLOR_3DDKSHADOW));
    // Outside the 28 by 28 tile nothing is drawn.
    EXPECT_EQ(at(38, 20), 0xFFFFFFu);
    EXPECT_EQ(at(20, 34), 0xFFFFFFu);
    EXPECT_EQ(at(9, 20), 0xFFFFFFu);

    // The icon, drawn at (left + 2, top + 2), matches the icon alone pixel for pixel.
    TBitmap icon;
    PaintComponentIcon(icon);
    ASSERT_EQ(icon.GetWidth(), 24);
    Integer differing = 0;
    Integer faces = 0;
    for (Integer y = 0; y < 24; ++y)
        for (Integer x = 0; x < 24; ++x) {
            differing += at(12 + x, 8 + y) != COLORREF(icon.GetCanvas()->GetPixels(x, y));
            faces += at(12 + x, 8 + y) == GetSysColor(COLOR_BTNFACE);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(at(12, 8), GetSysColor(COLOR_BTNFACE));  // the icon's rounded corner shows the face
    EXPECT_EQ(faces, 4 * 23 + 4);  // the one-pixel margin and the rounded corners
    // The hole of the gear shows the grey block, its lit side the light blue.
    EXPECT_EQ(at(12 + 12, 8 + 12), COLORREF(RGB(196, 198, 192)));
    EXPECT_EQ(at(12 + 12, 8 + 7), COLORREF(RGB(114, 159, 207)));
}

TEST_F(NonVisualControlTest, ListsOnlyItsNameAndRenamesItsComponentWithIt)
{
    TComponent owner(nullptr);
    auto* source = new TComponent(&owner);
    source->SetName("Rows");
    TfrNonVisualControl object;
    object.Component = source;
    std::vector<TfrPropRec> list;
    object.ListProperties(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name, "Name");
    EXPECT_EQ(list[1].Name, "Restrictions");
    object.SetProperty("Name", Variant("Organisations"));
    EXPECT_EQ(object.Name, "Organisations");
    EXPECT_EQ(source->Name(), "Organisations");
}

TEST_F(NonVisualControlTest, ADialogPageOfNonVisualObjectsShowsNoForm)
{
    TfrPage& dialog = Report->Pages().Add();
    dialog.PageType = ptDialog;
    auto object = std::make_unique<TfrNonVisualControl>();
    object->Name = "Source";
    dialog.Objects.push_back(std::move(object));
    TfrPage& page = Report->Pages().Add();
    AddBandView(page, "Title", btReportTitle, 20, 30);
    AddMemoView(page, "TitleMemo", 20, 20, 300, 20, "Список"_cp);
    bool formShown = false;
    test_driver::QueueIdleAction([&] { formShown = true; });
    ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
    EXPECT_FALSE(formShown);
    EXPECT_EQ(Report->EMFPages().Count(), 1);
    test_driver::ClearIdleActions();
}
