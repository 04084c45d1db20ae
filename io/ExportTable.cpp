/*
 * Gives tables a default block read that calls row once per row and packs the rows end to end.
 */
#include "io/ExportTable.h"

namespace varnel::io {

void ExportTable::rowsFrom(std::uint64_t first, std::size_t count, double* values) const {
    const std::size_t width = fields().size();
    for (std::size_t k = 0; k < count; ++k) row(first + k, values + k * width);
}

}  // namespace varnel::io
