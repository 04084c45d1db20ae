// The plugins of the Vamp library, run through the host SDK as Sonic Visualiser runs
// them (frames passed as they are, no padding), against varnel-cli's results for the
// same file: the maxima tree's records and the complete full tree's nodes against
// their NPY exports, the smoothed signal against the saved document's samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <vamp-hostsdk/PluginLoader.h>

#include "core/WavFixtures.h"
#include "support/ExportReaders.h"
#include "support/ScratchFiles.h"

namespace {

using Vamp::Plugin;
using Vamp::RealTime;
using Vamp::HostExt::PluginLoader;

// A whole number held as a float, the type the plugin loader takes for its rate, so the casts to
// integer types elsewhere lose nothing.
constexpr float kRate = 11025;

// A signal of `frames` frames: two tones and a slow drift, different per channel.
std::vector<std::int16_t> Signal(std::size_t frames, std::uint16_t channels) {
    // Samples are interleaved: frame i, channel c sits at i * channels + c, the layout that
    // WriteWav and RunPlugin both rely on.
    std::vector<std::int16_t> s(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (std::uint16_t c = 0; c < channels; ++c) {
            const double t = static_cast<double>(i);
            // The amplitudes add up to 14500, so the rounded sum fits 16 bits without clipping. A
            // louder tone has to keep the total below 32768.
            const double v = 9000 * std::sin(t / (7.3 + c)) + 4000 * std::sin(t / 61.0) + 1500 * std::sin(t / 2.1 + c);
            s[i * channels + c] = static_cast<std::int16_t>(std::lround(v));
        }
    return s;
}

// Writes the interleaved samples as a 16-bit WAV under the test's scratch path and returns that
// path for the command line. The cast to unsigned keeps the bit pattern, so -1 is stored as 65535.
std::string WriteWav(const std::string& name, const std::vector<std::int16_t>& samples, std::uint16_t channels) {
    fixtures::Bytes payload;
    for (std::int16_t v : samples) fixtures::Put16(payload, static_cast<std::uint16_t>(v));
    const std::string path = testfx::TestScratchPath(name);
    testfx::WriteBytes(path, fixtures::CanonicalPcm({1, channels, static_cast<std::uint32_t>(kRate), 16}, payload));
    return path;
}

// Runs the command-line tool through the shell with its standard output dropped. It returns void
// because ASSERT_EQ needs that; a failure leaves this helper only, with the command line in the
// message.
void Cli(const std::string& arguments) {
    const std::string line = std::string(VARNEL_CLI) + " " + arguments + " > /dev/null";
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// The plugin `id` run over the samples one frame at a time, as 16-bit samples read as
// floats (value / 32768) reach a host.
Plugin::FeatureSet RunPlugin(const std::string& id, const std::vector<std::int16_t>& samples, std::uint16_t channels,
                             const std::vector<std::pair<std::string, float>>& parameters = {}) {
    // Has to come before the loader looks for plugins, so that it searches the build's directory.
    // OutputIndex does not set the path itself, so the tests call RunPlugin first.
    setenv("VAMP_PATH", VARNEL_VAMP_DIR, 1);
    PluginLoader* loader = PluginLoader::getInstance();
    std::unique_ptr<Plugin> plugin(loader->loadPlugin(loader->composePluginKey("varnel", id), kRate));
    EXPECT_TRUE(plugin) << id;
    // A function that returns a value cannot use ASSERT, so a failed load is recorded above and an
    // empty set goes back to the caller.
    if (!plugin) return {};
    // Vamp expects parameters to be set before initialise, which may size its work by them.
    for (const auto& [name, value] : parameters) plugin->setParameter(name, value);
    // Step and block are both one sample, so each process call below carries exactly one frame.
    EXPECT_TRUE(plugin->initialise(channels, 1, 1));
    std::vector<float> frame(channels);
    std::vector<const float*> buffers(channels);
    // The pointers aim into frame, which is refilled in place for every call. Resizing frame after
    // this point would leave them dangling.
    for (std::uint16_t c = 0; c < channels; ++c) buffers[c] = &frame[c];
    const std::size_t frames = samples.size() / channels;
    for (std::size_t i = 0; i < frames; ++i) {
        // Dividing by a power of two is exact in a float for 16-bit values: 16384 becomes 0.5 and
        // -32768 becomes -1.0. No rounding on the way in can therefore explain a difference from
        // the tool's results.
        for (std::uint16_t c = 0; c < channels; ++c) frame[c] = static_cast<float>(samples[i * channels + c]) / 32768.0f;
        // What process returns is dropped. The tests see only the features delivered after the
        // last frame.
        plugin->process(buffers.data(), RealTime::frame2RealTime(static_cast<long>(i), static_cast<unsigned>(kRate)));
    }
    return plugin->getRemainingFeatures();
}

// A feature set is keyed by output number, so tests find the number by identifier instead of
// fixing an order. The descriptors come from a fresh plugin that has not been initialised.
int OutputIndex(const std::string& id, const std::string& output) {
    PluginLoader* loader = PluginLoader::getInstance();
    std::unique_ptr<Plugin> plugin(loader->loadPlugin(loader->composePluginKey("varnel", id), kRate));
    const Plugin::OutputList outputs = plugin->getOutputDescriptors();
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (outputs[i].identifier == output) return static_cast<int>(i);
    ADD_FAILURE() << "no output " << output;
    // The failure is already recorded; looking up -1 in a feature set then just yields an empty
    // list.
    return -1;
}

// The stretch the interval analyses may read: whole multiples of 8 samples.
std::string FullLength(std::size_t frames) { return std::to_string(frames / 8 * 8); }

// The name becomes both the WAV file's name and the suffix of the test's name, so it must be
// unique and made of characters that gtest accepts.
struct FileCase {
    const char* name;
    std::size_t frames;
    std::uint16_t channels;
};

// Gives each case one signal in two forms: samples_ in memory for the plugin and the same values
// in the file wav_ for the command line. The comparisons hold only while the two stay equal.
class VampPlugin : public ::testing::TestWithParam<FileCase> {
protected:
    void SetUp() override {
        samples_ = Signal(GetParam().frames, GetParam().channels);
        wav_ = WriteWav(std::string(GetParam().name) + ".wav", samples_, GetParam().channels);
    }
    std::vector<std::int16_t> samples_;
    std::string wav_;
};

// Walks the exported rows once and takes the next unread feature of the row's channel. Rows of the
// two channels may be mixed, but within a channel both sides must keep the same order.
TEST_P(VampPlugin, MaximaTreeRecordsAreTheExportedRecords) {
    const FileCase& file = GetParam();
    const std::string tree = testfx::TestScratchPath("tree.wav"), npy = testfx::TestScratchPath("tree.npy");
    // The tool gets the length rounded down to a multiple of 8: the file of 1001 frames is
    // analysed over 1000, the one of 1500 over 1496.
    Cli("maxima-tree --first 0 --length " + FullLength(file.frames) + " --interval 1 --seed 1 " + wav_ + " -o " +
        tree);
    Cli("export " + tree + " -o " + npy);
    const testfx::ReadTable table = testfx::ReadNpy(testfx::ReadBytes(npy));

    Plugin::FeatureSet features = RunPlugin("maxima-tree", samples_, file.channels);
    // Both outputs are looked up for mono files too, so the plugin has to declare records2
    // whatever the channel count.
    const int outputs[2] = {OutputIndex("maxima-tree", "records"), OutputIndex("maxima-tree", "records2")};
    std::size_t seen[2] = {0, 0};
    for (std::size_t r = 0; r < table.rows; ++r) {
        // The export counts channels from 1, the arrays here from 0.
        const int c = static_cast<int>(table.columns.at("channel")[r]) - 1;
        // Must stop the test before the next line, which would otherwise read past the end of the
        // list.
        ASSERT_LT(seen[c], features[outputs[c]].size()) << "row " << r;
        const Plugin::Feature& f = features[outputs[c]][seen[c]++];
        const auto pos = static_cast<long>(table.columns.at("pos")[r]);
        EXPECT_EQ(f.timestamp, RealTime::frame2RealTime(pos, static_cast<unsigned>(kRate))) << "row " << r;
        ASSERT_EQ(f.values.size(), 2u);
        // Vamp values are floats, so the exported number is narrowed the same way and then
        // compared exactly, with no tolerance.
        EXPECT_EQ(f.values[0], static_cast<float>(table.columns.at("level")[r])) << "row " << r;
        EXPECT_EQ(f.values[1], static_cast<float>(table.columns.at("diff")[r])) << "row " << r;
    }
    // The loop only proves that each row has a feature; these counts catch features left over
    // without a row.
    EXPECT_EQ(seen[0], features[outputs[0]].size());
    EXPECT_EQ(seen[1], features[outputs[1]].size());
    // Keeps two empty results from passing as equal. The second channel must have records for a
    // stereo file and none for a mono one.
    EXPECT_GT(seen[0], 0u);
    EXPECT_EQ(seen[1] > 0, file.channels == 2);
}

TEST_P(VampPlugin, SmoothedSignalIsTheSavedDocument) {
    const FileCase& file = GetParam();
    const std::string smoothed = testfx::TestScratchPath("smoothed.wav");
    Cli("smooth-level --level 0.3 --seed 1 " + wav_ + " -o " + smoothed);
    const std::vector<std::uint8_t> bytes = testfx::ReadBytes(smoothed);
    // The samples must follow a 44-byte header with nothing after them, since the loop reads at
    // fixed offsets. The stereo case gives 44 + 1500 * 2 * 2 = 6044 bytes.
    ASSERT_EQ(bytes.size(), 44 + file.frames * file.channels * 2);

    Plugin::FeatureSet features = RunPlugin("smooth-level", samples_, file.channels, {{"level", 0.3f}});
    const Plugin::FeatureList& values = features[OutputIndex("smooth-level", "smoothed")];
    ASSERT_EQ(values.size(), file.frames);
    for (std::size_t i = 0; i < file.frames; ++i) {
        ASSERT_EQ(values[i].values.size(), file.channels);
        for (std::uint16_t c = 0; c < file.channels; ++c) {
            std::int16_t s;
            // Copying avoids an unaligned read. Frame 2, channel 1 of a stereo file starts at byte
            // 44 + (2 * 2 + 1) * 2 = 54.
            std::memcpy(&s, bytes.data() + 44 + (i * file.channels + c) * 2, 2);
            // The output is in 16-bit sample units, although the input was scaled to below 1.
            ASSERT_EQ(values[i].values[c], static_cast<float>(s)) << "frame " << i << " channel " << c;
        }
    }
    EXPECT_FALSE(features[OutputIndex("smooth-level", "extrema")].empty());
}

// Pairs rows with features as the maxima test does, and also rebuilds each node's depth, which the
// plugin reports as its third value, from the parent column.
TEST_P(VampPlugin, CompleteFullTreeNodesAreTheExportedNodes) {
    const FileCase& file = GetParam();
    const std::string tree = testfx::TestScratchPath("full.wav"), npy = testfx::TestScratchPath("full.npy");
    Cli("full-tree --complete --first 0 --length " + FullLength(file.frames) + " --interval 1 --seed 1 " + wav_ +
        " -o " + tree);
    Cli("export " + tree + " -o " + npy);
    const testfx::ReadTable table = testfx::ReadNpy(testfx::ReadBytes(npy));

    Plugin::FeatureSet features = RunPlugin("complete-full-tree", samples_, file.channels);
    const int outputs[2] = {OutputIndex("complete-full-tree", "nodes"), OutputIndex("complete-full-tree", "nodes2")};
    std::size_t seen[2] = {0, 0};
    std::vector<float> depth[2];
    for (std::size_t r = 0; r < table.rows; ++r) {
        const int c = static_cast<int>(table.columns.at("channel")[r]) - 1;
        ASSERT_LT(seen[c], features[outputs[c]].size()) << "row " << r;
        const Plugin::Feature& f = features[outputs[c]][seen[c]++];
        const auto node = static_cast<std::size_t>(table.columns.at("node")[r]);
        const double parent = table.columns.at("parent")[r];
        // Grows the table to reach this node and never shrinks it, as node numbers need not rise
        // from row to row.
        depth[c].resize(std::max(depth[c].size(), node + 1));
        // A negative parent marks a root of depth 0; a child is one deeper, so a root's grandchild
        // gets 2. The parent's row must come before its children's, or its depth is not yet known.
        depth[c][node] = parent < 0 ? 0.0f : depth[c][static_cast<std::size_t>(parent)] + 1.0f;
        EXPECT_EQ(f.label, std::to_string(node));
        // The position goes through seconds, not a whole frame number, so a fraction of a sample
        // would be kept.
        EXPECT_EQ(f.timestamp, RealTime::fromSeconds(table.columns.at("mid_coarse")[r] / kRate)) << "row " << r;
        ASSERT_EQ(f.values.size(), 3u);
        EXPECT_EQ(f.values[0], static_cast<float>(table.columns.at("scale_fine")[r]));
        EXPECT_EQ(f.values[1], static_cast<float>(table.columns.at("scale_coarse")[r]));
        EXPECT_EQ(f.values[2], depth[c][node]);
    }
    EXPECT_EQ(seen[0], features[outputs[0]].size());
    EXPECT_EQ(seen[1], features[outputs[1]].size());
    EXPECT_GT(seen[0], 0u);
}

// The sizes cover a length divisible by 8 and two that are not. The tree tests leave out the
// remainder, while the smoothing test checks every frame.
INSTANTIATE_TEST_SUITE_P(Files, VampPlugin,
                         ::testing::Values(FileCase{"mono", 2000, 1}, FileCase{"stereo", 1500, 2},
                                           FileCase{"odd", 1001, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

// A refusal reaches no features: a tree needs more than one sample.
TEST(VampPluginRefusal, OneFrameGivesNoRecords) {
    Plugin::FeatureSet features = RunPlugin("maxima-tree", {1234}, 1);
    // Passes both when an output is absent from the set and when it is present with an empty list.
    for (const auto& [output, list] : features) EXPECT_TRUE(list.empty()) << output;
}

}  // namespace

namespace {

// vamp-simple-host, as a user runs it from a shell, prints each record as its time,
// level and diff. The host feeds one zero frame past the end of the file; the trees
// read whole multiples of 8 samples, so a file of 2000 frames gives the same stretch.
TEST(VampSimpleHost, PrintsTheExportedRecords) {
#ifdef VARNEL_SANITIZED_PLUGIN
    GTEST_SKIP() << "the sanitizer build's plugin needs the sanitizer runtime in its host";
#endif
    if (std::system("command -v vamp-simple-host > /dev/null") != 0) GTEST_SKIP() << "no vamp-simple-host";
    const std::vector<std::int16_t> samples = Signal(2000, 1);
    const std::string wav = WriteWav("host.wav", samples, 1);
    const std::string tree = testfx::TestScratchPath("tree.wav"), npy = testfx::TestScratchPath("tree.npy");
    const std::string printed = testfx::TestScratchPath("printed.txt");
    Cli("maxima-tree --first 0 --length 2000 --interval 1 --seed 1 " + wav + " -o " + tree);
    Cli("export " + tree + " -o " + npy);
    const testfx::ReadTable table = testfx::ReadNpy(testfx::ReadBytes(npy));
    // The variable is set for this one command only. The last part of the key picks the output to
    // print, and the host's messages on standard error are dropped.
    const std::string line = std::string("VAMP_PATH=") + VARNEL_VAMP_DIR + " vamp-simple-host varnel:maxima-tree:records " +
                             wav + " -o " + printed + " 2> /dev/null";
    ASSERT_EQ(std::system(line.c_str()), 0) << line;

    std::istringstream in(testfx::ReadText(printed));
    std::string text;
    std::size_t r = 0;
    while (std::getline(in, text)) {
        ASSERT_LT(r, table.rows) << text;
        std::ostringstream expected;
        // The expected line is built with a stream's default format, so a level of 12.34567 is
        // compared as 12.3457. The space after the last value belongs to the host's format.
        expected << RealTime::frame2RealTime(static_cast<long>(table.columns.at("pos")[r]), 11025).toString()
                 << ": " << static_cast<float>(table.columns.at("level")[r]) << " "
                 << static_cast<float>(table.columns.at("diff")[r]) << " ";
        EXPECT_EQ(text, expected.str()) << "row " << r;
        ++r;
    }
    // Catches a host that prints fewer lines than there are records; extra lines already stop the
    // loop above.
    EXPECT_EQ(r, table.rows);
}

}  // namespace
