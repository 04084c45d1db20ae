#pragma once
// The unit Gaussian exp(-t^2/2) and its inverse, which turn a smoothing level into
// kernel weights.

namespace varnel {

// The argument at which the unit Gaussian has fallen to x (0 < x <= 1): sqrt(-2 ln x).
double GaussRadius(double x);

// The unit Gaussian at t: exp(-(t*t*0.5)).
double GaussValue(double t);

}  // namespace varnel
