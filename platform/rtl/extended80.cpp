#include "platform/rtl/extended80.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int kBias = 16383;
constexpr int kMaxExponentField = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t(1) << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t(1) << 62;

std::array<std::uint8_t, 10> Pack(bool negative, int exponentField, std::uint64_t significand)
{
    std::array<std::uint8_t, 10> bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    const unsigned top = (negative ? 0x8000u : 0u) | static_cast<unsigned>(exponentField);
    bytes[8] = static_cast<std::uint8_t>(top);
    bytes[9] = static_cast<std::uint8_t>(top >> 8);
    return bytes;
}

// A value in [0, 2^64) holding an integer after rounding half to even; the float types here have at
// most 113 significand bits, so the conversion below is exact once the value is integral.
std::uint64_t RoundToUInt64(long double scaled, bool& carried)
{
    const long double rounded = std::nearbyint(scaled);  // the default mode: to nearest, ties to even
    carried = rounded >= 18446744073709551616.0L;
    if (carried)
        return kIntegerBit;
    return static_cast<std::uint64_t>(rounded);
}
}

std::array<std::uint8_t, 10> EncodeExtended80(long double value)
{
    const bool negative = std::signbit(value);
    if (std::isnan(value))
        return Pack(negative, kMaxExponentField, kIntegerBit | kQuietBit);
    if (std::isinf(value))
        return Pack(negative, kMaxExponentField, kIntegerBit);
    if (value == 0)
        return Pack(negative, 0, 0);

    int exp2 = 0;
    const long double fraction = std::frexp(std::fabs(value), &exp2);  // |value| = fraction * 2^exp2
    int exponentField = exp2 - 1 + kBias;
    bool carried = false;
    if (exponentField <= 0) {
        // Denormal: the significand counts units of 2^-16445 with the integer bit clear.
        const long double scaled = std::ldexp(fraction, exp2 + kBias + 62);
        const std::uint64_t significand = RoundToUInt64(scaled, carried);
        // Rounding up into the integer bit makes the smallest normal number, exponent field 1.
        return Pack(negative, (significand & kIntegerBit) ? 1 : 0, significand);
    }
    std::uint64_t significand = RoundToUInt64(std::ldexp(fraction, 64), carried);
    if (carried)
        ++exponentField;
    if (exponentField >= kMaxExponentField)
        return Pack(negative, kMaxExponentField, kIntegerBit);  // beyond the format: infinity
    return Pack(negative, exponentField, significand);
}

long double DecodeExtended80(const std::uint8_t* tenBytes)
{
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | tenBytes[i];
    const unsigned top = tenBytes[8] | (unsigned(tenBytes[9]) << 8);
    const bool negative = (top & 0x8000u) != 0;
    const int exponentField = static_cast<int>(top & 0x7FFFu);

    long double magnitude;
    if (exponentField == kMaxExponentField) {
        if (significand == kIntegerBit)
            magnitude = std::numeric_limits<long double>::infinity();
        else
            magnitude = std::numeric_limits<long double>::quiet_NaN();
    } else if (exponentField == 0) {
        // Zero, denormals and pseudo-denormals all count units of 2^-16445.
        magnitude = std::ldexp(static_cast<long double>(significand), 1 - kBias - 63);
    } else if ((significand & kIntegerBit) == 0) {
        magnitude = std::numeric_limits<long double>::quiet_NaN();  // unnormal: invalid operand
    } else {
        magnitude = std::ldexp(static_cast<long double>(significand), exponentField - kBias - 63);
    }
    return negative ? -magnitude : magnitude;
}
