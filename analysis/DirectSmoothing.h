#pragma once
// The full tree and the complete full tree take every smoothing from the direct sums:
// their node values (means and differences of extrema followed across scales) come
// from the smoothed values in ways the filtered path does not settle exactly, so it
// would save other doubles. For the lifetime of the object the record smooths direct;
// its own setting comes back afterwards.
#include "core/Varnel.h"

namespace varnel {

class DirectSmoothing {
public:
    explicit DirectSmoothing(CVarnel& record) : record_(record), kept_(record.settings.smoothing) {
        record_.settings.smoothing = SmoothingPath::Direct;
    }
    ~DirectSmoothing() { record_.settings.smoothing = kept_; }
    DirectSmoothing(const DirectSmoothing&) = delete;
    DirectSmoothing& operator=(const DirectSmoothing&) = delete;

private:
    CVarnel& record_;
    SmoothingPath kept_;
};

}  // namespace varnel
