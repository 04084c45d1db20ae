#pragma once
// varnel.Document: one record (a signal or a tree document) and what the package knows
// of how it was made. A document never changes once made: every operation gives a new
// one (an in-place edit of the workbench edits a copy), so the numpy views of its
// samples stay valid for as long as they live, and any thread may read it while
// another runs an operation on it.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ResultNumbers.h"
#include "core/Varnel.h"
#include "io/ExportDocument.h"
#include "ops/Operation.h"

namespace varnel::python {

namespace py = pybind11;

class Document {
public:
    explicit Document(const EngineSettings& settings) : held(std::make_unique<CVarnel>(settings)) {}
    explicit Document(std::unique_ptr<CVarnel> record) : held(std::move(record)) {}

    CVarnel& record() { return *held; }
    const CVarnel& record() const { return *held; }

    std::unique_ptr<CVarnel> held;
    // Held while an operation, a save or a table reads the record: the engine's
    // operations leave their result in the record they run on, so two calls on one
    // document take turns (calls on different documents run side by side).
    std::mutex busy;

    // The file it was read from, or the file of the document an operation ran on ("" for
    // a document made from an array): the export meta's and info's "file".
    std::string source;
    // The command that made it ("" for a document read or made from an array), with
    // its parameters as the export meta states them and the dither seed of the run.
    std::string command;
    std::vector<io::MetaItem> parameters;
    std::optional<std::uint32_t> seed = 1;
    // Where a tree's stretch lay in its source (the times of its table).
    io::StretchPlace place;
    // The numbers the operation computed before it scaled them into the samples, with
    // the header of the signal it ran on (the meta's rate and channels). They are
    // computed when first asked for, by the same run once more (`rerun`): kept at
    // every run, a spectrum's would take ten times the memory of its signal.
    struct Rerun {
        const ops::Operation* operation;
        std::shared_ptr<Document> input;
        ops::Values values;
        EngineSettings settings;
    };
    std::optional<Rerun> rerun;
    std::optional<ResultNumbers> numbers;
    WaveHeader numbersSource{};
    // What the operation showed (informational boxes, in order).
    std::vector<std::string> messages;
};

using DocumentPtr = std::shared_ptr<Document>;

// "signal", or the kind of a tree document ("maxima tree", "maxima skeleton",
// "full tree").
std::string KindOf(const CVarnel& record);
bool IsSignal(const CVarnel& record);

// A path argument: str, bytes or os.PathLike, as the file system spells it.
std::string PathOf(const py::object& path);

// Computes the numbers of a document made by an operation that keeps them, unless
// they are there; the caller holds the document (busy) and not the GIL.
void ComputeNumbers(Document& document);

void RegisterDocument(py::module_& module);
void RegisterReading(py::module_& module);
void RegisterArmedReading(py::module_& module);
void RegisterRender(py::class_<Document, DocumentPtr>& document);
void RegisterTables(py::class_<Document, DocumentPtr>& document);
void RegisterPickling(py::class_<Document, DocumentPtr>& document);
void RegisterOperationTable(py::module_& module);
void RegisterOperations(py::module_& module);

// An option's name as a Python keyword: "log-scale" -> "log_scale".
std::string Keyword(const char* name);

}  // namespace varnel::python
