/*
 * Checks what an editor does with a finished layout: painting its background, frame and buttons,
 * finding what to repaint, and hit testing. LayOutOneButton fills a view info through the view
 * data, after which tests often alter its fields by hand to reach a state directly. Painting goes
 * to small bitmaps whose pixels are compared, while repaint tests read the update region of a real
 * window. Comparing two view infos, old and current, is what drives the repaint decisions.
 */
#include "controls/editors/edit_view_info.h"

#include "controls/foundation/geometry.h"
#include "controls/foundation/region.h"
#include "platform/gdi/region.h"
#include "platform/user/window_api.h"
#include "tests/controls/editors/edit_view_test_support.h"

namespace {

using Rows = std::vector<std::string>;

// A button view info that counts how often it is asked to repaint itself.
class TCountingButtonViewInfo : public TcxEditButtonViewInfo
{
    // The class information lets the view info create this type from the class that
    // GetButtonViewInfoClass returns.
    DECLARE_CLASS(TCountingButtonViewInfo, TcxEditButtonViewInfo)

public:
    // Counts and then runs the inherited code, so the window is invalidated just as with ordinary
    // buttons.
    bool Repaint(TWinControl* control, const TcxEditButtonViewInfo& old, const TPoint& origin) override
    {
        ++RepaintCalls;
        return TcxEditButtonViewInfo::Repaint(control, old, origin);
    }
    // Static, because the view info creates the button objects itself and a test holds none of
    // them beforehand. It adds up over all of them, so it must be set to 0 before each measured
    // call.
    static inline int RepaintCalls = 0;
};
IMPLEMENT_CLASS(TCountingButtonViewInfo)

class TCountingViewInfo : public TcxCustomEditViewInfo
{
public:
    TClass GetButtonViewInfoClass() const override { return ClassOf<TCountingButtonViewInfo>(); }
};

class EditViewInfoTest : public EditViewTest
{
protected:
    void SetUp() override
    {
        EditViewTest::SetUp();
        Style->SetTransparentBorder(false);
        Style->SetBorderStyle(ebsSingle);
        Style->SetColor(clWindow);
    }
    // An editor 40 x 12 with one ellipsis button 10 wide.
    void LayOutOneButton(TcxCustomEditViewInfo& viewInfo, const TPoint& p = {-1, -1})
    {
        // A button is added only when there is none, so laying out a second view info does not add
        // another, and tests that added their own buttons first keep those.
        if (Properties->GetButtons()->Count() == 0)
            AddButton(bkEllipsis, 10);
        MakeViewData();
        // The button ends at the border and lies at {29, 1, 39, 11}, so {35, 6} is a point inside
        // it. The default point {-1, -1} is outside the editor and leaves nothing hot.
        ViewData->Calculate(Canvas.Canvas.get(), {0, 0, 40, 12}, p, 0, {}, &viewInfo, false);
    }
    static TRect UpdateBounds(const TcxRegion& region)
    {
        TRect box;
        // Only the bounding box is returned: a region with a hole or in several parts compares
        // equal to a full rectangle of the same extent.
        GetRgnBox(region.GetHandle(), &box);
        return box;
    }
};

TEST_F(EditViewInfoTest, ButtonsAreNotPaintedIntoAChildWindowsCanvas)
{
    CanvasBitmap target(40, 12);
    LayOutOneButton(ViewInfo);
    // The same canvas is now reported as a child window's, so the only thing that differs between
    // the two DrawButtons calls is the host's answer.
    Host.ChildDC = target.DC();
    ViewInfo.DrawButtons(target.Canvas.get());
    EXPECT_EQ(target.At(35, 6), clWhite) << "nothing drawn";
    Host.ChildDC = nullptr;
    ViewInfo.DrawButtons(target.Canvas.get());
    EXPECT_NE(target.At(35, 6), clWhite);
}

TEST_F(EditViewInfoTest, ButtonPokingOutOfTheBorderIsClippedToItsVisiblePart)
{
    CanvasBitmap target(40, 12);
    LayOutOneButton(ViewInfo);
    TcxEditButtonViewInfo& button = ViewInfo.Button(0);
    // Moved by hand to reach beyond the 40-pixel editor, with a visible part that stops at the
    // border, column 39.
    button.Bounds = {25, 1, 45, 11};
    button.VisibleBounds = {25, 1, 39, 11};
    target.Canvas->ClipToRect({0, 0, 38, 12});
    const TRect clipBefore = UpdateBounds(*target.Canvas->CopyClipRegion());
    int drawn = 0;
    // The handler fills the whole bitmap, so any pixel left white was kept by the clip and not by
    // the handler's own limits. Reporting it as handled keeps the standard drawing out of the
    // picture.
    ViewInfo.OnDrawButton = [&](TcxCustomEditViewInfo*, TcxCanvas* canvas, int, bool& handled) {
        canvas->FillRectColor({0, 0, 40, 12}, clRed);
        handled = true;
        ++drawn;
    };
    ViewInfo.PaintButton(target.Canvas.get(), 0);
    EXPECT_EQ(drawn, 1);
    // The visible part covers columns 25 to 38 and the caller's clip ends after 37, so 13 columns
    // turn red and the last two stay white.
    EXPECT_EQ(target.Rows()[6], std::string(25, '.') + std::string(13, 'r') + ".."); // inside both clips
    EXPECT_EQ(target.At(25, 0), clWhite) << "above the visible bounds";
    EXPECT_EQ(UpdateBounds(*target.Canvas->CopyClipRegion()), clipBefore) << "the clip is as before";
}

TEST_F(EditViewInfoTest, DisabledEllipsisOnANarrowButtonDrawsEmbossedSinglePixelDots)
{
    CanvasBitmap target(8, 5, clYellow);
    LayOutOneButton(ViewInfo);
    ViewInfo.Button(0).Data.State = ebsDisabled;
    ViewInfo.DrawButtonContent(target.Canvas.get(), 0, false, clBtnFace, clBtnText, {0, 0, 8, 5});
    // System colours are converted because the bitmap holds real RGB values, which would never
    // equal the symbolic constants.
    const std::map<TColor, char> legend{{clYellow, '.'},
                                        {TColor(ColorToRGB(clBtnShadow)), 's'},
                                        {TColor(ColorToRGB(clBtnHighlight)), 'h'}};
    // Three dots with two-pixel gaps, the highlight one pixel right of and below the shadow.
    EXPECT_EQ(target.Rows(legend), (Rows{"........", "........", "s..s..s.", ".h..h..h", "........"}));
}

TEST_F(EditViewInfoTest, UpdateRegionCoversOnlyWhatChanged)
{
    AddButton(bkEllipsis, 10);
    AddButton(bkDown, 10);
    TcxCustomEditViewInfo old;
    LayOutOneButton(old);
    LayOutOneButton(ViewInfo);
    EXPECT_TRUE(ViewInfo.CalcUpdateRegion(old)->IsEmpty());

    ViewInfo.Button(0).Data.State = ebsSelected;
    EXPECT_EQ(UpdateBounds(*ViewInfo.CalcUpdateRegion(old)), ViewInfo.Button(0).Bounds);

    // The state is put back first, so that the moved bounds are the only difference left for the
    // next check.
    ViewInfo.Button(0).Data.State = old.Button(0).Data.State;
    ViewInfo.Button(1).Bounds = RectOffset(ViewInfo.Button(1).Bounds, 1, 0);
    EXPECT_TRUE(ViewInfo.CalcUpdateRegion(old)->IsEmpty()) << "bounds alone do not repaint";

    ViewInfo.EditBorderStyle = ebsThick;
    // A new border style affects the frame, so the whole editor is covered and not just a button.
    EXPECT_EQ(UpdateBounds(*ViewInfo.CalcUpdateRegion(old)), ViewInfo.Bounds);

    TcxCustomEditViewInfo copy;
    // The copy starts without buttons, so Assign has to create them as well as copy the fields.
    copy.Assign(ViewInfo);
    EXPECT_EQ(copy.ButtonCount(), 2);
    EXPECT_EQ(copy.Button(1).Bounds, ViewInfo.Button(1).Bounds);
    EXPECT_EQ(copy.EditBorderStyle, ebsThick);
}

TEST_F(EditViewInfoTest, RepaintChangesAsksTheButtonsOnlyWhenTheirCountStayed)
{
    TLoggingForm form(nullptr);
    form.SetBounds(0, 0, 100, 50);
    form.Show();
    TCountingViewInfo old;
    TCountingViewInfo current;
    LayOutOneButton(old);
    LayOutOneButton(current, {35, 6});
    // Showing the form leaves it waiting to be painted. Without clearing that, the update
    // rectangle would be the form's and hide what RepaintChanges adds.
    ValidateRect(form.GetHandle(), nullptr);
    TCountingButtonViewInfo::RepaintCalls = 0;
    EXPECT_TRUE(current.RepaintChanges(&form, {}, &old));
    EXPECT_EQ(TCountingButtonViewInfo::RepaintCalls, 1);
    TRect dirty;
    GetUpdateRect(form.GetHandle(), &dirty, FALSE);
    EXPECT_EQ(dirty, (TRect{0, 0, 40, 12})) << "the hot state repaints the frame as well";

    // The old state now has no button to compare with, so the buttons are not asked and the whole
    // editor is invalidated instead.
    old.SetButtonCount(0);
    ValidateRect(form.GetHandle(), nullptr);
    TCountingButtonViewInfo::RepaintCalls = 0;
    EXPECT_TRUE(current.RepaintChanges(&form, {}, &old));
    EXPECT_EQ(TCountingButtonViewInfo::RepaintCalls, 0);
    GetUpdateRect(form.GetHandle(), &dirty, FALSE);
    EXPECT_EQ(dirty, (TRect{0, 0, 40, 12}));

    // Unchanged: nothing at all.
    TCountingViewInfo same;
    // Laid out with the same pointer position as the current one; at the default position the hot
    // state would differ and cause a repaint.
    LayOutOneButton(same, {35, 6});
    ValidateRect(form.GetHandle(), nullptr);
    EXPECT_FALSE(current.RepaintChanges(&form, {}, &same));
    EXPECT_FALSE(GetUpdateRect(form.GetHandle(), &dirty, FALSE));
}

TEST_F(EditViewInfoTest, NativeButtonBorderAsksAboutTheButtonBeingDrawn)
{
    AddButton(bkEllipsis, 10);
    AddButton(bkDown, 10);
    LayOutOneButton(ViewInfo);
    ViewInfo.OnDrawButton = [](TcxCustomEditViewInfo*, TcxCanvas* canvas, int index, bool& handled) {
        // The handler is also asked with a null canvas, as a question whether it draws that
        // button. It agrees for index 1 only, so a wrong index passed on would swap the two
        // results.
        handled = canvas == nullptr && index == 1;
    };
    for (int i = 0; i < 2; ++i) {
        TcxEditButtonViewInfo& button = ViewInfo.Button(i);
        button.Data.ComboBoxStyle = true; // a drop-down part has no content of its own
        TRect r = button.Bounds;
        // Starts with a value that neither outcome has, so both the full bounds for button 1 and
        // the empty rectangle for button 0 must have been written by the call.
        TRect content{1, 1, 2, 2};
        TColor background = clNone;
        TColor text = clNone;
        ViewInfo.DrawNativeButtonBorder(Canvas.Canvas.get(), button, i, background, text, content, r);
        EXPECT_EQ(content, i == 1 ? button.Bounds : TRect{}) << "button " << i;
    }
}

TEST_F(EditViewInfoTest, HitTestsUseTheOriginInsideTheControl)
{
    LayOutOneButton(ViewInfo, {35, 6});
    EXPECT_TRUE(ViewInfo.HasHotButton());
    ViewInfo.Left = 100;
    ViewInfo.Top = 50;
    // The origin is taken off before the test: {135, 56} less {100, 50} is {35, 6}, inside the
    // button, while {110, 56} becomes {10, 6}, left of it.
    EXPECT_TRUE(ViewInfo.IsPointInButton({135, 56}));
    EXPECT_FALSE(ViewInfo.IsPointInButton({35, 6}));
    EXPECT_FALSE(ViewInfo.IsPointInButton({110, 56})) << "in the text area";
}

} // namespace

namespace {

TEST_F(EditViewInfoTest, BackgroundKindsFollowTransparencyAndNativeStyle)
{
    CanvasBitmap target(40, 12, clYellow);
    LayOutOneButton(ViewInfo);
    EXPECT_EQ(ViewInfo.GetBackgroundKind(), bkUsualFrame);
    EXPECT_FALSE(ViewInfo.HasNonSolidBackground());
    ViewInfo.DrawEditBackground(target.Canvas.get(), {0, 0, 40, 12}, {5, 3, 10, 8}, false);
    EXPECT_EQ(target.At(2, 6), clWhite) << "filled";
    EXPECT_EQ(target.At(7, 5), clYellow) << "the inner rectangle is left out";

    // A transparent editor without a control has no parent to show: its area is left alone.
    CanvasBitmap untouched(40, 12, clYellow);
    // The settings pile up from here on, which shows the precedence: transparency alone gives the
    // parent's background, being in place overrides that, and a handler that draws the background
    // overrides both.
    ViewInfo.Transparent = true;
    ViewInfo.Edit = nullptr;
    EXPECT_EQ(ViewInfo.GetBackgroundKind(), bkParentBackground);
    EXPECT_TRUE(ViewInfo.HasNonSolidBackground());
    ViewInfo.DrawEditBackground(untouched.Canvas.get(), {0, 0, 40, 12}, {}, true);
    EXPECT_EQ(untouched.At(2, 6), clYellow);

    ViewInfo.IsInplace = true;
    EXPECT_EQ(ViewInfo.GetBackgroundKind(), bkTransparentInplace);
    ViewInfo.OnDrawBackground = [](TcxCustomEditViewInfo*, TcxCanvas*, bool& handled) { handled = true; };
    EXPECT_EQ(ViewInfo.GetBackgroundKind(), bkEventDrawn);
}

} // namespace

namespace {

TEST_F(EditViewInfoTest, FrameStaysOnTheEditorsEdges)
{
    Style->SetEdges(TcxBorders{bLeft, bBottom});
    Style->SetColor(clLime);
    // Built once, before the loop changes the border, so each calculation has to read the border
    // style afresh.
    MakeViewData();
    for (TcxEditBorderStyle border : {ebsSingle, ebsThick, ebsFlat, ebs3D}) {
        Style->SetBorderStyle(border);
        // The bitmap leaves two pixels free around the editor at {2, 2, 12, 8}, so a frame drawn
        // outside its bounds shows up on the yellow.
        CanvasBitmap target(14, 10, clYellow);
        ViewData->Calculate(target.Canvas.get(), {2, 2, 12, 8}, {-1, -1}, 0, {}, &ViewInfo, false);
        ViewInfo.PaintOn(target.Canvas.get());
        const int width = border == ebsSingle ? 1 : 2;
        const Rows rows = target.Rows({{clYellow, '.'}, {clLime, ' '}});
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 14; ++x) {
                const bool inEditor = x >= 2 && x < 12 && y >= 2 && y < 8;
                // Only the left and bottom edges have a frame. A single border takes column 2 and
                // row 7; the two-pixel ones take columns 2 and 3 and rows 6 and 7.
                const bool onFrame = x < 2 + width || y >= 8 - width;
                // The question mark stands for any frame colour: those pixels only have to differ
                // from the lime fill, while pixels outside and inside must match exactly.
                const char expected = !inEditor ? '.' : onFrame ? '?' : ' ';
                if (expected != '?')
                    EXPECT_EQ(rows[y][x], expected) << "border " << int(border) << " at " << x << "," << y;
                else
                    EXPECT_NE(rows[y][x], ' ') << "border " << int(border) << " at " << x << "," << y;
            }
    }
}

} // namespace
