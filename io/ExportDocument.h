#pragma once
// The tables that leave Varnel: a document's own content (a signal's frames, a maxima
// tree's or skeleton's records, a full tree's nodes) and the numbers an operation kept
// beside its result (core/ResultNumbers.h), each with its meta.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ResultNumbers.h"
#include "core/WaveHeader.h"
#include "io/ExportTable.h"

class CVarnel;

namespace varnel::io {

// Where a tree's analysed stretch lay in its source, which the document does not
// record: positions in seconds are (first + pos x interval) / sample rate.
struct StretchPlace {
    std::uint32_t first = 0;
    std::uint32_t interval = 1;
};

// What is said of the run that made the export.
struct ExportOrigin {
    std::string source;                    // file name of the document or input
    std::string command;                   // the command that produced the numbers
    std::vector<MetaItem> parameters;
    std::optional<std::uint32_t> seed;     // the dither seed, when fixed
};

// The document's table; it reads the record, which must outlive it. Throws Failure
// for a document with nothing to export or a damaged tree document.
std::unique_ptr<ExportTable> DocumentTable(const CVarnel& record, const StretchPlace& place,
                                           const ExportOrigin& origin);

// The kept numbers as a table (the numbers are copied). `source` is the header of the
// record the operation ran on, for its rate and channels.
std::unique_ptr<ExportTable> NumbersTable(const ResultNumbers& numbers, const WaveHeader& source,
                                          const ExportOrigin& origin);

// The meta every export starts with: source, command, parameters, seed, sample rate,
// channels, program version.
std::vector<MetaItem> OriginMeta(const ExportOrigin& origin, const WaveHeader& header);
// The head fields of a tree document, as a group "head" (empty for a signal).
std::optional<MetaItem> TreeHeadMeta(const CVarnel& record);
// What `varnel-cli info --json` says of a document read from `file`: the status-line
// facts (the extremum counts scan the samples) and a tree document's head.
std::vector<MetaItem> InfoMeta(CVarnel& record, const std::string& file);

}  // namespace varnel::io
