// Documents pickle (to hand them to another process: a Dask worker, a process pool)
// as the bytes their save writes, with what the package knows of how they were made.
// The numbers an operation keeps travel computed: a result pickled before its first
// table() computes them first.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstring>

#include "python/module/Call.h"
#include "python/module/Document.h"
#include "platform/MemoryArchive.h"

namespace varnel::python {

namespace {

py::bytes Bytes(const void* data, std::size_t size) { return py::bytes(static_cast<const char*>(data), size); }

// Flattens each item to its key, text and number flag, the three fields ItemsOf reads back by
// position.
py::list ItemsState(const std::vector<io::MetaItem>& items) {
    py::list state;
    for (const io::MetaItem& item : items) state.append(py::make_tuple(item.key, item.text, item.number));
    return state;
}

std::vector<io::MetaItem> ItemsOf(const py::list& state) {
    std::vector<io::MetaItem> items;
    for (const py::handle entry : state) {
        const auto [key, text, number] = entry.cast<std::tuple<std::string, std::string, bool>>();
        // The last two fields of an item do not travel, so they are set to false and empty here.
        items.push_back({key, text, number, false, {}});
    }
    return items;
}

// Missing numbers become None, which NumbersOf turns back into an empty optional. Each column's
// values are copied into a numpy array of their own, because array_t copies when it is given a
// pointer and no owner.
py::object NumbersState(const std::optional<ResultNumbers>& numbers) {
    if (!numbers) return py::none();
    py::list columns;
    for (const NumberColumn& column : numbers->columns)
        columns.append(py::make_tuple(column.name, column.unit, column.integer,
                                      py::array_t<double>(static_cast<py::ssize_t>(column.values.size()),
                                                          column.values.data())));
    return py::make_tuple(numbers->operation, columns, numbers->figures);
}

std::optional<ResultNumbers> NumbersOf(const py::object& state) {
    if (state.is_none()) return std::nullopt;
    const auto parts = state.cast<py::tuple>();
    ResultNumbers numbers;
    numbers.operation = parts[0].cast<std::string>();
    for (const py::handle entry : parts[1].cast<py::list>()) {
        const auto column = entry.cast<py::tuple>();
        // The cast yields contiguous float64, so the pointer range taken below covers the values
        // whatever layout or number type the array arrived with.
        const auto values = column[3].cast<py::array_t<double, py::array::c_style | py::array::forcecast>>();
        numbers.columns.push_back({column[0].cast<std::string>(), column[1].cast<std::string>(), column[2].cast<bool>(),
                                   std::vector<double>(values.data(), values.data() + values.size())});
    }
    numbers.figures = parts[2].cast<std::vector<std::pair<std::string, double>>>();
    return numbers;
}

// The tuple is positional: FromState reads the same eleven places, so a field added here needs its
// index there and a new size in its check. The document's lock is taken inside Released, so a
// thread waiting for it does not keep the GIL from the others.
py::tuple State(Document& document) {
    MemoryArchive stored;
    CallMessages log;
    Released(log, [&] {
        std::lock_guard<std::mutex> lock(document.busy);
        // Must precede the read of document.numbers below. When it has to rerun the operation, it
        // takes the input's lock while this document's is held, then drops the rerun, so the state
        // never refers to the input.
        ComputeNumbers(document);
        document.record().Serialize(stored);
    });
    const py::object seed = document.seed ? py::object(py::int_(*document.seed)) : py::object(py::none());
    // The source goes as bytes because a path need not be valid UTF-8, which a Python str made
    // from a std::string requires.
    return py::make_tuple(Bytes(stored.bytes().data(), stored.bytes().size()), py::bytes(document.source),
                          document.command, ItemsState(document.parameters), seed, document.place.first,
                          document.place.interval, NumbersState(document.numbers),
                          Bytes(&document.numbersSource, sizeof document.numbersSource), document.messages,
                          document.record().settings.threads);
}

DocumentPtr FromState(const py::tuple& state) {
    if (state.size() != 11) throw py::value_error("not the state of a varnel.Document");
    EngineSettings settings;
    settings.threads = state[10].cast<unsigned>();
    if (!state[4].is_none()) settings.ditherSeed = state[4].cast<std::uint32_t>();
    auto document = std::make_shared<Document>(settings);
    const std::string bytes = state[0].cast<std::string>();
    document->source = state[1].cast<std::string>();
    document->command = state[2].cast<std::string>();
    document->parameters = ItemsOf(state[3].cast<py::list>());
    // Replaces the member's initial 1 even when the state held None; the seed is then that of a
    // default EngineSettings.
    document->seed = settings.ditherSeed;
    document->place = {state[5].cast<std::uint32_t>(), state[6].cast<std::uint32_t>()};
    document->numbers = NumbersOf(state[7]);
    const std::string header = state[8].cast<std::string>();
    // A header of another size is skipped, and numbersSource stays zero-initialised.
    if (header.size() == sizeof document->numbersSource)
        std::memcpy(&document->numbersSource, header.data(), header.size());
    document->messages = state[9].cast<std::vector<std::string>>();
    // An empty archive means that the record wrote nothing, so the new record stays as
    // constructed.
    if (!bytes.empty()) {
        CallMessages log;
        Released(log, [&] {
            MemoryArchive loaded(MemoryArchive::Bytes(bytes.begin(), bytes.end()));
            document->record().Serialize(loaded);
        });
    }
    return document;
}

}  // namespace

void RegisterPickling(py::class_<Document, DocumentPtr>& document) {
    document.def(py::pickle(&State, &FromState));
}

}  // namespace varnel::python
