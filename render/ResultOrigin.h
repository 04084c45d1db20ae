#pragma once
// Where a document's content came from: the command that made it, the document it ran
// on, its parameters and the stretch of that document it covers. The workbench keeps
// one beside every result and import; the caption, the rulers, the readout, the status
// line and the exports read their units and texts from it. An empty command means a
// document of its own (opened from its file, recorded, new).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

// The physical value of a 16-bit sample: sample x perUnit + offset, in `unit`.
struct PhysicalUnits {
    double perUnit = 1;
    double offset = 0;
    std::string unit;  // "uV", "mV", ...
};

struct ResultOrigin {
    std::string command;     // "Maxima Tree", "FFT", "Level", "Import", ...; empty: none
    std::string source;      // the source's name: its title, or the imported file's name
    std::string sourceFile;  // the file the source document was read from; empty: none
    std::string sourceCaption;  // the source's own description, when it is a result
    std::vector<std::pair<std::string, double>> parameters;
    // The source's format.
    std::uint32_t sourceRate = 0;
    std::uint16_t sourceBits = 16;
    // The stretch of the source the result covers: samples first, first + interval, ...
    // (length of them; 0: the whole source).
    std::uint64_t first = 0, interval = 1, length = 0;
    std::optional<std::uint32_t> level;     // an extracted level
    std::string detail;                     // an import's choice: "channel 1", "mix", "signal C3"
    std::optional<PhysicalUnits> physical;  // an import that knows its samples' units
    std::optional<PhysicalUnits> decibels;  // a spectrum: its samples in dB of a full-scale sine

    bool empty() const { return command.empty(); }
    // The value of a named parameter; `otherwise` when it has none.
    double parameter(const std::string& name, double otherwise = 0) const;
    // The last sample of the stretch.
    std::uint64_t last() const { return first + (length == 0 ? 0 : (length - 1) * interval); }
};

// What the document holds, as its caption adds it after the document's name:
// "Maxima Tree of demo.wav, samples 6089 to 12661, 192 levels", "Level 40 of Varnel2",
// "take.flac (imported, channel 1)". Empty for a document of its own.
std::string Description(const ResultOrigin& origin);

}  // namespace varnel
