/*
 * Builds the one command table that the help and the completion read: each group appends its own
 * entries, and the order of the calls is the order of the listing.
 */
#include "cli/Cli.h"
#include "cli/ExportCli.h"

namespace varnel::cli {

const std::vector<Command>& Commands() {
    // Built on the first call and kept for the whole run, so references to its entries stay valid.
    static const std::vector<Command> table = [] {
        std::vector<Command> t;
        AddDocumentCommands(t);
        AddRenderCommands(t);
        AddOperationCommands(t, OperationGroup::InPlace);
        AddImportCommands(t);
        AddImportFileCommands(t);
        AddOperationCommands(t, OperationGroup::Documents);
        AddExportCommands(t);
        AddOperationCommands(t, OperationGroup::Numbers);
        return t;
    }();
    return table;
}

}  // namespace varnel::cli
