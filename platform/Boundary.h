#pragma once
// The command boundary. Every entry from the outside (a menu command, a pointer event,
// an idle step, start-up, opening or saving a document, a command line) runs its body
// through Guarded: a Failure, a failed allocation or any other library exception ends
// the body, and the handler receives it as a Failure with its text; the program goes
// on. Nothing escapes into the caller (for the workbench, a Qt slot or event handler).
#include <exception>
#include <new>
#include <utility>

#include "platform/Failure.h"
#include "platform/VectorState.h"

namespace varnel {

// The text of an allocation that the machine refused outside the owning block types.
inline constexpr const char* kBadAllocation = "Bad Memory Allocation";

// Shows a Failure in an OK box (the active Messages), with a warning icon for a file
// that ended inside a fixed-size field.
void ShowFailure(const Failure& failure);

// Runs body(); on a failure calls failed(const Failure&) and returns false. The body
// starts with the upper vector state clear, whatever the caller's toolkit left in it.
template <class Body, class Failed>
bool Guarded(Body&& body, Failed&& failed) {
    ClearUpperVectorState();
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const Failure& failure) {
        failed(failure);
    } catch (const std::bad_alloc&) {
        failed(Failure(kBadAllocation));
    } catch (const std::exception& other) {
        // A thread that cannot be started, say: it abandons the command too.
        failed(Failure(other.what()));
    }
    return false;
}

// Runs body(); a failure is shown (ShowFailure) and abandons it. False after a failure.
template <class Body>
bool Guarded(Body&& body) {
    return Guarded(std::forward<Body>(body), ShowFailure);
}

}  // namespace varnel
