#pragma once
// What the harnesses share: a silent platform, a document opened from bytes as a file
// of those bytes would be, the bytes Save writes, and the round trip every readable
// document must survive (save, reopen, save again: the same bytes).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Varnel.h"
#include "platform/EngineSettings.h"
#include "platform/Failure.h"
#include "platform/MemoryArchive.h"
#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"

namespace fuzzfx {

using Bytes = std::vector<std::uint8_t>;

// Messages are collected, never printed; questions get their default answer. The
// records made from now on run their analyses on the calling thread: a fuzzer process
// runs one input at a time, and starting workers for each would cost more than the
// small inputs' work.
inline void Quiet() {
    varnel::installStartupSettings(varnel::EngineSettings{1, std::nullopt});
    static varnel::ConsoleMessages messages(nullptr, nullptr);
    messages.clear();
    varnel::installServices(varnel::Services{&messages, nullptr, nullptr, nullptr});
}

// Reads the bytes into the record as ReadDocument reads a file (an empty file is not
// read at all). False when the document does not open.
inline bool Open(CVarnel& record, Bytes bytes) {
    varnel::MemoryArchive archive(std::move(bytes));
    if (archive.length() == 0) return true;
    try {
        record.Serialize(archive);
    } catch (const varnel::Failure&) {
        return false;
    }
    return true;
}

inline Bytes Save(CVarnel& record) {
    varnel::MemoryArchive archive;
    record.Serialize(archive);
    return archive.bytes();
}

// A document that opened saves, reopens and saves to the same bytes; anything else
// is a finding.
inline void RoundTrip(CVarnel& record) {
    const Bytes first = Save(record);
    CVarnel again;
    if (!Open(again, first)) std::abort();
    if (Save(again) != first) std::abort();
}

}  // namespace fuzzfx
