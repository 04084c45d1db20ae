#include "core/Varnel.h"

#include <cstring>

#include "core/Globals.h"

using namespace varnel;

CVarnel::CVarnel() {
    std::memset(&wavHeader, 0, sizeof wavHeader);
    std::memset(&treeHead, 0, sizeof treeHead);
    std::memset(&eegHead, 0, sizeof eegHead);
    wavHeader.channels = 1;
    wavHeader.bitsPerSample = 16;
    pBuffer = HeapBlock::allocate(0, "Bad Memory Allocation");
}

CVarnel::~CVarnel() {
    soundIn.Stop();
    if (g_activeRecord == this) g_activeRecord = nullptr;
}

void CVarnel::SetViews() {
    bool tree = wavHeader.formatTag == WAVE_FORMAT_VARNEL && pBuffer.size() >= kTreeHeadersSize;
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
            pNodes2 = pBuffer.data() +
                      std::uint64_t{((3u * treeHead.count1 - treeHead.top1) / 2u) + 1u} * sizeof(TreeNode);
            break;
        default:
            break;
    }
}
