// The vector PCM count against ScanCyclic channel by channel: random samples, samples
// from a small alphabet (runs everywhere, inflection and flat ones), long flat runs,
// runs that wrap around the end, the extreme sample values, and lengths that leave
// every remainder after the vector blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "analysis/ExtremumScan.h"
#include "analysis/ExtremumScanPcm.h"

using namespace varnel;

namespace {

enum class Shape { Random, Alphabet, LongRuns, Extremes };

template <class T>
std::vector<T> Samples(Shape shape, std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::vector<T> out(count);
    const int low = std::is_same_v<T, std::uint8_t> ? 0 : -32768;
    const int high = std::is_same_v<T, std::uint8_t> ? 255 : 32767;
    std::uniform_int_distribution<int> any(low, high), small(0, 2), length(1, 300), coin(0, 1);
    for (std::size_t i = 0; i < count;) {
        switch (shape) {
            case Shape::Random:
                out[i++] = static_cast<T>(any(engine));
                break;
            case Shape::Alphabet:
                out[i++] = static_cast<T>(small(engine) + (low < 0 ? -1 : 100));
                break;
            case Shape::Extremes:
                out[i++] = static_cast<T>(coin(engine) ? low : high);
                break;
            case Shape::LongRuns: {
                const T v = static_cast<T>(any(engine) % 7);
                for (int r = length(engine); r > 0 && i < count; --r) out[i++] = v;
                break;
            }
        }
    }
    return out;
}

template <class T>
void ExpectSameCounts(const std::vector<T>& interleaved, std::uint16_t channels, const char* what) {
    const auto n = static_cast<std::uint32_t>(interleaved.size() / channels);
    std::uint32_t want1 = 0, want2 = 0;
    for (std::uint16_t c = 0; c < channels; ++c)
        (c == 0 ? want1 : want2) += ScanCyclic(interleaved.data() + c, channels, n, NoListing{}).extrema;
    std::uint32_t got1 = 5, got2 = 7;
    if (!CountExtremaPcm(interleaved.data(), sizeof(T) == 1, channels, n, &got1, &got2)) {
        GTEST_SKIP() << "no vector form on this machine";
    }
    EXPECT_EQ(got1 - 5, want1) << what << " n " << n << " channels " << channels;
    EXPECT_EQ(got2 - 7, want2) << what << " n " << n << " channels " << channels;
}

template <class T>
void CompareAll() {
    const std::pair<Shape, const char*> shapes[] = {{Shape::Random, "random"},
                                                    {Shape::Alphabet, "alphabet"},
                                                    {Shape::LongRuns, "long runs"},
                                                    {Shape::Extremes, "extremes"}};
    for (auto [shape, what] : shapes) {
        for (std::uint16_t channels : {std::uint16_t{1}, std::uint16_t{2}}) {
            for (std::uint32_t n : {3u, 4u, 5u, 17u, 18u, 33u, 34u, 65u, 1000u, 70001u}) {
                std::vector<T> x = Samples<T>(shape, std::size_t{n} * channels, n * 3 + channels);
                ExpectSameCounts(x, channels, what);
                // The same samples turned so that a run crosses the end of the channel.
                const auto run = std::adjacent_find(x.begin(), x.end());
                if (run != x.end() && shape != Shape::Random) {
                    std::rotate(x.begin(), x.begin() + ((run - x.begin()) / channels + 1) * channels, x.end());
                    ExpectSameCounts(x, channels, "rotated");
                }
            }
        }
    }
}

TEST(CountExtremaPcm, WordsMatchTheScanOfEachChannel) { CompareAll<std::int16_t>(); }

TEST(CountExtremaPcm, BytesMatchTheScanOfEachChannel) { CompareAll<std::uint8_t>(); }

TEST(CountExtremaPcm, ConstantAndWholeRunChannels) {
    // One channel constant (no extremum), the other one flat run and one step.
    std::vector<std::int16_t> x;
    for (int i = 0; i < 1000; ++i) {
        x.push_back(3);
        x.push_back(static_cast<std::int16_t>(i == 999 ? 1 : 0));
    }
    ExpectSameCounts(x, 2, "constant and one step");
    // More strict extrema in every lane than its sum holds between two flushes.
    std::vector<std::uint8_t> bytes(200000, 9);
    for (std::size_t i = 0; i < bytes.size(); i += 2) bytes[i] = static_cast<std::uint8_t>(i % 4 ? 200 : 10);
    ExpectSameCounts(bytes, 1, "alternating bytes");
    std::vector<std::int16_t> words(2 * 300000);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::int16_t>((i / 2) % 2 ? 100 : -100);
    ExpectSameCounts(words, 2, "alternating words");
}

}  // namespace
