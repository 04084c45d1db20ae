// CountMax and CountMaxPcm: the extremum counts (and lists) of every channel, each
// channel scanned as a cycle. Channel 1 goes to count1 / records1, every further
// channel to count2 / records2. Both run inside parallel analyses: they keep no state
// and reach nothing shared but the calling thread's message sink.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/AlternationCheck.h"
#include "analysis/ExtremumScan.h"
#include "analysis/ExtremumScanPcm.h"
#include "core/Varnel.h"
#include "platform/Services.h"

using namespace varnel;

namespace {

// Appends records at a cursor. The counter writes `pos` and `ampl` only: the word
// between them belongs to the tree analyses.
struct RecordListing {
    std::uint8_t* cursor;
    void operator()(std::uint32_t pos, double value) {
        std::memcpy(cursor + offsetof(ExtremumRec, pos), &pos, sizeof pos);
        std::memcpy(cursor + offsetof(ExtremumRec, ampl), &value, sizeof value);
        cursor += sizeof(ExtremumRec);
    }
};

std::string Summary(const ScanTally& tally) {
    char text[200];
    std::snprintf(text, sizeof text, "maximums= %d\nplainmax= %d\nperegib= %d\n", static_cast<int>(tally.extrema),
                  static_cast<int>(tally.flat), static_cast<int>(tally.inflection));
    return text;
}

}  // namespace

void CVarnel::CountMax(const double* values, const WaveHeader* header, std::uint32_t* count1,
                       std::uint32_t* count2, ExtremumRec* records1, ExtremumRec* records2, int diagnostics) {
    *count1 = 0;
    *count2 = 0;
    const std::uint32_t n = SamplesPerChannel(*header);
    const std::uint16_t channels = header->channels;
    if (n != 0) {
        for (std::uint16_t c = 0; c < channels; ++c) {
            std::uint32_t* count = c == 0 ? count1 : count2;
            ExtremumRec* records = c == 0 ? records1 : (records1 ? records2 : nullptr);
            const double* x = values + std::size_t{c} * n;
            ScanTally tally;
            if (records) {
                RecordListing listing{reinterpret_cast<std::uint8_t*>(records) + std::size_t{*count} * sizeof(ExtremumRec)};
                tally = ScanCyclic(x, 1, n, listing);
            } else {
                tally = ScanCyclic(x, 1, n, NoListing{});
            }
            *count += tally.extrema;
            if (diagnostics) messages().ok(Summary(tally));
        }
    }
    if (!records1) return;
    if (*count1 > 0) CheckAlternation(records1, *count1, 1);
    if (records2 && *count2 > 0) CheckAlternation(records2, *count2, 2);
}

void CVarnel::CountMaxPcm(const std::uint8_t* buffer, std::uint32_t* count1, std::uint32_t* count2) {
    *count1 = 0;
    *count2 = 0;
    const std::uint16_t channels = wavHeader.channels;
    const bool bytes = wavHeader.bitsPerSample == 8;
    std::uint32_t n = SamplesPerChannel(wavHeader);
    if (n == 0) return;
    // The record's own buffer may hold fewer samples than its header claims: count
    // only the frames it holds.
    if (buffer == pBuffer.data()) {
        const std::size_t payload = pBuffer.size() > kHeaderSize ? pBuffer.size() - kHeaderSize : 0;
        const std::size_t frames = payload / ((bytes ? 1u : 2u) * std::size_t{channels});
        if (frames < n) n = static_cast<std::uint32_t>(frames);
        if (n == 0) return;
    }
    const std::uint8_t* samples = PayloadOf(buffer);
    if (CountExtremaPcm(samples, bytes, channels, n, count1, count2)) return;
    for (std::uint16_t c = 0; c < channels; ++c) {
        std::uint32_t* count = c == 0 ? count1 : count2;
        if (bytes) {
            *count += ScanCyclic(samples + c, channels, n, NoListing{}).extrema;
        } else {
            // 16-bit samples follow the 44-byte header; every buffer keeps them aligned.
            const auto* words = reinterpret_cast<const std::int16_t*>(samples);
            *count += ScanCyclic(words + c, channels, n, NoListing{}).extrema;
        }
    }
}
