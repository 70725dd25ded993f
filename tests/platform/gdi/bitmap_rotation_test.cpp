/*
 * Turns a small picture by each angle from 0 to 3, with and without the mirror, and compares the
 * result with a written-out picture. The mirror is applied after the turn and swaps top and
 * bottom: angle 1 gives "b.", "g#", "ry", and mirrored "ry", "g#", "b.".
 */
#include "platform/gdi/bitmap_rotation.h"

#include "bits_test_support.h"

#include <gtest/gtest.h>

using RowTexts = std::vector<std::string>;

class Rotation : public GdiBitsTest
{
};

TEST_F(Rotation, QuarterAndHalfTurnsWithAndWithoutMirror)
{
    const RowTexts picture = {"rgb", "y#."};
    struct Case
    {
        // 1 is a quarter turn counter-clockwise, 2 a quarter turn clockwise and 3 a half turn.
        int angle;
        bool mirror;
        RowTexts expected;
    };
    const Case cases[] = {
        {0, false, {"rgb", "y#."}},     {0, true, {"y#.", "rgb"}},
        {1, false, {"b.", "g#", "ry"}},                                 // counter-clockwise
        {1, true, {"ry", "g#", "b."}},  {2, false, {"yr", "#g", ".b"}}, // clockwise
        {2, true, {".b", "#g", "yr"}},  {3, false, {".#y", "bgr"}},
        {3, true, {"bgr", ".#y"}},
    };
    for (const Case& c : cases) {
        // Both kinds of bitmap are turned in place, keeping their handles.
        BitsCanvas section(3, 2);
        section.Paint(picture);
        ASSERT_TRUE(RotateBitmap(section.Bitmap(), c.angle, c.mirror));
        BitmapObject* turned = FindBitmap(section.Bitmap());
        ASSERT_EQ(turned->Width(), int(c.expected[0].size()));
        ASSERT_EQ(turned->Height(), int(c.expected.size()));
        // The section canvas still has the width, height and pixel pointer from before the turn,
        // so the result is copied to a canvas of the new size to be read.
        BitsCanvas check(turned->Width(), turned->Height());
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, section.Bitmap());
        BitBlt(check.DC(), 0, 0, turned->Width(), turned->Height(), dc, 0, 0, SRCCOPY);
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_EQ(check.Picture(), c.expected) << "angle " << c.angle << " mirror " << c.mirror;
    }
    EXPECT_FALSE(RotateBitmap(nullptr, 1, false));
}
