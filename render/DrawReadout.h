#pragma once
// The cursor readout of a view: what lies under the pointer, as the status line's
// second pane shows it, in the units of the document's axes (render/ResultAxes.h). For
// a signal the time, the sample index and the value of the channel whose band holds
// the pointer (a spectrum: the frequency; a histogram: the class; a correlation: the
// lag); for a maxima tree or skeleton the position and the level a double-click there
// would extract; for a full tree the position and the smoothing value of the row.
// Trees with a known source count their positions in samples and seconds of it.
#include <string>

#include "render/DrawSpan.h"

class CVarnel;

namespace varnel {

struct ResultOrigin;

// The readout at (x, y) of a view width x height showing the span; empty outside the
// view or where the record has nothing. `origin` (may be null) gives the units;
// `decibels` reads a spectrum's values in dB.
std::string ReadoutAt(const CVarnel& record, Span span, int width, int height, int x, int y,
                      const ResultOrigin* origin = nullptr, bool decibels = false);

// The selection's start, end and length, in samples and, where the positions count
// time, in seconds: "selection 100 to 199 (100 samples), 0.00907 to 0.01805 s (0.00907 s)".
std::string SelectionText(const CVarnel& record, Span selection, const ResultOrigin* origin = nullptr);

}  // namespace varnel
