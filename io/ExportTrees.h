#pragma once
// The tables of tree documents: one row per extremum record (maxima trees and
// skeletons) or per node (full trees), read from the document as it is held.
#include <memory>

#include "io/ExportDocument.h"

namespace varnel::io {

// Throws Failure for a damaged tree document or one without records.
std::unique_ptr<ExportTable> TreeTable(const CVarnel& record, const StretchPlace& place);

}  // namespace varnel::io
