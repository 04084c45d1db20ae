#include "io/ImportFile.h"

#include <filesystem>
#include <system_error>

#include "io/EdfSource.h"
#include "io/ImportConvert.h"
#include "io/ImportText.h"
#include "io/SoundFileSource.h"
#include "platform/Failure.h"

namespace varnel::io {

namespace {

// The choice against what the file holds; the readers check the rest (labels, the
// signal's own content).
void CheckChoice(const ImportLayout& layout, const std::string& path, const ImportChoice& choice) {
    if (choice.bits != 8 && choice.bits != 16) throw Failure(path + ": a document has 8 or 16 bits per sample");
    if (choice.mix && (choice.channel || choice.label))
        throw Failure(path + ": choose one channel or mix them all, not both");
    if (choice.channel && choice.label) throw Failure(path + ": choose a signal by its number or by its label, not both");
    if (layout.kind == ImportKind::Sound) {
        if (choice.label) throw Failure(path + ": a sound file has no signal labels; choose a channel by its number");
        if (choice.channel && (*choice.channel < 1 || *choice.channel > layout.channels))
            throw Failure(path + ": no channel " + std::to_string(*choice.channel) + ": the file has " +
                          std::to_string(layout.channels) + (layout.channels == 1 ? " channel" : " channels"));
        if (!choice.channel && !choice.mix && NeedsChoice(layout))
            throw Failure(path + ": the file has " + std::to_string(layout.channels) +
                          " channels; choose one of them or mix them");
    } else {
        if (choice.mix) throw Failure(path + ": the signals of an EEG recording are not mixed; choose one of them");
        if (!choice.channel && !choice.label && NeedsChoice(layout))
            throw Failure(path + ": choose one signal: " + SignalList(layout));
    }
}

}  // namespace

std::unique_ptr<ImportSource> OpenImport(const std::string& path) {
    // Both libraries read the file where it lies; a stream has no length to plan for.
    if (path == "-") throw Failure("-: import reads a named file, not standard input");
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) throw Failure(path + ": no such file");
    if (std::filesystem::is_directory(status)) throw Failure(path + ": is a folder, not a file");
    // A pipe or a device would be read once by the header check and then again.
    if (!std::filesystem::is_regular_file(status)) throw Failure(path + ": not a regular file");
    if (EdfSource::Recognises(path)) return std::make_unique<EdfSource>(path);
    return std::make_unique<SoundFileSource>(path);
}

bool NeedsChoice(const ImportLayout& layout) {
    return layout.kind == ImportKind::Sound ? layout.channels > 2 : layout.channels > 1;
}

ImportReport Import(ImportSource& source, const std::string& path, const ImportChoice& choice, CVarnel& record) {
    CheckChoice(source.layout(), path, choice);
    ImportPlan plan = source.plan(choice);
    ImportReport report;
    report.clipped = ConvertInto(source, plan, choice.bits, path, record);
    report.warnings = std::move(plan.warnings);
    report.physical = plan.scale;
    if (plan.scale) report.scale = ScaleText(*plan.scale, choice.bits);
    return report;
}

}  // namespace varnel::io
