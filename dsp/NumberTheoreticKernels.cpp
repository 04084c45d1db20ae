// The plain kernels, and the choice of the widest ones the processor runs.
#include "dsp/NumberTheoreticKernels.h"

#include "dsp/NumberTheoreticLoops.h"
#include "dsp/PrimeField.h"
#include "platform/KernelCap.h"

namespace varnel::ntt {

namespace {

// One element: kLanes residues, each through the operations of PrimeField.h.
struct Plain {
    // Lane t sits at v[t], as in memory, so element j of a kernel's array starts at s + kLanes *
    // j.
    std::uint64_t v[kLanes];
    static Plain Load(const std::uint64_t* p) {
        Plain e;
        for (std::size_t t = 0; t < kLanes; ++t) e.v[t] = p[t];
        return e;
    }
    static Plain Splat(std::uint64_t w) {
        Plain e;
        for (std::size_t t = 0; t < kLanes; ++t) e.v[t] = w;
        return e;
    }
    void store(std::uint64_t* p) const {
        for (std::size_t t = 0; t < kLanes; ++t) p[t] = v[t];
    }
    // Friends, so that the unqualified Add, Sub and Mul in the loop templates find them through
    // the argument type.
    friend Plain Add(const Plain& a, const Plain& b) {
        Plain e;
        for (std::size_t t = 0; t < kLanes; ++t) e.v[t] = field::Add(a.v[t], b.v[t]);
        return e;
    }
    friend Plain Sub(const Plain& a, const Plain& b) {
        Plain e;
        for (std::size_t t = 0; t < kLanes; ++t) e.v[t] = field::Sub(a.v[t], b.v[t]);
        return e;
    }
    friend Plain Mul(const Plain& a, const Plain& b) {
        Plain e;
        for (std::size_t t = 0; t < kLanes; ++t) e.v[t] = field::Mul(a.v[t], b.v[t]);
        return e;
    }
};

}  // namespace

const Kernels& PlainKernels() {
    // Built once, on the first call, and alive until the program ends, so a transform may keep a
    // pointer to it.
    static const Kernels kernels = KernelsOf<Plain>();
    return kernels;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The processor is asked first because PairKernels itself is compiled for AVX2 and must not be
// entered without it.
const Kernels* Avx2Kernels() { return __builtin_cpu_supports("avx2") ? &PairKernels() : nullptr; }
const Kernels* Avx512Kernels() { return __builtin_cpu_supports("avx512f") ? &WideKernels() : nullptr; }
#else
// PairKernels and WideKernels are not defined in this build, so they must not be referenced here.
const Kernels* Avx2Kernels() { return nullptr; }
const Kernels* Avx512Kernels() { return nullptr; }
#endif

const Kernels& FastestKernels() {
    // A table must be both present and allowed by the cap; a cap that bars AVX-512 still lets AVX2
    // be tried.
    if (const Kernels* k = Avx512Kernels(); k && KernelsAllowed(KernelLevel::Avx512)) return *k;
    if (const Kernels* k = Avx2Kernels(); k && KernelsAllowed(KernelLevel::Avx2)) return *k;
    return PlainKernels();
}

}  // namespace varnel::ntt
