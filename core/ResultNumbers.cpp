/*
 * Keeps one sink pointer per thread, which KeepResultNumbers objects swap in and put back, so they
 * can nest.
 */
#include "core/ResultNumbers.h"

namespace varnel {

namespace {
thread_local ResultNumbers* currentSink = nullptr;
}

NumberColumn& ResultNumbers::column(const std::string& name, const std::string& unit, bool integer,
                                    std::uint64_t rows) {
    // The reference returned below holds only until the next column is added, since push_back may
    // move the elements.
    columns.push_back(NumberColumn{name, unit, integer, std::vector<double>(rows, 0.0)});
    return columns.back();
}

ResultNumbers* ResultNumbersSink() { return currentSink; }

KeepResultNumbers::KeepResultNumbers(ResultNumbers& sink) : previous_(currentSink) {
    sink = ResultNumbers{};
    currentSink = &sink;
}

KeepResultNumbers::~KeepResultNumbers() { currentSink = previous_; }

}  // namespace varnel
