#pragma once
// The common part of Varnel's Vamp plugins: each takes the whole input the host gives
// it (the selection or the file), one frame per process() call so that no padding of a
// last block can enter the signal, and computes in getRemainingFeatures. The input is
// turned into a 16-bit document exactly as File > Import turns float samples into one:
// each value times 32768, dithered with the fixed seed, rounded down.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <vamp-sdk/Plugin.h>

class CVarnel;

namespace varnel::vamp {

class CollectingPlugin : public Vamp::Plugin {
public:
    explicit CollectingPlugin(float inputSampleRate) : Vamp::Plugin(inputSampleRate) {}

    std::string getMaker() const override { return "The Varnel developers"; }
    std::string getCopyright() const override { return "GPL-3.0-or-later"; }
    int getPluginVersion() const override { return 1; }

    InputDomain getInputDomain() const override { return TimeDomain; }
    size_t getPreferredBlockSize() const override { return 1; }
    size_t getPreferredStepSize() const override { return 1; }
    size_t getMinChannelCount() const override { return 1; }
    size_t getMaxChannelCount() const override { return 2; }

    bool initialise(size_t channels, size_t stepSize, size_t blockSize) override;
    void reset() override;
    FeatureSet process(const float* const* inputBuffers, Vamp::RealTime timestamp) override;
    FeatureSet getRemainingFeatures() override;

protected:
    // Runs the analysis on the document of the collected input; `start` is the time of
    // its first frame. A refusal or failure prints its message on stderr and gives no
    // features.
    virtual FeatureSet analyse(CVarnel& document, Vamp::RealTime start) = 0;

    std::size_t channels() const { return channels_; }
    std::uint32_t seed() const { return seed_; }
    void setSeed(std::uint32_t seed) { seed_ = seed; }

private:
    std::size_t channels_ = 0;
    std::size_t step_ = 1;
    std::vector<double> values_;  // interleaved, in 16-bit units
    bool started_ = false;
    Vamp::RealTime start_;
    std::uint32_t seed_ = 1;
};

// A parameter of [low, high] with its default; `whole`: whole numbers only.
Vamp::Plugin::ParameterDescriptor Describe(const char* identifier, const char* name, const char* description,
                                           float low, float high, float fallback, bool whole);

// The time of frame `frame` after `start` at `rate`.
Vamp::RealTime FrameTime(Vamp::RealTime start, std::uint64_t frame, float rate);

}  // namespace varnel::vamp
