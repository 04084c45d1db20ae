#pragma once
// Export from the command line: the export command, info --json, and --export FILE on
// the command lines of the operations that scale their numbers into 16-bit samples.
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "core/ResultNumbers.h"
#include "io/ExportFormats.h"
#include "io/ExportTable.h"

namespace varnel::cli {

void AddExportCommands(std::vector<Command>& table);

// info --json: the status-line facts and, for a tree document, its head fields.
int InfoJson(Context& context, CVarnel& record);

// The option and its usage text, for the commands that take it.
inline const std::string kExportOption = "export";
inline const OptionHelp kExportHelp = {
    "export", "FILE", "also write the numbers computed before scaling to 16-bit samples (.csv, .json or .npy; "
                      "- for standard output, with --format)"};
// The export's format where the file's extension does not say it (standard output).
inline const std::string kFormatOption = "format";
inline const OptionHelp kFormatHelp = {"format", "csv|json|npy",
                                       "the export's format, whatever the file's extension (needed for -)"};
// The value options of --export.
inline const std::vector<std::string> kExportOptions = {kExportOption, kFormatOption};

// The --export FILE of one command line: wanted() when it was given, so that the
// operation keeps its numbers; write() then writes them. An unknown extension is a
// usage error at once.
class KeptExport {
public:
    KeptExport(const Context& context, const char* command);
    bool wanted() const { return !path_.empty(); }
    // An effective parameter of the run, said in the meta.
    void parameter(const std::string& key, double value);
    // Writes the numbers the operation kept (after the result has been saved);
    // Failure when it kept none.
    void write(const CVarnel& source, const ResultNumbers& numbers) const;

private:
    const Context& context_;
    std::string command_;
    std::string path_;
    io::ExportFormat format_ = io::ExportFormat::Json;
    std::vector<io::MetaItem> parameters_;
};

}  // namespace varnel::cli
