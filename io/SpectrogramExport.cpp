/*
 * Writes a spectrogram's powers block by block as ForEachSpectrogramBlock delivers them, so the
 * file is produced without gathering all the powers here. The three writers rely on the blocks
 * coming channel by channel, with the frames of each channel in rising order: NPY stores no
 * positions, and JSON opens a channel's list at its frame 0. WriteSpectrogram chooses the writer
 * and commits the file after it.
 */
#include "io/SpectrogramExport.h"

#include "analysis/SpectrogramBlocks.h"
#include "io/ExportOutput.h"
#include "platform/SafeOutput.h"

namespace varnel::io {

namespace {

void WriteNpyArray(const Spectrogram& s, unsigned threads, ExportOutput& out) {
    std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': (" + std::to_string(s.channels()) +
                         ", " + std::to_string(s.frames()) + ", " + std::to_string(s.bins()) + "), }";
    // Counts the 10 bytes before the text and the closing line feed. A sum of 130, for example,
    // leaves 2 over 64 and gets 62 spaces, which makes 192.
    const std::size_t unpadded = 10 + header.size() + 1;
    header.append((64 - unpadded % 64) % 64, ' ');
    header += '\n';
    out.bytes("\x93NUMPY\x01\x00", 8);
    const char length[2] = {static_cast<char>(header.size() & 0xFF), static_cast<char>(header.size() >> 8)};
    out.bytes(length, 2);
    out.text(header);
    ForEachSpectrogramBlock(s, threads, [&](std::uint32_t, std::uint64_t, std::uint64_t frames, const double* p) {
        // The blocks are joined without separators, so their order alone places each value in the
        // (channels, frames, bins) array.
        out.bytes(p, frames * s.bins() * sizeof(double));
    });
}

void WriteCsvRows(const Spectrogram& s, const std::vector<MetaItem>& meta, unsigned threads, ExportOutput& out) {
    // The header and meta as every CSV export writes them, from a table without rows.
    struct Head final : ExportTable {
        std::vector<ExportField> fields_;
        const std::vector<ExportField>& fields() const override { return fields_; }
        std::uint64_t rows() const override { return 0; }
        void row(std::uint64_t, double*) const override {}
    } head;
    head.meta = meta;
    // These columns must stay in step with the fields written per frame below, since the header
    // and the rows are built separately.
    head.fields_ = {{"channel", "", true}, {"frame", "", true}, {"time", "s"}};
    for (std::uint32_t k = 0; k < s.bins(); ++k) head.fields_.push_back({"power_" + std::to_string(k), ""});
    WriteCsv(head, out);
    ForEachSpectrogramBlock(s, threads, [&](std::uint32_t c, std::uint64_t first, std::uint64_t frames, const double* p) {
        for (std::uint64_t f = 0; f < frames; ++f) {
            // Channels are numbered from 1 in the file, frames from 0.
            out.number(c + 1, true);
            out.byte(',');
            out.number(static_cast<double>(first + f), true);
            out.byte(',');
            out.number(s.secondsOf(static_cast<double>(first + f)), false);
            for (std::uint32_t k = 0; k < s.bins(); ++k) {
                out.byte(',');
                out.number(p[f * s.bins() + k], false);
            }
            out.byte('\n');
        }
    });
}

void WriteJsonObject(const Spectrogram& s, const std::vector<MetaItem>& meta, unsigned threads, ExportOutput& out) {
    out.text("{\"meta\": ");
    out.text(JsonObjectText(meta));
    out.text(", \"channels\": ");
    out.number(s.channels(), true);
    out.text(", \"frames\": ");
    out.number(static_cast<double>(s.frames()), true);
    out.text(", \"bins\": ");
    out.number(s.bins(), true);
    out.text(", \"frequency\": [");
    for (std::uint32_t k = 0; k < s.bins(); ++k) {
        if (k) out.text(", ");
        out.number(s.frequencyOf(k), false);
    }
    out.text("], \"time\": [");
    for (std::uint64_t f = 0; f < s.frames(); ++f) {
        if (f) out.text(", ");
        out.number(s.secondsOf(static_cast<double>(f)), false);
    }
    out.text("], \"power\": [");
    ForEachSpectrogramBlock(s, threads, [&](std::uint32_t c, std::uint64_t first, std::uint64_t frames, const double* p) {
        for (std::uint64_t f = 0; f < frames; ++f) {
            // Frame 0 marks a new channel, also when a channel spans several blocks, because
            // `first` counts within the channel. Two channels of two frames a, b and c, d give [a,
            // b], [c, d]: "[" opens the first list and "], [" changes to the second.
            if (first + f == 0) out.text(c ? "], [" : "[");
            else out.text(", ");
            out.byte('[');
            for (std::uint32_t k = 0; k < s.bins(); ++k) {
                if (k) out.text(", ");
                out.number(p[f * s.bins() + k], false, "null");
            }
            out.byte(']');
        }
    });
    // Without frames no channel list was opened above, so an empty one is written for each
    // channel: two channels give [], []. Otherwise the last channel's list is still open and is
    // closed here.
    if (s.frames() == 0) {
        for (std::uint32_t c = 0; c < s.channels(); ++c) out.text(c ? ", []" : "[]");
    } else {
        out.byte(']');
    }
    out.text("]}\n");
}

}  // namespace

std::vector<MetaItem> SpectrogramMeta(const Spectrogram& s) {
    // With bin 0 at 0 Hz, the frequency of bin 1 is the spacing of the bins.
    return {MetaItem::Number("bins", s.bins()),
            MetaItem::Number("frames", static_cast<double>(s.frames())),
            MetaItem::Number("bin_width", s.frequencyOf(1.0))};
}

void WriteSpectrogram(const Spectrogram& spectrogram, const std::vector<MetaItem>& meta, ExportFormat format,
                      unsigned threads, const std::string& path) {
    SafeOutput file(path, "Failed to write " + path);
    ExportOutput out(file);
    switch (format) {
        case ExportFormat::Npy: WriteNpyArray(spectrogram, threads, out); break;
        case ExportFormat::Csv: WriteCsvRows(spectrogram, meta, threads, out); break;
        case ExportFormat::Json: WriteJsonObject(spectrogram, meta, threads, out); break;
    }
    // Finishing the output comes before the commit; if a writer throws, the commit isn't reached.
    out.finish();
    file.commit();
}

}  // namespace varnel::io
