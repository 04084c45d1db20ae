#pragma once
// Numbers an operation writes to a file instead of a document: a float64 array of any
// rank, its last axis running along one row (the spectrogram's bins of one frame). The
// layout is fixed by the operation (its names, for the exports and the help); a run
// gives the array: its shape, the values of its coordinates and the values themselves,
// produced in blocks of whole rows in row order, so that a file of any size is
// written without the array being held.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

struct NumberAxis {
    const char* name;    // singular ("frame"): the CSV's index column; the JSON says its size as "frames"
    int firstIndex = 0;  // the CSV counts this axis from here (channels from 1)
};

// A named value along one axis (the time of each frame, the frequency of each bin).
struct NumberCoordinate {
    const char* name;  // "time"
    const char* unit;  // "s", "Hz"; "" none
    std::size_t axis;  // index into NumberLayout::axes
};

struct NumberLayout {
    // What the numbers are, as the CLI names them in a refusal ("a spectrogram").
    const char* what = "";
    // The values' name ("power"): the CSV's columns power_0, power_1, ... of the last
    // axis, the JSON's nested lists.
    const char* values = "";
    std::vector<NumberAxis> axes = {};  // outermost first
    // In the order the JSON lists them; the CSV has a column for each coordinate of an
    // axis other than the last, after the index columns.
    std::vector<NumberCoordinate> coordinates = {};
};

// consume(first row, rows, values): `rows` consecutive rows (row r is the index of the
// leading axes in row-major order), shape.back() doubles each, valid during the call.
using NumberRows = std::function<void(std::uint64_t, std::uint64_t, const double*)>;

struct NumberArray {
    std::vector<std::uint64_t> shape;  // one size per axis of the layout
    // The value of coordinate c (an index into NumberLayout::coordinates) at index i.
    std::function<double(std::size_t c, std::uint64_t i)> coordinate;
    // Facts of this array that the exports' meta states after the parameters
    // ("bins", "frames", "bin_width").
    std::vector<std::pair<std::string, double>> meta;
    // Hands every row to `consume`, in order. It reads the input the operation ran on,
    // which must outlive it unchanged; a failure throws.
    std::function<void(const NumberRows& consume)> produce;

    std::uint64_t rows() const {
        std::uint64_t n = 1;
        for (std::size_t a = 0; a + 1 < shape.size(); ++a) n *= shape[a];
        return shape.empty() ? 0 : n;
    }
    std::uint64_t rowLength() const { return shape.empty() ? 0 : shape.back(); }
};

}  // namespace varnel
