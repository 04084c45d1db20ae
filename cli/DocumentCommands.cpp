// info and save: the document itself, without an operation.
#include <ostream>

#include "analysis/StatusText.h"
#include "cli/Cli.h"
#include "cli/ExportCli.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"

namespace varnel::cli {

namespace {

// An empty file counts as a document here, whereas save refuses it.
int info(Context& context) {
    CVarnel record(context.settings);
    Open(record, context.args.input(), EmptyInput::Accepted);
    if (context.args.flag("json")) return InfoJson(context, record);
    context.out << StatusLineText(record) << '\n';
    return kExitOk;
}

// The output path is asked for before the input is opened, so a missing -o ends as a usage error
// without reading anything. No operation runs, so the record itself is written and nothing is
// adopted.
int save(Context& context) {
    CVarnel record(context.settings);
    const std::string& output = context.args.outputPath();
    Open(record, context.args.input());
    WriteDocument(record, output);
    return kExitOk;
}

}  // namespace

void AddDocumentCommands(std::vector<Command>& table) {
    // The closing "" is the output extension: info writes no file, so its help leaves out the -O
    // line.
    table.push_back({"info", "[--json] FILE", {}, {"json"}, info,
                     "Prints the document's status line: samples, format and extremum count.",
                     {{"json", "", "the status-line facts (and a tree document's head) as one JSON object"}}, ""});
    table.push_back({"save", "INPUT -o OUTPUT", {}, {}, save, "Writes the document as Save writes it."});
}

}  // namespace varnel::cli
