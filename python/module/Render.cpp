// doc.render(path, ...): the document drawn as the workbench draws it in a view of
// that size, written as PNG (or SVG for a name ending in .svg), as varnel-cli render
// writes it.
#include "io/Picture.h"
#include "python/module/Call.h"
#include "python/module/Document.h"
#include "python/module/Settings.h"
#include "platform/Failure.h"
#include "render/DrawSpan.h"

namespace varnel::python {

namespace {

// The range is checked while the value is still a long long, so narrowing it to int cannot change
// it. 1 and 16384 pass; 0 and 16385 raise ValueError.
int Pixels(const py::object& value, const char* name) {
    const long long pixels = IntegerArgument(value, name);
    if (pixels < 1 || pixels > 16384)
        throw py::value_error(std::string("--") + name + " takes an integer from 1 to 16384");
    return static_cast<int>(pixels);
}

// None becomes nullopt, which Render has to tell apart from a given 0: a given bound switches on
// its range check, an absent one falls back to the end of the axis. Both callers pass a low of at
// least 0, so the cast to unsigned keeps the value.
std::optional<std::uint64_t> Position(const py::object& value, const char* name, long long low, long long high) {
    if (value.is_none()) return std::nullopt;
    const long long position = IntegerArgument(value, name);
    if (position < low || position > high)
        throw py::value_error(std::string("--") + name + " takes an integer from " + std::to_string(low) + " to " +
                              std::to_string(high));
    return static_cast<std::uint64_t>(position);
}

void Render(Document& document, const py::object& path, const py::object& width, const py::object& height,
            const py::object& from, const py::object& to, bool envelope, bool axes, const py::object& title) {
    const std::string file = PathOf(path);
    const std::optional<std::uint64_t> first = Position(from, "from", 0, 0xFFFFFFFFll);
    // The end is exclusive, so its limits sit one above those of the start: 4294967295 is the last
    // position accepted, 4294967296 the end just past it.
    const std::optional<std::uint64_t> end = Position(to, "to", 1, 0x100000000ll);
    // The span stays empty here because its default end is the axis length, read only once the
    // document is held.
    io::PictureLayout layout{Pixels(width, "width"), Pixels(height, "height"), axes, "", {}};
    // The title of --axes: given, else the name of the document's file.
    if (!title.is_none())
        layout.title = title.cast<std::string>();
    else
        layout.title = document.source.substr(document.source.find_last_of('/') + 1);
    CallMessages log;
    // The Python arguments are C++ values by now, as the GIL is released inside. Waiting for the
    // mutex without the GIL lets other Python threads run on.
    Released(log, [&] {
        std::lock_guard<std::mutex> lock(document.busy);
        CVarnel& record = document.record();
        const std::uint64_t length = AxisLength(record);
        layout.span = Span{first.value_or(0), end.value_or(length)};
        // Without bounds the check is skipped, so an empty document passes with the span 0 to 0.
        // With 400 positions and a start of 500, the end defaults to 400 and the call fails, where
        // DrawSpan alone would silently draw nothing.
        if ((first || end) && (layout.span.from >= layout.span.to || layout.span.to > length))
            throw Failure("The range " + std::to_string(layout.span.from) + " to " + std::to_string(layout.span.to) +
                          " does not lie within the document's " + std::to_string(length) + " positions.");
        io::WritePicture(file, record, layout, [&](Surface& surface, int left, int top, int right, int bottom) {
            if (length != 0) DrawSpan(record, surface, left, top, right, bottom, layout.span, envelope);
        });
    });
}

}  // namespace

void RegisterRender(py::class_<Document, DocumentPtr>& document) {
    // The keyword is from_ because from is reserved in Python.
    document.def("render", &Render, py::arg("path"), py::arg("width") = 640, py::arg("height") = 480,
                 py::arg("from_") = py::none(), py::arg("to") = py::none(), py::arg("envelope") = false,
                 py::arg("axes") = false, py::arg("title") = py::none(),
                 "Draws the document as a view of width x height pixels shows it (positions [from_, to) as a view "
                 "zoomed to them; envelope: each column as the span of its samples; axes: a frame with axes and "
                 "the title, by default the document's file name) into a PNG, or SVG for a path ending in .svg: "
                 "the bytes varnel-cli render writes.");
}

}  // namespace varnel::python
