/*
 * Keeps enumeration members as bits spread over four 64-bit words and gives value-style set
 * algebra on them. Member operations turn the enumerator into an ordinal, then into a word and a
 * bit. Whole-set operators go through Combine, which works word by word into a fresh set, so the
 * operands stay untouched. The mask conversions see just the first word, so a round trip through
 * them loses members above 63.
 */
#pragma once

#include "platform/rtl/types.h"

#include <cstdint>
#include <initializer_list>
#include <type_traits>

// A set over an enumeration: one bit per ordinal value 0..255, as the system's sets are. Stored
// sets (published properties, settings) use the low 64 bits through Mask()/FromMask().
template <typename E>
class TSet
{
    static_assert(std::is_enum_v<E>, "TSet is a set over an enumeration");

public:
    static constexpr int kMaxOrdinal = 255;

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members)
    {
        for (E e : members)
            Include(e);
    }

    static constexpr TSet FromMask(UInt64 mask)
    {
        TSet result;
        // The other three words stay zero. Bits that match no enumerator are kept, and Count and
        // == see them.
        result.FWords[0] = mask;
        return result;
    }
    // The members 0..63 as bits; higher members are not part of a stored set.
    constexpr UInt64 Mask() const { return FWords[0]; }

    constexpr bool Contains(E e) const
    {
        const unsigned o = Ordinal(e);
        // Ordinal 70 is word 1, bit 6. The range test comes first and keeps the index within the
        // four words; an ordinal above 255 is simply not a member.
        return o <= kMaxOrdinal && (FWords[o / 64] >> (o % 64) & 1) != 0;
    }
    constexpr TSet& Include(E e)
    {
        const unsigned o = Ordinal(e);
        // An ordinal out of range is ignored without an error, so the set is unchanged.
        if (o <= kMaxOrdinal)
            FWords[o / 64] |= UInt64(1) << (o % 64);
        return *this;
    }
    constexpr TSet& Exclude(E e)
    {
        const unsigned o = Ordinal(e);
        if (o <= kMaxOrdinal)
            FWords[o / 64] &= ~(UInt64(1) << (o % 64));
        return *this;
    }
    constexpr bool Empty() const { return (FWords[0] | FWords[1] | FWords[2] | FWords[3]) == 0; }
    constexpr void Clear() { *this = TSet(); }
    constexpr int Count() const
    {
        int n = 0;
        for (UInt64 w : FWords)
            for (; w != 0; w &= w - 1)
                ++n;
        return n;
    }

    // Set algebra: union, difference, intersection, as the system writes + - *.
    constexpr TSet operator+(const TSet& other) const { return Combine(other, [](UInt64 a, UInt64 b) { return a | b; }); }
    constexpr TSet operator-(const TSet& other) const { return Combine(other, [](UInt64 a, UInt64 b) { return a & ~b; }); }
    constexpr TSet operator*(const TSet& other) const { return Combine(other, [](UInt64 a, UInt64 b) { return a & b; }); }
    constexpr TSet operator+(E e) const { return TSet(*this).Include(e); }
    constexpr TSet operator-(E e) const { return TSet(*this).Exclude(e); }
    constexpr TSet& operator+=(const TSet& other) { return *this = *this + other; }
    constexpr TSet& operator-=(const TSet& other) { return *this = *this - other; }
    constexpr TSet& operator*=(const TSet& other) { return *this = *this * other; }
    constexpr TSet& operator+=(E e) { return Include(e); }
    constexpr TSet& operator-=(E e) { return Exclude(e); }
    // Subset and superset tests (<= and >= on sets).
    constexpr bool operator<=(const TSet& other) const { return (*this - other).Empty(); }
    constexpr bool operator>=(const TSet& other) const { return (other - *this).Empty(); }
    // Compares all four words, so two sets with equal masks can still differ.
    constexpr bool operator==(const TSet& other) const = default;

private:
    // A small negative enumerator wraps to a huge unsigned value, which the callers' range tests
    // then reject.
    static constexpr unsigned Ordinal(E e) { return static_cast<unsigned>(static_cast<std::underlying_type_t<E>>(e)); }
    template <typename Op>
    constexpr TSet Combine(const TSet& other, Op op) const
    {
        TSet result;
        for (int i = 0; i < 4; ++i)
            result.FWords[i] = op(FWords[i], other.FWords[i]);
        return result;
    }

    UInt64 FWords[4] = {0, 0, 0, 0};
};
