/*
 * Checks the ternary raster operation functions against results worked out separately in the
 * tests. A code is one byte that serves as an eight-entry truth table, and the tests build on
 * this: the evaluator entry by entry, then the code byte taken out of a full raster operation
 * value, then the operands a code depends on. The row test uses the evaluator as its reference, so
 * a failure in the first test makes the last one meaningless.
 */
#include "platform/gdi/rop3.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

TEST(Rop3, EveryCodeFollowsItsTruthTable)
{
    for (int code = 0; code < 256; ++code)
        for (int i = 0; i < 8; ++i) {
            // Bit i of the code is the result for pattern = bit 2, source = bit 1, destination =
            // bit 0 of i. With i = 5, p and d are all ones and s is zero, so bit 5 of the code
            // must fill the whole result.
            const std::uint32_t p = (i & 4) ? ~0u : 0, s = (i & 2) ? ~0u : 0, d = (i & 1) ? ~0u : 0;
            const std::uint32_t expected = (code >> i) & 1 ? ~0u : 0;
            ASSERT_EQ(Rop3Apply(BYTE(code), p, s, d), expected) << "code " << code << " operands " << i;
        }
}

TEST(Rop3, NamedCodesMeanWhatTheySay)
{
    using Fn = std::function<std::uint32_t(std::uint32_t, std::uint32_t, std::uint32_t)>;
    struct Case
    {
        DWORD rop;
        Fn fn;
        const char* name;
    };
    const Case cases[] = {
        {SRCCOPY, [](auto, auto s, auto) { return s; }, "SRCCOPY"},
        {SRCPAINT, [](auto, auto s, auto d) { return s | d; }, "SRCPAINT"},
        {SRCAND, [](auto, auto s, auto d) { return s & d; }, "SRCAND"},
        {SRCINVERT, [](auto, auto s, auto d) { return s ^ d; }, "SRCINVERT"},
        {SRCERASE, [](auto, auto s, auto d) { return s & ~d; }, "SRCERASE"},
        {NOTSRCCOPY, [](auto, auto s, auto) { return ~s; }, "NOTSRCCOPY"},
        {NOTSRCERASE, [](auto, auto s, auto d) { return ~(s | d); }, "NOTSRCERASE"},
        {MERGECOPY, [](auto p, auto s, auto) { return p & s; }, "MERGECOPY"},
        {MERGEPAINT, [](auto, auto s, auto d) { return ~s | d; }, "MERGEPAINT"},
        {PATCOPY, [](auto p, auto, auto) { return p; }, "PATCOPY"},
        {PATPAINT, [](auto p, auto s, auto d) { return p | ~s | d; }, "PATPAINT"},
        {PATINVERT, [](auto p, auto, auto d) { return p ^ d; }, "PATINVERT"},
        {DSTINVERT, [](auto, auto, auto d) { return ~d; }, "DSTINVERT"},
        {BLACKNESS, [](auto, auto, auto) { return 0u; }, "BLACKNESS"},
        {WHITENESS, [](auto, auto, auto) { return ~0u; }, "WHITENESS"},
        {0x00220326, [](auto, auto s, auto d) { return d & ~s; }, "DSna"},
        {0x00200F09, [](auto p, auto s, auto d) { return d & p & ~s; }, "PDSnaa"},
        // The brush where the source is black, the destination where it is white.
        {0x00B8074A, [](auto p, auto s, auto d) { return (s & d) | (~s & p); }, "PSDPxax"},
    };
    // 0xF0, 0xCC and 0xAA are the truth table columns of pattern, source and destination, so
    // running the formula on them yields the code itself: SRCAND gives 0xCC & 0xAA = 0x88. BYTE
    // drops the high ones that ~ produces.
    for (const Case& c : cases)
        EXPECT_EQ(Rop3Code(c.rop), BYTE(c.fn(0xF0, 0xCC, 0xAA))) << c.name;
}

TEST(Rop3, OperandUseIsReadFromTheTable)
{
    struct Case
    {
        DWORD rop;
        bool p, s, d;
    };
    const Case cases[] = {
        {SRCCOPY, false, true, false},    {PATCOPY, true, false, false},  {DSTINVERT, false, false, true},
        {BLACKNESS, false, false, false}, {0x00B8074A, true, true, true}, {SRCAND, false, true, true},
    };
    for (const Case& c : cases) {
        const BYTE code = Rop3Code(c.rop);
        EXPECT_EQ(Rop3UsesPattern(code), c.p) << std::hex << c.rop;
        EXPECT_EQ(Rop3UsesSource(code), c.s) << std::hex << c.rop;
        EXPECT_EQ(Rop3UsesDestination(code), c.d) << std::hex << c.rop;
    }
}

TEST(Rop3, RowFastPathsAgreeWithTheGenericEvaluator)
{
    std::mt19937 random(7);
    const int count = 37;
    std::vector<std::uint32_t> p(count), s(count), d(count);
    for (int i = 0; i < count; ++i) {
        p[i] = random();
        s[i] = random();
        d[i] = random();
    }
    for (int code = 0; code < 256; ++code) {
        // The row is both destination operand and output, so each code needs a fresh copy, while d
        // keeps the old values for the expected result.
        std::vector<std::uint32_t> row = d;
        Rop3Row(BYTE(code), p.data(), s.data(), row.data(), count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(row[i], Rop3Apply(BYTE(code), p[i], s[i], d[i])) << "code " << code << " pixel " << i;
    }
}
