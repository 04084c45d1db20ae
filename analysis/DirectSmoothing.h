#pragma once
// For the lifetime of the object the record smooths with the direct sums; its own
// setting comes back afterwards. The full tree's reference stretch is smoothed so:
// every later smoothing starts from all of its doubles, not only from the values at
// extrema and in runs that the filtered path makes exact (GaussFiltered.h), and at the
// finest level the direct loop is the cheaper one anyway.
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
