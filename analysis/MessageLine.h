#pragma once
// One line of an informational message: a label, one space and a number written with
// a printf format ("%d\n", "%g\n").
#include <cstdio>
#include <string>

namespace varnel {

template <typename Number>
std::string MessageLine(const char* label, const char* format, Number value) {
    char number[64];
    std::snprintf(number, sizeof number, format, value);
    return std::string(label) + " " + number;
}

}  // namespace varnel
