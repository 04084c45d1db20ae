/*
 * Walks once around the closed list of extrema and throws at the first three neighbours that run
 * one way. Amplitudes are read straight from the record bytes, and on a violation the index, count
 * and three values are shown before the throw, since the exception carries only the direction.
 */
#include "analysis/AlternationCheck.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Failure.h"
#include "platform/Services.h"

namespace varnel {

namespace {

// Copies the amplitude out byte by byte, so the record needs no particular alignment for a double.
double AmplAt(const ExtremumRec* records, std::uint32_t i) {
    double v;
    std::memcpy(&v, reinterpret_cast<const std::uint8_t*>(records) + std::size_t{i} * sizeof(ExtremumRec) +
                        offsetof(ExtremumRec, ampl),
                sizeof v);
    return v;
}

std::string Line(const std::string& label, const char* format, int value) {
    char number[100];
    std::snprintf(number, sizeof number, format, value);
    return label + " " + number;
}

std::string Line(const std::string& label, const char* format, double value) {
    char number[100];
    std::snprintf(number, sizeof number, format, value);
    return label + " " + number;
}

[[noreturn]] void Fail(int list, std::uint32_t i, std::uint32_t count, double w0, double w1, double w2,
                       const char* what) {
    const std::string n = std::to_string(list);
    messages().ok(Line("i=", "%d\n", static_cast<int>(i)) + Line("max" + n + "=", "%d\n", static_cast<int>(count)));
    messages().ok(Line("maxrec" + n + "[i].ampl=", "%g\n", w0) +
                  Line("maxrec" + n + "[(i+1)%(*max" + n + ")].ampl=", "%g\n", w1) +
                  Line("maxrec" + n + "[(i+2)%(*max" + n + ")].ampl", "%g\n", w2));
    throw Failure(std::string("Error counting in CountMax function") + what);
}

}  // namespace

void CheckAlternation(const ExtremumRec* records, std::uint32_t count, int list) {
    if (count == 0) return;
    // Slide the three values along: w0 = record i, w1 = i + 1, w2 = i + 2 (mod count).
    double w0 = AmplAt(records, 0);
    // With one record all three values are the same one, and the first test below throws.
    double w1 = AmplAt(records, count > 1 ? 1 : 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The sum is 64-bit so that i + 2 cannot wrap before the modulo. With count 4, i = 3 gives
        // 5 % 4 = 1.
        const std::uint64_t third = (std::uint64_t{i} + 2) % count;
        const double w2 = AmplAt(records, static_cast<std::uint32_t>(third));
        // Equal neighbours count as running either way: 5, 5, 3 fails here and 3, 5, 5 in the next
        // test. Three equal values are reported as a decrease, because this test comes first.
        if (w1 >= w2 && w0 >= w1) Fail(list, i, count, w0, w1, w2, "(decrease)");
        if (w1 <= w2 && w0 <= w1) Fail(list, i, count, w0, w1, w2, "(increase)");
        w0 = w1;
        w1 = w2;
    }
}

}  // namespace varnel
