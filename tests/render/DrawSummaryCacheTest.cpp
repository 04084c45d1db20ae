// The summary kept for a document: built at once for short signals, in the
// background for long ones (drawing the same envelope once it is there), and built
// again for a new generation of the samples.
#include <gtest/gtest.h>

#include <future>

#include "DrawFixtures.h"
#include "render/DrawSpan.h"
#include "render/DrawSummaryCache.h"

using namespace drawtest;

namespace {

std::vector<std::int16_t> Ramp(std::size_t n) {
    std::vector<std::int16_t> samples(n);
    for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<std::int16_t>((i * 7919) % 65536 - 32768);
    return samples;
}

}  // namespace

TEST(SummaryCache, ShortSignalsAreSummarisedAtOnceAndAgainForANewGeneration) {
    CVarnel record;
    FillPcm16(record, 1, Ramp(10'000));
    varnel::SummaryCache cache;
    const varnel::SampleSummary* first = cache.summary(record, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(cache.building());
    EXPECT_EQ(cache.summary(record, 1), first);
    EXPECT_EQ(first->samples(), varnel::PcmSamplesOf(record));

    CVarnel tree;
    FillLevels(tree, varnel::TREE_MAXIMA, 10, {{Rec{1, 2}}});
    EXPECT_EQ(cache.summary(tree, 2), nullptr);
    EXPECT_NE(cache.summary(record, 3), nullptr);
}

TEST(SummaryCache, LongSignalsAreSummarisedInTheBackground) {
    CVarnel record;
    const std::size_t frames = varnel::SummaryCache::kBackgroundSamples / 2 + 1000;
    FillPcm16(record, 2, Ramp(2 * frames));
    varnel::SummaryCache cache;
    std::promise<void> done;
    EXPECT_EQ(cache.summary(record, 7, [&] { done.set_value(); }), nullptr);
    EXPECT_TRUE(cache.building());
    done.get_future().wait();
    const varnel::SampleSummary* summary = cache.summary(record, 7);
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(cache.building());

    const varnel::Span whole{0, frames};
    varnel::RasterSurface fromSummary(640, 200), fromSamples(640, 200);
    varnel::DrawSpan(record, fromSummary, 0, 0, 640, 200, whole, true, summary);
    varnel::DrawSpan(record, fromSamples, 0, 0, 640, 200, whole, true);
    EXPECT_EQ(fromSummary.rgb(), fromSamples.rgb());

    // A change of the samples stops a build that runs and forgets the summary.
    EXPECT_EQ(cache.summary(record, 8), nullptr);
    cache.samplesChanging();
    EXPECT_FALSE(cache.building());
}
