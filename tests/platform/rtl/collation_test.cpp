#include "platform/rtl/collation.h"

#include "platform/rtl/ansi_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
// The expected word order, one entry per line, each strictly before the next.
std::vector<AnsiString> SortedWords()
{
    return {
        "",
        " a",
        "!",
        "(b)",
        "1",
        "10",
        "2",
        "Aa",     // the letters decide before case does
        "ab",
        "Ab",     // lower case first only as a tie-breaker
        "abc",
        "co-op",  // the hyphen is ignored until the very end
        "coop",
        "cop",
        "zebra",  // Latin before Cyrillic
        "а"_cp,
        "А"_cp,
        "аб"_cp,
        "Аб"_cp,
        "е"_cp,
        "Е"_cp,
        "ё"_cp,   // ё after е, but before any following letter decides
        "Ё"_cp,
        "ел"_cp,
        "ёлка"_cp,
        "Ёлка"_cp,
        "ель"_cp,
        "жук"_cp,
        "Санкт-Петербург"_cp,
        "СанктПетербург"_cp,
        "я"_cp,
        "Я"_cp,
    };
}
}

TEST(Collation, WordOrderTable)
{
    const std::vector<AnsiString> words = SortedWords();
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = 0; j < words.size(); ++j) {
            const int expected = i < j ? -1 : i > j ? 1 : 0;
            const int got = AnsiCompareStr(words[i], words[j]);
            EXPECT_EQ((got > 0) - (got < 0), expected) << i << " vs " << j;
        }
}

TEST(Collation, SortingShuffledWordsRestoresTheTable)
{
    const std::vector<AnsiString> words = SortedWords();
    std::vector<AnsiString> shuffled(words.rbegin(), words.rend());
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(),
              [](const AnsiString& a, const AnsiString& b) { return AnsiCompareStr(a, b) < 0; });
    EXPECT_EQ(shuffled, words);
}

TEST(Collation, CaseInsensitiveCompareIgnoresOnlyCase)
{
    EXPECT_EQ(AnsiCompareText("ёЛКА"_cp, "ЁлКа"_cp), 0);
    EXPECT_LT(AnsiCompareText("елка"_cp, "ёлка"_cp), 0);  // ё is still told apart from е
    EXPECT_LT(AnsiCompareText("ЁЛКА"_cp, "ель"_cp), 0);
    EXPECT_LT(AnsiCompareText("Zebra", "абв"_cp), 0);
    EXPECT_GT(AnsiCompareText("Б"_cp, "а"_cp), 0);
    EXPECT_TRUE(AnsiSameText("Москва"_cp, "МОСКВА"_cp));
    EXPECT_FALSE(AnsiSameText("Москва"_cp, "Моск"_cp));
    EXPECT_TRUE(AnsiSameStr("abc", "abc"));
    EXPECT_FALSE(AnsiSameStr("abc", "Abc"));
}

TEST(Collation, AsciiComparesAreBytewise)
{
    struct Case { const char* a; const char* b; int compareStr; int compareText; };
    const Case cases[] = {
        {"a", "B", 1, -1},     // 'a' is 0x61, above 'B'; folded it is below
        {"a", "_", 1, -1},     // folding goes to upper case: 'A' (0x41) < '_' (0x5F)
        {"abc", "ABC", 1, 0},
        {"ab", "abc", -1, -1},
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        const int str = CompareStr(c.a, c.b);
        const int text = CompareText(c.a, c.b);
        EXPECT_EQ((str > 0) - (str < 0), c.compareStr) << c.a << " / " << c.b;
        EXPECT_EQ((text > 0) - (text < 0), c.compareText) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(SameText("Hello", "hELLO"));
    EXPECT_FALSE(SameText("привет"_cp, "ПРИВЕТ"_cp));  // only ASCII folds
    EXPECT_GT(CompareStr("я"_cp, "z"), 0);
}

TEST(Collation, SortKeysOrderTextsFullOfUnweightedBytesAsTheCompareDoes)
{
    // Random texts over letters that differ only in a late level (е/ё, case, blank against
    // no-break blank) and bytes without a primary weight (hyphen, apostrophe, soft hyphen) in any
    // number and place, every one of the 256 bytes alone, and keys of two fields one after the other.
    const std::string alphabet = "-'\xAD" "aA \xA0" "\xE5\xB8\xA8\xC5" "9z";
    std::mt19937 rng(5);
    std::vector<AnsiString> texts;
    for (int b = 0; b < 256; ++b)
        if (b != 0)
            texts.push_back(AnsiString(1, char(b)));
    for (int i = 0; i < 400; ++i) {
        AnsiString text(rng() % 7, ' ');
        for (char& c : text)
            c = alphabet[rng() % alphabet.size()];
        texts.push_back(text);
    }
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    auto keyOf = [](std::string_view first, std::string_view second) {
        std::string key = "prefix";  // keys are appended to what the caller already has
        AppendAnsiStrSortKey(first, key);
        AppendAnsiStrSortKey(second, key);
        return key;
    };
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); j += 3) {
            const AnsiString& a = texts[i];
            const AnsiString& b = texts[j];
            const AnsiString& tail = texts[(i + j) % texts.size()];
            const int expected = sign(AnsiCompareStr(a, b));
            ASSERT_EQ(sign(keyOf(a, tail).compare(keyOf(b, "z"))), expected != 0 ? expected : sign(AnsiCompareStr(tail, "z")))
                << i << " / " << j;
        }
}
