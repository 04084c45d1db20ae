// The operation table as Python sees it: _operations() describes every entry, and the
// package makes one function per entry from it (python/varnel/_functions.py).
#include <pybind11/stl.h>

#include "python/module/Document.h"
#include "ops/Operation.h"

namespace varnel::python {

namespace {

const char* TypeName(ops::Type type) {
    switch (type) {
        case ops::Type::Flag: return "flag";
        case ops::Type::Real: return "real";
        case ops::Type::Integer: return "integer";
        case ops::Type::Entry: return "entry";
        case ops::Type::Choice: return "choice";
    }
    return "";
}

const char* InputName(ops::Input input) {
    switch (input) {
        case ops::Input::Signal: return "signal";
        case ops::Input::Stereo: return "stereo signal";
        case ops::Input::MaximaTree: return "maxima tree";
    }
    return "";
}

const char* ResultName(ops::ResultKind kind) {
    switch (kind) {
        case ops::ResultKind::InPlace: return "edited signal";
        case ops::ResultKind::Signal: return "signal";
        case ops::ResultKind::TreeDocument: return "tree document";
        case ops::ResultKind::Numbers: return "numbers";
    }
    return "";
}

// The default a Python signature shows: None where it depends on the input (or the
// parameter is required, which the caller tells by `required`).
py::object DefaultOf(const ops::Parameter& p) {
    if (p.required || p.defaultFor) return py::none();
    switch (p.type) {
        case ops::Type::Flag: return py::bool_(p.defaultValue != 0);
        case ops::Type::Real: return py::float_(p.defaultValue);
        case ops::Type::Integer:
        case ops::Type::Entry: return py::int_(static_cast<long long>(p.defaultValue));
        case ops::Type::Choice: return p.choices.empty() ? py::object(py::str("")) : py::object(py::str(p.choices.front()));
    }
    return py::none();
}

py::list Describe() {
    py::list table;
    for (const ops::Operation& operation : ops::Operations()) {
        py::list parameters;
        for (const ops::Parameter& p : operation.parameters) {
            py::dict entry;
            entry["name"] = p.name;
            entry["keyword"] = Keyword(p.name);
            entry["type"] = TypeName(p.type);
            entry["help"] = p.help;
            entry["low"] = p.low;
            entry["high"] = p.high;
            entry["default"] = DefaultOf(p);
            entry["input_default"] = p.defaultFor != nullptr;
            entry["required"] = p.required;
            entry["choices"] = p.choices;
            parameters.append(entry);
        }
        py::dict entry;
        entry["name"] = operation.name;
        entry["function"] = Keyword(operation.name);
        entry["summary"] = operation.summary;
        entry["input"] = InputName(operation.input);
        entry["result"] = ResultName(operation.result);
        entry["parameters"] = parameters;
        entry["number_columns"] = operation.numberColumns;
        // A numbers result: the axes of its array, outermost first, and the values' name.
        std::vector<std::string> axes;
        for (const NumberAxis& axis : operation.numbers.axes) axes.push_back(std::string(axis.name) + "s");
        entry["axes"] = axes;
        entry["values"] = operation.numbers.values;
        table.append(entry);
    }
    return table;
}

}  // namespace

void RegisterOperationTable(py::module_& module) {
    module.def("_operations", &Describe, "The operation table: one dict per operation.");
}

}  // namespace varnel::python
