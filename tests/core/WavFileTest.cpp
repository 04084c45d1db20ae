// Reading and writing documents as WAV files: canonical round trips, the wider forms
// accepted on reading, every fault with its own text, and tree documents.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/DocumentFile.h"
#include "core/ReadModes.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/HeapBlock.h"
#include "WavFixtures.h"

using namespace fixtures;
using varnel::Failure;
using varnel::HeapBlock;

namespace {

// The bytes handed to the archive make Serialize load. Nothing is caught here, so a Failure passes
// on to the caller.
void ReadInto(CVarnel& record, const Bytes& file) {
    MemoryArchive ar(file);
    record.Serialize(ar);
}

// An archive built without bytes makes Serialize store, and what was written is then collected
// from it. The record is not const because the same Serialize both loads and saves.
Bytes Saved(CVarnel& record) {
    MemoryArchive ar;
    record.Serialize(ar);
    return ar.bytes();
}

// The default kind equals that of a fatal fault, so the kind alone cannot tell an opened file from
// a failed one; the text has to be compared as well.
struct Outcome {
    std::string text;
    Failure::Kind kind = Failure::Kind::Fatal;
};

// Only Failure is turned into an Outcome; any other exception reaches the test framework and fails
// the test. The caller passes the record in, so its state after a failed read can still be
// examined.
Outcome FailureReading(CVarnel& record, const Bytes& file) {
    try {
        ReadInto(record, file);
    } catch (const Failure& f) {
        return {f.what(), f.kind()};
    }
    // This marker matches none of the expected texts, so a file that opens by mistake shows up as
    // a mismatch.
    return {"(opened)", Failure::Kind::Fatal};
}

// A new record for each call keeps one case from influencing the next.
Outcome FailureOf(const Bytes& file) {
    CVarnel record;
    return FailureReading(record, file);
}

// Copies the header as it lies in memory. Comparing this with file bytes works only while the
// structure has the 44-byte layout of the file, without padding.
Bytes HeaderBytes(const CVarnel& r) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r.wavHeader);
    return Bytes(p, p + 44);
}

Bytes BufferBytes(const CVarnel& r) { return Bytes(r.pBuffer.data(), r.pBuffer.data() + r.pBuffer.size()); }

// The three typed pointers are views of one payload, so all must hold the same address inside the
// record's own block: offset 44 behind a WAV header, 88 when a 44-byte tree head follows it.
void ExpectViewsAt(const CVarnel& r, std::size_t offset) {
    const std::uint8_t* payload = r.pBuffer.data() + offset;
    EXPECT_EQ(r.pSamples8, payload);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(r.pSamples16), payload);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(r.pValues), payload);
}

const Format kMono16{1, 1, 11025, 16};

}  // namespace

TEST(WavRead, CanonicalFilesReopenAndSaveByteForByte) {
    struct Case {
        const char* name;
        Format format;
        Bytes samples;
        // Whole frames only. Five 16-bit samples in stereo are 10 bytes at 4 bytes per frame,
        // which gives 2; the 2 bytes left over are not counted but must still be kept and saved.
        std::uint32_t perChannel;
    } cases[] = {
        {"mono 8-bit", {1, 1, 8000, 8}, {128, 200, 50, 128, 7}, 5},
        {"stereo 8-bit", {1, 2, 22050, 8}, {1, 2, 3, 4}, 2},
        {"mono 16-bit", kMono16, Samples16({0, 5, 0, -5}), 4},
        {"stereo 16-bit", {1, 2, 44100, 16}, Samples16({1, -1, 300, -300, 32767, -32768}), 3},
        {"stereo 16-bit, incomplete last frame", {1, 2, 44100, 16}, Samples16({1, 2, 3, 4, 5}), 2},
        {"empty data chunk", kMono16, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = CanonicalPcm(c.format, c.samples);
        const std::string in = TestScratchPath("in.wav"), out = TestScratchPath("out.wav");
        WriteBytes(in, file);
        CVarnel record;
        varnel::ReadDocument(record, in);
        // The header is held twice, in wavHeader and at the front of the buffer, and both copies
        // must equal the file's first 44 bytes.
        EXPECT_EQ(HeaderBytes(record), Bytes(file.begin(), file.begin() + 44));
        EXPECT_EQ(BufferBytes(record), file);
        EXPECT_EQ(varnel::SamplesPerChannel(record.wavHeader), c.perChannel);
        ExpectViewsAt(record, 44);
        varnel::WriteDocument(record, out);
        EXPECT_EQ(ReadBytes(out), file);
        varnel::WriteDocument(record, out);  // saving twice gives the same file
        EXPECT_EQ(ReadBytes(out), file);
        std::remove(in.c_str());
        std::remove(out.c_str());
    }
}

TEST(WavRead, AcceptedWiderFormsComeOutInCanonicalForm) {
    const Bytes samples = Samples16({7, -7, 9});
    const Bytes fmt = FormatFields(kMono16);
    Bytes fmt18 = fmt;
    Put16(fmt18, 0);  // cbSize
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"chunk before fmt", Riff({Chunk("JUNK", Bytes(10, 0xEE)), Chunk("fmt ", fmt), Chunk("data", samples)})},
        {"LIST before data", Riff({Chunk("fmt ", fmt), Chunk("LIST", Bytes(12, 'x')), Chunk("data", samples)})},
        {"18-byte fmt", Riff({Chunk("fmt ", fmt18), Chunk("data", samples)})},
        {"odd-sized chunk without pad", Riff({Chunk("fmt ", fmt), Chunk("note", {1, 2, 3}), Chunk("data", samples)})},
        {"chunk after data", Riff({Chunk("fmt ", fmt), Chunk("data", samples), Chunk("LIST", Bytes(4, 0))})},
        {"RIFF size beyond the file", Riff({Chunk("fmt ", fmt), Chunk("data", samples)}, 0xFFFFFFFF)},
        {"several chunks on both sides",
         Riff({Chunk("bext", Bytes(3, 1)), Chunk("JUNK", {}), Chunk("fmt ", fmt18), Chunk("fact", Bytes(4, 0)),
               Chunk("LIST", Bytes(5, 2)), Chunk("data", samples)})},
    };
    // Each case carries the same format and samples, so one image serves as the expected result
    // for all of them: extra chunks are dropped and fmt shrinks to 16 bytes.
    const Bytes canonical = CanonicalPcm(kMono16, samples);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVarnel record;
        ReadInto(record, c.file);
        EXPECT_EQ(record.wavHeader.fmtSize, 16u);
        // The RIFF size counts everything after its own field: 44 header bytes less 8, plus the
        // data. Here that is 6 + 36 = 42, whatever size the file declared.
        EXPECT_EQ(record.wavHeader.riffSize, samples.size() + 36);
        EXPECT_EQ(Saved(record), canonical);
        // The second save shows that the first one did not alter the record.
        EXPECT_EQ(Saved(record), canonical);
    }
}

TEST(WavRead, PadByteAfterAnOddChunkIsTakenAsPartOfTheNextChunkId) {
    // The chunk declares 3 bytes but carries 4. The reader resumes right after the third, so it
    // sees a zero byte and "dat" as the id, and takes the size from 'a', 4, 0, 0, which is 0x461
    // or 1121 bytes, far beyond the end of the file.
    Bytes padded = Riff({Chunk("fmt ", FormatFields(kMono16)), Chunk("note", {1, 2, 3, 0}, 3),
                         Chunk("data", Samples16({1, 2}))});
    EXPECT_NE(FailureOf(padded).text, "(opened)");
}

TEST(WavRead, EachFaultGivesItsOwnTextInOrder) {
    const Bytes fmt = FormatFields(kMono16);
    const Bytes samples = Samples16({1, 2, 3, 4});
    auto withFormat = [&](Format f) { return CanonicalPcm(f, samples); };
    // The image is taken by value, so shortening it leaves the caller's copy whole.
    auto truncated = [](Bytes b, long drop) {
        b.erase(b.end() - drop, b.end());
        return b;
    };
    Bytes rifx = CanonicalPcm(kMono16, samples);
    std::memcpy(rifx.data(), "RIFX", 4);
    Bytes notWave = CanonicalPcm(kMono16, samples);
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    // Two faults in one file: the wrong form type has to be reported before the float tag.
    Bytes notWaveAndFloat = withFormat({3, 1, 8000, 16});
    std::memcpy(notWaveAndFloat.data() + 8, "AVI ", 4);
    Bytes hugeData = CanonicalPcm(kMono16, samples);
    Set32(hugeData, 40, 0xFFFFFFD4);  // 44 more bytes do not fit in 32 bits
    // One less than the size above: 0xFFFFFFD3 + 44 is 0xFFFFFFFF, which still fits in 32 bits.
    // The failure must therefore come from the missing data and not from the size of the block.
    Bytes largestData = CanonicalPcm(kMono16, samples);
    Set32(largestData, 40, 0xFFFFFFD3);
    // Declares 8 bytes although all 16 follow, so it is the declared size that gets the chunk
    // refused.
    Bytes shortFmt = Riff({Chunk("fmt ", fmt, 8), Chunk("data", samples)});

    Bytes tree = StereoMaximaTree();
    // The header is complete, but only 43 of the 44 bytes of the tree head are there.
    Bytes shortHead = Bytes(tree.begin(), tree.begin() + 44 + 43);
    Bytes notTree = tree;
    std::memcpy(notTree.data() + 44, "TRE!", 4);
    Bytes hugeTree = tree;
    Set32(hugeTree, 84, 0xFFFFFFA8);  // 88 more bytes do not fit in 32 bits
    // 0xFFFFFFA7 + 88 is exactly 0xFFFFFFFF, the largest block that passes the 32-bit limit, so
    // this case gets as far as the check against the file's length.
    Bytes largestTree = tree;
    Set32(largestTree, 84, 0xFFFFFFA7);
    // Only 8 bytes follow the header, too few for a tree head. The expected text names the chunk
    // id, so the id has to be checked before the head is read.
    Bytes varnelWithData = withFormat({varnel::WAVE_FORMAT_VARNEL, 1, 8000, 16});
    Bytes damaged = tree;
    Set16(damaged, 52, 7);  // kind

    const auto fatal = Failure::Kind::Fatal;
    const auto format = Failure::Kind::FileFormat;
    // The RIFF size limits the search for chunks. In a canonical file the fmt id ends 8 bytes
    // after the size field and the data id 32 bytes after it. A size of 8 therefore hides fmt, 9
    // admits fmt but hides data, and 32 still hides data.
    struct Case {
        const char* name;
        Bytes file;
        std::string text;
        Failure::Kind kind;
    } cases[] = {
        {"not RIFF", rifx, "Not a RIFF format in Wav File!", fatal},
        {"not WAVE", notWave, "Not a WAVE format in Wav File!", fatal},
        {"not WAVE comes before the format tag", notWaveAndFloat, "Not a WAVE format in Wav File!", fatal},
        {"no fmt before R", Riff({Chunk("JUNK", Bytes(4, 0)), Chunk("data", samples)}, 8),
         "Not found FMT_ chunk in Wav File!", fatal},
        {"RIFF size 8", Riff({Chunk("fmt ", fmt), Chunk("data", samples)}, 8), "Not found FMT_ chunk in Wav File!",
         fatal},
        {"RIFF size 0 and a float format", Riff({Chunk("fmt ", FormatFields({3, 1, 8000, 32})), Chunk("data", samples)}, 0),
         "Not found FMT_ chunk in Wav File!", fatal},
        {"float format", withFormat({3, 1, 8000, 32}), "Not PCM or Varnel format in Wav File!", fatal},
        {"RIFF size 32", Riff({Chunk("fmt ", fmt), Chunk("data", samples)}, 32), "Not found DATA chunk in Wav File!",
         fatal},
        {"RIFF size 9", Riff({Chunk("fmt ", fmt), Chunk("data", samples)}, 9), "Not found DATA chunk in Wav File!",
         fatal},
        {"no data before R", Riff({Chunk("fmt ", fmt), Chunk("LIST", Bytes(8, 0)), Chunk("data", samples)}, 44),
         "Not found DATA chunk in Wav File!", fatal},
        {"block beyond 32 bits", hugeData, "Bad Memory Reallocation", fatal},
        {"data size beyond the file", largestData, "DATA read not complete, end of Wav File!", fatal},
        {"truncated samples", truncated(CanonicalPcm(kMono16, samples), 1), "DATA read not complete, end of Wav File!",
         fatal},
        {"fmt shorter than 16", shortFmt, "Unexpected file format.", format},
        {"file ends inside a skipped chunk", truncated(Riff({Chunk("fmt ", fmt), Chunk("LIST", Bytes(20, 0))}), 5),
         "Unexpected file format.", format},
        {"short tree head", shortHead, "TREEHEAD read not complete!", fatal},
        {"not a TREE head", notTree, "Out of tree chunk in Varnel Wav File!", fatal},
        {"tree block beyond 32 bits", hugeTree, "Bad Memory Reallocation", fatal},
        {"tree payload beyond the file", largestTree, "TDATA read not complete, end of Wav File!", fatal},
        {"truncated tree payload", truncated(tree, 1), "TDATA read not complete, end of Wav File!", fatal},
        {"damaged tree head", damaged, "Damaged tree document: unknown kind 7.", fatal},
        {"Varnel tag with a data chunk", varnelWithData,
         "Damaged tree document: its payload chunk is \"data\" instead of \"xxxx\".", fatal},
        {"no channels", withFormat({1, 0, 8000, 16}), "Not 1 or 2 channels in Wav File! (0 channels)", fatal},
        {"three channels", withFormat({1, 3, 8000, 16}), "Not 1 or 2 channels in Wav File! (3 channels)", fatal},
        {"24-bit samples", withFormat({1, 1, 8000, 24}), "Not 8 or 16 bits per sample in Wav File! (24 bits)", fatal},
        {"reported after the file's own faults", truncated(withFormat({1, 3, 8000, 24}), 1),
         "DATA read not complete, end of Wav File!", fatal},
    };
    // The last case combines 3 channels, 24 bits and a missing byte and expects the text about
    // incomplete data: channel count and sample width are judged only after the payload has been
    // read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome = FailureOf(c.file);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_EQ(outcome.kind, c.kind);
    }
}

TEST(WavRead, FileEndingInsideAFixedFieldIsUnexpectedFileFormat) {
    const Bytes pcm = CanonicalPcm(kMono16, Samples16({1, 2}));
    // A cut of 0 is a failure here because the archive is handed straight to Serialize. An empty
    // file opened through ReadDocument is an empty document instead.
    for (std::size_t cut = 0; cut < 44; ++cut) {
        SCOPED_TRACE(cut);
        Outcome outcome = FailureOf(Bytes(pcm.begin(), pcm.begin() + static_cast<long>(cut)));
        EXPECT_EQ(outcome.text, "Unexpected file format.");
        EXPECT_EQ(outcome.kind, Failure::Kind::FileFormat);
    }
    // With all 44 header bytes present the fixed fields are complete, and the fault becomes the 4
    // declared data bytes that are not there.
    EXPECT_EQ(FailureOf(Bytes(pcm.begin(), pcm.begin() + 44)).text, "DATA read not complete, end of Wav File!");
}

TEST(WavRead, SizesBeyondTheFileAreRefusedBeforeAnyBlockIsAllocated) {
    Bytes pcm = CanonicalPcm(kMono16, Samples16({1, 2}));
    // Large but within the 32-bit limit even with 88 bytes added, so the refusal cannot come from
    // the overflow check.
    Set32(pcm, 40, 0x7FFFFFF0);
    Bytes tree = StereoMaximaTree();
    Set32(tree, 84, 0x7FFFFFF0);
    CVarnel record;
    // The next allocation would fail with "Bad Memory Reallocation": none is made.
    HeapBlock::failAfter(0);
    EXPECT_EQ(FailureReading(record, pcm).text, "DATA read not complete, end of Wav File!");
    EXPECT_EQ(FailureReading(record, tree).text, "TDATA read not complete, end of Wav File!");
    // The setting belongs to the class and not to this record, so it has to be switched off or it
    // would carry over into later tests.
    HeapBlock::failAfter(-1);
}

// A read may replace the record's content only once the new content is complete and accepted. The
// failing files stop at different stages: at the format tag, in the payload, inside the header and
// in the check of the tree.
TEST(WavRead, AFailedReadLeavesTheRecordAsItWas) {
    const Bytes good = CanonicalPcm(kMono16, Samples16({0, 5, 0, -5}));
    CVarnel record;
    ReadInto(record, good);
    const Bytes failing[] = {
        CanonicalPcm({3, 1, 8000, 32}, Samples16({1})),
        Bytes(good.begin(), good.end() - 1),
        Bytes(good.begin(), good.begin() + 30),
        StereoMaximaTree(varnel::TREE_FULL),  // a kind-2 head over level tables: damaged
    };
    // The same record goes through all the failures, so a change left behind by one of them would
    // show.
    for (const Bytes& file : failing) {
        EXPECT_THROW(ReadInto(record, file), Failure);
        EXPECT_EQ(BufferBytes(record), good);
        EXPECT_EQ(HeaderBytes(record), Bytes(good.begin(), good.begin() + 44));
        // The views must still point into the old block; equal bytes alone would not reveal a
        // pointer that had already been moved.
        ExpectViewsAt(record, 44);
    }
    HeapBlock::failAfter(0);  // the block for the new content cannot be had
    try {
        ReadInto(record, CanonicalPcm(kMono16, Samples16({9, 9, 9})));
        // This records a failure and by default does not throw, so control still reaches the line
        // that switches the allocation failure off.
        ADD_FAILURE() << "the read must fail";
    } catch (const Failure& f) {
        EXPECT_STREQ(f.what(), "Bad Memory Reallocation");
    }
    HeapBlock::failAfter(-1);
    EXPECT_EQ(BufferBytes(record), good);
}

TEST(TreeDocumentFile, ReopensWithTheSameHeadPayloadAndPointers) {
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"stereo maxima tree", StereoMaximaTree()},
        {"stereo skeleton", StereoMaximaTree(varnel::TREE_SKELETON)},
        {"mono one-level tree", MonoOneLevelTree()},
        {"stereo full tree", StereoFullTree()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        varnel::TreeHead head;
        std::memcpy(&head, c.file.data() + 44, 44);
        Bytes expected = c.file;  // what a save writes: RIFF size = dataSize + 80
        // The head adds 44 bytes to the usual 36. The stereo maxima tree has 176 payload bytes, so
        // its RIFF size becomes 256, although the fixture's file says 68.
        Set32(expected, 4, head.dataSize + 80);

        const std::string in = TestScratchPath("in.wav"), out = TestScratchPath("out.wav");
        WriteBytes(in, c.file);
        CVarnel record;
        varnel::ReadDocument(record, in);
        // The corrected RIFF size is expected in the buffer right after reading, not just in the
        // saved file.
        EXPECT_EQ(BufferBytes(record), expected);
        EXPECT_EQ(record.wavHeader.riffSize, head.dataSize + 80);
        EXPECT_EQ(std::memcmp(&record.treeHead, &head, 44), 0);
        ExpectViewsAt(record, 88);

        const std::uint8_t* payload = record.pBuffer.data() + 88;
        const std::uint64_t channels = record.wavHeader.channels;
        if (head.kind == varnel::TREE_FULL) {
            EXPECT_EQ(record.pNodes1, payload);
            // Channel 2's nodes follow channel 1's. With count1 = 4 and top1 = 2 channel 1 has (12
            // - 2) / 2 = 5 nodes of 88 bytes, so the second block starts at byte 440.
            EXPECT_EQ(record.pNodes2, payload + (3 * head.count1 - head.top1) / 2 * 88);
            // The kind decides which set of pointers is filled: a full tree has nodes and no level
            // tables, the other kinds the reverse.
            EXPECT_EQ(record.pLevels1, nullptr);
        } else {
            EXPECT_EQ(record.pLevels1, payload);
            EXPECT_EQ(record.pLevels2, payload + head.levels * 4);
            // The level tables of all channels come before the records. The stereo tree with 2
            // levels has 16 bytes of tables, so channel 1's records start at 16 and channel 2's at
            // 16 + 6 * 16 = 112. In the mono tree the expected pRecs2 is the end of the payload
            // and pLevels2 coincides with pRecs1, so neither gives a second channel to read.
            EXPECT_EQ(record.pRecs1, payload + channels * head.levels * 4);
            EXPECT_EQ(record.pRecs2, record.pRecs1 + head.count1 * 16);
            EXPECT_EQ(record.pNodes1, nullptr);
        }

        varnel::WriteDocument(record, out);
        EXPECT_EQ(ReadBytes(out), expected);
        EXPECT_EQ(ReadBytes(out).size(), head.dataSize + 88u);
        // A stale RIFF size in memory does not reach the file.
        record.wavHeader.riffSize = 1234;
        // The size in the buffer's copy of the header is spoiled too, so the save can take the
        // right value from neither copy and has to derive it from the tree head.
        std::uint32_t stale = 1234;
        std::memcpy(record.pBuffer.data() + 4, &stale, 4);
        varnel::WriteDocument(record, out);
        EXPECT_EQ(ReadBytes(out), expected);

        CVarnel reopened;
        varnel::ReadDocument(reopened, out);
        EXPECT_EQ(BufferBytes(reopened), expected);
        // Each record has its own block, so addresses differ between the two and only distances
        // from the start can be compared. A null pointer becomes -1, which no real offset can
        // equal.
        auto offset = [](const CVarnel& r, const std::uint8_t* p) { return p ? p - r.pBuffer.data() : -1; };
        EXPECT_EQ(offset(reopened, reopened.pRecs2), offset(record, record.pRecs2));
        EXPECT_EQ(offset(reopened, reopened.pNodes2), offset(record, record.pNodes2));
        std::remove(in.c_str());
        std::remove(out.c_str());
    }
}

// With a PCM tag the payload chunk's id decides: "xxxx" makes the document a tree. The reverse
// mix, a Varnel tag over a data chunk, is refused as damaged.
TEST(TreeDocumentFile, PcmTagWithAMarkerChunkIsReadAsATreeAndKeepsItsTag) {
    Bytes file = StereoMaximaTree();
    Set16(file, 20, varnel::WAVE_FORMAT_PCM);
    CVarnel record;
    ReadInto(record, file);
    EXPECT_EQ(record.wavHeader.formatTag, varnel::WAVE_FORMAT_PCM);
    // The marker chunk's own size is 0, so the header describes no PCM samples.
    EXPECT_EQ(varnel::SamplesPerChannel(record.wavHeader), 0u);
    ExpectViewsAt(record, 88);
    EXPECT_EQ(record.pLevels1, record.pBuffer.data() + 88);
    Bytes expected = file;
    Set32(expected, 4, record.treeHead.dataSize + 80);
    EXPECT_EQ(Saved(record), expected);
}

TEST(EmptyDocument, EmptyFileOpensEmptyAndEmptyDocumentSavesEmptyFile) {
    const std::string path = TestScratchPath("empty.wav");
    WriteBytes(path, {});
    varnel::ReadModes modes;
    modes.eegChannel = 3;
    modes.addChannelMode = 1;
    CVarnel record;
    {
        // Arming lasts for this scope. The reader works on the caller's modes and not on a copy,
        // which is why they can be checked afterwards.
        varnel::ArmedRead armed(record.readModes, modes);
        varnel::ReadDocument(record, path);
    }
    EXPECT_EQ(modes.eegChannel, 3);  // the file was not read at all: modes stay armed
    EXPECT_EQ(modes.addChannelMode, 1);
    EXPECT_EQ(record.pBuffer.size(), 0u);
    // An empty document is recognised by format tag 0 and an empty buffer, while channels and bits
    // still hold usable values.
    EXPECT_EQ(record.wavHeader.formatTag, 0);
    EXPECT_EQ(record.wavHeader.channels, 1);
    EXPECT_EQ(record.wavHeader.bitsPerSample, 16);

    // Starting from a file with content shows that saving an empty document really empties it; a
    // save that merely wrote nothing would leave these three bytes.
    WriteBytes(path, {1, 2, 3});
    varnel::WriteDocument(record, path);
    EXPECT_TRUE(ReadBytes(path).empty());
    EXPECT_TRUE(Saved(record).empty());
    std::remove(path.c_str());
}

TEST(DocumentFile, MissingFileFailsToOpenAndAFailedSaveKeepsThePreviousFile) {
    CVarnel record;
    try {
        varnel::ReadDocument(record, TestScratchPath("does-not-exist.wav"));
        ADD_FAILURE() << "opening a missing file must fail";
    } catch (const Failure& f) {
        EXPECT_STREQ(f.what(), "Failed to open document.");
    }

    const std::string path = TestScratchPath("keep.wav");
    const Bytes previous = CanonicalPcm(kMono16, Samples16({1, 2, 3}));
    WriteBytes(path, previous);
    // A header that claims more samples than the buffer holds cannot be saved.
    record.wavHeader.formatTag = varnel::WAVE_FORMAT_PCM;
    // The failed open left the buffer empty, so 100 bytes of samples are claimed and none are
    // there.
    record.wavHeader.dataSize = 100;
    EXPECT_THROW(varnel::WriteDocument(record, path), Failure);
    EXPECT_EQ(ReadBytes(path), previous);

    EXPECT_THROW(varnel::WriteDocument(record, TestScratchPath("no-such-dir/x.wav")), Failure);

    // A size the RIFF field cannot express is refused instead of wrapping round.
    for (std::uint16_t tag : {varnel::WAVE_FORMAT_PCM, varnel::WAVE_FORMAT_VARNEL}) {
        CVarnel huge;
        huge.wavHeader.formatTag = tag;
        // Adding 36 for PCM would wrap to 20, and adding 80 for a tree would wrap to 64. Both
        // sizes are set so that the one selected by the tag is too large in either pass.
        huge.wavHeader.dataSize = 0xFFFFFFF0u;
        huge.treeHead.dataSize = 0xFFFFFFF0u;
        try {
            varnel::WriteDocument(huge, path);
            ADD_FAILURE() << "a document past 4 GiB must not be saved";
        } catch (const Failure& f) {
            EXPECT_STREQ(f.what(), "Failed to save document.");
            // The general text stays in what(); the path and the reason travel separately in
            // detail().
            EXPECT_EQ(f.detail(), path + ": the document is larger than the 4 GiB a WAV file can hold");
        }
        EXPECT_EQ(ReadBytes(path), previous);
    }
    std::remove(path.c_str());
}

TEST(ReadingModes, EegChannelIsHandedOverOnlyForFilesThatAreNotRiff) {
    varnel::ReadModes modes;
    modes.eegChannel = 2;
    CVarnel record;
    // Declared after the modes and the record, so it is destroyed before them. It stays in force
    // for both reads below.
    varnel::ArmedRead armed(record.readModes, modes);
    ReadInto(record, CanonicalPcm(kMono16, Samples16({1, 2})));
    EXPECT_EQ(modes.eegChannel, 2);  // a RIFF file leaves the armed channel alone
    EXPECT_EQ(varnel::SamplesPerChannel(record.wavHeader), 2u);

    EXPECT_THROW(ReadInto(record, Bytes(20, 'e')), Failure);  // handed to the EEG import, which refuses it
    // The channel is used up by being handed over, even though the import then fails, so it cannot
    // affect a later file.
    EXPECT_EQ(modes.eegChannel, 0);
    // The same bytes read by a record with nothing armed are reported as an ordinary file that is
    // not RIFF.
    EXPECT_EQ(FailureOf(Bytes(20, 'e')).text, "Not a RIFF format in Wav File!");
}
