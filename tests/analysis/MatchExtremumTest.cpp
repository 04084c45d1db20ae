#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>

#include "analysis/Bisection.h"
#include "analysis/MatchExtremum.h"
#include "platform/Failure.h"
#include "platform/Progress.h"
#include "platform/WorkerPool.h"

#include "TreeFixtures.h"

using namespace varnel;

namespace {

std::vector<ExtremumRec> List(std::vector<std::pair<std::uint32_t, double>> extrema) {
    std::vector<ExtremumRec> list;
    for (auto [pos, value] : extrema) list.push_back({pos, 0, value});
    return list;
}

// Six alternating extrema around a cycle of 120 samples.
const std::vector<ExtremumRec> kSix = List({{0, 9}, {20, -9}, {40, 8}, {60, -7}, {80, 9}, {100, -8}});

TEST(MatchExtremum, FindsTheSameExtremumFromNearbyStarts) {
    struct Case {
        const char* name;
        std::uint32_t startOffset;
    };
    // In phase at the start (offset 0, or two ahead of A[i]) and out of phase (one
    // ahead or one behind, where the nearer neighbour decides).
    const Case cases[] = {{"at i", 0}, {"two ahead", 2}, {"one ahead", 1}, {"one behind", 5}};
    for (const Case& c : cases)
        for (std::uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(MatchExtremum(kSix.data(), 6, kSix.data(), 6, 120, i, (i + c.startOffset) % 6), i)
                << c.name << " i=" << i;
}

TEST(MatchExtremum, PrefersTheCandidateJustBehind) {
    // B's extrema lie one sample behind A's; from a start two places ahead the walk
    // comes back to the partner just behind A[i].
    std::vector<ExtremumRec> behind = kSix;
    for (ExtremumRec& r : behind) r.pos = (r.pos + 119) % 120;
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(MatchExtremum(kSix.data(), 6, behind.data(), 6, 120, i, (i + 2) % 6), i) << i;
    // One sample ahead instead, and a start two places behind: the backward walk
    // still wins over the nearer candidate ahead.
    std::vector<ExtremumRec> ahead = kSix;
    for (ExtremumRec& r : ahead) r.pos = (r.pos + 1) % 120;
    EXPECT_EQ(MatchExtremum(kSix.data(), 6, ahead.data(), 6, 120, 2, 0), 0u);
}

TEST(MatchExtremum, TwoEntryListsPickByPhase) {
    const std::vector<ExtremumRec> two = List({{10, 5}, {70, -5}});
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(MatchExtremum(two.data(), 2, two.data(), 2, 100, i, i), i);
        EXPECT_EQ(MatchExtremum(two.data(), 2, two.data(), 2, 100, i, 1 - i), i);
    }
}

// A coarse list of four extrema and a finer one with a new pair between 25 and 50.
const std::vector<ExtremumRec> kCoarse = List({{0, 10}, {25, -10}, {50, 10}, {75, -10}});
const std::vector<ExtremumRec> kFine = List({{0, 10}, {25, -10}, {33, 3}, {40, 1}, {50, 10}, {75, -10}});

TEST(SeekBifurcation, FindsTheNewPairAndComesBackToIt) {
    std::uint32_t p = 0, q = 0, r = 99, lenbifur = 99;
    SeekBifurcation(kCoarse.data(), 4, kFine.data(), 6, 100, p, q, r, lenbifur);
    EXPECT_EQ(r, 2u);  // the first extremum without a partner: position 33
    EXPECT_EQ(lenbifur, 1u);
    EXPECT_EQ(p, 2u);  // A[2] (position 50) ...
    EXPECT_EQ(q, 4u);  // ... matches B[4]
    // Going on from there, the walk goes round and finds the same place again.
    SeekBifurcation(kCoarse.data(), 4, kFine.data(), 6, 100, p, q, r, lenbifur);
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(lenbifur, 1u);
}

TEST(SeekBifurcation, StopsAfterOneCycleWithoutADisplacement) {
    std::uint32_t p = 1, q = 1, r = 0, lenbifur = 0;
    try {
        SeekBifurcation(kCoarse.data(), 4, kCoarse.data(), 4, 100, p, q, r, lenbifur);
        FAIL() << "identical lists have no bifurcation";
    } catch (const Failure& f) {
        EXPECT_STREQ(f.what(), "Cycling Extrema mismatch; seek error!");
    }
}

// A record whose smoothing only reports a count, chosen by a function of the scale
// value s = 2^level - 1, so the bracket search can be followed by hand.
class CountingRecord : public CVarnel {
public:
    explicit CountingRecord(std::function<std::uint32_t(double)> count) : count_(std::move(count)) {}
    void SmoothGauss(double*, const WaveHeader*, double level, std::uint32_t, std::uint32_t* count1,
                     std::uint32_t* count2, ExtremumRec*, ExtremumRec*, std::int16_t, int, int) override {
        *count1 = count_(std::exp2(level) - 1);
        *count2 = 0;
        ++smoothings;
    }
    std::atomic<int> smoothings{0};

private:
    std::function<std::uint32_t(double)> count_;
};

HeapBlock Reference(std::uint32_t length) {
    HeapBlock block = HeapBlock::allocate(kHeaderSize + 8ull * length, "test");
    WaveHeader h = treefx::PcmHeader(1, 16, 2 * length);
    std::memcpy(block.data(), &h, kHeaderSize);
    std::memset(block.data() + kHeaderSize, 0, 8ull * length);
    return block;
}

std::pair<std::vector<double>, std::vector<double>> Bisect(CountingRecord& record, unsigned threads,
                                                           std::uint32_t half, int steps) {
    HeapBlock reference = Reference(64);
    ScaleProbes probes(record, reference, 64, BisectionPending(half), threads);
    std::vector<double> mas1(half), mas2(half);
    ProgressBar bar(0, steps);
    RunBisection(probes, half, mas1.data(), mas2.data(), steps, &bar);
    return {mas1, mas2};
}

TEST(Bisection, BracketsEveryObservedNumberOfVanishedPairs) {
    // 20 extrema at s = 0, one pair fewer every 0.1 of s.
    CountingRecord record([](double s) { return 20 - 2 * static_cast<std::uint32_t>(std::floor(s * 9.5)); });
    auto [mas1, mas2] = Bisect(record, 1, 10, BisectionSteps(64));
    EXPECT_EQ(BisectionSteps(64), 22);
    EXPECT_EQ(BisectionSteps(4096), 28);
    EXPECT_EQ(BisectionSteps(1), 16);
    EXPECT_EQ(mas1[0], 0.0);
    EXPECT_EQ(mas2[9], 1.0);
    for (std::uint32_t k = 0; k < 10; ++k) {
        ASSERT_GE(mas1[k], 0.0) << k;  // with this many passes every k is observed
        EXPECT_LE(mas1[k], mas2[k]) << k;
        EXPECT_EQ(std::floor(mas1[k] * 9.5), k) << k;
        EXPECT_EQ(std::floor(mas2[k] * 9.5), k) << k;
        if (k > 0) {
            EXPECT_LT(mas2[k - 1], mas1[k]);
        }
    }
    // The lower ends close in on the thresholds k / 9.5.
    for (std::uint32_t k = 1; k < 10; ++k) EXPECT_NEAR(mas1[k], k / 9.5, 1e-4) << k;
}

TEST(Bisection, OneThreadAndManyGiveTheSameBrackets) {
    // An erratic count, including counts above N whose k falls outside the arrays.
    auto erratic = [](double s) {
        std::uint64_t bits;
        std::memcpy(&bits, &s, 8);
        bits *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(2 * ((bits >> 40) % 34));
    };
    CountingRecord one(erratic), many(erratic);
    EXPECT_EQ(Bisect(one, 1, 30, 22), Bisect(many, 6, 30, 22));
    CountingRecord half1([](double) { return 2u; });
    auto [mas1, mas2] = Bisect(half1, 3, 1, 20);
    EXPECT_EQ(mas1, std::vector<double>{1.0});  // half = 1: both ends at the coarsest
    EXPECT_EQ(mas2, std::vector<double>{1.0});
}

// The passes of the search one probe after another, as the search is defined: the
// reference the pipelined search must match, whatever probes it runs ahead or leaves out.
std::pair<std::vector<double>, std::vector<double>> PlainBisection(const std::function<std::uint32_t(double)>& count,
                                                                   std::uint32_t half, int steps, int& smoothings) {
    std::vector<double> mas1(half, -1.0), mas2(half, -1.0);
    mas1[0] = mas2[0] = 0.0;
    mas1[half - 1] = mas2[half - 1] = 1.0;
    for (int pass = 0; pass < steps; ++pass) {
        double U = mas2[0];
        std::uint32_t last = 0;
        for (std::uint32_t j = 1; j < half; ++j) {
            if (mas1[j] < 0) continue;
            const double V = (U + mas1[j]) / 2;
            // The record sees the level; its count reads the scale back from it.
            const std::uint32_t k = half - count(std::exp2(std::log2(1.0 + V)) - 1) / 2;
            ++smoothings;
            U = mas2[j];
            if (last <= k && k <= j) {
                if (mas1[k] < 0)
                    mas1[k] = mas2[k] = V;
                else if (k == last)
                    mas2[k] = std::max(mas2[k], V);
                else
                    mas1[k] = std::min(mas1[k], V);
            }
            last = j;
        }
    }
    return {mas1, mas2};
}

// Brackets that stop moving ask for the same midpoints pass after pass; the search
// takes those counts from the earlier probes and smooths fewer times, with the same
// brackets as the plain passes (a staircase, whose brackets close in and then stay,
// and an erratic count whose brackets jump about).
TEST(Bisection, RepeatedMidpointsGiveTheBracketsOfThePlainPasses) {
    const std::function<std::uint32_t(double)> stairs = [](double s) {
        return 24 - 2 * static_cast<std::uint32_t>(std::floor(s * 11.5));
    };
    const std::function<std::uint32_t(double)> erratic = [](double s) {
        std::uint64_t bits;
        std::memcpy(&bits, &s, 8);
        bits *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(2 * ((bits >> 40) % 14));
    };
    for (const auto* count : {&stairs, &erratic}) {
        for (unsigned threads : {1u, 5u}) {
            int plain = 0;
            const auto expected = PlainBisection(*count, 12, 60, plain);
            CountingRecord record(*count);
            EXPECT_EQ(Bisect(record, threads, 12, 60), expected) << threads;
            EXPECT_LE(record.smoothings.load(), plain);
            if (count == &stairs) {
                EXPECT_LT(record.smoothings.load(), plain);
            }
        }
    }
}

}  // namespace
