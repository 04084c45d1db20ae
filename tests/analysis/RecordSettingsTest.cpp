// Each record carries its engine settings: an analysis runs on the threads of the
// record it runs on, and a conversion dithers with that record's seed, whatever the
// other records of the process and the start-up settings ask for.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TreeFixtures.h"
#include "analysis/CompleteFullTree.h"
#include "analysis/StretchCheck.h"
#include "platform/EngineSettings.h"

using namespace varnel;
using namespace treefx;

namespace {

// A record that notes the threads its smoothings run on.
class WatchedRecord : public CVarnel {
public:
    explicit WatchedRecord(unsigned threads) : CVarnel(EngineSettings{threads, 1}) {}

    void SmoothGaussNarrow(double* values, const WaveHeader* header, double level, std::uint32_t n,
                           std::uint32_t* count1, std::uint32_t* count2, ExtremumRec* records1, ExtremumRec* records2,
                           std::int16_t derivative, int progress, int countFlag) override {
        note();
        CVarnel::SmoothGaussNarrow(values, header, level, n, count1, count2, records1, records2, derivative, progress,
                                   countFlag);
    }
    void SmoothGauss(double* values, const WaveHeader* header, double level, std::uint32_t n, std::uint32_t* count1,
                     std::uint32_t* count2, ExtremumRec* records1, ExtremumRec* records2, std::int16_t derivative,
                     int progress, int countFlag) override {
        note();
        CVarnel::SmoothGauss(values, header, level, n, count1, count2, records1, records2, derivative, progress,
                             countFlag);
    }

    // True when some smoothing ran on another thread than the caller's.
    bool ranElsewhere() {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const std::thread::id id : threads_)
            if (id != std::this_thread::get_id()) return true;
        return false;
    }
    void forget() {
        const std::lock_guard<std::mutex> lock(mutex_);
        threads_.clear();
    }

private:
    void note() {
        const std::lock_guard<std::mutex> lock(mutex_);
        threads_.insert(std::this_thread::get_id());
    }

    std::mutex mutex_;
    std::set<std::thread::id> threads_;
};

TEST(RecordSettings, TwoRecordsOnDifferentThreadCountsGiveTheSameBytes) {
    Collect collect;
    WatchedRecord one(1), four(4);
    LoadDemo(one);
    LoadDemo(four);
    struct Case {
        const char* name;
        std::function<void(CVarnel&)> run;
    };
    const std::vector<Case> cases = {
        {"maxima tree", [](CVarnel& r) { r.MaximaTree(3000, 2048, 1, 48, false, false, 0); }},
        {"tree histogram", [](CVarnel& r) { r.TreeHistogram(100, 1024, 7, 96, false, false); }},
        {"full tree", [](CVarnel& r) { r.FullTree(16500, 256, 1, 192, false, false, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        one.forget();
        four.forget();
        // Alternately, so that neither record's run can lean on what the other left.
        c.run(four);
        const std::vector<std::uint8_t> many = Bytes(four.pvdData);
        c.run(one);
        const std::vector<std::uint8_t> single = Bytes(one.pvdData);
        ASSERT_GT(single.size(), kHeaderSize);
        EXPECT_EQ(single, many);
        EXPECT_FALSE(one.ranElsewhere()) << "the one-thread record ran on workers";
        EXPECT_TRUE(four.ranElsewhere()) << "the four-thread record ran on the caller alone";
    }
}

TEST(RecordSettings, TheRecordsSeedFixesItsDither) {
    const std::vector<std::int16_t> samples = Sines(512, {40}, {9000});
    auto convert = [&](std::optional<std::uint32_t> seed) {
        CVarnel record;
        record.settings.ditherSeed = seed;
        Load16(record, samples);
        HeapBlock doubles = HeapBlock::allocate(DoubleBufferBytes(samples.size()), "test");
        record.DoubleFromPcm(doubles.data(), record.pBuffer.data(), 0, record.wavHeader.dataSize, 1, 16, 1, 0);
        return Bytes(doubles);
    };
    const std::vector<std::uint8_t> five = convert(5u);
    EXPECT_NE(convert(6u), five);
    EXPECT_EQ(convert(5u), five) << "a conversion of another record in between changes nothing";
}

}  // namespace

namespace {

// With the dither off, the conversion gives the samples' exact double form and flat
// runs stay plateaus: a constant stretch has no extremum (the complete full tree
// refuses it) where the dither alone makes a tree of it; a stretch of flat steps has
// one flat extremum per step. The dither stays on by default.
TEST(RecordSettings, DitherOffKeepsFlatRunsPlateaus) {
    EXPECT_TRUE(EngineSettings{}.dither);
    Collect collect;
    for (const bool dither : {true, false}) {
        SCOPED_TRACE(dither ? "dither on" : "dither off");
        CVarnel record(EngineSettings{1, 1, dither});
        std::vector<std::int16_t> steps(1024);
        for (std::size_t i = 0; i < steps.size(); ++i) steps[i] = static_cast<std::int16_t>((i / 64) % 2 ? 3000 : -3000);
        Load16(record, steps);
        HeapBlock doubles = HeapBlock::allocate(DoubleBufferBytes(1024), "test");
        record.DoubleFromPcm(doubles.data(), record.pBuffer.data(), 0, 2048, 1, 16, 1, 0);
        const double* v = Values(doubles);
        EXPECT_EQ(v[0] == -3000 * 65536.0 && v[1] == v[0], !dither);
        std::uint32_t n1 = 0, n2 = 0;
        record.CountMax(v, HeaderOf(doubles.data()), &n1, &n2, nullptr, nullptr, 0);
        if (dither) {
            EXPECT_GT(n1, 16u);
        } else {
            EXPECT_EQ(n1, 16u);  // one flat maximum and one flat minimum per period
        }

        CVarnel flat(EngineSettings{1, 1, dither});
        Load16(flat, std::vector<std::int16_t>(1024, 300));
        collect.clear();
        CompleteFullTree(flat, 0, 1024, 1, false);
        EXPECT_EQ(flat.pvdData.empty(), !dither);
        if (!dither) {
            EXPECT_EQ(collect.shown(), std::vector<std::string>{kTooFewExtrema});
        }
    }
}

}  // namespace
