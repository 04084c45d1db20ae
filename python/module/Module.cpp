// varnel._varnel: the extension the varnel package is built on (python/varnel/).
#include "python/module/Call.h"
#include "python/module/Document.h"
#include "platform/HeapBlock.h"
#include "varnel/Version.h"

#include <pybind11/stl.h>

PYBIND11_MODULE(_varnel, module) {
    using namespace varnel::python;
    module.doc() = "The engine of the varnel package: documents, their tables and the operations.";
    module.attr("__version__") = varnel::kVersion;
    // The interpreter's environment, as varnel-cli reads it at start-up: VARNEL_THREADS
    // sizes the worker pool of calls without threads=, VARNEL_SMOOTHING picks how the
    // Gaussian smoothings sum. The dither seed of a call is its own (seed=, 1 by
    // default), not VARNEL_SEED.
    const varnel::EngineSettings environment = varnel::SettingsFromEnvironment();
    varnel::EngineSettings startup;
    startup.threads = environment.threads;
    startup.dither = environment.dither;
    startup.smoothing = environment.smoothing;
    varnel::installStartupSettings(startup);
    InstallServices();
    RegisterErrors(module);
    RegisterDocument(module);
    RegisterReading(module);
    RegisterArmedReading(module);
    RegisterOperationTable(module);
    RegisterOperations(module);
    // What the engine's blocks hold, for the tests that count copies: the bytes held
    // now and the most held at once since the last _reset_peak().
    module.def("_blocks_held", [] { return std::make_pair(varnel::HeapBlock::bytesHeld(), varnel::HeapBlock::peakHeld()); });
    module.def("_reset_peak", [] { varnel::HeapBlock::resetPeakHeld(); });
}
