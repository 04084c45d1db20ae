// varnel-cli maxima-tree, maxima-skeleton, tree-histogram, full-histogram, full-tree
// and extract-level, run in-process on the demo signal and on small files.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/IntervalRule.h"
#include "analysis/TreeFixtures.h"
#include "cli/RunCli.h"
#include "core/DocumentFile.h"
#include "support/ScratchFiles.h"

using namespace varnel;

namespace {

using clifx::Outcome;

// The analyses draw dither: a fixed seed gives the same file every run.
Outcome RunCli(std::vector<std::string> args) {
    // Appended last, after any operands. Calls that already pass --seed 1 carry it twice with the
    // same value. The vector is taken by value, so the caller's list does not change.
    args.insert(args.end(), {"--seed", "1"});
    // The qualifier matters: without it this function would call itself.
    return clifx::RunCli(args);
}

// The prefix keeps these files apart from those of other tests. The same name gives the same path,
// and several tests rely on that to read a file written earlier.
std::string Scratch(const std::string& name) { return testfx::ScratchPath("trees-cli-" + name); }
const std::string kDemo = std::string(VARNEL_EXAMPLES) + "/demo.wav";

using testfx::ReadBytes;

// Tells whether the file can be opened for reading.
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

TEST(TreeCommands, EveryAnalysisRunsWithItsDefaultsOnTheDemo) {
    struct Case {
        const char* command;
        int status;
        std::uint16_t format;  // of the reopened output
    };
    // The default stretch of the demo (4096 samples, Interval 6) completes its full tree
    // with the dither seed fixed at 1.
    const Case cases[] = {{"maxima-tree", 0, WAVE_FORMAT_VARNEL},
                          {"maxima-skeleton", 0, WAVE_FORMAT_VARNEL},
                          {"tree-histogram", 0, WAVE_FORMAT_PCM},
                          {"full-histogram", 0, WAVE_FORMAT_PCM},
                          {"full-tree", 0, WAVE_FORMAT_VARNEL}};
    for (const Case& c : cases) {
        const std::string output = Scratch(std::string(c.command) + ".wav");
        // A file left by an earlier run must not stand in for this one's output.
        std::remove(output.c_str());
        Outcome run = RunCli({c.command, kDemo, "-o", output, "--quiet", "--seed", "1"});
        ASSERT_EQ(run.status, c.status) << c.command << ": " << run.err;
        if (c.status != 0) {
            EXPECT_EQ(run.err, "Bad Smoothing, not 2 extrema, or bad structure\n");
            EXPECT_FALSE(Exists(output));
            continue;
        }
        CVarnel reopened;
        ReadDocument(reopened, output);
        EXPECT_EQ(reopened.wavHeader.formatTag, c.format) << c.command;
        if (c.format == WAVE_FORMAT_VARNEL && reopened.treeHead.kind != TREE_FULL) {
            // 192 is the default number of levels, and the extent is the 4096 samples of the
            // default stretch.
            EXPECT_EQ(reopened.treeHead.levels, 192u);
            EXPECT_EQ(reopened.treeHead.extent, 4096u);
        }
        if (c.format == WAVE_FORMAT_VARNEL && reopened.treeHead.kind == TREE_FULL) {
            // A full tree records twice the analysed length as its extent: 8192 for 4096 samples.
            EXPECT_EQ(reopened.treeHead.extent, 2u * 4096u);
            // The value of a tree that completed; CompleteFullTree below expects more than 2 when
            // several roots remain.
            EXPECT_EQ(reopened.treeHead.top1, 2u);
        }
    }
    // The defaults are the dialog's: 4096 samples from 0, Interval F >> 12, 192 levels.
    const std::string explicitOut = Scratch("explicit.wav");
    // Interval 6 is the demo's length shifted down: 26768 >> 12 = 6, since 6 x 4096 = 24576 and 7
    // x 4096 = 28672 is already too much.
    Outcome run = RunCli({"maxima-tree", "--first", "0", "--length", "4096", "--interval", "6", "--levels", "192",
                          kDemo, "-o", explicitOut, "--quiet", "--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Compares with the file the loop above left under the command's name, so that case must run
    // first, and with the same seed, because the dither goes into the result.
    EXPECT_EQ(ReadBytes(explicitOut), ReadBytes(Scratch("maxima-tree.wav")));
}

TEST(TreeCommands, TreeResultsReopenInLaterCommands) {
    const std::string full = Scratch("full.wav");
    // This stretch completes its full tree at seed 1, which CompleteFullTree also relies on;
    // another start may stop with status 1.
    Outcome run = RunCli({"full-tree", "--first", "4000", "--length", "256", "--interval", "1", "--seed", "1", kDemo,
                          "-o", full});
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with position 0 tests only the start of the text, so the size that follows is not
    // fixed here.
    EXPECT_EQ(run.out.rfind("Ready. Huge size: ", 0), 0u) << run.out;
    EXPECT_EQ(RunCli({"info", full}).status, 0);
    // A full tree has no levels; and a tree document has no signal for an analysis.
    Outcome extract = RunCli({"extract-level", "--level", "0", full, "-o", Scratch("none.wav")});
    EXPECT_EQ(extract.status, 1);
    EXPECT_EQ(extract.err, "A full tree has no levels to extract.\n");
    Outcome again = RunCli({"maxima-tree", full, "-o", Scratch("none.wav")});
    EXPECT_EQ(again.status, 1);
    // For an analysis the tree document is refused with the sample range message, not with a
    // message about the kind of document.
    EXPECT_EQ(again.err, std::string(kLastSampleExceeds) + "\n");

    const std::string tree = Scratch("levels.wav");
    // Unlike the full tree above, this one has levels, 24 of them, and supplies the extractions
    // below.
    run = RunCli({"maxima-skeleton", "--first", "2000", "--length", "1024", "--interval", "3", "--levels", "24",
                  kDemo, "-o", tree});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Huge size: ", 0), 0u);
    const std::string smooth = Scratch("smooth.wav"), linear = Scratch("linear.wav");
    ASSERT_EQ(RunCli({"extract-level", "--level", "5", tree, "-o", smooth}).status, 0);
    ASSERT_EQ(RunCli({"extract-level", "--level", "5", "--linear", tree, "-o", linear}).status, 0);
    CVarnel level;
    ReadDocument(level, smooth);
    EXPECT_EQ(level.wavHeader.formatTag, WAVE_FORMAT_PCM);
    // One 16-bit sample for each of the 1024 positions of the tree's extent.
    EXPECT_EQ(level.wavHeader.dataSize, 2u * 1024);
    // Both runs take the same level, so the difference comes from --linear alone.
    EXPECT_NE(ReadBytes(smooth), ReadBytes(linear));
    // Levels count from 0, so 24 is the first one past the end.
    Outcome beyond = RunCli({"extract-level", "--level", "24", tree, "-o", Scratch("none.wav")});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.err, "Level 24 is outside the levels 0 to 23 of this tree.\n");
    // The same small tree with a head claiming an extent of 2^31 samples: a signal
    // no WAV file holds, refused before it is made, and nothing written.
    std::vector<std::uint8_t> claimed = ReadBytes(tree);
    // At 2 bytes a sample this is 2^32 bytes, one more than a 32-bit WAV size field can express.
    const std::uint32_t extent = 0x80000000u;
    // The tree head follows the wave header directly, hence the sum of the two offsets. memcpy
    // writes the field without needing the byte buffer to be aligned for it.
    std::memcpy(claimed.data() + kHeaderSize + offsetof(TreeHead, extent), &extent, sizeof extent);
    const std::string huge = Scratch("huge-extent.wav"), none = Scratch("none.wav");
    testfx::WriteBytes(huge, claimed);
    // Several refusals above named the same path, so it is cleared before the check that nothing
    // was written.
    std::remove(none.c_str());
    Outcome refused = RunCli({"extract-level", "--level", "5", huge, "-o", none});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "The result would be larger than the 4 GiB a WAV file can hold.\n");
    EXPECT_FALSE(std::ifstream(none).good());
}

TEST(TreeCommands, RefusalsAndUsage) {
    struct Case {
        std::vector<std::string> args;
        // 1 when the values parse but do not suit the analysis or the signal, 2 when the command
        // line itself is refused. So --levels 0 gives 1, while --levels 40000, above the limit of
        // 32767, gives 2.
        int status;
        // The sample indices run from 0 to 26767. Starting at 22673, the 4096th sample would be
        // 22673 + 4095 = 26768, one too far; with interval 7 the default 4096 samples would reach
        // 4095 x 7 = 28665.
        std::string err;  // start of stderr
    };
    // The demo has 26768 samples: its full length is 26768.
    const std::vector<Case> cases = {
        {{"maxima-tree", "--first", "22673", "--length", "4096", "--interval", "1"}, 1, kLastSampleExceeds},
        {{"tree-histogram", "--interval", "7"}, 1, kLastSampleExceeds},
        {{"full-histogram", "--first", "26767", "--length", "2", "--interval", "1"}, 1, kLastSampleExceeds},
        {{"full-tree", "--length", "0"}, 1, "The Length must be at least 1 sample."},
        {{"maxima-tree", "--levels", "0"}, 1, "The number of Levels must be from 1 to 32767."},
        {{"maxima-tree", "--levels", "40000"}, 2, "varnel-cli maxima-tree: --levels 40000: Please enter an integer."},
        {{"full-tree", "--first", "-1"}, 2, "varnel-cli full-tree: --first -1: Please enter a positive integer."},
        {{"extract-level"}, 2, "varnel-cli extract-level: --level L is required"},
    };
    for (const Case& c : cases) {
        const std::string output = Scratch("refused.wav");
        // The output path is shared by all cases, so it is cleared to make the last check in the
        // loop speak for this case alone.
        std::remove(output.c_str());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {kDemo, "-o", output});
        Outcome run = RunCli(args);
        EXPECT_EQ(run.status, c.status) << args[0] << " " << run.err;
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << args[0] << ": " << run.err;
        EXPECT_FALSE(Exists(output)) << args[0];
    }
    // The last sample may be the signal's last one within the full length.
    Outcome edge = RunCli({"maxima-tree", "--first", "26767", "--length", "2", "--interval", "0", "--levels", "2",
                           kDemo, "-o", Scratch("edge.wav")});
    // With interval 0 both samples are number 26767, the signal's last, so the stretch still fits.
    EXPECT_EQ(edge.status, 0) << edge.err;
}

}  // namespace

namespace {

// full-tree --complete: the same file as full-tree where that one completes; a tree
// of several roots where it stops, which reopens, draws and shows its status line.
TEST(TreeCommands, CompleteFullTree) {
    struct Case {
        const char* first;
        // Whether plain full-tree succeeds from this start with the seed fixed at 1. It depends on
        // the demo's samples and on the dither, so a change to either can turn it.
        bool fullTreeCompletes;
    };
    for (const Case& c : {Case{"4000", true}, Case{"2000", false}}) {
        SCOPED_TRACE(c.first);
        const std::string full = Scratch("full-tree.wav"), complete = Scratch("complete.wav");
        // Both cases write the same path, and the second expects plain full-tree to fail.
        std::remove(full.c_str());
        const Outcome literal =
            RunCli({"full-tree", "--first", c.first, "--length", "256", "--interval", "1", kDemo, "-o", full});
        // A stretch that does not complete is an ordinary failure with status 1 here, and the run
        // with --complete must succeed all the same.
        EXPECT_EQ(literal.status, c.fullTreeCompletes ? 0 : 1) << literal.err;
        const Outcome run = RunCli(
            {"full-tree", "--complete", "--first", c.first, "--length", "256", "--interval", "1", kDemo, "-o", complete});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind("Ready. Huge size: ", 0), 0u) << run.out;
        CVarnel reopened;
        ReadDocument(reopened, complete);
        EXPECT_EQ(reopened.treeHead.kind, TREE_FULL);
        // Twice the 256 samples, whether or not the tree has a single root.
        EXPECT_EQ(reopened.treeHead.extent, 512u);
        if (c.fullTreeCompletes) {
            // Where nothing is left to complete, the option must not change a byte; the shared
            // seed makes that comparison possible.
            EXPECT_EQ(ReadBytes(complete), ReadBytes(full));
        } else {
            // A completed tree has 2 here, so a larger value shows that several roots were kept.
            EXPECT_GT(reopened.treeHead.top1, 2u);
        }
        // The info and render runs read the file back through the command line, so a tree of
        // several roots has to work there as well as in ReadDocument.
        EXPECT_EQ(RunCli({"info", complete}).status, 0);
        const std::string picture = Scratch("complete.png");
        EXPECT_EQ(RunCli({"render", complete, "-o", picture}).status, 0);
        EXPECT_TRUE(Exists(picture));
    }
}

}  // namespace
