// varnel-cli export, --export FILE and info --json on results of the demo: for a
// maxima tree, a full tree, a histogram, a spectrum and a correlation the JSON parses,
// its arrays have the lengths the document promises, the CSV and the NPY hold the same
// numbers, and the numbers agree with the document read here byte by byte. Then the
// refusals: a damaged or empty document, an unknown extension.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/RunCli.h"
#include "core/WavFixtures.h"
#include "support/ExportReaders.h"
#include "support/JsonValue.h"
#include "support/XmlCheck.h"

using clifx::Outcome;
using fixtures::Bytes;
using testfx::Json;
using testfx::ReadTable;

namespace {

Outcome RunCli(std::vector<std::string> args) {
    args.insert(args.end(), {"--seed", "1", "--quiet"});
    return clifx::RunCli(args);
}

const std::string kDemo = std::string(VARNEL_EXAMPLES) + "/demo.wav";
std::string Scratch(const std::string& name) { return testfx::ScratchPath("export-cli-" + name); }
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

template <typename T>
T At(const std::vector<std::uint8_t>& b, std::size_t offset) {
    T v{};
    EXPECT_LE(offset + sizeof v, b.size());
    if (offset + sizeof v <= b.size()) std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

// The three exports of one result: the JSON parsed, CSV and NPY read independently,
// every column the same in all three.
struct Exports {
    Json json;
    std::size_t rows = 0;
    std::vector<double> column(const std::string& name) const { return testfx::JsonColumn(json, name); }
};

Exports ReadAllThree(const std::string& base) {
    Exports e;
    const auto json = testfx::ParseJson(testfx::ReadText(base + ".json"));
    EXPECT_TRUE(json) << base << ".json does not parse";
    if (!json) return e;
    e.json = *json;
    e.rows = static_cast<std::size_t>(e.json["rows"].number);
    const ReadTable csv = testfx::ReadCsv(testfx::ReadText(base + ".csv"));
    const ReadTable npy = testfx::ReadNpy(testfx::ReadBytes(base + ".npy"));
    EXPECT_EQ(csv.rows, e.rows);
    EXPECT_EQ(npy.rows, e.rows);
    for (const Json& field : e.json["fields"].items) {
        const std::string& name = field["name"].text;
        const std::vector<double> fromJson = e.column(name);
        EXPECT_EQ(fromJson.size(), e.rows) << name;
        for (const ReadTable* other : {&csv, &npy}) {
            EXPECT_TRUE(other->columns.count(name)) << name;
            if (!other->columns.count(name)) continue;
            const std::vector<double>& got = other->columns.at(name);
            EXPECT_EQ(got.size(), fromJson.size()) << name;
            std::size_t differing = 0;
            for (std::size_t r = 0; r < got.size() && r < fromJson.size(); ++r)
                if (!(std::isnan(got[r]) && std::isnan(fromJson[r])) && got[r] != fromJson[r]) ++differing;
            EXPECT_EQ(differing, 0u) << name;
        }
    }
    return e;
}

// The document's 16-bit samples (a result adopted as a signal).
std::vector<int> Samples16(const std::vector<std::uint8_t>& doc) {
    std::vector<int> s;
    const std::uint32_t dataSize = At<std::uint32_t>(doc, 40);
    for (std::size_t at = 44; at + 2 <= 44 + dataSize && at + 2 <= doc.size(); at += 2)
        s.push_back(At<std::int16_t>(doc, at));
    return s;
}

// A stereo WAV of the demo on the left and the demo delayed by `delay` samples
// (cyclically) on the right.
std::vector<int> DemoSamples() { return Samples16(testfx::ReadBytes(kDemo)); }

}  // namespace

TEST(ExportCommands, MaximaTreeOfTheDemo) {
    const std::string doc = Scratch("mt.wav"), base = Scratch("mt");
    ASSERT_EQ(RunCli({"maxima-tree", kDemo, "-o", doc}).status, 0);
    for (const char* ext : {".json", ".csv", ".npy"})
        ASSERT_EQ(RunCli({"export", doc, "-o", base + ext}).status, 0) << ext;
    const Exports e = ReadAllThree(base);
    const auto bytes = testfx::ReadBytes(doc);
    const std::uint32_t L = At<std::uint32_t>(bytes, 60), count1 = At<std::uint32_t>(bytes, 64);
    EXPECT_EQ(e.json["meta"]["head"]["levels"].number, L);
    EXPECT_EQ(e.json["meta"]["head"]["count1"].number, count1);
    ASSERT_EQ(e.rows, count1);  // mono: every record of channel 1
    const auto pos = e.column("pos"), mid = e.column("mid"), diff = e.column("diff"), level = e.column("level");
    for (std::size_t r = 0; r < e.rows; ++r) {
        const std::size_t rec = 88 + 4 * L + 16 * r;
        ASSERT_EQ(pos[r], At<std::uint32_t>(bytes, rec)) << r;
        ASSERT_EQ(mid[r], At<std::uint32_t>(bytes, rec + 4)) << r;
        ASSERT_EQ(diff[r], At<double>(bytes, rec + 8)) << r;
    }
    // The records of level l run from level-table entry l to entry l + 1.
    for (std::uint32_t l = 0; l < L; ++l) {
        const std::uint32_t start = At<std::uint32_t>(bytes, 88 + 4 * l);
        const std::uint32_t end = l + 1 < L ? At<std::uint32_t>(bytes, 88 + 4 * (l + 1)) : count1;
        for (std::uint32_t r = start; r < end; ++r) ASSERT_EQ(level[r], l) << r;
    }
}

TEST(ExportCommands, FullTreeOfTheDemo) {
    const std::string doc = Scratch("ft.wav"), base = Scratch("ft");
    ASSERT_EQ(RunCli({"full-tree", kDemo, "-o", doc}).status, 0);
    for (const char* ext : {".json", ".csv", ".npy"})
        ASSERT_EQ(RunCli({"export", doc, "-o", base + ext}).status, 0) << ext;
    const Exports e = ReadAllThree(base);
    const auto bytes = testfx::ReadBytes(doc);
    const std::uint32_t N = At<std::uint32_t>(bytes, 64);
    ASSERT_GT(N, 2u);
    ASSERT_EQ(e.rows, 3 * N / 2 - 1);
    const auto leaf = e.column("leaf"), parent = e.column("parent"), child0 = e.column("child0");
    EXPECT_EQ(std::count(leaf.begin(), leaf.end(), 1.0), static_cast<long>(N));
    EXPECT_EQ(std::count(parent.begin(), parent.end(), -1.0), 2);  // the two top nodes
    const auto scaleCoarse = e.column("scale_coarse"), meanFine = e.column("mean_fine");
    const auto mid2Fine = e.column("mid2_fine"), splitValue = e.column("split_value");
    for (std::size_t i = 0; i < e.rows; ++i) {
        const std::size_t node = 88 + 88 * i;
        ASSERT_EQ(scaleCoarse[i], At<double>(bytes, node)) << i;
        ASSERT_EQ(meanFine[i], At<double>(bytes, node + 24)) << i;
        ASSERT_EQ(splitValue[i], At<double>(bytes, node + 48)) << i;
        ASSERT_EQ(mid2Fine[i], At<std::uint32_t>(bytes, node + 60)) << i;
        ASSERT_EQ(child0[i], At<std::int32_t>(bytes, node + 76)) << i;
        // A child names its parent back.
        if (child0[i] >= 0) {
            ASSERT_EQ(parent[static_cast<std::size_t>(child0[i])], static_cast<double>(i));
        }
    }
}

// The signal operations: the result document is read as its 16-bit samples; the
// exported numbers, brought to full scale as the operation does it, give them back to
// within one unit.
TEST(ExportCommands, HistogramSpectrumAndCorrelationOfTheDemo) {
    const std::vector<int> demo = DemoSamples();
    const std::size_t n = demo.size();
    // The demo on the left, the demo 100 samples later on the right.
    Bytes stereo;
    for (std::size_t j = 0; j < n; ++j)
        for (const int s : {demo[j], demo[(j + n - 100) % n]}) fixtures::Put16(stereo, static_cast<std::uint16_t>(s));
    const std::string stereoPath = Scratch("stereo.wav");
    fixtures::WriteBytes(stereoPath, fixtures::CanonicalPcm({1, 2, 11025, 16}, stereo));

    struct Case {
        const char* command;
        std::string input;
        const char* valueField;
        std::size_t rows;
    };
    for (const Case& c : {Case{"histogram", kDemo, "count", 256}, Case{"fft", kDemo, "log10_magnitude", (n + 1) / 2},
                          Case{"correlation", stereoPath, "correlation", n}}) {
        const std::string doc = Scratch(std::string(c.command) + ".wav"), base = Scratch(c.command);
        for (const char* ext : {".json", ".csv", ".npy"})
            ASSERT_EQ(RunCli({c.command, "--export", base + ext, c.input, "-o", doc}).status, 0) << c.command << ext;
        // Keeping the numbers leaves the document's bytes as they are without it.
        const std::string plain = Scratch(std::string(c.command) + "-plain.wav");
        ASSERT_EQ(RunCli({c.command, c.input, "-o", plain}).status, 0);
        EXPECT_TRUE(testfx::ReadBytes(plain) == testfx::ReadBytes(doc)) << c.command;
        const Exports e = ReadAllThree(base);
        ASSERT_EQ(e.rows, c.rows) << c.command;
        EXPECT_EQ(e.json["meta"]["command"].text, c.command);
        EXPECT_EQ(e.json["meta"]["seed"].number, 1);
        const std::vector<double> v = e.column(c.valueField);
        const std::vector<int> samples = Samples16(testfx::ReadBytes(doc));

        // What the document shows at sample i, from the exported numbers.
        std::vector<double> shown;
        if (std::string(c.command) == "histogram") {
            for (std::size_t i = 0; i < 2048; ++i) shown.push_back(v[i / 8]);
            double total = 0;
            for (double count : v) total += count;
            EXPECT_EQ(total, static_cast<double>(n));  // every sample in one class
            EXPECT_EQ(e.column("low")[128], -255);    // class 0 of 16-bit samples
            EXPECT_EQ(e.column("high")[129], 511);
        } else if (std::string(c.command) == "fft") {
            for (std::size_t i = 0; i < n; ++i) shown.push_back(v[i / 2]);
            double mean = 0;
            for (double x : shown) mean += x;
            mean /= static_cast<double>(n);
            for (double& x : shown) x -= mean;
            EXPECT_DOUBLE_EQ(e.column("frequency")[1], 11025.0 / 32768);  // 26768 samples: 32768-point transform
            EXPECT_DOUBLE_EQ(e.column("power")[5], 20 * v[5]);
        } else {
            shown = v;
            // Lags 0 and 100 summed here: L_j x R_(j + i), scaled by 2^-30.
            for (const std::size_t lag : {0u, 100u}) {
                double sum = 0;
                for (std::size_t j = 0; j < n; ++j)
                    sum += static_cast<double>(demo[j]) * demo[(j + lag + n - 100) % n];
                EXPECT_DOUBLE_EQ(v[lag], sum / 1073741824.0) << lag;
            }
            EXPECT_EQ(std::max_element(v.begin(), v.end()) - v.begin(), 100);
            EXPECT_DOUBLE_EQ(e.column("lag_time")[100], 100 / 11025.0);
        }
        ASSERT_EQ(samples.size(), shown.size()) << c.command;
        double peak = 0;
        for (double x : shown) peak = std::max(peak, std::fabs(x));
        for (std::size_t i = 0; i < shown.size(); ++i)
            ASSERT_NEAR(samples[i], shown[i] / peak * 32767, 1.0) << c.command << " sample " << i;
    }
}

TEST(ExportCommands, TreeAndFullHistogramsKeepTheirFigures) {
    const std::string doc = Scratch("th.wav"), json = Scratch("th.json");
    ASSERT_EQ(RunCli({"tree-histogram", "--export", json, kDemo, "-o", doc}).status, 0);
    const auto th = testfx::ParseJson(testfx::ReadText(json));
    ASSERT_TRUE(th);
    EXPECT_EQ((*th)["rows"].number, 192);  // one row per level of the default 192
    EXPECT_EQ((*th)["figures"]["deg_channel1"].type, Json::Type::Number);
    EXPECT_EQ((*th)["meta"]["parameters"]["levels"].number, 192);

    ASSERT_EQ(RunCli({"full-histogram", "--export", json, kDemo, "-o", doc}).status, 0);
    const auto fh = testfx::ParseJson(testfx::ReadText(json));
    ASSERT_TRUE(fh);
    // 16 samples per bracket in the document, one row per bracket in the export.
    const std::vector<int> samples = Samples16(testfx::ReadBytes(doc));
    EXPECT_EQ((*fh)["rows"].number * 16, static_cast<double>(samples.size()));
    const std::vector<double> low = testfx::JsonColumn(*fh, "scale_low");
    double peak = 0;
    for (double x : low) peak = std::max(peak, std::fabs(x));
    for (std::size_t k = 0; k < low.size() && 16 * k < samples.size(); ++k)
        ASSERT_NEAR(samples[16 * k], low[k] / peak * 32767, 1.0) << k;
}

TEST(ExportCommands, InfoJsonGivesTheStatusLineAndTheHead) {
    const std::string doc = Scratch("info-ft.wav");
    ASSERT_EQ(RunCli({"full-tree", kDemo, "-o", doc}).status, 0);
    for (const std::string& file : {kDemo, doc}) {
        const Outcome plain = RunCli({"info", file});
        const Outcome json = RunCli({"info", "--json", file});
        ASSERT_EQ(json.status, 0);
        const auto info = testfx::ParseJson(json.out);
        ASSERT_TRUE(info) << json.out;
        EXPECT_EQ((*info)["status"].text + "\n", plain.out);
        EXPECT_EQ((*info)["sample_rate"].number, 11025);
        EXPECT_EQ((*info)["head"].has("kind"), file == doc);
    }
}

TEST(ExportCommands, NothingToExportOrAnUnknownFormatWritesNothing) {
    const std::string damaged = Scratch("damaged.wav"), empty = Scratch("empty.wav");
    Bytes tree = fixtures::StereoMaximaTree();
    tree.resize(tree.size() - 8);  // the payload ends early
    fixtures::WriteBytes(damaged, tree);
    fixtures::WriteBytes(empty, fixtures::CanonicalPcm({1, 1, 11025, 16}, Bytes{}));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;  // the start of stderr
        std::string output;
    };
    const std::string out = Scratch("refused.json"), txt = Scratch("refused.txt");
    for (const Case& c : {
             Case{{"export", damaged, "-o", out}, 1, "TDATA read not complete", out},
             Case{{"export", empty, "-o", out}, 1, "Nothing to export: the document holds no samples.", out},
             Case{{"export", kDemo, "-o", txt}, 2, "varnel-cli export: cannot export to " + txt +
                                                       ": the formats are .csv, .json or .npy", txt},
             Case{{"histogram", "--export", txt, kDemo, "-o", out}, 2, "varnel-cli histogram: cannot export", txt},
         }) {
        const Outcome run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << run.err;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_FALSE(Exists(c.output)) << c.output;
        EXPECT_FALSE(Exists(out)) << "the document of a refused command";
    }
}

// render -o FILE.svg: the same picture as the PNG, as SVG (the surface's own tests
// hold its lines against the PNG's pixels).
TEST(ExportCommands, RenderWritesSvgForAnSvgOutput) {
    const std::string svg = Scratch("demo.svg");
    ASSERT_EQ(RunCli({"render", "--width", "320", "--height", "200", kDemo, "-o", svg}).status, 0);
    const std::string text = testfx::ReadText(svg);
    int polylines = 0;
    EXPECT_EQ(testfx::XmlProblem(text, [&](const std::string& name, const auto& attributes) {
                  if (name == "svg") {
                      EXPECT_EQ(attributes.at("width"), "320");
                      EXPECT_EQ(attributes.at("height"), "200");
                  }
                  polylines += name == "polyline";
              }),
              "");
    EXPECT_EQ(polylines, 1);  // the demo's one channel, one polyline of 320 points
}

// render --axes: the title given or the input's name over the frame, in both formats;
// the PNG is another picture than the one without axes.
TEST(ExportCommands, RenderAxesCarryTheTitle) {
    const std::string svg = Scratch("axes.svg"), png = Scratch("axes.png"), plain = Scratch("plain.png");
    ASSERT_EQ(RunCli({"render", "--axes", "--title", "Take 1", kDemo, "-o", svg}).status, 0);
    ASSERT_EQ(RunCli({"render", "--axes", kDemo, "-o", png}).status, 0);
    ASSERT_EQ(RunCli({"render", kDemo, "-o", plain}).status, 0);
    const std::string text = testfx::ReadText(svg);
    EXPECT_EQ(testfx::XmlProblem(text), "");
    EXPECT_NE(text.find(">Take 1</text>"), std::string::npos);
    EXPECT_NE(text.find(">time (s)</text>"), std::string::npos);
    EXPECT_NE(testfx::ReadBytes(png), testfx::ReadBytes(plain));
    ASSERT_EQ(RunCli({"render", "--axes", kDemo, "-o", svg}).status, 0);
    EXPECT_NE(testfx::ReadText(svg).find(">demo.wav</text>"), std::string::npos);
}

namespace {

// maxima-tree --export FILE without -o writes the records straight to the export: the
// same bytes as the export of the document the same run saves (mono and stereo, every
// format), without a document at the output; and it says the stretch it analysed.
TEST(StreamedMaximaExport, SameBytesAsTheDocumentsExport) {
    const std::string stereo = Scratch("streamed-stereo.wav");
    {
        fixtures::Bytes samples;
        for (int i = 0; i < 3000; ++i) {
            const auto left = static_cast<std::int16_t>(9000 * std::sin(i * 0.013) + (i * 7919 % 601) - 300);
            const auto right = static_cast<std::int16_t>((i * 104729 % 20011) - 10005);
            fixtures::Put16(samples, static_cast<std::uint16_t>(left));
            fixtures::Put16(samples, static_cast<std::uint16_t>(right));
        }
        fixtures::Format format;
        format.channels = 2;
        testfx::WriteBytes(stereo, fixtures::CanonicalPcm(format, samples));
    }
    struct Case {
        std::string input, command;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {kDemo, "maxima-tree", {"--first", "300", "--length", "5000", "--interval", "2", "--levels", "40"}},
        {kDemo, "maxima-skeleton", {"--length", "2048", "--levels", "3"}},
        {stereo, "maxima-tree", {"--length", "2500", "--interval", "1", "--levels", "25"}},
    };
    for (const Case& c : cases) {
        for (const char* ext : {".npy", ".csv", ".json"}) {
            SCOPED_TRACE(c.command + " " + c.input + ext);
            const std::string streamed = Scratch(std::string("streamed") + ext);
            const std::string fromDocument = Scratch(std::string("document") + ext);
            const std::string document = Scratch("streamed-document.wav");
            std::filesystem::remove(document);
            std::vector<std::string> args = {c.command};
            args.insert(args.end(), c.options.begin(), c.options.end());
            std::vector<std::string> alone = args;
            alone.insert(alone.end(), {"--export", streamed, c.input});
            const Outcome one = clifx::RunCli(alone);
            ASSERT_EQ(one.status, 0) << one.err;
            EXPECT_NE(one.out.find("stretch: first "), std::string::npos) << one.out;
            EXPECT_EQ(one.out.find("Huge size"), std::string::npos) << one.out;
            std::vector<std::string> both = args;
            both.insert(both.end(), {"--export", fromDocument, c.input, "-o", document});
            ASSERT_EQ(RunCli(both).status, 0);
            EXPECT_TRUE(Exists(document));
            EXPECT_EQ(testfx::ReadBytes(streamed), testfx::ReadBytes(fromDocument));
        }
    }
}

TEST(StreamedMaximaExport, RefusesBeforeAnyLevel) {
    const Outcome folder = RunCli({"maxima-tree", "--levels", "8", "--export", "/nonexistent-folder/x.npy", kDemo});
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("Failed to write /nonexistent-folder/x.npy"), std::string::npos) << folder.err;
    const Outcome levels = RunCli({"maxima-tree", "--levels", "0", "--export", Scratch("none.npy"), kDemo});
    EXPECT_EQ(levels.status, 1);
    EXPECT_FALSE(Exists(Scratch("none.npy")));
    EXPECT_EQ(RunCli({"maxima-tree", "--export", Scratch("x.txt"), kDemo}).status, 2);
}

}  // namespace
