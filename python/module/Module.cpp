// varnel._varnel: the extension the varnel package is built on (python/varnel/).
#include "module/Call.h"
#include "module/Document.h"

PYBIND11_MODULE(_varnel, module) {
    using namespace varnel::python;
    module.doc() = "The engine of the varnel package: documents, their tables and the operations.";
    // The interpreter's environment, as varnel-cli reads it at start-up: VARNEL_THREADS
    // sizes the worker pool of calls without threads=. The dither seed of a call is its
    // own (seed=, 1 by default), not VARNEL_SEED.
    varnel::installStartupSettings({varnel::SettingsFromEnvironment().threads, std::nullopt});
    InstallServices();
    RegisterErrors(module);
    RegisterDocument(module);
    RegisterReading(module);
    RegisterOperations(module);
}
