#pragma once
// The boundary between Python and the engine. Every call that reads a file, runs an
// operation or writes one goes through Released: the GIL is released while the engine
// works (other Python threads run meanwhile), the messages the engine shows are
// collected for the call instead of printed, and whatever the engine throws comes back
// as a Python exception once the GIL is held again: a Failure as varnel.Error with the
// failure's text (its cause in .detail), a refused allocation as varnel.Error("Bad
// Memory Allocation"), Ctrl+C (seen at a progress step) as KeyboardInterrupt. Nothing
// ends the interpreter.
#include <pybind11/pybind11.h>

#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/Boundary.h"
#include "platform/Messages.h"
#include "platform/Services.h"

namespace varnel::python {

namespace py = pybind11;

// The messages of one call: kept in order, questions answered from a script (else the
// default button, as varnel-cli answers them).
class CallMessages final : public Messages {
public:
    struct Shown {
        std::string text;
        Icon icon;
    };
    Answer show(const std::string& text, Buttons buttons, Icon icon) override;
    void script(Answer answer) { scripted_.push_back(answer); }
    const std::vector<Shown>& shown() const { return shown_; }
    // The texts shown, in order.
    std::vector<std::string> texts() const;
    // The last refusal or failure text shown (a warning or error box), else "".
    std::string lastRefusal() const;

private:
    std::deque<Answer> scripted_;
    std::vector<Shown> shown_;
};

// varnel.Error, made by the module (RegisterErrors) before any call.
void RegisterErrors(py::module_& module);
// Raises varnel.Error with `text` (and `detail`, said by the exception's .detail).
[[noreturn]] void RaiseError(const std::string& text, const std::string& detail = "");

// Installs what the engine reaches through the platform services for the whole
// interpreter: a progress sink whose steps let Ctrl+C in (on the main thread).
void InstallServices();

// Runs body() without the GIL, with `log` as the calling thread's message sink. The
// exceptions come back as described above, raised with the GIL held.
template <class Body>
void Released(CallMessages& log, Body&& body) {
    std::optional<Failure> failed;
    std::exception_ptr interrupted;
    {
        py::gil_scoped_release release;
        ScopedMessageSink sink(&log);
        Guarded(
            [&] {
                try {
                    body();
                } catch (const py::error_already_set&) {
                    // Ctrl+C seen at a progress step: the Python error travels as it is.
                    interrupted = std::current_exception();
                }
            },
            [&](const Failure& failure) { failed.emplace(failure); });
    }
    if (interrupted) std::rethrow_exception(interrupted);
    if (failed) RaiseError(failed->what(), failed->detail());
}

}  // namespace varnel::python
