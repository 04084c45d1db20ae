// The ways to a document: open (a document file, as varnel-cli reads it), import_file
// (any sound file or an EEG recording, as varnel-cli import) and from_array (numpy
// samples).
#include <pybind11/numpy.h>

#include <cstring>

#include "core/DocumentFile.h"
#include "core/PcmHeader.h"
#include "io/ImportFile.h"
#include "io/ImportText.h"
#include "python/module/Call.h"
#include "python/module/Document.h"
#include "python/module/Settings.h"

namespace varnel::python {

namespace {

// There is no seed argument, so the settings get the CLI's seed. No lock is needed while the
// record is filled: the document is local until it is returned, so no other thread can reach it.
DocumentPtr Open(const py::object& path) {
    auto document = std::make_shared<Document>(CallSettings(py::none(), py::int_(kCliSeed)));
    document->source = PathOf(path);
    CallMessages log;
    Released(log, [&] { ReadDocument(document->record(), document->source); });
    return document;
}

// The choice of varnel-cli import's options, refused in its words.
io::ImportChoice ChoiceOf(const py::object& channel, const py::object& label, bool mix, const py::object& bits) {
    io::ImportChoice choice;
    if (!channel.is_none()) {
        const long long number = IntegerArgument(channel, "channel");
        // The range is tested on the wide integer, before the cast to unsigned could turn -1 into
        // a large channel number.
        if (number < 1 || number > 65535) throw py::value_error("--channel takes an integer from 1 to 65535");
        choice.channel = static_cast<unsigned>(number);
    }
    if (!label.is_none()) choice.label = label.cast<std::string>();
    choice.mix = mix;
    const long long b = IntegerArgument(bits, "bits");
    if (b != 8 && b != 16) throw py::value_error("--bits takes 8 or 16");
    choice.bits = static_cast<std::uint16_t>(b);
    // Counts the ways of choosing that were given: channel=2 with mix=True makes 2 and is refused.
    // A count of 0 passes here, since only the file's layout tells whether a choice is needed;
    // ImportFile tests that after opening.
    if (int(choice.channel.has_value()) + int(choice.label.has_value()) + int(choice.mix) > 1)
        throw py::value_error(io::kChoicesExclude);
    return choice;
}

// Works in two stages without the GIL, opening the file and then importing from it. Between them
// the GIL is held again, so that a missing choice can be raised as a Python ValueError. The
// options are checked before the file is touched.
DocumentPtr ImportFile(const py::object& path, const py::object& channel, const py::object& label, bool mix,
                       const py::object& bits, const py::object& seed) {
    const io::ImportChoice choice = ChoiceOf(channel, label, mix, bits);
    auto document = std::make_shared<Document>(CallSettings(py::none(), seed));
    document->source = PathOf(path);
    // Takes the seed from the settings CallSettings made, not from the argument, which may be the
    // word 'time' instead of a number.
    document->seed = document->record().settings.ditherSeed;
    CallMessages log;
    std::unique_ptr<io::ImportSource> source;
    Released(log, [&] { source = io::OpenImport(document->source); });
    if (io::NeedsChoice(source->layout()) && !choice.channel && !choice.label && !choice.mix)
        throw py::value_error(io::ChoiceNeededText(document->source, source->layout()));
    Released(log, [&] {
        const io::ImportReport report = io::Import(*source, document->source, choice, document->record());
        // The import has finished with the source here, so it is released while still outside the
        // GIL and before the document is handed out.
        source.reset();
        // These notes accompany an import that returned its report; they go through the log so
        // that they end up in the document's messages below.
        for (const auto& warning : report.warnings) log.refuse(warning);
        if (report.clipped) log.refuse(io::ClippedText(report.clipped));
        if (report.scale) log.ok(*report.scale);
    });
    document->messages = log.texts();
    return document;
}

// Copies frame after frame from any strides into the interleaved payload.
template <typename Sample>
void Interleave(const py::array& samples, std::size_t channels, std::size_t frames, std::uint8_t* payload) {
    const auto* base = static_cast<const std::uint8_t*>(samples.data());
    const py::ssize_t channelStride = samples.ndim() == 2 ? samples.strides(0) : 0;
    const py::ssize_t frameStride = samples.strides(samples.ndim() - 1);
    // Adjacent samples of a single channel are already in payload order and go in one copy. A
    // slice such as samples[::2] of int16 has a stride of 4 and takes the loop.
    if (channels == 1 && frameStride == sizeof(Sample)) {
        std::memcpy(payload, base, frames * sizeof(Sample));
        return;
    }
    auto* out = reinterpret_cast<Sample*>(payload);
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < channels; ++c) {
            Sample s;
            // Copied through a local because a numpy array may hold its samples at unaligned
            // addresses.
            std::memcpy(&s, base + static_cast<py::ssize_t>(c) * channelStride + static_cast<py::ssize_t>(f) * frameStride,
                        sizeof s);
            *out++ = s;
        }
}

// Checks everything while the GIL is held, then allocates and copies without it; the local array
// reference keeps the samples' buffer alive meanwhile.
DocumentPtr FromArray(const py::object& given, const py::object& rate, const py::object& bits) {
    const py::module_ numpy = py::module_::import("numpy");
    // A plain list of integers becomes numpy's default integer type, which the dtype test below
    // refuses; the caller has to choose int16 or uint8.
    const py::array samples = py::isinstance<py::array>(given) ? given.cast<py::array>()
                                                                : numpy.attr("asarray")(given).cast<py::array>();
    const std::string dtype = py::str(samples.dtype()).cast<std::string>();
    const std::string shape = py::str(py::tuple(samples.attr("shape"))).cast<std::string>();
    // The comparison includes byte order, so int16 stored in the other order than the machine's is
    // refused too.
    const bool wide = samples.dtype().equal(py::dtype::of<std::int16_t>());
    if (!wide && !samples.dtype().equal(py::dtype::of<std::uint8_t>()))
        throw py::value_error("from_array takes int16 or uint8 samples, not " + dtype);
    const long long b = IntegerArgument(bits, "bits");
    // The samples are not converted: bits only has to agree with the dtype. As its default is 16,
    // a uint8 array needs bits=8 stated.
    if (b != (wide ? 16 : 8))
        throw py::value_error(std::string("from_array: ") + dtype + " samples make a " + (wide ? "16" : "8") +
                              "-bit document, not bits=" + std::to_string(b));
    // Must come before the shape is read: an array of no dimensions has no last axis to take the
    // frames from.
    if (samples.ndim() != 1 && samples.ndim() != 2)
        throw py::value_error("from_array takes samples of shape (n,) or (channels, n), not " + shape);
    const std::size_t channels = samples.ndim() == 2 ? static_cast<std::size_t>(samples.shape(0)) : 1;
    const std::size_t frames = static_cast<std::size_t>(samples.shape(samples.ndim() - 1));
    // The first axis is the channels, so an array of shape (1000, 2) counts as 1000 channels and
    // is refused, not transposed.
    if (channels < 1 || channels > 2)
        throw py::value_error("from_array: a document has 1 or 2 channels, not shape " + shape);
    if (frames == 0) throw py::value_error("from_array: samples of shape " + shape + " hold no samples");
    const long long r = IntegerArgument(rate, "rate");
    if (r < 1 || r > 0xFFFFFFFFll) throw py::value_error("from_array: rate takes an integer from 1 to 4294967295");
    // Computed in 64 bits and tested before the allocation and before the cast to the header's
    // 32-bit size. Three stereo int16 frames make 3 * 2 * 2 = 12 bytes.
    const std::uint64_t payload = std::uint64_t{frames} * channels * (wide ? 2 : 1);
    if (payload > kLargestPcmPayload) throw py::value_error(std::string("from_array: ") + kResultTooLarge);

    auto document = std::make_shared<Document>(CallSettings(py::none(), py::int_(kCliSeed)));
    CallMessages log;
    Released(log, [&] {
        // One block holds the header followed by the payload, so the samples are written straight
        // to their place behind the header.
        HeapBlock block = HeapBlock::allocate(kHeaderSize + payload, "Bad Memory Allocation");
        const WaveHeader header = PcmHeader(static_cast<std::uint16_t>(channels), wide ? 16 : 8,
                                            static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(payload));
        std::memcpy(block.data(), &header, kHeaderSize);
        if (wide)
            Interleave<std::int16_t>(samples, channels, frames, PayloadOf(block.data()));
        else
            Interleave<std::uint8_t>(samples, channels, frames, PayloadOf(block.data()));
        document->record().AdoptSignal(block);
    });
    return document;
}

}  // namespace

// The None defaults of channel and label are what ChoiceOf takes as not given. Only import_file
// has a seed argument; the other two use the CLI's.
void RegisterReading(py::module_& module) {
    module.def("open", &Open, py::arg("path"),
               "Reads a document file (a signal or a tree document) as varnel-cli reads it. varnel.Error when it "
               "cannot be read, with Varnel's message.");
    module.def("import_file", &ImportFile, py::arg("path"), py::arg("channel") = py::none(),
               py::arg("label") = py::none(), py::arg("mix") = false, py::arg("bits") = 16, py::arg("seed") = kCliSeed,
               "Imports any sound file libsndfile reads, or one signal of an EDF/EDF+/BDF recording, as "
               "varnel-cli import does: channel (from 1), label (an EEG signal's label) or mix (the mean of all "
               "channels) chooses; bits is 8 or 16; seed is the dither seed of wider samples (an integer, or "
               "'time'). What the import reports is in the document's messages.");
    module.def("from_array", &FromArray, py::arg("samples"), py::arg("rate"), py::arg("bits") = 16,
               "A signal document of numpy samples: shape (n,) or (channels, n) with 1 or 2 channels, int16 "
               "(bits=16) or uint8 (bits=8), at `rate` samples per second. The samples are copied once, into "
               "the document.");
}

}  // namespace varnel::python
