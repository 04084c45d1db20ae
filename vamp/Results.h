#pragma once
// How the plugins run their operation: through the operation table, with the values
// the plugin's parameters give, checked as varnel-cli checks them; and the export
// table of a tree document, whose rows come in the order of the NPY export.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "io/ExportTable.h"
#include "ops/Operation.h"

class CVarnel;

namespace varnel::vamp {

// The table's operation `name` with `given` completed for `input` and checked; a
// refusal is shown as a message (the plugin prints it) and gives nothing.
std::optional<ops::Values> CheckedValues(const ops::Operation& operation, const ops::Values& given,
                                         const CVarnel& input);

// Runs the operation to its result document; null after a refusal.
std::unique_ptr<CVarnel> RunToDocument(const std::string& name, const ops::Values& given, CVarnel& input);

// The tree document's table, its rows as the export writes them.
std::unique_ptr<io::ExportTable> TreeRows(const CVarnel& tree, std::uint32_t interval);

// The index of the table's field `name` (Failure when the table has none).
std::size_t FieldIndex(const io::ExportTable& table, const std::string& name);

}  // namespace varnel::vamp
