#pragma once
// Shared pieces of the signal operation tests: installed message and progress
// services that collect what the operations show, the result of an operation adopted
// by a fresh record, random full-scale samples and random values in [-1, 1).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Varnel.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"

namespace signalfx {

class CountingProgress final : public varnel::Progress {
public:
    void begin(int low, int high, int step) override {
        ranges.push_back({low, high, step});
        steps = 0;
    }
    void stepIt() override { ++steps; }
    void end() override { ++ended; }
    struct Range {
        int low, high, step;
    };
    std::vector<Range> ranges;
    int steps = 0, ended = 0;
};

// Installs collecting services for the test's lifetime.
class Services {
public:
    Services() : previous_(varnel::installServices({&messages, &progress, nullptr, nullptr})) {}
    ~Services() { varnel::installServices(previous_); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    varnel::ConsoleMessages messages{nullptr, nullptr};
    CountingProgress progress;

private:
    varnel::Services previous_;
};

// The record that adopts the source's result, as a new document would.
inline std::unique_ptr<CVarnel> Adopted(CVarnel& source) {
    auto record = std::make_unique<CVarnel>();
    varnel::HeapBlock result = std::move(source.pvdData);
    EXPECT_TRUE(result) << "the operation left no result";
    if (result) {
        EXPECT_TRUE(record->AdoptResult(result));
    }
    return record;
}

inline const double* ResultValues(const CVarnel& record) {
    return reinterpret_cast<const double*>(record.pvdData.data() + varnel::kHeaderSize);
}
inline const varnel::WaveHeader& ResultHeader(const CVarnel& record) {
    return *varnel::HeaderOf(record.pvdData.data());
}

inline std::vector<std::int16_t> RandomWords(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(-32768, 32767);
    std::vector<std::int16_t> words(count);
    for (auto& w : words) w = static_cast<std::int16_t>(value(random));
    return words;
}
inline std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, 255);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(value(random));
    return bytes;
}

inline std::vector<double> RandomValues(std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> out(count);
    for (double& v : out) v = value(engine);
    return out;
}

}  // namespace signalfx
