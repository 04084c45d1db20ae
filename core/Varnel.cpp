#include "core/Varnel.h"

using namespace varnel;

void CVarnel::SetViews() {
    // A tree document carries the marker chunk "xxxx"; a file whose format tag says PCM
    // but whose payload chunk is "xxxx" is laid out (and viewed) as a tree document.
    bool tree = (wavHeader.formatTag == WAVE_FORMAT_VARNEL || IdIs(wavHeader.dataId, "xxxx")) &&
                pBuffer.size() >= kTreeHeadersSize;
    std::uint8_t* payload = pBuffer.data() + (tree ? kTreeHeadersSize : kHeaderSize);
    pSamples8 = payload;
    pSamples16 = reinterpret_cast<std::int16_t*>(payload);
    pValues = reinterpret_cast<double*>(payload);
    pLevels1 = pLevels2 = pRecs1 = pRecs2 = pNodes1 = pNodes2 = nullptr;
    if (!tree) return;
    const std::uint64_t levels = treeHead.levels;
    const std::uint64_t channels = wavHeader.channels;
    switch (treeHead.kind) {
        case TREE_MAXIMA:
        case TREE_SKELETON:
            pLevels1 = payload;
            pLevels2 = payload + levels * 4;
            pRecs1 = payload + channels * levels * 4;
            pRecs2 = pRecs1 + std::uint64_t{treeHead.count1} * 16;
            break;
        case TREE_FULL:
            pNodes1 = payload;
            // Unsigned 32-bit count arithmetic; a validated head keeps it exact.
            pNodes2 = payload + std::uint64_t{(3u * treeHead.count1 - treeHead.top1) / 2u} * sizeof(TreeNode);
            break;
        default:
            break;
    }
}
