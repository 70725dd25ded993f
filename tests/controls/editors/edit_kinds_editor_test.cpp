/*
 * Checks the parts of the editor-kind routines that need live editors. These are the release of
 * in-place cache entries when their properties are destroyed, the look-and-feel kind worked out
 * for an editor, and the preparation and reading of a filter editor. The properties or style are
 * changed first, and the result is then read back through the cache, the helper or
 * GetEditLookAndFeelKind.
 */
#include "controls/editors/edit_kinds.h"

#include "controls/editors/edit_view_info.h"
#include "controls/editors/inplace_edit_cache.h"
#include "tests/controls/editors/custom_edit_test_support.h"

#include <memory>

using EditorKindsEditorTest = EditFormTest;

TEST_F(EditorKindsEditorTest, PropertiesThatGoAreReleasedFromTheInplaceCaches)
{
    TcxInplaceEditList cache;
    // Puts a single entry, not yet bound, into the cache; the index 0 found below is this one.
    cache.GetEdit(ClassOf<TTestEditProperties>());
    auto first = std::make_unique<TTestEditProperties>(nullptr);
    ASSERT_EQ(cache.FindEditIndex(first.get(), /*bind=*/true), 0);

    TTestEditProperties second(nullptr);
    EXPECT_EQ(cache.FindEditIndex(&second, /*bind=*/true), -1) << "the only entry is bound";
    // Destroying the properties must itself unbind the entry, since nothing here tells the cache.
    // If it did not, the entry would stay bound to an object that is gone.
    first.reset();
    EXPECT_EQ(cache.FindEditIndex(&second, /*bind=*/true), 0) << "the entry became free when its properties went";
}

TEST_F(EditorKindsEditorTest, LookAndFeelKindFollowsTheFirstButtonStyle)
{
    TTestEdit* edit = AddEdit(10, 10);
    edit->GetHandle(); // a window lays itself out on every change
    EXPECT_EQ(GetEditLookAndFeelKind(edit), lfStandard) << "no buttons";

    // The kind is taken from the first button, so one is needed before the button styles have any
    // effect.
    edit->GetProperties()->GetButtons()->Add();
    struct Case
    {
        TcxEditButtonStyle style;
        TcxLookAndFeelKind kind;
    };
    const Case cases[] = {{bts3D, lfStandard}, {btsFlat, lfFlat},           {btsSimple, lfFlat},
                          {btsHotFlat, lfFlat}, {btsUltraFlat, lfUltraFlat}, {btsOffice11, lfOffice11}};
    for (const Case& c : cases) {
        static_cast<TcxCustomEditStyle*>(edit->GetStyle())->SetButtonStyle(c.style);
        // Stops the test if the button has no view yet: the kind would then be lfStandard for want
        // of buttons, and the bts3D case would pass for the wrong reason.
        ASSERT_GT(edit->GetEditViewInfo()->ButtonCount(), 0);
        EXPECT_EQ(GetEditLookAndFeelKind(edit), c.kind) << "button style " << int(c.style);
    }
}

TEST_F(EditorKindsEditorTest, FilterHelperPreparesAnEditorAndReadsItsValue)
{
    TTestEdit* edit = AddEdit(10, 10);
    TTestEditProperties column(nullptr);
    // The column gets a button and the read-only flag so that their absence from the prepared
    // editor proves they were removed.
    column.GetButtons()->Add();
    column.SetReadOnly(true);
    const TcxCustomFilterEditHelper helper;
    helper.InitializeFilterEdit(edit, &column);
    EXPECT_EQ(edit->GetActiveProperties()->GetButtons()->Count(), 0);
    EXPECT_FALSE(edit->GetActiveProperties()->GetReadOnly());
    EXPECT_TRUE(edit->GetActiveProperties()->GetValidateOnEnter());

    edit->SetEditValue(Variant("Ленина"_cp));
    // Starts out non-empty to show that GetFilterValue overwrites the text even when it has none
    // to give.
    AnsiString text = "old";
    Variant value;
    helper.GetFilterValue(edit, edit->GetActiveProperties(), text, value);
    EXPECT_EQ(VarToStr(value), "Ленина"_cp);
    EXPECT_EQ(text, "") << "the base properties show no text for a value";
}

TEST_F(EditorKindsEditorTest, InplaceEditorTakesItsStylesLookAndFeel)
{
    std::unique_ptr<TcxCustomEdit> edit(TcxCustomEdit::CreateInplace(ClassOf<TTestEdit>(), nullptr, true));
    auto* style = static_cast<TcxCustomEditStyle*>(edit->GetStyle());
    EXPECT_EQ(style->GetOwnerEdit(), edit.get());
    // No button is added, and an ordinary editor without buttons gives lfStandard; here the kind
    // comes from the style's own look and feel.
    style->GetLookAndFeel()->SetKind(lfUltraFlat);
    EXPECT_EQ(GetEditLookAndFeelKind(edit.get()), lfUltraFlat);
}
