#pragma once
// Arithmetic modulo the prime p = 2^64 - 2^32 + 1, on values kept in [0, p).
//
// The prime suits exact transforms: p - 1 = 2^32 (2^32 - 1), so the field holds roots
// of unity of every power-of-two order up to 2^32, and its shape makes reduction cheap:
// 2^64 = 2^32 - 1 and 2^96 = -1 (mod p), so a 128-bit product hi 2^64 + lo with
// hi = h1 2^32 + h0 reduces to lo - h1 + h0 (2^32 - 1), with no division.
#include <cstdint>

namespace varnel::field {

constexpr std::uint64_t kPrime = 0xFFFFFFFF00000001u;
constexpr std::uint64_t kEpsilon = 0xFFFFFFFFu;  // 2^64 - p = 2^32 - 1

// The compiler's 128-bit integer, for the full product of two residues.
__extension__ typedef unsigned __int128 Wide;

// Each correction is added through a mask rather than a branch: on data the branches
// could not be predicted.
inline std::uint64_t Mask(bool condition) { return -static_cast<std::uint64_t>(condition); }

inline std::uint64_t Sub(std::uint64_t a, std::uint64_t b) {
    std::uint64_t d;
    const bool borrow = __builtin_sub_overflow(a, b, &d);
    return d + (kPrime & Mask(borrow));
}

// a + b = a - (p - b), with p - b in [1, p].
inline std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return Sub(a, kPrime - b); }

inline std::uint64_t Mul(std::uint64_t a, std::uint64_t b) {
    const Wide x = static_cast<Wide>(a) * b;
    const auto lo = static_cast<std::uint64_t>(x);
    const auto hi = static_cast<std::uint64_t>(x >> 64);
    const std::uint64_t h1 = hi >> 32, h0 = hi & kEpsilon;
    std::uint64_t t;
    const bool borrow = __builtin_sub_overflow(lo, h1, &t);
    t -= kEpsilon & Mask(borrow);  // lo - h1 + p when it borrowed: still >= 0
    const std::uint64_t u = (h0 << 32) - h0;  // h0 (2^32 - 1) < 2^64
    std::uint64_t r;
    const bool carry = __builtin_add_overflow(t, u, &r);
    r += kEpsilon & Mask(carry);  // 2^64 = 2^32 - 1; after a carry the sum stays below p
    return r - (kPrime & Mask(r >= kPrime));
}

inline std::uint64_t Pow(std::uint64_t a, std::uint64_t e) {
    std::uint64_t r = 1;
    for (; e; e >>= 1, a = Mul(a, a))
        if (e & 1) r = Mul(r, a);
    return r;
}

// The residue of v, and the integer of magnitude below p / 2 that a residue stands for.
inline std::uint64_t FromInteger(std::int64_t v) {
    const auto x = static_cast<std::uint64_t>(v);
    return v < 0 ? x + kPrime : x;
}
inline std::int64_t ToInteger(std::uint64_t r) {
    return r > kPrime / 2 ? -static_cast<std::int64_t>(kPrime - r) : static_cast<std::int64_t>(r);
}

// A primitive root of unity of order 2^bits, bits <= 32: 7 generates the multiplicative
// group, so 7^((p - 1) / 2^bits) has exactly that order.
inline std::uint64_t RootOfUnity(unsigned bits) { return Pow(7, (kPrime - 1) >> bits); }

}  // namespace varnel::field
