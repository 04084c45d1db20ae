// The filtered smoothing against the direct one: the same counts, extremum lists and
// saved samples over a table of lengths, levels, signals and formats; the error bound
// against the observed distance of the FFT sums from the direct ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Varnel.h"
#include "dsp/AccurateTwiddleFft.h"
#include "dsp/GaussConvolution.h"
#include "dsp/GaussDirectPoints.h"
#include "dsp/GaussFftBound.h"
#include "dsp/GaussFiltered.h"
#include "dsp/GaussKernel.h"
#include "dsp/GaussSmoothReference.h"
#include "dsp/StretchMemo.h"
#include "core/PcmSample.h"
#include "platform/ConvolutionHelpers.h"
#include "platform/EngineSettings.h"

namespace {

using varnel::GaussKernel;
using varnel::SmoothingPath;
using varnel::ExtremumRec;
using varnel::WaveHeader;

// n counts samples per channel. The header describes the PCM form even though the tests pass
// doubles with it: 100 samples, two channels and 16 bits give a dataSize of 400 bytes.
WaveHeader HeaderFor(std::uint16_t channels, std::uint16_t bits, std::uint32_t n) {
    WaveHeader h{};
    h.formatTag = 1;
    h.channels = channels;
    h.bitsPerSample = bits;
    h.dataSize = n * channels * (bits / 8);
    return h;
}

// Noise, Tones and Clipped get a dither in Signal, so their neighbours seldom tie. The other
// shapes stay on exact PCM steps and bring equal neighbours, long flat runs or a regular pattern,
// where finding extrema depends on how ties are treated.
enum class Shape { Noise, Tones, Constant, Impulse, Clipped, Alternating, Steps, Plateaus };

const char* NameOf(Shape s) {
    switch (s) {
        case Shape::Noise: return "noise";
        case Shape::Tones: return "tones";
        case Shape::Constant: return "constant";
        case Shape::Impulse: return "impulse";
        case Shape::Clipped: return "clipped";
        case Shape::Alternating: return "alternating";
        case Shape::Steps: return "steps";
        case Shape::Plateaus: return "plateaus";
    }
    return "";
}

// Samples in the double form of DoubleFromPcm (full scale 2^31, the dither of the
// format), channel-major.
std::vector<double> Signal(Shape shape, std::uint16_t channels, std::uint16_t bits, std::uint32_t n, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> draw(0, 32767);
    // Both formats reach the same full scale: 128 * 2^24 and 32768 * 2^16 are each 2^31.
    const double unit = bits == 8 ? 16777216.0 : 65536.0;
    // A draw is at most 32767, so the 16-bit dither stays below 0.25 and the 8-bit one below
    // 0.001, tiny beside a PCM step of 65536 or 16777216.
    const double dither = bits == 8 ? 1.0 / 33554432.0 : 1.0 / 131072.0;
    const int top = bits == 8 ? 127 : 32767;
    std::vector<double> out(std::size_t{channels} * n);
    for (std::uint16_t c = 0; c < channels; ++c)
        for (std::uint32_t i = 0; i < n; ++i) {
            double s = 0.0;
            switch (shape) {
                case Shape::Noise: s = std::round((draw(engine) / 32767.0 * 2 - 1) * top); break;
                case Shape::Tones:
                    s = std::round(top * 0.4 * (std::sin(i * 0.031 * (c + 1)) + std::sin(i * 0.0007 + c)) +
                                   (draw(engine) % 64 - 32) * top / 2000.0);
                    break;
                // Integer division keeps the value on a whole PCM step: 32767 / 3 is 10922.
                case Shape::Constant: s = top / 3; break;
                case Shape::Impulse: s = i == n / 3 ? top : 0; break;
                case Shape::Clipped: s = std::clamp(std::round(3.0 * top * std::sin(i * 0.05 + c)), -top * 1.0, top * 1.0); break;
                case Shape::Alternating: s = i % 2 ? top : -top; break;
                // Each level is held for seven samples and climbs in quarters of the top, then
                // falls back to zero after the fifth: 0, 8191, 16382, 24573, 32764 for 16 bits.
                case Shape::Steps: s = (i / 7 % 5) * (top / 4); break;
                // Splits the channel into five stretches that alternate between low and high. With
                // n = 10, samples 0 and 1 are low, 2 and 3 high, and so on, ending low.
                case Shape::Plateaus: s = (i * 5 / std::max<std::uint32_t>(n, 1)) % 2 ? top / 2 : -top / 2; break;
            }
            // The remaining shapes go without dither so that their equal samples stay exactly
            // equal.
            const bool dithered = shape == Shape::Noise || shape == Shape::Tones || shape == Shape::Clipped;
            // Channel c fills the n values from c * n on, one whole channel after the other, not
            // interleaved.
            out[std::size_t{c} * n + i] = s * unit + (dithered ? draw(engine) * dither : 0.0);
        }
    return out;
}

// What one smoothing run leaves behind. The records hold both extremum lists, the first n entries
// for list one and the next n for list two. The values are the smoothed doubles themselves, which
// may differ between the two paths while everything else must agree.
struct Outcome {
    std::uint32_t count1 = 0, count2 = 0;
    std::vector<ExtremumRec> records;
    std::vector<long> samples;  // the PCM samples adoption would save
    std::vector<double> values;
};

// Takes the values by copy because smoothing works in place, so a caller can pass the same signal
// to both paths. Each call builds its own record with one thread, leaving the path as the only
// setting that differs between a direct and a filtered run.
Outcome Smoothed(SmoothingPath path, bool narrow, std::vector<double> values, std::uint16_t channels, std::uint16_t bits,
            double level, bool derivative, bool lists) {
    varnel::EngineSettings settings;
    settings.threads = 1;
    settings.smoothing = path;
    CVarnel record(settings);
    const auto n = static_cast<std::uint32_t>(values.size() / channels);
    const WaveHeader h = HeaderFor(channels, bits, n);
    Outcome o;
    o.records.assign(std::size_t{2} * n, ExtremumRec{});
    // Without lists both pointers are null and the records stay in their initial state, so
    // ExpectSame can still compare them.
    ExtremumRec* r1 = lists ? o.records.data() : nullptr;
    ExtremumRec* r2 = lists ? o.records.data() + n : nullptr;
    const std::int16_t d = derivative ? 1 : 0;
    if (narrow)
        record.SmoothGaussNarrow(values.data(), &h, level, n, &o.count1, &o.count2, r1, r2, d, 0, 0);
    else
        record.SmoothGauss(values.data(), &h, level, n, &o.count1, &o.count2, r1, r2, d, 0, 0);
    // Has to come before the move below, which takes the smoothed doubles out of values.
    for (double v : values) o.samples.push_back(bits == 8 ? varnel::ByteOfDouble(v) : varnel::Sample16OfDouble(v));
    o.values = std::move(values);
    return o;
}

// Compares what the run decides, not its doubles, since the filtered path may keep approximate
// ones. The records are compared over all 2n entries, so a stray write beyond the counted ones
// shows up as well.
void ExpectSame(const Outcome& direct, const Outcome& filtered) {
    EXPECT_EQ(direct.count1, filtered.count1);
    EXPECT_EQ(direct.count2, filtered.count2);
    EXPECT_EQ(direct.samples, filtered.samples);
    ASSERT_EQ(direct.records.size(), filtered.records.size());
    EXPECT_EQ(0, std::memcmp(direct.records.data(), filtered.records.data(), direct.records.size() * sizeof(ExtremumRec)));
}

// Helpers that run the parts on threads of their own, last part first.
class ThreadHelpers final : public varnel::ConvolutionHelpers {
public:
    // Testing p before the decrement lets the unsigned index run from count - 1 down to 0, and a
    // count of 0 starts nothing. Each thread copies p, which goes on changing, but refers to part,
    // which is sound because all threads are joined before returning. A part must not throw: an
    // exception leaving a std::thread ends the program.
    void spread(std::size_t count, const std::function<void(std::size_t)>& part) override {
        std::vector<std::thread> threads;
        for (std::size_t p = count; p-- > 0;) threads.emplace_back([&part, p] { part(p); });
        for (std::thread& t : threads) t.join();
    }
};

// One row of the table: a length per channel, tried with each of its levels combined with each of
// its shapes.
struct Case {
    std::uint32_t n;
    std::vector<double> levels;
    std::vector<Shape> shapes;
};

// Runs each signal through both paths and demands the same outcome. Equal outcomes alone would
// also come from a filtered run that quietly used the direct sums, so the test also counts the
// runs whose doubles differ.
TEST(GaussFiltered, GivesTheDirectResults) {
    const std::vector<Shape> all = {Shape::Noise,   Shape::Tones,       Shape::Constant, Shape::Impulse,
                                    Shape::Clipped, Shape::Alternating, Shape::Steps,    Shape::Plateaus};
    const std::vector<double> levels = {0.0, 0.3, 0.5, 0.8, 0.95, 1.0};
    const std::vector<Case> cases = {
        {2, levels, all},      {3, levels, all},    {5, levels, all},     {17, levels, all},
        {64, levels, all},     {97, levels, all},   {256, levels, all},   {1000, levels, all},
        {4093, levels, all},   {8192, levels, {Shape::Noise, Shape::Tones, Shape::Alternating, Shape::Plateaus}},
        {65537, {0.3, 0.5, 0.8, 1.0}, {Shape::Noise, Shape::Tones}},
        {1u << 21, {0.3}, {Shape::Tones}},
    };
    unsigned seed = 1;
    // Runs whose doubles differ somewhere (values no decision needs exactly): the
    // filtered path did run.
    int approximate = 0, runs = 0;
    varnel::FilteredStats stats;
    // Collects the counters of the filtered runs made while it is alive, so it has to stand before
    // the loops.
    const varnel::ScopedFilteredStats scope(stats);
    for (const Case& k : cases)
        for (double level : k.levels)
            for (Shape shape : k.shapes)
                for (bool narrow : {false, true})
                    for (bool derivative : {false, true}) {
                        // The long ones in one configuration each, the short ones in all.
                        const bool big = k.n > 10000;
                        // Long signals skip the derivative and use the narrow kernel below level
                        // 0.9 and the wide one above: 65537 runs narrow at 0.8 and wide at 1.0.
                        if (big && (derivative || narrow != (level < 0.9))) continue;
                        for (std::uint16_t channels : {std::uint16_t{1}, std::uint16_t{2}})
                            for (std::uint16_t bits : {std::uint16_t{16}, std::uint16_t{8}}) {
                                // Together with the check above, the row of 2^21 samples comes
                                // down to one signal, smoothed with and without lists.
                                if (big && (channels != 2 || bits != 16)) continue;
                                SCOPED_TRACE(::testing::Message()
                                             << "n " << k.n << " level " << level << " " << NameOf(shape)
                                             << (narrow ? " narrow" : " wide") << (derivative ? " derivative" : "")
                                             << " channels " << channels << " bits " << bits);
                                // Each configuration gets a seed of its own, while both paths
                                // below start from the same x.
                                const std::vector<double> x = Signal(shape, channels, bits, k.n, ++seed);
                                for (bool lists : {false, true}) {
                                    const Outcome direct =
                                        Smoothed(SmoothingPath::Direct, narrow, x, channels, bits, level, derivative, lists);
                                    const Outcome filtered =
                                        Smoothed(SmoothingPath::Filtered, narrow, x, channels, bits, level, derivative, lists);
                                    ExpectSame(direct, filtered);
                                    // Adds one when at least one smoothed double differs between
                                    // the paths, even though the saved samples agree.
                                    approximate += direct.values != filtered.values;
                                    ++runs;
                                }
                                // Stops at the first configuration that fails. The fatal checks in
                                // ExpectSame only leave that helper, so without this the remaining
                                // loops would go on and bury the first report.
                                if (::testing::Test::HasFailure()) return;
                            }
                    }
    // More than a quarter of the runs must have kept approximate values; a filtered path that fell
    // back to direct sums throughout would leave the count at zero.
    EXPECT_GT(approximate, runs / 4);
    // Some runs narrowed the bounds of blocks with many undecided values.
    EXPECT_GT(stats.narrowed, 0u);
    std::printf("[ filtered ] %d of %d runs kept approximate values; %llu blocks' bounds narrowed\n", approximate,
                runs, static_cast<unsigned long long>(stats.narrowed));
}

// Outputs built to land within 1e-12 of a 16-bit step: at level 0 the kernel barely
// moves a value, so a signal of whole steps keeps its outputs next to the boundaries.
TEST(GaussFiltered, DecidesValuesNextToAStep) {
    for (std::uint32_t n : {100u, 4096u}) {
        std::vector<double> x(n);
        // Gives whole multiples of a 16-bit step, from -6000 to 6000 steps in a repeating pattern
        // of 13. The largest magnitude is 393216000, well inside the full scale of 2^31.
        for (std::uint32_t i = 0; i < n; ++i) x[i] = (static_cast<double>(i % 13) - 6.0) * 65536.0 * 1000.0;
        for (double level : {0.0, 0.05}) {
            for (bool narrow : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "n " << n << " level " << level << (narrow ? " narrow" : " wide"));
                ExpectSame(Smoothed(SmoothingPath::Direct, narrow, x, 1, 16, level, false, false),
                           Smoothed(SmoothingPath::Filtered, narrow, x, 1, 16, level, false, false));
            }
        }
    }
}

// The exact recomputation gives the direct loop's doubles.
TEST(GaussFiltered, DirectSumsAtAreTheDirectLoops) {
    for (std::uint32_t n : {7u, 300u, 5000u}) {
        for (double level : {0.2, 0.7, 1.0}) {
            const GaussKernel kernel = GaussKernel::Wide(level, n);
            std::vector<double> x = Signal(Shape::Noise, 1, 16, n, n);
            double mean = 0.0;
            for (double v : x) mean += v;
            mean /= n;
            for (double& v : x) v -= mean;
            // The reference smooths in place, so it gets a copy and x stays as the input of
            // DirectSumsAt.
            std::vector<double> want = x;
            varnel::SmoothChannelsReference(want.data(), 1, n, kernel, false, nullptr);
            // Dense outputs (summed a block at a time) and sparse ones (eight side by side).
            for (std::uint32_t sparse : {0u, 37u}) {
                std::vector<std::uint32_t> at;
                // In the dense case the positions come in neighbouring pairs: 0, 1, 6, 7, 12, 13,
                // because a multiple of 3 steps by 1 and the others by 5. The sparse case takes
                // every 37th, which for n = 7 leaves only position 0.
                for (std::uint32_t i = 0; i < n; i += sparse ? sparse : (i % 3 == 0 ? 1 : 5)) at.push_back(i);
                std::vector<double> sums(at.size());
                varnel::DirectSumsAt(x.data(), n, kernel, at.data(), at.size(), sums.data(), nullptr);
                // DirectSumsAt returns sums not yet divided by the kernel's sum, so the division
                // is done here. The comparison is exact: a different order of additions could
                // change the last bits and fail.
                for (std::size_t t = 0; t < at.size(); ++t)
                    ASSERT_EQ(want[at[t]], sums[t] / kernel.sum())
                        << "n " << n << " level " << level << " at " << at[t] << " sparse " << sparse;
            }
        }
    }
}

// On random signals, lengths and levels the FFT sums never stray from the direct ones
// by more than the bound of their block, narrowed or not; the largest observed share of
// the bound is printed.
TEST(GaussFiltered, BoundHoldsOnRandomCases) {
    // The fixed seed makes the random lengths and levels the same on each run.
    std::mt19937 engine(7);
    double worst = 0.0, worstNarrowed = 0.0;
    int cases = 0;
    ThreadHelpers helpers;
    for (int t = 0; t < 310; ++t) {
        // The last two: long enough for the transform to be spread over helpers; the eight
        // before them: many blocks of the bound.
        const bool longOne = t >= 308;
        const int most = t >= 300 ? 24000 : 3000;
        // The two long cases have 2^20 and 2^20 + 7 samples and draw nothing from the engine.
        const auto n = longOne ? (1u << 20) + 7u * static_cast<std::uint32_t>(t - 308)
                               : static_cast<std::uint32_t>(std::uniform_int_distribution<int>(2, most)(engine));
        const double level = longOne ? 0.4 : std::uniform_real_distribution<double>(0.0, 1.0)(engine);
        const bool narrow = t % 2 == 1;
        const std::uint16_t channels = t % 3 == 0 ? 2 : 1;
        const GaussKernel kernel = narrow ? GaussKernel::Narrow(level, n) : GaussKernel::Wide(level, n);
        // A length of 0 means there is no transform to test for this n and reach, so the case is
        // skipped and doesn't enter the printed count.
        if (varnel::FilteredTransformLength(n, kernel.reach()) == 0) continue;
        std::vector<double> x = Signal(t % 4 == 0 ? Shape::Tones : Shape::Noise, channels, 16, n, t + 100);
        double mean = 0.0;
        for (double v : x) mean += v;
        // One mean over all channels together, not one per channel.
        mean /= static_cast<double>(x.size());
        for (double& v : x) v -= mean;
        std::vector<double> temp(x.size());
        varnel::TempBounds bounds;
        // Fills temp with the sums computed through the FFT and bounds with one error limit per
        // block and channel. Both are laid out channel after channel: block b of channel c sits at
        // c * blocks + b.
        varnel::FftTemps(x.data(), channels, n, kernel, temp.data(), bounds, longOne ? &helpers : nullptr);
        // Two cases in five also narrow the bounds of all blocks with pilot sums.
        const bool narrowed = t % 5 < 2;
        std::vector<std::uint32_t> all(n);
        for (std::uint32_t i = 0; i < n; ++i) all[i] = i;
        std::vector<double> direct(n);
        for (std::uint16_t c = 0; c < channels; ++c) {
            // Copied before the narrowing changes the bounds in place, so that the check below can
            // show that no bound has grown.
            const std::vector<double> plain(bounds.values.begin() + std::ptrdiff_t(c * bounds.blocks),
                                            bounds.values.begin() + std::ptrdiff_t((c + 1) * bounds.blocks));
            if (narrowed)
                varnel::NarrowTempBounds(x.data() + std::size_t{c} * n, n, kernel, c, all.data(), bounds.blocks, bounds,
                                         longOne ? &helpers : nullptr);
            // Direct sums at all n positions are the truth that the FFT sums are measured against.
            varnel::DirectSumsAt(x.data() + std::size_t{c} * n, n, kernel, all.data(), n, direct.data(), nullptr);
            for (std::size_t b = 0; b < bounds.blocks; ++b) {
                const double e = bounds.values[c * bounds.blocks + b];
                ASSERT_LE(e, plain[b]);
                // The largest error within the block is what counts. The last block may be shorter
                // than the rest, so its end is cut off at n.
                double observed = 0.0;
                for (std::size_t i = b * bounds.block; i < std::min<std::size_t>(n, (b + 1) * bounds.block); ++i)
                    observed = std::max(observed, std::fabs(temp[std::size_t{c} * n + i] - direct[i]));
                ASSERT_LE(observed, e) << "n " << n << " level " << level << (narrow ? " narrow" : " wide")
                                       << (narrowed ? " narrowed" : "") << " block " << b;
                double& largest = narrowed ? worstNarrowed : worst;
                // A bound of 0 has already forced the observed error to 0 in the check above;
                // leaving it out here avoids 0 / 0.
                if (e > 0) largest = std::max(largest, observed / e);
            }
            ++cases;
        }
    }
    std::printf("[ bound    ] %d channels, largest observed / bound = %.3g (narrowed: %.3g)\n", cases, worst,
                worstNarrowed);
}

// A long transform spread over helpers gives the same doubles as on one thread.
TEST(GaussFiltered, SpreadTransformIsTheSame) {
    const std::size_t N = std::size_t{1} << 21;
    // Two channels of N values make 2N doubles, which the transform reads as N complex numbers.
    // The channel layout has no meaning here; the signal only supplies data.
    std::vector<double> one = Signal(Shape::Noise, 2, 16, static_cast<std::uint32_t>(N), 5);
    std::vector<double> spread = one;
    ThreadHelpers helpers;
    // The second round transforms the output of the first, so both directions are compared, the
    // second one on spectrum data.
    for (int sign : {1, -1}) {
        varnel::AccurateComplexFFT(one.data(), N, sign, "no tables");
        varnel::AccurateComplexFFT(spread.data(), N, sign, "no tables", &helpers);
        ASSERT_EQ(0, std::memcmp(one.data(), spread.data(), one.size() * sizeof(double))) << "sign " << sign;
    }
}

// The decision passes spread over helpers (parts run last first, on threads of their
// own) decide the same values, recompute the same temps and give the same doubles as
// on one thread: lengths of one to many parts (chunks split unevenly and across the
// channels), large undecided sets (the derivative at wide levels), lists, 8 bits and
// the all-equal signal; and a transform long enough that its inputs, bit reversal and
// outputs are spread too.
TEST(GaussFiltered, SpreadDecisionsAreTheSame) {
    // One configuration for the comparison with and without helpers; n is again the length per
    // channel, and also serves as the seed.
    struct SpreadCase {
        std::uint32_t n;
        std::uint16_t channels, bits;
        Shape shape;
        double level;
        bool narrow, derivative, lists;
    };
    const std::vector<SpreadCase> cases = {
        {9000, 1, 16, Shape::Noise, 0.5, false, false, true},
        {150001, 2, 16, Shape::Tones, 0.5, false, false, true},
        {150001, 2, 16, Shape::Noise, 0.95, false, true, false},
        {200003, 1, 8, Shape::Clipped, 0.8, true, false, true},
        {131072, 2, 16, Shape::Plateaus, 0.65, false, true, true},
        {70001, 1, 16, Shape::Constant, 0.5, false, false, true},
        {(1u << 20) + 3, 2, 16, Shape::Tones, 0.3, false, false, false},  // a transform long enough to spread
    };
    ThreadHelpers helpers;
    for (const SpreadCase& k : cases) {
        SCOPED_TRACE(::testing::Message() << "n " << k.n << " " << NameOf(k.shape) << " level " << k.level
                                          << (k.narrow ? " narrow" : "") << (k.derivative ? " derivative" : "")
                                          << " channels " << k.channels << " bits " << k.bits);
        const std::vector<double> x = Signal(k.shape, k.channels, k.bits, k.n, k.n);
        varnel::FilteredStats alone, spread;
        Outcome one, many;
        {
            // Each run has its own counters, so the work done alone and spread can be compared
            // afterwards.
            const varnel::ScopedFilteredStats scope(alone);
            one = Smoothed(SmoothingPath::Filtered, k.narrow, x, k.channels, k.bits, k.level, k.derivative, k.lists);
        }
        {
            const varnel::ScopedFilteredStats scope(spread);
            // The helpers are in force only within this block. The run above has none, and both
            // keep threads at 1, so the helpers are the only difference.
            const varnel::ScopedConvolutionHelpers scoped(&helpers);
            many = Smoothed(SmoothingPath::Filtered, k.narrow, x, k.channels, k.bits, k.level, k.derivative, k.lists);
        }
        ExpectSame(one, many);
        ASSERT_EQ(one.values.size(), many.values.size());
        // Stricter than ExpectSame: the smoothed doubles must agree bit for bit, approximate ones
        // included, so the result may not depend on how the work is split or which part ends
        // first.
        EXPECT_EQ(0, std::memcmp(one.values.data(), many.values.data(), one.values.size() * sizeof(double)));
        EXPECT_EQ(1u, spread.calls);
        // With one call counted and none given up, the equality above speaks for the filtered path
        // and not for a fallback that both runs might share.
        EXPECT_EQ(0u, spread.gaveUp);
        // Equal counts show that spreading recomputes as many values as one thread does; a
        // difference here would reveal extra or missing work even where the results agree.
        EXPECT_EQ(alone.forGain, spread.forGain);
        EXPECT_EQ(alone.forDecisions, spread.forDecisions);
        EXPECT_EQ(alone.narrowed, spread.narrowed);
        std::printf("[ spread ] n %u: %llu recomputed for the gain, %llu for the decisions\n", k.n,
                    static_cast<unsigned long long>(spread.forGain),
                    static_cast<unsigned long long>(spread.forDecisions));
    }
}

TEST(GaussFiltered, SmoothingPathNames) {
    EXPECT_EQ(varnel::ParseSmoothingPath("auto"), SmoothingPath::Auto);
    EXPECT_EQ(varnel::ParseSmoothingPath("direct"), SmoothingPath::Direct);
    EXPECT_EQ(varnel::ParseSmoothingPath("filtered"), SmoothingPath::Filtered);
    // The match is exact: case matters, a trailing space isn't trimmed, and both empty text and a
    // null pointer give no path. The list's type is spelled out because nullptr and string
    // literals share no type to deduce.
    for (const char* other : std::initializer_list<const char*>{"", "Direct", "fft", "filtered ", nullptr})
        EXPECT_FALSE(varnel::ParseSmoothingPath(other)) << (other ? other : "(none)");
}

}  // namespace

// Probes of one stretch at many levels share a memo across threads: each gets the
// results it gets without one, the bound read from the memo's tables still holds, and
// values other than the memo's stretch (in its scope) compute as without it.
TEST(GaussFiltered, StretchMemoKeepsTheResults) {
    struct MemoCase {
        std::uint32_t n;
        Shape shape;
    };
    for (const MemoCase& k : {MemoCase{4093, Shape::Tones}, MemoCase{8192, Shape::Noise}, MemoCase{24000, Shape::Noise}}) {
        SCOPED_TRACE(::testing::Message() << "n " << k.n << " " << NameOf(k.shape));
        const std::vector<double> x = Signal(k.shape, 1, 16, k.n, k.n);
        // The same length and format with another seed, so only the values tell this signal from
        // the stretch the memo holds.
        const std::vector<double> other = Signal(Shape::Noise, 1, 16, k.n, k.n + 1);
        const std::vector<double> levels = {0.3, 0.5, 0.65, 0.8, 0.95, 1.0};
        struct Run {
            double level;
            bool derivative, otherValues;
        };
        std::vector<Run> runs;
        for (double level : levels)
            for (bool derivative : {false, true}) runs.push_back({level, derivative, false});
        // The thirteenth run, after six levels with and without the derivative: foreign values
        // smoothed inside the memo's scope, which must not pick up tables made for x.
        runs.push_back({0.8, false, true});
        // Sized before the threads start, so each one writes to its own elements without a lock
        // and nothing is reallocated under them.
        std::vector<Outcome> plain, memoised(runs.size());
        // The results without a memo are made before one exists, so they can't be influenced by
        // it.
        for (const Run& r : runs)
            plain.push_back(Smoothed(SmoothingPath::Filtered, false, r.otherValues ? other : x, 1, 16, r.level,
                                     r.derivative, true));
        // Declared outside the block below because the bound check at the end reads the tables
        // that the threads' runs have left in it.
        varnel::StretchMemo memo;
        {
            std::vector<std::thread> threads;
            for (std::size_t t = 0; t < 4; ++t)
                threads.emplace_back([&, t] {
                    // Each thread enters the scope for itself, while the memo behind it is shared
                    // by all four.
                    const varnel::ScopedStretchMemo scope(memo);
                    // Deals the runs out in strides of four: thread 0 takes 0, 4, 8 and 12, thread
                    // 1 takes 1, 5 and 9. Different levels thus use the memo at the same time, and
                    // the run with other values falls to thread 0.
                    for (std::size_t r = t; r < runs.size(); r += 4)
                        memoised[r] = Smoothed(SmoothingPath::Filtered, false, runs[r].otherValues ? other : x, 1, 16,
                                               runs[r].level, runs[r].derivative, true);
                });
            // All threads must be done before their results are read and before the memo is used
            // again below.
            for (std::thread& t : threads) t.join();
        }
        for (std::size_t r = 0; r < runs.size(); ++r) {
            SCOPED_TRACE(::testing::Message() << "level " << runs[r].level << (runs[r].derivative ? " derivative" : "")
                                              << (runs[r].otherValues ? " other values" : ""));
            ExpectSame(plain[r], memoised[r]);
        }

        // The bound with the memo's tables (spanning n / 2, whatever the reach) against
        // the direct sums.
        std::vector<double> removed = x;
        const WaveHeader h = HeaderFor(1, 16, k.n);
        varnel::EngineSettings settings;
        CVarnel record(settings);
        const varnel::ScopedStretchMemo scope(memo);
        // The mean is removed through the memo, so that removed holds the very values its tables
        // belong to.
        memo.removeMean(record, removed.data(), &h);
        // Makes sure the memo does supply its tables for these values; otherwise the loop below
        // would only test the bound as computed without it.
        ASSERT_NE(memo.prefixBlocks(removed.data(), k.n, varnel::TempBoundBlock(k.n, 0)), nullptr);
        std::vector<std::uint32_t> all(k.n);
        for (std::uint32_t i = 0; i < k.n; ++i) all[i] = i;
        for (double level : levels) {
            const GaussKernel kernel = GaussKernel::Wide(level, k.n);
            if (varnel::FilteredTransformLength(k.n, kernel.reach()) == 0) continue;
            std::vector<double> temp(k.n), direct(k.n);
            varnel::TempBounds bounds;
            varnel::FftTemps(removed.data(), 1, k.n, kernel, temp.data(), bounds);
            varnel::DirectSumsAt(removed.data(), k.n, kernel, all.data(), k.n, direct.data(), nullptr);
            // Checks sample by sample against the bound that covers position i of channel 0, so a
            // failure names the exact place.
            for (std::size_t i = 0; i < k.n; ++i)
                ASSERT_LE(std::fabs(temp[i] - direct[i]), bounds.at(0, i)) << "level " << level << " i " << i;
        }
    }
}
