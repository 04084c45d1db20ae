// What varnel-cli says about inputs it cannot use and outputs it cannot write: the
// specified first line and then "PATH: cause"; a file that import reads named as
// such; an empty INPUT refused; standard input for import and standard output for
// the exports; a lost stdout making the command fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/RunCli.h"
#include "io/ImportFileFixtures.h"
#include "support/ScratchFiles.h"

using clifx::Outcome;
using clifx::RunCli;
using clifx::RunShell;

namespace {

// RunCli works in-process; pipes and redirections need the built program, started through
// RunShell.
const std::string kCli = VARNEL_CLI;
const std::string kDemo = std::string(VARNEL_EXAMPLES) + "/demo.wav";

// Each case is a file that exists in the wrong form or not at all. The FLAC and EDF files are
// valid, so their refusal has to point to import by name instead of calling them damaged.
TEST(InputsAndOutputs, InputsThatCannotBeOpenedSayWhy) {
    const std::string missing = testfx::TestScratchPath("missing.wav");
    const std::string folder = testfx::TestScratchPath("folder");
    std::filesystem::create_directories(folder);
    const std::string flac = testfx::TestScratchPath("tone.flac");
    std::vector<int> tone;
    // The values -20 to 19 sit in the top byte of the 32-bit samples, so storing them as 16-bit
    // FLAC loses nothing.
    for (int i = 0; i < 800; ++i) tone.push_back((i % 40 - 20) << 24);
    iofx::WriteSound(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, tone);
    const std::string edf = testfx::TestScratchPath("one.edf");
    std::vector<int> samples;
    for (int i = 0; i < 400; ++i) samples.push_back(i * 10 - 2000);
    iofx::WriteEdf(edf, EDFLIB_FILETYPE_EDFPLUS, {{"Cz", 200, -32768, 32767, -3200, 3200, "uV", samples}});
    const std::string empty = testfx::TestScratchPath("empty.wav");
    testfx::WriteBytes(empty, {});
    const std::string out = testfx::TestScratchPath("out.wav");

    struct Case {
        std::vector<std::string> args;
        std::string err;  // the whole of stderr, or its end
        // Cases that leave this out compare all of stderr; load-eeg sets it to false because its
        // other output comes first.
        bool whole = true;
    };
    const Case cases[] = {
        {{"info", missing}, "Failed to open document.\n" + missing + ": No such file or directory\n"},
        {{"normalize", folder, "-o", out}, "Failed to open document.\n" + folder + ": Is a directory\n"},
        {{"add-channel", "--to", missing, kDemo, "-o", out},
         "Failed to open document.\n" + missing + ": No such file or directory\n"},
        {{"fft", flac, "-o", out}, "Not a RIFF format in Wav File!\nuse varnel-cli import " + flac + "\n"},
        // Load EEG shows the header it read before its refusal.
        {{"load-eeg", edf, "-o", out}, "\nuse varnel-cli import " + edf + "\n", false},
        {{"save", empty, "-o", out}, empty + ": the file is empty\n"},
        {{"render", empty, "-o", out + ".png"}, empty + ": the file is empty\n"},
        {{"import", empty, "-o", out}, empty + ": the file is empty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        // A file left from before would look like one written by this case.
        std::filesystem::remove(out);
        const Outcome run = RunCli(c.args);
        EXPECT_EQ(run.status, 1);
        if (c.whole)
            EXPECT_EQ(run.err, c.err);
        else
            EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), c.err.size())), c.err) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    if (::geteuid() != 0) {  // root reads whatever the bits say
        const std::string locked = testfx::TestScratchPath("locked.wav");
        // Without overwrite_existing the copy throws when the file is already there.
        std::filesystem::copy_file(kDemo, locked, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        EXPECT_EQ(RunCli({"info", locked}).err, "Failed to open document.\n" + locked + ": Permission denied\n");
    }
    // info shows an empty file as the empty document it opens as.
    const Outcome info = RunCli({"info", empty});
    // Only info takes the empty file; save, render and import refused the same one above.
    EXPECT_EQ(info.status, 0) << info.err;
}

TEST(InputsAndOutputs, ImportReadsStandardInputAndExportsWriteStandardOutput) {
    const std::string flac = testfx::TestScratchPath("stdin.flac");
    std::vector<int> tone;
    for (int i = 0; i < 800; ++i) tone.push_back((i % 50 - 25) << 24);
    iofx::WriteSound(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, tone);
    const std::string byName = testfx::TestScratchPath("by-name.wav");
    ASSERT_EQ(RunCli({"import", flac, "-o", byName}).status, 0);
    // stderr is discarded so that the captured text is the WAV file alone. The status of a
    // pipeline is that of its last command, here varnel-cli and not cat.
    const Outcome piped = RunShell("cat '" + flac + "' | '" + kCli + "' import - -o - 2>/dev/null");
    EXPECT_EQ(piped.status, 0);
    const auto expected = testfx::ReadBytes(byName);
    // The string is built from a range, so the zero bytes of the WAV data count like any others.
    EXPECT_EQ(piped.out, std::string(expected.begin(), expected.end()));
    // Here stderr is merged in, because the message is what is checked; "standard input" takes the
    // place of the path.
    EXPECT_EQ(RunShell("'" + kCli + "' import - -o - </dev/null 2>&1").out, "standard input: the file is empty\n");

    // The extension cannot say the format of standard output: --format does.
    const std::string csv = testfx::TestScratchPath("demo.csv");
    ASSERT_EQ(RunCli({"export", kDemo, "-o", csv}).status, 0);
    const Outcome exported = RunShell("'" + kCli + "' export --format csv '" + kDemo + "' -o -");
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out, testfx::ReadText(csv));
    const std::string fft = testfx::TestScratchPath("fft.wav"), npy = testfx::TestScratchPath("fft.npy");
    ASSERT_EQ(RunCli({"fft", kDemo, "-o", fft, "--export", npy}).status, 0);
    // The document goes to /dev/null, which leaves standard output to the numbers alone. This line
    // also covers the --format=npy spelling with an equals sign.
    const Outcome numbers = RunShell("'" + kCli + "' fft '" + kDemo + "' -o /dev/null --export - --format=npy");
    EXPECT_EQ(numbers.status, 0);
    EXPECT_EQ(numbers.out, testfx::ReadText(npy));
    // Three usage errors: standard output without a format, an unknown format, and the document
    // and the numbers both sent to standard output. The first list spells out its type because the
    // loop deduces the element type from it; the bare braces after it have none.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", kDemo, "-o", "-"}, {"export", "--format", "xml", kDemo, "-o", "-"},
          {"fft", kDemo, "-o", "-", "--export", "-", "--format", "csv"}})
        EXPECT_EQ(RunCli(args).status, 2) << args[1] << " " << args[2];
}

TEST(InputsAndOutputs, AStandardOutputThatFailsFailsTheCommand) {
    for (const std::string& args : std::vector<std::string>{"info '" + kDemo + "'", "info --json '" + kDemo + "'", "--help",
                                   "import --list '" + kDemo + "'", "export --format json '" + kDemo + "' -o -"}) {
        // The order of the redirections matters: stderr first takes over the captured output, and
        // only then does stdout go to /dev/full. The other way round, the message would be lost
        // there too.
        const Outcome full = RunShell("'" + kCli + "' " + args + " 2>&1 >/dev/full");
        // Writes to /dev/full fail as on a full disk. Short output may wait in a buffer, so the
        // error can appear as late as the final flush and must still turn into status 1.
        EXPECT_EQ(full.status, 1) << args;
        EXPECT_NE(full.out.find(": No space left on device"), std::string::npos) << full.out;
    }
}

}  // namespace
