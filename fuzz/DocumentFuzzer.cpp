// The document reader: bytes to a record, its status line, its drawing into a small
// picture, and the save round trip.
#include "analysis/StatusText.h"
#include "platform/headless/RasterSurface.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzfx::Quiet();
    CVarnel record;
    if (!fuzzfx::Open(record, fuzzfx::Bytes(data, data + size))) return 0;
    (void)varnel::StatusLineText(record);
    varnel::RasterSurface surface(96, 64);
    record.Draw(surface, 0, 0, surface.width(), surface.height());
    fuzzfx::RoundTrip(record);
    return 0;
}
