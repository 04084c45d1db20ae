#pragma once
// The records of a maxima tree or skeleton written straight to an export (CSV, JSON,
// NPY), without a tree document: so a stretch whose records pass the 4 GiB a document
// can hold is exported all the same. The levels' records go to unnamed temporary
// files beside the export as the levels come in (memory holds one level at a time),
// and the export is written from them; its rows and bytes are those of the export
// of the document of the same run, with the same meta.
#include <cstdint>
#include <string>

#include "io/ExportDocument.h"
#include "io/ExportFormats.h"

class CVarnel;

namespace varnel {
class ProgressBar;
}

namespace varnel::io {

struct MaximaRun {
    std::uint32_t first = 0, length = 0, interval = 1;
    std::uint32_t levels = 0;
    std::uint16_t kind = 0;
};

// Runs the levels (the stretch and levels already checked) and writes the export to
// `path`. Throws Failure; a failure leaves whatever stood at the path.
void ExportMaximaLevels(CVarnel& record, const MaximaRun& run, ProgressBar* bar, const ExportOrigin& origin,
                        ExportFormat format, const std::string& path);

}  // namespace varnel::io
