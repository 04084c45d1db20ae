#pragma once
// A table to export: named fields, a row count and rows computed on demand, so that a
// table of millions of rows (a long maxima tree, a large full tree) is written without
// being held in memory. The meta items (source, command, parameters, ...) and single
// figures travel with it. Every value is a double; a field marked integer holds whole
// numbers (exact up to 2^53), written without a fraction and stored as int64 in NPY.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace varnel::io {

struct ExportField {
    std::string name;
    std::string unit;  // "" for counts, indices and plain values
    bool integer = false;
    bool exact = true;  // false: recovered from 16-bit samples, not the computed number
};

// One meta entry: a text, a number, or a group of entries.
struct MetaItem {
    std::string key;
    std::string text;
    bool number = false;  // text is a number (written unquoted in JSON)
    bool group = false;   // the entries in items, and no text
    std::vector<MetaItem> items;

    static MetaItem Text(std::string key, std::string text) {
        return {std::move(key), std::move(text), false, false, {}};
    }
    static MetaItem Number(std::string key, double value);
    static MetaItem Group(std::string key, std::vector<MetaItem> items) {
        return {std::move(key), "", false, true, std::move(items)};
    }
};

class ExportTable {
public:
    virtual ~ExportTable() = default;
    virtual const std::vector<ExportField>& fields() const = 0;
    virtual std::uint64_t rows() const = 0;
    // Writes row r's values, one per field, into `values`.
    virtual void row(std::uint64_t r, double* values) const = 0;
    // Rows first to first + count - 1, one after the other (what `row` writes for each),
    // for writers that take many rows at once.
    virtual void rowsFrom(std::uint64_t first, std::size_t count, double* values) const;

    std::vector<MetaItem> meta;
    std::vector<std::pair<std::string, double>> figures;
};

}  // namespace varnel::io
