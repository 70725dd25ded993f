#include "platform/rtl/extended80.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using Bytes = std::array<std::uint8_t, 10>;

// On x86-64 a long double is the 80-bit format itself: its first 10 bytes are the reference.
constexpr bool kNativeExtended = std::numeric_limits<long double>::digits == 64;

Bytes MemoryImage(long double value)
{
    Bytes b{};
    std::memcpy(b.data(), &value, 10);
    return b;
}

Bytes Make(std::uint16_t signAndExponent, std::uint64_t significand)
{
    Bytes b{};
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    b[8] = static_cast<std::uint8_t>(signAndExponent);
    b[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
    return b;
}
}

TEST(Extended80, EncodesLikeTheMachineImage)
{
    if (!kNativeExtended)
        GTEST_SKIP() << "long double is not the 80-bit format here";
    using L = std::numeric_limits<long double>;
    const long double values[] = {
        0.0L, -0.0L, 1.0L, -1.5L, 3.14159265358979323846L, 0.1L, 1e4000L, -1e-4000L,
        L::max(), L::lowest(), L::min(), L::denorm_min(), L::min() / 3, -L::denorm_min() * 12345,
        L::infinity(), -L::infinity(), L::quiet_NaN(), 123456789.0L, 2.5e-300L,
    };
    for (long double v : values) {
        EXPECT_EQ(EncodeExtended80(v), MemoryImage(v)) << static_cast<double>(v);
        const Bytes image = MemoryImage(v);
        const long double back = DecodeExtended80(image.data());
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(back));
        else
            EXPECT_EQ(std::memcmp(&back, &v, 10), 0) << static_cast<double>(v);  // keeps the sign of zero too
    }
}

TEST(Extended80, KnownBitPatterns)
{
    // These hold on any machine: they are read from the bits alone.
    struct Case { Bytes bytes; long double value; };
    const Case cases[] = {
        {Make(0x3FFF, 0x8000000000000000ull), 1.0L},
        {Make(0xC000, 0xC000000000000000ull), -3.0L},
        {Make(0x3FFE, 0x8000000000000000ull), 0.5L},
        {Make(0x4005, 0xC800000000000000ull), 100.0L},
        {Make(0x0000, 0x0000000000000000ull), 0.0L},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeExtended80(c.bytes.data()), c.value);
        EXPECT_EQ(EncodeExtended80(c.value), c.bytes);
    }
    EXPECT_TRUE(std::signbit(DecodeExtended80(Make(0x8000, 0).data())));
    EXPECT_EQ(DecodeExtended80(Make(0x7FFF, 0x8000000000000000ull).data()), std::numeric_limits<long double>::infinity());
    EXPECT_EQ(EncodeExtended80(-std::numeric_limits<long double>::infinity()), Make(0xFFFF, 0x8000000000000000ull));
    EXPECT_EQ(EncodeExtended80(std::numeric_limits<long double>::quiet_NaN()), Make(0x7FFF, 0xC000000000000000ull));
}

TEST(Extended80, InvalidEncodingsReadAsNaN)
{
    // Unnormal (exponent set, integer bit clear), pseudo-infinity and pseudo-NaN: the x87 refuses
    // them as operands, so a stored one must not turn into an ordinary number.
    const Bytes invalid[] = {
        Make(0x3FFF, 0x4000000000000000ull),
        Make(0x7FFF, 0x0000000000000000ull),
        Make(0x7FFF, 0x4000000000000001ull),
        Make(0x7FFF, 0x8000000000000001ull),  // a signalling NaN stays a NaN
    };
    for (const Bytes& b : invalid)
        EXPECT_TRUE(std::isnan(DecodeExtended80(b.data())));
}

TEST(Extended80, DenormalsAndPseudoDenormalsKeepTheirValue)
{
    const long double smallestNormal = std::ldexp(1.0L, -16382);
    const long double smallestDenormal = std::ldexp(1.0L, -16445);
    if (std::numeric_limits<long double>::min_exponent - 1 <= -16382) {
        EXPECT_EQ(DecodeExtended80(Make(0x0000, 1).data()), smallestDenormal);
        // A pseudo-denormal: exponent field 0 with the integer bit set reads as 2^-16382.
        EXPECT_EQ(DecodeExtended80(Make(0x0000, 0x8000000000000000ull).data()), smallestNormal);
        EXPECT_EQ(EncodeExtended80(smallestDenormal), Make(0x0000, 1));
        EXPECT_EQ(EncodeExtended80(smallestNormal), Make(0x0001, 0x8000000000000000ull));
    } else {
        // A narrower long double cannot hold these: they read as zero, never as garbage.
        EXPECT_EQ(DecodeExtended80(Make(0x0000, 1).data()), 0.0L);
    }
}
