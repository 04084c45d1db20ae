#pragma once
// What the plugins read from an analysis: the result a new document adopts, and the
// export table of a tree document, whose rows come in the order of the NPY export.
#include <cstddef>
#include <memory>
#include <string>

#include "core/Varnel.h"
#include "io/ExportTable.h"

namespace varnel::vamp {

// The document that adopts the result of the last operation on `source`; none when
// the operation left no result (it refused).
std::unique_ptr<CVarnel> AdoptedResult(CVarnel& source);

// The tree document's table, its rows as the export writes them.
std::unique_ptr<io::ExportTable> TreeRows(const CVarnel& tree, std::uint32_t interval);

// The index of the table's field `name` (Failure when the table has none).
std::size_t FieldIndex(const io::ExportTable& table, const std::string& name);

}  // namespace varnel::vamp
