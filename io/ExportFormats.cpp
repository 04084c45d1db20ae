/*
 * Picks the export format from the output name and runs the matching writer through one
 * ExportOutput into a SafeOutput, which is committed last.
 */
#include "io/ExportFormats.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "io/ExportOutput.h"
#include "platform/Failure.h"
#include "platform/SafeOutput.h"

namespace varnel::io {

// 17 significant digits are enough for a double to read back unchanged, so 0.1 is kept as
// 0.10000000000000001; the longest such text is 24 characters.
MetaItem MetaItem::Number(std::string key, double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return {std::move(key), text, true, false, {}};
}

std::optional<ExportFormat> FormatOfPath(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot ahead of the last slash belongs to a directory, so runs.csv/out has no format.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "csv") return ExportFormat::Csv;
    if (extension == "json") return ExportFormat::Json;
    if (extension == "npy") return ExportFormat::Npy;
    return std::nullopt;
}

void WriteExport(const ExportTable& table, ExportFormat format, const std::string& path) {
    SafeOutput file(path, "Failed to write " + path);
    ExportOutput out(file);
    switch (format) {
        case ExportFormat::Csv: WriteCsv(table, out); break;
        case ExportFormat::Json: WriteJson(table, out); break;
        case ExportFormat::Npy: WriteNpy(table, out); break;
    }
    // finish passes the last buffered block to the file, so it has to run before commit.
    out.finish();
    file.commit();
}

}  // namespace varnel::io
