/*
 * Tests the drop-down settings object alone, without an editor or a popup. The tests call setters
 * and read back what the object made of the value: sizes held to their minimums, an alignment
 * stored as a placement, and a button kind that follows from its glyph. CountChanges hooks the
 * change event, which shows when a setter notifies and when it stays silent. The Assign test
 * brings these rules together, because copying has to respect the order of minimums and sizes.
 */
#include "controls/editors/dropdown_edit_properties.h"

#include "platform/forms/bitmap.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <gtest/gtest.h>

namespace
{

class DropDownPropertiesTest : public FoundationAppTest
{
protected:
    // A glyph bitmap of the given size.
    static std::unique_ptr<TBitmap> Glyph(Integer width, Integer height)
    {
        // Callers pass get() of the returned temporary, which is destroyed at the end of that
        // statement. The tests therefore depend on the receiver keeping its own copy and not the
        // pointer.
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(width, height);
        return bitmap;
    }
    static void CountChanges(TcxCustomDropDownEditProperties& properties, int& counter)
    {
        // The handler holds a reference to the counter, so the counter must still exist when a
        // notice arrives. It replaces any handler set before.
        properties.OnPropertiesChanged = [&counter](TObject*) { ++counter; };
    }
};

TEST_F(DropDownPropertiesTest, StartsWithOneDownButtonAndPlacesThePopupBelowTheEditorsLeftEdge)
{
    TcxCustomDropDownEditProperties properties(nullptr);
    // Stops the test if the count is wrong, because the next check reads item 0.
    ASSERT_EQ(properties.GetButtons()->Count(), 1);
    EXPECT_EQ(properties.GetButtons()->GetItem(0)->GetKind(), bkDown);
    EXPECT_EQ(properties.GetDropDownGlyphButtonIndex(), 0);
    EXPECT_EQ(properties.GetPopupDirection(), pdVertical);
    EXPECT_EQ(properties.GetPopupHorzAlignment(), pwaBefore);
    EXPECT_EQ(properties.GetPopupVertAlignment(), pwaAfter);
    EXPECT_TRUE(properties.GetImmediateDropDown());
    EXPECT_TRUE(properties.GetPopupAutoSize());
}

TEST_F(DropDownPropertiesTest, SizesStayAtTheirMinimumsAndAMinimumReappliesTheSize)
{
    TcxCustomDropDownEditProperties properties(nullptr);
    int changes = 0;
    CountChanges(properties, changes);
    properties.SetPopupWidth(-5);
    EXPECT_EQ(properties.GetPopupWidth(), 0) << "a negative width is the editor's width";
    // The minimum is set first, so the later request for 50 is raised to 80.
    properties.SetPopupMinWidth(80);
    properties.SetPopupWidth(50);
    EXPECT_EQ(properties.GetPopupWidth(), 80);
    // Zero is exempt from the minimum because it means a width taken from the editor; raising it
    // to 80 would lose that meaning.
    properties.SetPopupWidth(0);
    EXPECT_EQ(properties.GetPopupWidth(), 0) << "width 0 stays automatic whatever the minimum";
    properties.SetPopupHeight(40);
    // Here the order is reversed: the height is already 40 when the minimum of 60 arrives, so the
    // minimum's setter has to apply the size again.
    properties.SetPopupMinHeight(60);
    EXPECT_EQ(properties.GetPopupHeight(), 60) << "a new minimum raises the current height";
    properties.SetPopupMinHeight(-3);
    EXPECT_EQ(properties.GetPopupMinHeight(), 0);
    EXPECT_EQ(changes, 0) << "the size writers notify nobody";

    properties.SetPopupSizeable(true);
    // Repeating the same value must not notify, so the four calls from here and above give three
    // notices.
    properties.SetPopupSizeable(true);
    properties.SetPopupClientEdge(true);
    properties.SetPopupSysPanelStyle(true);
    EXPECT_EQ(changes, 3) << "the frame settings notify once per real change";
}

TEST_F(DropDownPropertiesTest, PopupAlignmentIsTheHorizontalPlacementSeenAsAnAlignment)
{
    TcxCustomDropDownEditProperties properties(nullptr);
    // The names cross over: a right-justified popup is placed "after" and a left-justified one
    // "before". The loop checks the mapping in both directions, since the getter derives the
    // alignment from the placement.
    const std::pair<TAlignment, TcxPopupAlign> rows[] = {
        {taRightJustify, pwaAfter}, {taCenter, pwaCenter}, {taLeftJustify, pwaBefore}};
    for (const auto& [alignment, placement] : rows) {
        properties.SetPopupAlignment(alignment);
        EXPECT_EQ(properties.GetPopupHorzAlignment(), placement);
        EXPECT_EQ(properties.GetPopupAlignment(), alignment);
    }
}

TEST_F(DropDownPropertiesTest, AUsableGlyphMakesTheButtonAGlyphButtonAndAnEmptyOneTurnsItBack)
{
    TcxCustomDropDownEditProperties properties(nullptr);
    TcxEditButton* button = properties.GetButtons()->GetItem(0);
    // The bitmap is 0 by 16, so having a bitmap object is not enough; its width has to be above
    // zero too.
    properties.SetButtonGlyph(Glyph(0, 16).get());
    EXPECT_EQ(button->GetKind(), bkDown) << "a glyph without width is no glyph";
    properties.SetButtonGlyph(Glyph(12, 12).get());
    EXPECT_EQ(button->GetKind(), bkGlyph);
    EXPECT_EQ(properties.GetButtonGlyph()->GetWidth(), 12);
    // A null glyph clears the picture, and the button returns to bkDown without a separate call.
    properties.SetButtonGlyph(nullptr);
    EXPECT_EQ(button->GetKind(), bkDown);

    // The rule also runs on every change: a glyph given to the button directly counts.
    button->SetGlyph(Glyph(8, 8).get());
    // Setting the glyph on the button goes around the properties' own setter, so the kind is
    // checked after Changed has run the rule again.
    properties.Changed();
    EXPECT_EQ(button->GetKind(), bkGlyph);
}

TEST_F(DropDownPropertiesTest, SetGlyphButtonIndexMovesTheGlyphToAnotherButton)
{
    TcxCustomDropDownEditProperties properties(nullptr);
    // The new button gets index 1, the target of the move below.
    TcxEditButton* second = properties.GetButtons()->Add();
    second->SetKind(bkEllipsis);
    properties.SetButtonGlyph(Glyph(10, 10).get());
    // The picture moves with the index: the second button gets the 10-pixel glyph and changes from
    // bkEllipsis to bkGlyph, while the first loses its glyph.
    properties.SetGlyphButtonIndex(1);
    EXPECT_EQ(properties.GetDropDownGlyphButtonIndex(), 1);
    EXPECT_EQ(second->GetKind(), bkGlyph);
    EXPECT_EQ(second->GetGlyph()->GetWidth(), 10);
    EXPECT_FALSE(properties.GetButtons()->GetItem(0)->HasGlyph());
    // The first button's kind is read only after this call, which runs the glyph rule again for a
    // button that no longer has a picture.
    properties.Changed();
    EXPECT_EQ(properties.GetButtons()->GetItem(0)->GetKind(), bkDown);
    // Compares the pointers, so the getter has to return the second button's own glyph object and
    // not a copy.
    EXPECT_EQ(properties.GetButtonGlyph(), second->GetGlyph());
}

TEST_F(DropDownPropertiesTest, AssignMakesAnEqualCopyEvenBelowTheTargetsOldMinimums)
{
    TcxCustomDropDownEditProperties source(nullptr);
    source.SetPopupMinHeight(50);
    source.SetPopupHeight(60);
    source.SetPopupMinWidth(70);
    source.SetPopupWidth(90);
    source.SetPopupSizeable(true);
    source.SetPopupSysPanelStyle(true);
    source.SetPopupAlignment(taRightJustify);
    source.SetPostPopupValueOnTab(true);
    source.SetImmediateDropDown(false);
    int initCalls = 0;
    source.OnInitPopup = [&](TObject*) { ++initCalls; };

    TcxCustomDropDownEditProperties target(nullptr);
    // Both minimums lie above the source's sizes of 60 and 90. If Assign copied the sizes while
    // these were in force, they would be raised to 100 and 200, so the source's minimums have to
    // take effect first.
    target.SetPopupMinHeight(100);
    target.SetPopupMinWidth(200);
    int changes = 0;
    // Hooked after the two minimums are set, so the count covers Assign alone. The notice has to
    // reach this handler, which belongs to the target and not to the source.
    CountChanges(target, changes);
    target.Assign(&source);
    EXPECT_EQ(target.GetPopupHeight(), 60);
    EXPECT_EQ(target.GetPopupMinHeight(), 50);
    EXPECT_EQ(target.GetPopupWidth(), 90);
    EXPECT_EQ(target.GetPopupMinWidth(), 70);
    EXPECT_TRUE(target.GetPopupSizeable());
    EXPECT_TRUE(target.GetPopupSysPanelStyle());
    EXPECT_EQ(target.GetPopupAlignment(), taRightJustify);
    EXPECT_TRUE(target.GetPostPopupValueOnTab());
    EXPECT_FALSE(target.GetImmediateDropDown());
    ASSERT_TRUE(bool(target.OnInitPopup));
    // Calling the copied event raises the counter captured by the source's handler, which proves
    // that the handler itself was copied.
    target.OnInitPopup(nullptr);
    EXPECT_EQ(initCalls, 1);
    EXPECT_EQ(changes, 1) << "one notice for the whole copy";
}

}  // namespace
