// NPY, format version 1.0: the magic "\x93NUMPY", the version bytes 1 0, the header
// length (u16, little-endian) and a Python dict literal giving a structured dtype, one
// little-endian field per column ('<i8' for integer fields, '<f8' otherwise), padded
// with spaces and a line feed so that the data starts at a multiple of 64 bytes; then
// the rows, packed. The meta has no place in the format and is left out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "io/ExportFormats.h"
#include "io/ExportOutput.h"
#include "platform/Failure.h"

namespace varnel::io {

void WriteNpy(const ExportTable& table, ExportOutput& out) {
    const std::vector<ExportField>& fields = table.fields();
    std::string header = "{'descr': [";
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f) header += ", ";
        header += "('" + fields[f].name + "', '" + (fields[f].integer ? "<i8" : "<f8") + "')";
    }
    header += "], 'fortran_order': False, 'shape': (" + std::to_string(table.rows()) + ",), }";
    const std::size_t unpadded = 10 + header.size() + 1;
    header.append((64 - unpadded % 64) % 64, ' ');
    header += '\n';
    if (header.size() > 0xFFFF) throw Failure("Too many fields for an NPY file");
    out.bytes("\x93NUMPY\x01\x00", 8);
    const char length[2] = {static_cast<char>(header.size() & 0xFF), static_cast<char>(header.size() >> 8)};
    out.bytes(length, 2);
    out.text(header);

    // Rows a batch at a time, converted into the bytes of the batch and written at once.
    constexpr std::size_t kBatch = 4096;
    const std::size_t width = fields.size();
    std::vector<double> values(kBatch * width);
    std::vector<char> bytes(kBatch * width * 8);
    for (std::uint64_t r = 0; r < table.rows(); r += kBatch) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kBatch, table.rows() - r));
        table.rowsFrom(r, count, values.data());
        const double* v = values.data();
        char* at = bytes.data();
        for (std::size_t k = 0; k < count; ++k)
            for (std::size_t f = 0; f < width; ++f, ++v, at += 8) {
                if (fields[f].integer) {
                    const std::int64_t whole =
                        std::isfinite(*v) && std::fabs(*v) < 9.2e18 ? static_cast<std::int64_t>(*v) : 0;
                    std::memcpy(at, &whole, 8);
                } else {
                    std::memcpy(at, v, 8);
                }
            }
        out.bytes(bytes.data(), count * width * 8);
    }
}

}  // namespace varnel::io
