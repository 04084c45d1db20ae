/*
 * Frames a tree walk on both sides. Before it, one channel's stretch is smoothed and its extrema
 * counted, and a zero return tells the caller to stop. After it, the channels' node arrays are
 * joined behind a single header block, which starts as a copy of the record's own header.
 */
#include "analysis/FullTreeDocument.h"

#include <cstring>

#include "analysis/ChannelStretch.h"
#include "analysis/DirectSmoothing.h"
#include "analysis/FullTreeWalk.h"
#include "analysis/MessageLine.h"
#include "analysis/StretchCheck.h"
#include "core/Varnel.h"
#include "platform/Services.h"
#include "platform/TypedArray.h"

namespace varnel {

std::uint32_t ReferenceStretch(CVarnel& record, std::uint16_t c, std::uint32_t first, std::uint32_t length,
                               std::uint32_t interval, HeapBlock& reference) {
    reference = ChannelStretch(record, c, first, length, interval);
    std::uint32_t N = 0, unused = 0;
    {
        // The inner block frees the list before the checks; only the count N is used afterwards.
        const DirectSmoothing direct(record);
        TypedArray<ExtremumRec> list(length, "Bad Level1 memory Allocation");
        record.SmoothGauss(DoublesOf(reference.data()), HeaderOf(reference.data()), 0.0, length, &N, &unused,
                           list.data(), list.data(), 0, 0, 0);
    }
    if (N < 2) {
        messages().refuse(kTooFewExtrema);
        return 0;
    }
    // Maxima and minima alternate around a cyclic channel, so they must pair up.
    if (N % 2 != 0) {
        messages().refuse(kOddExtrema);
        return 0;
    }
    return N;
}

HeapBlock FullTreeDocument(CVarnel& record, std::vector<HeapBlock>& nodeArrays, const std::uint32_t extrema[2],
                           const std::uint32_t tops[2], std::uint32_t length) {
    const std::uint16_t C = record.wavHeader.channels;
    std::uint64_t bytes = 0;
    for (const HeapBlock& nodes : nodeArrays) bytes += nodes.size();
    HeapBlock result = HeapBlock::allocate(kTreeHeadersSize + bytes, "Bad pvdData memory Allocation");
    std::uint64_t at = kTreeHeadersSize;
    // Arrays are packed in channel order without gaps, each freed once copied to limit peak
    // memory.
    for (HeapBlock& nodes : nodeArrays) {
        std::memcpy(result.data() + at, nodes.data(), nodes.size());
        at += nodes.size();
        nodes.release();
    }
    messages().ok(MessageLine("Ready. Huge size:", "%llu\n", static_cast<unsigned long long>(bytes / sizeof(TreeNode))));

    WaveHeader* header = HeaderOf(result.data());
    std::memcpy(header, record.pBuffer.data(), kHeaderSize);
    header->formatTag = WAVE_FORMAT_VARNEL;
    SetId(header->dataId, "xxxx");
    header->dataSize = 0;
    // Sized from the stretch's samples, not the nodes: 16-bit stereo with length 1000 gives 2 * 2
    // * 1000 + 36 = 4036.
    header->riffSize = static_cast<std::uint32_t>(std::uint64_t{header->bitsPerSample} / 8 * C * length + 36);
    // extrema[1] is passed unchecked, so a mono caller must leave it 0.
    const TreeHead head = MakeTreeHead(TREE_FULL, static_cast<std::uint32_t>(2ull * length), 0, extrema[0],
                                       extrema[1], tops[0], C == 2 ? tops[1] : 0, static_cast<std::uint32_t>(bytes));
    std::memcpy(PayloadOf(result.data()), &head, sizeof head);
    return result;
}

}  // namespace varnel
