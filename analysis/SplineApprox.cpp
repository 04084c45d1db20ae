// SplineApprox and LinearApprox: a level's extrema as knots, and the samples between
// them interpolated around the cyclic stretch.
#include <cstdint>

#include "analysis/LevelWalk.h"
#include "core/Varnel.h"

using namespace varnel;

void CVarnel::SplineApprox(std::uint16_t channels, const Knot* const* knots, const std::uint32_t* counts,
                           double* output, std::uint32_t length) {
    for (std::uint16_t c = 0; c < channels; ++c)
        LevelWalk(knots[c], counts[c], length).fill(output + std::uint64_t{c} * length, length, HermiteShape);
}

void CVarnel::LinearApprox(std::uint16_t channels, const Knot* const* knots, const std::uint32_t* counts,
                           double* output, std::uint32_t length) {
    for (std::uint16_t c = 0; c < channels; ++c)
        LevelWalk(knots[c], counts[c], length).fill(output + std::uint64_t{c} * length, length, LinearShape);
}
