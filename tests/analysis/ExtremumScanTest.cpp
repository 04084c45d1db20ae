// The sliding extremum scan against the straightforward case-by-case scan, on many
// short signals full of ties (runs, wrapped runs, inflection runs), on doubles and on
// PCM samples taken with a stride.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "analysis/ExtremumScan.h"
#include "analysis/ExtremumScanReference.h"

using namespace varnel;

namespace {

struct Collect {
    std::vector<ListedExtremum>* out;
    void operator()(std::uint32_t pos, double v) const { out->push_back({pos, v}); }
};

TEST(ExtremumScan, MatchesTheStraightforwardScan) {
    std::mt19937 engine(20240601);
    std::uint64_t flatSeen = 0, inflectionSeen = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const auto n = static_cast<std::uint32_t>(1 + engine() % 12);
        const int levels = 2 + static_cast<int>(engine() % 3);
        std::vector<double> x(n);
        for (double& v : x) v = static_cast<double>(engine() % static_cast<unsigned>(levels));

        std::vector<ListedExtremum> fast, reference;
        const ScanTally a = ScanCyclic(x.data(), 1, n, Collect{&fast});
        const ScanTally b = ScanCyclicReference(x.data(), n, &reference);
        ASSERT_EQ(fast, reference) << "trial " << trial;
        ASSERT_EQ(a.extrema, b.extrema);
        ASSERT_EQ(a.flat, b.flat);
        ASSERT_EQ(a.inflection, b.inflection);
        ASSERT_EQ(a.extrema % 2, 0u) << "maxima and minima alternate around the cycle";
        for (const auto& r : fast) ASSERT_LT(r.pos, n);
        flatSeen += a.flat;
        inflectionSeen += a.inflection;

        // The same channel as PCM words and bytes, interleaved with a second channel.
        std::vector<std::int16_t> words(2 * n);
        std::vector<std::uint8_t> bytes(2 * n);
        for (std::uint32_t i = 0; i < n; ++i) {
            words[2 * i + 1] = static_cast<std::int16_t>(x[i] * 1000 - 1000);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(x[i] * 50);
            words[2 * i] = static_cast<std::int16_t>(engine());
            bytes[2 * i] = static_cast<std::uint8_t>(engine());
        }
        ASSERT_EQ(ScanCyclic(words.data() + 1, 2, n, NoListing{}).extrema, a.extrema);
        ASSERT_EQ(ScanCyclic(bytes.data() + 1, 2, n, NoListing{}).extrema, a.extrema);
    }
    EXPECT_GT(flatSeen, 0u);
    EXPECT_GT(inflectionSeen, 0u);
}

}  // namespace
