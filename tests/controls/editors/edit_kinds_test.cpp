/*
 * Checks the editor-kind registry, the filter helpers and small drawing and input routines, mostly
 * without a live editor. A small family of property classes gives the registry something to sort
 * and look up, and gives the helper search a common parent to work through. The registry and the
 * filter controller are reached through global functions, so the tests that fill them also empty
 * them. The frame tests draw on a small bitmap and compare single pixels.
 */
#include "controls/editors/edit_kinds.h"

#include "controls/editors/edit_properties.h"
#include "controls/editors/value_types.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A small family of kinds: a "custom text" class with two descendants, and a helper class.
class TTestCustomTextProperties : public TcxCustomEditProperties
{
    // Records the class and its parent for run-time lookup. Finding a class by name and finding a
    // helper through a shared parent both depend on this, so the parent named here must be the
    // real one.
    DECLARE_CLASS(TTestCustomTextProperties, TcxCustomEditProperties)
public:
    using TcxCustomEditProperties::TcxCustomEditProperties;
};
class TTestTextProperties : public TTestCustomTextProperties
{
    DECLARE_CLASS(TTestTextProperties, TTestCustomTextProperties)
public:
    using TTestCustomTextProperties::TTestCustomTextProperties;
};
class TTestMaskProperties : public TTestCustomTextProperties
{
    DECLARE_CLASS(TTestMaskProperties, TTestCustomTextProperties)
public:
    using TTestCustomTextProperties::TTestCustomTextProperties;
};
class TTestTextHelper : public TcxCustomFilterEditHelper
{
    // Adds no behaviour: the tests only need a class that can be told apart from the base helper.
    DECLARE_CLASS(TTestTextHelper, TcxCustomFilterEditHelper)
};
IMPLEMENT_CLASS(TTestCustomTextProperties)
IMPLEMENT_CLASS(TTestTextProperties)
IMPLEMENT_CLASS(TTestMaskProperties)
IMPLEMENT_CLASS(TTestTextHelper)

TcxFilterOperators Operators(std::initializer_list<int> numbers)
{
    // Builds the expected operators as a set, so the order of the numbers in a test doesn't
    // matter.
    TcxFilterOperators result;
    for (int n : numbers)
        result.Include(TcxFilterOperatorNumber(n));
    return result;
}

using EditorFrameTest = FoundationDrawingTest;

} // namespace

TEST(EditorKinds, RegistryIsSortedAndLooksUpExactly)
{
    TcxRegisteredClasses& registry = GetEditorKindRegistry();
    // The part before the bar is the description used for lookup; the rest is not part of it.
    registry.Register(ClassOf<TTestTextProperties>(), "TextEdit|Represents a single line text editor");
    registry.Register(ClassOf<TTestMaskProperties>(), "MaskEdit|Represents a masked editor");
    // The class is registered already, so this call changes nothing: the count stays 2 and the
    // first description is kept.
    registry.Register(ClassOf<TTestTextProperties>(), "Again|ignored");

    ASSERT_EQ(registry.GetCount(), 2);
    // MaskEdit was registered second but stands at index 0, so the order comes from sorting and
    // not from registration.
    EXPECT_EQ(registry.GetDescription(0), "MaskEdit");
    EXPECT_EQ(registry.FindByDescription("TextEdit"), ClassOf<TTestTextProperties>());
    // The lookup is case-sensitive.
    EXPECT_EQ(registry.FindByDescription("textedit"), nullptr);
    EXPECT_EQ(registry.FindByClassName("TTestMaskProperties"), ClassOf<TTestMaskProperties>());
    EXPECT_EQ(registry.FindByClassName("Unknown"), nullptr);
    // The next GetEditorKindRegistry call makes a new, empty registry. That one is freed as well,
    // so nothing is left for later tests.
    FreeEditorKindRegistry();
    EXPECT_EQ(GetEditorKindRegistry().GetCount(), 0) << "a fresh registry after shut-down";
    FreeEditorKindRegistry();
}

TEST(EditorKinds, HelperRegisteredForAKindServesItsSiblings)
{
    GetFilterEditsController().AddPair(ClassOf<TTestTextProperties>(), ClassOf<TTestTextHelper>());
    EXPECT_EQ(GetFilterEditsController().FindHelper(ClassOf<TTestTextProperties>()), ClassOf<TTestTextHelper>());
    // No helper was registered for the mask class. It is found through TTestCustomTextProperties,
    // the parent it shares with the text class, while the base of all editor properties on the
    // next line is too general to match.
    EXPECT_EQ(GetFilterEditsController().FindHelper(ClassOf<TTestMaskProperties>()), ClassOf<TTestTextHelper>());
    EXPECT_EQ(GetFilterEditsController().FindHelper(ClassOf<TcxCustomEditProperties>()), nullptr);

    // The last pair removed frees the controller; the next one starts empty.
    GetFilterEditsController().RemovePair(ClassOf<TTestTextProperties>(), ClassOf<TTestTextHelper>());
    // The controller is fetched anew for each call; a reference kept from before RemovePair would
    // point to a freed object.
    EXPECT_EQ(GetFilterEditsController().GetCount(), 0);
    EXPECT_EQ(GetFilterEditsController().FindHelper(ClassOf<TTestTextProperties>()), nullptr);
}

TEST(EditorKinds, SupportedFilterOperators)
{
    const TcxCustomFilterEditHelper helper;
    const TcxStringValueType text;
    const TcxIntegerValueType number;
    // With no value type the result is the same as for a number. A string type adds 7 and 8, and
    // passing true as the last argument adds 11 to 14.
    EXPECT_EQ(helper.GetSupportedFilterOperators(nullptr, nullptr, false), Operators({1, 2, 3, 4, 5, 6, 9, 10}));
    EXPECT_EQ(helper.GetSupportedFilterOperators(nullptr, &number, false), Operators({1, 2, 3, 4, 5, 6, 9, 10}));
    EXPECT_EQ(helper.GetSupportedFilterOperators(nullptr, &text, false),
              Operators({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(helper.GetSupportedFilterOperators(nullptr, &text, true),
              Operators({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(EditorKinds, FilterPropertiesAreACleanCopyOfTheColumns)
{
    TcxCustomEditProperties column(nullptr);
    // The column's settings are chosen to differ from what the filter should end up with, so a
    // reset that is left out can be seen.
    column.GetAlignment()->SetHorz(taRightJustify);
    column.GetAlignment()->SetVert(taVCenter);
    column.SetBeepOnError(true);
    column.SetReadOnly(true);
    column.SetAutoSelect(false);
    column.GetButtons()->Add();
    column.OnChange = TNotifyEvent([](TObject*) {});
    column.OnValidate = TcxEditValidateEvent([](TObject*, Variant&, TCaption&, bool&) {});
    TcxCustomEditDefaultValuesProvider provider(nullptr);
    column.SetDefaultValuesProvider(&provider);

    TcxCustomEditProperties filter(nullptr);
    const TcxCustomFilterEditHelper helper;
    // The helper has to copy the column first and reset afterwards: AutoSelect comes through as
    // false, while alignment, beep, buttons, read-only and the event handlers go back to their
    // plain state.
    helper.InitializeProperties(&filter, &column, /*keepButtons=*/false);

    EXPECT_FALSE(filter.GetAutoSelect()) << "copied from the column";
    EXPECT_EQ(filter.GetAlignment()->GetHorz(), taLeftJustify);
    EXPECT_EQ(filter.GetAlignment()->GetVert(), taTopJustify);
    EXPECT_FALSE(filter.GetBeepOnError());
    EXPECT_EQ(filter.GetButtons()->Count(), 0);
    EXPECT_FALSE(filter.GetReadOnly());
    EXPECT_TRUE(filter.GetValidateOnEnter());
    EXPECT_EQ(filter.GetDefaultValuesProvider(), &provider) << "the base helper keeps the provider";
    EXPECT_FALSE(filter.OnChange.IsAssigned());
    EXPECT_FALSE(filter.OnValidate.IsAssigned());
}

TEST(EditorUnitRoutines, SmallHelpers)
{
    TSize size{10, 50};
    // Each dimension is enlarged by itself: the width grows from 10 to 20, and the height stays 50
    // because 5 is smaller.
    EnlargeSize(size, TSize{20, 5});
    EXPECT_EQ(size.cx, 20);
    EXPECT_EQ(size.cy, 50);

    // Goes through every byte value. From 128 up, char(ch) is negative where char is signed, so
    // this also shows that such characters aren't taken for blanks. Character 11 is not a blank
    // either.
    for (int ch = 0; ch < 256; ++ch) {
        const bool blank = ch == 0 || ch == 9 || ch == 10 || ch == 12 || ch == 13 || ch == 32;
        EXPECT_EQ(IsBlankChar(char(ch)), blank) << "character " << ch;
    }

    EXPECT_EQ(ButtonToShiftState(mbLeft), ssLeft);
    EXPECT_EQ(ButtonToShiftState(mbRight), ssRight);
    EXPECT_EQ(ButtonToShiftState(mbMiddle), ssMiddle);
    // Code 0 means no button and gives an empty set, not a default button.
    EXPECT_TRUE(MouseButtonCodeToShiftFlag(0).Empty());
    EXPECT_EQ(MouseButtonCodeToShiftFlag(2), TShiftState{ssRight});
    EXPECT_EQ(MouseButtonCodeToShiftFlag(3), TShiftState{ssMiddle});

    TComponent owner(nullptr);
    TcxCustomEditProperties properties(&owner);
    // The collection leads to the component through the properties that own it; a null argument
    // gives null.
    EXPECT_EQ(GetOwnerComponent(properties.GetButtons()), &owner);
    EXPECT_EQ(GetOwnerComponent(nullptr), nullptr);
}

TEST_F(EditorFrameTest, RaisedAndSolidFramesShrinkTheRectangle)
{
    CanvasBitmap target(5, 4);
    TRect r{0, 0, 5, 4};
    // Each call draws a one-pixel frame and moves the rectangle in by one pixel on all sides,
    // ready for the next frame.
    DrawRaisedFrame(target.Canvas.get(), r, clRed, clBlue);
    EXPECT_EQ(r, (TRect{1, 1, 4, 3}));
    // Only 3 x 2 pixels are left, so the frame fills them all and the rectangle ends up 1 wide and
    // 0 high.
    DrawSolidFrame(target.Canvas.get(), r, clBlack);
    EXPECT_EQ(r, (TRect{2, 2, 3, 2}));
    // The first colour goes to the top and left, the second to the bottom and right. The second
    // also takes the top right and bottom left corners.
    EXPECT_EQ(target.Rows(), (std::vector<std::string>{"rrrrb",
                                                       "r###b",
                                                       "r###b",
                                                       "bbbbb"}));
}

TEST_F(EditorFrameTest, NestedFramesDrawARaisedPanelLook)
{
    // A raised outer frame, a dark solid frame and a sunken inner frame, as editors stack them.
    CanvasBitmap target(24, 16, clBtnFace);
    TRect r{0, 0, 24, 16};
    // The calls run from the outside in, since each draws at the rectangle the one before left.
    // Three frames take 3 pixels from each side, so (0, 0, 24, 16) becomes (3, 3, 21, 13).
    DrawRaisedFrame(target.Canvas.get(), r, clBtnHighlight, clBtnShadow);
    DrawSolidFrame(target.Canvas.get(), r, clWindowFrame);
    // The same routine with its two colours swapped gives the sunken look, which is why the left
    // edge at x 2 is the shadow colour.
    DrawRaisedFrame(target.Canvas.get(), r, clBtnShadow, clBtnHighlight);
    EXPECT_EQ(r, (TRect{3, 3, 21, 13}));
    // System colours are turned into plain RGB values before they are compared with the pixels
    // read back.
    EXPECT_EQ(target.At(0, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(target.At(23, 15), ColorToRGB(clBtnShadow));
    EXPECT_EQ(target.At(1, 8), ColorToRGB(clWindowFrame));
    EXPECT_EQ(target.At(2, 8), ColorToRGB(clBtnShadow));
    EXPECT_EQ(target.At(10, 8), ColorToRGB(clBtnFace)) << "the inside is left alone";
    SaveScreenshot(target.Bitmap, "edit_frames");
}
