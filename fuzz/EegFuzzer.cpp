// The EEG import of Load EEG: the first byte picks the channel asked for, the rest is
// the file. (File > Import, for EDF, BDF and sound files, has ImportFuzzer.cpp.)
#include "analysis/StatusText.h"
#include "core/ReadModes.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzzfx::Quiet();
    CVarnel record;
    varnel::ReadModes modes;
    modes.eegChannel = static_cast<std::uint16_t>(1 + data[0] % 24);
    bool opened = false;
    {
        varnel::ArmedRead armed(record.readModes, modes);
        opened = fuzzfx::Open(record, fuzzfx::Bytes(data + 1, data + size));
    }
    if (!opened) return 0;
    (void)varnel::StatusLineText(record);
    fuzzfx::RoundTrip(record);
    return 0;
}
