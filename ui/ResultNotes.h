#pragma once
// What the workbench keeps beside a result document: where it came from (the command,
// the document it ran on, its parameters, the stretch of the source it covers:
// render/ResultOrigin.h), the source's format, and the numbers the operation computed
// before it scaled them into 16-bit samples (core/ResultNumbers.h). File > Export...
// writes them while the result's samples are still the ones they describe (its
// fingerprint); after an edit it exports the document itself. The caption, rulers,
// readout and status line take their texts and units from the origin; the open
// document it came from is its links' source (ui/DocumentLinks.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ResultNumbers.h"
#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"
#include "render/ResultOrigin.h"

struct ResultNotes {
    varnel::ResultOrigin origin;  // empty command: no notes
    varnel::WaveHeader sourceHeader{};
    varnel::ResultNumbers numbers;
    // The informational messages of the run, when they were kept here instead of
    // being shown in boxes (Options > Messages in the Status Line).
    std::vector<std::string> messages;
    std::uint64_t fingerprint = 0;  // of the record's buffer once it holds the result
};

// A 64-bit FNV-1a hash of the buffer's bytes.
std::uint64_t Fingerprint(const varnel::HeapBlock& buffer);
