#pragma once

#include "platform/rtl/types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A file record kept as its raw bytes; fields are read and written little-endian at their offsets,
// so the layout never depends on the compiler.
inline Integer GetRecordI32(const Byte* bytes, std::size_t offset)
{
    const Byte* p = bytes + offset;
    return Integer(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                   std::uint32_t(p[3]) << 24);
}

inline void SetRecordI32(Byte* bytes, std::size_t offset, Integer value)
{
    const std::uint32_t v = std::uint32_t(value);
    Byte* p = bytes + offset;
    p[0] = Byte(v);
    p[1] = Byte(v >> 8);
    p[2] = Byte(v >> 16);
    p[3] = Byte(v >> 24);
}

inline float GetRecordSingle(const Byte* bytes, std::size_t offset)
{
    const std::uint32_t bits = std::uint32_t(GetRecordI32(bytes, offset));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

inline void SetRecordSingle(Byte* bytes, std::size_t offset, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    SetRecordI32(bytes, offset, Integer(bits));
}

// Text fields end at their first zero byte or fill their whole width.
inline std::string_view GetRecordText(const Byte* bytes, std::size_t offset, std::size_t width)
{
    const char* p = reinterpret_cast<const char*>(bytes + offset);
    const void* zero = std::memchr(p, 0, width);
    return std::string_view(p, zero ? std::size_t(static_cast<const char*>(zero) - p) : width);
}

// Cut to the field's width; the rest of the field is zero.
inline void SetRecordText(Byte* bytes, std::size_t offset, std::size_t width, std::string_view text)
{
    const std::size_t n = text.size() < width ? text.size() : width;
    std::memcpy(bytes + offset, text.data(), n);
    std::memset(bytes + offset + n, 0, width - n);
}

template <std::size_t Size>
struct PackedRecord
{
    static constexpr std::size_t kSize = Size;
    std::array<Byte, Size> Bytes{};

    Integer I32(std::size_t offset) const { return GetRecordI32(Bytes.data(), offset); }
    void SetI32(std::size_t offset, Integer value) { SetRecordI32(Bytes.data(), offset, value); }
    std::string_view Text(std::size_t offset, std::size_t width) const
    {
        return GetRecordText(Bytes.data(), offset, width);
    }
    void SetText(std::size_t offset, std::size_t width, std::string_view text)
    {
        SetRecordText(Bytes.data(), offset, width, text);
    }
    void Clear() { Bytes.fill(0); }
};
