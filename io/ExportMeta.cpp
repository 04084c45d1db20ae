// The meta of an export: where the numbers come from and what the document's head says.
#include <cstring>

#include "analysis/StatusText.h"
#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "io/ExportDocument.h"
#include "varnel/Version.h"

namespace varnel::io {

std::vector<MetaItem> OriginMeta(const ExportOrigin& origin, const WaveHeader& header) {
    std::vector<MetaItem> meta;
    meta.push_back(MetaItem::Text("source", origin.source));
    meta.push_back(MetaItem::Text("command", origin.command));
    meta.push_back(MetaItem::Group("parameters", origin.parameters));
    // A run without a fixed seed gets the text "time", so the seed key is present either way and
    // its type tells the two cases apart.
    if (origin.seed)
        meta.push_back(MetaItem::Number("seed", *origin.seed));
    else
        meta.push_back(MetaItem::Text("seed", "time"));
    meta.push_back(MetaItem::Number("sample_rate", header.sampleRate));
    meta.push_back(MetaItem::Number("channels", header.channels));
    meta.push_back(MetaItem::Number("bits", header.bitsPerSample));
    meta.push_back(MetaItem::Text("program", std::string("Varnel ") + kVersion));
    return meta;
}

std::optional<MetaItem> TreeHeadMeta(const CVarnel& record) {
    // A buffer shorter than the tree headers would make the copy below read past its end.
    // DocumentTable takes the empty result as the sign to leave out the stretch as well.
    if (record.wavHeader.formatTag != WAVE_FORMAT_VARNEL || record.pBuffer.size() < kTreeHeadersSize)
        return std::nullopt;
    TreeHead head;
    // Copied out, since the bytes in the buffer need not be aligned for a TreeHead.
    std::memcpy(&head, PayloadOf(record.pBuffer.data()), sizeof head);
    static const char* const kKinds[] = {"maxima tree", "maxima skeleton", "full tree"};
    std::vector<MetaItem> items;
    items.push_back(MetaItem::Number("kind", head.kind));
    // The bound keeps a kind read from the document from indexing past the three names: 2 gives
    // "full tree", 3 gives "unknown".
    items.push_back(MetaItem::Text("kind_name", head.kind < 3 ? kKinds[head.kind] : "unknown"));
    items.push_back(MetaItem::Number("extent", head.extent));
    items.push_back(MetaItem::Number("levels", head.levels));
    items.push_back(MetaItem::Number("count1", head.count1));
    items.push_back(MetaItem::Number("count2", head.count2));
    items.push_back(MetaItem::Number("top1", head.top1));
    items.push_back(MetaItem::Number("top2", head.top2));
    items.push_back(MetaItem::Number("data_size", head.dataSize));
    return MetaItem::Group("head", std::move(items));
}

std::vector<MetaItem> InfoMeta(CVarnel& record, const std::string& file) {
    // Counted once and used twice, so the status line and the maximums entries below agree.
    const ExtremumCounts counts = StatusCounts(record);
    const WaveHeader& h = record.wavHeader;
    // Samples per channel as the status line counts them.
    const std::uint64_t samples =
        h.channels && h.bitsPerSample ? std::uint64_t{h.dataSize} / h.channels * 8 / h.bitsPerSample : 0;
    std::vector<MetaItem> items;
    items.push_back(MetaItem::Text("file", file));
    items.push_back(MetaItem::Text("status", StatusLineText(record, counts)));
    const bool tree = h.formatTag == WAVE_FORMAT_VARNEL;
    items.push_back(MetaItem::Text("document", tree ? "tree" : "signal"));
    items.push_back(MetaItem::Number("format_tag", h.formatTag));
    // A stereo 16-bit record with 176400 data bytes gives 176400 / 2 * 8 / 16 = 44100; zero
    // channels or zero bits give 0 instead of a division by zero.
    items.push_back(MetaItem::Number("samples", static_cast<double>(samples)));
    items.push_back(MetaItem::Number("channels", h.channels));
    items.push_back(MetaItem::Number("bits", h.bitsPerSample));
    items.push_back(MetaItem::Number("sample_rate", h.sampleRate));
    items.push_back(MetaItem::Number("maximums1", counts.m1));
    if (h.channels == 2) items.push_back(MetaItem::Number("maximums2", counts.m2));
    // A signal, or a tree record too short for its headers, ends without a head group.
    if (auto head = TreeHeadMeta(record)) items.push_back(*head);
    return items;
}

}  // namespace varnel::io
