#pragma once
// The cursor readout of a view: what lies under the pointer, as the status line's
// second pane shows it. For a signal the time, the sample index and the value of the
// channel whose band holds the pointer; for a maxima tree or skeleton the position
// and the level a double-click there would extract; for a full tree the position and
// the smoothing value of the row.
#include <cstdint>
#include <string>

#include "render/DrawSpan.h"

class CVarnel;

namespace varnel {

// Where a tree's analysed stretch lay in its source (the tree document does not say):
// position p is source sample first + p x interval.
struct SourcePlace {
    std::uint32_t first = 0, interval = 1;
};

// The readout at (x, y) of a view width x height showing the span; empty outside the
// view or where the record has nothing. For a tree whose place in the source is
// known, it also gives the source sample and its time.
std::string ReadoutAt(const CVarnel& record, Span span, int width, int height, int x, int y,
                      const SourcePlace* place = nullptr);

// The span of the source's samples that a tree's span shows (a full tree's doubled
// positions halved, rounded down), for a time ruler in source time.
Span SourceSpan(const CVarnel& record, Span span, const SourcePlace& place);

}  // namespace varnel
