// Numbers written as a file, laid out by their axes: small arrays of other ranks than
// the spectrogram's, whose exact bytes show the nesting of the JSON lists (also across
// the blocks a producer hands over and for an axis of no elements), the CSV's index
// and coordinate columns and the NPY's shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/NumberArrayExport.h"
#include "support/ScratchFiles.h"

using namespace varnel;

namespace {

// Values 0, 1, 2, ... of the shape, handed over `block` rows at a time; coordinate c at
// index i is 10 c + i / 2.
NumberArray Counting(std::vector<std::uint64_t> shape, std::uint64_t block) {
    NumberArray array;
    array.shape = std::move(shape);
    array.coordinate = [](std::size_t c, std::uint64_t i) {
        return 10.0 * static_cast<double>(c) + static_cast<double>(i) / 2.0;
    };
    array.meta = {{"rows", 0}};
    array.produce = [array, block](const NumberRows& consume) {
        const std::uint64_t rows = array.rows(), length = array.rowLength();
        for (std::uint64_t first = 0; first < rows; first += block) {
            const std::uint64_t n = std::min(block, rows - first);
            std::vector<double> values(n * length);
            for (std::uint64_t v = 0; v < values.size(); ++v) values[v] = static_cast<double>(first * length + v);
            consume(first, n, values.data());
        }
    };
    return array;
}

std::string Written(const NumberLayout& layout, const NumberArray& array, io::ExportFormat format) {
    const std::string path = testfx::TestScratchPath("numbers.out");
    io::WriteNumberArray(layout, array, {io::MetaItem::Text("command", "test")}, format, path);
    return testfx::ReadText(path);
}

const NumberLayout kCube{.what = "a cube",
                         .values = "v",
                         .axes = {{"plane", 1}, {"row"}, {"cell"}},
                         .coordinates = {{"width", "m", 2}, {"height", "s", 1}}};

TEST(NumberArrayExport, JsonNestsEveryLeadingAxisAcrossBlocks) {
    const std::string json = Written(kCube, Counting({2, 2, 2}, 3), io::ExportFormat::Json);
    EXPECT_EQ(json,
              "{\"meta\": {\"command\": \"test\", \"rows\": 0}, \"planes\": 2, \"rows\": 2, \"cells\": 2, "
              "\"width\": [0, 0.5], \"height\": [10, 10.5], "
              "\"v\": [[[0, 1], [2, 3]], [[4, 5], [6, 7]]]}\n");
    // Four leading levels and rows of one value.
    const NumberLayout deep{.what = "", .values = "x", .axes = {{"a"}, {"b"}, {"c"}, {"d"}}};
    EXPECT_NE(
        Written(deep, Counting({2, 1, 2, 1}, 1), io::ExportFormat::Json).find("\"x\": [[[[0], [1]]], [[[2], [3]]]]}"),
        std::string::npos);
}

TEST(NumberArrayExport, AnEmptyAxisLeavesEmptyListsAndNoRows) {
    const NumberArray empty = Counting({3, 0, 4}, 5);
    EXPECT_NE(Written(kCube, empty, io::ExportFormat::Json).find("\"height\": [], \"v\": [[], [], []]}\n"),
              std::string::npos);
    const std::string csv = Written(kCube, empty, io::ExportFormat::Csv);
    EXPECT_EQ(csv.substr(csv.find("plane,")), "plane,row,height,v_0,v_1,v_2,v_3\n");
    EXPECT_NE(Written(kCube, empty, io::ExportFormat::Npy).find("'shape': (3, 0, 4), }"), std::string::npos);
}

TEST(NumberArrayExport, CsvHasIndicesFromTheirFirstAndCoordinatesOfLeadingAxes) {
    const std::string csv = Written(kCube, Counting({2, 2, 2}, 2), io::ExportFormat::Csv);
    EXPECT_NE(csv.find("# command: test\n"), std::string::npos);
    EXPECT_NE(csv.find("# rows: 0\n"), std::string::npos);
    EXPECT_EQ(csv.substr(csv.find("plane,")),
              "plane,row,height,v_0,v_1\n1,0,10,0,1\n1,1,10.5,2,3\n2,0,10,4,5\n2,1,10.5,6,7\n");
}

TEST(NumberArrayExport, OneAxisIsOneRow) {
    const NumberLayout line{.what = "", .values = "y", .axes = {{"bin"}}, .coordinates = {{"f", "Hz", 0}}};
    const NumberArray array = Counting({3}, 1);
    EXPECT_NE(Written(line, array, io::ExportFormat::Json).find("\"bins\": 3, \"f\": [0, 0.5, 1], \"y\": [0, 1, 2]}\n"),
              std::string::npos);
    const std::string csv = Written(line, array, io::ExportFormat::Csv);
    EXPECT_EQ(csv.substr(csv.find("y_0")), "y_0,y_1,y_2\n0,1,2\n");
    const std::string npy = Written(line, array, io::ExportFormat::Npy);
    EXPECT_NE(npy.find("'shape': (3,), }"), std::string::npos);
    EXPECT_EQ(npy.size() % 8, 0u);
}

}  // namespace
