// load_eeg and add_channel: the two reading modes the workbench arms before it opens a
// file (File > Load EEG, File > Add Channel), armed here for one read, as varnel-cli
// load-eeg and add-channel arm them.
#include "core/DocumentFile.h"
#include "core/ReadModes.h"
#include "python/module/Call.h"
#include "python/module/Document.h"
#include "python/module/Settings.h"

namespace varnel::python {

namespace {

// Reads with the modes armed; `held` is a document the read takes samples from.
DocumentPtr Read(const std::string& path, ReadModes& modes, std::mutex* held = nullptr) {
    auto document = std::make_shared<Document>(CallSettings(py::none(), py::int_(kCliSeed)));
    document->source = path;
    CallMessages log;
    Released(log, [&] {
        std::unique_lock<std::mutex> lock;
        if (held) lock = std::unique_lock<std::mutex>(*held);
        ArmedRead armed(document->record().readModes, modes);
        ReadDocument(document->record(), path);
    });
    document->messages = log.texts();
    return document;
}

// The channel dialog accepts 1 to 22 and starts at 1.
DocumentPtr LoadEeg(const py::object& path, const py::object& channel) {
    const long long number = IntegerArgument(channel, "channel");
    if (number < 1 || number > 22) throw py::value_error("--channel takes an integer from 1 to 22");
    ReadModes modes;
    modes.eegChannel = static_cast<std::uint16_t>(number);
    return Read(PathOf(path), modes);
}

// The file at `path` becomes channel 1 (left), the mono document `to` channel 2.
DocumentPtr AddChannel(const py::object& path, const DocumentPtr& to, bool cropEnd) {
    if (!to) throw py::type_error("add_channel: to takes a varnel.Document");
    if (to->record().wavHeader.channels != 1) RaiseError("Only for 1 channel!");
    const std::string file = PathOf(path);
    ReadModes modes;
    modes.addChannelMode = cropEnd ? 2 : 1;
    modes.activeRecord = &to->record();
    return Read(file, modes, &to->busy);
}

}  // namespace

void RegisterArmedReading(py::module_& module) {
    module.def("load_eeg", &LoadEeg, py::arg("path"), py::arg("channel") = 1,
               "File > Load EEG, as varnel-cli load-eeg: one channel (1 to 22) of an EEG recording as a signal.");
    module.def("add_channel", &AddChannel, py::arg("path"), py::arg("to"), py::arg("crop_end") = false,
               "File > Add Channel, as varnel-cli add-channel: the file at path (left) and the mono document `to` "
               "(right) as one stereo signal; crop_end keeps the end of the longer signal instead of its "
               "beginning. varnel.Error('Only for 1 channel!') when `to` is not mono.");
}

}  // namespace varnel::python
