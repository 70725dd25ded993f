/*
 * Checks Format by comparing its output with literal texts, first for plain forms, then for width,
 * precision, alignment and argument indexes, then for floats and money under explicit settings.
 * The value tests build a table of Case rows and compare them in one loop, while ExpectMessage
 * covers formats that must raise EConvertError with an exact text. A last test feeds pseudo-random
 * formats and accepts either a bounded result or EConvertError.
 */
#include "platform/rtl/format.h"

#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// Sets both separators explicitly, so expected texts such as "1 234 567,89" rely on a comma and an
// ordinary space whatever Russian() fills in.
TFormatSettings RussianFormat()
{
    TFormatSettings s = TFormatSettings::Russian();
    s.DecimalSeparator = ',';
    s.ThousandSeparator = ' ';
    return s;
}

struct Case
{
    AnsiString Got;
    AnsiString Expected;
};

// Passes only if Format raises EConvertError with exactly this message. A call that returns is
// recorded as a failure without stopping the test; an exception of another type is not caught here
// and fails the whole test.
void ExpectMessage(std::string_view format, std::initializer_list<FormatArg> args, const AnsiString& message)
{
    try {
        Format(format, args);
        ADD_FAILURE() << "no exception for " << format;
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), message);
    }
}
}

TEST(Format, FormsTheSystemUses)
{
    const std::uint8_t r = 0x1F, g = 0xA0, b = 5;
    // Every Format call runs while the array is being built, so an unexpected exception ends the
    // test before any row is compared.
    const Case cases[] = {
        {Format("%d", {42}), "42"},
        {Format("%s", {AnsiString("text")}), "text"},
        {Format("%s.%s", {"base", "ext"}), "base.ext"},
        {Format("(%dx%d)", {640, 480}), "(640x480)"},
        {Format("%.2x", {2}), "02"},
        {Format("%02X", {0xAB}), "AB"},
        {Format("%02X", {7}), "07"},
        {Format("$%.2x%.2x%.2x", {r, g, b}), "$1FA005"},
        {Format("%d.%d.%d", {r, g, b}), "31.160.5"},
        {Format("%d,%d,%d,%d", {-1, 0, 1280, 1024}), "-1,0,1280,1024"},
        {Format("%s%.2x%.2x%.2x", {"$", 255, 0, 128}), "$FF0080"},
        {Format("Найдено: %d"_cp, {3}), "Найдено: 3"_cp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Expected);
}

TEST(Format, WidthPrecisionAlignmentAndIndex)
{
    // A star takes its number from the argument list: "%-*.*d" with 6, 3, 7 reads width 6,
    // precision 3 and value 7, giving "007" padded on the right to six. Precision counts digits
    // without the sign, so "%.4d" of -42 is "-0042", while the width in "%05d" includes it.
    const Case cases[] = {
        {Format("[%5d]", {42}), "[   42]"},
        {Format("[%-5d]", {42}), "[42   ]"},
        {Format("[%05d]", {-42}), "[-0042]"},
        {Format("[%.4d]", {-42}), "[-0042]"},
        {Format("[%*d]", {4, 7}), "[   7]"},
        {Format("[%-*.*d]", {6, 3, 7}), "[007   ]"},
        {Format("[%.3s]", {"abcdef"}), "[abc]"},
        {Format("[%6s]", {"ab"}), "[    ab]"},
        {Format("[%06s]", {"ab"}), "[    ab]"},  // zero padding is for numbers only
        {Format("%1:s %0:s %s", {"a", "b", "c"}), "b a b"},  // an index sets where the next one reads
        {Format("100%%", {}), "100%"},
        {Format("%u", {-1}), "4294967295"},
        {Format("%u", {Int64(-1)}), "18446744073709551615"},
        {Format("%x", {-1}), "FFFFFFFF"},
        {Format("%x", {Int64(-2)}), "FFFFFFFFFFFFFFFE"},
        {Format("%d", {UINT64_MAX}), "18446744073709551615"},
        {Format("%s%c", {'a', 'b'}), "ab"},
        {Format("%c", {65}), "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Expected);
}

TEST(Format, FloatsFollowTheSettings)
{
    TFormatSettings s = RussianFormat();
    s.CurrencyString = "р."_cp;
    // With these two codes the amount comes first, then a space and the symbol, and a negative
    // amount keeps a leading minus. Currency raw values carry four implied decimals: 123456 is
    // 12.3456 and prints as 12,35.
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    s.CurrencyDecimals = 2;
    const Case cases[] = {
        {Format(s, "%5.2f", {3.14159}), " 3,14"},
        {Format(s, "%f", {2.5}), "2,50"},
        {Format(s, "%.0f", {2.5}), "3"},  // fixed formatting rounds half away from zero
        {Format(s, "%e", {1234.5}), "1,23450000000000E+003"},
        {Format(s, "%.3e", {-0.000123}), "-1,23E-004"},
        {Format(s, "%g", {0.1}), "0,1"},
        {Format(s, "%g", {1e20}), "1E20"},
        {Format(s, "%n", {1234567.891}), "1 234 567,89"},
        {Format(s, "%.0n", {-1234.5}), "-1 235"},
        {Format(s, "%m", {1234.5}), "1 234,50 р."_cp},
        {Format(s, "%m", {-5.0}), "-5,00 р."_cp},
        {Format(s, "%m", {Currency::FromRaw(123456)}), "12,35 р."_cp},
        {Format(s, "%.4f", {Currency::FromRaw(-5)}), "-0,0005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Expected);

    // The call below passes no settings yet expects a comma, so the scope has to make s the
    // default. 0.25 is exact in binary, a true tie, and rounds away from zero to 0,3.
    FormatSettingsScope scope(s);
    EXPECT_EQ(Format("%.1f", {0.25f}), "0,3");
}

TEST(Format, MismatchesAndMissingArgumentsRaise)
{
    // The message quotes the whole format, not just the failing specifier, as "a %z" shows.
    // Integers are not converted for %f, nor floats for %s. The last three rows have a valid
    // specifier but too few arguments, which gives the other message.
    ExpectMessage("%d", {"text"}, "Формат «%d» неверен или не подходит к значению"_cp);
    ExpectMessage("%f", {5}, "Формат «%f» неверен или не подходит к значению"_cp);
    ExpectMessage("%s", {1.5}, "Формат «%s» неверен или не подходит к значению"_cp);
    ExpectMessage("%p", {5}, "Формат «%p» неверен или не подходит к значению"_cp);
    ExpectMessage("a %z", {5}, "Формат «a %z» неверен или не подходит к значению"_cp);
    ExpectMessage("ends %", {}, "Формат «ends %» неверен или не подходит к значению"_cp);
    ExpectMessage("%5", {1}, "Формат «%5» неверен или не подходит к значению"_cp);
    ExpectMessage("%99999d", {1}, "Формат «%99999d» неверен или не подходит к значению"_cp);
    ExpectMessage("%d %d", {1}, "Нет значения для формата «%d %d»"_cp);
    ExpectMessage("%*d", {}, "Нет значения для формата «%*d»"_cp);
    ExpectMessage("%5:d", {1}, "Нет значения для формата «%5:d»"_cp);
}

TEST(Format, PointerShowsAtLeastEightHexDigits)
{
    EXPECT_EQ(Format("%p", {static_cast<const void*>(nullptr)}), "00000000");
    const void* p = reinterpret_cast<const void*>(std::uintptr_t(0xBEEF));
    EXPECT_EQ(Format("%p", {p}), "0000BEEF");
}

TEST(Format, ArbitraryFormatsEitherFormatOrRaiseConvertError)
{
    const char alphabet[] = "%%%ds:.*-0123456789xefgnmpuc ";
    // A fixed seed makes each run produce the same 3000 formats, so a failure can be repeated.
    std::uint32_t state = 7;
    int formatted = 0, refused = 0;
    for (int n = 0; n < 3000; ++n) {
        AnsiString format;
        const int length = 1 + n % 12;
        for (int i = 0; i < length; ++i) {
            // Unsigned arithmetic wraps by definition. The index comes from the upper bits because
            // the low bits of such a generator repeat quickly, and the subtraction keeps the
            // string's terminating zero out of the choice.
            state = state * 1664525u + 1013904223u;
            format += alphabet[(state >> 16) % (sizeof alphabet - 1)];
        }
        try {
            const AnsiString text = Format(format, {12, "ab", 1.5, 3});
            // Bounds the output by the format's length, at most 50400 characters for the longest
            // format of 12, so a huge width or precision cannot slip through as a giant string.
            EXPECT_LE(text.size(), format.size() * 4200) << format;
            ++formatted;
        } catch (const EConvertError&) {
            ++refused;
        }
    }
    EXPECT_GT(formatted, 100);  // the generator is not all noise
    EXPECT_GT(refused, 100);
}
