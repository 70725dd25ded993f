#pragma once

#include <array>
#include <cstdint>

// The 10-byte extended format that the component stream and the variant stream store:
// little-endian, a 64-bit significand with an explicit integer bit (bytes 0-7), then a 15-bit
// biased exponent (bias 16383) and the sign bit (bytes 8-9). The codec works on the bits alone,
// so it gives the same answer on any machine and any long double.
//
// Encoding: zero, denormals, infinities and NaN keep their kind; a value outside the format's
// range (possible only where long double is wider) becomes infinity, and precision beyond 64 bits
// is rounded half to even.
// Decoding: the invalid encodings of the format (a non-zero exponent with the integer bit clear)
// are read as NaN, as the x87 treats them; pseudo-denormals (exponent 0, integer bit set) are read
// by their value.
std::array<std::uint8_t, 10> EncodeExtended80(long double value);
long double DecodeExtended80(const std::uint8_t* tenBytes);
