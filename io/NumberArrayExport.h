#pragma once
// Numbers written as a file (core/NumberArray.h), in the export format of the output's
// extension: NPY a float64 array of the array's shape; CSV the meta as comment lines, a
// header line and one line per row (the index of each leading axis, its coordinates,
// then values_0 ... values_{n-1}); JSON one object with the meta, the size of each axis,
// the coordinates' values and the values nested by axis.
#include <string>
#include <vector>

#include "core/NumberArray.h"
#include "io/ExportFormats.h"
#include "io/ExportTable.h"

namespace varnel::io {

// Writes the array laid out as `layout` says to `path` in `format`, with `meta` and
// then the array's own meta; saved safely: a failure leaves whatever stood there and
// throws Failure.
void WriteNumberArray(const NumberLayout& layout, const NumberArray& array, std::vector<MetaItem> meta,
                      ExportFormat format, const std::string& path);

}  // namespace varnel::io
