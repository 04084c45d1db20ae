// TEMPORARY: operations not yet built. Each one is removed from here by the change
// that builds it; this file goes away when the list is empty.
#include "core/Varnel.h"
#include "core/StatusText.h"
#include "platform/Failure.h"

using namespace varnel;
namespace { [[noreturn]] void pending(const char* what) { throw Failure(std::string(what) + ": not built yet"); } }

