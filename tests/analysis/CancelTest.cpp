// A cancel request reported by the progress stops a long analysis at its next step
// through the failure path: a Failure of kind Cancelled, no result, every block
// released; the next run, not cancelled, gives the usual bytes.
#include <gtest/gtest.h>

#include <functional>

#include "TreeFixtures.h"
#include "analysis/CompleteFullTree.h"
#include "platform/Failure.h"
#include "platform/Progress.h"

using namespace varnel;
using namespace treefx;

namespace {

// Asks to cancel once `after` steps have been shown.
class CancellingProgress final : public Progress {
public:
    explicit CancellingProgress(int after) : after_(after) {}
    void begin(int, int, int) override { steps = 0; }
    void stepIt() override { ++steps; }
    void end() override {}
    bool cancelRequested() override { return after_ >= 0 && steps >= after_; }
    int steps = 0;

private:
    int after_;
};

class WithProgress {
public:
    explicit WithProgress(Progress* progress) {
        Services s = services();
        previous_ = s;
        s.progress = progress;
        installServices(s);
    }
    ~WithProgress() { installServices(previous_); }

private:
    Services previous_;
};

TEST(Cancel, StopsTheTreeAnalysesAtTheNextStepAndReleasesEverything) {
    const std::vector<std::int16_t> busy = Sines(2048, {64, 301}, {9000, 5000});
    // The full tree of one period: two extrema, and still every pass of the search.
    const std::vector<std::int16_t> period = Sines(256, {256}, {12000});
    struct Case {
        const char* name;
        const std::vector<std::int16_t>& samples;
        std::function<void(CVarnel&)> run;
    };
    const std::vector<Case> cases = {
        {"maxima tree", busy, [](CVarnel& r) { r.MaximaTree(0, 2048, 1, 40, false, true, 0); }},
        {"tree histogram", busy, [](CVarnel& r) { r.TreeHistogram(0, 2048, 1, 64, false, true); }},
        {"full tree", period, [](CVarnel& r) { r.FullTree(0, 256, 1, 0, false, true, 0); }},
        {"full histogram", busy, [](CVarnel& r) { r.FullHistogram(0, 512, 1, 0, false, true, 0); }},
        {"complete full tree", busy, [](CVarnel& r) { CompleteFullTree(r, 0, 1024, 1, true); }},
    };
    for (const Case& c : cases) {
        for (unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(threads) + " threads");
            Collect collect;
            CVarnel record;
            record.settings.threads = threads;
            Load16(record, c.samples);
            std::vector<std::uint8_t> expected;
            {
                CancellingProgress never(-1);
                WithProgress with(&never);
                c.run(record);
                expected = Bytes(record.pvdData);
                record.pvdData.release();
            }
            ASSERT_FALSE(expected.empty());
            c.run(record);  // the job slots are kept for the next run: held bytes compare alike
            record.pvdData.release();
            const std::uint64_t held = HeapBlock::bytesHeld();
            CancellingProgress cancel(3);
            {
                WithProgress with(&cancel);
                try {
                    c.run(record);
                    ADD_FAILURE() << "not cancelled";
                } catch (const Failure& f) {
                    EXPECT_EQ(f.kind(), Failure::Kind::Cancelled);
                    EXPECT_STREQ(f.what(), kCancelled);
                }
            }
            EXPECT_EQ(cancel.steps, 3);
            EXPECT_TRUE(record.pvdData.empty());
            EXPECT_EQ(HeapBlock::bytesHeld(), held);
            c.run(record);
            EXPECT_EQ(Bytes(record.pvdData), expected);
            record.pvdData.release();
        }
    }
}

}  // namespace
