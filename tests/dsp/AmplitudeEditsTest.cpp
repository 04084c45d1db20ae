// The in-place edits of a record's samples: Normalize, AdjustZero and Derivative in
// their 8- and 16-bit variants, including the cases they must leave alone and
// headers that disagree with the buffer.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/PcmRecord.h"

using namespace varnel;

namespace {

using Edit = void (CVarnel::*)();

struct Case8 {
    const char* what;
    Edit edit;
    std::vector<std::uint8_t> in, out;
};

struct Case16 {
    const char* what;
    Edit edit;
    std::vector<std::int16_t> in, out;
};

// Bytes are centred on 128, and the normalize gain is the whole part of 127 / peak. Bytes 88 and
// 168 lie 40 from the centre, 127 / 40 gives 3, and the results are 128 - 120 = 8 and 128 + 120 =
// 248. Byte 0 lies 128 away, which gives gain 0. A constant signal stays as it is, although a peak
// of 28 would allow gain 4.
TEST(AmplitudeEdits, EightBit) {
    // In the upper clamp row the centred samples 127, -128, -128 have mean -43, so 127 + 43 = 170
    // is held at 127 (byte 255) and -128 + 43 = -85 becomes byte 43. A derivative is each sample
    // minus its successor, and the last sample becomes 128, the zero level. A step beyond 127
    // halves the bytes first: 0 and 255 become 0 and 127, and 0 - 127 + 128 = 1.
    const Case8 cases[] = {
        {"normalize: constant", &CVarnel::Normalize8, {100, 100, 100}, {100, 100, 100}},
        {"normalize: peak 64 gives gain 1", &CVarnel::Normalize8, {64, 192, 130}, {64, 192, 130}},
        {"normalize: peak 127 gives gain 1", &CVarnel::Normalize8, {1, 255}, {1, 255}},
        {"normalize: peak 40 gives gain 3", &CVarnel::Normalize8, {88, 168, 128, 138}, {8, 248, 128, 158}},
        {"normalize: a byte 0 (gain 0) leaves the signal", &CVarnel::Normalize8, {0, 130, 140}, {0, 130, 140}},
        {"normalize: empty", &CVarnel::Normalize8, {}, {}},
        {"adjust zero: 0 255", &CVarnel::AdjustZero8, {0, 255}, {1, 255}},
        {"adjust zero: sum 0", &CVarnel::AdjustZero8, {100, 156}, {100, 156}},
        {"adjust zero: mean 2", &CVarnel::AdjustZero8, {130, 131, 129, 130}, {128, 129, 127, 128}},
        {"adjust zero: upper clamp", &CVarnel::AdjustZero8, {255, 0, 0}, {255, 43, 43}},
        {"adjust zero: empty", &CVarnel::AdjustZero8, {}, {}},
        {"derivative: small steps", &CVarnel::Derivative8, {128, 130, 129}, {126, 129, 128}},
        {"derivative: halving first", &CVarnel::Derivative8, {0, 255}, {1, 128}},
        {"derivative: step 127 needs no halving", &CVarnel::Derivative8, {228, 101, 101}, {255, 128, 128}},
        {"derivative: one byte", &CVarnel::Derivative8, {77}, {128}},
        {"derivative: empty", &CVarnel::Derivative8, {}, {}},
    };
    for (const Case8& c : cases) {
        CVarnel record;
        pcmfx::Load8(record, c.in);
        (record.*c.edit)();
        EXPECT_EQ(pcmfx::Bytes(record), c.out) << c.what;
    }
}

TEST(AmplitudeEdits, SixteenBit) {
    // The gain is 32767 / peak cut to a whole number, so 1000 gives 32. The mean keeps its
    // fraction and the difference is cut toward zero: for 0, 1, 1 the mean is 2/3, and both -2/3
    // and 1/3 become 0. When halving, -3 and 32767 become -1 and 16383, whose difference is
    // -16384.
    const Case16 cases[] = {
        {"normalize: constant", &CVarnel::Normalize16, {-7, -7}, {-7, -7}},
        {"normalize: peak 1000 gives gain 32", &CVarnel::Normalize16, {1000, -500, 3}, {32000, -16000, 96}},
        {"normalize: negative peak", &CVarnel::Normalize16, {-1000, 10}, {-32000, 320}},
        {"normalize: peak 16384 gives gain 1", &CVarnel::Normalize16, {16384, -3}, {16384, -3}},
        {"normalize: -32768 (gain 0) leaves the signal", &CVarnel::Normalize16, {-32768, 5}, {-32768, 5}},
        {"normalize: empty", &CVarnel::Normalize16, {}, {}},
        {"adjust zero: mean 15", &CVarnel::AdjustZero16, {10, 20}, {-5, 5}},
        {"adjust zero: sum 0", &CVarnel::AdjustZero16, {5, -5}, {5, -5}},
        {"adjust zero: truncation toward zero", &CVarnel::AdjustZero16, {0, 1, 1}, {0, 0, 0}},
        {"adjust zero: clamps", &CVarnel::AdjustZero16, {32767, -32768, -32768}, {32767, -21845, -21845}},
        {"adjust zero: lower clamp is -32767", &CVarnel::AdjustZero16, {-32768, 32767, 2}, {-32767, 32766, 1}},
        {"adjust zero: empty", &CVarnel::AdjustZero16, {}, {}},
        {"derivative: small steps", &CVarnel::Derivative16, {1, 5, 2}, {-4, 3, 0}},
        {"derivative: halving first", &CVarnel::Derivative16, {30000, -30000}, {30000, 0}},
        {"derivative: halving truncates toward zero", &CVarnel::Derivative16, {-3, 32767}, {-16384, 0}},
        {"derivative: step 32767 needs no halving", &CVarnel::Derivative16, {32767, 0}, {32767, 0}},
        {"derivative: one sample", &CVarnel::Derivative16, {9}, {0}},
        {"derivative: empty", &CVarnel::Derivative16, {}, {}},
    };
    for (const Case16& c : cases) {
        CVarnel record;
        pcmfx::Load16(record, c.in);
        (record.*c.edit)();
        EXPECT_EQ(pcmfx::Words(record), c.out) << c.what;
    }
}

// Two channels are one sequence in storage order: one gain, one mean, and
// differences across the channel boundary.
TEST(AmplitudeEdits, StereoIsOneSequence) {
    CVarnel record;
    pcmfx::Load16(record, {1000, 10, -20, 0}, 2);
    record.Normalize16();
    EXPECT_EQ(pcmfx::Words(record), (std::vector<std::int16_t>{32000, 320, -640, 0}));
    // The second edit starts from the normalized samples: 32000 - 320 = 31680, 320 + 640 = 960,
    // -640 - 0 = -640. No step exceeds 32767, so nothing is halved.
    record.Derivative16();
    EXPECT_EQ(pcmfx::Words(record), (std::vector<std::int16_t>{31680, 960, -640, 0}));
}

// An edit touches the data the header states, and never more than the buffer holds.
TEST(AmplitudeEdits, HeaderAndBufferDisagree) {
    const std::vector<std::uint8_t> bytes = {0, 255, 7};
    struct Case {
        long claimed;
        std::vector<std::uint8_t> out;
    };
    // A claim of 2 leaves byte 7 alone and makes 255 the last sample, hence 128. With all three
    // bytes in play the halves are 0, 127 and 3, so the middle result is 127 - 3 + 128 = 252, and
    // a claim of 4096 must give the same.
    for (const Case& c : {Case{2, {1, 128, 7}}, Case{3, {1, 252, 128}}, Case{4096, {1, 252, 128}}}) {
        CVarnel record;
        pcmfx::Load(record, 1, 8, bytes.data(), bytes.size(), c.claimed);
        record.Derivative8();
        EXPECT_EQ(pcmfx::Bytes(record), c.out) << "claimed " << c.claimed;
        EXPECT_EQ(record.wavHeader.dataSize, std::uint32_t(c.claimed)) << "the header is untouched";
    }
    // Words: a claim beyond the buffer edits the held words only.
    const std::vector<std::int16_t> words = {1000, -500};
    for (Edit edit : {&CVarnel::Normalize16, &CVarnel::AdjustZero16, &CVarnel::Derivative16}) {
        CVarnel record;
        // The 4 counts bytes, which is two words, while the header claims 1 << 20 bytes.
        pcmfx::Load(record, 1, 16, words.data(), 4, 1 << 20);
        CVarnel exact;
        pcmfx::Load16(exact, words);
        (record.*edit)();
        (exact.*edit)();
        EXPECT_EQ(pcmfx::Words(record), pcmfx::Words(exact));
    }
    // A new record (empty buffer) is left alone by every edit.
    for (Edit edit : {&CVarnel::Normalize8, &CVarnel::Normalize16, &CVarnel::AdjustZero8, &CVarnel::AdjustZero16,
                      &CVarnel::Derivative8, &CVarnel::Derivative16}) {
        CVarnel record;
        // The header now claims data that the empty buffer does not have, so an edit that went by
        // the header alone would reach outside it.
        record.wavHeader.dataSize = 100;
        (record.*edit)();
        EXPECT_EQ(record.pBuffer.size(), 0u);
    }
}

}  // namespace
