// CountMax and CountMaxPcm: cyclic extremum counting, flat extrema and inflection
// runs, the run that wraps past the end, the diagnostic boxes and the alternation
// check of the lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/AlternationCheck.h"
#include "dsp/PcmRecord.h"
#include "platform/Failure.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"

using namespace varnel;

namespace {

// Feeds small hand-made signals to CountMax and CountMaxPcm and compares the counts, the listed
// extrema and the diagnostic texts with values worked out by hand. Most CountMax cases go through
// Count, which builds a matching header, prefills the output lists with the marker below, captures
// the message boxes and returns everything as one Counted. The marker shows up any record field
// the counter should have left alone. The remaining tests call the counters or CheckAlternation
// directly, where they need a null list, an unusual header, a thrown Failure or samples held in a
// record's own buffer.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// The two fields of an ExtremumRec that the counter fills; the middle word is left out and checked
// separately in Count.
struct Listed {
    std::uint32_t pos;
    double ampl;
    // Amplitudes are compared exactly, without a tolerance, so expected values must be the very
    // doubles the input holds.
    bool operator==(const Listed&) const = default;
};

// gtest finds this operator through the namespace of Listed and uses it to print readable pairs
// when a list comparison fails.
std::ostream& operator<<(std::ostream& os, const Listed& l) { return os << "(" << l.pos << ", " << l.ampl << ")"; }

struct Counted {
    std::uint32_t count1 = 0, count2 = 0;
    std::vector<Listed> list1, list2;
    std::vector<std::string> boxes;
};

// Runs CountMax over channel-major `values` of `channels` channels (header: 16-bit),
// with lists and diagnostics. Checks that the counter leaves the records' middle word
// alone.
Counted Count(const std::vector<double>& values, std::uint16_t channels = 1, bool lists = true) {
    // Frames per channel. The length of `values` should be a multiple of `channels`, because the
    // division drops a remainder.
    const auto n = static_cast<std::uint32_t>(values.size() / channels);
    const WaveHeader h = pcmfx::Header(channels, 16, n * 2u * channels);
    // A channel of n samples has at most n extrema, so the extra record always keeps its marker
    // and r1[count1] can be read even for empty input, where n is 0.
    std::vector<ExtremumRec> r1(n + 1, ExtremumRec{kUntouched, kUntouched, -1.0});
    // Sized by all samples rather than by one channel, because every channel after the first
    // appends to this list.
    std::vector<ExtremumRec> r2(values.size() + 1, ExtremumRec{kUntouched, kUntouched, -1.0});
    ConsoleMessages sink(nullptr);
    ScopedMessageSink scope(&sink);
    CVarnel record;
    Counted out;
    // A nonzero start value makes a count that is never written differ from an expected 0.
    out.count1 = out.count2 = 77;
    record.CountMax(values.data(), &h, &out.count1, &out.count2, lists ? r1.data() : nullptr,
                    lists ? r2.data() : nullptr, 1);
    // Without lists the counts are still set but r1 and r2 hold only markers, so nothing may be
    // copied from them.
    for (std::uint32_t i = 0; i < (lists ? out.count1 : 0); ++i) out.list1.push_back({r1[i].pos, r1[i].ampl});
    for (std::uint32_t i = 0; i < (lists ? out.count2 : 0); ++i) out.list2.push_back({r2[i].pos, r2[i].ampl});
    for (const auto& r : r1) EXPECT_EQ(r.mid, kUntouched);
    for (const auto& r : r2) EXPECT_EQ(r.mid, kUntouched);
    EXPECT_EQ(r1[out.count1].pos, kUntouched) << "nothing written beyond the list";
    out.boxes = sink.shown();
    return out;
}

// The exact text of one channel's diagnostic box: all extrema, how many of them are flat, and the
// inflection runs, which are not part of the first number.
std::string Box(int count, int flat, int inflection) {
    return "maximums= " + std::to_string(count) + "\nplainmax= " + std::to_string(flat) +
           "\nperegib= " + std::to_string(inflection) + "\n";
}

TEST(CountMax, MonoChannels) {
    struct Case {
        const char* what;
        std::vector<double> x;
        std::vector<Listed> list;
        int flat, inflection;
    };
    // The expected position of a flat extremum is the start of its run plus half its length,
    // rounded down, modulo the sample count. A run of 4 from index 1 gives 1 + 2 = 3; the wrapped
    // run of 3 in {5, 5, 0, 1, 0, 5} starts at 5 and gives (5 + 1) % 6 = 0. A run that wraps is
    // listed last, so a list need not be sorted by position.
    const Case cases[] = {
        {"strict", {0, 1, 0, -1}, {{1, 1}, {3, -1}}, 0, 0},
        {"extrema at both ends", {3, 0, 1, 0, 2}, {{0, 3}, {1, 0}, {2, 1}, {3, 0}}, 0, 0},
        {"flat maximum of 2", {0, 1, 1, 0, -1}, {{2, 1}, {4, -1}}, 1, 0},
        {"flat maximum of 4", {0, 4, 4, 4, 4, 0, -1}, {{3, 4}, {6, -1}}, 1, 0},
        {"inflection run", {0, 1, 1, 2, 3, 2}, {{0, 0}, {4, 3}}, 0, 1},
        {"wrapped flat maximum of 3", {5, 5, 0, 1, 0, 5}, {{2, 0}, {3, 1}, {4, 0}, {0, 5}}, 1, 0},
        {"wrapped flat minimum of 3", {0, 0, 5, 1, 5, 0}, {{2, 5}, {3, 1}, {4, 5}, {0, 0}}, 1, 0},
        {"wrapped run of 2 from the last sample", {7, 0, 1, 0, 7}, {{1, 0}, {2, 1}, {3, 0}, {0, 7}}, 1, 0},
        {"wrapped run of 4", {9, 9, 0, 1, 0, 9, 9}, {{2, 0}, {3, 1}, {4, 0}, {0, 9}}, 1, 0},
        {"wrapped inflection run", {2, 2, 3, 0, 2}, {{2, 3}, {3, 0}}, 0, 1},
        {"two samples", {1, 0}, {{0, 1}, {1, 0}}, 0, 0},
        {"one sample", {5}, {}, 0, 0},
        {"constant", {3, 3, 3, 3}, {}, 0, 0},
        {"empty", {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Counted got = Count(c.x);
        EXPECT_EQ(got.count1, c.list.size());
        EXPECT_EQ(got.count2, 0u);
        EXPECT_EQ(got.list1, c.list);
        // Empty input shows no box at all, whereas a single sample or a constant signal still
        // shows one with three zeros.
        const std::vector<std::string> boxes =
            c.x.empty() ? std::vector<std::string>{} : std::vector<std::string>{Box(int(c.list.size()), c.flat, c.inflection)};
        EXPECT_EQ(got.boxes, boxes);
    }
}

TEST(CountMax, StereoScansEachChannelWithFreshState) {
    // Channel 1 ends inside a run entered rising; channel 2 must not inherit that.
    const std::vector<double> ch1 = {5, 5, 0, 1, 0, 5};
    const std::vector<double> ch2 = {1, 1, 2, 3, 2, 0};
    // CountMax takes channel-major values: all of channel 1, then all of channel 2, not
    // interleaved frames.
    std::vector<double> both = ch1;
    both.insert(both.end(), ch2.begin(), ch2.end());

    // Channel 2 counted alone is the reference: its run of ones lies between 0 and 2, so it is an
    // inflection, and only 3 and 0 are extrema.
    const Counted mono2 = Count(ch2);
    const Counted stereo = Count(both, 2);
    EXPECT_EQ(stereo.count1, 4u);
    EXPECT_EQ(stereo.count2, mono2.count1);
    EXPECT_EQ(stereo.list2, mono2.list1);
    EXPECT_EQ(stereo.boxes, (std::vector<std::string>{Box(4, 1, 0), mono2.boxes.at(0)}));

    // Without lists the counts are the same and nothing is checked.
    const Counted counts = Count(both, 2, false);
    EXPECT_EQ(counts.count1, 4u);
    EXPECT_EQ(counts.count2, mono2.count1);
}

TEST(CountMax, FurtherChannelsGoToTheSecondList) {
    // In the third channel the run 1, 1 is a maximum listed at 0 + 1 = 1 and the run 0, 0 a
    // minimum listed at 2 + 1 = 3.
    const std::vector<double> three = {0, 1, 0, -1, /**/ 0, 2, 0, -2, /**/ 1, 1, 0, 0};
    const Counted got = Count(three, 3);
    EXPECT_EQ(got.count1, 2u);
    EXPECT_EQ(got.count2, 4u);
    // Channel 3 follows channel 2 in the same list and its positions start again from 0, so the
    // list itself does not mark where one channel ends.
    EXPECT_EQ(got.list2, (std::vector<Listed>{{1, 2}, {3, -2}, {1, 1}, {3, 0}}));
    EXPECT_EQ(got.boxes.size(), 3u);
}

TEST(CountMax, StereoWithoutASecondListListsChannelOneOnly) {
    const std::vector<double> both = {0, 1, 0, -1, /**/ 0, 2, 0, -2};
    // 16 data bytes are 4 frames of two 16-bit samples, matching the 8 values.
    const WaveHeader h = pcmfx::Header(2, 16, 16);
    std::vector<ExtremumRec> r1(5, ExtremumRec{kUntouched, kUntouched, -1.0});
    std::uint32_t c1 = 0, c2 = 0;
    CVarnel record;
    record.CountMax(both.data(), &h, &c1, &c2, r1.data(), nullptr, 0);
    EXPECT_EQ(c1, 2u);
    EXPECT_EQ(c2, 2u);
    EXPECT_EQ(r1[1].pos, 3u);
    EXPECT_EQ(r1[2].pos, kUntouched) << "channel 2 is counted, not listed";
}

TEST(CountMax, HeaderWithoutChannelsOrBitsCountsNothing) {
    const std::vector<double> x = {0, 1, 0, -1};
    // Either field being zero is enough; both counts must be reset from 9 to 0 rather than left as
    // they were.
    for (const auto& [channels, bits] : {std::pair<std::uint16_t, std::uint16_t>{0, 16}, {1, 0}}) {
        WaveHeader h = pcmfx::Header(channels, bits, 8);
        std::uint32_t c1 = 9, c2 = 9;
        CVarnel record;
        record.CountMax(x.data(), &h, &c1, &c2, nullptr, nullptr, 0);
        EXPECT_EQ(c1, 0u);
        EXPECT_EQ(c2, 0u);
    }
}

TEST(CountMax, UnorderedValuesReachTheAlternationCheck) {
    // A NaN compares as equal to its neighbours, so it can join two different values
    // into one "run": the lists then fail to alternate, and listing runs the check.
    struct Case {
        std::vector<double> x;
        const char* failure;
    };
    const Case cases[] = {
        {{2, 1, 2, NAN, 1, 0}, "Error counting in CountMax function(decrease)"},
        {{1, 0, NAN, 1, 2, 0}, "Error counting in CountMax function(increase)"},
    };
    for (const Case& c : cases) {
        const WaveHeader h = pcmfx::Header(1, 16, static_cast<std::uint32_t>(c.x.size() * 2));
        std::vector<ExtremumRec> r(c.x.size());
        std::uint32_t c1 = 0, c2 = 0;
        ConsoleMessages sink(nullptr);
        ScopedMessageSink scope(&sink);
        CVarnel record;
        record.CountMax(c.x.data(), &h, &c1, &c2, nullptr, nullptr, 0);  // counting alone checks nothing
        EXPECT_TRUE(sink.shown().empty());
        // Stays empty if nothing is thrown, so a missing Failure makes the comparison below fail.
        std::string failure;
        try {
            // One buffer can serve as both lists because a mono signal puts nothing in the second.
            record.CountMax(c.x.data(), &h, &c1, &c2, r.data(), r.data(), 0);
        } catch (const Failure& f) {
            failure = f.what();
        }
        EXPECT_EQ(failure, c.failure);
        // The last argument is 0, so these two boxes are not the per-channel diagnostics; they
        // come from the alternation check, which shows them before it throws.
        ASSERT_EQ(sink.shown().size(), 2u);
        EXPECT_EQ(sink.shown()[0].rfind("i= ", 0), 0u) << sink.shown()[0];
        EXPECT_NE(sink.shown()[0].find("\nmax1= " + std::to_string(c1) + "\n"), std::string::npos);
        EXPECT_EQ(sink.shown()[1].rfind("maxrec1[i].ampl= ", 0), 0u) << sink.shown()[1];
    }
}

TEST(AlternationCheck, FailureTexts) {
    struct Case {
        std::vector<double> ampl;
        // Selects the names used in the box texts: 1 gives max1 and maxrec1, 2 gives max2 and
        // maxrec2.
        int list;
        std::vector<std::string> boxes;  // empty: the list passes
        const char* failure;
    };
    // The check looks at each entry with its two cyclic successors and stops at the first triple
    // that does not turn. In {1, 5, 0, 2, 3, 0} the triples at 0 and 1 turn, but at 2 it reads 0,
    // 2, 3, which only rises. A single entry is its own successor, giving 5, 5, 5, and is reported
    // as a decrease; two entries always wrap to a, b, a and pass if they differ.
    const Case cases[] = {
        {{5}, 1,
         {"i= 0\nmax1= 1\n",
          "maxrec1[i].ampl= 5\nmaxrec1[(i+1)%(*max1)].ampl= 5\nmaxrec1[(i+2)%(*max1)].ampl 5\n"},
         "Error counting in CountMax function(decrease)"},
        {{1, 2}, 1, {}, nullptr},
        {{1, -1, 2, -2}, 2, {}, nullptr},
        {{1, 5, 0, 2, 3, 0}, 2,
         {"i= 2\nmax2= 6\n",
          "maxrec2[i].ampl= 0\nmaxrec2[(i+1)%(*max2)].ampl= 2\nmaxrec2[(i+2)%(*max2)].ampl 3\n"},
         "Error counting in CountMax function(increase)"},
        // The triple wraps around the end of the list.
        {{1, -1, 2147483647.0, 1.5}, 1,
         {"i= 2\nmax1= 4\n",
          "maxrec1[i].ampl= 2.14748e+09\nmaxrec1[(i+1)%(*max1)].ampl= 1.5\nmaxrec1[(i+2)%(*max1)].ampl 1\n"},
         "Error counting in CountMax function(decrease)"},
    };
    for (const Case& c : cases) {
        std::vector<ExtremumRec> records;
        for (std::size_t i = 0; i < c.ampl.size(); ++i) records.push_back({std::uint32_t(i), 0, c.ampl[i]});
        ConsoleMessages sink(nullptr);
        ScopedMessageSink scope(&sink);
        std::string failure;
        try {
            CheckAlternation(records.data(), static_cast<std::uint32_t>(records.size()), c.list);
        } catch (const Failure& f) {
            failure = f.what();
        }
        // Also proves that a passing list shows no boxes, since its expected vector is empty.
        EXPECT_EQ(sink.shown(), c.boxes);
        EXPECT_EQ(failure, c.failure ? c.failure : "");
    }
}

TEST(CountMaxPcm, ComparesBytesUnsignedAndWordsSigned) {
    struct Case {
        const char* what;
        std::uint16_t bits, channels;
        std::vector<std::int16_t> samples;  // 8-bit: one byte each
        std::uint32_t count1, count2;
    };
    // The first two cases count differently with the wrong signedness. Bytes read as signed would
    // be 0, -1, -128, -127, with 2 extrema instead of 4; words read as unsigned would be 65535, 1,
    // 0, 2, also with 2. The stereo samples are interleaved: channel 1 is 5, 5, 0, 1, 0, 5 and
    // channel 2 is 1, 1, 2, 3, 2, 0.
    const Case cases[] = {
        {"bytes 0 255 128 129", 8, 1, {0, 255, 128, 129}, 4, 0},
        {"words -1 1 0 2", 16, 1, {-1, 1, 0, 2}, 4, 0},
        {"stereo words", 16, 2, {5, 1, 5, 1, 0, 2, 1, 3, 0, 2, 5, 0}, 4, 2},
        {"stereo bytes", 8, 2, {5, 1, 5, 1, 0, 2, 1, 3, 0, 2, 5, 0}, 4, 2},
        {"constant", 16, 1, {4, 4, 4}, 0, 0},
        {"empty", 16, 2, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVarnel record;
        if (c.bits == 8) {
            // Narrows each value to one byte; 255 fits in the int16 table and stays 255 here.
            std::vector<std::uint8_t> bytes(c.samples.begin(), c.samples.end());
            pcmfx::Load8(record, bytes, c.channels);
        } else {
            pcmfx::Load16(record, c.samples, c.channels);
        }
        std::uint32_t c1 = 9, c2 = 9;
        record.CountMaxPcm(record.pBuffer.data(), &c1, &c2);
        EXPECT_EQ(c1, c.count1);
        EXPECT_EQ(c2, c.count2);
    }
}

TEST(CountMaxPcm, CountsOnlyTheFramesTheBufferHolds) {
    // The header claims 400 bytes; the buffer holds 4 samples.
    const std::vector<std::int16_t> samples = {0, 1, 0, -1};
    CVarnel record;
    // 8 is the number of bytes really loaded and 400 the size written in the header. Trusting the
    // header would mean reading 200 samples where 4 exist.
    pcmfx::Load(record, 1, 16, samples.data(), 8, 400);
    std::uint32_t c1 = 9, c2 = 9;
    record.CountMaxPcm(record.pBuffer.data(), &c1, &c2);
    // The maximum 1 and the minimum -1; the zeros between them lie on slopes.
    EXPECT_EQ(c1, 2u);
    EXPECT_EQ(c2, 0u);
}

}  // namespace
