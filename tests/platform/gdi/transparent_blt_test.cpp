#include "platform/gdi/transparent_blt.h"

#include "bits_test_support.h"

#include <gtest/gtest.h>

using RowTexts = std::vector<std::string>;

class TransparentCopy : public GdiBitsTest
{
};

TEST_F(TransparentCopy, KeyColourPixelsLeaveTheDestination)
{
    // The key colours callers use: olive, magenta and white.
    struct Case
    {
        COLORREF key;
        RowTexts expected;
    };
    const Case cases[] = {
        {0x008080, {"rrmm..", "rrmm.."}},
        {0xFF00FF, {"rryyoo", "rryyoo"}},
        {0xFFFFFF, {"rrmmoo", "rrmmoo"}}, // absent from the source: all of it is copied
    };
    for (const Case& c : cases) {
        BitsCanvas source(3, 1), dest(6, 2);
        source.Paint({"rmo"});
        dest.Paint({"yyyy..", "yyyy.."});
        // Stretched to double width and height.
        EXPECT_TRUE(TransparentBlt(dest.DC(), 0, 0, 6, 2, source.DC(), 0, 0, 3, 1, c.key));
        EXPECT_EQ(dest.Picture(), c.expected) << std::hex << c.key;
    }
}

TEST_F(TransparentCopy, NegativeExtentsFail)
{
    BitsCanvas source(2, 2), dest(2, 2);
    EXPECT_FALSE(TransparentBlt(dest.DC(), 1, 0, -2, 2, source.DC(), 0, 0, 2, 2, 0));
}
