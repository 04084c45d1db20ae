// import: any sound file libsndfile reads, or one signal of an EDF/EDF+/BDF/BDF+
// recording, as a canonical PCM document. The physical scale of an EEG signal goes to
// stdout; a rounded rate and the count of clipped samples to stderr.
#include <ostream>

#include "cli/Cli.h"
#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "io/ImportFile.h"
#include "io/ImportText.h"
#include "platform/headless/ConsoleMessages.h"

namespace varnel::cli {

namespace {

// Turns the options into a choice before importFile opens the input, so a faulty option is
// reported whatever the file holds. An option that is absent leaves its field as ImportChoice
// initialises it.
io::ImportChoice ChoiceOf(const Invocation& args) {
    io::ImportChoice choice;
    if (auto channel = args.integer("channel", 1, 65535)) choice.channel = static_cast<unsigned>(*channel);
    if (auto label = args.values.find("label"); label != args.values.end()) choice.label = label->second;
    choice.mix = args.flag("mix");
    if (auto bits = args.integer("bits", 8, 16)) {
        // integer() only bounds the number, so 12 gets past it and is turned down here.
        if (*bits != 8 && *bits != 16) throw UsageError{"--bits takes 8 or 16"};
        choice.bits = static_cast<std::uint16_t>(*bits);
    }
    // At most one way of picking the signal may be given: --label C3 with --mix counts 0 + 1 + 1 =
    // 2 and is a usage error. A count of 0 passes, because only the file's layout tells whether a
    // choice is needed.
    if (int(choice.channel.has_value()) + int(choice.label.has_value()) + int(choice.mix) > 1)
        throw UsageError{io::kChoicesExclude};
    return choice;
}

int importFile(Context& context) {
    const std::string& input = context.args.input();
    const bool list = context.args.flag("list");
    const io::ImportChoice choice = ChoiceOf(context.args);
    // outputPath() throws when -o is missing, so it is not called for --list, which needs no
    // output. The null pointer is never followed, since the list branch returns before the
    // document is written.
    const std::string* output = list ? nullptr : &context.args.outputPath();

    auto source = io::OpenImport(input);
    const io::ImportLayout& layout = source->layout();
    if (list) {
        context.out << io::ListText(layout);
        return kExitOk;
    }
    // This comes after the list branch, so --list works without a choice on a file that would
    // otherwise need one, and the user can look up the number or label there.
    if (io::NeedsChoice(layout) && !choice.channel && !choice.label && !choice.mix)
        throw UsageError{io::ChoiceNeededText(input, layout)};

    CVarnel record(context.settings);
    const io::ImportReport report = io::Import(*source, input == "-" ? io::kStandardInput : input, choice, record);
    // The source is released before the output is written. layout may refer into it, so neither
    // may be used from here on.
    source.reset();
    // Warnings and the clipped count are only reported: the document is still written and the exit
    // status is still that of success.
    for (const auto& warning : report.warnings) context.messages.refuse(warning);
    if (report.clipped) context.messages.refuse(io::ClippedText(report.clipped));
    if (report.scale) context.messages.ok(*report.scale);
    WriteDocument(record, *output);
    return kExitOk;
}

}  // namespace

// Parse accepts just the names in the two lists after the usage text, the first taking a value and
// the second none. The help entries at the end feed the manual, so a new option has to be added to
// both.
void AddImportFileCommands(std::vector<Command>& table) {
    table.push_back({"import",
                     "[--channel N | --label L | --mix] [--bits 8|16] INPUT -o OUTPUT | INPUT --list   "
                     "(INPUT is any sound file or an EDF/EDF+/BDF recording)",
                     {"channel", "label", "bits"},
                     {"mix", "list"},
                     importFile,
                     "File > Import: any sound file libsndfile reads (WAV of any sample format, FLAC, Ogg, AIFF, "
                     "W64, ...) or one signal of an EDF/EDF+/BDF recording, as a 16-bit (or 8-bit) document at the "
                     "stored rate. Wider samples are dithered; clipped samples are counted on stderr; an EEG "
                     "signal's physical scale goes to stdout.",
                     {{"channel", "N", "the sound channel or EEG signal to take, from 1 (needed for 3 or more channels, "
                                       "or an EEG file with more than one signal)"},
                      {"label", "L", "the EEG signal with this label (as --list shows it; case is ignored)"},
                      {"mix", "", "the mean of all channels of a sound file, as a mono document"},
                      {"bits", "8|16", "bits per sample in the document (default 16)"},
                      {"list", "", "print what the file holds (for EEG: number, label, samples per second, "
                                   "dimension, physical minimum and maximum of each signal) and write nothing"}}});
}

}  // namespace varnel::cli
