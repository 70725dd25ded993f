/*
 * Opens real drop-down popups inside a fixed 600 x 400 work area and checks where they land, how
 * large they become, and how they are sized and closed. The fixture places a form and an editor,
 * and the tests then read the popup window's bounds and its view info, which holds the frame, grip
 * and close button geometry. Frame settings are mostly applied before a popup is opened or
 * reopened, because the layout is computed while the popup is set up. Two tests use a bare view
 * info without a window, to measure the border arithmetic alone.
 */
#include "controls/editors/edit_popup_window.h"

#include "platform/forms/screen.h"
#include "platform/user/monitors.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/dropdown_test_support.h"

#include <string>
#include <vector>

namespace
{

TPoint Centre(const TRect& r)
{
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The drop-down editor on a form inside a 600 x 400 work area.
class EditPopupWindowTest : public DropDownFormTest
{
protected:
    void SetUp() override
    {
        DropDownFormTest::SetUp();
        // Expected positions such as a right edge of 600 depend on this rectangle, so a test must
        // not go on if it cannot be set.
        ASSERT_TRUE(SetWorkAreaRect({0, 0, 600, 400}));
    }
    void TearDown() override
    {
        // The work area outlives the test, so it is put back before the form is torn down;
        // otherwise later tests would run with the small one.
        ResetWorkArea();
        DropDownFormTest::TearDown();
    }
    // The editor at (left, top) of a form at (formLeft, formTop), its popup open.
    TTestDropDownEdit* OpenAt(int formLeft, int formTop, int left = 10, int top = 10)
    {
        PlaceForm(formLeft, formTop, 300, 150);
        TTestDropDownEdit* editor = AddDropDown(left, top);
        editor->PreferredSize = {160, 100};
        OpenPopup(editor);
        return editor;
    }
    static TcxCustomEditPopupWindowViewInfo* ViewInfo(TTestDropDownEdit* editor)
    {
        return editor->GetPopupWindow()->GetEditViewInfo();
    }
    // Reopens the popup sizeable, with a system panel and a fixed size.
    void OpenFixed(TTestDropDownEdit* editor, int width, int height)
    {
        // With auto-sizing off, the popup takes its width and height from the properties instead
        // of from the content's preferred size.
        editor->GetProperties()->SetPopupAutoSize(false);
        editor->GetProperties()->SetPopupWidth(width);
        editor->GetProperties()->SetPopupHeight(height);
        UseFrame(editor, epbsSingle, true, true);
        // The popup is open when this is called, so it is closed and opened again to start from
        // the new size and frame.
        editor->CloseUp(crUnknown);
        OpenPopup(editor);
    }
    static void UseFrame(TTestDropDownEdit* editor, TcxEditPopupBorderStyle border, bool sizeable, bool sysPanel)
    {
        // The border style belongs to the editor's style object, while the sizeable and panel
        // flags belong to its properties.
        static_cast<TcxCustomEditStyle*>(editor->GetStyle())->SetPopupBorderStyle(border);
        editor->GetProperties()->SetPopupSizeable(sizeable);
        editor->GetProperties()->SetPopupSysPanelStyle(sysPanel);
    }
};

TEST_F(EditPopupWindowTest, TheAutoSizedPopupOpensBelowTheEditorSizedToItsContentAndFrame)
{
    PlaceForm(20, 20, 300, 150);
    TTestDropDownEdit* editor = AddDropDown();
    UseFrame(editor, epbsFrame3D, false, false);
    OpenPopup(editor);
    const TRect popup = PopupBounds(editor);
    const TRect edit = ScreenBounds(editor);
    TcxCustomEditPopupWindowViewInfo* viewInfo = ViewInfo(editor);
    EXPECT_EQ(popup.TopLeft(), (TPoint{edit.Left, edit.Bottom}));
    EXPECT_EQ(viewInfo->GetBorderWidth(), 4);
    // The content measures 140 x 90, so a frame of 4 on each side gives an outer size of 148 x 98
    // and a client rectangle from (4, 4) to (144, 94).
    EXPECT_EQ(popup.Width(), 4 + 140 + 4);
    EXPECT_EQ(popup.Height(), 4 + 90 + 4);
    EXPECT_EQ(viewInfo->ClientRect, (TRect{4, 4, 4 + 140, 4 + 90}));
    EXPECT_EQ(viewInfo->GripCorner, gcBottomRight);
}

struct BorderRow
{
    TcxEditPopupBorderStyle Border;
    bool ClientEdge;
    Integer Side;  // border plus client edge on each side
};

// The client edge does not add the same amount to each style: single goes from 1 to 3 and 3D from
// 4 to 6, but flat goes from 2 to 3.
TEST_F(EditPopupWindowTest, TheClientExtentIsTheBorderAndClientEdgeOfEachStyle)
{
    PlaceForm(20, 20, 300, 150);
    TTestDropDownEdit* editor = AddDropDown();
    // The editor resolves a default popup border through its look and feel, so the window sees
    // the three real styles; the view info's own default is checked below.
    const std::vector<BorderRow> rows = {
        {epbsSingle, false, 1}, {epbsFrame3D, false, 4}, {epbsFlat, false, 2},
        {epbsSingle, true, 3},  {epbsFrame3D, true, 6},  {epbsFlat, true, 3},
    };
    for (const BorderRow& row : rows) {
        UseFrame(editor, row.Border, false, false);
        editor->GetProperties()->SetPopupClientEdge(row.ClientEdge);
        OpenPopup(editor);
        const TRect extent = ViewInfo(editor)->ClientExtent();
        EXPECT_EQ(extent, (TRect{row.Side, row.Side, row.Side, row.Side}))
            << "border " << int(row.Border) << " edge " << row.ClientEdge;
        EXPECT_EQ(editor->GetPopupWindow()->GetWidth(), 2 * row.Side + 140);
        // Closing here lets the next row open a new popup with its own frame rather than change
        // one that is on screen.
        editor->CloseUp(crUnknown);
    }
}

TEST(EditPopupWindowViewInfo, TheDefaultBorderIsNoneAndANativeFrameIsOneLineWithATwoPixelEdge)
{
    TcxCustomEditPopupWindowViewInfo viewInfo;
    viewInfo.PopupBorderStyle = epbsDefault;
    viewInfo.ClientEdge = true;
    // A default border switches the client edge off with it, so the extent is zero although
    // ClientEdge is set.
    EXPECT_EQ(viewInfo.ClientExtent(), (TRect{0, 0, 0, 0}));
    viewInfo.Native = true;
    // One line of frame plus the two pixel edge makes 3 on each side.
    EXPECT_EQ(viewInfo.ClientExtent(), (TRect{3, 3, 3, 3}));
    viewInfo.Shadow = true;
    // The shadow widens the right and bottom sides only, by 3 each, so 3 becomes 6 there.
    EXPECT_EQ(viewInfo.ClientExtent(), (TRect{3, 3, 6, 6}));
}

TEST(EditPopupWindowViewInfo, ACustomBorderHandlerSuppliesTheBorderWidthWhenItTakesOver)
{
    TcxCustomEditPopupWindowViewInfo viewInfo;
    viewInfo.PopupBorderStyle = epbsFrame3D;
    bool takeOver = false;
    // The handler serves both measuring and painting, so a handler that draws must check the
    // canvas for null first. The width it writes counts only when it also sets handled; takeOver
    // is captured by reference so the test can switch that between calls.
    viewInfo.OnCustomDrawPopupBorder = [&](TcxCustomEditPopupWindowViewInfo*, TcxCanvas* canvas, Integer& width,
                                           bool& handled, const TRect&) {
        EXPECT_EQ(canvas, nullptr) << "measuring asks without a canvas";
        width = 5;
        handled = takeOver;
    };
    EXPECT_EQ(viewInfo.GetBorderWidth(), 4) << "a handler that does not take over leaves the style's border";
    takeOver = true;
    EXPECT_EQ(viewInfo.GetBorderWidth(), 5);
    EXPECT_EQ(viewInfo.ClientExtent(), (TRect{5, 5, 5, 5}));
}

TEST_F(EditPopupWindowTest, APopupWithoutRoomBelowOpensAboveWithItsGripAndPanelAtTheTop)
{
    // The form ends at the bottom of the work area, 250 + 150 = 400, and the editor sits 90 pixels
    // down in it, so little room is left below.
    PlaceForm(20, 250, 300, 150);
    TTestDropDownEdit* editor = AddDropDown(10, 90);
    UseFrame(editor, epbsSingle, true, true);
    OpenPopup(editor);
    const TRect popup = PopupBounds(editor);
    const TRect edit = ScreenBounds(editor);
    // Guards the premise: if the popup did fit below, the placement checks that follow would prove
    // nothing.
    ASSERT_GT(edit.Bottom + popup.Height(), 400) << "the popup cannot fit below";
    EXPECT_EQ(popup.Bottom, edit.Top);
    EXPECT_EQ(popup.Left, edit.Left);
    TcxCustomEditPopupWindowViewInfo* viewInfo = ViewInfo(editor);
    EXPECT_EQ(viewInfo->GripCorner, gcTopRight) << "left-aligned and above: the grip at the top right";
    EXPECT_LT(viewInfo->SizeGripZone.Top, viewInfo->ClientRect.Top);
    EXPECT_GT(viewInfo->SizeGripZone.Left, viewInfo->CloseButtonRect.Right) << "the close button away from the grip";
    // The panel has moved to the top, so the top extent is the single border's 1 pixel, the panel
    // height and 1 more pixel.
    EXPECT_EQ(viewInfo->ClientExtent().Top, 1 + viewInfo->GetSysPanelHeight() + 1);
}

TEST_F(EditPopupWindowTest, APopupNearTheRightEdgeIsKeptInsideTheWorkArea)
{
    PlaceForm(400, 20, 190, 150);
    TTestDropDownEdit* editor = AddDropDown(10, 10);
    // The editor starts at 410 or further right, so content 260 wide would reach at least 670,
    // well past the work area's edge at 600.
    editor->PreferredSize = {260, 90};
    OpenPopup(editor);
    const TRect popup = PopupBounds(editor);
    EXPECT_EQ(popup.Right, 600) << "pushed back against the work area's right edge";
    EXPECT_EQ(popup.Top, ScreenBounds(editor).Bottom);
    EXPECT_EQ(ViewInfo(editor)->GripCorner, gcBottomLeft) << "pushed left, it grows leftwards";
}

TEST_F(EditPopupWindowTest, ChangedSettingsSetTheOpenPopupUpAgain)
{
    TTestDropDownEdit* editor = OpenAt(20, 20);
    const Integer height = editor->GetPopupWindow()->GetHeight();
    editor->GetProperties()->SetPopupSysPanelStyle(true);
    ASSERT_TRUE(editor->GetDroppedDown());
    TcxCustomEditPopupWindowViewInfo* viewInfo = ViewInfo(editor);
    EXPECT_TRUE(viewInfo->SysPanelStyle);
    // The comparison is "at least" because the panel may bring separating pixels along with its
    // own height.
    EXPECT_GE(editor->GetPopupWindow()->GetHeight(), height + viewInfo->GetSysPanelHeight())
        << "the content keeps its size and the panel comes on top";
}

TEST_F(EditPopupWindowTest, TheSmallestSizeablePopupWithAPanelHoldsCloseButtonGripAndMargin)
{
    PlaceForm(20, 20, 300, 150);
    TTestDropDownEdit* editor = AddDropDown();
    // Content this small leaves the minimum width of the panel to decide the popup's width.
    editor->PreferredSize = {1, 1};
    UseFrame(editor, epbsSingle, true, true);
    OpenPopup(editor);
    TcxCustomEditPopupWindowViewInfo* viewInfo = ViewInfo(editor);
    const Integer panel = viewInfo->GetSysPanelHeight();
    // The sum is 2 for both borders, panel - 4 for the close button, panel - 2 for the grip and 10
    // for the margin. A panel 20 high, for example, would give 2 + 16 + 18 + 10 = 46.
    EXPECT_EQ(editor->GetPopupWindow()->GetWidth(), 2 + (panel - 4) + (panel - 2) + 10);
    EXPECT_GE(viewInfo->SizeGripZone.Left, viewInfo->CloseButtonRect.Right);
}

struct DirectionRow
{
    TPoint Directions;
    TCursor Cursor;
};

TEST_F(EditPopupWindowTest, OnlyTheEdgesThatMeetAtTheGripSizeThePopupWithTheirCursors)
{
    // Each component is -1, 0 or 1 for the edge that moves. Equal signs lie on the diagonal from
    // top left to bottom right, opposite signs on the other one, and a single non-zero component
    // gives a straight cursor.
    const std::vector<DirectionRow> cursors = {
        {{-1, -1}, crSizeNWSE}, {{1, 1}, crSizeNWSE}, {{-1, 0}, crSizeWE}, {{1, 0}, crSizeWE},
        {{0, -1}, crSizeNS},    {{0, 1}, crSizeNS},   {{-1, 1}, crSizeNESW}, {{1, -1}, crSizeNESW},
        {{0, 0}, crDefault}};
    for (const DirectionRow& row : cursors)
        EXPECT_EQ(GetEditPopupSizingCursor(row.Directions), row.Cursor) << row.Directions.X << "," << row.Directions.Y;

    TTestDropDownEdit* editor = OpenAt(20, 20);
    UseFrame(editor, epbsFrame3D, true, true);
    // The open popup still needs a fresh opening with the 3D frame, whose 4 pixel border gives the
    // edge checks something to hit.
    editor->CloseUp(crUnknown);
    OpenPopup(editor);
    TcxCustomEditPopupWindowViewInfo* viewInfo = ViewInfo(editor);
    const TRect b = viewInfo->Bounds;
    const TPoint grip = Centre(viewInfo->SizeGripZone);
    EXPECT_EQ(viewInfo->GetSizingDirections(grip.X, grip.Y), (TPoint{1, 1}));
    // The right and bottom bounds are exclusive, so the last pixel inside the window is at Right -
    // 1 or Bottom - 1.
    EXPECT_EQ(viewInfo->GetSizingDirections(b.Right - 1, b.Height() / 2), (TPoint{1, 0}));
    EXPECT_EQ(viewInfo->GetSizingDirections(b.Width() / 2, b.Bottom - 1), (TPoint{0, 1}));
    EXPECT_EQ(viewInfo->GetSizingDirections(0, b.Height() / 2), (TPoint{0, 0})) << "the left edge is not the grip's";
    EXPECT_EQ(viewInfo->GetSizingDirections(b.Width() / 2, 0), (TPoint{0, 0}));
    EXPECT_EQ(viewInfo->GetSizingDirections(b.Width() / 2, b.Height() / 2), (TPoint{0, 0})) << "inside";

    editor->GetProperties()->SetPopupSizeable(false);
    OpenPopup(editor);
    // The view info and the grip point are the ones taken earlier, so the same spot that gave (1,
    // 1) must now give no direction.
    EXPECT_EQ(viewInfo->GetSizingDirections(grip.X, grip.Y), (TPoint{0, 0}));
}

TEST_F(EditPopupWindowTest, DraggingTheGripResizesAStandalonePopupThatReopensAtTheUsersSize)
{
    TTestDropDownEdit* editor = OpenAt(20, 20);
    OpenFixed(editor, 180, 120);
    TcxCustomEditPopupWindow* popup = editor->GetPopupWindow();
    ASSERT_EQ(popup->GetWidth(), 180);
    // The grip is at the bottom right, so the drag adds directly to the size: 180 + 40 = 220 and
    // 120 + 30 = 150.
    DragPopupGrip(editor, 40, 30);
    EXPECT_EQ(popup->GetWidth(), 220);
    EXPECT_EQ(popup->GetHeight(), 150);
    EXPECT_TRUE(editor->GetDroppedDown()) << "sizing does not close the popup";
    EXPECT_TRUE(editor->GetPopupUserSized());

    editor->CloseUp(crUnknown);
    // After the close the dragged size stands in the properties, which is where the next opening
    // takes it from.
    EXPECT_EQ(editor->GetProperties()->GetPopupWidth(), 220);
    EXPECT_EQ(editor->GetProperties()->GetPopupHeight(), 150);
    OpenPopup(editor);
    EXPECT_EQ(PopupBounds(editor).Width(), 220);
    EXPECT_EQ(PopupBounds(editor).Height(), 150);
}

// The counterpart of the previous test: the same drag to 220 is made, but sizing is switched off
// before the popup closes. The properties then keep 180 and the popup does not count as sized by
// the user.
TEST_F(EditPopupWindowTest, WithoutPopupSizeableTheSizeIsNotKept)
{
    TTestDropDownEdit* editor = OpenAt(20, 20);
    OpenFixed(editor, 180, 120);
    TcxCustomEditPopupWindow* popup = editor->GetPopupWindow();
    DragPopupGrip(editor, 40, 30);
    ASSERT_EQ(popup->GetWidth(), 220);
    editor->GetProperties()->SetPopupSizeable(false);  // while open: the popup is set up again
    editor->CloseUp(crUnknown);
    EXPECT_EQ(editor->GetProperties()->GetPopupWidth(), 180);
    EXPECT_FALSE(editor->GetPopupUserSized());
}

TEST_F(EditPopupWindowTest, DraggingPastTheWorkAreaKeepsThePopupInside)
{
    TTestDropDownEdit* editor = OpenAt(20, 200);
    OpenFixed(editor, 180, 100);
    // The drag goes far beyond the 600 x 400 area in both directions, so the right and bottom
    // edges must stop exactly at its limits.
    DragPopupGrip(editor, 700, 500);
    const TRect bounds = PopupBounds(editor);
    EXPECT_EQ(bounds.Right, 600);
    EXPECT_EQ(bounds.Bottom, 400);
}

TEST_F(EditPopupWindowTest, TheCloseButtonClosesWithReasonZeroUnlessTheCloseQueryRefuses)
{
    TTestDropDownEdit* editor = OpenAt(20, 20);
    UseFrame(editor, epbsSingle, true, true);
    bool allow = false;
    // The query reads allow by reference, so the test can refuse the first click and permit the
    // second without setting a new handler.
    editor->GetProperties()->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
    // Closing with crEnter first keeps the crUnknown expected at the end from being a mere
    // leftover of this step.
    editor->CloseUp(crEnter);
    OpenPopup(editor);
    TcxCustomEditPopupWindow* popup = editor->GetPopupWindow();
    const TPoint button = Centre(ViewInfo(editor)->CloseButtonRect);
    test_driver::Click(popup->ClientToScreen(button));
    EXPECT_TRUE(editor->GetDroppedDown()) << "the close query refused";
    // The pointer still rests on the button after the refused click, so the button goes back to
    // hot and not to normal.
    EXPECT_EQ(ViewInfo(editor)->CloseButtonState, epcbsHot);
    allow = true;
    test_driver::Click(popup->ClientToScreen(button));
    EXPECT_FALSE(editor->GetDroppedDown());
    EXPECT_EQ(editor->GetCloseReason(), crUnknown);
}

TEST_F(EditPopupWindowTest, AModalResultClosesWithItsReason)
{
    TTestDropDownEdit* editor = OpenAt(20, 20);
    // OK maps to the Enter reason and Cancel to the cancel reason; mrAbort stands for a result
    // with no reason of its own and gives crUnknown.
    const std::pair<TModalResult, Integer> rows[] = {{mrOk, crEnter}, {mrCancel, crCancel}, {mrAbort, crUnknown}};
    for (const auto& [result, reason] : rows) {
        // OpenAt has already opened the popup for the first row; the later rows find it closed by
        // the row before.
        if (!editor->GetDroppedDown())
            OpenPopup(editor);
        // The result has to be set before the close call, which derives the close reason from it.
        editor->GetPopupWindow()->SetModalResult(result);
        editor->GetPopupWindow()->CloseUpByModalResult();
        EXPECT_FALSE(editor->GetDroppedDown());
        EXPECT_EQ(editor->GetCloseReason(), reason) << "result " << result;
    }
}

}  // namespace
