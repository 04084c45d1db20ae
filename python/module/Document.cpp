// The document's properties, its samples as a numpy view, info() and save().
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>

#include "core/DocumentFile.h"
#include "io/ExportFormats.h"
#include "python/module/Call.h"
#include "python/module/Document.h"

namespace varnel::python {

namespace {

// Samples per channel that the buffer really holds (the header may claim more).
std::uint64_t HeldFrames(const CVarnel& record) {
    const WaveHeader& h = record.wavHeader;
    // Any depth other than 8 counts as two bytes per sample, so a 16-bit stereo frame takes 4
    // bytes.
    const std::uint64_t frameBytes = std::uint64_t{h.bitsPerSample == 8 ? 1u : 2u} * h.channels;
    const std::uint64_t held = record.pBuffer.size() > kHeaderSize ? record.pBuffer.size() - kHeaderSize : 0;
    // A payload of 1002 bytes in 16-bit stereo holds 250 whole frames, so a header that claims 300
    // gives 250. A header with no channels gives 0 instead of a division by zero.
    return frameBytes ? std::min<std::uint64_t>(SamplesPerChannel(h), held / frameBytes) : 0;
}

// A read-only view (channels, n) of the interleaved frames, which keeps the document
// alive: no sample is copied.
py::array SamplesOf(const py::object& self) {
    const Document& document = self.cast<const Document&>();
    const CVarnel& record = document.record();
    // Refused before the header is used as a sample layout, which a tree document does not have.
    if (!IsSignal(record))
        throw py::value_error("a " + KindOf(record) + " document holds no samples: table() gives its records");
    const WaveHeader& h = record.wavHeader;
    const bool bytes = h.bitsPerSample == 8;
    const py::ssize_t item = bytes ? 1 : 2;
    const py::ssize_t channels = h.channels;
    const py::ssize_t frames = static_cast<py::ssize_t>(HeldFrames(record));
    const py::dtype type = bytes ? py::dtype::of<std::uint8_t>() : py::dtype::of<std::int16_t>();
    // Null goes with a frame count of 0, so the view is then empty and nothing is read through the
    // pointer.
    const void* data = record.pBuffer.size() > kHeaderSize ? PayloadOf(record.pBuffer.data()) : nullptr;
    // The strides turn interleaved frames into rows of channels. In 16-bit stereo they are 2 and 4
    // bytes, so sample 3 of channel 1 lies at byte 1 * 2 + 3 * 4 = 14. Passing self as the base
    // makes the array hold a reference to the document, and without a base pybind11 would copy the
    // data.
    py::array view(type, {channels, frames}, {item, item * channels}, data, self);
    // pybind11 marks a view over such a base as writeable. The flag is cleared because a write
    // through numpy would change a document that others may share.
    py::detail::array_proxy(view.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return view;
}

py::object Info(Document& document) {
    CallMessages log;
    std::string text;
    Released(log, [&] {
        // Locked after the GIL is released: a thread that waited here with the GIL held would
        // block a holder of the lock that needs the GIL at a progress step, and neither could go
        // on.
        std::lock_guard<std::mutex> lock(document.busy);
        text = io::JsonObjectText(io::InfoMeta(document.record(), document.source));
    });
    // Parsed outside Released, since calling into Python needs the GIL.
    return py::module_::import("json").attr("loads")(text);
}

void Save(Document& document, const py::object& path) {
    // Converted before Released, because fsencode runs Python code and needs the GIL.
    const std::string file = PathOf(path);
    CallMessages log;
    Released(log, [&] {
        std::lock_guard<std::mutex> lock(document.busy);
        WriteDocument(document.record(), file);
    });
}

// One second of mono sound read from a.wav gives "<varnel.Document signal: 44100 samples, 1
// channel, 16 bits, 44100 Hz, from a.wav>". The sample count is per channel and is what the buffer
// holds, not what the header claims.
std::string Describe(const Document& document) {
    const CVarnel& record = document.record();
    const WaveHeader& h = record.wavHeader;
    std::string text = "<varnel.Document " + KindOf(record);
    if (IsSignal(record))
        text += ": " + std::to_string(HeldFrames(record)) + " samples, " + std::to_string(h.channels) +
                (h.channels == 1 ? " channel, " : " channels, ") + std::to_string(h.bitsPerSample) + " bits, " +
                std::to_string(h.sampleRate) + " Hz";
    if (!document.source.empty()) text += ", from " + document.source;
    return text + ">";
}

}  // namespace

// Every format tag but Varnel's own counts as a signal, so treeHead has a meaning only when this
// is false.
bool IsSignal(const CVarnel& record) { return record.wavHeader.formatTag != WAVE_FORMAT_VARNEL; }

std::string KindOf(const CVarnel& record) {
    if (IsSignal(record)) return "signal";
    switch (record.treeHead.kind) {
        case TREE_MAXIMA: return "maxima tree";
        case TREE_SKELETON: return "maxima skeleton";
        case TREE_FULL: return "full tree";
        default: return "tree";
    }
}

// os.fsencode takes str, bytes and path objects and raises TypeError for anything else. The caller
// must hold the GIL.
std::string PathOf(const py::object& path) {
    return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

void RegisterDocument(py::module_& module) {
    py::class_<Document, DocumentPtr> document(module, "Document", R"(A Varnel document: a signal or a tree document.

Documents are made by varnel.open, varnel.import_file, varnel.from_array and by every
operation, and never change: an operation gives a new document.)");
    document
        .def_property_readonly("samples", &SamplesOf,
                               "The samples as a read-only numpy array of shape (channels, n), int16 for 16-bit "
                               "and uint8 for 8-bit documents, sharing the document's memory (no copy).")
        .def_property_readonly(
            "rate", [](const Document& d) { return d.record().wavHeader.sampleRate; }, "Samples per second.")
        .def_property_readonly(
            "channels", [](const Document& d) { return d.record().wavHeader.channels; }, "1 or 2.")
        .def_property_readonly(
            "bits", [](const Document& d) { return d.record().wavHeader.bitsPerSample; }, "8 or 16 bits per sample.")
        .def_property_readonly(
            "kind", [](const Document& d) { return KindOf(d.record()); },
            "'signal', 'maxima tree', 'maxima skeleton' or 'full tree'.")
        .def_property_readonly(
            "source", [](const Document& d) { return py::bytes(d.source).attr("decode")("utf-8", "surrogateescape"); },
            "The file the document was read from, or the file of the document its operation ran on ('' when "
            "made from an array).")
        .def_property_readonly(
            "command", [](const Document& d) { return d.command; },
            "The command that made the document ('' when it was read or made from an array).")
        .def_property_readonly(
            "messages", [](const Document& d) { return d.messages; },
            "What the operation that made the document showed, in order (the workbench's message boxes).")
        .def("info", &Info, "The facts of varnel-cli info --json, as a dict.")
        .def("save", &Save, py::arg("path"), "Writes the document as varnel-cli writes it (the same bytes).")
        .def("_payload_address",
             [](const Document& d) {
                 // The address at which the samples array starts, which lets a caller confirm that
                 // no copy was made; 0 when the buffer holds nothing after the header.
                 return reinterpret_cast<std::uintptr_t>(d.record().pBuffer.size() > kHeaderSize
                                                             ? PayloadOf(d.record().pBuffer.data())
                                                             : nullptr);
             })
        .def("__repr__", &Describe);
    // Makes Python name the class varnel.Document, whatever the name of the extension module that
    // defines it.
    document.attr("__module__") = "varnel";
    RegisterTables(document);
    RegisterRender(document);
    RegisterPickling(document);
}

}  // namespace varnel::python
