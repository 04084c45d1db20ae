/*
 * Streams a number array to a file in one of three formats: the array's produce() hands over
 * blocks of whole rows, a row being the last axis, and the writers put out each block as it comes.
 * The CSV and JSON writers turn a row's running number back into the indices of its leading axes
 * with IndexOfRow, and rely on rows arriving in rising order. WriteNumberArray picks the writer
 * and commits the file once the writer has returned.
 */
#include "io/NumberArrayExport.h"

#include "io/ExportOutput.h"
#include "platform/SafeOutput.h"

namespace varnel::io {

namespace {

// The index of each leading axis of row r.
std::vector<std::uint64_t> IndexOfRow(const NumberArray& array, std::uint64_t r) {
    // The last leading axis moves fastest, so its index is split off first. For the shape (2, 3,
    // 5), row 4 gives 4 % 3 = 1, then 4 / 3 = 1 and 1 % 2 = 1: the index {1, 1}. The shape must
    // have at least one axis; with exactly one the index is empty.
    std::vector<std::uint64_t> index(array.shape.size() - 1);
    for (std::size_t a = index.size(); a-- > 0;) {
        index[a] = r % array.shape[a];
        r /= array.shape[a];
    }
    return index;
}

void WriteNpyArray(const NumberArray& array, ExportOutput& out) {
    std::string shape;
    for (std::uint64_t size : array.shape) shape += (shape.empty() ? "" : ", ") + std::to_string(size);
    // A Python tuple of one element needs its comma: (5,) and not (5).
    if (array.shape.size() == 1) shape += ",";
    std::string header = "{'descr': '<f8', 'fortran_order': False, 'shape': (" + shape + "), }";
    // Ten bytes (magic, version, length) stand before the text and a line feed ends it. For the
    // shape (2, 3) the text has 59 characters, so 70 bytes are filled up with 58 spaces to 128;
    // the outer % 64 adds none where the sum is already a multiple.
    const std::size_t unpadded = 10 + header.size() + 1;
    header.append((64 - unpadded % 64) % 64, ' ');
    header += '\n';
    out.bytes("\x93NUMPY\x01\x00", 8);
    const char length[2] = {static_cast<char>(header.size() & 0xFF), static_cast<char>(header.size() >> 8)};
    out.bytes(length, 2);
    out.text(header);
    array.produce([&](std::uint64_t, std::uint64_t rows, const double* values) {
        // The doubles go out as they lie in memory, which matches '<f8' on a little-endian host.
        out.bytes(values, rows * array.rowLength() * sizeof(double));
    });
}

void WriteCsvRows(const NumberLayout& layout, const NumberArray& array, const std::vector<MetaItem>& meta,
                  ExportOutput& out) {
    // The header and meta as every CSV export writes them, from a table without rows.
    struct Head final : ExportTable {
        std::vector<ExportField> fields_;
        const std::vector<ExportField>& fields() const override { return fields_; }
        std::uint64_t rows() const override { return 0; }
        void row(std::uint64_t, double*) const override {}
    } head;
    head.meta = meta;
    const std::size_t leading = layout.axes.size() - 1;
    std::vector<std::size_t> coordinates;  // those of the leading axes, in their order
    for (std::size_t a = 0; a < leading; ++a) head.fields_.push_back({layout.axes[a].name, "", true});
    // Coordinates of the last axis vary within a row, so they get no column here. The positions
    // kept in `coordinates` give the rows the same column order as the header.
    for (std::size_t c = 0; c < layout.coordinates.size(); ++c)
        if (layout.coordinates[c].axis < leading) {
            coordinates.push_back(c);
            head.fields_.push_back({layout.coordinates[c].name, layout.coordinates[c].unit});
        }
    for (std::uint64_t k = 0; k < array.rowLength(); ++k)
        head.fields_.push_back({std::string(layout.values) + "_" + std::to_string(k), ""});
    WriteCsv(head, out);
    array.produce([&](std::uint64_t first, std::uint64_t rows, const double* values) {
        for (std::uint64_t r = 0; r < rows; ++r) {
            const std::vector<std::uint64_t> index = IndexOfRow(array, first + r);
            bool separated = true;  // nothing before the first field
            auto field = [&](double value, bool integer) {
                if (!separated) out.byte(',');
                separated = false;
                out.number(value, integer);
            };
            // The index is written counted from the axis's firstIndex: with 1, position 0 appears
            // as 1.
            for (std::size_t a = 0; a < leading; ++a)
                field(static_cast<double>(index[a] + static_cast<std::uint64_t>(layout.axes[a].firstIndex)), true);
            for (std::size_t c : coordinates) field(array.coordinate(c, index[layout.coordinates[c].axis]), false);
            for (std::uint64_t k = 0; k < array.rowLength(); ++k) field(values[r * array.rowLength() + k], false);
            out.byte('\n');
        }
    });
}

// The nested lists of an array without rows: an empty list for each element of the
// axes before the empty one.
void WriteEmptyLists(const NumberArray& array, std::size_t axis, ExportOutput& out) {
    out.byte('[');
    // The shape (2, 0, 5) gives [[], []]: axis 0 writes two lists, and axis 1, the last above the
    // rows, leaves each empty.
    if (axis + 2 < array.shape.size())
        for (std::uint64_t i = 0; i < array.shape[axis]; ++i) {
            if (i) out.text(", ");
            WriteEmptyLists(array, axis + 1, out);
        }
    out.byte(']');
}

void WriteJsonObject(const NumberLayout& layout, const NumberArray& array, const std::vector<MetaItem>& meta,
                     ExportOutput& out) {
    out.text("{\"meta\": ");
    out.text(JsonObjectText(meta));
    for (std::size_t a = 0; a < layout.axes.size(); ++a) {
        out.text(", ");
        out.jsonString(std::string(layout.axes[a].name) + "s");
        out.text(": ");
        out.number(static_cast<double>(array.shape[a]), true);
    }
    for (std::size_t c = 0; c < layout.coordinates.size(); ++c) {
        out.text(", ");
        out.jsonString(layout.coordinates[c].name);
        out.text(": [");
        for (std::uint64_t i = 0; i < array.shape[layout.coordinates[c].axis]; ++i) {
            if (i) out.text(", ");
            out.number(array.coordinate(c, i), false);
        }
        out.byte(']');
    }
    out.text(", ");
    out.jsonString(layout.values);
    out.text(": ");
    // Each row is a list inside the lists of its leading axes: between two rows, the
    // lists of the axes whose index moved close and open again.
    const std::size_t inner = array.shape.size() - 1;  // the list levels above a row
    // Kept outside the callback, so that the first row of a block is compared with the last row of
    // the block before.
    std::vector<std::uint64_t> previous;
    bool started = false;
    array.produce([&](std::uint64_t first, std::uint64_t rows, const double* values) {
        for (std::uint64_t r = 0; r < rows; ++r) {
            const std::vector<std::uint64_t> index = IndexOfRow(array, first + r);
            if (!started) {
                for (std::size_t level = 0; level < inner; ++level) out.byte('[');
            } else {
                // Finds the first axis whose index changed. With the shape (2, 3, 5), the step
                // from {0, 2} to {1, 0} gives 0, so one list closes and one opens; from {0, 0} to
                // {0, 1} gives 1, and just the comma is written. Successive rows differ in some
                // index, which ends the search.
                std::size_t moved = 0;
                while (index[moved] == previous[moved]) ++moved;
                for (std::size_t level = moved + 1; level < inner; ++level) out.byte(']');
                out.text(", ");
                for (std::size_t level = moved + 1; level < inner; ++level) out.byte('[');
            }
            out.byte('[');
            for (std::uint64_t k = 0; k < array.rowLength(); ++k) {
                if (k) out.text(", ");
                out.number(values[r * array.rowLength() + k], false, "null");
            }
            out.byte(']');
            previous = index;
            started = true;
        }
    });
    if (!started)
        WriteEmptyLists(array, 0, out);
    else
        for (std::size_t level = 0; level < inner; ++level) out.byte(']');
    out.text("}\n");
}

}  // namespace

void WriteNumberArray(const NumberLayout& layout, const NumberArray& array, std::vector<MetaItem> meta,
                      ExportFormat format, const std::string& path) {
    for (const auto& [key, value] : array.meta) meta.push_back(MetaItem::Number(key, value));
    SafeOutput file(path, "Failed to write " + path);
    ExportOutput out(file);
    switch (format) {
        case ExportFormat::Npy: WriteNpyArray(array, out); break;
        case ExportFormat::Csv: WriteCsvRows(layout, array, meta, out); break;
        case ExportFormat::Json: WriteJsonObject(layout, array, meta, out); break;
    }
    // `out` writes into `file`, so it is finished before the commit. An exception from a writer
    // skips both calls.
    out.finish();
    file.commit();
}

}  // namespace varnel::io
