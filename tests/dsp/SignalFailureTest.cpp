// Every allocation of the signal operations can fail: the failure carries the
// operation's own text, no result is left and the source stays as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dsp/PcmRecord.h"
#include "dsp/SignalOps.h"
#include "platform/Failure.h"

using namespace varnel;

namespace {

// Fails the first, second, ... allocation in turn until the operation gets through,
// and returns the texts of the failures in order.
std::vector<std::string> FailureTexts(CVarnel& record, const std::function<void(CVarnel&)>& run) {
    std::vector<std::string> texts;
    const auto before = pcmfx::Bytes(record);
    for (long k = 0; k < 100; ++k) {
        HeapBlock::failAfter(k);
        try {
            run(record);
            HeapBlock::failAfter(-1);
            EXPECT_TRUE(record.pvdData);
            return texts;
        } catch (const Failure& failure) {
            HeapBlock::failAfter(-1);
            texts.push_back(failure.what());
            EXPECT_FALSE(record.pvdData) << failure.what();
            EXPECT_EQ(pcmfx::Bytes(record), before) << failure.what();
        }
    }
    HeapBlock::failAfter(-1);
    ADD_FAILURE() << "the operation never got through";
    return texts;
}

void ExpectStartsWith(const std::vector<std::string>& texts, const std::vector<std::string>& first) {
    ASSERT_GE(texts.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(texts[i], first[i]) << i;
}

}  // namespace

TEST(SignalOperations, AllocationFailuresCarryTheirTexts) {
    signalfx::Services services;
    CVarnel mono;
    std::vector<std::int16_t> samples(1000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i * 7919) % 20000);
    pcmfx::Load16(mono, samples);
    CVarnel stereo;
    pcmfx::Load16(stereo, samples, 2);
    std::uint32_t c1 = 0, c2 = 0;

    // The resampling converts one channel at a time into the resampled signal; Smooth
    // FFT keeps that channel, and then its work array, in room after the signal, which
    // it gives back at the end.
    for (CVarnel* record : {&mono, &stereo}) {
        EXPECT_EQ(FailureTexts(*record, [&](CVarnel& r) { r.SmoothFFT(0.5, &c1, &c2, 0); }),
                  (std::vector<std::string>{"Bad Memory2n Allocation", "Bad pvdData memory ReAllocation"}));
        EXPECT_EQ(FailureTexts(*record, [](CVarnel& r) { r.Resample2n(); }),
                  (std::vector<std::string>{"Bad pdData memory Allocation", "Bad Memory2n Allocation"}));
    }
    ExpectStartsWith(FailureTexts(mono, [&](CVarnel& r) { r.SmoothLevel(0.5, &c1, &c2, 0); }),
                     {"Bad pvdData memory Allocation", "Bad pdGauss memory Allocation"});
    ExpectStartsWith(FailureTexts(mono, [&](CVarnel& r) { r.Spectrum(0.5, &c1, &c2); }),
                     {"Bad pdData memory Allocation"});
    EXPECT_EQ(FailureTexts(mono, [](CVarnel& r) { r.Histogram(1, 1); }),
              std::vector<std::string>{"Bad pdData memory Allocation"});
    ExpectStartsWith(FailureTexts(stereo, [](CVarnel& r) { r.ChannelCorrelation(1); }),
                     {"Bad pvdData memory Allocation", "Bad correlation memory Allocation"});
}
