/*
 * Runs FormatMaskText over a table of masks, values and expected texts.
 */
#include "platform/rtl/mask_text.h"

#include <gtest/gtest.h>

TEST(FormatMaskText, FillsPlaceholdersAndInsertsLiterals)
{
    struct Case
    {
        const char* Mask;
        const char* Value;
        const char* Expected;
    };
    // A 0 in the second mask field goes with values holding only the typed characters; the third
    // field fills empty places. "!" fills from the right, so "7" gives "__7", and characters
    // beyond the mask are dropped.
    const Case cases[] = {
        {"000-000;0; ", "123456", "123-456"},
        {"(999) 000-00-00;0;_", "8121234567", "(812) 123-45-67"},
        {"(999) 000-00-00;0;_", "81212", "(812) 12_-__-__"},
        {"!999;0;_", "7", "__7"},
        {">LL<ll;0; ", "abCD", "ABcd"},
        {"\\A000;0; ", "123", "A123"},
        {"00:00;0; ", "1230", "12:30"},
        {"00/00;0; ", "0912", "09.12"},
        {"000-000;1;_", "123-456", "123-456"},
        {"000-000;1;_", "123456", "123-456"},
        {"", "abc", "abc"},
        {"000;0; ", "12345", "123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMaskText(c.Mask, c.Value), c.Expected) << c.Mask << " / " << c.Value;
}
