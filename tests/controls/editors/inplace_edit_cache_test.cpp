#include "controls/editors/inplace_edit_cache.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_style_controller.h"
#include "tests/controls/editors/custom_edit_test_support.h"

#include <memory>

namespace {

// A second properties class whose editor is the test kind too.
class TOtherTestEditProperties : public TTestEditProperties
{
    DECLARE_CLASS(TOtherTestEditProperties, TTestEditProperties)

public:
    using TTestEditProperties::TTestEditProperties;
};

// The filter helper of the test kind.
class TTestFilterHelper : public TcxCustomFilterEditHelper
{
    DECLARE_CLASS(TTestFilterHelper, TcxCustomFilterEditHelper)

public:
    TClass GetFilterEditClass() const override { return ClassOf<TTestEdit>(); }
};

using InplaceEditCacheTest = EditFormTest;

} // namespace

IMPLEMENT_CLASS(TOtherTestEditProperties)
IMPLEMENT_CLASS(TTestFilterHelper)

TEST_F(InplaceEditCacheTest, OneHiddenEditorServesEveryPropertiesClassOfItsEditorClass)
{
    TcxInplaceEditList cache;
    TcxCustomEdit* first = cache.GetEdit(ClassOf<TTestEditProperties>());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ClassType(), ClassOf<TTestEdit>());
    EXPECT_TRUE(first->IsInplace());
    EXPECT_FALSE(first->GetVisible());
    EXPECT_EQ(cache.GetEdit(ClassOf<TTestEditProperties>()), first);
    EXPECT_EQ(cache.GetEdit(ClassOf<TOtherTestEditProperties>()), first);
    EXPECT_EQ(cache.Count(), 1);
}

TEST_F(InplaceEditCacheTest, AnEntryBoundToPropertiesIsFreedWhenTheyGo)
{
    TcxInplaceEditList cache;
    TcxCustomEdit* edit = cache.GetEdit(ClassOf<TTestEditProperties>());
    auto properties = std::make_unique<TTestEditProperties>(nullptr);
    EXPECT_EQ(cache.FindEditIndex(properties.get(), /*bind=*/false), -1);
    EXPECT_EQ(cache.FindEditIndex(properties.get(), /*bind=*/true), 0);
    EXPECT_NE(cache.GetEdit(ClassOf<TTestEditProperties>()), edit) << "a bound entry is not free";
    EXPECT_EQ(cache.Count(), 2);
    properties.reset();
    EXPECT_EQ(cache.GetEdit(ClassOf<TTestEditProperties>()), edit);
    cache.RemoveItem(-1);
    cache.RemoveItem(0);
    EXPECT_EQ(cache.Count(), 1);
}

TEST_F(InplaceEditCacheTest, FilterEditorIsANewEditorOrTheCachesHiddenOneWithTheColumnsSettings)
{
    EXPECT_EQ(TcxCustomEdit::GetPropertiesClassOf(ClassOf<TTestEdit>()), ClassOf<TTestEditProperties>());
    EXPECT_EQ(TcxCustomEdit::GetPropertiesClassOf(ClassOf<TcxCustomEdit>()), ClassOf<TcxCustomEditProperties>());

    TTestEditProperties column(nullptr);
    column.SetReadOnly(true);
    column.GetButtons()->Add();
    const auto expectFilterReady = [](TcxCustomEdit* edit) {
        EXPECT_EQ(edit->ClassType(), ClassOf<TTestEdit>());
        EXPECT_FALSE(edit->GetActiveProperties()->GetReadOnly());
        EXPECT_EQ(edit->GetActiveProperties()->GetButtons()->Count(), 0);
    };

    std::unique_ptr<TcxCustomEdit> own(GetFilterEdit(ClassOf<TTestFilterHelper>(), &column));
    expectFilterReady(own.get());
    EXPECT_EQ(own->GetOwner(), nullptr);
    EXPECT_FALSE(own->IsInplace());

    TcxInplaceEditList cache;
    TcxCustomEdit* cached = GetFilterEdit(ClassOf<TTestFilterHelper>(), &column, &cache);
    expectFilterReady(cached);
    EXPECT_TRUE(cached->IsInplace());
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(GetFilterEdit(ClassOf<TTestFilterHelper>(), &column, &cache), cached) << "the free entry is reused";
    EXPECT_EQ(cache.Count(), 1);
}

TEST_F(InplaceEditCacheTest, InplaceEditorsDoNotFollowTheDefaultController)
{
    TcxInplaceEditList cache;
    TcxCustomEdit* inplace = cache.GetEdit(ClassOf<TTestEditProperties>());
    TTestEdit standalone(nullptr);
    ASSERT_EQ(inplace->GetStyle()->GetEffectiveStyleController(), nullptr);

    GetDefaultEditStyleController()->GetStyle()->SetColor(clRed);
    EXPECT_EQ(standalone.GetStyle()->GetColor(), clRed);
    EXPECT_NE(inplace->GetStyle()->GetColor(), clRed);
}
