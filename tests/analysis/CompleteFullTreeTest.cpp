#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "StretchTable.h"
#include "TreeFixtures.h"
#include "analysis/CompleteFullTree.h"
#include "analysis/StretchCheck.h"
#include "core/TreeLayout.h"
#include "platform/Failure.h"

using namespace varnel;
using namespace treefx;

namespace {

// The result of one analysis of one stretch: the document, or the failure's text.
struct Outcome {
    std::vector<std::uint8_t> bytes;
    std::string failure;
    bool done() const { return !bytes.empty(); }
};

Outcome Analyse(CVarnel& record, std::uint32_t length, bool complete) {
    Outcome outcome;
    try {
        if (complete)
            CompleteFullTree(record, 0, length, 1, true);
        else
            record.FullTree(0, length, 1, 192, false, true, 0);
        if (record.pvdData.empty())
            outcome.failure = "(refused)";
        else
            outcome.bytes = Bytes(record.pvdData);
    } catch (const Failure& f) {
        outcome.failure = f.what();
    }
    record.pvdData.release();
    return outcome;
}

std::uint64_t Start(std::uint32_t mid2, std::uint32_t span, std::uint64_t length) {
    return ((mid2 + 2 * length - span) % (2 * length)) / 2;
}
std::uint64_t End(std::uint32_t mid2, std::uint32_t span, std::uint64_t length) {
    return (Start(mid2, span, length) + span) % length;
}

// What every full tree of one channel holds: N leaves under T roots, in (3N - T) / 2
// nodes; every split names three new consecutive nodes, the middle one coming into
// being at the split's place and value, all three no coarser than their parent's
// fine end; the roots at their coarse ends, each node's children at theirs and the
// leaves at their fine ends lie end to end; every position inside the stretch.
// Returns the first fault, or nothing.
std::string TreeProblem(const std::uint8_t* nodes, std::uint32_t N, std::uint32_t T, std::uint32_t length) {
    auto fault = [](std::uint64_t i, const std::string& what) { return "node " + std::to_string(i) + ": " + what; };
    if (T < 2 || T % 2 || N < T || N % 2) return "counts N=" + std::to_string(N) + " T=" + std::to_string(T);
    const std::uint64_t count = (3ull * N - T) / 2, L = length;
    std::vector<int> parents(count, 0);
    std::vector<TreeNode> all(count);
    for (std::uint64_t i = 0; i < count; ++i) all[i] = LoadNode(nodes, i);
    std::uint32_t leaves = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const TreeNode& n = all[i];
        if (n.mid2Coarse >= 2 * L || n.mid2Fine >= 2 * L || n.spanCoarse >= L || n.spanFine >= L || n.spanCoarse == 0)
            return fault(i, "position outside the stretch");
        if (!(n.scaleFine <= n.scaleCoarse) || n.scaleFine < 0 || n.scaleCoarse > 1) return fault(i, "scale range");
        if (n.child[0] == -1 && n.child[1] == -1 && n.child[2] == -1) {
            ++leaves;
            continue;
        }
        if (n.child[0] <= static_cast<std::int64_t>(i) || n.child[2] >= static_cast<std::int64_t>(count) ||
            n.child[1] != n.child[0] + 1 || n.child[2] != n.child[0] + 2)
            return fault(i, "children");
        if (n.splitMid2 >= 2 * L) return fault(i, "split outside the stretch");
        const TreeNode* c = &all[static_cast<std::size_t>(n.child[0])];
        for (int t = 0; t < 3; ++t) {
            ++parents[static_cast<std::size_t>(n.child[0] + t)];
            if (c[t].scaleCoarse > n.scaleFine || c[t].scaleCoarse != c[0].scaleCoarse) return fault(i, "child coarser");
        }
        if (c[1].mid2Coarse != n.splitMid2 || c[1].meanCoarse != n.splitValue) return fault(i, "split place");
        for (int t = 0; t < 2; ++t)
            if (End(c[t].mid2Coarse, c[t].spanCoarse, L) != Start(c[t + 1].mid2Coarse, c[t + 1].spanCoarse, L))
                return fault(i, "children not end to end");
    }
    if (leaves != N) return "leaves " + std::to_string(leaves) + " of " + std::to_string(N);
    for (std::uint64_t i = 0; i < count; ++i)
        if (parents[i] != (i < T ? 0 : 1)) return fault(i, "parents");
    // Roots at their coarse ends, leaves (in tree order) at their fine ends.
    std::uint64_t rootSpans = 0;
    for (std::uint32_t i = 0; i < T; ++i) {
        rootSpans += all[i].spanCoarse;
        const TreeNode& next = all[(i + 1) % T];
        if (End(all[i].mid2Coarse, all[i].spanCoarse, L) != Start(next.mid2Coarse, next.spanCoarse, L))
            return fault(i, "roots not end to end");
    }
    if (rootSpans != L) return "roots do not cover the cycle";
    std::vector<std::uint64_t> order;
    std::function<void(std::uint64_t)> visit = [&](std::uint64_t i) {
        if (all[i].child[0] == -1) order.push_back(i);
        else
            for (int t = 0; t < 3; ++t) visit(static_cast<std::uint64_t>(all[i].child[t]));
    };
    for (std::uint32_t i = 0; i < T; ++i) visit(i);
    std::uint64_t leafSpans = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const TreeNode& a = all[order[k]];
        const TreeNode& b = all[order[(k + 1) % order.size()]];
        leafSpans += a.spanFine;
        if (End(a.mid2Fine, a.spanFine, L) != Start(b.mid2Fine, b.spanFine, L)) return fault(order[k], "leaves not end to end");
    }
    if (leafSpans != L) return "leaves do not cover the cycle";
    return "";
}

// Every channel of a kind 2 document passes TreeProblem, and the layout check.
std::string DocumentProblem(const std::vector<std::uint8_t>& bytes, std::uint32_t length) {
    WaveHeader header;
    TreeHead head;
    std::memcpy(&header, bytes.data(), sizeof header);
    std::memcpy(&head, bytes.data() + kHeaderSize, sizeof head);
    if (auto p = TreeLayoutProblem(header, head, bytes.data() + kTreeHeadersSize, bytes.size() - kTreeHeadersSize))
        return *p;
    if (head.extent != 2 * length) return "extent";
    const std::uint8_t* nodes = bytes.data() + kTreeHeadersSize;
    if (std::string p = TreeProblem(nodes, head.count1, head.top1, length); !p.empty()) return "channel 1: " + p;
    if (header.channels == 2) {
        nodes += (3ull * head.count1 - head.top1) / 2 * sizeof(TreeNode);
        if (std::string p = TreeProblem(nodes, head.count2, head.top2, length); !p.empty()) return "channel 2: " + p;
    }
    return "";
}

// Whether the roots of every channel begin at the widest smoothing (scale value 1):
// false when a walk began again below a step that lost extrema.
bool RootsAtTheWidest(const std::vector<std::uint8_t>& bytes) {
    WaveHeader header;
    TreeHead head;
    std::memcpy(&header, bytes.data(), sizeof header);
    std::memcpy(&head, bytes.data() + kHeaderSize, sizeof head);
    const std::uint8_t* nodes = bytes.data() + kTreeHeadersSize;
    for (std::uint32_t i = 0; i < head.top1; ++i)
        if (LoadNode(nodes, i).scaleCoarse != 1.0) return false;
    if (header.channels == 2) {
        nodes += (3ull * head.count1 - head.top1) / 2 * sizeof(TreeNode);
        for (std::uint32_t i = 0; i < head.top2; ++i)
            if (LoadNode(nodes, i).scaleCoarse != 1.0) return false;
    }
    return true;
}

// Prints the table: per input and length, L where the full tree completes, C where
// the complete one does from the widest smoothing, c where it does from a finer list.
TEST(CompleteFullTree, CompletesTheTableWhereTheFullTreeStops) {
    Collect collect;
    std::map<std::string, int> failures, stops;
    int stretches = 0, literal = 0, complete = 0, below = 0;
    std::string table;
    for (const TableInput& input : StretchTable()) {
        std::string row;
        for (std::uint32_t length : kTableLengths) {
            CVarnel record;
            input.load(record, length);
            const Outcome full = Analyse(record, length, false);
            const Outcome all = Analyse(record, length, true);
            ++stretches;
            literal += full.done();
            if (!full.done()) ++stops[full.failure];
            complete += all.done();
            if (full.done()) {
                EXPECT_EQ(all.bytes, full.bytes) << input.name << " " << length;
            }
            if (all.done()) {
                EXPECT_EQ(DocumentProblem(all.bytes, length), "") << input.name << " " << length;
                below += !RootsAtTheWidest(all.bytes);
            } else {
                ++failures[all.failure];
            }
            row += std::string(" ") + (full.done() ? "L" : "-") + (!all.done() ? "-" : RootsAtTheWidest(all.bytes) ? "C" : "c");
            collect.clear();
        }
        table += input.name + std::string(28 - std::min<std::size_t>(27, input.name.size()), ' ') + row + "\n";
    }
    std::printf("%s", table.c_str());
    std::printf("full tree %d, complete full tree %d (%d of them from a finer list) of %d stretches\n", literal,
                complete, below, stretches);
    for (const auto& [text, n] : stops) std::printf("  full tree stopped %d: %s\n", n, text.c_str());
    for (const auto& [text, n] : failures) std::printf("  %d left: %s\n", n, text.c_str());
    EXPECT_GE(complete * 100, stretches * 95);
}

}  // namespace

namespace {

// Stretches of the demo where a finer smoothing loses a pair that no single split
// made: the lowest node holding it forgets its splits, and the tree still begins at
// the widest smoothing, the same on one thread as on many.
TEST(CompleteFullTree, KeepsTheWidestSmoothingWhereAPairVanishesOutOfTurn) {
    for (std::uint32_t first : {7500u, 10500u}) {
        SCOPED_TRACE(first);
        Collect collect;
        CVarnel record;
        Load16(record, table::FileStretch(std::string(VARNEL_EXAMPLES) + "/demo.wav", first, 1024));
        Outcome one, all;
        {
            record.settings.threads = 1;
            one = Analyse(record, 1024, true);
        }
        {
            record.settings.threads = 9;
            all = Analyse(record, 1024, true);
        }
        ASSERT_TRUE(all.done()) << all.failure;
        EXPECT_EQ(DocumentProblem(all.bytes, 1024), "");
        EXPECT_TRUE(RootsAtTheWidest(all.bytes));
        EXPECT_EQ(one.bytes, all.bytes);
    }
}

// Stretches where the full tree stops: the widest smoothing leaves four extrema and
// more (speech, the demo, a strong second harmonic), and a stereo pair of them.
TEST(CompleteFullTree, SameBytesAndMessagesOnAnyThreadCount) {
    const std::vector<TableInput> table = StretchTable();
    for (std::size_t input : {0u, 10u, 17u}) {
        SCOPED_TRACE(table[input].name);
        Collect collect;
        CVarnel record;
        table[input].load(record, 512);
        Outcome one, many;
        std::vector<std::string> shownOne;
        {
            record.settings.threads = 1;
            one = Analyse(record, 512, true);
            shownOne = collect.shown();
        }
        collect.clear();
        {
            record.settings.threads = 9;
            many = Analyse(record, 512, true);
        }
        ASSERT_TRUE(one.done()) << one.failure;
        EXPECT_EQ(one.bytes, many.bytes);
        EXPECT_EQ(shownOne, collect.shown());
        ASSERT_EQ(shownOne.size(), 1u);  // the node count only: no box of the full tree's walk
        EXPECT_EQ(shownOne[0].rfind("Ready. Huge size: ", 0), 0u);
        TreeHead head;
        std::memcpy(&head, one.bytes.data() + kHeaderSize, sizeof head);
        EXPECT_GT(head.top1, 2u);
    }
}

// Stretches whose widest smoothings are flat to within their rounding, so that the
// extremum count changes between neighbouring scale values down to the last bit:
// the walk bounds its refinements there and still ends with a whole tree, the same
// on one thread as on many.
TEST(CompleteFullTree, EndsWhereTheCountFlickersAtTheWidestSmoothings) {
    struct Case {
        const char* name;
        double base, amplitude, period;
        std::uint32_t first;
    };
    const Case cases[] = {
        {"8-bit sine of period 37", 170, 40, 37, 0},
        {"8-bit sine of period 61", 170, 40, 61, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collect collect;
        std::vector<std::uint8_t> samples(1200);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::uint8_t>(std::lround(c.base + c.amplitude * std::sin(2 * M_PI * static_cast<double>(i) / c.period)));
        CVarnel record;
        Load8(record, samples);
        Outcome one, many;
        record.settings.threads = 1;
        CompleteFullTree(record, c.first, 1024, 1, false);
        one.bytes = Bytes(record.pvdData);
        record.settings.threads = 9;
        CompleteFullTree(record, c.first, 1024, 1, false);
        many.bytes = Bytes(record.pvdData);
        ASSERT_TRUE(one.done());
        EXPECT_EQ(DocumentProblem(one.bytes, 1024), "");
        EXPECT_EQ(one.bytes, many.bytes);
    }
}

TEST(CompleteFullTree, RefusesWhatTheFullTreeRefuses) {
    struct Case {
        const char* name;
        std::uint32_t length, interval;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"one sample", 1, 1, kTooFewExtrema},
        {"empty", 0, 1, kEmptyStretch},
        {"beyond the end", 33, 2, "Sorry, last sample exceeds full size.\n Please retry"},
    };
    for (const Case& c : cases) {
        Collect collect;
        CVarnel record;
        Load16(record, std::vector<std::int16_t>(64, 300));
        record.pvdData = HeapBlock::allocate(8, "stale");
        CompleteFullTree(record, 0, c.length, c.interval, true);
        EXPECT_TRUE(record.pvdData.empty()) << c.name;
        EXPECT_EQ(collect.shown(), std::vector<std::string>{c.text}) << c.name;
    }
    // Two extrema: the full tree's two leaves.
    Collect collect;
    CVarnel record;
    Load16(record, Sines(256, {256}, {12000}));
    const Outcome full = Analyse(record, 256, false), all = Analyse(record, 256, true);
    ASSERT_TRUE(all.done());
    EXPECT_EQ(all.bytes, full.bytes);
}

}  // namespace

namespace {

// The probes take their extremum lists from whichever path sums the smoothing: the
// full tree and the complete full tree save the direct path's bytes, or stop with its
// failure, whether the smoothings are forced direct, forced filtered or chosen by the
// cost model. Inputs: the stretch table (speech, the demo, tones, noise, stereo
// pairs), an 8-bit sine and flat runs between steps, whose plateaus the dither breaks.
TEST(CompleteFullTree, SmoothingPathsSaveTheSameBytes) {
    struct Case {
        std::string name;
        std::function<void(CVarnel&)> load;
        std::uint32_t length;
    };
    std::vector<Case> cases;
    const std::vector<TableInput> table = StretchTable();
    for (std::size_t i : {0u, 3u, 6u, 9u, 11u, 12u, 13u, 15u, 16u, 17u, 18u, 20u}) {
        const std::uint32_t length = i % 2 ? 1024 : 768;
        cases.push_back({table[i].name, [&table, i, length](CVarnel& r) { table[i].load(r, length); }, length});
    }
    cases.push_back({"8-bit sine", [](CVarnel& r) {
                         std::vector<std::uint8_t> s(1000);
                         for (std::size_t i = 0; i < s.size(); ++i)
                             s[i] = static_cast<std::uint8_t>(std::lround(128 + 90 * std::sin(0.05 * static_cast<double>(i))));
                         Load8(r, s);
                     }, 1000});
    cases.push_back({"flat runs", [](CVarnel& r) {
                         std::vector<std::int16_t> s(640);
                         for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>((i / 80) % 3 * 700);
                         Load16(r, s);
                     }, 640});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool complete : {false, true}) {
            Collect collect;
            std::vector<Outcome> outcomes;
            for (SmoothingPath path : {SmoothingPath::Direct, SmoothingPath::Filtered, SmoothingPath::Auto}) {
                CVarnel record;
                c.load(record);
                record.settings.smoothing = path;
                outcomes.push_back(Analyse(record, c.length, complete));
                EXPECT_EQ(record.settings.smoothing, path);
            }
            EXPECT_TRUE(outcomes[0].done() || !complete) << outcomes[0].failure;
            for (std::size_t k = 1; k < outcomes.size(); ++k) {
                EXPECT_EQ(outcomes[k].bytes, outcomes[0].bytes) << complete << " " << k;
                EXPECT_EQ(outcomes[k].failure, outcomes[0].failure) << complete << " " << k;
            }
        }
    }
}

}  // namespace
