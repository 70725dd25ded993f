/*
 * Checks automatic drag and drop between two controls by queueing native mouse and key input and
 * then pumping it. The source logs its press, start and end in gDragEvents, and the target adds
 * the drop, so one list shows the order across both controls. The target also records, from inside
 * its drag-over handler, what the current drag object looks like, because that object is gone once
 * the drag ends. The tests cover an accepted drop, a cancel with Escape, and presses that never
 * become a drag.
 */
#include "controls/foundation/drag_control_object.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/control_cursors.h"
#include "controls/foundation/cx_control.h"
#include "platform/forms/bitmap.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <string>
#include <vector>

namespace
{

// Shared by the handlers of both controls and kept for the life of the program, so SetUp has to
// empty it before each test.
std::vector<std::string> gDragEvents;

// A control dragged automatically, with a 32 x 32 drag image of a page.
class TDragSource : public TcxControl
{
public:
    explicit TDragSource(TComponent* owner) : TcxControl(owner)
    {
        SetDragMode(dmAutomatic);
        OnMouseDown = TMouseEvent([](TObject*, TMouseButton, TShiftState, int, int) { gDragEvents.push_back("down"); });
        OnStartDrag = TStartDragEvent([](TObject*, TDragObject*&) { gDragEvents.push_back("start"); });
        OnEndDrag = TEndDragEvent([](TObject*, TObject* target, int, int) {
            // The target tells the two endings apart: it is null when the drag was cancelled.
            gDragEvents.push_back(target != nullptr ? "end on target" : "end nowhere");
        });
    }
    bool Copies = false;
    bool MayStart = true;
    // Decides the cursor that the target sees: crcxDragCopy when true, crDrag when false.
    bool IsCopyDragDrop() override { return Copies; }

protected:
    bool HasScrollBars() override { return false; }
    bool HasDragImages() override { return true; }
    TPoint GetDragImagesSize() override { return {32, 32}; }
    bool CanStartDrag(TDragObject*) override { return MayStart; }
    // A sheet of paper with a folded corner and lines of text, on the list's transparent colour.
    void DrawDragImage(TcxCanvas* canvas, const TRect& r) override
    {
        TCanvas* c = canvas->GetCanvas();
        c->GetBrush()->SetColor(clFuchsia);
        c->FillRect(r);
        const TPoint page[] = {{5, 1}, {20, 1}, {27, 8}, {27, 30}, {5, 30}};
        c->GetBrush()->SetColor(clWhite);
        c->GetPen()->SetColor(TColor(0x805020));
        c->Polygon(page);
        const TPoint fold[] = {{20, 1}, {20, 8}, {27, 8}};
        c->GetBrush()->SetColor(TColor(0xE0D0C0));
        c->Polygon(fold);
        c->GetPen()->SetColor(TColor(0xA09080));
        for (int y = 12; y <= 26; y += 4) {
            c->MoveTo(9, y);
            c->LineTo(y == 26 ? 17 : 24, y);
        }
    }
    void Paint() override
    {
        GetCanvas()->GetBrush()->SetColor(TColor(0xF0E0D0));
        GetCanvas()->FillRect(GetClientRect());
    }
};

// A control that takes every drop and notes what it saw while the drag passed over it.
class TDropTarget : public TcxControl
{
public:
    explicit TDropTarget(TComponent* owner) : TcxControl(owner)
    {
        OnDragOver = TDragOverEvent([this](TObject*, TObject* source, int, int, TDragState state, bool& accept) {
            accept = true;
            // A leave returns before the notes below, so they keep what the last enter or move
            // saw.
            if (state == dsDragLeave)
                return;
            // The null check comes first because two null pointers would also compare equal, and
            // the flag would then be true without any drag object.
            SawCurrentObject = GetCurrentDragObject() != nullptr && GetCurrentDragObject() == DragObject();
            SawSource = source;
            if (TDragObject* object = DragObject()) {
                SawClass = object->ClassType();
                SawCursor = object->GetDragCursor(/*accepted=*/true, 0, 0);
                TDragImageList* images = object->GetDragImages();
                SawImages = images != nullptr ? images->GetCount() : -1;
                // Repainting under the drag hides the image for the while.
                Invalidate();
                // Update paints at once instead of leaving it to the queue, so Paint runs while
                // the drag is still in progress and the next lines can check that the image came
                // back afterwards.
                Update();
                if (auto* control = dynamic_cast<TDragControlObject*>(object))
                    ImageShownAfterPaint = control->IsDragImageShown();
            }
        });
        OnDragDrop = TDragDropEvent([](TObject*, TObject*, int x, int y) {
            gDragEvents.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
        });
    }
    bool SawCurrentObject = false;
    TObject* SawSource = nullptr;
    TClass SawClass = nullptr;
    TCursor SawCursor = 0;
    int SawImages = -1;  // the number of drag images; -1 without a list
    int PaintsWithImageShown = 0;
    bool ImageShownAfterPaint = false;

protected:
    bool HasScrollBars() override { return false; }
    void Paint() override
    {
        // The cast gives null when there is no drag object, so ordinary paints, such as the first
        // one when the form is shown, are not counted.
        if (auto* object = dynamic_cast<TDragControlObject*>(DragObject()))
            PaintsWithImageShown += object->IsDragImageShown() ? 1 : 0;
        TcxControl::Paint();
    }
};

class DragControlObjectTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        gDragEvents.clear();
        // Both controls get the form as owner and parent; the fixture keeps plain pointers and
        // deletes only the form.
        Source = new TDragSource(Form);
        Source->SetParent(Form);
        Source->SetBounds(20, 20, 100, 80);
        Target = new TDropTarget(Form);
        Target->SetParent(Form);
        Target->SetBounds(200, 20, 120, 120);
        // Shown last, so the controls have their final bounds before the queue is pumped and the
        // points below are converted to the screen.
        ShowForm();
    }
    TPoint OnSource(const TPoint& p) { return Source->ClientToScreen(p); }
    TPoint OnTarget(const TPoint& p) { return Target->ClientToScreen(p); }
    // Presses on the source and moves past the drag threshold onto the target, without pumping.
    void PostPressAndMoves(const TPoint& from = {10, 10})
    {
        test_driver::MoveMouse(OnSource(from));
        PostNativeMouse(NativeMouseAction::Press, OnSource(from));
        // This move is 20 pixels each way and still over the source, which is enough to start the
        // drag; the next two carry it across the target.
        PostNativeMouse(NativeMouseAction::Move, OnSource({from.X + 20, from.Y + 20}));
        PostNativeMouse(NativeMouseAction::Move, OnTarget({20, 30}));
        PostNativeMouse(NativeMouseAction::Move, OnTarget({40, 50}));
    }

    TDragSource* Source = nullptr;
    TDropTarget* Target = nullptr;
};

TEST_F(DragControlObjectTest, APressAndAMovePastTheThresholdDragsOntoAnAcceptingTarget)
{
    Source->Copies = true;
    PostPressAndMoves();
    // Queued behind the moves, so it is handled when the drag is already over the target. The drop
    // is reported in the target's client coordinates, hence "drop 40,50" below.
    PostNativeMouse(NativeMouseAction::Release, OnTarget({40, 50}));
    test_driver::PumpUntilIdle();

    // The press reached the control's own handlers before the drag began.
    const std::vector<std::string> expected{"down", "start", "drop 40,50", "end on target"};
    EXPECT_EQ(gDragEvents, expected);
    EXPECT_EQ(Target->SawSource, Source);
    EXPECT_EQ(Target->SawClass, ClassOf<TcxDragControlObject>());
    EXPECT_TRUE(Target->SawCurrentObject);
    EXPECT_EQ(Target->SawCursor, crcxDragCopy);
    EXPECT_EQ(Target->SawImages, 1);
    EXPECT_TRUE(Target->ImageShownAfterPaint);
    // Taken together with the line above: the image was hidden during every repaint under the drag
    // and shown again straight after it.
    EXPECT_EQ(Target->PaintsWithImageShown, 0);
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(GetCurrentDragObject(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);

    // The drag image, as the list keeps it.
    TBitmap image;
    // The checks stop the test here on failure, since the list is used through its pointer on the
    // next line and the picture is saved after that.
    ASSERT_TRUE(Source->GetDragImages() != nullptr);
    ASSERT_TRUE(Source->GetDragImages()->GetBitmap(0, &image));
    SaveScreenshot(image, "drag_image_page");
}

TEST_F(DragControlObjectTest, EscapeCancelsTheDragAndNothingIsDropped)
{
    PostPressAndMoves();
    // By the time this key is handled the drag has passed over the target, which is why SawCursor
    // has a value to check. The release that follows finds no drag left, so no "drop" is logged.
    PostNativeKey(VK_ESCAPE, /*isDown=*/true);
    PostNativeKey(VK_ESCAPE, /*isDown=*/false);
    PostNativeMouse(NativeMouseAction::Release, OnTarget({40, 50}));
    test_driver::PumpUntilIdle();
    const std::vector<std::string> expected{"down", "start", "end nowhere"};
    EXPECT_EQ(gDragEvents, expected);
    EXPECT_EQ(Target->SawCursor, crDrag) << "no copy cursor while the control does not copy";
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragControlObjectTest, NoDragWithoutMovementOrWhenTheControlRefuses)
{
    test_driver::MoveMouse(OnSource({10, 10}));
    PostNativeMouse(NativeMouseAction::Press, OnSource({10, 10}));
    // One pixel each way stays under the threshold, so the press remains a plain click and only
    // "down" is logged.
    PostNativeMouse(NativeMouseAction::Move, OnSource({11, 11}));
    PostNativeMouse(NativeMouseAction::Release, OnSource({11, 11}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(gDragEvents, std::vector<std::string>{"down"});

    gDragEvents.clear();
    Source->MayStart = false;
    PostPressAndMoves({50, 40});  // away from the first press, so not a double click
    PostNativeMouse(NativeMouseAction::Release, OnTarget({40, 50}));
    test_driver::PumpUntilIdle();
    // "start" appears although the control refuses, so OnStartDrag runs even when CanStartDrag
    // says no. No end event follows, and the target never gets a drag-over, which leaves SawSource
    // null.
    EXPECT_EQ(gDragEvents, (std::vector<std::string>{"down", "start"}));
    EXPECT_EQ(Target->SawSource, nullptr);
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
