/*
 * Checks which hidden inplace editor the cache hands out. The search goes by editor class, so two
 * properties classes with the same editor class share one entry. Binding an entry to a properties
 * object takes it out of that sharing until the object is destroyed.
 */
#include "controls/editors/inplace_edit_cache.h"

#include "controls/editors/custom_edit.h"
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

using InplaceEditCacheTest = EditFormTest;

} // namespace

IMPLEMENT_CLASS(TOtherTestEditProperties)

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
    // Destroying the properties releases entry 0 but keeps its editor, so the next request gets
    // the first editor again instead of a third one.
    properties.reset();
    EXPECT_EQ(cache.GetEdit(ClassOf<TTestEditProperties>()), edit);
    // -1 is what a failed FindEditIndex returns, and removing it does nothing. The next call alone
    // takes the count from 2 to 1.
    cache.RemoveItem(-1);
    cache.RemoveItem(0);
    EXPECT_EQ(cache.Count(), 1);
}
