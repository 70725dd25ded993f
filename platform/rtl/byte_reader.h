#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

#include <cstdint>
#include <span>

// The one gate through which parsers of outside bytes read: every read checks what remains first.
// A short read raises EReadError "Stream read error", the class and text a short stream read gives.
class ByteReader
{
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    std::size_t Remaining() const { return FBytes.size() - FPos; }
    std::size_t Position() const { return FPos; }
    bool AtEnd() const { return FPos == FBytes.size(); }

    std::uint8_t ReadU8()
    {
        Require(1);
        return FBytes[FPos++];
    }
    std::uint16_t ReadU16LE()
    {
        Require(2);
        const std::uint8_t* p = FBytes.data() + FPos;
        FPos += 2;
        return std::uint16_t(p[0] | p[1] << 8);
    }
    std::uint32_t ReadU32LE()
    {
        Require(4);
        const std::uint8_t* p = FBytes.data() + FPos;
        FPos += 4;
        return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
    }
    std::uint16_t ReadU16BE()
    {
        Require(2);
        const std::uint8_t* p = FBytes.data() + FPos;
        FPos += 2;
        return std::uint16_t(p[0] << 8 | p[1]);
    }
    std::uint32_t ReadU32BE()
    {
        Require(4);
        const std::uint8_t* p = FBytes.data() + FPos;
        FPos += 4;
        return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    }
    std::int32_t ReadI32LE() { return static_cast<std::int32_t>(ReadU32LE()); }
    std::int16_t ReadI16LE() { return static_cast<std::int16_t>(ReadU16LE()); }

    std::span<const std::uint8_t> ReadBytes(std::size_t count)
    {
        Require(count);
        auto bytes = FBytes.subspan(FPos, count);
        FPos += count;
        return bytes;
    }
    void Skip(std::size_t count)
    {
        Require(count);
        FPos += count;
    }
    // Bounds one record or chunk: the inner reader cannot read past it.
    ByteReader Sub(std::size_t count) { return ByteReader(ReadBytes(count)); }

private:
    void Require(std::size_t count) const
    {
        if (count > Remaining())  // never FPos + count: it can wrap
            throw EReadError(SReadError);
    }

    std::span<const std::uint8_t> FBytes;
    std::size_t FPos = 0;
};
