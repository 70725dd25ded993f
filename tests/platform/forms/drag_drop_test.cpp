/*
 * Drags one control towards another on the same root panel and checks which events come back, in
 * what order, and that no drag or mouse capture is left behind. The fixture wires both controls to
 * append short strings to one shared list. The tests then drive the drag through simulated mouse
 * input, or directly with BeginDrag, DragTo and CancelDrag, and compare the list. The handlers
 * hold a reference to that list, so the fixture must stay in place until the root is deleted.
 */
#include "tests/platform/forms/controls_test_support.h"

#include "platform/forms/drag_drop.h"

namespace
{
using DragDrop = ControlsTest;

struct DragFixture
{
    TPanel* Root = nullptr;
    TLoggingGraphic* Source = nullptr;
    TLoggingControl* Target = nullptr;
    std::vector<std::string> Events;
};

void MakeDragFixture(DragFixture& f, TPanel* root, bool targetAccepts)
{
    f.Root = root;
    f.Source = new TLoggingGraphic(nullptr);
    f.Source->SetBounds(10, 10, 40, 40);
    f.Source->SetParent(root);
    f.Source->SetDragMode(dmAutomatic);
    f.Target = new TLoggingControl(nullptr);
    f.Target->SetBounds(150, 10, 60, 60);
    f.Target->SetParent(root);
    auto& events = f.Events;
    TControl* source = f.Source;
    f.Source->OnStartDrag = TStartDragEvent([&events](TObject*, TDragObject*&) { events.push_back("start"); });
    f.Target->OnDragOver = TDragOverEvent(
        [&events, source, targetAccepts](TObject*, TObject* from, int, int, TDragState state, bool& accept) {
            // Indexed by the state value, so the order must follow the enumeration: 0 enter, 1
            // leave, 2 move.
            static const char* const kStates[] = {"enter", "leave", "move"};
            // A drag that reports some other object as its source adds " ?" to the text, which
            // makes the comparisons in the tests fail.
            events.push_back(std::string("over ") + kStates[state] + (from == source ? "" : " ?"));
            accept = targetAccepts;
        });
    f.Target->OnDragDrop = TDragDropEvent([&events, source](TObject*, TObject* from, int x, int y) {
        events.push_back("drop " + std::to_string(x) + "," + std::to_string(y) + (from == source ? "" : " ?"));
    });
    f.Source->OnEndDrag = TEndDragEvent([&events](TObject*, TObject* target, int, int) {
        events.push_back(target != nullptr ? "end on target" : "end nowhere");
    });
    test_driver::PumpUntilIdle();
}

TEST_F(DragDrop, AutomaticDragDropsOnAnAcceptingTarget)
{
    DragFixture f;
    MakeDragFixture(f, CreateRoot(), /*targetAccepts=*/true);
    test_driver::Drag(f.Source->ClientToScreen({5, 5}), f.Target->ClientToScreen({20, 25}), 4);
    ASSERT_FALSE(f.Events.empty());
    EXPECT_EQ(f.Events.front(), "start");
    // The number of move events depends on the pointer steps, so only the last two entries are
    // compared exactly. The drop point is in the target's client coordinates: released at its (20,
    // 25), it reads "drop 20,25".
    const std::vector<std::string> tail(f.Events.end() - 2, f.Events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"drop 20,25", "end on target"}));
    EXPECT_NE(std::find(f.Events.begin(), f.Events.end(), "over enter"), f.Events.end());
    EXPECT_FALSE(IsDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    delete f.Root;
}

TEST_F(DragDrop, RefusedOrCancelledDragEndsNowhere)
{
    DragFixture f;
    MakeDragFixture(f, CreateRoot(), /*targetAccepts=*/false);
    test_driver::Drag(f.Source->ClientToScreen({5, 5}), f.Target->ClientToScreen({20, 25}), 4);
    EXPECT_EQ(std::count(f.Events.begin(), f.Events.end(), "drop 20,25"), 0);
    EXPECT_EQ(f.Events.back(), "end nowhere");

    // Started by hand and cancelled: the target is told the drag left it.
    f.Events.clear();
    test_driver::MoveMouse(f.Source->ClientToScreen({5, 5}));
    f.Source->BeginDrag(/*immediate=*/true);
    ASSERT_TRUE(f.Source->Dragging());
    DragTo(f.Target->ClientToScreen({10, 10}));
    CancelDrag();
    EXPECT_FALSE(f.Source->Dragging());
    // One DragTo onto the target gives both an enter and a move, and the cancel reports the leave
    // before the source hears of the end.
    const std::vector<std::string> expected{"start", "over enter", "over move", "over leave", "end nowhere"};
    EXPECT_EQ(f.Events, expected);
    delete f.Root;
}

TEST_F(DragDrop, APressThatDoesNotPassTheThresholdIsNoDrag)
{
    DragFixture f;
    MakeDragFixture(f, CreateRoot(), /*targetAccepts=*/true);
    const TPoint at = f.Source->ClientToScreen({5, 5});
    test_driver::Drag(at, {at.X + 1, at.Y + 1}, 1);
    // The press alone already reports the start. A move of one pixel each way stays under the
    // threshold, so the release ends the drag with no target.
    EXPECT_EQ(f.Events, (std::vector<std::string>{"start", "end nowhere"}));
    EXPECT_FALSE(IsDragging());
    delete f.Root;
}
}  // namespace
