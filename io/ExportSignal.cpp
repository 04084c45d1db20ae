// The table of a signal document (one row per frame: sample index, time, each
// channel's value as stored: the unsigned byte of 8-bit data, the signed sample of
// 16-bit data), the dispatch by document kind, and the table of kept numbers.
#include <cstring>

#include "core/Varnel.h"
#include "io/ExportDocument.h"
#include "io/ExportTrees.h"
#include "platform/Failure.h"

namespace varnel::io {

namespace {

// Keeps only the layout and reads the samples from the record at each call of row, so the record's
// buffer must not be resized or freed while the table is in use.
class SignalTable final : public ExportTable {
public:
    explicit SignalTable(const CVarnel& record) : record_(record) {
        const WaveHeader& h = record.wavHeader;
        channels_ = h.channels;
        bytes_ = h.bitsPerSample == 8 ? 1 : 2;
        // The bytes behind the header, or 0 for a buffer that ends within it, where the
        // subtraction would wrap round.
        const std::uint64_t held = record.pBuffer.size() > kHeaderSize ? record.pBuffer.size() - kHeaderSize : 0;
        const std::uint64_t frameBytes = std::uint64_t{bytes_} * channels_;
        // The header may promise more frames than the buffer holds; the smaller count keeps row
        // inside it and drops a partial frame. With 16-bit stereo, 1003 bytes held make 1003 / 4 =
        // 250 frames. Zero channels give zero rows, not a division by zero.
        rows_ = frameBytes ? std::min<std::uint64_t>(SamplesPerChannel(h), held / frameBytes) : 0;
        if (rows_ == 0) throw Failure("Nothing to export: the document holds no samples.");
        rate_ = h.sampleRate;
        // row fills these two columns first, so channel c (from 0) lands at values[2 + c].
        fields_.push_back({"sample", "", true, true});
        fields_.push_back({"time", "s", false, true});
        for (unsigned c = 1; c <= channels_; ++c)
            fields_.push_back({"channel" + std::to_string(c), bytes_ == 1 ? "byte" : "sample", true, true});
    }
    const std::vector<ExportField>& fields() const override { return fields_; }
    std::uint64_t rows() const override { return rows_; }
    void row(std::uint64_t r, double* values) const override {
        values[0] = static_cast<double>(r);
        values[1] = static_cast<double>(r) / rate_;
        const std::uint8_t* frame = PayloadOf(record_.pBuffer.data()) + r * channels_ * bytes_;
        for (unsigned c = 0; c < channels_; ++c) {
            if (bytes_ == 1) {
                values[2 + c] = frame[c];
            } else {
                // memcpy reads the sample whatever the alignment of its bytes in the buffer.
                std::int16_t s;
                std::memcpy(&s, frame + 2 * c, 2);
                values[2 + c] = s;
            }
        }
    }

private:
    const CVarnel& record_;
    std::vector<ExportField> fields_;
    std::uint64_t rows_ = 0;
    unsigned channels_ = 0, bytes_ = 0;
    double rate_ = 0;
};

class NumbersTableImpl final : public ExportTable {
public:
    explicit NumbersTableImpl(const ResultNumbers& numbers) : numbers_(numbers) {
        if (numbers.rows() == 0) throw Failure("Nothing to export: the operation kept no numbers.");
        for (const NumberColumn& column : numbers.columns)
            fields_.push_back({column.name, column.unit, column.integer, true});
        figures = numbers.figures;
    }
    const std::vector<ExportField>& fields() const override { return fields_; }
    std::uint64_t rows() const override { return numbers_.rows(); }
    void row(std::uint64_t r, double* values) const override {
        // One r indexes all the columns, so each needs at least rows() values.
        for (std::size_t f = 0; f < numbers_.columns.size(); ++f) values[f] = numbers_.columns[f].values[r];
    }

private:
    ResultNumbers numbers_;
    std::vector<ExportField> fields_;
};

}  // namespace

std::unique_ptr<ExportTable> DocumentTable(const CVarnel& record, const StretchPlace& place,
                                           const ExportOrigin& origin) {
    std::unique_ptr<ExportTable> table;
    // A tree tag on a buffer shorter than the tree headers matches neither branch and ends in the
    // Failure, so TreeTable can copy the head without a size test of its own.
    if (record.wavHeader.formatTag == WAVE_FORMAT_VARNEL && record.pBuffer.size() >= kTreeHeadersSize)
        table = TreeTable(record, place);
    else if (record.wavHeader.formatTag == WAVE_FORMAT_PCM)
        table = std::make_unique<SignalTable>(record);
    else
        throw Failure("Nothing to export: the document holds no samples.");
    table->meta = OriginMeta(origin, record.wavHeader);
    // Only a tree has a head. The stretch goes with it because a tree's positions count analysed
    // samples, and a reader needs both numbers to turn them into seconds.
    if (auto head = TreeHeadMeta(record)) {
        table->meta.push_back(*head);
        table->meta.push_back(MetaItem::Group(
            "stretch", {MetaItem::Number("first", place.first), MetaItem::Number("interval", place.interval)}));
    }
    return table;
}

std::unique_ptr<ExportTable> NumbersTable(const ResultNumbers& numbers, const WaveHeader& source,
                                          const ExportOrigin& origin) {
    auto table = std::make_unique<NumbersTableImpl>(numbers);
    table->meta = OriginMeta(origin, source);
    table->meta.push_back(MetaItem::Text("operation", numbers.operation));
    return table;
}

}  // namespace varnel::io
