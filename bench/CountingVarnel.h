#pragma once
// A record that counts its smoothings and the time spent in them, for the benchmarks
// that say where an analysis spends its time.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "core/Varnel.h"

namespace varnel::bench {

class CountingVarnel : public CVarnel {
public:
    void SmoothGauss(double* values, const WaveHeader* header, double level, std::uint32_t n, std::uint32_t* count1,
                     std::uint32_t* count2, ExtremumRec* records1, ExtremumRec* records2, std::int16_t derivative,
                     int progress, int countFlag) override {
        const auto start = std::chrono::steady_clock::now();
        CVarnel::SmoothGauss(values, header, level, n, count1, count2, records1, records2, derivative, progress,
                             countFlag);
        nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                           .count();
        ++calls;
    }
    double seconds() const { return static_cast<double>(nanoseconds.load()) * 1e-9; }
    std::atomic<long> calls{0};
    std::atomic<long long> nanoseconds{0};
};

}  // namespace varnel::bench
