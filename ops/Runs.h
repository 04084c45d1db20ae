#pragma once
// The run function of each operation of the table, with typed parameters: each runs
// the operation on the record and hands back what it leaves (ops/Operation.h: Output).
// The record's samples stay as they were, except for the in-place edits.
#include "dsp/Spectrogram.h"
#include "ops/Operation.h"
#include "ops/Parameters.h"

namespace varnel::ops {

// ---- in place: the variant by bits per sample (8 selects the 8-bit one) ----
Output Normalize(CVarnel& record);
Output AdjustZero(CVarnel& record);
Output Derivative(CVarnel& record);  // the differences, then normalized

// ---- signal results ----
Output SmoothLevel(CVarnel& record, const Smoothing& parameters);
Output SmoothFft(CVarnel& record, const Smoothing& parameters);
Output Spectrum(CVarnel& record);
Output Resample2n(CVarnel& record);
Output ChannelCorrelation(CVarnel& record);
// `differences`: of successive samples instead of the samples; `logScale`: log2 counts.
Output Histogram(CVarnel& record, bool differences, bool logScale);
Output ExtractLevel(CVarnel& record, const LevelChoice& choice);

// ---- tree results and tree numbers over an interval ----
Output MaximaTree(CVarnel& record, const Interval& interval);
Output MaximaSkeleton(CVarnel& record, const Interval& interval);
Output TreeHistogram(CVarnel& record, const Interval& interval);
Output FullHistogram(CVarnel& record, const Interval& interval);
// `complete`: a tree for every stretch with two or more extrema.
Output FullTree(CVarnel& record, const Interval& interval, bool complete);

// ---- numbers ----
// The short-time power spectrum of each channel: channels x frames x N/2 + 1 powers,
// the frames computed on the record's worker threads as they are read.
Output SpectrogramNumbers(CVarnel& record, const SpectrogramParameters& parameters);
SpectrogramParameters SpectrogramOf(const Values& values);  // "window", "hop", "function"
// The refusal of a record whose samples the spectrogram cannot read; null otherwise.
const char* SpectrogramInputRefusal(const CVarnel& input, const Values& values);

}  // namespace varnel::ops
