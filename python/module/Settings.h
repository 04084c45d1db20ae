#pragma once
// The engine settings of one call (threads=, seed=) and the reading of integer
// arguments, refused in varnel-cli's words.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

#include "platform/EngineSettings.h"

namespace varnel::python {

namespace py = pybind11;

// Without seed= the conversion dither is seeded with 1, as varnel-cli seeds it, so
// that two runs give the same bytes.
inline constexpr std::uint32_t kCliSeed = 1;

// threads: None (the VARNEL_THREADS the interpreter started with, else the processors
// the process may run on) or 1 to 1024; seed: 0 to 4294967295, or "time" (the clock,
// as the workbench seeds it). ValueError otherwise.
EngineSettings CallSettings(const py::object& threads, const py::object& seed);

// An int (or anything with __index__); TypeError naming the argument otherwise.
long long IntegerArgument(const py::object& value, const std::string& name);

}  // namespace varnel::python
