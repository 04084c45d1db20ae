#pragma once
// The inner loops of NumberTheoreticTransform: transforms of length M on M elements of
// eight residues each (the same butterflies on all eight lanes), and the twist that
// multiplies element j of lane t by step_t^j. Three versions with the same residues:
// plain 64-bit code, AVX2 code that holds one element in two registers, and AVX-512
// code that holds it in one.
#include <cstddef>
#include <cstdint>

namespace varnel::ntt {

constexpr std::size_t kLanes = 8;

struct Kernels {
    // Decimation in frequency: natural order in, bit-reversed positions out.
    void (*dif)(std::uint64_t* s, std::uint64_t M, const std::uint64_t* roots);
    // Decimation in time: bit-reversed positions in, natural order out.
    void (*dit)(std::uint64_t* s, std::uint64_t M, const std::uint64_t* roots);
    // M a multiple of 4; step holds kLanes residues.
    void (*twist)(std::uint64_t* s, std::uint64_t M, const std::uint64_t* step);
};

const Kernels& PlainKernels();
// nullptr where the processor lacks AVX2, AVX-512.
const Kernels* Avx2Kernels();
const Kernels* Avx512Kernels();
// The widest kernels the processor runs, within the kernel cap (platform/KernelCap.h).
const Kernels& FastestKernels();
// The AVX2 and AVX-512 tables themselves, for the functions above (x86-64 only).
const Kernels& PairKernels();
const Kernels& WideKernels();

}  // namespace varnel::ntt
