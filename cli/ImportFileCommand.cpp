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

io::ImportChoice ChoiceOf(const Invocation& args) {
    io::ImportChoice choice;
    if (auto channel = args.integer("channel", 1, 65535)) choice.channel = static_cast<unsigned>(*channel);
    if (auto label = args.values.find("label"); label != args.values.end()) choice.label = label->second;
    choice.mix = args.flag("mix");
    if (auto bits = args.integer("bits", 8, 16)) {
        if (*bits != 8 && *bits != 16) throw UsageError{"--bits takes 8 or 16"};
        choice.bits = static_cast<std::uint16_t>(*bits);
    }
    if (int(choice.channel.has_value()) + int(choice.label.has_value()) + int(choice.mix) > 1)
        throw UsageError{"--channel, --label and --mix exclude each other"};
    return choice;
}

// The usage text for a file whose channels or signals need a choice.
std::string ChoiceNeeded(const std::string& input, const io::ImportLayout& layout) {
    const std::string n = std::to_string(layout.channels);
    if (layout.kind == io::ImportKind::Sound)
        return input + " has " + n + " channels: choose one with --channel N (1 to " + n + ") or mix them with --mix";
    return input + " has " + n + " signals: choose one with --channel N (1 to " + n +
           ") or --label L (--list shows them)";
}

int importFile(Context& context) {
    const std::string& input = context.args.input();
    const bool list = context.args.flag("list");
    const io::ImportChoice choice = ChoiceOf(context.args);
    const std::string* output = list ? nullptr : &context.args.outputPath();

    auto source = io::OpenImport(input);
    const io::ImportLayout& layout = source->layout();
    if (list) {
        context.out << io::ListText(layout);
        return kExitOk;
    }
    if (io::NeedsChoice(layout) && !choice.channel && !choice.label && !choice.mix)
        throw UsageError{ChoiceNeeded(input, layout)};

    CVarnel record;
    const io::ImportReport report = io::Import(*source, input, choice, record);
    source.reset();
    for (const auto& warning : report.warnings) context.messages.refuse(warning);
    if (report.clipped) context.messages.refuse(io::ClippedText(report.clipped));
    if (report.scale) context.messages.ok(*report.scale);
    WriteDocument(record, *output);
    return kExitOk;
}

}  // namespace

void AddImportFileCommands(std::vector<Command>& table) {
    table.push_back({"import",
                     "[--channel N | --label L | --mix] [--bits 8|16] INPUT -o OUTPUT | INPUT --list   "
                     "(INPUT is any sound file or an EDF/EDF+/BDF recording)",
                     {"channel", "label", "bits"},
                     {"mix", "list"},
                     importFile});
}

}  // namespace varnel::cli
