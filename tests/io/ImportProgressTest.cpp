// A long import shows a progress bar stepped once per run of samples; a short one
// shows none.
#include <gtest/gtest.h>

#include "io/ImportFileFixtures.h"
#include "platform/Services.h"

namespace {

// Puts a counting progress bar among the services, imports a generated WAV of each length and
// restores the former services before the counters are checked. A long import must open and end
// one bar whose range equals its steps; for a short one all four counters stay 0.
class CountingProgress final : public varnel::Progress {
public:
    void begin(int low, int high, int) override {
        ++begun;
        range = high - low;
    }
    void stepIt() override { ++steps; }
    void end() override { ++ended; }
    int begun = 0, range = 0, steps = 0, ended = 0;
};

}  // namespace

TEST(ImportProgress, OneStepPerRunForLongImportsOnly) {
    // A last, partial run counts too: fixed runs of 65536 frames, for example, would split 1200000
    // frames into 18 full runs and one of 20352, so 19.
    const struct {
        std::size_t frames;
        int runs;  // 0: no bar
    } cases[] = {{1200000, 19}, {1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        const std::string path = testfx::TestScratchPath("long.wav");
        iofx::WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, std::vector<int>(c.frames, 1 << 20));
        CountingProgress progress;
        const varnel::Services previous = varnel::installServices({nullptr, &progress, nullptr, nullptr});
        CVarnel record;
        iofx::Import(path, {}, record);
        varnel::installServices(previous);
        EXPECT_EQ(progress.begun, c.runs ? 1 : 0);
        EXPECT_EQ(progress.range, c.runs);
        EXPECT_EQ(progress.steps, c.runs);
        EXPECT_EQ(progress.ended, progress.begun);
        // Two bytes per frame: the 24-bit mono source ends up as 16-bit samples.
        EXPECT_EQ(record.wavHeader.dataSize, 2 * c.frames);
    }
}
