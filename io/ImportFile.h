#pragma once
// Import of a file that is not a document: any sound file libsndfile reads, and
// EDF/EDF+/BDF/BDF+ recordings through edflib. The chosen samples become a canonical
// 8- or 16-bit PCM record at the stored rate, which both front ends then treat like
// any opened document.
//
//   auto source = OpenImport(path);          // what the file holds: source->layout()
//   ImportReport report = Import(*source, path, choice, record);
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/ImportSource.h"

class CVarnel;

namespace varnel::io {

// What the user should be told after an import.
struct ImportReport {
    std::uint64_t clipped = 0;           // samples beyond the document's range
    std::vector<std::string> warnings;   // a sample rate rounded to an integer
    std::optional<std::string> scale;    // EEG: ScaleText of `physical`
    std::optional<PhysicalScale> physical;  // EEG: of the 16-bit samples
};

// Opens the file with the reader that fits it: edflib for a file that begins like an
// EDF or BDF header, libsndfile for everything else. Failure naming the file and
// what is wrong when neither can read it. "-" reads standard input to its end first
// (named kStandardInput in the messages).
std::unique_ptr<ImportSource> OpenImport(const std::string& path);
inline constexpr const char* kStandardInput = "standard input";

// Whether the file leaves the choice to the user: more than two sound channels, or
// more than one EEG signal.
bool NeedsChoice(const ImportLayout& layout);

// Reads the choice into the record, replacing its signal. Failure naming the file for
// a choice the file cannot meet (no such channel or label, an annotation signal),
// an empty signal, a size beyond what a document holds, or a file that cannot be
// read to its end; the record is then left as it was.
ImportReport Import(ImportSource& source, const std::string& path, const ImportChoice& choice, CVarnel& record);

}  // namespace varnel::io
