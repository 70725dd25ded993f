#pragma once

#include <cstdint>

// The scalar types the system's code is written in, with the widths it stores and computes with.
using Byte = std::uint8_t;
using ShortInt = std::int8_t;
using SmallInt = std::int16_t;
using Word = std::uint16_t;
using Integer = std::int32_t;
using Longint = std::int32_t;
using Cardinal = std::uint32_t;
using LongWord = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using NativeInt = std::intptr_t;
using NativeUInt = std::uintptr_t;
using Single = float;
using Double = double;
using Extended = long double;
using Comp = std::int64_t;
using TDateTime = double;  // days since 1899-12-30; the fraction is the time of day
using WideChar = char16_t;
