// MaximaTree: the extrema of every channel of a stretch at L smoothing levels, as a
// tree document of kind 0 (maxima tree) or 1 (maxima skeleton).
//
// The record area grows with the levels as they come in (by half again each time, in
// place where the system can move pages instead of bytes), so the document needs the
// memory of the records the levels really hold, not of the unsmoothed count on every
// level. A document that would pass the 4 GiB a tree document can hold is refused as
// soon as its records pass it, with the sizes in the message.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "analysis/AnalysisResults.h"
#include "analysis/MaximaLevels.h"
#include "analysis/MessageLine.h"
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
// Above the largest size the C library serves from its heap (32 MiB), a block is mapped.
constexpr std::uint64_t kMappedStart = std::uint64_t{48} << 20;

std::string TooLarge(std::uint64_t bytes, std::uint32_t level, std::uint32_t L, std::uint64_t limit) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "The maxima tree does not fit in a tree document: by level %u of %u its records "
                  "take %llu bytes, and a tree document holds at most %llu bytes. Choose fewer levels or a shorter "
                  "stretch, or write the records straight to a file (varnel-cli maxima-tree --export FILE.npy).",
                  level, L, static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(limit));
    return text;
}

// Builds the document as the levels come in: headers, level tables and channel 1's
// records in the tree block, channel 2's records beside it until the end.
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
        // A tree that can hold every unsmoothed extremum on every level in a modest block
        // gets that block at once (only the pages the levels fill are touched); a larger
        // one starts from a block the system maps on its own, whose growth moves pages
        // instead of copying bytes.
        const std::uint64_t all = base + sizeof(TreeRec) * reserved;
        const std::uint64_t start =
            all <= kMappedStart ? all
                                : std::max(kMappedStart, base + 2 * sizeof(TreeRec) * std::uint64_t{extrema[0]});
        tree_ = HeapBlock::allocate(std::min(limit_, start), kGrowFail);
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
        const std::uint64_t bytes = std::uint64_t{n} * sizeof(TreeRec);
        const std::uint64_t kept = std::uint64_t{stored_[0]} + stored_[1] + n;
        const std::uint64_t size = kTreeHeadersSize + (tables_ + 4 * kept) * 4;
        if (size > limit_) throw Failure(TooLarge(size - kTreeHeadersSize, l + 1, L_, limit_));
        if (c == 0) {
            const std::uint64_t end = recordStart() + std::uint64_t{stored_[0]} * sizeof(TreeRec);
            grow(tree_, end + bytes);
            std::memcpy(tree_.data() + end, records, bytes);
        } else {
            const std::uint64_t end = std::uint64_t{stored_[1]} * sizeof(TreeRec);
            if (second_.empty()) second_ = HeapBlock::allocateArray(std::max<std::uint64_t>(bytes, 64), kGrowFail);
            grow(second_, end + bytes);
            std::memcpy(second_.data() + end, records, bytes);
        }
        stored_[c] += n;
    }

    HeapBlock finish() {
        const std::uint64_t kept = std::uint64_t{stored_[0]} + stored_[1];
        TreeHead head = MakeTreeHead(kind_, length_, L_, stored_[0], stored_[1], 0, 0,
                                     static_cast<std::uint32_t>((tables_ + 4 * kept) * 4));
        std::memcpy(PayloadOf(tree_.data()), &head, sizeof head);
        tree_.resize(kTreeHeadersSize + head.dataSize, "Bad Treevoid memory ReAllocation");
        if (stored_[1] > 0)
            std::memcpy(tree_.data() + recordStart() + std::uint64_t{stored_[0]} * sizeof(TreeRec), second_.data(),
                        std::uint64_t{stored_[1]} * sizeof(TreeRec));
        second_.release();
        messages().ok(MessageLine("New Huge size:", "%llu\n", static_cast<unsigned long long>(16 * kept)));
        return std::move(tree_);
    }

private:
    std::uint64_t recordStart() const { return kTreeHeadersSize + tables_ * 4; }
    // Room for `needed` bytes, growing by half again at least.
    void grow(HeapBlock& block, std::uint64_t needed) const {
        if (needed <= block.size()) return;
        const std::uint64_t wanted = std::max<std::uint64_t>(needed, block.size() + block.size() / 2);
        block.resize(std::min(limit_, wanted), kGrowFail);
    }

    std::uint16_t kind_;
    std::uint32_t length_, L_;
    std::uint16_t C_;
    std::uint64_t tables_;
    std::uint64_t limit_;
    std::uint32_t stored_[2] = {0, 0};
    HeapBlock tree_, second_;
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
