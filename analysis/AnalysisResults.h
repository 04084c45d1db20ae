#pragma once
// The record's analyses as functions: each reads the record's signal (or tree) and
// returns its result buffer (doubles as CVarnel::AdoptResult takes them, or a tree
// document), empty after a refusal whose message has been shown. The record's members
// of the same names forward to them and keep the result in the record (pvdData).
// The interval analyses read `length` samples from `first` on, `interval` apart.
#include <cstdint>

#include "dsp/SignalResults.h"
#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel {

// Gaussian smoothing at `level` (0 ... 1) by the direct circular sum.
SmoothedSignal SmoothLevelResult(CVarnel& record, double level, bool derivative);
// The circular cross-correlation of the two channels of a stereo signal.
HeapBlock ChannelCorrelationResult(CVarnel& record, bool showProgress);
// A maxima tree or skeleton (`kind` TREE_MAXIMA or TREE_SKELETON) over `levels` levels.
HeapBlock MaximaTreeResult(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                           std::int16_t levels, bool showProgress, std::uint16_t kind);
// The extrema per level over `levels` levels, and the power law fitted to them.
HeapBlock TreeHistogramResult(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                              std::int16_t levels, bool showProgress);
// The scale at which each maximum-minimum pair vanishes.
HeapBlock FullHistogramResult(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                              bool showProgress);
// How the extrema pair up and vanish as the smoothing grows.
HeapBlock FullTreeResult(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                         bool showProgress);
// One level of a maxima tree or skeleton as a signal: smooth (a spline) or `linear`.
HeapBlock ExtractLevelResult(CVarnel& record, std::uint32_t level, bool linear);

}  // namespace varnel
