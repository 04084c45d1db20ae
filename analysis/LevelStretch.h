#pragma once
// A stretch of a source signal seen at one smoothing level: the stretch (source samples
// first, first + interval, ... of every channel) as a signal of its own, the doubles
// Smooth Level gives for it at a level, and the signals to listen to: the level as
// Smooth Level's document holds it, and the residual, the stretch minus the level in the
// stretch's own amplitude (the smoothing before its normalisation). Qt-free, and safe to
// run on a worker thread: no progress display, no message.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"

namespace varnel {

struct StretchPlaceOf {
    std::uint32_t first = 0, length = 0, interval = 1;
};

// The stretch as a record of its own (the source's format, at rate / interval); false,
// leaving `out` as it was, when the source holds no 8- or 16-bit signal there.
bool LoadStretch(const CVarnel& source, const StretchPlaceOf& place, CVarnel& out);

struct SmoothedStretch {
    HeapBlock buffer;          // the header image, then the doubles, as Smooth Level leaves them
    std::size_t count = 0;     // doubles: channel-major, channel c's sample k at c x length + k
    double gain = 1;           // what the normalisation multiplied the smoothing by
    double mean[2] = {0, 0};   // what was removed from each channel first

    const double* values() const { return count ? DoublesOf(buffer.data()) : nullptr; }
    bool empty() const { return count == 0; }
};

// The doubles CVarnel::SmoothLevel leaves for the record at `level` (without its progress
// display); empty for a record without samples. `stop`, when given, is asked at every
// step the smoothing's progress would take; once it answers true the smoothing stops
// with a Failure of kind Cancelled (nothing is left allocated).
SmoothedStretch SmoothLevelValues(const CVarnel& record, double level, const std::function<bool()>& stop = {});

// The level as a signal record (what Smooth Level's new document would hold), or the
// residual: each sample of `record` minus the level's value in the record's amplitude,
// rounded and clipped to the record's sample range.
void LevelSignal(const CVarnel& record, const SmoothedStretch& level, bool residual, CVarnel& out);

}  // namespace varnel
