// The operations of the operation table (ops/Operation.h) run from Python: _run() runs
// one on a document, as varnel-cli runs the command: the values are checked with the CLI's words (ValueError for a
// value the CLI does not accept, varnel.Error for an operation that refuses its
// input), the operation runs without the GIL with the call's threads and seed, and its
// result is a new document carrying the numbers it kept and the notes of the run; an
// operation whose result is numbers (ResultKind::Numbers) gives them as a float64 array
// of their shape instead.
#include <cstring>
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "core/Varnel.h"
#include "ops/Operation.h"
#include "platform/MemoryArchive.h"
#include "python/module/Call.h"
#include "python/module/Document.h"
#include "python/module/Settings.h"

namespace varnel::python {

namespace {

std::string TypeNameOf(const py::handle& value) { return py::str(value.get_type().attr("__name__")); }

// One keyword's value into `values`, by the parameter's type. A value of the wrong
// Python type is a TypeError; a number outside the range is left to Check.
void SetValue(const ops::Parameter& p, const std::string& keyword, const py::handle& given, ops::Values& values) {
    const auto value = py::reinterpret_borrow<py::object>(given);
    const bool isBool = py::isinstance<py::bool_>(value);
    const bool isNumber = !isBool && (py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
                                      py::hasattr(value, "__index__") || py::hasattr(value, "__float__"));
    switch (p.type) {
        case ops::Type::Flag:
            if (!isBool && !py::isinstance<py::int_>(value))
                throw py::type_error(keyword + " takes True or False, not " + TypeNameOf(value));
            values.set(p.name, py::float_(py::int_(value)).cast<double>());
            return;
        case ops::Type::Real:
        case ops::Type::Integer:
        case ops::Type::Entry:
            if (!isNumber || py::isinstance<py::str>(value))
                throw py::type_error(keyword + " takes a number, not " + TypeNameOf(value));
            values.set(p.name, py::float_(value).cast<double>());
            return;
        case ops::Type::Choice:
            if (!py::isinstance<py::str>(value))
                throw py::type_error(keyword + " takes one of its choices as a str, not " + TypeNameOf(value));
            values.setText(p.name, value.cast<std::string>());
            return;
    }
}

// A value as varnel-cli would have been given it on its command line.
std::string OptionText(const ops::Parameter& p, const py::handle& given) {
    const auto value = py::reinterpret_borrow<py::object>(given);
    if (p.type == ops::Type::Choice) return value.cast<std::string>();
    if (p.type == ops::Type::Real) return py::repr(py::float_(value));
    return py::str(py::int_(value));
}

// The parameters the meta of the numbers states, as varnel-cli's --export states them:
// the options given, as given (values by name, then flags by name, each flag "true"),
// and then the effective values of the parameters the table marks, as numbers.
std::vector<io::MetaItem> MetaParameters(const ops::Operation& operation, const py::dict& options,
                                         const ops::Notes& notes) {
    std::map<std::string, std::string> given;
    std::set<std::string> flags;
    for (const ops::Parameter& p : operation.parameters) {
        const std::string keyword = Keyword(p.name);
        if (!options.contains(keyword)) continue;
        const py::object value = options[keyword.c_str()];
        if (value.is_none()) continue;
        if (p.type == ops::Type::Flag) {
            if (py::cast<bool>(py::bool_(value))) flags.insert(p.name);
        } else {
            given[p.name] = OptionText(p, value);
        }
    }
    std::vector<io::MetaItem> items;
    for (const auto& [name, text] : given) items.push_back(io::MetaItem::Text(name, text));
    for (const std::string& flag : flags) items.push_back(io::MetaItem::Text(flag, "true"));
    for (const auto& [name, value] : notes.meta) {
        bool replaced = false;
        for (io::MetaItem& item : items)
            if (item.key == name) {
                item = io::MetaItem::Number(name, value);
                replaced = true;
            }
        if (!replaced) items.push_back(io::MetaItem::Number(name, value));
    }
    return items;
}

// A copy of the record, as a save and a read of the file it writes would make it (an
// in-place edit works on the copy, so that the document stays as it was).
std::unique_ptr<CVarnel> CopyOf(CVarnel& record, const EngineSettings& settings) {
    MemoryArchive stored;
    record.Serialize(stored);
    auto copy = std::make_unique<CVarnel>(settings);
    if (stored.bytes().empty()) return copy;
    MemoryArchive loaded(stored.bytes());
    copy->Serialize(loaded);
    return copy;
}

const ops::Operation& OperationNamed(const std::string& command) {
    std::string name = command;
    for (char& c : name)
        if (c == '_') c = '-';
    const ops::Operation* operation = ops::FindOperation(name);
    if (!operation) throw py::value_error("unknown command " + command + " (varnel.commands() lists them)");
    return *operation;
}

// The options given by keyword (None: not given).
ops::Values GivenValues(const ops::Operation& operation, const py::dict& options) {
    ops::Values given;
    for (const auto& [key, value] : options) {
        const std::string keyword = py::str(key);
        const ops::Parameter* parameter = nullptr;
        for (const ops::Parameter& p : operation.parameters)
            if (Keyword(p.name) == keyword) parameter = &p;
        if (!parameter)
            throw py::type_error(Keyword(operation.name) + "() got an unexpected keyword argument '" + keyword + "'");
        if (!value.is_none()) SetValue(*parameter, keyword, value, given);
    }
    return given;
}

// The options checked before any input is read (a batch checks them once): a value the
// CLI would not accept is a ValueError; what depends on the input is left to the run.
void CheckOptions(const std::string& command, const py::dict& options, const py::object& seed,
                  const py::object& threads) {
    CallSettings(threads, seed);
    const ops::Operation& operation = OperationNamed(command);
    const CVarnel none;
    const ops::Values given = GivenValues(operation, options);
    if (auto refusal = ops::Check(operation, given, none); refusal && refusal->kind == ops::Refusal::Kind::Usage)
        throw py::value_error(refusal->text);
}

// The numbers of a ResultKind::Numbers run as a C-ordered array that owns them, filled
// without the GIL while the input is held.
py::array NumbersOf(const ops::Operation& operation, const DocumentPtr& input, const ops::Values& values,
                    const EngineSettings& settings, CallMessages& log) {
    auto data = std::make_unique<std::vector<double>>();
    std::vector<py::ssize_t> shape;
    bool refused = false;
    Released(log, [&] {
        std::lock_guard<std::mutex> lock(input->busy);
        const ops::Result result = ops::Run(operation, input->record(), values, settings);
        refused = result.refused;
        if (refused) return;
        for (std::uint64_t size : result.array.shape) shape.push_back(static_cast<py::ssize_t>(size));
        const std::uint64_t row = result.array.rowLength();
        data->resize(result.array.rows() * row);
        result.array.produce([&](std::uint64_t first, std::uint64_t rows, const double* numbers) {
            std::memcpy(data->data() + first * row, numbers, rows * row * sizeof(double));
        });
    });
    if (refused) {
        const std::string refusal = log.lastRefusal();
        RaiseError(refusal.empty() ? std::string(operation.name) + " gave no numbers for this document" : refusal);
    }
    double* pointer = data->data();
    py::capsule owner(data.release(), [](void* held) { delete static_cast<std::vector<double>*>(held); });
    return py::array_t<double>(shape, pointer, owner);
}

py::object Run(const std::string& command, const DocumentPtr& input, const py::dict& options, const py::object& seed,
               const py::object& threads) {
    const ops::Operation* operation = &OperationNamed(command);
    const std::string name = operation->name;
    if (!input) throw py::type_error(name + " takes a varnel.Document");
    const EngineSettings settings = CallSettings(threads, seed);
    const ops::Values given = GivenValues(*operation, options);
    CVarnel& source = input->record();
    const ops::Values values = ops::Complete(*operation, given, source);
    if (auto refusal = ops::Check(*operation, values, source)) {
        if (refusal->kind == ops::Refusal::Kind::Usage) throw py::value_error(refusal->text);
        RaiseError(refusal->text);
    }

    CallMessages log;
    if (operation->result == ops::ResultKind::Numbers) return NumbersOf(*operation, input, values, settings, log);
    ops::Result result;
    Released(log, [&] {
        std::lock_guard<std::mutex> lock(input->busy);
        if (operation->result == ops::ResultKind::InPlace) {
            std::unique_ptr<CVarnel> copy = CopyOf(source, settings);
            result = ops::Run(*operation, *copy, values, settings);
            result.document = std::move(copy);
        } else {
            result = ops::Run(*operation, source, values, settings);
        }
    });
    if (!result.document) {
        const std::string refusal = log.lastRefusal();
        RaiseError(refusal.empty() ? name + " gave no result for this document" : refusal);
    }

    auto document = std::make_shared<Document>(std::move(result.document));
    document->source = input->source;
    document->command = operation->name;
    document->seed = settings.ditherSeed;
    document->place = {result.notes.first, result.notes.interval};
    if (operation->keepsNumbers()) {
        document->rerun = Document::Rerun{operation, input, values, settings};
        document->numbersSource = source.wavHeader;
        document->parameters = MetaParameters(*operation, options, result.notes);
    }
    document->messages = log.texts();
    return py::cast(document);
}

}  // namespace

std::string Keyword(const char* name) {
    std::string keyword = name;
    for (char& c : keyword)
        if (c == '-') c = '_';
    return keyword;
}

void ComputeNumbers(Document& document) {
    if (document.numbers || !document.rerun) return;
    const Document::Rerun& rerun = *document.rerun;
    std::lock_guard<std::mutex> lock(rerun.input->busy);
    ops::Result again = ops::Run(*rerun.operation, rerun.input->record(), rerun.values, rerun.settings, true);
    document.numbers = std::move(again.numbers);
    document.rerun.reset();
}

void RegisterOperations(py::module_& module) {
    module.def("_check_options", &CheckOptions, py::arg("command"), py::arg("options"), py::arg("seed") = kCliSeed,
               py::arg("threads") = py::none());
    module.def("_run", &Run, py::arg("command"), py::arg("document"), py::arg("options"), py::arg("seed") = kCliSeed,
               py::arg("threads") = py::none());
}

}  // namespace varnel::python
