#pragma once
// Independent readers of the CSV and NPY exports for the tests. The NPY reader checks
// the layout byte by byte: the magic, version 1.0, the little-endian header length,
// the data starting at a multiple of 64, the header a dict literal with exactly the
// keys descr (a list of (name, '<i8' or '<f8') pairs), fortran_order False and a
// one-dimensional shape, and the data exactly rows x row size bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testfx {

// Rows of doubles by field name; "nan", "inf" and "-inf" read as such.
struct ReadTable {
    std::vector<std::string> names;
    std::map<std::string, std::vector<double>> columns;
    std::vector<std::string> comments;  // CSV only: the text after "# "
    std::size_t rows = 0;
};

inline ReadTable ReadCsv(const std::string& text) {
    ReadTable table;
    std::istringstream in(text);
    std::string line;
    bool header = false;
    while (std::getline(in, line)) {
        if (!header && line.rfind("# ", 0) == 0) {
            table.comments.push_back(line.substr(2));
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        std::string cell;
        while (std::getline(cellsIn, cell, ',')) cells.push_back(cell);
        if (!header) {
            table.names = cells;
            header = true;
            continue;
        }
        EXPECT_EQ(cells.size(), table.names.size()) << "row " << table.rows;
        for (std::size_t f = 0; f < cells.size() && f < table.names.size(); ++f) {
            char* end = nullptr;
            const double v = std::strtod(cells[f].c_str(), &end);
            EXPECT_TRUE(!cells[f].empty() && *end == '\0') << cells[f];
            table.columns[table.names[f]].push_back(v);
        }
        ++table.rows;
    }
    return table;
}

inline ReadTable ReadNpy(const std::vector<std::uint8_t>& b) {
    ReadTable table;
    const std::string magic = "\x93NUMPY";
    EXPECT_TRUE(b.size() >= 10 && std::string(b.begin(), b.begin() + 6) == magic);
    if (b.size() < 10) return table;
    EXPECT_EQ(b[6], 1);
    EXPECT_EQ(b[7], 0);
    const std::size_t headerLength = b[8] | std::size_t{b[9]} << 8;
    EXPECT_LE(10 + headerLength, b.size());
    if (10 + headerLength > b.size()) return table;
    EXPECT_EQ((10 + headerLength) % 64, 0u);
    const std::string header(b.begin() + 10, b.begin() + 10 + static_cast<std::ptrdiff_t>(headerLength));
    EXPECT_EQ(header.back(), '\n');
    // {'descr': [('a', '<i8'), ...], 'fortran_order': False, 'shape': (N,), }
    const std::string descrStart = "{'descr': [";
    EXPECT_EQ(header.rfind(descrStart, 0), 0u) << header;
    std::size_t at = descrStart.size();
    std::vector<bool> integer;
    while (header.compare(at, 2, "('") == 0) {
        const std::size_t nameEnd = header.find('\'', at + 2);
        table.names.push_back(header.substr(at + 2, nameEnd - at - 2));
        const std::string type = header.substr(nameEnd + 4, 3);
        EXPECT_TRUE(type == "<i8" || type == "<f8") << type;
        EXPECT_EQ(header.compare(nameEnd, 4, "', '"), 0);
        EXPECT_EQ(header.compare(nameEnd + 7, 2, "')"), 0);
        integer.push_back(type == "<i8");
        at = nameEnd + 9;
        if (header.compare(at, 2, ", ") == 0) at += 2;
    }
    const std::string middle = "], 'fortran_order': False, 'shape': (";
    EXPECT_EQ(header.compare(at, middle.size(), middle), 0) << header.substr(at);
    at += middle.size();
    const std::size_t shapeEnd = header.find(",), }", at);
    EXPECT_NE(shapeEnd, std::string::npos);
    if (shapeEnd == std::string::npos) return table;
    table.rows = std::stoull(header.substr(at, shapeEnd - at));
    for (std::size_t i = shapeEnd + 5; i + 1 < header.size(); ++i) EXPECT_EQ(header[i], ' ');
    const std::size_t rowBytes = 8 * table.names.size();
    EXPECT_EQ(b.size() - 10 - headerLength, table.rows * rowBytes);
    if (b.size() - 10 - headerLength != table.rows * rowBytes) return table;
    const std::uint8_t* data = b.data() + 10 + headerLength;
    for (std::size_t r = 0; r < table.rows; ++r)
        for (std::size_t f = 0; f < table.names.size(); ++f) {
            const std::uint8_t* cell = data + r * rowBytes + 8 * f;
            double v;
            if (integer[f]) {
                std::int64_t whole;
                std::memcpy(&whole, cell, 8);
                v = static_cast<double>(whole);
            } else {
                std::memcpy(&v, cell, 8);
            }
            table.columns[table.names[f]].push_back(v);
        }
    return table;
}

}  // namespace testfx
