// CVarnel::Draw: the record paints itself, black on the erased background, into the
// rectangle (left, top, right, bottom). A PCM signal is drawn as one polyline per
// channel with one sample per column; a maxima tree or skeleton as the points of each
// level, row by row; a full tree as one stroke per node. Channels are stacked in equal
// bands. Products of positions and widths are formed in 64 bits. Every read of the
// payload is checked against the signal buffer: a record whose header or tree head
// promises more than the buffer holds draws nothing of what is missing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "platform/Surface.h"

using namespace varnel;

namespace {

// Keeps computed coordinates within what an int carries; the surfaces clip the rest.
int Coordinate(std::int64_t value) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 30;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// True when [at, at + bytes) lies inside the buffer.
bool Inside(const HeapBlock& buffer, const std::uint8_t* at, std::uint64_t bytes) {
    if (!at || buffer.empty()) return false;
    const std::uint8_t* begin = buffer.data();
    if (at < begin) return false;
    const std::uint64_t offset = static_cast<std::uint64_t>(at - begin);
    return offset <= buffer.size() && bytes <= buffer.size() - offset;
}

struct Rect {
    std::int64_t left, top, width, height;
};

std::int64_t BandTop(const Rect& r, std::int64_t c, std::int64_t channels) { return r.top + c * r.height / channels; }

void DrawPcm(CVarnel& record, Surface& surface, const Rect& r) {
    const WaveHeader& h = record.wavHeader;
    const std::uint64_t channels = h.channels;
    // Storage released, then refilled: the list holds the points of this drawing only.
    std::vector<DrawPoint>().swap(record.drawPoints);
    if (channels == 0 || h.bitsPerSample == 0 || r.height <= 0) return;
    const std::uint64_t n = std::uint64_t{h.dataSize} * 8u / (std::uint64_t{h.bitsPerSample} * channels);
    if (r.width <= 0 || static_cast<std::uint64_t>(r.width) > n) return;

    // The payload the header describes must be in the buffer.
    const bool eightBit = h.bitsPerSample == 8;
    const std::uint64_t sampleBytes = eightBit ? 1 : 2;
    const std::uint64_t available = record.pBuffer.size() > kHeaderSize ? record.pBuffer.size() - kHeaderSize : 0;
    const std::uint8_t* payload = record.pBuffer.empty() ? nullptr : record.pBuffer.data() + kHeaderSize;
    const std::uint64_t w = static_cast<std::uint64_t>(r.width);
    const std::uint64_t lastIndex = ((w - 1) * n / w) * channels + (channels - 1);
    if (!payload || (lastIndex + 1) * sampleBytes > available) return;

    const std::int64_t band = r.height / static_cast<std::int64_t>(channels);
    const std::int64_t middle = r.height / (2 * static_cast<std::int64_t>(channels));
    record.drawPoints.reserve(channels * w);
    for (std::uint64_t c = 0; c < channels; ++c) {
        const std::int64_t yc = BandTop(r, static_cast<std::int64_t>(c), static_cast<std::int64_t>(channels));
        for (std::uint64_t k = 0; k < w; ++k) {
            const std::uint64_t s = k * n / w;
            const std::uint64_t index = s * channels + c;
            std::int64_t q;
            if (eightBit) {
                const std::int64_t v = std::int64_t{payload[index]} - 128;
                q = band * v / 256;
            } else {
                std::int16_t sample;
                std::memcpy(&sample, payload + index * 2, 2);
                q = band * std::int64_t{sample} / 65536;
            }
            record.drawPoints.push_back(
                {Coordinate(r.left + static_cast<std::int64_t>(k)), Coordinate(yc + middle - q)});
        }
    }
    const std::size_t perChannel = record.drawPoints.size() / channels;
    for (std::size_t i = 0; i < record.drawPoints.size(); ++i) {
        const DrawPoint& p = record.drawPoints[i];
        if (i % perChannel == 0) surface.moveTo(p.x, p.y);
        else surface.lineTo(p.x, p.y);
    }
}

void DrawLevels(CVarnel& record, Surface& surface, const Rect& r) {
    const TreeHead& head = record.treeHead;
    const std::uint64_t extent = head.extent;
    const std::uint64_t levels = head.levels;
    const std::int64_t channels = record.wavHeader.channels;
    if (r.width <= 0 || static_cast<std::uint64_t>(r.width) > extent || levels == 0 || channels == 0) return;
    const std::int64_t band = r.height / channels;
    // A tree carries the tables of at most two channels.
    for (std::int64_t c = 0; c < std::min<std::int64_t>(channels, 2); ++c) {
        const std::uint8_t* table = c == 0 ? record.pLevels1 : record.pLevels2;
        const std::uint8_t* recs = c == 0 ? record.pRecs1 : record.pRecs2;
        const std::uint64_t n = c == 0 ? head.count1 : head.count2;
        if (!Inside(record.pBuffer, table, levels * 4) || !Inside(record.pBuffer, recs, n * sizeof(TreeRec)))
            continue;
        const std::int64_t yc = BandTop(r, c, channels);
        for (std::int64_t row = 0; row < band; ++row) {
            const std::uint64_t level =
                static_cast<std::uint64_t>(channels) * levels * static_cast<std::uint64_t>(row) /
                static_cast<std::uint64_t>(r.height);
            if (level >= levels) break;
            const std::uint64_t first = LoadU32(table, level);
            const std::uint64_t end = std::min<std::uint64_t>(level + 1 < levels ? LoadU32(table, level + 1) : n, n);
            for (std::uint64_t i = first; i < end; ++i) {
                const TreeRec rec = LoadRec(recs, i);
                const std::uint64_t p = head.kind == TREE_MAXIMA ? rec.mid : rec.pos;
                const std::int64_t x = r.left + static_cast<std::int64_t>(p * static_cast<std::uint64_t>(r.width) / extent);
                surface.setPixel(Coordinate(x), Coordinate(yc + row), Rgb{});
            }
        }
    }
}

void DrawSegments(CVarnel& record, Surface& surface, const Rect& r) {
    const TreeHead& head = record.treeHead;
    const std::uint64_t extent = head.extent;
    const std::int64_t channels = record.wavHeader.channels;
    if (r.width <= 0 || static_cast<std::uint64_t>(r.width) > extent || channels == 0) return;
    const std::int64_t band = r.height / channels;
    const std::int64_t halfExtent = static_cast<std::int64_t>(extent / 2);
    for (std::int64_t c = 0; c < std::min<std::int64_t>(channels, 2); ++c) {
        const std::uint8_t* nodes = c == 0 ? record.pNodes1 : record.pNodes2;
        const std::uint32_t m = c == 0 ? 3u * head.count1 - head.top1 : 3u * head.count2 - head.top2;
        if (m < 2) continue;
        const std::uint64_t count = m / 2;
        if (!Inside(record.pBuffer, nodes, count * sizeof(TreeNode))) continue;
        const std::int64_t yc = BandTop(r, c, channels);
        auto column = [&](std::uint32_t mid2) {
            return Coordinate(r.left + static_cast<std::int64_t>(std::uint64_t{mid2} * static_cast<std::uint64_t>(r.width) / extent));
        };
        auto row = [&](double scale, int& y) {
            const double value = std::floor(scale * static_cast<double>(band));
            if (!std::isfinite(value) || std::fabs(value) > 1e9) return false;
            y = Coordinate(yc + static_cast<std::int64_t>(value));
            return true;
        };
        for (std::uint64_t j = 0; j < count; ++j) {
            const TreeNode node = LoadNode(nodes, j);
            const std::int32_t difference = static_cast<std::int32_t>(node.mid2Coarse - node.mid2Fine);
            if (std::llabs(std::int64_t{difference}) >= halfExtent) continue;
            int y0 = 0, y1 = 0;
            if (!row(node.scaleCoarse, y0) || !row(node.scaleFine, y1)) continue;
            surface.moveTo(column(node.mid2Coarse), y0);
            surface.lineTo(column(node.mid2Fine), y1);
        }
    }
}

}  // namespace

void CVarnel::Draw(Surface& surface, int left, int top, int right, int bottom) {
    const Rect r{left, top, std::int64_t{right} - left, std::int64_t{bottom} - top};
    if (wavHeader.formatTag == WAVE_FORMAT_PCM) {
        DrawPcm(*this, surface, r);
        return;
    }
    if (wavHeader.formatTag != WAVE_FORMAT_VARNEL) return;
    // A tree document's pointers exist only when its buffer holds both headers.
    if (pBuffer.size() < kTreeHeadersSize || r.height <= 0) return;
    if (treeHead.kind == TREE_MAXIMA || treeHead.kind == TREE_SKELETON) DrawLevels(*this, surface, r);
    else if (treeHead.kind == TREE_FULL) DrawSegments(*this, surface, r);
}
