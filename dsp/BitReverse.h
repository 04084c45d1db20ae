#pragma once
// In-place bit-reversal permutation of 2^bits elements: element k and element
// reverse(k) trade places. The elements only move, so any order of the exchanges gives
// the same array; long arrays are exchanged in tiles so that each cache line read or
// written is used whole instead of once per element.
#include <cstddef>
#include <cstring>

namespace varnel::fft {

inline std::size_t ReverseBits(std::size_t value, unsigned bits) {
    std::size_t out = 0;
    for (unsigned b = 0; b < bits; ++b) {
        out = (out << 1) | (value & 1);
        value >>= 1;
    }
    return out;
}

// With parts > 1, only part `part` of the exchanges: the parts 0 ... parts - 1 touch
// disjoint elements (whole pairs of tiles), so they may run at once on other threads.
template <typename Element>
void BitReverse(Element* data, unsigned bits, std::size_t part = 0, std::size_t parts = 1) {
    constexpr unsigned q = 5;  // a tile holds 2^q x 2^q elements
    constexpr std::size_t Q = std::size_t{1} << q;
    const std::size_t n = std::size_t{1} << bits;
    if (bits < 2 * q + 2) {
        if (part != 0) return;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t r = ReverseBits(k, bits);
            if (k < r) {
                Element t = data[k];
                data[k] = data[r];
                data[r] = t;
            }
        }
        return;
    }
    // k = (a, m, c) with a the top q bits and c the bottom q bits: reverse(k) =
    // (reverse(c), reverse(m), reverse(a)), so the tile of middle bits m trades with the
    // tile of reverse(m).
    const unsigned middle = bits - 2 * q;
    const unsigned top = bits - q;
    std::size_t rev[Q];
    for (std::size_t i = 0; i < Q; ++i) rev[i] = ReverseBits(i, q);
    Element first[Q * Q], second[Q * Q];
    auto load = [&](Element* tile, std::size_t m) {
        for (std::size_t a = 0; a < Q; ++a)
            std::memcpy(tile + a * Q, data + ((a << top) | (m << q)), Q * sizeof(Element));
    };
    auto store = [&](const Element* tile, std::size_t m) {
        for (std::size_t a = 0; a < Q; ++a) {
            Element* row = data + ((a << top) | (m << q));
            for (std::size_t c = 0; c < Q; ++c) row[c] = tile[rev[c] * Q + rev[a]];
        }
    };
    const std::size_t tiles = std::size_t{1} << middle;
    for (std::size_t m = part * tiles / parts; m < (part + 1) * tiles / parts; ++m) {
        const std::size_t partner = ReverseBits(m, middle);
        if (partner < m) continue;
        load(first, m);
        if (partner == m) {
            store(first, m);
            continue;
        }
        load(second, partner);
        store(first, partner);
        store(second, m);
    }
}

}  // namespace varnel::fft
