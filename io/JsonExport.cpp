// JSON: {"meta": {...}, "fields": [{"name", "unit", "integer", "exact"}...],
// "figures": {...}, "rows": R, "columns": {"name": [R values], ...}}. Numbers that are
// not finite are written as null.
#include <vector>

#include "io/ExportFormats.h"
#include "io/ExportOutput.h"

namespace varnel::io {

namespace {

// Writes the items in their order and calls itself for a group, so nesting follows the data. A
// group is tested first, and its own text is then ignored. A number's text goes out unquoted as it
// stands, so it must already be valid JSON; an empty list gives {}.
void MetaObject(ExportOutput& out, const std::vector<MetaItem>& items) {
    out.byte('{');
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MetaItem& item = items[i];
        // The comma goes before each item but the first, since JSON allows none after the last.
        if (i) out.text(", ");
        out.jsonString(item.key);
        out.text(": ");
        if (item.group)
            MetaObject(out, item.items);
        else if (item.number)
            out.text(item.text);
        else
            out.jsonString(item.text);
    }
    out.byte('}');
}

}  // namespace

std::string JsonObjectText(const std::vector<MetaItem>& items) {
    std::string text;
    ExportOutput out(&text);
    MetaObject(out, items);
    // Needed before the return, so that the text is complete when it is handed back.
    out.finish();  // into the text
    return text;
}

void WriteJson(const ExportTable& table, ExportOutput& out) {
    const std::vector<ExportField>& fields = table.fields();
    out.text("{\n\"meta\": ");
    MetaObject(out, table.meta);
    out.text(",\n\"fields\": [");
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f) out.text(", ");
        out.text("{\"name\": ");
        out.jsonString(fields[f].name);
        out.text(", \"unit\": ");
        out.jsonString(fields[f].unit);
        out.text(fields[f].integer ? ", \"integer\": true" : ", \"integer\": false");
        out.text(fields[f].exact ? ", \"exact\": true}" : ", \"exact\": false}");
    }
    out.text("],\n\"figures\": {");
    for (std::size_t i = 0; i < table.figures.size(); ++i) {
        if (i) out.text(", ");
        out.jsonString(table.figures[i].first);
        out.text(": ");
        out.number(table.figures[i].second, false, "null");
    }
    out.text("},\n\"rows\": ");
    const std::uint64_t rows = table.rows();
    // The count passes through a double, which is exact up to 2^53 rows.
    out.number(static_cast<double>(rows), true);
    // One pass over the rows per field keeps the memory to one row.
    out.text(",\n\"columns\": {");
    // Holds a whole row, because row() fills in the values of all fields even though each pass
    // writes just one of them. The price is time: 5 fields and 1000 rows take 5000 calls of row().
    std::vector<double> values(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        out.text(f ? ",\n" : "\n");
        out.jsonString(fields[f].name);
        out.text(": [");
        for (std::uint64_t r = 0; r < rows; ++r) {
            table.row(r, values.data());
            if (r) out.byte(',');
            out.number(values[f], fields[f].integer, "null");
        }
        out.byte(']');
    }
    out.text("}\n}\n");
}

}  // namespace varnel::io
