// The threaded analyses give the bytes and messages of their one-thread run on every
// run and every thread count. Each analysis is repeated with more threads than the
// machine has cores as well as fewer, so that the workers are preempted at varying
// points: probes then finish out of order, slots are reused at different moments and
// idle workers help with different blocks of the long convolutions. A result that
// depended on any of that would differ in some round.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TreeFixtures.h"
#include "analysis/CompleteFullTree.h"
#include "platform/Failure.h"

using namespace varnel;
using namespace treefx;

namespace {

// Two strong cycles and a ripple: the widest smoothing leaves four extrema, so the
// complete walk runs (with refinements) where the full tree's walk stops.
std::vector<std::int16_t> TwoCycles() {
    std::vector<std::int16_t> samples(4096);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = 2 * M_PI * static_cast<double>(i) / 4096;
        samples[i] = static_cast<std::int16_t>(std::lround(3000 * std::sin(t) + 9000 * std::sin(2 * t + 1) +
                                                           3000 * std::sin(3 * t) + 500 * std::sin(97 * t)));
    }
    return samples;
}

// What one run leaves: the result's bytes, the failure's text, the messages shown.
struct Outcome {
    std::vector<std::uint8_t> bytes;
    std::string failure;
    std::vector<std::string> shown;
    bool operator==(const Outcome&) const = default;
};

Outcome RunOnce(CVarnel& record, Collect& collect, const std::function<void(CVarnel&)>& analysis) {
    collect.clear();
    Outcome outcome;
    try {
        analysis(record);
    } catch (const Failure& f) {
        outcome.failure = f.what();
    }
    outcome.bytes = Bytes(record.pvdData);
    record.pvdData.release();
    outcome.shown = collect.shown();
    return outcome;
}

TEST(ThreadStress, EveryRunAndThreadCountGivesTheOneThreadBytes) {
    Collect collect;
    CVarnel demo, cycles;
    LoadDemo(demo);
    Load16(cycles, TwoCycles());
    struct Case {
        const char* name;
        CVarnel& record;
        std::function<void(CVarnel&)> analysis;
    };
    const Case cases[] = {
        {"complete full tree, 256 of every 16th sample", cycles,
         [](CVarnel& r) { CompleteFullTree(r, 0, 256, 16, true); }},
        {"complete full tree of a stretch the full tree stops on", demo,
         [](CVarnel& r) { CompleteFullTree(r, 10500, 256, 1, true); }},
        {"full tree", demo, [](CVarnel& r) { r.FullTree(16500, 256, 1, 192, false, true, 0); }},
        {"full histogram", demo, [](CVarnel& r) { r.FullHistogram(16500, 256, 1, 0, false, true, 0); }},
        // 4096 samples: the wide smoothings spread their convolution over idle workers.
        {"maxima tree", demo, [](CVarnel& r) { r.MaximaTree(2048, 4096, 1, 24, false, true, 0); }},
        {"tree histogram", demo, [](CVarnel& r) { r.TreeHistogram(100, 4096, 1, 24, false, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome one;
        {
            c.record.settings.threads = 1;
            one = RunOnce(c.record, collect, c.analysis);
        }
        ASSERT_TRUE(!one.bytes.empty() || !one.failure.empty());
        for (int round = 0; round < 3; ++round)
            for (unsigned count : {2u, 3u, 5u, 16u}) {
                c.record.settings.threads = count;
                EXPECT_TRUE(RunOnce(c.record, collect, c.analysis) == one) << count << " threads, round " << round;
            }
    }
}

}  // namespace
