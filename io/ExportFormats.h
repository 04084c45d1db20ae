#pragma once
// The export formats, chosen by the output's extension: CSV (meta as "# key: value"
// comment lines, a header line, one line per row), JSON (one object: meta, fields,
// figures, the row count and one array per field) and NPY (a structured array with
// one named field per column, format version 1.0).
#include <optional>
#include <string>

#include "io/ExportTable.h"

namespace varnel::io {

enum class ExportFormat { Csv, Json, Npy };

// The format an output name asks for (its extension, in any case), or nothing.
std::optional<ExportFormat> FormatOfPath(const std::string& path);
inline constexpr const char* kExportFormatList = ".csv, .json or .npy";

class ExportOutput;
void WriteCsv(const ExportTable& table, ExportOutput& out);
void WriteJson(const ExportTable& table, ExportOutput& out);
void WriteNpy(const ExportTable& table, ExportOutput& out);

// A JSON object of meta items, on one line.
std::string JsonObjectText(const std::vector<MetaItem>& items);

// Writes the table to `path` in `format`, saved safely (platform/SafeOutput.h): a
// failure leaves whatever stood there and throws Failure("Failed to write PATH").
void WriteExport(const ExportTable& table, ExportFormat format, const std::string& path);

}  // namespace varnel::io
