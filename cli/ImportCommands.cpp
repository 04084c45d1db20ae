// load-eeg and add-channel: the two reading modes that the workbench arms before it
// opens a file (Load EEG and Add Channel), here armed for the one read of INPUT.
#include <cstdint>

#include "cli/Cli.h"
#include "core/DocumentFile.h"
#include "core/ReadModes.h"
#include "core/Varnel.h"
#include "platform/Services.h"

namespace varnel::cli {

namespace {

// The channel dialog accepts 1 to 22 and starts at 1.
int loadEeg(Context& context) {
    const auto channel = context.args.integer("channel", 1, 22).value_or(1);
    const std::string& output = context.args.outputPath();
    CVarnel record(context.settings);
    ReadModes modes;
    modes.eegChannel = static_cast<std::uint16_t>(channel);
    {
        ArmedRead armed(record.readModes, modes);
        Open(record, context.args.input());
    }
    WriteDocument(record, output);
    return kExitOk;
}

// INPUT becomes channel 1 (left), the mono document ACTIVE channel 2 (right).
int addChannel(Context& context) {
    auto to = context.args.values.find("to");
    if (to == context.args.values.end()) throw UsageError{"missing --to ACTIVE"};
    const std::string& output = context.args.outputPath();
    const std::string& input = context.args.input();

    CVarnel active(context.settings);
    Open(active, to->second);
    if (active.wavHeader.channels != 1) {
        messages().refuse("Only for 1 channel!");
        return kExitFailed;
    }
    CVarnel record(context.settings);
    ReadModes modes;
    modes.addChannelMode = context.args.flag("crop-end") ? 2 : 1;
    modes.activeRecord = &active;
    {
        ArmedRead armed(record.readModes, modes);
        Open(record, input);
    }
    WriteDocument(record, output);
    return kExitOk;
}

}  // namespace

void AddImportCommands(std::vector<Command>& table) {
    table.push_back({"load-eeg", "--channel C INPUT -o OUTPUT   (INPUT is an EEG recording)", {"channel"}, {}, loadEeg,
                     "File > Load EEG: one channel of an EEG recording as a signal.",
                     {{"channel", "C", "the channel to read, 1 to 22 (default 1)"}}});
    table.push_back({"add-channel", "--to ACTIVE [--crop-end] INPUT -o OUTPUT   (INPUT becomes channel 1, the mono ACTIVE channel 2)",
                     {"to"}, {"crop-end"}, addChannel,
                     "File > Add Channel: INPUT (left) and the mono ACTIVE (right) as one stereo signal.",
                     {{"to", "ACTIVE", "the mono document the channel is added to (required)"},
                      {"crop-end", "", "keep the end of the longer signal (Crop larger to end), not its beginning"}}});
}

}  // namespace varnel::cli
