/*
 * Computes the unit Gaussian and its non-negative inverse with standard math functions.
 */
#include "dsp/Gauss.h"

#include <cmath>

namespace varnel {

double GaussRadius(double x) { return std::sqrt(-2.0 * std::log(x)); }

double GaussValue(double t) { return std::exp(-(t * t * 0.5)); }

}  // namespace varnel
