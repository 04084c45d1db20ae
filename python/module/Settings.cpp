/*
 * Turns Python arguments into engine settings for one call: CallSettings overrides a copy of the
 * startup settings, and IntegerArgument reads the integers whose ranges its callers check.
 */
#include "python/module/Settings.h"

namespace varnel::python {

EngineSettings CallSettings(const py::object& threads, const py::object& seed) {
    EngineSettings settings = startupSettings();
    if (!threads.is_none()) {
        const long long count = IntegerArgument(threads, "threads");
        if (count < 1 || count > kMaxThreads)
            throw py::value_error("--threads takes an integer from 1 to " + std::to_string(kMaxThreads));
        settings.threads = static_cast<unsigned>(count);
    }
    if (py::isinstance<py::str>(seed) && seed.cast<std::string>() == "time") {
        settings.ditherSeed.reset();
        return settings;
    }
    const char* refusal = "--seed takes an integer from 0 to 4294967295, or time";
    // Tested before IntegerArgument so that a wrong type, None included, raises ValueError here,
    // not its TypeError. A bool has __index__ too, and True would otherwise pass as seed 1.
    if (!py::hasattr(seed, "__index__") || py::isinstance<py::bool_>(seed)) throw py::value_error(refusal);
    const long long value = IntegerArgument(seed, "seed");
    if (value < 0 || value > 0xFFFFFFFFll) throw py::value_error(refusal);
    settings.ditherSeed = static_cast<std::uint32_t>(value);
    return settings;
}

long long IntegerArgument(const py::object& value, const std::string& name) {
    if (!py::hasattr(value, "__index__"))
        throw py::type_error(name + " takes an integer, not " +
                             py::str(value.get_type().attr("__name__")).cast<std::string>());
    const py::int_ number = py::module_::import("operator").attr("index")(value);
    // Beyond the range of a long long: far outside every accepted range.
    const py::int_ limit(1LL << 62);
    // Clamping keeps the cast below from failing and leaves the refusal to the caller: 10**30
    // comes back as 2^62, which a seed's limit of 4294967295 then rejects with its own message.
    if (number > limit) return 1LL << 62;
    if (number < -limit) return -(1LL << 62);
    return number.cast<long long>();
}

}  // namespace varnel::python
