#include "controls/foundation/parent_background.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/cx_control.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/form_test_driver.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/window_styles.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

namespace
{

constexpr TColor kGradientLeft = TColor(0x703010);   // dark blue
constexpr TColor kGradientRight = TColor(0x40A0F0);  // orange

// A parent that paints a gradient running from left to right and remembers whether it painted as a copy.
class TGradientPanel : public TCustomControl
{
public:
    explicit TGradientPanel(TComponent* owner) : TCustomControl(owner) {}
    int Paints = 0;
    int PaintsAsCopy = 0;

protected:
    void Paint() override
    {
        ++Paints;
        PaintsAsCopy += GetControlState().Contains(csPaintCopy) ? 1 : 0;
        FillGradientRect(GetCanvas()->GetHandle(), GetClientRect(), kGradientLeft, kGradientRight, /*horizontal=*/true);
    }
};

// A solid green window, sunken by its client edge.
class TGreenBox : public TCustomControl
{
public:
    explicit TGreenBox(TComponent* owner) : TCustomControl(owner) {}

protected:
    void CreateParams(TCreateParams& params) override
    {
        TCustomControl::CreateParams(params);
        params.ExStyle |= WS_EX_CLIENTEDGE;
    }
    void Paint() override
    {
        GetCanvas()->GetBrush()->SetColor(clLime);
        GetCanvas()->FillRect(GetClientRect());
    }
};

// A control that shows what lies beneath it, with a frame and a caption on top.
class TSeeThroughControl : public TcxControl
{
public:
    explicit TSeeThroughControl(TComponent* owner) : TcxControl(owner) {}

protected:
    bool HasScrollBars() override { return false; }
    void Paint() override
    {
        const TRect client = GetClientRect();
        DrawParentBackground(this, GetCxCanvas(), client, /*paintChildren=*/true);
        TCanvas* canvas = GetCanvas();
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->GetPen()->SetColor(clBlack);
        canvas->Rectangle(client);
        canvas->GetFont()->SetColor(clWhite);
        canvas->TextOut(8, 6, "Прозрачный элемент"_cp);
    }
};

class ParentBackgroundTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        Form->SetBounds(40, 40, 420, 300);
        Panel = Place<TGradientPanel>(Form, {10, 10, 390, 250});
        Beneath = Place<TGreenBox>(Panel, {150, 60, 250, 120});
        SeeThrough = Place<TSeeThroughControl>(Panel, {100, 40, 300, 160});
        Above = Place<TGreenBox>(Panel, {260, 140, 340, 200});
        ShowForm();
    }
    template <class T> T* Place(TWinControl* parent, const TRect& bounds)
    {
        auto* control = new T(Form);
        control->SetParent(parent);
        control->SetBoundsRect(bounds);
        return control;
    }
    // What the panel shows in column x (its gradient runs across only).
    TColor PanelColumn(int x) { return TColor(form_test_driver::ReadPixel(Panel, {x, 5})); }
    // A bitmap the size of the see-through control, filled with one colour.
    std::unique_ptr<TBitmap> Blank(TColor color = clFuchsia)
    {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetSize(SeeThrough->GetWidth(), SeeThrough->GetHeight());
        bitmap->GetCanvas()->GetBrush()->SetColor(color);
        bitmap->GetCanvas()->FillRect({0, 0, bitmap->GetWidth(), bitmap->GetHeight()});
        return bitmap;
    }
    static TColor At(TBitmap& bitmap, int x, int y) { return TColor(GetPixel(bitmap.GetCanvas()->GetHandle(), x, y)); }

    TGradientPanel* Panel = nullptr;
    TGreenBox* Beneath = nullptr;
    TSeeThroughControl* SeeThrough = nullptr;
    TGreenBox* Above = nullptr;
};

TEST_F(ParentBackgroundTest, AControlShowsItsParentsPixelsAndTheWindowsBeneathIt)
{
    auto bitmap = Blank();
    const int paintsBefore = Panel->Paints, copiesBefore = Panel->PaintsAsCopy;
    DrawParentBackgroundOnCanvas(SeeThrough, bitmap->GetCanvas(), {0, 0, 200, 120}, /*paintChildren=*/true);
    EXPECT_EQ(Panel->Paints, paintsBefore + 1);
    EXPECT_EQ(Panel->PaintsAsCopy, copiesBefore + 1) << "the parent paints as a copy";
    EXPECT_FALSE(Panel->GetControlState().Contains(csPaintCopy)) << "cleared afterwards";

    // Away from the box beneath, each pixel is the parent's pixel at the same place.
    for (int x : {0, 20, 49, 120, 199})
        for (int y : {0, 10, 119})
            EXPECT_EQ(At(*bitmap, x, y), PanelColumn(x + 100)) << x << "," << y;
    // The box beneath (from 50, 20 in the control's coordinates) shows with its sunken edge.
    EXPECT_EQ(At(*bitmap, 50, 20), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(*bitmap, 52, 22), clLime);
    EXPECT_EQ(At(*bitmap, 147, 77), clLime);
    // The box above it in the z-order (from 160, 100) is not part of the background.
    EXPECT_EQ(At(*bitmap, 170, 110), PanelColumn(270));
    SaveScreenshot(*bitmap, "parent_background_children");
}

TEST_F(ParentBackgroundTest, OnlyTheAskedRectangleIsPaintedAndOnlyWhereThereIsAParent)
{
    struct Case
    {
        const char* What;
        bool PaintChildren;
        bool DoubleBuffered;
        bool Themed;  // through the themed routine
        TColor AtBox; // what shows where the box beneath lies
    };
    const Case cases[] = {
        {"plain, without children", false, false, false, TColor(-1)},
        {"themed over a double-buffered parent", false, true, true, TColor(-1)},
        {"themed without visual styles", false, false, true, clFuchsia},
    };
    for (const Case& c : cases) {
        Panel->SetDoubleBuffered(c.DoubleBuffered);
        auto bitmap = Blank();
        const TRect asked{0, 0, 120, 60};
        if (c.Themed)
            DrawThemeParentBackgroundOnCanvas(SeeThrough, bitmap->GetCanvas(), asked);
        else
            DrawParentBackgroundOnCanvas(SeeThrough, bitmap->GetCanvas(), asked, c.PaintChildren);
        const TColor expectedAtBox = c.AtBox == TColor(-1) ? PanelColumn(160) : c.AtBox;
        EXPECT_EQ(At(*bitmap, 60, 30), expectedAtBox) << c.What;
        EXPECT_EQ(At(*bitmap, 130, 30), clFuchsia) << c.What << ": outside the rectangle";
        EXPECT_EQ(At(*bitmap, 10, 70), clFuchsia) << c.What << ": outside the rectangle";
    }
    Panel->SetDoubleBuffered(false);

    TSeeThroughControl orphan(nullptr);
    auto bitmap = Blank();
    DrawParentBackgroundOnCanvas(&orphan, bitmap->GetCanvas(), {0, 0, 50, 50}, true);
    EXPECT_EQ(At(*bitmap, 10, 10), clFuchsia);
}

TEST_F(ParentBackgroundTest, TheControlOnTheFormLooksTransparent)
{
    test_driver::PumpUntilIdle();
    // Inside the frame, away from the caption and the box: the gradient of the panel.
    EXPECT_EQ(TColor(form_test_driver::ReadPixel(SeeThrough, {20, 100})), PanelColumn(120));
    EXPECT_EQ(TColor(form_test_driver::ReadPixel(SeeThrough, {100, 50})), clLime);
    EXPECT_EQ(TColor(form_test_driver::ReadPixel(SeeThrough, {0, 60})), clBlack);
    ASSERT_TRUE(form_test_driver::Screenshot(BuildFolderPath("parent_background_form.png")));
}

}  // namespace
