#pragma once
// The table of real and synthetic stretches over which the full trees are compared:
// 21 inputs (speech at several offsets, the demo at several offsets, chords, a chirp,
// noise, clicks; 16 mono and 5 stereo) at 5 lengths from 256 to 1024 samples. Every
// signal is 16-bit and deterministic (the noise comes from a fixed generator).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "TreeFixtures.h"

namespace treefx {

struct TableInput {
    std::string name;
    std::vector<std::int16_t> left, right;  // right empty when mono
    // The samples of the stretch of `length` (interleaved when stereo), loaded as a record.
    void load(CVarnel& record, std::uint32_t length) const {
        const std::vector<std::int16_t> l(left.begin(), left.begin() + length);
        if (right.empty()) {
            Load16(record, l);
            return;
        }
        const std::vector<std::int16_t> r(right.begin(), right.begin() + length);
        Load16(record, Stereo(l, r), 2);
    }
};

inline constexpr std::uint32_t kTableLengths[] = {256, 384, 512, 768, 1024};
inline constexpr std::uint32_t kTableLongest = 1024;

namespace table {

inline std::vector<std::int16_t> FileStretch(const std::string& path, std::uint32_t first, std::uint32_t n) {
    CVarnel record;
    varnel::ReadDocument(record, path);
    return {record.pSamples16 + first, record.pSamples16 + first + n};
}

template <class F>
std::vector<std::int16_t> Generated(std::uint32_t n, F f) {
    std::vector<std::int16_t> s(n);
    for (std::uint32_t i = 0; i < n; ++i) s[i] = static_cast<std::int16_t>(std::lround(f(i)));
    return s;
}

// Uniform values in [-1, 1) from a fixed 32-bit generator.
struct Noise {
    std::uint32_t state = 12345;
    double operator()() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

}  // namespace table

inline std::vector<TableInput> StretchTable() {
    using namespace table;
    const std::string speech = std::string(VARNEL_TEST_DATA) + "/speech.wav";
    const std::string demo = std::string(VARNEL_EXAMPLES) + "/demo.wav";
    const std::uint32_t n = kTableLongest;
    Noise noise;
    std::vector<TableInput> inputs;
    for (std::uint32_t first : {3000u, 12000u, 16500u, 30000u, 44000u})
        inputs.push_back({"speech@" + std::to_string(first), FileStretch(speech, first, n), {}});
    for (std::uint32_t first : {2000u, 7000u, 15000u, 22000u})
        inputs.push_back({"demo@" + std::to_string(first), FileStretch(demo, first, n), {}});
    inputs.push_back({"chord", Generated(n, [](std::uint32_t i) {
                          return 6000 * std::sin(i * 0.031) + 5000 * std::sin(i * 0.0391) + 4000 * std::sin(i * 0.0467);
                      }), {}});
    inputs.push_back({"harmonics", Generated(n, [](std::uint32_t i) {
                          return 3000 * std::sin(i * 0.02) + 9000 * std::sin(i * 0.04 + 1) + 3000 * std::sin(i * 0.06);
                      }), {}});
    inputs.push_back({"chirp", Generated(n, [](std::uint32_t i) { return 12000 * std::sin(1e-4 * i * i + 0.01 * i); }), {}});
    inputs.push_back({"noise", Generated(n, [&](std::uint32_t) { return 9000 * noise(); }), {}});
    inputs.push_back({"walk", Generated(n, [&, v = 0.0](std::uint32_t) mutable {
                          v = 0.98 * v + 900 * noise();
                          return v;
                      }), {}});
    inputs.push_back({"clicks", Generated(n, [&](std::uint32_t i) {
                          return (i % 97 == 13 ? 20000.0 : 0.0) + (i % 151 == 40 ? -15000.0 : 0.0) + 200 * noise();
                      }), {}});
    inputs.push_back({"tone+noise", Generated(n, [&](std::uint32_t i) { return 8000 * std::sin(i * 0.05) + 2500 * noise(); }), {}});

    auto stereo = [&](const TableInput& a, const TableInput& b) {
        inputs.push_back({a.name + "|" + b.name, a.left, b.left});
    };
    const std::vector<TableInput> mono = inputs;
    stereo(mono[0], mono[5]);    // speech | demo
    stereo(mono[9], mono[12]);   // chord | noise
    stereo(mono[11], mono[14]);  // chirp | clicks
    stereo(mono[2], mono[3]);    // speech | speech
    stereo(mono[6], mono[8]);    // demo | demo
    return inputs;
}

}  // namespace treefx
