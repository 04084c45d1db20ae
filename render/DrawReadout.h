#pragma once
// The cursor readout of a view: what lies under the pointer, as the status line's
// second pane shows it. For a signal the time, the sample index and the value of the
// channel whose band holds the pointer; for a maxima tree or skeleton the position
// and the level a double-click there would extract; for a full tree the position and
// the smoothing value of the row.
#include <string>

#include "render/DrawSpan.h"

class CVarnel;

namespace varnel {

// The readout at (x, y) of a view width x height showing the span; empty outside the
// view or where the record has nothing.
std::string ReadoutAt(const CVarnel& record, Span span, int width, int height, int x, int y);

}  // namespace varnel
