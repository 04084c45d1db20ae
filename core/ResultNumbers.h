#pragma once
// The numbers an operation computed before it scaled them into the 16-bit samples of
// its result (counts, log magnitudes, correlation sums, fit figures), with their axes.
// A result document keeps only the scaled samples; a front end that wants the numbers
// themselves sets a sink for the run of one operation (KeepResultNumbers), which the
// operations that scale their numbers fill. Without a sink nothing is kept, and the
// result and its document bytes are the same either way.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

struct NumberColumn {
    std::string name;
    std::string unit;     // "" for a plain count or index
    bool integer = false; // every value is a whole number
    std::vector<double> values;
};

struct ResultNumbers {
    std::string operation;                               // "histogram", "spectrum", ...
    std::vector<NumberColumn> columns;                   // of equal length, one row per value
    std::vector<std::pair<std::string, double>> figures; // single numbers (a fit's exponent)

    bool empty() const { return columns.empty(); }
    std::uint64_t rows() const { return columns.empty() ? 0 : columns.front().values.size(); }
    // Appends a column of `rows` values, all 0.
    NumberColumn& column(const std::string& name, const std::string& unit, bool integer, std::uint64_t rows);
};

// The sink of the current thread, or null when nobody keeps the numbers.
ResultNumbers* ResultNumbersSink();

// Keeps the numbers of the operations run on this thread while it lives; the sink is
// cleared at the start so that an operation that refuses leaves it empty.
class KeepResultNumbers {
public:
    explicit KeepResultNumbers(ResultNumbers& sink);
    ~KeepResultNumbers();
    KeepResultNumbers(const KeepResultNumbers&) = delete;
    KeepResultNumbers& operator=(const KeepResultNumbers&) = delete;

private:
    ResultNumbers* previous_;
};

}  // namespace varnel
