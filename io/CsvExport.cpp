// CSV: the meta as comment lines "# key: value" (groups as "# group.key: value"), the
// figures likewise, the fields that are not exact named in a comment, then a header
// line of field names and one line per row.
#include <vector>

#include "io/ExportFormats.h"
#include "io/ExportOutput.h"

namespace varnel::io {

namespace {

// A comment value stays on its line.
void CommentText(ExportOutput& out, const std::string& text) {
    for (char c : text) out.byte(c == '\n' || c == '\r' ? ' ' : c);
}

void MetaLines(ExportOutput& out, const std::vector<MetaItem>& items, const std::string& prefix) {
    for (const MetaItem& item : items) {
        if (item.group) {
            MetaLines(out, item.items, prefix + item.key + ".");
            continue;
        }
        out.text("# ");
        CommentText(out, prefix + item.key);
        out.text(": ");
        CommentText(out, item.text);
        out.byte('\n');
    }
}

}  // namespace

void WriteCsv(const ExportTable& table, ExportOutput& out) {
    const std::vector<ExportField>& fields = table.fields();
    MetaLines(out, table.meta, "");
    for (const auto& [name, value] : table.figures) {
        out.text("# ");
        out.text(name);
        out.text(": ");
        out.number(value, false);
        out.byte('\n');
    }
    std::string recovered;
    for (const ExportField& field : fields)
        if (!field.exact) recovered += (recovered.empty() ? "" : " ") + field.name;
    if (!recovered.empty()) {
        out.text("# recovered from 16-bit samples: ");
        out.text(recovered);
        out.byte('\n');
    }
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f) out.byte(',');
        out.text(fields[f].name);
    }
    out.byte('\n');
    std::vector<double> values(fields.size());
    for (std::uint64_t r = 0; r < table.rows(); ++r) {
        table.row(r, values.data());
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (f) out.byte(',');
            out.number(values[f], fields[f].integer);
        }
        out.byte('\n');
    }
}

}  // namespace varnel::io
