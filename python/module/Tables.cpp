// A document's numbers as numpy: table() (the NPY export's columns), meta() and
// figures() (the export's), and export(path), which writes what varnel-cli writes.
//
// The table of a document whose operation kept numbers (a histogram, a spectrum, the
// correlation, the tree histogram and full histogram) is those numbers, as
// varnel-cli's --export FILE writes them; any other document's is its own content, as
// varnel-cli export writes it: a signal's frames, a tree's records or nodes.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstring>

#include "io/ExportFormats.h"
#include "python/module/Call.h"
#include "python/module/Document.h"
#include "python/module/Settings.h"

namespace varnel::python {

namespace {

// Where the stretch of a tree lay: the document's own place unless given.
io::StretchPlace PlaceOf(const Document& document, const py::object& first, const py::object& interval) {
    io::StretchPlace place = document.place;
    if (!first.is_none()) {
        const long long value = IntegerArgument(first, "first");
        if (value < 0 || value > 0xFFFFFFFFll) throw py::value_error("--first takes an integer from 0 to 4294967295");
        place.first = static_cast<std::uint32_t>(value);
    }
    if (!interval.is_none()) {
        const long long value = IntegerArgument(interval, "interval");
        if (value < 1 || value > 0xFFFFFFFFll)
            throw py::value_error("--interval takes an integer from 1 to 4294967295");
        place.interval = static_cast<std::uint32_t>(value);
    }
    return place;
}

// The table, built while the document is held; the caller holds it too while reading
// the rows (a document's table reads its record).
std::unique_ptr<io::ExportTable> TableOf(const Document& document, const io::StretchPlace& place) {
    if (document.numbers)
        return io::NumbersTable(*document.numbers, document.numbersSource,
                                {document.source, document.command, document.parameters, document.seed});
    // The parameters of varnel-cli export --first F --interval I, said when they are not
    // the export's defaults.
    std::vector<io::MetaItem> given;
    if (place.first != 0) given.push_back(io::MetaItem::Text("first", std::to_string(place.first)));
    if (place.interval != 1) given.push_back(io::MetaItem::Text("interval", std::to_string(place.interval)));
    return io::DocumentTable(document.record(), place, {document.source, "export", given, document.seed});
}

// Runs read(table) with the document held and the GIL released.
template <class Read>
void WithTable(Document& document, const io::StretchPlace& place, Read&& read) {
    CallMessages log;
    Released(log, [&] {
        std::lock_guard<std::mutex> lock(document.busy);
        ComputeNumbers(document);
        read(*TableOf(document, place));
    });
}

py::array Table(Document& document, const py::object& first, const py::object& interval) {
    const io::StretchPlace place = PlaceOf(document, first, interval);
    std::vector<io::ExportField> fields;
    std::uint64_t rows = 0;
    WithTable(document, place, [&](const io::ExportTable& table) {
        fields = table.fields();
        rows = table.rows();
    });
    py::list descr;
    for (const io::ExportField& field : fields) descr.append(py::make_tuple(field.name, field.integer ? "<i8" : "<f8"));
    const py::array array(py::dtype::from_args(descr), std::vector<py::ssize_t>{static_cast<py::ssize_t>(rows)});
    auto* out = static_cast<std::uint8_t*>(const_cast<void*>(array.data()));
    // The values as the NPY export stores them: whole numbers as int64, others as double.
    WithTable(document, place, [&](const io::ExportTable& table) {
        std::vector<double> values(fields.size());
        for (std::uint64_t r = 0; r < rows; ++r) {
            table.row(r, values.data());
            for (std::size_t f = 0; f < fields.size(); ++f, out += 8) {
                if (fields[f].integer) {
                    const double v = values[f];
                    const std::int64_t whole =
                        std::isfinite(v) && std::fabs(v) < 9.2e18 ? static_cast<std::int64_t>(v) : 0;
                    std::memcpy(out, &whole, 8);
                } else {
                    std::memcpy(out, &values[f], 8);
                }
            }
        }
    });
    return array;
}

py::object Meta(Document& document, const py::object& first, const py::object& interval) {
    std::string text;
    WithTable(document, PlaceOf(document, first, interval),
              [&](const io::ExportTable& table) { text = io::JsonObjectText(table.meta); });
    return py::module_::import("json").attr("loads")(text);
}

py::dict Figures(Document& document) {
    std::vector<std::pair<std::string, double>> figures;
    WithTable(document, document.place, [&](const io::ExportTable& table) { figures = table.figures; });
    py::dict result;
    for (const auto& [name, value] : figures) result[py::str(name)] = value;
    return result;
}

void Export(Document& document, const py::object& path, const py::object& first, const py::object& interval) {
    const std::string file = PathOf(path);
    const auto format = io::FormatOfPath(file);
    if (!format) throw py::value_error("cannot export to " + file + ": the formats are " + io::kExportFormatList);
    WithTable(document, PlaceOf(document, first, interval),
              [&](const io::ExportTable& table) { io::WriteExport(table, *format, file); });
}

constexpr const char* kPlaceHelp =
    " first and interval place a tree's stretch in its source for the times (default: where the operation "
    "that made it took the stretch, else 0 and 1).";

}  // namespace

void RegisterTables(py::class_<Document, DocumentPtr>& document) {
    document.def("table", &Table, py::arg("first") = py::none(), py::arg("interval") = py::none(),
                 (std::string("The numbers as a numpy structured array with exactly the columns of the NPY export "
                              "(int64 for whole numbers, float64 otherwise): the numbers the operation kept before "
                              "scaling them into samples where it kept any, else the document's own (a signal's "
                              "frames, a tree's records or nodes). varnel.Error when there is nothing to export.") +
                  kPlaceHelp)
                     .c_str());
    document.def("meta", &Meta, py::arg("first") = py::none(), py::arg("interval") = py::none(),
                 "The meta of the export of table(), as a dict (source, command, parameters, seed, sample rate, "
                 "channels, bits, program; a tree's head and stretch; the operation of kept numbers).");
    document.def("figures", &Figures, "The single numbers of the export (a fit's exponent), as a dict.");
    document.def("export", &Export, py::arg("path"), py::arg("first") = py::none(), py::arg("interval") = py::none(),
                 "Writes table() with its meta as CSV, JSON or NPY (by the extension of path), the bytes varnel-cli "
                 "export (or an operation's --export FILE) writes.");
}

}  // namespace varnel::python
