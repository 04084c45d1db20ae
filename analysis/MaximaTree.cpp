// MaximaTree: the extrema of every channel of a stretch at L smoothing levels, as a
// tree document of kind 0 (maxima tree) or 1 (maxima skeleton).
//
// The records wait in blocks as the levels come in (RecordChunks: on disk past the
// first ones) and move into the document, allocated once at its exact size, at the
// end: the document needs the memory of the records the levels really hold, not of
// the unsmoothed count on every level, and the records never share the memory with
// the levels' work. A document that would pass the 4 GiB a tree document can hold is
// refused as soon as its records pass it, with the sizes in the message.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "analysis/AnalysisResults.h"
#include "analysis/MaximaLevels.h"
#include "analysis/MessageLine.h"
#include "analysis/RecordChunks.h"
#include "analysis/StretchCheck.h"
#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "platform/SlotBlocks.h"
#include "platform/WorkerPool.h"

using namespace varnel;

namespace {

constexpr const char* kBadKind = "A maxima tree is of kind 0 (tree) or 1 (skeleton).";
constexpr const char* kGrowFail = "Bad Treevoid memory Allocation";

std::string TooLarge(std::uint64_t bytes, std::uint32_t level, std::uint32_t L, std::uint64_t limit) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "The maxima tree does not fit in a tree document: by level %u of %u its records "
                  "take %llu bytes, and a tree document holds at most %llu bytes. Choose fewer levels or a shorter "
                  "stretch, or write the records straight to a file (varnel-cli maxima-tree --export FILE.npy).",
                  level, L, static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(limit));
    return text;
}

// Builds the document as the levels come in: headers and level tables in the tree
// block, each channel's records in blocks of their own (on disk past the first ones)
// until the end, when the tree block takes its exact size and the records move in.
class DocumentSink final : public MaximaLevelSink {
public:
    DocumentSink(std::uint16_t kind, std::uint32_t length, std::uint32_t L, std::uint16_t C, std::uint64_t limit)
        : kind_(kind), length_(length), L_(L), C_(C), tables_(std::uint64_t{C} * L), limit_(limit) {}

    void begin(const WaveHeader& stretch, const std::uint32_t extrema[2]) override {
        // The room of a record area sized for the worst case, every unsmoothed extremum on
        // every level: the figure the first message shows.
        const std::uint64_t reserved = std::uint64_t{extrema[0]} * L_ + (C_ == 2 ? std::uint64_t{extrema[1]} * L_ : 0);
        const std::uint64_t base = kTreeHeadersSize + tables_ * 4;
        if (base > limit_) throw Failure(TooLarge(base - kTreeHeadersSize, 0, L_, limit_));
        tree_ = HeapBlock::allocate(base, kGrowFail);
        messages().ok(MessageLine("Huge size:", "%llu\n", static_cast<unsigned long long>(16 * reserved)));
        WaveHeader* header = HeaderOf(tree_.data());
        std::memcpy(header, &stretch, kHeaderSize);
        header->formatTag = WAVE_FORMAT_VARNEL;
        SetId(header->dataId, "xxxx");
        header->dataSize = 0;
        std::memset(tree_.data() + kTreeHeadersSize, 0, tables_ * 4);
    }

    void level(std::uint32_t l, int c, const std::uint8_t* records, std::uint32_t n) override {
        std::uint8_t* table = tree_.data() + kTreeHeadersSize + (c ? std::uint64_t{L_} * 4 : 0);
        if (l + 1 < L_) StoreU32(table, l + 1, LoadU32(table, l) + n);
        const std::uint64_t kept = std::uint64_t{stored_[0]} + stored_[1] + n;
        const std::uint64_t size = kTreeHeadersSize + (tables_ + 4 * kept) * 4;
        if (size > limit_) throw Failure(TooLarge(size - kTreeHeadersSize, l + 1, L_, limit_));
        records_[c].append(records, std::uint64_t{n} * sizeof(TreeRec));
        stored_[c] += n;
    }

    HeapBlock finish() {
        const std::uint64_t kept = std::uint64_t{stored_[0]} + stored_[1];
        TreeHead head = MakeTreeHead(kind_, length_, L_, stored_[0], stored_[1], 0, 0,
                                     static_cast<std::uint32_t>((tables_ + 4 * kept) * 4));
        std::memcpy(PayloadOf(tree_.data()), &head, sizeof head);
        tree_.resize(kTreeHeadersSize + head.dataSize, kGrowFail);
        const std::uint64_t recordStart = kTreeHeadersSize + tables_ * 4;
        std::uint8_t* to[2] = {tree_.data() + recordStart,
                               tree_.data() + recordStart + std::uint64_t{stored_[0]} * sizeof(TreeRec)};
        for (int c = 0; c < 2; ++c) records_[c].moveHeldTo(to[c]);
        for (int c = 0; c < 2; ++c) records_[c].moveTo(to[c]);
        messages().ok(MessageLine("New Huge size:", "%llu\n", static_cast<unsigned long long>(16 * kept)));
        return std::move(tree_);
    }

private:
    std::uint16_t kind_;
    std::uint32_t length_, L_;
    std::uint16_t C_;
    std::uint64_t tables_;
    std::uint64_t limit_;
    std::uint32_t stored_[2] = {0, 0};
    HeapBlock tree_;
    RecordChunks records_[2] = {RecordChunks(kGrowFail), RecordChunks(kGrowFail)};
};

}  // namespace

namespace varnel {

HeapBlock MaximaTreeDocument(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                             std::uint32_t L, std::uint16_t kind, ProgressBar* bar, std::uint64_t limit) {
    DocumentSink sink(kind, length, L, HeaderOf(record.pBuffer.data())->channels, limit);
    RunMaximaLevels(record, first, length, interval, L, bar, sink);
    return sink.finish();
}

}  // namespace varnel

HeapBlock varnel::MaximaTreeResult(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                                   std::int16_t levels, bool showProgress, std::uint16_t kind) {
    if (!RequireStretch(record, first, length, interval) || !RequireLevels(record, levels)) return {};
    if (kind != TREE_MAXIMA && kind != TREE_SKELETON) {
        messages().refuse(kBadKind);
        return {};
    }
    const std::uint32_t L = static_cast<std::uint32_t>(levels);
    std::optional<ProgressBar> bar;
    if (showProgress) bar.emplace(0, static_cast<int>(L & 0xFFFF), 1);
    return MaximaTreeDocument(record, first, length, interval, L, kind, bar ? &*bar : nullptr);
}

void CVarnel::MaximaTree(std::uint32_t first, std::uint32_t length, std::uint32_t interval, std::int16_t levels,
                         bool /*logScale*/, bool showProgress, std::uint16_t kind) {
    pvdData.release();
    pvdData = MaximaTreeResult(*this, first, length, interval, levels, showProgress, kind);
}
