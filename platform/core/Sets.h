// TSet<E>: a set of the values of an enumeration, as the class library's "set of" types.
//
// Bit i stands for the value with ordinal i; sets hold up to 32 values, the most a published
// set property may have.
#pragma once

#include <cstdint>
#include <initializer_list>

template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Values)
    {
        for (E V : Values)
            FBits |= Bit(V);
    }
    static constexpr TSet FromBits(uint32_t Bits)
    {
        TSet S;
        S.FBits = Bits;
        return S;
    }

    constexpr uint32_t Bits() const { return FBits; }
    constexpr bool Contains(E V) const { return (FBits & Bit(V)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet &Include(E V) { FBits |= Bit(V); return *this; }
    constexpr TSet &Exclude(E V) { FBits &= ~Bit(V); return *this; }

    constexpr TSet operator+(TSet O) const { return FromBits(FBits | O.FBits); }
    constexpr TSet operator-(TSet O) const { return FromBits(FBits & ~O.FBits); }
    constexpr TSet operator*(TSet O) const { return FromBits(FBits & O.FBits); }
    constexpr TSet operator+(E V) const { return FromBits(FBits | Bit(V)); }
    constexpr TSet operator-(E V) const { return FromBits(FBits & ~Bit(V)); }
    constexpr TSet &operator+=(TSet O) { FBits |= O.FBits; return *this; }
    constexpr TSet &operator-=(TSet O) { FBits &= ~O.FBits; return *this; }
    constexpr TSet &operator+=(E V) { return Include(V); }
    constexpr TSet &operator-=(E V) { return Exclude(V); }
    constexpr bool operator==(const TSet &) const = default;

private:
    static constexpr uint32_t Bit(E V) { return uint32_t(1) << unsigned(V); }
    uint32_t FBits = 0;
};

template <class T>
struct IsTSet { static constexpr bool value = false; };
template <class E>
struct IsTSet<TSet<E>> { static constexpr bool value = true; using Element = E; };
