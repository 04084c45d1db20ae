// load-eeg and add-channel: the two reading modes that the workbench arms before it
// opens a file (Load EEG and Add Channel).
#include <cstdint>

#include "cli/Cli.h"
#include "core/DocumentFile.h"
#include "core/Globals.h"
#include "core/Varnel.h"
#include "platform/Services.h"

namespace varnel::cli {

namespace {

// Arms a one-shot reading mode for one read and disarms it whichever way the read
// ends, so that nothing stays armed for a later command in the same process.
class ArmedMode {
public:
    ArmedMode(std::uint16_t& mode, std::uint16_t value) : mode_(mode) { mode_ = value; }
    ~ArmedMode() { mode_ = 0; }
    ArmedMode(const ArmedMode&) = delete;
    ArmedMode& operator=(const ArmedMode&) = delete;

private:
    std::uint16_t& mode_;
};

// The channel dialog accepts 1 to 22 and starts at 1.
int loadEeg(Context& context) {
    const auto channel = context.args.integer("channel", 1, 22).value_or(1);
    const std::string& output = context.args.outputPath();
    CVarnel record;
    {
        ArmedMode armed(g_eegChannel, static_cast<std::uint16_t>(channel));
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

    CVarnel active;
    Open(active, to->second);
    if (active.wavHeader.channels != 1) {
        messages().refuse("Only for 1 channel!");
        return kExitFailed;
    }
    CVarnel* previousActive = g_activeRecord;
    g_activeRecord = &active;
    CVarnel record;
    try {
        ArmedMode armed(g_addChannelMode, context.args.flag("crop-end") ? 2 : 1);
        Open(record, input);
    } catch (...) {
        g_activeRecord = previousActive;
        throw;
    }
    g_activeRecord = previousActive;
    WriteDocument(record, output);
    return kExitOk;
}

}  // namespace

void AddImportCommands(std::vector<Command>& table) {
    table.push_back({"load-eeg", "--channel C INPUT -o OUTPUT   (INPUT is an EEG recording)", {"channel"}, {}, loadEeg,
                     "File > Load EEG: one channel of an EEG recording as a signal.",
                     {{"channel", "C", "the channel to read, 1 to 22 (default 1)"}}});
    table.push_back({"add-channel", "--to ACTIVE [--crop-end] INPUT -o OUTPUT   (INPUT is the mono file added to ACTIVE)",
                     {"to"}, {"crop-end"}, addChannel,
                     "File > Add Channel: INPUT (left) and the mono ACTIVE (right) as one stereo signal.",
                     {{"to", "ACTIVE", "the mono document the channel is added to (required)"},
                      {"crop-end", "", "keep the end of the longer signal (Crop larger to end), not its beginning"}}});
}

}  // namespace varnel::cli
