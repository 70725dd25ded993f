/*
 * Variant ordering and equality are fixed here by example, including the cases where plain
 * comparison gives no answer: Null, empty, NaN, arrays and text that is no number. CompareVariants
 * must give one consistent order, whereas VarEquals and VarEqualsSameType apply their own rules to
 * booleans and to differing types. The type tests also check that references to variants are
 * followed.
 */
#include "controls/editors/variant_routines.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

namespace
{

TEST(CompareVariants, ArraysOrderByHighBoundThenByFirstDifferingElement)
{
    Variant three = VarArrayOf({1, 2, 3});
    Variant six = VarArrayOf({1, 2, 3, 4, 5, 6});
    // The result for arrays of different length is the difference of the high bounds, 2 - 5 = -3,
    // so callers should test the sign and not look for -1.
    EXPECT_EQ(CompareVariants(three, six), -3);
    EXPECT_EQ(CompareVariants(six, three), 3);
    // The second elements decide, 5 against 2; the third pair, which points the other way, is not
    // considered.
    EXPECT_EQ(CompareVariants(VarArrayOf({1, 5, 0}), VarArrayOf({1, 2, 9})), 1);
    EXPECT_EQ(CompareVariants(VarArrayOf({1, 2, 3}), VarArrayOf({1, 2, 3})), 0);
    EXPECT_EQ(CompareVariants(VarArrayOf({}), VarArrayOf({})), 0);
    // An array sorts after any scalar.
    EXPECT_EQ(CompareVariants(three, Variant(100)), 1);
    EXPECT_EQ(CompareVariants(Null(), three), -1);
}

TEST(CompareVariants, EmptyComesFirstAndNullAfterIt)
{
    EXPECT_EQ(CompareVariants(Unassigned(), Null()), -1);
    EXPECT_EQ(CompareVariants(Null(), Unassigned()), 1);
    EXPECT_EQ(CompareVariants(Unassigned(), Unassigned()), 0);
    EXPECT_EQ(CompareVariants(Unassigned(), Variant(-5)), -1);
    EXPECT_EQ(CompareVariants(Null(), Null()), 0);
}

TEST(CompareVariants, ScalarsFollowTheValueOrderAcrossTypes)
{
    EXPECT_EQ(CompareVariants(Variant(1), Variant(1.0)), 0);
    EXPECT_EQ(CompareVariants(Variant(2), Variant(10.5)), -1);
    EXPECT_EQ(CompareVariants(Variant("b"), Variant("a")), 1);
    EXPECT_EQ(CompareVariants(Variant(Currency::FromInt(3)), Variant(3)), 0);
}

TEST(CompareVariants, IsATotalOrderOverNullNaNAndTextThatIsNoNumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In ascending order; each value equals itself and only itself.
    const Variant values[] = {Unassigned(), Null(), Variant(nan), Variant(-1e300), Variant(5), Variant("abc")};
    const int count = int(std::size(values));
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            // The position in the array gives the expected answer. All 36 pairs are tried, so each
            // comparison is also checked with its sides swapped.
            const int expected = i < j ? -1 : i > j ? 1 : 0;
            EXPECT_EQ(CompareVariants(values[i], values[j]), expected) << i << " against " << j;
        }
    EXPECT_EQ(CompareVariants(Variant(nan), Variant(float(nan))), 0);
    EXPECT_FALSE(VariantsCompareEqual(Variant("abc"), Variant(5)));
}

TEST(VarEquals, BooleansAgainstOtherValuesCompareAsText)
{
    EXPECT_TRUE(VarEquals(Variant(true), Variant("True")));
    // True is -1 as a number in a variant, so a numeric comparison would call these equal; as
    // text, "True" and "-1" differ.
    EXPECT_FALSE(VarEquals(Variant(true), Variant("-1")));
    EXPECT_TRUE(VarEquals(Variant(false), Variant(false)));
    EXPECT_FALSE(VarEquals(Variant(true), Null()));
    EXPECT_TRUE(VarEquals(Null(), Null()));
    EXPECT_TRUE(VarEquals(Variant(1), Variant(1.0)));
    EXPECT_FALSE(VarEquals(Variant(true), VarArrayOf({1})));  // no text form: not equal
    // This check wants equal types as well as equal values, so 1 and 1.0 differ here though
    // VarEquals accepts them.
    EXPECT_FALSE(VarEqualsSameType(Variant(1), Variant(1.0)));
    EXPECT_TRUE(VarEqualsSameType(Variant(7), Variant(7)));
}

TEST(VariantTypeTests, FollowReferencesAndKnowTheirTypes)
{
    Variant date = VarFromDateTime(45000.5);
    Variant text("");
    Variant wide(u"x");
    EXPECT_TRUE(VarIsDate(VarByRef(date)));
    EXPECT_FALSE(VarIsDate(Variant(45000.5)));
    // Comparing addresses proves that the original variant is returned and not a copy.
    EXPECT_EQ(&FollowVariantReference(VarByRef(date)), &date);
    EXPECT_TRUE(VarIsString(VarByRef(wide)));
    EXPECT_TRUE(VarIsNullOrEmptyString(VarByRef(text)));
    EXPECT_TRUE(VarIsNullOrEmptyString(Null()));
    EXPECT_TRUE(VarIsNullOrEmptyString(Variant(u"")));
    EXPECT_FALSE(VarIsNullOrEmptyString(wide));
    EXPECT_FALSE(VarIsNullOrEmptyString(Unassigned()));

    for (TVarType type : {varSmallint, varInteger, varBoolean, varByte, varSingle, varDouble, varCurrency})
        EXPECT_TRUE(IsVarTypeNumeric(type)) << type;
    // Int64 and Word are not numeric by this test, although they hold integers, and neither are
    // dates.
    for (TVarType type : {varEmpty, varNull, varDate, varString, varOleStr, varInt64, varWord})
        EXPECT_FALSE(IsVarTypeNumeric(type)) << type;
    EXPECT_TRUE(IsVarNumeric(Variant(true)));
    EXPECT_FALSE(IsVarNumeric(date));
}

}  // namespace
