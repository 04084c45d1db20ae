#pragma once
// Level extraction straight into a signal, for a front end that saves it at once.
#include <cstdint>

class CVarnel;

namespace varnel {

// Makes `signal` the signal that ExtractLevel's result becomes when it is adopted,
// byte for byte, holding no more than that signal and a small piece of values at a
// time (ExtractLevel's result holds eight bytes for every sample). False, after the
// refusal is shown, when ExtractLevel would refuse.
bool ExtractLevelSignal(CVarnel& record, std::uint32_t level, std::int16_t mode, CVarnel& signal);

}  // namespace varnel
