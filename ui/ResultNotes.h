#pragma once
// What the workbench keeps beside a result document: the command that made it, the
// document it ran on, its parameters, where a tree's stretch lay in the source, and
// the numbers the operation computed before it scaled them into 16-bit samples
// (core/ResultNumbers.h). File > Export... writes them while the result's samples are
// still the ones they describe (its fingerprint); after an edit it exports the
// document itself.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ResultNumbers.h"
#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"
#include "render/DrawReadout.h"

struct ResultNotes {
    std::string command;  // empty: no notes
    std::string source;   // the title of the document the command ran on
    varnel::WaveHeader sourceHeader{};
    std::vector<std::pair<std::string, double>> parameters;
    std::uint32_t first = 0, interval = 1;
    varnel::ResultNumbers numbers;
    std::uint64_t fingerprint = 0;  // of the record's buffer once it holds the result
};

// Where the stretch of a tree document made by a command lay in its source; nothing
// for a signal or a tree opened from a file (its document does not say).
std::optional<varnel::SourcePlace> SourcePlaceOf(const ResultNotes& notes, const CVarnel& record);

// A 64-bit FNV-1a hash of the buffer's bytes.
std::uint64_t Fingerprint(const varnel::HeapBlock& buffer);
