#pragma once
// The check every signal operation makes before it touches the samples: the record
// must hold a PCM signal (not an empty document, not a tree document) of 8 or 16 bits
// in one or two channels whose samples lie within the buffer. A record that fails is
// refused with a message and the operation returns without a result.
#include <cstdint>

class CVarnel;

namespace varnel {

inline constexpr const char* kNoSignal = "This document holds no signal.";
inline constexpr const char* kUnsupportedSignal =
    "Only signals of 8 or 16 bits in one or two channels can be processed.";
inline constexpr const char* kNoSamples = "This signal has no samples.";

// True when the record holds a PCM signal the operations can read. Otherwise shows
// the refusal, releases any stale result in the record's pvdData and returns false.
bool RequirePcmSignal(CVarnel& record);

// RequirePcmSignal, and at least one sample per channel (the smoothing and
// resampling operations take neighbours modulo the length).
bool RequireSamples(CVarnel& record);

// The refusal itself: releases any stale result, shows `text` as a refusal and returns
// false, for the checks of other operations too.
bool RefuseOperation(CVarnel& record, const char* text);

}  // namespace varnel
