#include "python/module/Call.h"

#include <pythread.h>

#include <atomic>

#include "platform/Progress.h"

namespace varnel::python {

namespace {

// The class object of varnel.Error, kept for the life of the interpreter.
PyObject* g_error = nullptr;

// The progress of every operation: it draws nothing, and each step is the point at
// which Ctrl+C cancels a long operation. Python runs signal handlers on the main
// thread only, so only a step on that thread takes the GIL and lets a pending
// KeyboardInterrupt out; the exception then unwinds the operation like a failure
// (every block it holds is released, the input stays as it was).
class InterruptibleProgress final : public Progress {
public:
    void begin(int, int, int) override {}
    void end() override {}
    void stepIt() override {
        if (PyThread_get_thread_ident() != mainThread_.load(std::memory_order_relaxed)) return;
        py::gil_scoped_acquire gil;
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }
    void setMainThread(unsigned long id) { mainThread_.store(id); }

private:
    std::atomic<unsigned long> mainThread_{0};
};

InterruptibleProgress g_progress;

}  // namespace

Messages::Answer CallMessages::show(const std::string& text, Buttons buttons, Icon icon) {
    shown_.push_back({text, icon});
    if (!scripted_.empty()) {
        const Answer answer = scripted_.front();
        scripted_.pop_front();
        return answer;
    }
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

std::vector<std::string> CallMessages::texts() const {
    std::vector<std::string> texts;
    for (const Shown& shown : shown_) texts.push_back(shown.text);
    return texts;
}

std::string CallMessages::lastRefusal() const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (it->icon == Icon::Warning || it->icon == Icon::Error) return it->text;
    return "";
}

void RegisterErrors(py::module_& module) {
    static py::exception<Failure> error(module, "Error", PyExc_RuntimeError);
    error.doc() =
        "A failed operation: the file could not be read or written, or the operation could not be carried "
        "out or refused its input. str(error) is the message Varnel shows; error.detail names the file and "
        "the cause where there is one (else '').";
    error.attr("detail") = "";
    error.attr("__module__") = "varnel";
    g_error = error.ptr();
}

void RaiseError(const std::string& text, const std::string& detail) {
    py::object error = py::reinterpret_borrow<py::object>(g_error)(text);
    error.attr("detail") = detail;
    PyErr_SetObject(g_error, error.ptr());
    throw py::error_already_set();
}

void InstallServices() {
    g_progress.setMainThread(py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>());
    installServices(Services{nullptr, &g_progress, nullptr, nullptr});
}

}  // namespace varnel::python
