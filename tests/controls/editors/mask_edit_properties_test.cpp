/*
 * Checks a masked editor's properties on their own, each built with a null owner. The tests set a
 * mask, kind or option and read back flags, display texts or validation results. Display texts go
 * through Shown, which hands a value to PrepareDisplayValue together with the focus state. Setter
 * order matters, because later checks in a test build on the mask and kind set before them.
 */
#include "controls/editors/mask_edit_properties.h"

#include "controls/editors/edit_default_values.h"
#include "controls/editors/mask_edit_regex_modes.h"
#include "platform/rtl/variant.h"

#include <gtest/gtest.h>

namespace {

// A data field that brings its own edit mask.
class MaskedFieldProvider : public TcxCustomEditDefaultValuesProvider
{
public:
    using TcxCustomEditDefaultValuesProvider::TcxCustomEditDefaultValuesProvider;
    // The properties under test have no mask of their own, so a "000" read from them can only come
    // from here.
    AnsiString ProvidedEditMask() override { return "000"; }
};

// The focus flag can change the result: under "000-0000;0" the value 5551234 gives "555-1234" with
// true and stays "5551234" with false.
AnsiString Shown(TcxCustomMaskEditProperties& properties, std::string_view value, bool focused)
{
    Variant display;
    properties.PrepareDisplayValue(Variant(AnsiString(value)), display, focused);
    return VarToStr(display);
}

} // namespace

TEST(MaskEditProperties, AMaskOfBlanksMasksNothingAndLeavesMaxLength)
{
    TcxMaskEditProperties properties(nullptr);
    // Spaces and tabs alone count as no mask, so the length limit applies and values are shown
    // unchanged.
    properties.SetEditMask(" \t ");
    EXPECT_FALSE(properties.IsMasked());
    properties.SetMaxLength(5);
    EXPECT_EQ(properties.GetMaxLength(), 5);
    EXPECT_EQ(Shown(properties, "abc", true), "abc");
    EXPECT_TRUE(properties.UseLookupData());

    properties.SetEditMask("00-00");
    EXPECT_TRUE(properties.IsMasked());
    EXPECT_FALSE(properties.UseLookupData());
    // While a mask is in force the limit reads as 0, whatever is set here.
    properties.SetMaxLength(7);
    EXPECT_EQ(properties.GetMaxLength(), 0);
}

TEST(MaskEditProperties, UpperOrLowerCasingKeepsTheMaskCaseInsensitive)
{
    TcxMaskEditProperties properties(nullptr);
    properties.SetCaseInsensitive(false);
    EXPECT_FALSE(properties.GetCaseInsensitive());
    properties.SetCharCase(ecUpperCase);
    EXPECT_TRUE(properties.GetCaseInsensitive());
    // Switching the flag off has no effect as long as the upper casing is set.
    properties.SetCaseInsensitive(false);
    EXPECT_TRUE(properties.GetCaseInsensitive());
}

TEST(MaskEditProperties, AnInvalidRegularExpressionIsRefusedAndTheOldMaskStays)
{
    TcxMaskEditProperties properties(nullptr);
    properties.SetMaskKind(emkRegExpr);
    properties.SetEditMask(R"(\d+)");
    // The block is not closed and its second alternative is empty. The setter must throw before it
    // replaces the mask in use.
    EXPECT_THROW(properties.SetEditMask("(a|"), EcxMaskEditError);
    EXPECT_EQ(properties.GetEditMask(), R"(\d+)");
}

TEST(MaskEditProperties, DisplayTextsFollowTheKindTheMaskAndTheFocus)
{
    TcxMaskEditProperties properties(nullptr);
    properties.SetEditMask("000-0000;0");
    EXPECT_EQ(Shown(properties, "5551234", true), "555-1234");
    EXPECT_EQ(Shown(properties, "5551234", false), "5551234");
    properties.SetAlwaysShowBlanksAndLiterals(true);
    EXPECT_EQ(Shown(properties, "5551234", false), "555-1234");

    properties.SetEditMask("00-00"); // the cached display mode is made again
    EXPECT_EQ(Shown(properties, "1234", true), "12-34");

    // The extended kind adds forced characters even without focus: "12" can only go on with a
    // colon, so it shows as "12:".
    properties.SetMaskKind(emkRegExprEx);
    properties.SetEditMask(R"(\d\d:\d\d)");
    EXPECT_EQ(Shown(properties, "12", false), "12:");
}

TEST(MaskEditProperties, OnlyAStandardKindTakesTheDataFieldsMask)
{
    // Declared before the properties, so it is destroyed after them and their pointer to it stays
    // valid.
    MaskedFieldProvider provider(nullptr);
    TcxMaskEditProperties properties(nullptr);
    properties.SetDefaultValuesProvider(&provider);
    EXPECT_EQ(properties.GetEditMask(), "000");
    properties.SetMaskKind(emkRegExpr);
    EXPECT_EQ(properties.GetEditMask(), "");
    EXPECT_FALSE(properties.IsMasked());
    properties.SetDefaultValuesProvider(nullptr);
}

TEST(MaskEditProperties, ATextTheMaskRejectsFailsValidation)
{
    TcxMaskEditProperties properties(nullptr);
    properties.SetEditMask("00-00");
    struct Case
    {
        const char* Text;
        bool Error;
    };
    // The underscore marks an unfilled place, so "12-3_" lacks a required digit.
    for (const Case& c : {Case{"12-34", false}, Case{"12-3_", true}}) {
        Variant display(AnsiString(c.Text));
        TCaption errorText;
        bool error = false;
        properties.ValidateDisplayValue(display, errorText, error, nullptr);
        EXPECT_EQ(error, c.Error) << c.Text;
        if (c.Error) {
            EXPECT_EQ(AnsiString(errorText), "The edit value is invalid");
        }
    }
}

TEST(MaskEditProperties, AssignCopiesTheMaskWithItsKind)
{
    TcxMaskEditProperties source(nullptr);
    // The kind goes first, so that "[A-Z]+" is read as an expression and not as a standard
    // template.
    source.SetMaskKind(emkRegExpr);
    source.SetEditMask("[A-Z]+");
    source.SetIgnoreMaskBlank(true);
    TcxMaskEditProperties target(nullptr);
    target.Assign(&source);
    EXPECT_EQ(target.GetMaskKind(), emkRegExpr);
    EXPECT_EQ(target.GetEditMask(), "[A-Z]+");
    EXPECT_TRUE(target.GetIgnoreMaskBlank());
    EXPECT_TRUE(target.GetValidateOnEnter());
    auto mode = target.CreateMode(target.GetMaskKind(), nullptr);
    EXPECT_NE(dynamic_cast<TcxMaskEditRegExprMode*>(mode.get()), nullptr);
}
