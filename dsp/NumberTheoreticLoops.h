#pragma once
// The loops of the kernels of NumberTheoreticKernels.h, for any element type E of
// kLanes residues with Load, Splat, store, Add, Sub and Mul. Each kernel file
// instantiates them with its own element type (whose internal linkage keeps the
// instantiations apart), under its own instruction set.
#include <cstdint>

#include "dsp/NumberTheoreticKernels.h"

namespace varnel::ntt {

// The stage of half 1, whose root is 1: sums and differences of neighbours.
template <typename E>
inline void PairStage(std::uint64_t* s, std::uint64_t M) {
    for (std::uint64_t b = 0; b + 1 < M; b += 2) {
        std::uint64_t* u = s + kLanes * b;
        const E x = E::Load(u), y = E::Load(u + kLanes);
        Add(x, y).store(u);
        Sub(x, y).store(u + kLanes);
    }
}

template <typename E>
inline void DifLoop(std::uint64_t* s, std::uint64_t M, const std::uint64_t* roots) {
    for (std::uint64_t h = M / 2; h >= 2; h /= 2)
        for (std::uint64_t b = 0; b < M; b += 2 * h)
            for (std::uint64_t j = 0; j < h; ++j) {
                const E w = E::Splat(roots[h + j]);
                std::uint64_t* u = s + kLanes * (b + j);
                std::uint64_t* v = u + kLanes * h;
                const E x = E::Load(u), y = E::Load(v);
                Add(x, y).store(u);
                Mul(Sub(x, y), w).store(v);
            }
    PairStage<E>(s, M);
}

template <typename E>
inline void DitLoop(std::uint64_t* s, std::uint64_t M, const std::uint64_t* roots) {
    PairStage<E>(s, M);
    for (std::uint64_t h = 2; h < M; h *= 2)
        for (std::uint64_t b = 0; b < M; b += 2 * h)
            for (std::uint64_t j = 0; j < h; ++j) {
                const E w = E::Splat(roots[h + j]);
                std::uint64_t* u = s + kLanes * (b + j);
                std::uint64_t* v = u + kLanes * h;
                const E x = E::Load(u), y = Mul(E::Load(v), w);
                Add(x, y).store(u);
                Sub(x, y).store(v);
            }
}

// Four chains of powers (j = 0, 1, 2, 3 mod 4, each multiplied by step^4), so that the
// multiplications overlap instead of waiting for one another. M is a multiple of 4.
template <typename E>
inline void TwistLoop(std::uint64_t* s, std::uint64_t M, const std::uint64_t* step) {
    const E by = E::Load(step);
    E power[4] = {E::Splat(1), by, Mul(by, by), Mul(Mul(by, by), by)};
    const E by4 = Mul(power[2], power[2]);
    for (std::uint64_t j = 0; j < M; j += 4)
        for (std::size_t c = 0; c < 4; ++c) {
            std::uint64_t* e = s + kLanes * (j + c);
            Mul(E::Load(e), power[c]).store(e);
            power[c] = Mul(power[c], by4);
        }
}

// The table of the three loops for element type E.
template <typename E>
Kernels KernelsOf() {
    return {DifLoop<E>, DitLoop<E>, TwistLoop<E>};
}

}  // namespace varnel::ntt
