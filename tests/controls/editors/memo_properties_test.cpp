/*
 * Checks three rules of the memo settings: how a value is shortened for display, how one set of
 * properties is copied to another, and when words wrap. Each test builds its properties without an
 * owner and reads the results back through the getters, so no memo control is needed.
 */
#include "controls/editors/memo_properties.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Expected texts pass through a Variant just as the tested values do, so both sides are converted
// to wide characters in the same way.
WideString Wide(const AnsiString& text)
{
    return Variant(text).AsWideString();
}

TEST(MemoProperties, DisplayTextIsTheFirstLineOfAtMost250Characters)
{
    TcxMemoProperties properties(nullptr);
    const AnsiString longLine(300, 'z');
    struct Case
    {
        AnsiString Value;
        AnsiString Shown;
    };
    // Any of the three line breaks ends the first line, and a leading break leaves it empty. The
    // limit holds with or without a break: 300 characters become 250.
    const Case cases[] = {{"Тверь\r\nул. Советская"_cp, "Тверь"_cp},
                          {"first\nsecond", "first"},
                          {"first\rsecond", "first"},
                          {"\r\nsecond", ""},
                          {longLine, longLine.substr(0, 250)},
                          {longLine + "\r\nrest", longLine.substr(0, 250)}};
    for (const Case& c : cases) {
        EXPECT_EQ(properties.GetDisplayText(Variant(c.Value)), Wide(c.Shown)) << c.Value.substr(0, 20);
        EXPECT_EQ(properties.GetDisplayText(Variant(c.Value), /*fullText=*/true), Wide(c.Value))
            << "the full text is not cut";
    }
}

TEST(MemoProperties, AssignCopiesTheMemoSettingsAndANegativeLineCountIsZero)
{
    TcxMemoProperties source(nullptr);
    source.SetScrollBars(ssBoth);
    source.SetVisibleLineCount(4);
    source.SetWantReturns(false);
    source.SetWantTabs(true);
    source.SetWordWrap(false);
    source.SetMaxLength(12);
    TcxMemoProperties copy(nullptr);
    int changes = 0;
    // Attached before Assign, so the counter sees the whole copy: six settings were set on the
    // source, but one notification is expected.
    copy.OnPropertiesChanged = [&changes](TObject*) { ++changes; };
    copy.Assign(&source);
    EXPECT_EQ(changes, 1) << "one change for the whole copy";
    EXPECT_EQ(copy.GetScrollBars(), ssBoth);
    EXPECT_EQ(copy.GetVisibleLineCount(), 4);
    EXPECT_FALSE(copy.GetWantReturns());
    EXPECT_TRUE(copy.GetWantTabs());
    EXPECT_FALSE(copy.GetWordWrap());
    EXPECT_EQ(copy.GetMaxLength(), 12);
    EXPECT_TRUE(copy.HandlesTabKey());

    copy.SetVisibleLineCount(-3);
    EXPECT_EQ(copy.GetVisibleLineCount(), 0);
}

TEST(MemoProperties, WordsWrapOnlyWithoutAHorizontalScrollBar)
{
    TcxMemoProperties properties(nullptr);
    const TScrollStyle styles[] = {ssNone, ssVertical, ssHorizontal, ssBoth};
    // WordWrap is not set before this loop, which relies on new properties having it on.
    for (const TScrollStyle style : styles) {
        properties.SetScrollBars(style);
        EXPECT_EQ(properties.WrapsWords(), style == ssNone || style == ssVertical) << int(style);
    }
    // The loop ends on ssBoth, which prevents wrapping by itself. Going back to ssNone makes
    // WordWrap the only reason for the false below.
    properties.SetScrollBars(ssNone);
    properties.SetWordWrap(false);
    EXPECT_FALSE(properties.WrapsWords());
}

}  // namespace
