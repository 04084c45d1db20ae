// varnel-cli info and save, run in-process.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "core/WavFixtures.h"

using namespace fixtures;
using clifx::Outcome;
using clifx::RunCli;

// Runs the info and save commands inside the test process on wave files that the fixtures build in
// memory and write to a scratch path. The tests compare the exit status, the text on stdout or
// stderr and, for save, the bytes of the output file. A file that cannot be read ends with the
// failed status, while a missing argument ends with the usage status.
TEST(InfoCommand, PrintsTheStatusLineOfTheDocument) {
    struct Case {
        const char* name;
        Bytes file;
        const char* line;
    } cases[] = {
        {"mono", CanonicalPcm({1, 1, 11025, 16}, Samples16({0, 5, 0, -5})),
         "Samples:4 Chan:1 Bits:16 Freq:11025 Maximums:2\n"},
        {"stereo", CanonicalPcm({1, 2, 11025, 16}, Samples16({0, 0, 5, 5, 0, 0, -5, 5})),
         "Samples:4 Chan:2 Bits:16 Freq:11025 Max1:2 Max2:4\n"},
        {"empty file", {}, "Samples:0 Chan:1 Bits:16 Freq:0 Maximums:0\n"},
        {"full tree", StereoFullTree(), "Samples:0 Chan:2 Bits:16 Freq:22050 Max1:4 Max2:2\n"},
    };
    // The stereo case holds eight interleaved values, four per channel: 0, 5, 0, -5 and 0, 5, 0,
    // 5. Its first channel repeats the mono case and so gets the same count of 2. A file of zero
    // bytes is no error and prints zeros.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TestScratchPath("doc.wav");
        WriteBytes(path, c.file);
        Outcome run = RunCli({"info", path});
        EXPECT_EQ(run.status, varnel::cli::kExitOk) << run.err;
        EXPECT_EQ(run.out, c.line);
        std::remove(path.c_str());
    }
}

TEST(InfoCommand, ReportsFaultsOnStderrWithStatusOne) {
    const std::string path = TestScratchPath("bad.wav");
    const Bytes header = CanonicalPcm({1, 1, 8000, 16}, {});
    struct Case {
        Bytes file;
        const char* text;
    } cases[] = {
        {Bytes(30, 'x'), "Not a RIFF format in Wav File!\n"},
        {Bytes(header.begin(), header.begin() + 20), "Unexpected file format.\n"},
    };
    // Thirty x bytes lack the RIFF mark. The cut at 20 bytes keeps the 12-byte RIFF header and the
    // 8-byte head of the format chunk, but none of its fields.
    for (const Case& c : cases) {
        WriteBytes(path, c.file);
        Outcome run = RunCli({"info", path});
        EXPECT_EQ(run.status, varnel::cli::kExitFailed);
        EXPECT_EQ(run.err, c.text);
        EXPECT_TRUE(run.out.empty());
    }
    std::remove(path.c_str());
    // The path was just removed, so the same name now tests a file that does not exist.
    Outcome missing = RunCli({"info", path});
    EXPECT_EQ(missing.status, varnel::cli::kExitFailed);
    EXPECT_EQ(missing.err, "Failed to open document.\n" + path + ": No such file or directory\n");
    EXPECT_EQ(RunCli({"info"}).status, varnel::cli::kExitUsage);
}

TEST(SaveCommand, WritesTheCanonicalFormAndKeepsTheOutputWhenTheInputFails) {
    const Bytes samples = Samples16({1, -2, 3});
    // JUNK ahead of the format and a LIST of odd length before the data must both be skipped and
    // left out of the output.
    const Bytes wide = Riff({Chunk("JUNK", {9, 9}), Chunk("fmt ", FormatFields({1, 1, 8000, 16})),
                             Chunk("LIST", Bytes(7, 1)), Chunk("data", samples)});
    const std::string in = TestScratchPath("in.wav"), out = TestScratchPath("out.wav");
    WriteBytes(in, wide);
    Outcome run = RunCli({"save", in, "-o", out});
    EXPECT_EQ(run.status, varnel::cli::kExitOk) << run.err;
    EXPECT_EQ(ReadBytes(out), CanonicalPcm({1, 1, 8000, 16}, samples));

    Bytes tree = StereoMaximaTree();
    WriteBytes(in, tree);
    EXPECT_EQ(RunCli({"save", in, "-o", out}).status, varnel::cli::kExitOk);
    // Save writes its own RIFF size at offset 4, so the expected bytes take the value at 84 plus
    // 80 before the comparison.
    Set32(tree, 4, Get32(tree, 84) + 80);
    EXPECT_EQ(ReadBytes(out), tree);

    // A damaged input writes nothing: the previous output stays.
    WriteBytes(in, Bytes(tree.begin(), tree.end() - 3));
    Outcome failed = RunCli({"save", in, "-o", out});
    EXPECT_EQ(failed.status, varnel::cli::kExitFailed);
    EXPECT_EQ(failed.err, "TDATA read not complete, end of Wav File!\n");
    EXPECT_EQ(ReadBytes(out), tree);
    // The input is still the damaged one, yet the missing -o decides the status.
    EXPECT_EQ(RunCli({"save", in}).status, varnel::cli::kExitUsage);
    std::remove(in.c_str());
    std::remove(out.c_str());
}
